// The page's documents in Debian's Chromium, driven by playwright-core
// (which downloads no browser), against the desktop program's command line
// for the same fields: a lesson link's round trip and its refusals, lessons
// opened through the file picker or dropped and saved as a download, the
// Matrices view's copies, the PNG of the picture and the GIF of the turn; in
// a browser without the clipboard or the newest base64 calls, and after Exit.
// Skipped where /usr/bin/chromium is missing. Run after
// `bash scripts/web build` and the desktop build (build/default).

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';

import { desktop, PNG, requireFromWeb, siteInBrowser, skip } from './browser_support.mjs';

const { GifReader } = requireFromWeb('omggif');

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-documents-'));
let site;
let address;
let context;

before(async () => {
  if (skip) return;
  site = await siteInBrowser();
  address = site.address;
  context = await site.browser.newContext({ viewport: { width: 1300, height: 800 }, acceptDownloads: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(address).origin });
});

after(async () => {
  await site?.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});

// A Start's turn played to its end on the page's clock: a second, then 100
// frames at the speed's interval, or longer on a busy machine.
const turnEnded = (page) => page.waitForFunction(
  () => document.getElementById('picture').getAttribute('aria-description') === 'finished', null, { timeout: 120000 });

// `browserLacks` runs in the page before its scripts, to take from the
// browser what an older or stricter one does not have.
async function openPage(url = address, browserLacks = null) {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  if (browserLacks) await page.addInitScript(browserLacks);
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  return page;
}

// Each field typed and left, as a user leaves it for the next.
async function typeFields(page, sets, speed) {
  for (const [name, value] of Object.entries(sets)) {
    await page.fill(`#${name}`, value);
    await page.locator(`#${name}`).blur();
  }
  if (speed) await page.fill('#TrackBar1', String(speed));
}

// Every field of the panel by its object name, and the speed.
function fieldsOf(page) {
  return page.evaluate(() => ({
    ...Object.fromEntries([...document.querySelectorAll('#Control_Panel input[type=text]')].map((i) => [i.id, i.value])),
    speed: document.getElementById('TrackBar1').value,
  }));
}

const dialogOf = (page) => page.$eval('#error', (box) => (box.open ? document.getElementById('error_text').textContent : ''));
const clipboardOf = (page) => page.evaluate(() => navigator.clipboard.readText());

// Clicks a button that copies, and reads the clipboard once the copy has
// written it: until then it holds a mark that no copy writes.
async function copiedBy(page, button) {
  const mark = 'nothing copied yet';
  await page.evaluate((text) => navigator.clipboard.writeText(text), mark);
  await page.click(button);
  // Long enough for the slowest machine; the mark fails the comparison.
  const deadline = Date.now() + 120000;
  let copied = await clipboardOf(page);
  while (copied === mark && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 20));
    copied = await clipboardOf(page);
  }
  return copied;
}

async function downloadOf(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

function runDesktop(args) {
  return spawnSync(desktop, args, { encoding: 'utf8' });
}
const setArgs = (sets) => Object.entries(sets).flatMap(([name, value]) => ['--set', `${name}=${value}`]);

// The desktop's lesson file of the options, as its bytes.
function desktopLesson(args) {
  const file = path.join(folder, 'desktop.rotaxis');
  const result = runDesktop(['--write-lesson', file, ...args]);
  assert.equal(result.status, 0, result.stderr);
  return fs.readFileSync(file);
}

// Why the desktop refuses a lesson file of these bytes.
function desktopRefusal(bytes) {
  const file = path.join(folder, 'refused.rotaxis');
  fs.writeFileSync(file, bytes);
  const result = runDesktop(['--lesson', file, '--write-lesson', path.join(folder, 'unwritten.rotaxis')]);
  return /^rotaxis: lesson '.*?': (.*) \(rotaxis --help\)$/m.exec(result.stderr)[1];
}

// The error box says the message, ended by a full stop where it has none.
function assertRefused(dialog, message) {
  assert.ok(dialog === message || dialog === `${message}.`, `${JSON.stringify(dialog)} is not ${JSON.stringify(message)}`);
}

function desktopPicture(args) {
  const file = path.join(folder, 'desktop.png');
  const result = runDesktop(['--render', file, ...args]);
  return { status: result.status, rgba: PNG.sync.read(fs.readFileSync(file)).data };
}

const canvasOf = (page) => page.$eval('#picture', (canvas) =>
  Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data)).then(Buffer.from);

