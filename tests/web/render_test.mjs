// The web edition's --render against the desktop program's: the same
// pixels, the same exit status, the same standard error, for the initial
// scene and others. Run by `bash scripts/web test`, which builds first; it
// needs the desktop build (build/default).

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const desktop = process.env.ROTAXIS_DESKTOP ?? path.join(root, 'build/default/src/desktop/rotaxis');
const web = path.join(root, 'build/web/rotaxis.mjs');
// The decoder the web edition ships beside its program.
const { PNG } = createRequire(path.join(root, 'build/web/'))('pngjs');

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-web-'));
process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));

const lesson = path.join(folder, 'turned.rotaxis');
fs.writeFileSync(
  lesson,
  spawnSync(desktop, ['--write-lesson', '/dev/stdout', '--set', 'EditAlfa=60', '--set', 'EditQ1=14', '--speed', '3'])
    .stdout,
);

// Each case: the exit status both programs give, and the options.
const cases = {
  'the initial scene': [0, []],
  'another axis': [0, ['--set', 'EditQ1=14', '--set', 'EditQ3=-5']],
  'a fault: the axis parallel to the y-z plane (Q.x = P.x)': [2, ['--set', 'EditQ1=1']],
  'a fault: the axis along z': [2, ['--set', 'EditQ1=1', '--set', 'EditQ2=1']],
  'the same axis by atan2': [0, ['--set', 'EditQ1=1', '--robust-axis']],
  'a central projection': [0, ['--projection', 'central']],
  'a central projection from near': [0, ['--projection', 'central', '--eye-distance', '25']],
  'a spherical projection': [0, ['--projection', 'spherical', '--speed', '10']],
  'a scale field set, Y2 computed': [0, ['--set', 'EditX1=-30', '--set', 'EditY1=-20']],
  'text that is no plain number': [0, ['--set', 'EditP3=-15 x', '--set', 'EditAlfa= 45']],
  'an overflow': [2, ['--set', 'EditA1=1e308', '--set', 'EditB1=-1e308']],
  'a lesson with a --set over it': [0, ['--lesson', lesson, '--set', 'EditBeta=10']],
  'strict input refuses a field': [64, ['--strict-input', '--set', 'EditP3=-15 x']],
  'an unknown option': [64, ['--bogus']],
  'a bad projection': [64, ['--projection', 'sideways']],
  'a missing lesson': [64, ['--lesson', path.join(folder, 'none.rotaxis')]],
  'a folder as lesson': [64, ['--lesson', folder]],
  'an unknown field': [64, ['--set', 'EditZ9=1']],
};

function run(command, args) {
  const result = spawnSync(command[0], [...command.slice(1), ...args], { encoding: 'utf8' });
  return { status: result.status, stderr: result.stderr };
}

function pixels(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  return { width: png.width, height: png.height, data: png.data };
}

let index = 0;
for (const [name, [status, options]] of Object.entries(cases)) {
  const number = index++;
  test(name, (t) => {
    const desktopFile = path.join(folder, `desktop-${number}.png`);
    const webFile = path.join(folder, `web-${number}.png`);
    const started = performance.now();
    const byWeb = run([process.execPath, '--no-experimental-fetch', web], ['--render', webFile, ...options]);
    const webTime = performance.now() - started;
    const byDesktop = run([desktop], ['--render', desktopFile, ...options]);
    assert.equal(byDesktop.status, status, `the desktop's exit status; its standard error: ${byDesktop.stderr}`);
    assert.equal(byWeb.status, byDesktop.status, `exit status; web's standard error: ${byWeb.stderr}`);
    assert.equal(byWeb.stderr, byDesktop.stderr, 'standard error');
    assert.equal(fs.existsSync(webFile), fs.existsSync(desktopFile), 'whether the picture was written');
    if (fs.existsSync(desktopFile)) {
      const expected = pixels(desktopFile);
      const actual = pixels(webFile);
      assert.deepEqual([actual.width, actual.height], [expected.width, expected.height], 'size');
      const differing = expected.data.findIndex((value, i) => actual.data[i] !== value);
      assert.equal(differing, -1,
        `pixel ${Math.floor(differing / 4) % expected.width}, ${Math.floor(differing / 4 / expected.width)} differs`);
    }
    if (number === 0) t.diagnostic(`web render of the initial scene, whole process: ${webTime.toFixed(0)} ms`);
  });
}

