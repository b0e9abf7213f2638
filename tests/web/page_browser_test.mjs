// The page in Debian's Chromium, driven by playwright-core (which downloads
// no browser): the fields typed, Start clicked, the turn played by
// Playwright's fake clock, and the canvas's pixels compared with the desktop
// program's --render of the same fields; a fault's dialog, nested Starts,
// pause and steps, the view explored by keys and pointer, in a narrow window
// too, the caption, the eye distance's dialogs, leaving a scale field, Exit. One pacing
// test keeps the real clock. Skipped where /usr/bin/chromium is missing.
// Run after `bash scripts/web build` and the desktop build (build/default).

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { withTexts } from '../../web/engine_texts.mjs';
import { desktop, PNG, site as built, siteInBrowser, skip } from './browser_support.mjs';

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-browser-'));
let site;
let browser;
let address;

before(async () => {
  if (skip) return;
  site = await siteInBrowser();
  ({ browser, address } = site);
});

after(async () => {
  await site?.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});

// The desktop's render of the fields `sets` (EditY2, which it computes,
// left out) with further options: its pixels as RGBA, its exit status and
// the first line it writes.
function desktopRender({ EditY2, ...sets }, options = []) {
  const file = path.join(folder, 'desktop.png');
  fs.rmSync(file, { force: true });
  const args = ['--render', file, ...options,
    ...Object.entries(sets).flatMap(([name, value]) => ['--set', `${name}=${value}`])];
  const result = spawnSync(desktop, args, { encoding: 'utf8' });
  return {
    status: result.status,
    firstLine: result.stderr.split('\n')[0],
    rgba: Buffer.from(PNG.sync.read(fs.readFileSync(file)).data),
  };
}

// The pages of the fake clock share one tab, whose clock is Playwright's
// and paused: only runFor moves it. The page's clock begins with it at each
// load, so a Start's first tick comes one second after the page loaded.
let fakeClockTab;

async function load(page) {
  page.problems = [];
  await page.goto(address);
  await page.waitForSelector('body[data-ready]');
  return page;
}

async function newPage({ fakeClock = true } = {}) {
  if (fakeClock && fakeClockTab) return load(fakeClockTab);
  const context = await browser.newContext({ viewport: { width: 1000, height: 620 } });
  if (fakeClock) await context.clock.install({ time: new Date('2026-01-05T09:00:00Z') });
  const page = await context.newPage();
  page.on('pageerror', (error) => page.problems.push(error.message));
  await load(page);
  if (fakeClock) {
    await page.clock.pauseAt(new Date('2026-01-05T10:00:00Z'));
    fakeClockTab = page;
    return load(page);
  }
  return page;
}

async function typeFields(page, sets) {
  for (const [name, value] of Object.entries(sets)) await page.fill(`#${name}`, value);
}

