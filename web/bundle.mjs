// Bundles the page's modules and the npm packages they import with esbuild,
// twice:
//  - SITE/page.mjs, for a web server, beside the Emscripten module and its
//    .wasm file;
//  - SITE/rotaxis.html, the page with its style sheets, its modules and the
//    WebAssembly inside one file, which works opened from disk (a USB
//    stick, an e-mail), where a page may neither fetch its .wasm file nor
//    import modules beside it.
// Usage: node web/bundle.mjs SITE MODULE
// SITE is the built site (index.html, its style sheets); MODULE the
// Emscripten module with the WebAssembly inside.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const sources = path.dirname(fileURLToPath(import.meta.url));
const [site, insideModulePath] = process.argv.slice(2).map((argument) => path.resolve(argument));
const wasmModule = /^\.\/rotaxis_wasm\.mjs$/;

// Written beside and renamed, so that a failed write leaves no half file.
function writeWhole(target, text) {
  fs.writeFileSync(`${target}.part`, text);
  fs.renameSync(`${target}.part`, target);
}

async function bundle(plugins, external) {
  const result = await build({
    entryPoints: [path.join(sources, 'page.mjs')],
    bundle: true,
    format: 'esm',
    write: false,
    minify: true,
    legalComments: 'none',
    logLevel: 'warning',
    external,
    plugins,
  });
  return result.outputFiles[0].text;
}

writeWhole(path.join(site, 'page.mjs'), await bundle([], ['./rotaxis_wasm.mjs']));

// The module with the WebAssembly inside in place of the one beside its file.
const insideModule = {
  name: 'webassembly-inside',
  setup(builder) {
    builder.onResolve({ filter: wasmModule }, () => ({ path: insideModulePath }));
  },
};
// A "</script" or "</style" inside would end its element early.
const inElement = (text, element) => text.replaceAll(`</${element}`, `<\\/${element}`);
const code = inElement(await bundle([insideModule], []), 'script');

let page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const script = '<script type="module" src="page.mjs"></script>';
if (!page.includes(script)) throw new Error(`index.html has no ${script}`);
page = page.replace(script, () => `<script type="module">${code}</script>`);
page = page.replace(/<link rel="stylesheet" href="([^"]+)">/g, (_, sheet) =>
  `<style>${inElement(fs.readFileSync(path.join(site, sheet), 'utf8'), 'style')}</style>`);
writeWhole(path.join(site, 'rotaxis.html'), page);
console.log(`Wrote ${path.join(site, 'rotaxis.html')} (${fs.statSync(path.join(site, 'rotaxis.html')).size} bytes)`);
