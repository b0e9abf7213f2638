// Measures the web edition in Debian's Chromium (headless, driven by
// playwright-core): the size of rotaxis.html; how long after the page starts
// loading its first picture is drawn; one Start played without waiting, in
// the page's WebAssembly; and the processor time of all of Chromium's
// processes while a turn plays at the fastest speed, against the same time
// with the page idle.
// Usage: node bench/web_figures.mjs   (after `bash scripts/web build`)

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const built = path.join(root, 'build/web');
const { chromium } = createRequire(path.join(root, 'web/'))('playwright-core');
const { serveFolder } = await import(pathToFileURL(path.join(root, 'web/serve.mjs')));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

console.log(`rotaxis.html: ${fs.statSync(path.join(built, 'rotaxis.html')).size} bytes`);

const server = await serveFolder(built);
const address = server.address;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });

// The moment the page marks itself ready, after its canvas is first drawn,
// in milliseconds since its navigation began.
async function firstPicture(url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(() => {
    new MutationObserver((_, observer) => {
      if (document.body?.dataset.ready) {
        window.firstPictureAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
  });
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  const at = await page.evaluate(() => window.firstPictureAt);
  await context.close();
  return at;
}

for (const [name, url] of [['served', address], ['rotaxis.html from disk', pathToFileURL(path.join(built, 'rotaxis.html')).href]]) {
  const times = [];
  for (let i = 0; i < 7; ++i) times.push(await firstPicture(url));
  console.log(`first picture, ${name}: ${median(times).toFixed(0)} ms after the page starts loading ` +
              `(median of 7, ${Math.min(...times).toFixed(0)}–${Math.max(...times).toFixed(0)})`);
}

const page = await browser.newPage();
await page.goto(address);
await page.waitForSelector('body[data-ready]');

// A Start and its 100 frames without a clock, in a second instance of the
// page's module, with the page's picture as RGBA made after every frame.
const unpaced = await page.evaluate(async () => {
  const engine = await (await import('./rotaxis_wasm.mjs')).default();
  const times = [];
  for (let i = 0; i < 21; ++i) {
    const begin = performance.now();
    engine._rx_page_start();
    engine._rx_page_picture();
    while (engine._rx_page_running()) {
      engine._rx_page_tick(0);
      engine._rx_page_picture();
    }
    times.push(performance.now() - begin);
  }
  return times.sort((a, b) => a - b)[10];
});
console.log(`unpaced Start, the turn's 100 frames included: ${unpaced.toFixed(1)} ms (median of 21)`);

// Processor time of every Chromium process, in seconds.
function chromiumSeconds() {
  const ticks = 100;  // the kernel's clock ticks per second (getconf CLK_TCK)
  let total = 0;
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      if (!stat.includes('(chrom')) continue;
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(fields[11]) + Number(fields[12])) / ticks;  // utime, stime
    } catch {
      // A process that ended meanwhile.
    }
  }
  return total;
}

async function share(play) {
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  await page.waitForTimeout(1500);  // past the first second
  if (play) await page.click('#Start_Button');
  await page.waitForTimeout(1100);  // the first tick, then frames
  const before = chromiumSeconds();
  const start = performance.now();
  await page.waitForTimeout(1600);  // within the 2 s of frames
  return (chromiumSeconds() - before) / ((performance.now() - start) / 1000);
}

const playing = [];
const idle = [];
for (let i = 0; i < 5; ++i) {
  playing.push(await share(true));
  idle.push(await share(false));
}
console.log(`processor, all of Chromium, while a turn plays at speed 1: ${(100 * median(playing)).toFixed(1)} % ` +
            `of one core (median of 5); idle page: ${(100 * median(idle)).toFixed(1)} %`);

await browser.close();
await server.close();
