// What the web edition's tests in a browser share: where the desktop program
// and the built site are, Debian's Chromium driven by playwright-core (which
// downloads no browser) and the site served in this process. A test file
// that needs the browser is skipped where /usr/bin/chromium is missing,
// saying so; in CI (CI=true) that is a failure, for its set-up installs it.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

import { serveFolder } from '../../web/serve.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const desktop = process.env.ROTAXIS_DESKTOP ?? path.join(root, 'build/default/src/desktop/rotaxis');
export const site = path.join(root, 'build/web');
const browserPath = process.env.ROTAXIS_CHROMIUM ?? '/usr/bin/chromium';
const missing = fs.existsSync(browserPath) ? '' : `${browserPath} is missing (Debian: chromium)`;
if (missing && process.env.CI === 'true') throw new Error(`${missing}: in CI no test may be skipped (bash scripts/setup)`);
export const skip = missing || false;
if (skip) console.log(`skipped, the tests in a browser: ${skip}`);
// The npm packages of the web edition.
export const requireFromWeb = createRequire(path.join(root, 'web/'));
export const { PNG } = requireFromWeb('pngjs');

export function launchBrowser() {
  const { chromium } = requireFromWeb('playwright-core');
  return chromium.launch({ executablePath: browserPath, args: ['--no-sandbox'] });
}

// The built site served and Chromium launched: their address and browser,
// and a function that ends both.
export async function siteInBrowser() {
  const server = await serveFolder(site);
  const browser = await launchBrowser();
  return {
    address: server.address,
    browser,
    stop: async () => {
      await browser.close();
      await server.close();
    },
  };
}