// A GIF as a viewer shows it: every frame drawn over the one before, with
// its delay.
function gifFrames(bytes) {
  const reader = new GifReader(new Uint8Array(bytes));
  const pixels = new Uint8Array(reader.width * reader.height * 4);
  const frames = [];
  for (let i = 0; i < reader.numFrames(); ++i) {
    reader.decodeAndBlitFrameRGBA(i, pixels);
    frames.push({ delay: reader.frameInfo(i).delay, pixels: Buffer.from(pixels) });
  }
  return { width: reader.width, height: reader.height, loop: reader.loopCount(), frames };
}

function assertSameGif(shown, expected) {
  assert.equal(`${shown.width}x${shown.height}`, `${expected.width}x${expected.height}`);
  assert.equal(shown.loop, expected.loop);
  assert.deepEqual(shown.frames.map((frame) => frame.delay), expected.frames.map((frame) => frame.delay));
  shown.frames.forEach((frame, i) => assert.ok(frame.pixels.equals(expected.frames[i].pixels), `frame ${i} differs`));
}

const linkScenes = {
  'the initial fields': { sets: {} },
  'another axis, angles and speed': { sets: { EditQ1: '14', EditAlfa: '60', EditBeta: '10' }, speed: 4 },
  'texts that are no plain numbers': { sets: { EditP1: ' 1,5 ', EditQ3: 'zwanzig \u00bd', EditX1: '-30' } },
};

for (const [name, { sets, speed }] of Object.entries(linkScenes)) {
  test(`a link to the lesson of ${name} opens the same fields in a new page`, { skip }, async () => {
    const page = await openPage();
    await typeFields(page, sets, speed);
    const copied = await copiedBy(page, '#CopyLinkAction');
    await page.waitForSelector('#LessonLink');
    const link = await page.inputValue('#LessonLink');
    assert.equal(copied, link);
    assert.equal(page.url(), link);
    assert.ok(link.startsWith(`${address}#lesson=`), link);
    const expected = await fieldsOf(page);
    await page.close();
    const opened = await openPage(link);
    assert.equal(await dialogOf(opened), '');
    assert.deepEqual(await fieldsOf(opened), expected);
    // The lesson is the desktop's for the same fields and speed.
    const { bytes } = await downloadOf(opened, '#SaveLessonAction');
    assert.ok(bytes.equals(desktopLesson([...setArgs(sets), '--speed', String(speed ?? 1)])), String(bytes));
    await opened.close();
  });
}

test('a link written by hand with the lesson file\'s text opens as the file does', { skip }, async () => {
  const lesson = desktopLesson([...setArgs({ EditQ1: '14', EditX1: '-30' }), '--speed', '5']);
  const page = await openPage(`${address}#lesson=json:${encodeURIComponent(lesson.toString('utf8'))}`);
  const file = path.join(folder, 'linked.rotaxis');
  fs.writeFileSync(file, lesson);
  const picked = await openPage();
  await picked.setInputFiles('#LessonFile', file);
  await picked.waitForFunction(() => document.getElementById('EditQ1').value === '14');
  assert.equal(await dialogOf(page), '');
  assert.deepEqual(await fieldsOf(page), await fieldsOf(picked));
  await Promise.all([page.close(), picked.close()]);
});

const largest = 1024 * 1024;
const compressed = (bytes) => `deflate:${zlib.deflateRawSync(bytes).toString('base64url')}`;
const refusedLinks = {
  'JSON that ends too soon': { payload: 'json:%7B', bytes: '{' },
  'a newer format, compressed': { payload: compressed(Buffer.from('{"format": 3}')), bytes: '{"format": 3}' },
  'a lesson larger than a lesson file may be': {
    payload: compressed(Buffer.alloc(largest + 1, ' ')), bytes: Buffer.alloc(largest + 1, ' '),
  },
  'text that is not URI-encoded': { payload: 'json:%E0%A4%A', reason: 'its text is not a URI-encoded lesson' },
  'data that is not deflated': { payload: 'deflate:bm90IGRlZmxhdGVk', reason: 'its data is not a compressed lesson' },
  'an unknown marker': { payload: 'zip:UEsDBA', reason: 'it says neither json: nor deflate: after #lesson=' },
};

