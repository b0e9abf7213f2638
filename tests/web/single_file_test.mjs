// build/web/rotaxis.html, opened from disk with no server, as a teacher opens
// it from a USB stick: it asks for no other file, keeps the licence notices
// of what it bundles, and its Start draws the desktop program's picture.
// Skipped where /usr/bin/chromium is missing. Run after
// `bash scripts/web build` and the desktop build (build/default).

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { desktop, launchBrowser, PNG, site, skip } from './browser_support.mjs';

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-single-'));
let browser;
let page;
const requested = [];

before(async () => {
  if (skip) return;
  // A copy alone in a folder: nothing beside it to fall back on.
  const single = path.join(folder, 'rotaxis.html');
  fs.copyFileSync(path.join(site, 'rotaxis.html'), single);
  browser = await launchBrowser();
  // Playwright's clock, paused: only runFor moves it.
  const context = await browser.newContext({ viewport: { width: 1000, height: 620 } });
  await context.clock.install({ time: new Date('2026-01-05T09:00:00Z') });
  page = await context.newPage();
  page.on('request', (request) => requested.push(request.url()));
  await page.clock.pauseAt(new Date('2026-01-05T10:00:00Z'));
  await page.goto(pathToFileURL(single).href);
  await page.waitForSelector('body[data-ready]');
});

after(async () => {
  await browser?.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

test('rotaxis.html asks for no file but itself', { skip }, () => {
  const others = requested.filter((url) => !url.endsWith('/rotaxis.html') && !url.startsWith('data:'));
  assert.deepEqual(others, []);
});

// Each bundled npm package, with the first line of its licence notice.
const notices = [['omggif', '(c) Dean McNamee <dean@gmail.com>, 2013.']];

test('rotaxis.html and page.mjs keep the licence notices of the packages they bundle', () => {
  for (const file of ['rotaxis.html', 'page.mjs']) {
    const bundled = fs.readFileSync(path.join(site, file), 'utf8');
    for (const [name, firstLine] of notices) {
      assert.ok(bundled.includes(`/*! ${name}\n${firstLine}\n`), `${file} lacks ${name}'s notice`);
      assert.ok(bundled.includes('Permission is hereby granted, free of charge'), file);
    }
  }
});

test('rotaxis.html opened from disk draws the desktop program\'s picture', { skip }, async () => {
  const sets = { EditQ1: '14', EditAlfa: '60' };
  for (const [name, value] of Object.entries(sets)) await page.fill(`#${name}`, value);
  await page.click('#Start_Button');
  // The first second, then more than the turn's 100 frames at the fastest speed.
  await page.clock.runFor(1000 + 101 * 20);
  const shown = Buffer.from(await page.$eval('#picture', (canvas) =>
    Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data)));

  const file = path.join(folder, 'desktop.png');
  const args = ['--render', file, ...Object.entries(sets).flatMap(([name, value]) => ['--set', `${name}=${value}`])];
  const result = spawnSync(desktop, args, { encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  assert.ok(shown.equals(PNG.sync.read(fs.readFileSync(file)).data), 'the canvas differs from the desktop picture');
});
