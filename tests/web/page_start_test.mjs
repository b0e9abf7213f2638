// The page's Start, through the same C functions that page.mjs calls (set
// the fields, leave a scale field, Start, the clock's ticks), against the
// desktop program's --render of the same fields: the same pixels, and a
// fault's error box text as the first line the desktop writes. Run after `bash scripts/web build`
// and the desktop build (build/default).

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

import { withTexts as withTextsOf } from '../../web/engine_texts.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const desktop = process.env.ROTAXIS_DESKTOP ?? path.join(root, 'build/default/src/desktop/rotaxis');
const built = path.join(root, 'build/web');
const { PNG } = createRequire(path.join(built, '/'))('pngjs');
const { default: createRotaxis } = await import(pathToFileURL(path.join(built, 'rotaxis_wasm.mjs')));

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-page-'));
process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));

async function newPage() {
  const engine = await createRotaxis({ wasmBinary: fs.readFileSync(path.join(built, 'rotaxis_wasm.wasm')) });
  const withTexts = (values, use) => withTextsOf(engine, values, use);
  return {
    engine,
    set: (name, value) => withTexts([name, value], (n, v) => engine._rx_set_field(n, v)),
    field: (name) => withTexts([name], (n) => engine.UTF8ToString(engine._rx_field_text(n))),
    leaveScaleField: () => engine._rx_leave_scale_field(),
    // A Start and every tick to its end; 2 when a step faulted.
    start: () => {
      let status = engine._rx_page_start();
      while (engine._rx_page_running()) status = Math.max(status, engine._rx_page_tick(0));
      return status;
    },
    messages: () => engine.UTF8ToString(engine._rx_messages()),
    rgb: () => {
      const pointer = engine._rx_page_picture();
      const rgba = engine.HEAPU8.subarray(pointer, pointer + 500 * 500 * 4);
      return rgba.filter((_, i) => i % 4 !== 3);
    },
  };
}

function desktopRender(sets) {
  const file = path.join(folder, 'desktop.png');
  fs.rmSync(file, { force: true });
  const args = ['--render', file, ...Object.entries(sets).flatMap(([name, value]) => ['--set', `${name}=${value}`])];
  const result = spawnSync(desktop, args, { encoding: 'utf8' });
  const png = PNG.sync.read(fs.readFileSync(file));
  const rgb = new Uint8Array(png.width * png.height * 3);
  for (let from = 0, to = 0; from < png.data.length; from += 4, to += 3) rgb.set(png.data.subarray(from, from + 3), to);
  return { status: result.status, stderr: result.stderr, rgb };
}

const scenes = {
  'the initial fields': {},
  'another axis and angles': { EditQ1: '14', EditAlfa: '60', EditBeta: '10' },
  'a fault: Q.x = P.x': { EditQ1: '1' },
  'a scale field left': { EditX1: '-30', EditY1: '-20' },
};

for (const [name, sets] of Object.entries(scenes)) {
  test(`a Start of ${name}`, async () => {
    const page = await newPage();
    for (const [field, value] of Object.entries(sets)) page.set(field, value);
    // The desktop's --set of a scale field computes Y2 as leaving it does.
    if (['EditX1', 'EditX2', 'EditY1'].some((field) => field in sets)) assert.equal(page.leaveScaleField(), 0);
    const status = page.start();
    const expected = desktopRender(sets);
    assert.equal(status, expected.status);
    assert.equal(page.messages(), expected.stderr);
    assert.ok(Buffer.from(page.rgb()).equals(Buffer.from(expected.rgb)), 'the pixels differ');
  });
}

test('a second Start on the same page draws the same picture', async () => {
  const page = await newPage();
  page.start();
  const first = page.rgb();
  page.set('EditQ1', '1');
  assert.equal(page.start(), 2);
  page.set('EditQ1', '10');
  assert.equal(page.start(), 0);
  assert.ok(Buffer.from(page.rgb()).equals(Buffer.from(first)));
});

test('leaving a scale field writes Y2 with two decimals', async () => {
  const page = await newPage();
  page.set('EditX1', '-30');
  page.leaveScaleField();
  assert.equal(page.field('EditY2'), '35.00');
});

test('Starts nest up to sixteen deep; after Exit nothing starts or plays', async () => {
  const page = await newPage();
  // Each: what is done, then the depth of runs.
  const steps = [
    [() => page.engine._rx_page_start(), 1],
    [() => { for (let i = 0; i < 20; ++i) page.engine._rx_page_start(); }, 16],
    [() => page.engine._rx_page_tick(0), 16],
    [() => { for (let i = 0; i < 100; ++i) page.engine._rx_page_tick(0); }, 15],
    [() => page.engine._rx_page_end(), 0],
    [() => page.engine._rx_page_start(), 0],
  ];
  for (const [act, depth] of steps) {
    act();
    assert.equal(page.engine._rx_page_depth(), depth);
  }
});