test('a link of bad data is refused with the reason, on opening and when pasted, the fields as they were', { skip }, async () => {
  const page = await openPage();
  const initial = await fieldsOf(page);
  for (const [name, { payload, bytes, reason }] of Object.entries(refusedLinks)) {
    // Only the hash changes: the open page takes the link as it is pasted.
    await page.goto(`${address}#lesson=${payload}`);
    await page.waitForSelector('#error[open]');
    assertRefused(await dialogOf(page), `Cannot open the lesson in this link: ${reason ?? desktopRefusal(bytes)}`);
    assert.deepEqual(await fieldsOf(page), initial, name);
    await page.click('#error button');
  }
  await page.close();
  const opened = await openPage(`${address}#lesson=${refusedLinks['JSON that ends too soon'].payload}`);
  assertRefused(await dialogOf(opened), `Cannot open the lesson in this link: ${desktopRefusal('{')}`);
  assert.deepEqual(await fieldsOf(opened), initial);
  await opened.close();
});

// Each lesson file as the desktop writes it for the options, or by hand.
const handWritten = () => ({
  description: 'Eine Achse quer durch die Kiste',
  speed: 2,
  format: 2,
  fields: Object.fromEntries(Object.entries(JSON.parse(desktopLesson([])).fields)
    .map(([name, text]) => [name, name === 'EditQ1' ? '14' : text]).reverse()),
});
const lessons = {
  'of the initial fields': () => desktopLesson([]),
  'of another axis, speed, check angle and projection': () =>
    desktopLesson([...setArgs({ EditQ1: '14', EditAlfa: '60' }), '--speed', '3', '--angle', '10', '--projection', 'central']),
  'of other scale fields': () => desktopLesson(setArgs({ EditX1: '-30', EditX2: '25', EditY1: '-20', EditA1: '2.5' })),
  'written by hand, with a description and keys in another order': () => Buffer.from(JSON.stringify(handWritten())),
};

// Dropping takes the picker's way once its file is read.
const lessonWays = [...Object.keys(lessons).map((name) => [name, 'picked']), [Object.keys(lessons)[1], 'dropped']];
for (const [name, how] of lessonWays) {
  test(`a lesson ${name}, ${how}, fills the fields as the desktop's and saves its bytes`, { skip }, async () => {
    const file = path.join(folder, 'lesson.rotaxis');
    fs.writeFileSync(file, lessons[name]());
    // What the desktop saves after opening it.
    const lesson = desktopLesson(['--lesson', file]);
    const page = await openPage();
    if (how === 'picked') {
      await page.setInputFiles('#LessonFile', file);
    } else {
      const dropped = await page.evaluateHandle((text) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([text], 'lesson.rotaxis'));
        return transfer;
      }, fs.readFileSync(file, 'utf8'));
      await page.dispatchEvent('#picture', 'drop', { dataTransfer: dropped });
    }
    const json = JSON.parse(lesson);
    // The file is read while the test goes on.
    await page.waitForFunction((fields) => Object.entries(fields).every(([id, text]) =>
      document.getElementById(id).value === text), json.fields);
    const shown = await fieldsOf(page);
    for (const [field, value] of Object.entries(json.fields)) assert.equal(shown[field], value, field);
    assert.equal(shown.speed, String(json.speed));
    assert.equal(await page.inputValue('#HandAngle'), String(json.checkAngle));
    await page.click('#AboutLessonAction');
    assert.equal(await page.textContent('#AboutLessonBox p'),
      json.description ?? 'This lesson has no description.');
    await page.click('#AboutLessonBox button');
    const saved = await downloadOf(page, '#SaveLessonAction');
    assert.equal(saved.name, 'lesson.rotaxis');
    assert.ok(saved.bytes.equals(lesson), String(saved.bytes));
    // Y2 as the desktop computes it on opening, and the lesson's projection,
    // seen in the picture of a Start played to its end on the page's clock
    // (at the fastest speed: the picture does not depend on it).
    if (how === 'picked' && (name === 'of other scale fields' || name.endsWith('projection'))) {
      await page.fill('#TrackBar1', '1');
      await page.click('#Start_Button');
      await turnEnded(page);
      assert.ok((await canvasOf(page)).equals(desktopPicture(['--lesson', file]).rgba), 'the picture differs');
    }
    await page.close();
  });
}

