// The web edition's --worksheet against the desktop program's: the same
// bytes, the same exit status and the same standard error. Run by
// `bash scripts/web test`, which builds first; it needs the desktop build
// (build/default).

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

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-worksheet-'));
process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));

// Each case: the exit status both programs give, and the options after
// --worksheet FILE.
const cases = {
  'the initial lesson on A4': [0, []],
  'the key on Letter': [0, ['--key', '--page', 'letter']],
  'a student\'s own axis and its key': [0, ['--seed', 'Anna', '--key']],
  'a failing axis by another angle': [0, ['--set', 'EditQ1=1', '--angle', '45', '--key']],
  'only some tasks, by atan2': [0, ['--tasks', 'd,phi,M', '--robust-axis', '--seed', '77']],
  'a key the lesson keeps back': [64, ['--key', '--no-reveal']],
  'another format': [64, ['--format', 'json']],
};

function run(command, args) {
  const result = spawnSync(command[0], [...command.slice(1), ...args], { encoding: 'utf8' });
  return { status: result.status, stderr: result.stderr };
}

let index = 0;
for (const [name, [status, options]] of Object.entries(cases)) {
  const number = index++;
  test(name, () => {
    const desktopFile = path.join(folder, `desktop-${number}.pdf`);
    const webFile = path.join(folder, `web-${number}.pdf`);
    const byWeb = run([process.execPath, '--no-experimental-fetch', web], ['--worksheet', webFile, ...options]);
    const byDesktop = run([desktop], ['--worksheet', desktopFile, ...options]);
    assert.equal(byDesktop.status, status, `the desktop's exit status; its standard error: ${byDesktop.stderr}`);
    assert.deepEqual(byWeb, byDesktop);
    assert.equal(fs.existsSync(webFile), fs.existsSync(desktopFile), 'whether the worksheet was written');
    if (fs.existsSync(desktopFile)) assert.ok(fs.readFileSync(webFile).equals(fs.readFileSync(desktopFile)), 'bytes');
  });
}

test('a worksheet that cannot be written: status 1 and the reason', () => {
  const file = path.join(folder, 'no such folder', 'worksheet.pdf');
  const byWeb = run([process.execPath, '--no-experimental-fetch', web], ['--worksheet', file]);
  const byDesktop = run([desktop], ['--worksheet', file]);
  assert.equal(byDesktop.status, 1);
  assert.deepEqual(byWeb, byDesktop);
});
