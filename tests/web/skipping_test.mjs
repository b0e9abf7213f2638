// A test in a browser without the browser: skipped elsewhere, saying why;
// a failure in CI (CI=true), where a missing install step must show.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

function runWithoutBrowser(ci) {
  const environment = { ...process.env, ROTAXIS_CHROMIUM: '/nonexistent/chromium' };
  delete environment.CI;
  delete environment.NODE_TEST_CONTEXT;
  if (ci) environment.CI = 'true';
  return spawnSync(process.execPath, ['--test', path.join(here, 'page_loading_test.mjs')],
    { env: environment, encoding: 'utf8', timeout: 120000 });
}

test('without the browser the tests are skipped, and the output says why', () => {
  const run = runWithoutBrowser(false);
  assert.equal(run.status, 0, run.stdout + run.stderr);
  assert.match(run.stdout, /skipped, the tests in a browser: \/nonexistent\/chromium is missing \(Debian: chromium\)/);
});

test('in CI a missing browser fails the tests', () => {
  const run = runWithoutBrowser(true);
  assert.notEqual(run.status, 0);
  assert.match(run.stdout + run.stderr, /in CI no test may be skipped/);
});
