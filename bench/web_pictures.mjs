// Measures how often the web edition, which computes with the software
// Extended, draws a picture other than the desktop program's on x86, which
// computes with the x87: random scenes (corners, axis, angles and visible
// window as a teacher might type them, and a share in the central
// projection), each rendered by both, pixels and standard error compared.
// Usage: node bench/web_pictures.mjs [SCENES]   (default 300)
// After `bash scripts/web build` and the desktop build (build/default).

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const desktop = path.join(root, 'build/default/src/desktop/rotaxis');
const web = path.join(root, 'build/web/rotaxis.mjs');
const { PNG } = createRequire(path.join(root, 'build/web/'))('pngjs');
const count = Number(process.argv[2] ?? 300);

// splitmix32-like: the same scenes on every run.
let state = 20261215;
function random() {
  state = (state + 0x9e3779b9) >>> 0;
  let z = state;
  z = Math.imul(z ^ (z >>> 16), 0x85ebca6b) >>> 0;
  z = Math.imul(z ^ (z >>> 13), 0xc2b2ae35) >>> 0;
  return ((z ^ (z >>> 16)) >>> 0) / 2 ** 32;
}
// A number as typed: whole, or with one or two decimals.
const typed = (low, high) => (low + random() * (high - low)).toFixed(Math.floor(random() * 3));

function scene() {
  const sets = {};
  // A box from one corner and three edge lengths, as lessons give them.
  const [x, y, z] = [typed(-5, 8), typed(-5, 8), typed(-3, 6)];
  const [a, b, c] = [typed(1, 6), typed(1, 6), typed(1, 6)];
  const corner = (dx, dy, dz) => [Number(x) + dx * a, Number(y) + dy * b, Number(z) + dz * c].map(String);
  const corners = { A: corner(0, 0, 0), B: corner(1, 0, 0), C: corner(1, 1, 0), D: corner(0, 1, 0) };
  const primes = { A: corner(0, 0, 1), B: corner(1, 0, 1), C: corner(1, 1, 1), D: corner(0, 1, 1) };
  for (const [name, point] of Object.entries(corners)) point.forEach((v, i) => (sets[`Edit${name}${i + 1}`] = v));
  for (const [name, point] of Object.entries(primes)) point.forEach((v, i) => (sets[`Edit${name}${i + 4}`] = v));
  for (const i of [1, 2, 3]) {
    sets[`EditP${i}`] = typed(-10, 10);
    sets[`EditQ${i}`] = typed(-10, 10);
  }
  sets.EditAlfa = typed(5, 85);
  sets.EditBeta = typed(5, 60);
  sets.EditX1 = typed(-40, -10);
  sets.EditX2 = typed(10, 40);
  sets.EditY1 = typed(-30, -10);
  const options = Object.entries(sets).flatMap(([name, value]) => ['--set', `${name}=${value}`]);
  if (random() < 0.25) options.push('--projection', 'central');
  return options;
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaxis-pictures-'));
let samePictures = 0;
let sameMessages = 0;
let faults = 0;
const differing = [];
for (let i = 0; i < count; ++i) {
  const options = scene();
  const render = (command) => {
    const file = path.join(folder, 'picture.png');
    fs.rmSync(file, { force: true });
    const result = spawnSync(command[0], [...command.slice(1), '--render', file, ...options], { encoding: 'utf8' });
    const data = fs.existsSync(file) ? PNG.sync.read(fs.readFileSync(file)).data : Buffer.alloc(0);
    return { status: result.status, stderr: result.stderr, data };
  };
  const x87 = render([desktop]);
  const soft = render([process.execPath, web]);
  faults += x87.status === 2;
  const picture = x87.status === soft.status && x87.data.equals(soft.data);
  samePictures += picture;
  sameMessages += x87.stderr === soft.stderr;
  if (!picture) differing.push(options.join(' '));
}
fs.rmSync(folder, { recursive: true, force: true });
console.log(`${samePictures} of ${count} pictures identical (${faults} scenes fault), ` +
            `${sameMessages} of ${count} standard errors identical`);
for (const options of differing) console.log(`differs: ${options}`);
