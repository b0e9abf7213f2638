// The page's server: a request it cannot understand is answered, and the
// server goes on serving. Needs no build: it serves a folder of its own.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { serveFolder } from '../../web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The status of a GET of the raw path, sent as it is, unescaped by any client.
function statusOf(address, rawPath) {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(address);
    http.get({ hostname, port, path: rawPath }, (response) => {
      response.resume();
      response.on('end', () => resolve(response.statusCode));
    }).on('error', reject);
  });
}

test('a broken escape gets 400 and the server goes on serving', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-serve-'));
  fs.writeFileSync(path.join(folder, 'index.html'), '<p>page</p>');
  const server = await serveFolder(folder);
  try {
    for (const broken of ['/%E0%A4%A', '/%', '/%ZZ', '/a%FF']) {
      assert.equal(await statusOf(server.address, broken), 400, broken);
    }
    assert.equal(await statusOf(server.address, '/'), 200);
    assert.equal(await statusOf(server.address, '/missing.html'), 404);
  } finally {
    await server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('the server started as a program survives a broken escape', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-serve-'));
  fs.writeFileSync(path.join(folder, 'index.html'), '<p>page</p>');
  const server = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const address = await new Promise((resolve) => {
      let said = '';
      server.stdout.on('data', (chunk) => {
        said += chunk;
        const found = said.match(/http:\/\/\S+/);
        if (found) resolve(found[0]);
      });
    });
    assert.equal(await statusOf(address, '/%E0%A4%A'), 400);
    assert.equal(await statusOf(address, '/'), 200);
    assert.equal(server.exitCode, null, 'the server is still running');
  } finally {
    server.kill();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
