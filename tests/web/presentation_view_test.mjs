// The page's Presentation view in Debian's Chromium, driven by
// playwright-core: its canvas shows the box, the axes and PQ in the
// presentation's colours where the engine's drawing puts them, its legend
// follows the fields, the Start and the decomposition's keys as the desktop
// program's drawings of the same stages say, and F11 puts it full screen.
// Skipped where /usr/bin/chromium is missing. Run after
// `bash scripts/web build` and the desktop build (build/default).

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { desktop, siteInBrowser, skip } from './browser_support.mjs';

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-presentation-'));
let site;
let page;

// The page's turns play on Playwright's clock, paused: only runFor moves it.
before(async () => {
  if (skip) return;
  site = await siteInBrowser();
  const context = await site.browser.newContext({ viewport: { width: 960, height: 540 } });
  await context.clock.install({ time: new Date('2026-01-05T09:00:00Z') });
  page = await context.newPage();
  await page.clock.pauseAt(new Date('2026-01-05T10:00:00Z'));
  await page.goto(site.address);
  await page.waitForSelector('body[data-ready]');
});

after(async () => {
  await site?.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});

// The page's first second and then its frames at the fastest speed, 20 ms.
const framesPlayed = (frames) => page.clock.runFor(1000 + frames * 20);
const wholeTurn = () => framesPlayed(101);

// The presentation's colours in the program's palette, as the desktop's
// Presentation shows them.
const colours = {
  axes: [255, 0, 0],
  'start-box': [0, 0, 140],
  trace: [0, 0, 200],
  'axis-pq': [0, 110, 0],
};

// The legend of the desktop program's drawing of a stage of the
// decomposition: the texts of its SVG's legend group.
function desktopStageLegend(stage) {
  const file = path.join(folder, `stage-${stage}.svg`);
  const result = spawnSync(desktop, ['--render', file, '--style', 'presentation', '--stage', String(stage)]);
  assert.equal(result.status, 0, String(result.stderr));
  const svg = fs.readFileSync(file, 'utf8');
  const legend = svg.slice(svg.indexOf('<g id="legend">'));
  // The matrix panel's lines, in letters of fixed pitch, are not the legend's.
  const texts = [...legend.matchAll(/<text([^>]*)>([^<]*)<\/text>/g)]
    .filter((found) => !found[1].includes('Mono'))
    .map((found) => found[2]);
  const entities = { '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"', '&apos;': "'" };
  return texts.join('').replace(/&\w+;/g, (entity) => entities[entity] ?? entity);
}

async function openView() {
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  await page.click('#PresentationButton');
  await page.waitForSelector('#Presentation:not([hidden])');
}

const legendShown = () => page.$eval('#presentation_canvas', (canvas) => canvas.getAttribute('aria-label'));

// Each solid line of the given layers, sampled about a quarter, the middle
// and three quarters of its longest piece: the canvas's colours there, and
// the line's colour in the drawing.
async function sampledLines(layers) {
  return page.evaluate((wanted) => {
    const canvas = document.getElementById('presentation_canvas');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const inside = ([x, y]) => x >= 1 && y >= 1 && x < canvas.width - 1 && y < canvas.height - 1;
    const samples = [];
    for (const item of window.presentationView.drawing().items) {
      if (item.kind !== 'line' || item.dashes.length > 0 || !wanted.includes(item.layer)) continue;
      let longest = 0;
      let places = [];
      for (let i = 2; i < item.points.length; i += 2) {
        const [x0, y0, x1, y1] = item.points.slice(i - 2, i + 2);
        const length = Math.hypot(x1 - x0, y1 - y0);
        if (length > longest) {
          longest = length;
          places = [0.25, 0.5, 0.75].map((t) => [Math.round(x0 + (x1 - x0) * t), Math.round(y0 + (y1 - y0) * t)]);
        }
      }
      places = places.filter(inside);
      if (places.length === 0) continue;
      // The pixels around each place: a line's edges are blended with the
      // ground, and a thin line may cover none of them whole.
      const colours = places.flatMap(([x, y]) => [-1, 0, 1].flatMap((dy) => [-1, 0, 1].map((dx) => {
        const at = ((y + dy) * canvas.width + x + dx) * 4;
        return Array.from(pixels.slice(at, at + 3));
      })));
      samples.push({ layer: item.layer, colours, drawn: item.colour.slice(0, 3) });
    }
    return samples;
  }, layers);
}