test('both programs are there', () => {
  assert.ok(fs.existsSync(desktop), `${desktop} is missing: cmake --preset default && cmake --build build/default`);
  assert.ok(fs.existsSync(web), `${web} is missing: bash scripts/web build`);
});

test('--help and --version say what the desktop says', () => {
  for (const option of ['--help', '--version']) {
    const byWeb = spawnSync(process.execPath, ['--no-experimental-fetch', web, option], { encoding: 'utf8' });
    const byDesktop = spawnSync(desktop, [option], { encoding: 'utf8' });
    assert.equal(byWeb.status, byDesktop.status, option);
    assert.equal(byWeb.stdout, byDesktop.stdout, option);
  }
});

test('a picture that cannot be written: status 1 and the reason', () => {
  const file = path.join(folder, 'no such folder', 'picture.png');
  const byWeb = run([process.execPath, '--no-experimental-fetch', web], ['--render', file]);
  const byDesktop = run([desktop], ['--render', file]);
  assert.equal(byDesktop.status, 1);
  assert.deepEqual(byWeb, byDesktop);
});

// A practice from a script: the same tasks, results, codes and answers, the
// same refusals, printed byte for byte as the desktop prints them.
const answers = path.join(folder, 'answers.json');
fs.writeFileSync(answers, JSON.stringify({ d: ['9,0', 19, 35], phi: '\u221264,65', M: [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]] }));
const notJson = path.join(folder, 'not.json');
fs.writeFileSync(notJson, '{"d": ');
const practiceCases = {
  'the tasks': [0, ['--practice']],
  'the tasks of a student\'s key, as JSON': [0, ['--practice', '--seed', 'Anna', '--format', 'json']],
  'a key by number with another angle and axis': [0, ['--practice', '--seed', '7', '--set', 'EditQ3=-5', '--angle', '45']],
  'answers checked': [0, ['--practice', '--answers', answers]],
  'answers checked for a key, as JSON': [0, ['--practice', '--answers', answers, '--seed', 'Zoë', '--format', 'json']],
  'the answers revealed': [0, ['--practice', '--reveal', '--format', 'json']],
  'a failing axis': [0, ['--practice', '--set', 'EditQ1=1', '--reveal']],
  'a failing axis with a key': [0, ['--practice', '--set', 'EditQ1=1', '--seed', 'Ben', '--format', 'json']],
  'a subset of the tasks': [0, ['--practice', '--tasks', 'M,corner-D\'', '--lesson', lesson]],
  'a lesson that keeps its answers': [64, ['--practice', '--no-reveal', '--reveal']],
  'an answers file that is missing': [64, ['--practice', '--answers', path.join(folder, 'none.json')]],
  'an answers file that is not JSON': [64, ['--practice', '--answers', notJson]],
  'a code mistyped': [64, ['--practice', '--check-code', '77H4-0000-0000-0343']],
};

for (const [name, [status, options]] of Object.entries(practiceCases)) {
  test(`practice: ${name}`, () => {
    const byWeb = spawnSync(process.execPath, ['--no-experimental-fetch', web, ...options], { encoding: 'utf8' });
    const byDesktop = spawnSync(desktop, options, { encoding: 'utf8' });
    assert.equal(byDesktop.status, status, `the desktop's standard error: ${byDesktop.stderr}`);
    assert.equal(byWeb.status, byDesktop.status, `web's standard error: ${byWeb.stderr}`);
    assert.equal(byWeb.stdout, byDesktop.stdout, 'standard output');
    assert.equal(byWeb.stderr, byDesktop.stderr, 'standard error');
  });
}

test('practice: a result code decoded by both', () => {
  const checked = JSON.parse(spawnSync(desktop, ['--practice', '--answers', answers, '--seed', 'Anna', '--format', 'json'],
    { encoding: 'utf8' }).stdout);
  const byWeb = spawnSync(process.execPath, ['--no-experimental-fetch', web, '--practice', '--check-code', checked.code, '--format', 'json'],
    { encoding: 'utf8' });
  assert.equal(byWeb.status, 0, byWeb.stderr);
  const decoded = JSON.parse(byWeb.stdout);
  assert.equal(decoded.score, checked.score);
  assert.deepEqual(decoded.results.map((r) => r.correct), checked.results.map((r) => r.correct));
});
