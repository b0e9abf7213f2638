// The page's one state in Debian's Chromium, driven by playwright-core: a
// lesson's strict input read by the Start, the steps and the finished
// picture; an opened lesson's finished picture; the Matrices view's atan2
// box, which every Start follows; the latest fault and why it arose in the
// Matrices view. Each against the desktop program's command line for the
// same lesson or fields. Skipped where /usr/bin/chromium is missing. Run
// after `bash scripts/web build` and the desktop build (build/default).

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { desktop, PNG, siteInBrowser, skip } from './browser_support.mjs';

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-state-'));
let site;
let tab;

// The page's turns play on Playwright's clock, paused: only runFor moves it.
// The page's clock begins with it at each load, so a Start's first tick
// comes one second after the page loaded.
before(async () => {
  if (skip) return;
  site = await siteInBrowser();
  const context = await site.browser.newContext({ viewport: { width: 1300, height: 800 } });
  await context.clock.install({ time: new Date('2026-01-05T09:00:00Z') });
  tab = await context.newPage();
  tab.on('pageerror', (error) => tab.problems.push(error.message));
  await tab.clock.pauseAt(new Date('2026-01-05T10:00:00Z'));
});

after(async () => {
  await site?.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});

async function freshPage() {
  tab.problems = [];
  await tab.goto(site.address);
  await tab.waitForSelector('body[data-ready]');
  return tab;
}

// The first second and more than a turn at the fastest speed, 20 ms a frame.
const wholeTurn = 1000 + 101 * 20;

function runDesktop(args) {
  return spawnSync(desktop, args, { encoding: 'utf8' });
}
const setArgs = (sets) => Object.entries(sets).flatMap(([name, value]) => ['--set', `${name}=${value}`]);

// A lesson file as the desktop writes it for the options, with `fields`
// put in by hand: the desktop writes no lesson that strict input refuses.
function lessonFile(name, args, fields = {}) {
  const file = path.join(folder, name);
  const written = runDesktop(['--write-lesson', file, ...args]);
  assert.equal(written.status, 0, written.stderr);
  const lesson = JSON.parse(fs.readFileSync(file, 'utf8'));
  Object.assign(lesson.fields, fields);
  fs.writeFileSync(file, JSON.stringify(lesson, null, 4));
  return file;
}

function desktopPicture(args) {
  const file = path.join(folder, 'desktop.png');
  fs.rmSync(file, { force: true });
  const result = runDesktop(['--render', file, ...args]);
  return {
    status: result.status,
    stderr: result.stderr,
    rgba: fs.existsSync(file) ? Buffer.from(PNG.sync.read(fs.readFileSync(file)).data) : null,
  };
}

