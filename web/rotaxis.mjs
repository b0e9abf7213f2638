#!/usr/bin/env node
// The web edition's command line for Node.js:
//   node rotaxis.mjs --render FILE.png [--set NAME=TEXT]... [--speed N]
//        [--projection KIND] [--eye-distance D] [--robust-axis] [--lesson FILE]
// The engine (WebAssembly) parses the options by its own table, reads the
// lesson and plays the Start; this file reads and writes the files and
// encodes the PNG. Exit statuses and messages are the desktop program's.

import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';
import createRotaxis from './rotaxis_wasm.mjs';

// CommandLine::Action, in its order.
const Action = {
  OpenWindows: 0, Render: 1, Animate: 2, Matrices: 3, WriteLesson: 4, Help: 5, Version: 6, Invalid: 7, Practice: 8, Worksheet: 9,
};
const kLargestLesson = 1024 * 1024;

// The C library's texts of the reasons a file cannot be read or written.
const reasons = {
  EACCES: 'Permission denied', EPERM: 'Operation not permitted', ENOENT: 'No such file or directory',
  EISDIR: 'Is a directory', ENOTDIR: 'Not a directory', EROFS: 'Read-only file system',
  ENOSPC: 'No space left on device', EDQUOT: 'Disk quota exceeded', EFBIG: 'File too large',
  ELOOP: 'Too many levels of symbolic links', ENAMETOOLONG: 'File name too long', EIO: 'Input/output error',
  EPIPE: 'Broken pipe', ENXIO: 'No such device or address', ETXTBSY: 'Text file busy', EBUSY: 'Device or resource busy',
  EMFILE: 'Too many open files', EBADF: 'Bad file descriptor', ENOMEM: 'Cannot allocate memory', EAGAIN: 'Resource temporarily unavailable',
};
const reasonOf = (error) => reasons[error.code] ?? error.message;

// Waits without returning to the event loop: the program is one straight run.
const pause = (milliseconds) => Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);

// Why the output cannot be written, looked at without opening it (opening a
// pipe would take its one reader); empty when it can.
function outputProblem(file) {
  try {
    const status = fs.statSync(file);
    if (status.isDirectory()) return reasons.EISDIR;
    fs.accessSync(file, fs.constants.W_OK);
    return '';
  } catch (error) {
    if (error.code !== 'ENOENT') return reasonOf(error);
  }
  try {
    fs.accessSync(path.dirname(path.resolve(file)), fs.constants.W_OK | fs.constants.X_OK);
    return '';
  } catch (error) {
    return reasonOf(error);
  }
}

// Whether the caller handed this descriptor to the process, told from what
// it leads to, for Node marks every descriptor close-on-exec as it starts.
// Node's own are its event machinery's (anonymous inodes: epoll, eventfd)
// and pipes to itself, whose other end this process holds too; a descriptor
// that is not open is none of the caller's either.
function handedOver(descriptor) {
  const leadsTo = (name) => fs.readlinkSync(`/proc/self/fd/${name}`);
  let target;
  try {
    target = leadsTo(descriptor);
  } catch {
    return false;
  }
  if (target.startsWith('anon_inode:')) return false;
  if (!target.startsWith('pipe:')) return true;
  const ends = fs.readdirSync('/proc/self/fd').filter((name) => {
    try {
      return leadsTo(name) === target;
    } catch {
      return false;
    }
  });
  return ends.length === 1;
}

// Writes every byte; a descriptor that does not block (a pipe opened so, or
// one Node made so) is waited for while it is full.
function writeAll(descriptor, bytes) {
  for (let done = 0; done < bytes.length;) {
    try {
      done += fs.writeSync(descriptor, bytes, done, bytes.length - done);
    } catch (error) {
      if (error.code !== 'EAGAIN') throw error;
      pause(10);
    }
  }
}

// Opens a pipe or a device for writing. Opening a pipe that nobody reads
// would block until someone does: it is tried without blocking until a
// reader comes or the wait is over.
function openSpecialFile(file, longest) {
  const giveUp = performance.now() + longest;
  for (;;) {
    try {
      return fs.openSync(file, fs.constants.O_WRONLY | fs.constants.O_NONBLOCK);
    } catch (error) {
      if (error.code !== 'ENXIO' || performance.now() >= giveUp) throw error;
      pause(20);
    }
  }
}