// Every line is drawn in its layer's colour, and shows it at one of its
// places at least: another line or a label may cover the others.
function assertLinesShown(samples, layers) {
  for (const layer of layers) {
    const ofLayer = samples.filter((sample) => sample.layer === layer);
    assert.ok(ofLayer.length > 0, `no line of ${layer}`);
    for (const sample of ofLayer) {
      assert.deepEqual(sample.drawn, colours[layer], layer);
      const near = (colour) => colour.every((value, i) => Math.abs(value - colours[layer][i]) <= 8);
      assert.ok(sample.colours.some(near), `${layer}: ${JSON.stringify(sample.colours)}`);
    }
  }
}

test('before a Start the view shows the fields\' box, axes and PQ, with their legend', { skip }, async () => {
  await openView();
  assert.equal(await legendShown(), 'before the turn: Space or Start turns the box about PQ');
  assertLinesShown(await sampledLines(['axes', 'start-box', 'axis-pq']), ['axes', 'start-box', 'axis-pq']);
});

test('after a Start the view shows the finished turn and its trace', { skip }, async () => {
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  await page.click('#Start_Button');
  await wholeTurn();
  await page.click('#PresentationButton');
  await page.waitForSelector('#Presentation:not([hidden])');
  // 100 steps of 3.6 degrees.
  assert.equal(await legendShown(), `step 100 of 100 \u00b7 ${(100 * 3.6).toFixed(1)}\u00b0`);
  assertLinesShown(await sampledLines(['axes', 'start-box', 'trace']), ['axes', 'start-box', 'trace']);
  // A field typed shows the fields' scene again.
  await page.keyboard.press('Escape');
  await page.fill('#EditQ1', '14');
  await page.click('#PresentationButton');
  assert.equal(await legendShown(), 'before the turn: Space or Start turns the box about PQ');
});

test('the decomposition\'s keys change the legend as the desktop\'s stages say', { skip }, async () => {
  await openView();
  await page.keyboard.press('d');
  await page.keyboard.press(' ');
  assert.equal(await legendShown(), desktopStageLegend(0));
  for (const [key, stage] of [['ArrowRight', 1], ['ArrowRight', 2], ['ArrowRight', 3], ['ArrowLeft', 2]]) {
    await page.keyboard.press(key);
    assert.equal(await legendShown(), desktopStageLegend(stage), `${key} to stage ${stage}`);
  }
  await page.keyboard.press('Escape');
  assert.equal(await legendShown(), 'before the turn: Space or Start turns the box about PQ');
  assert.ok(await page.isVisible('#Presentation'), 'Esc left the decomposition, not the view');
  await page.keyboard.press('Escape');
  assert.ok(!(await page.isVisible('#Presentation')), 'Esc closed the view');
});

test('F11 puts the view full screen and takes it back', { skip }, async () => {
  await openView();
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'Presentation');
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === null);
});

test('the view follows the turn as it plays, step by step with the picture', { skip }, async () => {
  await openView();
  await page.keyboard.press(' ');
  await framesPlayed(40);
  const step = /^step (\d+) of 100$/.exec(await page.getAttribute('#picture', 'aria-description'));
  assert.ok(step && Number(step[1]) > 0 && Number(step[1]) < 100, 'the turn is under way');
  assert.equal(await legendShown(), `step ${step[1]} of 100 \u00b7 ${(Number(step[1]) * 3.6).toFixed(1)}\u00b0`);
});

