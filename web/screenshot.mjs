// Takes the README's picture of the web edition: the page served from the
// built site in Debian's Chromium, Start pressed with the initial fields,
// the whole turn played, then the page captured into FILE.
// Usage: node web/screenshot.mjs SITE FILE   (scripts/web screenshot)

import path from 'node:path';
import { chromium } from 'playwright-core';

import { serveFolder } from './serve.mjs';

const [site, file] = process.argv.slice(2).map((argument) => path.resolve(argument));
const { address, close } = await serveFolder(site);
try {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1000, height: 640 } });
    await page.goto(address);
    await page.waitForSelector('body[data-ready]');
    await page.click('#Start_Button');
    await page.waitForFunction(() => document.getElementById('picture').getAttribute('aria-description') === 'finished',
      null, { timeout: 30000 });
    await page.screenshot({ path: file });
    console.log(`Wrote ${file}`);
  } finally {
    await browser.close();
  }
} finally {
  await close();
}