// The canvas's pixels as RGBA, carried as a PNG, which is lossless and far
// quicker to pass than the numbers.
const canvasPixels = async (page) => {
  const url = await page.$eval('#picture', (canvas) => canvas.toDataURL('image/png'));
  return Buffer.from(PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64')).data);
};
const dialogText = (page) =>
  page.$eval('#error', (box) => (box.open ? document.getElementById('error_text').textContent : ''));
const description = (page) => page.$eval('#picture', (canvas) => canvas.getAttribute('aria-description'));
const fieldTexts = (page) => page.$$eval('#Control_Panel input[type=text]',
  (inputs) => Object.fromEntries(inputs.map((input) => [input.id, input.value])));

// The fastest speed's interval; the first second and more than a turn at it.
const tick = 20;
const firstSecond = 1000;
const wholeTurn = firstSecond + 101 * tick;

// Each case: the fields typed, the page's projection and eye distance, the
// desktop's options for them.
const scenes = {
  'the initial fields': [{}, null, []],
  'another axis and angles': [{ EditQ1: '14', EditAlfa: '60', EditBeta: '10' }, null, []],
  'a fault: Q.x = P.x': [{ EditQ1: '1' }, null, []],
  'a fault: P = Q': [{ EditQ1: '1', EditQ2: '1', EditQ3: '-15' }, null, []],
  'a fault at step 5 of the turn': [{
    EditX1: '-1e306', EditX2: '1e306', EditY1: '-1e306',
    ...Object.fromEntries(['A', 'B', 'C', 'D', 'Ac', 'Bc', 'Cc', 'Dc']
      .flatMap((corner) => [[`Edit${corner}1`, '1.5e308'], [`Edit${corner}2`, '1.5e308']])),
  }, null, []],
  'a scale field typed and left': [{ EditX1: '-30', EditY1: '-20' }, null, []],
  'a far box': [{ EditA1: '12', EditB1: '13', EditC1: '13', EditD1: '12' }, null, []],
  'a central projection': [{}, { projection: 'Central' }, ['--projection', 'central']],
  'a central projection from near': [{ EditAlfa: '50' }, { projection: 'Central', eye: '25' },
    ['--projection', 'central', '--eye-distance', '25']],
  'a spherical projection': [{}, { projection: 'Spherical' }, ['--projection', 'spherical']],
};

for (const [name, [sets, view, options]] of Object.entries(scenes)) {
  test(`the page's Start of ${name}, played to its end`, { skip }, async () => {
    const page = await newPage();
    await typeFields(page, sets);
    if (view?.projection) await page.selectOption('#ProjectionMenu', { label: view.projection });
    if (view?.eye) await giveEyeDistance(page, view.eye);
    await page.click('#Start_Button');
    await page.clock.runFor(wholeTurn);
    const expected = desktopRender(sets, options);
    assert.ok((await canvasPixels(page)).equals(expected.rgba), 'the canvas differs from the desktop picture');
    assert.equal(await dialogText(page), expected.status === 2 ? expected.firstLine : '');
    assert.equal(await description(page), expected.status === 2 ? expected.firstLine : 'finished');
    assert.deepEqual(page.problems, []);
  });
}

// The eye distance typed into its dialog and accepted with Enter.
async function giveEyeDistance(page, distance) {
  await page.click('#EyeDistanceAction');
  await page.fill('#EyeDistanceField', distance);
  await page.press('#EyeDistanceField', 'Enter');
}

// The same Starts and ticks through the page's C functions in Node.js,
// without a browser: `script` lists Starts ('start', or { sets } for a Start
// of fields typed first) and runs of ticks (a number).
async function playedInNode(script) {
  const { default: createRotaxis } = await import(pathToFileURL(path.join(built, 'rotaxis_wasm.mjs')));
  const engine = await createRotaxis({ wasmBinary: fs.readFileSync(path.join(built, 'rotaxis_wasm.wasm')) });
  for (const step of script) {
    if (typeof step === 'number') {
      for (let i = 0; i < step; ++i) engine._rx_page_tick(0);
    } else {
      for (const [field, value] of Object.entries(step.sets ?? {}))
        withTexts(engine, [field, value], (n, v) => engine._rx_set_field(n, v));
      engine._rx_page_start();
    }
  }
  const pointer = engine._rx_page_picture();
  return Buffer.from(engine.HEAPU8.subarray(pointer, pointer + 500 * 500 * 4));
}

test('a Start during a run plays its whole turn, then the outer run goes on', { skip }, async () => {
  const page = await newPage();
  await page.click('#Start_Button');
  await page.clock.runFor(firstSecond + 29 * tick);
  assert.equal(await description(page), 'step 30 of 100');
  // The outer run paused, the inner one ends on the finished picture.
  await page.focus('#picture');
  await page.keyboard.press('Space');
  assert.equal(await page.title(), 'Rotation arround General Axis \u2014 step 30 of 100, paused');
  await page.click('#Start_Button');
  await page.clock.runFor(wholeTurn);
  assert.ok((await canvasPixels(page)).equals(desktopRender({}).rgba), 'the inner run did not end finished');
  assert.equal(await page.title(), 'Rotation arround General Axis \u2014 step 30 of 100, paused');
  await page.focus('#picture');
  await page.keyboard.press('Space');
  await page.clock.runFor(wholeTurn);
  assert.equal(await description(page), 'finished');
  const expected = await playedInNode(['start', 30, 'start', 100, 70]);
  assert.ok((await canvasPixels(page)).equals(expected), 'the outer run did not go on as in Node.js');
});

test('the speed is read at every tick: a change takes effect from the next one', { skip }, async () => {
  const page = await newPage();
  await page.click('#Start_Button');
  // Each: the milliseconds run, then the step shown.
  const steps = [[firstSecond - 1, 'step 0 of 100'], [1, 'step 1 of 100'], ['speed 5'], [tick, 'step 2 of 100'],
    [5 * tick - 1, 'step 2 of 100'], [1, 'step 3 of 100'], [5 * tick, 'step 4 of 100']];
  for (const [run, said] of steps) {
    if (typeof run === 'string') {
      await page.$eval('#TrackBar1', (bar) => { bar.value = '5'; });
      continue;
    }
    await page.clock.runFor(run);
    assert.equal(await description(page), said);
  }
});

test('an eye distance that is no number above 1 is refused with the desktop\'s reason', { skip }, async () => {
  const page = await newPage();
  const refusal = spawnSync(desktop, ['--render', path.join(folder, 'none.png'), '--eye-distance', '0.5'],
    { encoding: 'utf8' }).stderr;
  const reason = /--eye-distance: (.*) \(rotaxis --help\)/.exec(refusal)[1];
  await page.click('#EyeDistanceAction');
  // The page's own dialogs, which neither block it nor need a top window.
  const asked = page.getByRole('dialog', { name: 'Eye distance' });
  assert.equal(await asked.getByLabel('Distance of the eye from the origin, above 1:').inputValue(), '40');
  await page.fill('#EyeDistanceField', '0.5');
  await asked.getByRole('button', { name: 'OK' }).click();
  const warning = page.getByRole('alertdialog', { name: 'Eye distance' });
  assert.equal(await warning.locator('p').textContent(), `${reason[0].toUpperCase()}${reason.slice(1)}; it stays 40.`);
  await warning.getByRole('button', { name: 'OK' }).click();
  // Cancel leaves the distance as it was.
  await page.click('#EyeDistanceAction');
  await page.fill('#EyeDistanceField', '3');
  await asked.getByRole('button', { name: 'Cancel' }).click();
  await page.click('#EyeDistanceAction');
  assert.equal(await page.inputValue('#EyeDistanceField'), '40');
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#EyeDistanceBox', (box) => box.open), false);
});

test('a nested Start that faults shows its error box; the outer run goes on once it is closed', { skip }, async () => {
  const page = await newPage();
  await page.click('#Start_Button');
  await page.clock.runFor(firstSecond + 39 * tick);
  await typeFields(page, { EditQ1: '1' });
  await page.click('#Start_Button');
  assert.equal(await dialogText(page), desktopRender({ EditQ1: '1' }).firstLine);
  // Named as the desktop's error box, by the program's name.
  assert.equal(await page.getByRole('alertdialog', { name: 'rotaxis' }).count(), 1);
  // The open box holds the turn.
  const held = await canvasPixels(page);
  await page.clock.runFor(10 * tick);
  assert.ok((await canvasPixels(page)).equals(held), 'the turn went on behind the error box');
  await page.click('#error button');
  await page.clock.runFor(wholeTurn);
  assert.equal(await description(page), 'finished');
  const expected = await playedInNode(['start', 40, { sets: { EditQ1: '1' } }, 60]);
  assert.ok((await canvasPixels(page)).equals(expected), 'the outer run did not go on as in Node.js');
});

test('the keys alone start, step, finish and turn the view', { skip }, async () => {
  const page = await newPage();
  await page.focus('#Start_Button');
  // Tab reaches the picture after the panel: from Start through 29 box,
  // angle and scale fields (not Y2), Exit, 6 axis fields, to the speed.
  for (let i = 0; i < 37; ++i) await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'TrackBar1');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'picture');
  await page.keyboard.press('Space');
  await page.clock.runFor(firstSecond + 9 * tick);
  // Paused, the turn steps by the arrows and waits for the clock no more.
  const caption = (step) => `Rotation arround General Axis \u2014 step ${step} of 100, paused`;
  for (const [key, title] of [['Space', caption(10)], ['ArrowRight', caption(11)], ['ArrowRight', caption(12)],
    ['ArrowLeft', caption(11)]]) {
    await page.keyboard.press(key);
    await page.clock.runFor(5 * tick);
    assert.equal(await page.title(), title);
  }
  await page.keyboard.press('Space');
  await page.clock.runFor(wholeTurn);
  assert.ok((await canvasPixels(page)).equals(desktopRender({}).rgba));
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.title(), 'Rotation arround General Axis \u2014 step 99 of 100');
  await page.keyboard.press('End');
  assert.equal(await description(page), 'finished');
  await page.keyboard.press('Control+ArrowRight');
  await page.keyboard.press('+');
  const fields = await fieldTexts(page);
  assert.equal(fields.EditAlfa, '35');
  assert.notEqual(fields.EditX1, '-10');
  assert.ok((await canvasPixels(page)).equals(desktopRender(fields).rgba), 'the picture is not that of its fields');
  await page.keyboard.press('Home');
  assert.ok((await canvasPixels(page)).equals(desktopRender({}).rgba), 'Home did not come back');
  await page.keyboard.press('f');
  const fitted = await fieldTexts(page);
  assert.notEqual(fitted.EditX1, '-10');
  assert.ok((await canvasPixels(page)).equals(desktopRender(fitted).rgba), 'the fitted picture is not that of its fields');
});

