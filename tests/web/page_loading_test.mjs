// The page before and without its engine: build/web/index.html opened from
// disk, where a module cannot load, says what to open instead; a
// WebAssembly that fails to load is reported in the page; once the engine
// has loaded, the message gives way to the panel. Skipped where
// /usr/bin/chromium is missing. Run after `bash scripts/web build`.

import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { site as built, siteInBrowser, skip } from './browser_support.mjs';

let site;

before(async () => {
  if (skip) return;
  site = await siteInBrowser();
});

after(async () => {
  await site?.stop();
});

// What the page shows of itself: the message, if any, and whether the panel shows.
async function shown(page) {
  return {
    message: await page.locator('#loading').isVisible() ? await page.textContent('#loading') : null,
    panel: await page.isVisible('#Control_Panel'),
  };
}

// Each: the address, what the browser is refused, and what the message says.
const failures = {
  'build/web/index.html opened from disk': [() => pathToFileURL(path.join(built, 'index.html')).href, null,
    /open rotaxis\.html instead.*or serve this folder with a web server/s],
  'a WebAssembly file that is missing': [() => site.address, '**/rotaxis_wasm.wasm',
    /^The page could not load its engine: .+/],
};

for (const [name, [address, refused, says]] of Object.entries(failures)) {
  test(`${name}: the page says so instead of showing a dead panel`, { skip }, async () => {
    const page = await site.browser.newPage();
    if (refused) await page.route(refused, (route) => route.fulfill({ status: 404, body: 'missing' }));
    const failed = new Promise((resolve) => {
      page.on('pageerror', resolve);
      page.on('console', (message) => message.type() === 'error' && resolve(message.text()));
    });
    await page.goto(address());
    await failed;
    if (refused) await page.waitForFunction(() => !document.getElementById('loading').textContent.startsWith('Loading'));
    const { message, panel } = await shown(page);
    assert.match(message ?? '', says);
    assert.equal(panel, false);
    await page.close();
  });
}

test('once the engine has loaded, the panel stands in place of the message', { skip }, async () => {
  const page = await site.browser.newPage();
  await page.goto(site.address);
  await page.waitForSelector('body[data-ready]');
  assert.deepEqual(await shown(page), { message: null, panel: true });
  assert.equal(await page.locator('#loading').count(), 0);
  await page.close();
});