// Writes a regular file through a temporary one beside it that then takes
// its place, so that a failed write never leaves half a picture. A symbolic
// link is written through, and a file that was there keeps its mode.
function replaceRegularFile(file, bytes) {
  let target = file;
  let mode;
  try {
    target = fs.realpathSync(file);
    mode = fs.statSync(target).mode & 0o7777;
  } catch {
    // A new file: made as the umask says.
  }
  // A short name of its own, so that a long file name still fits.
  const temporary = path.join(path.dirname(target), `.rotaxis-${process.pid}.tmp`);
  try {
    const descriptor = fs.openSync(temporary, 'wx', 0o666);
    try {
      if (mode !== undefined) fs.fchmodSync(descriptor, mode);
      writeAll(descriptor, bytes);
      fs.fsyncSync(descriptor);
    } finally {
      fs.closeSync(descriptor);
    }
    fs.renameSync(temporary, target);
  } catch (error) {
    fs.rmSync(temporary, { force: true });
    throw error;
  }
}

// Writes the whole file by the engine's rules, the desktop's: a name of one
// of the process's own descriptors is written there when the caller handed
// it over, a pipe waits a while for its reader, pipes and devices are
// written directly, regular files replaced whole. Returns why it failed, or
// an empty text.
function writeWholeFile(engine, file, bytes) {
  const text = (pointer) => engine.UTF8ToString(pointer);
  try {
    const own = withText(engine, file, (name) => engine._rx_own_descriptor(name));
    if (own >= 0) {
      if (!handedOver(own)) return reasons.EBADF;
      writeAll(own, bytes);
      return '';
    }
    let special = false;
    try {
      special = !fs.statSync(file).isFile();
    } catch {
      special = false;
    }
    if (!special) {
      replaceRegularFile(file, bytes);
      return '';
    }
    let descriptor;
    try {
      descriptor = openSpecialFile(file, engine._rx_pipe_reader_wait());
    } catch (error) {
      // ENXIO alone says "No such device or address".
      if (error.code === 'ENXIO') return text(engine._rx_no_pipe_reader());
      throw error;
    }
    try {
      writeAll(descriptor, bytes);
    } finally {
      fs.closeSync(descriptor);
    }
    return '';
  } catch (error) {
    return reasonOf(error);
  }
}

// Standard error carries the messages; when it cannot, nothing else can.
function say(message) {
  try {
    writeAll(2, Buffer.from(message));
  } catch {
    // Nowhere left to say it.
  }
}

// Help and version go to standard output; a failed write says why.
function print(engine, message) {
  try {
    writeAll(1, Buffer.from(message));
    return 0;
  } catch (error) {
    const line = withText(engine, reasonOf(error), (reason) => engine._rx_standard_output_failure(reason));
    say(`rotaxis: ${engine.UTF8ToString(line)}\n`);
    return 1;
  }
}

// Hands a text to the engine as UTF-8 for the length of `use`.
function withText(engine, value, use) {
  const size = engine.lengthBytesUTF8(value) + 1;
  const pointer = engine._malloc(size);
  engine.stringToUTF8(value, pointer, size);
  try {
    return use(pointer, size - 1);
  } finally {
    engine._free(pointer);
  }
}