test('dragging turns the view and the wheel zooms, while the turn runs', { skip }, async () => {
  const page = await newPage();
  await page.click('#Start_Button');
  await page.clock.runFor(firstSecond + 19 * tick);
  const box = await page.locator('#picture').boundingBox();
  await page.mouse.move(box.x + 250, box.y + 250);
  await page.mouse.down();
  await page.mouse.move(box.x + 270, box.y + 250, { steps: 4 });
  await page.mouse.move(box.x + 290, box.y + 260, { steps: 4 });
  await page.mouse.up();
  await page.mouse.wheel(0, 100);
  await page.clock.runFor(wholeTurn);
  const fields = await fieldTexts(page);
  assert.equal(fields.EditAlfa, '10');
  assert.equal(fields.EditBeta, '25');
  assert.notEqual(fields.EditX1, '-10');
  assert.ok((await canvasPixels(page)).equals(desktopRender(fields).rgba), 'the picture is not that of its fields');
});

test('the view window\'s caption stands above the picture, as the page\'s title', { skip }, async () => {
  const page = await newPage();
  const caption = page.locator('#caption');
  assert.equal(await caption.getAttribute('aria-live'), 'polite');
  const above = await page.evaluate(() =>
    document.getElementById('caption').getBoundingClientRect().bottom <= document.getElementById('picture').getBoundingClientRect().top);
  assert.ok(above, 'the caption is not above the picture');
  // Each: what is done, then the caption shown.
  const steps = [
    [async () => {}, 'Rotation arround General Axis'],
    [() => page.click('#Start_Button'), 'Rotation arround General Axis'],
    [() => page.clock.runFor(firstSecond + 20 * tick), 'Rotation arround General Axis'],
    [() => page.click('#PauseAction'), 'Rotation arround General Axis \u2014 step 21 of 100, paused'],
    [() => page.click('#StepForwardAction'), 'Rotation arround General Axis \u2014 step 22 of 100, paused'],
  ];
  for (const [act, shown] of steps) {
    await act();
    assert.equal(await caption.textContent(), shown);
    assert.ok(await caption.isVisible());
    assert.equal(await page.title(), shown);
  }
});

