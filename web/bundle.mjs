// Writes rotaxis.html: the page with its modules and the WebAssembly inside
// one file, which works opened from disk (a USB stick, an e-mail), where a
// page may neither fetch its .wasm file nor import modules beside it.
// Usage: node web/bundle.mjs SITE-FOLDER MODULE
// SITE-FOLDER is the built site (index.html, page.mjs and the modules it
// imports); MODULE the Emscripten module with the WebAssembly inside.

import fs from 'node:fs';
import path from 'node:path';
import { build } from 'esbuild';

const [site, insideModulePath] = process.argv.slice(2).map((argument) => path.resolve(argument));

// The module with the WebAssembly inside in place of the one beside its file.
const insideModule = {
  name: 'webassembly-inside',
  setup(builder) {
    builder.onResolve({ filter: /\/rotaxis_wasm\.mjs$/ }, () => ({ path: insideModulePath }));
  },
};

const bundled = await build({
  entryPoints: [path.join(site, 'page.mjs')],
  bundle: true,
  format: 'esm',
  write: false,
  minify: true,
  legalComments: 'none',
  logLevel: 'warning',
  plugins: [insideModule],
});
// A "</script" inside the code would end the element early.
const code = bundled.outputFiles[0].text.replaceAll('</script', '<\\/script');

const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const tag = '<script type="module" src="page.mjs"></script>';
if (!page.includes(tag)) throw new Error(`index.html has no ${tag}`);
const target = path.join(site, 'rotaxis.html');
// Written beside and renamed, so that a failed write leaves no half page.
fs.writeFileSync(`${target}.part`, page.replace(tag, () => `<script type="module">${code}</script>`));
fs.renameSync(`${target}.part`, target);
console.log(`Wrote ${target} (${fs.statSync(target).size} bytes)`);
