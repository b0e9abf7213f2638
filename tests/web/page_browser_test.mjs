// The page in Debian's Chromium, driven by playwright-core (which downloads
// no browser): the fields typed, Start clicked, the canvas's pixels compared
// with the desktop program's --render of the same fields; a fault's dialog;
// Exit. Skipped where /usr/bin/chromium is missing. Run after
// `bash scripts/web build` and the desktop build (build/default).

import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const desktop = process.env.ROTAXIS_DESKTOP ?? path.join(root, 'build/default/src/desktop/rotaxis');
const browserPath = process.env.ROTAXIS_CHROMIUM ?? '/usr/bin/chromium';
const skip = fs.existsSync(browserPath) ? false : `${browserPath} is missing (Debian: chromium)`;
const requireFromWeb = createRequire(path.join(root, 'web/'));
const { PNG } = requireFromWeb('pngjs');

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-browser-'));
let server;
let browser;
let page;

before(async () => {
  if (skip) return;
  server = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), path.join(root, 'build/web'), '0']);
  const address = await new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const found = /http:\/\/\S+/.exec(String(data));
      if (found) resolve(found[0]);
    });
    server.on('exit', () => reject(new Error('the server ended')));
  });
  const { chromium } = requireFromWeb('playwright-core');
  browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox'] });
  page = await browser.newPage({ viewport: { width: 1000, height: 600 } });
  await page.goto(address);
  await page.waitForSelector('body[data-ready]');
});

after(async () => {
  await browser?.close();
  server?.kill();
  fs.rmSync(folder, { recursive: true, force: true });
});

function desktopRender(sets) {
  const file = path.join(folder, 'desktop.png');
  fs.rmSync(file, { force: true });
  const args = ['--render', file, ...Object.entries(sets).flatMap(([name, value]) => ['--set', `${name}=${value}`])];
  const result = spawnSync(desktop, args, { encoding: 'utf8' });
  return { status: result.status, stderr: result.stderr, rgba: PNG.sync.read(fs.readFileSync(file)).data };
}

// Types the fields (each Start starts from the initial texts), clicks Start,
// and returns the canvas's pixels and the error dialog's text.
async function startWith(sets) {
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  for (const [name, value] of Object.entries(sets)) await page.fill(`#${name}`, value);
  await page.click('#Start_Button');
  const rgba = await page.$eval('#picture', (canvas) =>
    Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data));
  const dialog = await page.$eval('#error', (box) => (box.open ? document.getElementById('error_text').textContent : ''));
  return { rgba: Buffer.from(rgba), dialog };
}

const scenes = {
  'the initial fields': {},
  'another axis and angles': { EditQ1: '14', EditAlfa: '60', EditBeta: '10' },
  'a fault: Q.x = P.x': { EditQ1: '1' },
  'a scale field typed and left': { EditX1: '-30', EditY1: '-20' },
  'a far box': { EditA1: '12', EditB1: '13', EditC1: '13', EditD1: '12' },
};

for (const [name, sets] of Object.entries(scenes)) {
  test(`the page's Start of ${name}`, { skip }, async () => {
    const shown = await startWith(sets);
    const expected = desktopRender(sets);
    assert.ok(shown.rgba.equals(expected.rgba), 'the canvas differs from the desktop picture');
    assert.equal(shown.dialog, expected.status === 2 ? expected.stderr.split('\n')[0] : '');
  });
}

test('the page has the desktop\'s object names, and Exit ends it', { skip }, async () => {
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  for (const id of ['EditA1', 'EditQ3', 'EditAlfa', 'EditBeta', 'EditX1', 'EditX2', 'EditY1', 'EditY2', 'TrackBar1',
    'Start_Button', 'Exit_Button']) {
    assert.equal(await page.locator(`#${id}`).count(), 1, id);
  }
  assert.equal(await page.$eval('#picture', (canvas) => `${canvas.width}x${canvas.height}`), '500x500');
  assert.equal(await page.$eval('#EditY2', (field) => field.readOnly), true);
  await page.click('#Exit_Button');
  assert.ok(await page.isVisible('#ended'));
});