test('in a window 420 pixels wide nothing is wider than it, and a drag turns the view as on the whole picture', { skip }, async () => {
  const context = await browser.newContext({ viewport: { width: 420, height: 800 }, hasTouch: true });
  const page = await context.newPage();
  await load(page);
  const widest = await page.evaluate(() => Math.max(document.documentElement.scrollWidth,
    ...[...document.querySelectorAll('body *')].map((element) => element.getBoundingClientRect().right)));
  assert.ok(widest <= 420, `the page is ${widest} pixels wide`);
  const picture = await page.$eval('#picture', (canvas) =>
    ({ pixels: `${canvas.width}x${canvas.height}`, shown: canvas.clientWidth, touch: getComputedStyle(canvas).touchAction }));
  assert.equal(picture.pixels, '500x500');
  assert.ok(picture.shown < 500, `the picture is ${picture.shown} pixels wide`);
  // A finger dragged up or down scrolls the page; two pinched reach the page.
  assert.equal(picture.touch, 'pan-y');
  // 40 of the picture's pixels across, however wide it is shown, turn the
  // view by 20 degrees.
  const box = await page.locator('#picture').boundingBox();
  const across = 40 * picture.shown / 500;
  await page.mouse.move(box.x + 100, box.y + 200);
  await page.mouse.down();
  for (let k = 1; k <= 6; ++k) await page.mouse.move(box.x + 100 + (across * k) / 6, box.y + 200);
  await page.mouse.up();
  // Within a pixel's rounding of the hand's path.
  const turned = Number((await fieldTexts(page)).EditAlfa);
  assert.ok(Math.abs(turned - 10) < 0.1, `the view turned to ${turned}`);
  await context.close();
});