test('a lesson whose visible window is too wide for Y2 fills the fields and shows the desktop\'s fault', { skip }, async () => {
  const file = path.join(folder, 'narrow.rotaxis');
  fs.writeFileSync(file, desktopLesson(setArgs({ EditX1: '-1e308', EditX2: '1e308' })));
  const page = await openPage();
  // Y2 as leaving a scale field computed it.
  await typeFields(page, { EditX1: '-30' });
  const top = (await fieldsOf(page)).EditY2;
  await page.setInputFiles('#LessonFile', file);
  await page.waitForSelector('#error[open]');
  const rendered = runDesktop(['--lesson', file, '--render', path.join(folder, 'narrow.png')]);
  assert.equal(rendered.status, 2);
  assert.equal(await dialogOf(page), rendered.stderr.split('\n')[0]);
  const shown = await fieldsOf(page);
  assert.deepEqual([shown.EditX1, shown.EditX2, shown.EditY2], ['-1e308', '1e308', top]);
  await page.close();
});

test('a lesson file that is no lesson is refused with the desktop\'s reason, the fields as they were', { skip }, async () => {
  const bytes = '{"format": 2, "fields": {"EditA1": 0}}';
  const file = path.join(folder, 'wrong.rotaxis');
  fs.writeFileSync(file, bytes);
  const page = await openPage();
  const before = await fieldsOf(page);
  await page.setInputFiles('#LessonFile', file);
  await page.waitForSelector('#error[open]');
  assertRefused(await dialogOf(page), `Cannot open the lesson wrong.rotaxis: ${desktopRefusal(bytes)}`);
  assert.deepEqual(await fieldsOf(page), before);
  await page.close();
});

const matricesScenes = {
  'the initial fields': { sets: {}, angle: '3.6' },
  'another axis, checked by 10 degrees': { sets: { EditQ1: '14', EditP3: '-12.5' }, angle: '10' },
  'P = Q, in full precision': { sets: { EditQ1: '1', EditQ2: '1', EditQ3: '-15' }, angle: '3.6', full: true },
};

for (const [name, { sets, angle, full }] of Object.entries(matricesScenes)) {
  test(`the Matrices view of ${name} copies the desktop's text and LaTeX`, { skip }, async () => {
    const page = await openPage();
    await typeFields(page, sets);
    await page.click('#ShowMatricesAction');
    await page.fill('#HandAngle', angle);
    await page.locator('#HandAngle').blur();
    if (full) await page.check('#FullPrecision');
    const options = [...setArgs(sets), '--angle', angle, ...(full ? [] : ['--digits', '6'])];
    const text = runDesktop(['--matrices', ...options]).stdout;
    assert.equal(await page.textContent('#MatricesText'), text);
    assert.equal(await copiedBy(page, '#CopyAction'), text);
    assert.equal(await copiedBy(page, '#CopyLatexAction'), runDesktop(['--matrices', '--format', 'latex', ...options]).stdout);
    await page.close();
  });
}

test('the Matrices view follows a field as it is typed', { skip }, async () => {
  const page = await openPage();
  await page.click('#ShowMatricesAction');
  await page.fill('#EditQ1', '12');
  assert.equal(await page.textContent('#MatricesText'),
    runDesktop(['--matrices', '--digits', '6', ...setArgs({ EditQ1: '12' })]).stdout);
  await page.close();
});

test('the picture saved as PNG has the canvas\'s pixels', { skip }, async () => {
  const page = await openPage();
  await typeFields(page, { EditQ1: '14', EditAlfa: '60' });
  await page.click('#Start_Button');
  // The picture stands still once the turn has ended.
  await turnEnded(page);
  const saved = await downloadOf(page, '#SavePictureAction');
  assert.equal(saved.name, 'rotaxis.png');
  const png = PNG.sync.read(saved.bytes);
  assert.equal(`${png.width}x${png.height}`, '500x500');
  assert.ok(png.data.equals(await canvasOf(page)), 'the PNG differs from the canvas');
  await page.close();
});