// The canvas's pixels as RGBA, carried as a PNG, which is lossless.
async function canvasPixels(page) {
  const url = await page.$eval('#picture', (canvas) => canvas.toDataURL('image/png'));
  return Buffer.from(PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64')).data);
}
const dialogText = (page) =>
  page.$eval('#error', (box) => (box.open ? document.getElementById('error_text').textContent : ''));
const description = (page) => page.$eval('#picture', (canvas) => canvas.getAttribute('aria-description'));

// Each field typed and left, as a user leaves it for the next.
async function typeFields(page, sets) {
  for (const [name, value] of Object.entries(sets)) {
    await page.fill(`#${name}`, value);
    await page.locator(`#${name}`).blur();
  }
}

async function openLesson(page, file) {
  await page.setInputFiles('#LessonFile', file);
  // The file is read while the test goes on; a lesson fills every field.
  const expected = JSON.parse(fs.readFileSync(file, 'utf8')).fields;
  await page.waitForFunction((fields) => Object.entries(fields).every(([id, text]) =>
    document.getElementById(id).value === text), expected);
}

async function startTurn(page) {
  await page.click('#Start_Button');
  await page.clock.runFor(wholeTurn);
}

// The step back and the finished picture again, drawn at once from the fields.
async function stepBackAndFinish(page) {
  await page.focus('#picture');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('End');
}

// Each: the fields the strict lesson holds besides the desktop's, and
// whether the desktop refuses it.
const strictLessons = {
  'a decimal comma and the minus sign U+2212': { fields: { EditP1: '1,5', EditQ3: '\u221220' } },
  'a blank around a number': { fields: { EditAlfa: ' 60 ', EditQ1: '14' } },
  'a text that is no number': { fields: { EditP1: '-15 x' }, refused: true },
};

for (const [name, { fields, refused }] of Object.entries(strictLessons)) {
  test(`a lesson that checks what is typed, with ${name}, plays the desktop's Start`, { skip }, async () => {
    const page = await freshPage();
    const file = lessonFile('strict.rotaxis', ['--strict-input'], fields);
    await openLesson(page, file);
    const white = await canvasPixels(page);
    await startTurn(page);
    const expected = desktopPicture(['--lesson', file]);
    if (refused) {
      // The desktop refuses the lesson's command line with the field's reason.
      const reason = /^rotaxis: (.*) \(rotaxis --help\)$/m.exec(expected.stderr)[1];
      assert.equal(await dialogText(page), `${reason}.`);
      assert.ok((await canvasPixels(page)).equals(white), 'a refused Start drew');
    } else {
      assert.equal(expected.status, 0, expected.stderr);
      assert.equal(await dialogText(page), '');
      assert.ok((await canvasPixels(page)).equals(expected.rgba), 'the Start differs from the desktop\'s');
      await stepBackAndFinish(page);
      assert.equal(await description(page), 'finished');
      assert.ok((await canvasPixels(page)).equals(expected.rgba), 'the finished picture differs from the desktop\'s');
    }
    assert.deepEqual(page.problems, []);
  });
}

// The page's own "Check what is typed", as the desktop's --strict-input:
// each case the fields typed, and whether the desktop refuses them.
const strictSwitch = {
  'a decimal comma and the minus sign U+2212': { fields: { EditP1: '1,5', EditQ3: '\u221220' } },
  'a text that is no number': { fields: { EditP1: '-15 x' }, refused: 'EditP1' },
};

for (const [name, { fields, refused }] of Object.entries(strictSwitch)) {
  test(`the page's "Check what is typed", with ${name}, plays the desktop's Start and marks the field`, { skip },
    async () => {
      const page = await freshPage();
      await page.check('#StrictInputAction');
      await typeFields(page, fields);
      const white = await canvasPixels(page);
      await startTurn(page);
      const expected = desktopPicture(['--strict-input', ...setArgs(fields)]);
      const marked = await page.$$eval('#Control_Panel input.refused', (inputs) => inputs.map((input) => input.id));
      if (refused) {
        const reason = /^rotaxis: (.*) \(rotaxis --help\)$/m.exec(expected.stderr)[1];
        assert.equal(await dialogText(page), `${reason}.`);
        assert.ok((await canvasPixels(page)).equals(white), 'a refused Start drew');
        assert.deepEqual(marked, [refused]);
        assert.equal(await page.getAttribute(`#${refused}`, 'aria-description'),
          `${reason}; a Start draws nothing until the field holds a number`);
        // Switched off, the field reads by the program's rules and is no
        // longer marked.
        await page.click('#error button');
        await page.uncheck('#StrictInputAction');
        assert.deepEqual(await page.$$eval('#Control_Panel input.refused', (inputs) => inputs.length), 0);
      } else {
        assert.equal(expected.status, 0, expected.stderr);
        assert.equal(await dialogText(page), '');
        assert.deepEqual(marked, []);
        assert.ok((await canvasPixels(page)).equals(expected.rgba), 'the Start differs from the desktop\'s');
      }
      assert.deepEqual(page.problems, []);
    });
}

// Each: the lesson, and the desktop's options for the picture it shows once
// opened after a finished Start of the initial fields.
const openedLessons = {
  'another axis and angles': () => {
    const args = setArgs({ EditQ1: '14', EditAlfa: '60', EditBeta: '10' });
    return [lessonFile('opened.rotaxis', args), args];
  },
  'a central projection that checks what is typed': () => {
    const file = lessonFile('opened.rotaxis', ['--strict-input', '--projection', 'central'], { EditP1: '1,5' });
    return [file, ['--lesson', file]];
  },
  // What a Start would refuse is not drawn either: the picture stays.
  'that refuses a text': () => [lessonFile('opened.rotaxis', ['--strict-input'], { EditP1: '-15 x' }), []],
};

for (const [name, made] of Object.entries(openedLessons)) {
  test(`a lesson ${name}, opened after a finished Start, shows its finished picture`, { skip }, async () => {
    const page = await freshPage();
    await startTurn(page);
    const [file, options] = made();
    await openLesson(page, file);
    assert.equal(await dialogText(page), '');
    assert.equal(await description(page), 'finished');
    const expected = desktopPicture(options);
    assert.ok((await canvasPixels(page)).equals(expected.rgba), 'the picture is not the desktop\'s');
    assert.deepEqual(page.problems, []);
  });
}

const matricesText = (page) => page.textContent('#MatricesText');

// The Matrices view's text after a Start: the desktop's --matrices of the
// same fields, then under "Last fault" the Start's fault and why it arose,
// as the desktop's render says them, in indented lines.
function assertMatricesAfter(shown, sets, options, rendered) {
  const report = runDesktop(['--matrices', '--digits', '6', ...options, ...setArgs(sets)]).stdout;
  assert.ok(shown.startsWith(report), shown);
  const rest = shown.slice(report.length);
  if (rendered.status !== 2) {
    assert.equal(rest, '');
    return;
  }
  assert.ok(rest.startsWith('\nLast fault\n'), rest);
  const lines = rest.slice('\nLast fault\n'.length).split('\n');
  assert.equal(lines.pop(), '');
  for (const line of lines) assert.ok(line.startsWith('  ') && line.length <= 78, line);
  assert.deepEqual(lines.join(' ').split(/\s+/).filter(Boolean), rendered.stderr.split(/\s+/).filter(Boolean));
}

// Each: the fields, whether the atan2 box is ticked (the desktop's
// --robust-axis), whether the view is open before the Start.
const axisScenes = {
  'Q.x = P.x, classic': [{ EditQ1: '1' }, false, false],
  'Q.x = P.x, by atan2': [{ EditQ1: '1' }, true, false],
  'Q.x = P.x, classic, the view open': [{ EditQ1: '1' }, false, true],
  'P = Q, by atan2': [{ EditQ1: '1', EditQ2: '1', EditQ3: '-15' }, true, false],
  'a fault at step 5 of the turn': [{
    EditX1: '-1e306', EditX2: '1e306', EditY1: '-1e306',
    ...Object.fromEntries(['A', 'B', 'C', 'D', 'Ac', 'Bc', 'Cc', 'Dc']
      .flatMap((corner) => [[`Edit${corner}1`, '1.5e308'], [`Edit${corner}2`, '1.5e308']])),
  }, false, true],
};

for (const [name, [sets, byAtan2, openFirst]] of Object.entries(axisScenes)) {
  test(`the Start and the Matrices view of ${name} are the desktop's`, { skip }, async () => {
    const page = await freshPage();
    await typeFields(page, sets);
    await page.click('#ShowMatricesAction');
    if (byAtan2) await page.check('#UseAtan2');
    if (!openFirst) await page.click('#MatricesWindow .title button');
    const options = byAtan2 ? ['--robust-axis'] : [];
    await startTurn(page);
    const rendered = desktopPicture([...options, ...setArgs(sets)]);
    assert.equal(await dialogText(page), rendered.status === 2 ? rendered.stderr.split('\n')[0] : '');
    assert.ok((await canvasPixels(page)).equals(rendered.rgba), 'the picture is not the desktop\'s');
    if (rendered.status === 2) await page.click('#error button');
    if (!openFirst) await page.click('#ShowMatricesAction');
    assertMatricesAfter(await matricesText(page), sets, options, rendered);
    assert.deepEqual(page.problems, []);
  });
}

test('a lesson that finds the angles by atan2 ticks the box, and unticking it plays the classic Start', { skip }, async () => {
  const page = await freshPage();
  const sets = { EditQ1: '1' };
  await openLesson(page, lessonFile('atan2.rotaxis', ['--robust-axis', ...setArgs(sets)]));
  await page.click('#ShowMatricesAction');
  assert.equal(await page.isChecked('#UseAtan2'), true);
  await page.uncheck('#UseAtan2');
  await startTurn(page);
  const rendered = desktopPicture(setArgs(sets));
  assert.equal(await dialogText(page), rendered.stderr.split('\n')[0]);
  assert.ok((await canvasPixels(page)).equals(rendered.rgba), 'the picture is not the desktop\'s');
});