// The bytes of a lesson or an answers file, or why it cannot be read: a
// pipe, a device or a folder is refused, and nothing blocks on opening it.
function readSmallFile(file) {
  let descriptor;
  try {
    descriptor = fs.openSync(file, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  } catch (error) {
    return { problem: reasonOf(error) };
  }
  try {
    const status = fs.fstatSync(descriptor);
    if (!status.isFile()) {
      const kind = status.isDirectory() ? 'a folder' : status.isFIFO() ? 'a pipe' : status.isSocket() ? 'a socket' : 'a device';
      return { problem: `it is ${kind}, not a regular file` };
    }
    // One byte more than a lesson may have tells a file that is too large.
    const bytes = Buffer.alloc(kLargestLesson + 1);
    let length = 0;
    for (;;) {
      const read = fs.readSync(descriptor, bytes, length, bytes.length - length, null);
      if (read === 0 || (length += read) === bytes.length) break;
    }
    return { bytes: bytes.subarray(0, length) };
  } catch (error) {
    return { problem: reasonOf(error) };
  } finally {
    fs.closeSync(descriptor);
  }
}

// The picture as an 8-bit RGB PNG.
function encodePng(rgb, width, height) {
  const png = new PNG({ width, height, colorType: 2, inputColorType: 2, inputHasAlpha: false });
  png.data = Buffer.from(rgb);
  return PNG.sync.write(png, { colorType: 2, inputColorType: 2, inputHasAlpha: false });
}

export async function main(argv) {
  // The module is built for the web; Node hands it the WebAssembly itself.
  const wasmBinary = fs.readFileSync(new URL('./rotaxis_wasm.wasm', import.meta.url));
  const engine = await createRotaxis({ wasmBinary });
  const text = (pointer) => engine.UTF8ToString(pointer);

  // The arguments, argv[0] first, each ended by a zero byte.
  const args = ['rotaxis', ...argv];
  const joined = Buffer.concat(args.map((argument) => Buffer.concat([Buffer.from(argument, 'utf8'), Buffer.of(0)])));
  const argumentsPointer = engine._malloc(joined.length);
  engine.HEAPU8.set(joined, argumentsPointer);
  let action = engine._rx_parse(argumentsPointer, args.length);
  engine._free(argumentsPointer);

  if (action !== Action.Help && action !== Action.Version && action !== Action.Invalid) {
    const lessonFile = text(engine._rx_lesson_file());
    if (lessonFile !== '') {
      const lesson = readSmallFile(lessonFile);
      const bytes = lesson.bytes ?? Buffer.alloc(0);
      const bytesPointer = engine._malloc(bytes.length + 1);
      engine.HEAPU8.set(bytes, bytesPointer);
      action = withText(engine, lesson.problem ?? '', (problem) => engine._rx_take_lesson(bytesPointer, bytes.length, problem));
      engine._free(bytesPointer);
    }
  }

  if (action === Action.Practice) {
    const answersFile = text(engine._rx_answers_file());
    if (answersFile !== '') {
      const answers = readSmallFile(answersFile);
      const bytes = answers.bytes ?? Buffer.alloc(0);
      const bytesPointer = engine._malloc(bytes.length + 1);
      engine.HEAPU8.set(bytes, bytesPointer);
      action = withText(engine, answers.problem ?? '', (problem) => engine._rx_take_answers(bytesPointer, bytes.length, problem));
      engine._free(bytesPointer);
    }
  }

  switch (action) {
    case Action.Invalid:
      say(`rotaxis: ${text(engine._rx_error())} (rotaxis --help)\n`);
      return 64;
    case Action.Help:
      return print(engine, text(engine._rx_help()));
    case Action.Version:
      return print(engine, text(engine._rx_version()));
    case Action.Practice:
      return print(engine, text(engine._rx_practice_output()));
    case Action.Worksheet: {
      const outputFile = text(engine._rx_output_file());
      const pointer = engine._rx_worksheet();
      const pdf = Buffer.from(engine.HEAPU8.subarray(pointer, pointer + engine._rx_text_size()));
      const failure = writeWholeFile(engine, outputFile, pdf);
      if (failure !== '') {
        say(`rotaxis: cannot write '${outputFile}': ${failure}\n`);
        return 1;
      }
      return 0;
    }
    case Action.Render:
      break;
    default:
      say(
        'rotaxis: the web edition so far writes only --render FILE.png of the 500 x 500 picture (rotaxis --help)\n');
      return 64;
  }
  if (!engine._rx_writes_picture_itself()) {
    say(
      'rotaxis: the web edition so far writes only --render FILE.png of the 500 x 500 picture (rotaxis --help)\n');
    return 64;
  }

  const outputFile = text(engine._rx_output_file());
  const problem = outputProblem(outputFile);
  if (problem !== '') {
    say(`rotaxis: cannot write '${outputFile}': ${problem}\n`);
    return 1;
  }
  const status = engine._rx_render();
  say(text(engine._rx_messages()));
  if (status === 1) return 1;
  const width = engine._rx_picture_width();
  const height = engine._rx_picture_height();
  const pointer = engine._rx_picture();
  const rgb = engine.HEAPU8.subarray(pointer, pointer + width * height * 3);
  const failure = writeWholeFile(engine, outputFile, encodePng(rgb, width, height));
  if (failure !== '') {
    say(`rotaxis: cannot write '${outputFile}': ${failure}\n`);
    return 1;
  }
  return status;
}

// Run as a program, not imported.
if (import.meta.url === `file://${fs.realpathSync(process.argv[1])}`) {
  process.exitCode = await main(process.argv.slice(2));
}