// "Save worksheet…" offers the engine's papers and keys; each downloads the
// desktop's --worksheet of the same fields, byte for byte.
test('the worksheets saved are the desktop\'s', { skip }, async () => {
  const page = await openPage();
  const sets = { EditQ1: '14', EditP3: '-5' };
  await typeFields(page, sets);
  const choices = [['', []], ['Letter', ['--page', 'letter']], ['key, A4', ['--key']],
    ['key, Letter', ['--key', '--page', 'letter']]];
  for (const [index, [, options]] of choices.entries()) {
    await page.click('#SaveWorksheetAction');
    const saved = await downloadOf(page, `#WorksheetChoice${index}`);
    assert.equal(saved.name, options.includes('--key') ? 'worksheet-key.pdf' : 'worksheet.pdf');
    const file = path.join(folder, 'desktop.pdf');
    const result = runDesktop(['--worksheet', file, ...setArgs(sets), ...options]);
    assert.equal(result.status, 0, result.stderr);
    assert.ok(saved.bytes.equals(fs.readFileSync(file)), `worksheet ${index} differs`);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

// Each: the fields, the speed, and whether the Matrices view's atan2 box
// is ticked (the desktop's --robust-axis).
const animations = {
  'the initial fields': { sets: {} },
  'another axis at speed 3': { sets: { EditQ1: '14', EditAlfa: '60', EditBeta: '10' }, speed: 3 },
  'a fault: Q.x = P.x': { sets: { EditQ1: '1' } },
  'Q.x = P.x by atan2': { sets: { EditQ1: '1' }, byAtan2: true },
};

for (const [name, { sets, speed, byAtan2 }] of Object.entries(animations)) {
  test(`the animation of ${name} has the desktop's frames, delays and pixels`, { skip }, async () => {
    const page = await openPage();
    await typeFields(page, sets, speed);
    if (byAtan2) {
      await page.click('#ShowMatricesAction');
      await page.check('#UseAtan2');
    }
    const saved = await downloadOf(page, '#SaveAnimationAction');
    assert.equal(saved.name, 'rotaxis.gif');
    const file = path.join(folder, 'desktop.gif');
    fs.rmSync(file, { force: true });
    const result = runDesktop(['--animate', file, ...setArgs(sets), '--speed', String(speed ?? 1),
      ...(byAtan2 ? ['--robust-axis'] : [])]);
    assertSameGif(gifFrames(saved.bytes), gifFrames(fs.readFileSync(file)));
    assert.equal(await dialogOf(page), result.status === 2 ? result.stderr.split('\n')[0] : '');
    await page.close();
  });
}

const keys = {
  F2: async (page) => assert.ok(await page.$eval('#MatricesWindow', (view) => view.open)),
  'Control+S': async (page, press) => assert.equal((await Promise.all([page.waitForEvent('download'), press()]))[0]
    .suggestedFilename(), 'rotaxis.png'),
  'Control+Shift+S': async (page, press) => assert.equal((await Promise.all([page.waitForEvent('download'), press()]))[0]
    .suggestedFilename(), 'rotaxis.gif'),
  'Control+O': async (page, press) => assert.ok(await Promise.all([page.waitForEvent('filechooser'), press()])),
};

test('the desktop\'s keys show the matrices, save the picture and the animation and open a lesson', { skip }, async () => {
  const page = await openPage();
  for (const [key, check] of Object.entries(keys)) {
    const press = () => page.keyboard.press(key);
    if (key === 'F2') await press();
    await check(page, press);
  }
  await page.close();
});

// Each: what the browser lacks, and what the page then says.
const copied = 'Copied.';
const notCopied = 'The browser did not copy it; the text is selected: press Ctrl+C to copy it.';
const clipboards = {
  'a clipboard': [null, copied],
  'no clipboard, as on plain http under a host name': [() => delete Navigator.prototype.clipboard, notCopied],
  'a clipboard that refuses the write': [() => {
    Clipboard.prototype.writeText = () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
  }, notCopied],
};
// Each copy: its button, where the text stands, where the page says what it did.
const copies = [
  ['#CopyLinkAction', '#LessonLink', '#DocumentsStatus'],
  ['#CopyAction', '#CopiedText', '#MatricesStatus'],
  ['#CopyLatexAction', '#CopiedText', '#MatricesStatus'],
];

for (const [name, [browserLacks, said]] of Object.entries(clipboards)) {
  test(`with ${name}, each copy says what it did and, where it did not, selects the text`, { skip }, async () => {
    const page = await openPage(address, browserLacks);
    await page.click('#ShowMatricesAction');
    for (const [button, field, status] of copies) {
      // The page says what it did once the copy is over; two copies say it
      // in one place, which is emptied so that the second's saying shows.
      await page.$eval(status, (saying) => { saying.textContent = ''; });
      await page.click(button);
      await page.waitForFunction((at) => document.querySelector(at).textContent !== '', status);
      assert.equal(await page.textContent(status), said, button);
      const text = await page.$eval(field, (shown) => ({
        visible: !shown.hidden, whole: shown.selectionStart === 0 && shown.selectionEnd === shown.value.length,
        focused: document.activeElement === shown, value: shown.value,
      }));
      if (said === notCopied) {
        assert.deepEqual([text.visible, text.whole, text.focused], [true, true, true], button);
      } else {
        assert.equal(await clipboardOf(page), text.value, button);
      }
      if (button === '#CopyAction') assert.equal(text.value, await page.textContent('#MatricesText'));
      await page.$eval(status, (shown) => { shown.textContent = ''; });
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

// What older browsers lack: Uint8Array's base64 calls.
const withoutBase64 = () => {
  delete Uint8Array.prototype.toBase64;
  delete Uint8Array.fromBase64;
};

test('without Uint8Array\'s base64 calls a long lesson\'s link is compressed, copied and opened', { skip }, async () => {
  const page = await openPage(address, withoutBase64);
  // Long texts make the link too long for its plain form.
  const sets = { EditP1: `1${' '.repeat(900)}`, EditQ1: `14${' '.repeat(900)}` };
  await typeFields(page, sets);
  await page.click('#CopyLinkAction');
  await page.waitForFunction(() => document.getElementById('DocumentsStatus').textContent !== '');
  const link = await page.inputValue('#LessonLink');
  assert.ok(link.startsWith(`${address}#lesson=deflate:`), link);
  const expected = await fieldsOf(page);
  await page.close();
  const opened = await openPage(link, withoutBase64);
  assert.equal(await dialogOf(opened), '');
  assert.deepEqual(await fieldsOf(opened), expected);
  // And one compressed by another program, and one that is no compressed lesson.
  const lesson = desktopLesson(setArgs({ EditQ1: '14' }));
  await opened.goto(`${address}#lesson=${compressed(lesson)}`);
  await opened.waitForFunction(() => document.getElementById('EditQ1').value === '14');
  assert.equal(await dialogOf(opened), '');
  await opened.goto(`${address}#lesson=${refusedLinks['data that is not deflated'].payload}`);
  await opened.waitForSelector('#error[open]');
  assertRefused(await dialogOf(opened), 'Cannot open the lesson in this link: its data is not a compressed lesson');
  assert.deepEqual(opened.problems, []);
  await opened.close();
});

test('a lesson file that the browser cannot read is refused with the reason', { skip }, async () => {
  const page = await openPage(address, () => {
    Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException('The file is gone.', 'NotReadableError'));
  });
  const file = path.join(folder, 'gone.rotaxis');
  fs.writeFileSync(file, desktopLesson([]));
  await page.setInputFiles('#LessonFile', file);
  await page.waitForSelector('#error[open]');
  assertRefused(await dialogOf(page), 'Cannot open the lesson gone.rotaxis: the browser could not read the file');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a link keeps the page\'s query', { skip }, async () => {
  const page = await openPage(`${address}?class=4b`);
  await page.click('#CopyLinkAction');
  await page.waitForFunction(() => document.getElementById('LessonLink').value !== '');
  assert.ok((await page.inputValue('#LessonLink')).startsWith(`${address}?class=4b#lesson=`));
  await page.close();
});

test('after Exit the documents are ended: no bar, no dialog, no keys, no link', { skip }, async () => {
  const page = await openPage();
  await page.click('#ShowMatricesAction');
  await page.click('#Exit_Button');
  assert.equal(await page.locator('#Documents').count(), 0);
  assert.equal(await page.locator('dialog[open]').count(), 0);
  const downloads = [];
  page.on('download', (download) => downloads.push(download.suggestedFilename()));
  const choosers = [];
  page.on('filechooser', (chooser) => choosers.push(chooser));
  for (const key of ['Control+S', 'Control+Shift+S', 'Control+O', 'F2']) await page.keyboard.press(key);
  await page.goto(`${address}#lesson=${compressed(desktopLesson(setArgs({ EditQ1: '14' })))}`);
  // Time for anything the keys or the link would start.
  await page.waitForTimeout(500);
  assert.deepEqual(downloads, []);
  assert.deepEqual(choosers, []);
  assert.equal(await page.locator('dialog[open]').count(), 0);
  assert.equal(await page.inputValue('#EditQ1'), '10');
  assert.ok(await page.isVisible('#ended'));
  assert.deepEqual(page.problems, []);
  await page.close();
});