test('a scale field is left when the focus goes to another control, not when the window loses it', { skip }, async () => {
  const context = await browser.newContext({ viewport: { width: 1000, height: 620 } });
  const page = await context.newPage();
  await load(page);
  // The window's focus as a desktop gives it, which Playwright otherwise fakes.
  const session = await context.newCDPSession(page);
  await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  await page.fill('#EditX1', '-30');
  const other = await context.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => !document.hasFocus());
  assert.equal(await page.inputValue('#EditY2'), '15');
  await page.bringToFront();
  await page.keyboard.press('Tab');
  assert.equal(await page.inputValue('#EditY2'), '35.00');
  await context.close();
});

test('a finger dragged turns the view and two pinched zoom', { skip }, async () => {
  const context = await browser.newContext({ viewport: { width: 1000, height: 620 }, hasTouch: true });
  const page = await context.newPage();
  await load(page);
  const box = await page.locator('#picture').boundingBox();
  const session = await context.newCDPSession(page);
  const touch = (type, ...points) => session.send('Input.dispatchTouchEvent',
    { type, touchPoints: points.map(([x, y], id) => ({ x: box.x + x, y: box.y + y, id })) });
  // 10 pixels begin the drag, 30 turn the view by 15 degrees.
  await touch('touchStart', [250, 250]);
  for (const x of [255, 260, 270, 280]) await touch('touchMove', [x, 250]);
  await touch('touchEnd');
  // Fingers 40 pixels apart, then 120: three times, four notches of 1.25.
  await touch('touchStart', [230, 250], [270, 250]);
  for (const d of [30, 40, 50, 60]) await touch('touchMove', [250 - d, 250], [250 + d, 250]);
  await touch('touchEnd');
  const fields = await fieldTexts(page);
  assert.equal(fields.EditAlfa, '15');
  assert.ok(Math.abs(Number(fields.EditX2) - Number(fields.EditX1) - 30 / 1.25 ** 4) < 1e-3, fields.EditX1);
  assert.ok((await canvasPixels(page)).equals(desktopRender(fields).rgba), 'the picture is not that of its fields');
  await context.close();
});

