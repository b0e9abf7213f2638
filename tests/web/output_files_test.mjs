// The web edition's command line writes its files as the desktop program
// does: the same script run with either program as "$0" gives the same exit
// status, standard output and standard error. Pipes that wait for a reader,
// descriptors handed over or not, links, modes, long names, and standard
// streams that cannot be written. Run by `bash scripts/web test`, which
// builds first; it needs the desktop build (build/default).

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const desktop = process.env.ROTAXIS_DESKTOP ?? path.join(root, 'build/default/src/desktop/rotaxis');
const web = path.join(root, 'build/web/rotaxis.mjs');

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-web-files-'));
process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));

// The web edition as one program that a script can exec.
const webProgram = path.join(folder, 'rotaxis-web');
fs.writeFileSync(webProgram, `#!/bin/sh\nexec '${process.execPath}' --no-experimental-fetch '${web}' "$@"\n`, { mode: 0o755 });

const longName = `${'a'.repeat(246)}.png`;

// Each case: the exit status both programs give, and a bash script in which
// "$0" is the program, run in an empty folder.
const cases = {
  'a pipe that nobody reads': [1, 'mkfifo f.png && exec "$0" --render f.png'],
  'a pipe whose reader comes late':
    [0, 'mkfifo f.png && { "$0" --render f.png & } && sleep 1 && head -c 4 f.png | od -c | head -1; wait $!'],
  'a descriptor that is not open': [1, 'exec "$0" --render /dev/fd/7'],
  'another one': [1, 'exec "$0" --render /dev/fd/12'],
  'a third one': [1, 'exec "$0" --render /proc/self/fd/16'],
  'a low descriptor the caller did not hand over': [1, 'exec "$0" --render /dev/fd/5'],
  'standard input as the picture': [1, 'exec "$0" --render /dev/fd/0 </dev/null'],
  'a descriptor handed over': [0, 'exec 7>got.png && "$0" --render /dev/fd/7 && head -c 4 got.png | od -c | head -1'],
  'a symbolic link is written through':
    [0, 'printf old > t.png && chmod 600 t.png && ln -s t.png l.png && "$0" --render l.png && stat -c "%F %a" l.png t.png && head -c 4 t.png | od -c | head -1'],
  'a new file gets the umask': [0, 'umask 027 && "$0" --render n.png && stat -c "%a" n.png && ls -A'],
  'a 250-character name': [0, `"$0" --render ${longName} && ls -A`],
  'the help to a reader that left': [1, 'mkfifo p && exec 3<>p 4>p 3<&- && rm p && exec "$0" --help >&4'],
  'the version to a full disk': [1, 'exec "$0" --version >/dev/full'],
  'a bad option with standard error full': [64, 'exec "$0" --bogus 2>/dev/full'],
};

function runScript(program, script, where) {
  fs.mkdirSync(where);
  // A program that hangs is ended, and fails the case.
  const result = spawnSync('bash', ['-c', script, program], { cwd: where, encoding: 'utf8', timeout: 60000 });
  return { status: result.status, signal: result.signal, stdout: result.stdout, stderr: result.stderr };
}

test('both programs are there', () => {
  assert.ok(fs.existsSync(desktop), `${desktop} is missing: cmake --preset default && cmake --build build/default`);
  assert.ok(fs.existsSync(web), `${web} is missing: bash scripts/web build`);
});

let index = 0;
for (const [name, [status, script]] of Object.entries(cases)) {
  const number = index++;
  test(name, () => {
    const byDesktop = runScript(desktop, script, path.join(folder, `desktop-${number}`));
    const byWeb = runScript(webProgram, script, path.join(folder, `web-${number}`));
    assert.equal(byDesktop.status, status, `the desktop's exit status; its standard error: ${byDesktop.stderr}`);
    assert.deepEqual(byWeb, byDesktop);
  });
}