test('Space in the view is the Start that its legend before the turn names', { skip }, async () => {
  await openView();
  await page.keyboard.press(' ');
  await wholeTurn();
  assert.equal(await legendShown(), `step 100 of 100 \u00b7 ${(100 * 3.6).toFixed(1)}\u00b0`);
});

// The legend of the desktop program's drawing of the finished turn with the
// box turned by `degrees`, its lines run together as its SVG's texts.
function desktopTurnedBoxLegend(degrees) {
  const file = path.join(folder, 'turned.svg');
  const result = spawnSync(desktop, ['--render', file, '--style', 'presentation', '--angle', String(degrees)]);
  assert.equal(result.status, 0, String(result.stderr));
  const svg = fs.readFileSync(file, 'utf8');
  return [...svg.slice(svg.indexOf('<g id="legend">')).matchAll(/<text[^>]*>([^<]*)<\/text>/g)]
    .map((found) => found[1])
    .join('');
}

test('A shows the box turned by the check angle and T hides the trace, as on the desktop', { skip }, async () => {
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  await page.click('#Start_Button');
  await wholeTurn();
  await page.click('#PresentationButton');
  const layers = () => page.evaluate(() => window.presentationView.drawing().items.map((item) => item.layer));
  assert.ok((await layers()).includes('trace'));
  assert.ok(!(await layers()).includes('turned-box'));
  await page.keyboard.press('a');
  assert.ok((await layers()).includes('turned-box'));
  assert.equal((await legendShown()).replaceAll('\n', ''), desktopTurnedBoxLegend(3.6));
  await page.keyboard.press('t');
  assert.ok(!(await layers()).includes('trace'));
});

// A lesson written by the desktop program, opened by its link; `older`
// leaves out the keys that a lesson of an older program lacks.
async function openLessonLink(options, older = []) {
  const file = path.join(folder, 'lesson.rotaxis');
  const result = spawnSync(desktop, ['--write-lesson', file, ...options]);
  assert.equal(result.status, 0, String(result.stderr));
  const lesson = JSON.parse(fs.readFileSync(file, 'utf8'));
  for (const key of older) delete lesson[key];
  // A new page, not the link of the same page changed.
  await page.goto('about:blank');
  await page.goto(`${site.address}#lesson=json:${encodeURIComponent(JSON.stringify(lesson))}`);
  await page.waitForSelector('body[data-ready]');
  await page.click('#PresentationButton');
  await page.waitForSelector('#Presentation:not([hidden])');
}

const drawnTexts = () => page.evaluate(() =>
  window.presentationView.drawing().items.filter((item) => item.kind === 'text').map((item) => item.text));
const drawnLayers = () => page.evaluate(() =>
  [...new Set(window.presentationView.drawing().items.map((item) => item.layer))]);

test('a lesson\'s description heads the legend, and its corner labels and turned box show as it says', { skip }, async () => {
  await openLessonLink(['--description', 'Turning about PQ\nFor the teacher.', '--labels', 'corners', '--turned-box']);
  assert.match(await legendShown(), /^Turning about PQ\n/);
  assert.ok((await drawnTexts()).includes('A\u2032'), 'the corners are labelled');
  assert.ok((await drawnLayers()).includes('turned-box'), 'the turned box shows without A');
  // A lesson of an older program, which does not say, shows the turn by its
  // check angle by itself, as the desktop does.
  await openLessonLink(['--angle', '90'], ['turnedBox', 'cornerLabels']);
  assert.ok((await drawnLayers()).includes('turned-box'), 'the box turned by 90° shows without A');
  // A lesson without them shows none of them.
  await openLessonLink([]);
  assert.doesNotMatch(await legendShown(), /Turning about PQ/);
  assert.ok(!(await drawnTexts()).includes('A\u2032'));
  assert.ok(!(await drawnLayers()).includes('turned-box'));
});