test('Exit ends a run at once and offers to start again', { skip }, async () => {
  const page = await newPage();
  await page.click('#Start_Button');
  await page.clock.runFor(firstSecond + 24 * tick);
  await page.click('#Exit_Button');
  assert.ok(await page.isVisible('#ended'));
  assert.ok(await page.isHidden('main'));
  const shown = await canvasPixels(page);
  await page.clock.runFor(wholeTurn);
  assert.ok((await canvasPixels(page)).equals(shown), 'the run went on after Exit');
  await page.click('#ended a');
  await page.waitForSelector('body[data-ready]');
  assert.ok(await page.isVisible('#Start_Button'));
  assert.deepEqual(page.problems, []);
});

test('the page has the desktop\'s object names and accessible names', { skip }, async () => {
  const page = await newPage();
  // Each: the object name, the role and the accessible name.
  const names = [
    ['Start_Button', 'button', 'Start'],
    ['Exit_Button', 'button', 'Exit'],
    ['TrackBar1', 'slider', 'Speed: 1 fastest, 10 slowest'],
    ['EditAlfa', 'textbox', 'Horizontal viewing angle, degrees'],
    ['EditAc3', 'textbox', 'Corner A\u2032, z'],
    ['picture', 'img', 'Picture of the turn'],
    ['PauseAction', 'button', 'Start, pause or resume the turn'],
    ['StepBackAction', 'button', 'Step back'],
    ['TurnUpAction', 'button', 'Look from higher up'],
    ['FitAction', 'button', 'Fit the trace'],
    ['ProjectionMenu', 'combobox', 'Projection'],
  ];
  for (const [id, role, name] of names) {
    const element = page.getByRole(role, { name, exact: true });
    assert.equal(await element.count(), 1, `${role} ${name}`);
    assert.equal(await element.getAttribute('id'), id);
  }
  assert.equal(await page.$eval('#picture', (canvas) => `${canvas.width}x${canvas.height}`), '500x500');
  assert.equal(await page.$eval('#EditY2', (field) => field.readOnly), true);
  assert.equal(await description(page), 'white, before the first Start');
});

test('pacing: with the real clock the first frame waits a second from the page\'s start, each next one an interval', { skip }, async (t) => {
  const page = await newPage({ fakeClock: false });
  // Each description given to the picture and when, from before the click.
  // The time is taken as the page gives it, before the page sets its next
  // timer; an observer's, or the test's own, would come later, by as much as
  // a busy machine makes it, and could make two frames seem closer.
  await page.evaluate(() => {
    const canvas = document.getElementById('picture');
    window.givenDescriptions = [];
    canvas.setAttribute = function setAttribute(name, value) {
      if (name === 'aria-description') window.givenDescriptions.push([value, performance.now()]);
      return Element.prototype.setAttribute.call(this, name, value);
    };
  });
  await page.click('#Start_Button');
  const given = await (await page.waitForFunction(
    () => window.givenDescriptions.some(([said]) => said === 'step 3 of 100') && window.givenDescriptions,
    null, { timeout: 120000 })).jsonValue();
  // The page gives a description after every call of the engine; a step
  // counts from when it was first given.
  const steps = given.filter(([said], k) => k === 0 || said !== given[k - 1][0]);
  assert.deepEqual(steps.slice(0, 4).map(([said]) => said), [0, 1, 2, 3].map((step) => `step ${step} of 100`));
  const [started, ...frames] = steps.slice(0, 4).map(([, time]) => time);
  // The page starts its first second after the document became interactive,
  // so a second from then is the earliest the first frame may come, however
  // late the click came.
  const interactive = await page.evaluate(() => performance.getEntriesByType('navigation')[0].domInteractive);
  t.diagnostic(`Start ${Math.round(started - interactive)} ms and the first frame ${Math.round(frames[0] - interactive)} ms after the document became interactive`);
  assert.ok(frames[0] - interactive >= 1000, `the first frame came ${frames[0] - interactive} ms after the page`);
  for (const k of [1, 2]) {
    const gap = frames[k] - frames[k - 1];
    // The fastest speed's 20 ms, less the clock's rounding; a busy machine
    // only makes it longer.
    assert.ok(gap >= 19, `frames ${gap} ms apart`);
  }
  await page.context().close();
});
