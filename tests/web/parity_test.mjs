// One table of action scripts played twice: through the session as the
// desktop's model plays it (the native session_script), and through the page
// in Chromium by its buttons, fields and clock. Both must end in the same
// caption, picture description, field texts, error box and pixels.
// Playwright's fake clock drives the page; skipped where /usr/bin/chromium
// is missing.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { PNG, root, siteInBrowser, skip } from './browser_support.mjs';

const player = process.env.ROTAXIS_SESSION_SCRIPT ?? path.join(root, 'build/default/tests/session_script');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-parity-'));
let site;
let page;

const tick = 20;  // speed 1
const turn = ['ticks', 101];

// Each script: steps of ["type", FIELD, TEXT], ["start"], ["action", ID],
// ["ticks", N].
const scripts = {
  'a Start played to its end': [['start'], turn],
  'paused halfway, two steps back': [['start'], ['ticks', 50], ['action', 'PauseAction'],
    ['action', 'StepBackAction'], ['action', 'StepBackAction']],
  'after the turn, two steps back': [['start'], turn, ['action', 'StepBackAction'], ['action', 'StepBackAction']],
  'after the turn, a step back and the finished picture': [['start'], turn, ['action', 'StepBackAction'],
    ['action', 'FinishedAction']],
  'start, step back twice, orbit, start again': [['start'], turn, ['action', 'StepBackAction'],
    ['action', 'StepBackAction'], ['action', 'TurnLeftAction'], ['start'], turn],
  'zoomed in while the turn runs': [['start'], ['ticks', 30], ['action', 'ZoomInAction'], ['ticks', 80]],
  'the view lowered while the turn runs': [['start'], ['ticks', 40], ['action', 'TurnDownAction'], ['ticks', 70]],
  'a fault: Q.x = P.x': [['type', 'EditQ1', '1'], ['start']],
  'a fault, then a good Start': [['type', 'EditQ1', '1'], ['start'], ['type', 'EditQ1', '14'], ['start'], turn],
  'a Start nested in a run': [['start'], ['ticks', 10], ['start'], turn, turn],
  'typing undone': [['type', 'EditA1', '2'], ['type', 'EditA1', '25'], ['action', 'UndoAction']],
  'an orbit after the turn, undone': [['start'], turn, ['action', 'TurnUpAction'], ['action', 'UndoAction']],
  'two zooms, one undone and redone': [['action', 'ZoomInAction'], ['action', 'ZoomInAction'],
    ['action', 'UndoAction'], ['action', 'RedoAction']],
  'home after the turn': [['action', 'ZoomOutAction'], ['start'], turn, ['action', 'HomeAction']],
  'fit after the turn': [['start'], turn, ['action', 'FitAction']],
  'other angles, then the finished picture': [['type', 'EditAlfa', '60'], ['start'], ['ticks', 60],
    ['action', 'FinishedAction'], turn],
  'started by Space, paused, three steps on': [['action', 'PauseAction'], ['ticks', 20], ['action', 'PauseAction'],
    ['action', 'StepForwardAction'], ['action', 'StepForwardAction'], ['action', 'StepForwardAction']],
  'looked at from below': [['type', 'EditBeta', '-10'], ['start'], turn],
  'three turns right, a Start, then undone': [['action', 'TurnRightAction'], ['action', 'TurnRightAction'],
    ['action', 'TurnRightAction'], ['start'], turn, ['action', 'UndoAction']],
  'a text the program reads its own way': [['type', 'EditP3', '-15 x'], ['start'], turn],
  'strict input refuses the same text': [['action', 'StrictInputAction'], ['type', 'EditP3', '-15 x'], ['start']],
  'a turn undone while it runs': [['action', 'TurnLeftAction'], ['start'], ['ticks', 25], ['action', 'UndoAction'],
    ['ticks', 10]],
};

before(async () => {
  if (skip) return;
  site = await siteInBrowser();
  const context = await site.browser.newContext({ viewport: { width: 1000, height: 700 } });
  await context.clock.install({ time: new Date('2026-01-05T09:00:00Z') });
  page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  await page.clock.pauseAt(new Date('2026-01-05T10:00:00Z'));
});

after(async () => {
  await site?.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});

function playedBySession(script) {
  const scriptFile = path.join(folder, 'script.json');
  const pictureFile = path.join(folder, 'picture.rgba');
  fs.writeFileSync(scriptFile, JSON.stringify(script));
  const result = spawnSync(player, [scriptFile, pictureFile], { encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return { ...JSON.parse(result.stdout), rgba: fs.readFileSync(pictureFile) };
}

// The page loaded afresh, its first second passed: a Start's first tick then
// comes one interval after it, as each tick after.
async function freshPage() {
  await page.goto(site.address);
  await page.waitForSelector('body[data-ready]');
  await page.clock.runFor(1000);
}

async function playedByPage(script) {
  await freshPage();
  let error = '';
  for (const [verb, ...rest] of script) {
    if (verb === 'type') {
      await page.fill(`#${rest[0]}`, rest[1]);
    } else if (verb === 'start') {
      await page.click('#Start_Button');
    } else if (verb === 'action') {
      await page.click(`#${rest[0]}`);
    } else if (verb === 'ticks') {
      await page.clock.runFor(rest[0] * tick);
    }
    // A replay asked for comes once the events at hand are handled.
    await page.clock.runFor(0);
    // Each error box is read and closed before the next step.
    const shown = await page.$eval('#error', (box) =>
      (box.open ? document.getElementById('error_text').textContent : null));
    if (shown !== null) {
      error = shown;
      await page.$eval('#error', (box) => box.close());
    }
  }
  const url = await page.$eval('#picture', (canvas) => canvas.toDataURL('image/png'));
  return {
    caption: await page.textContent('#caption'),
    description: await page.getAttribute('#picture', 'aria-description'),
    texts: await page.$$eval('#Control_Panel input[type=text]',
      (inputs) => Object.fromEntries(inputs.map((input) => [input.id, input.value]))),
    error,
    rgba: Buffer.from(PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64')).data),
  };
}

test('the table has at least twenty scripts', () => {
  assert.ok(Object.keys(scripts).length >= 20);
});

for (const [name, script] of Object.entries(scripts)) {
  test(`parity: ${name}`, { skip }, async () => {
    const expected = playedBySession(script);
    const shown = await playedByPage(script);
    assert.equal(shown.caption, expected.caption);
    assert.equal(shown.description, expected.description);
    assert.deepEqual(shown.texts, expected.texts);
    assert.equal(shown.error, expected.error);
    assert.ok(shown.rgba.equals(expected.rgba), 'the page\'s picture differs from the session\'s');
    assert.deepEqual(page.problems, []);
  });
}
