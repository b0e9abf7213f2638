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

// The licence notice of each npm package bundled: its licence file, or else
// the comment its bundled file begins with, where packages such as omggif
// keep it as line comments, which esbuild would not keep.
function notices(metafile) {
  const packages = new Map();
  for (const input of Object.keys(metafile.inputs)) {
    const found = /^(.*node_modules\/((?:@[^/]+\/)?[^/]+))\/(.*)$/.exec(input);
    if (found && !packages.has(found[2])) packages.set(found[2], { folder: path.resolve(found[1]), file: path.resolve(input) });
  }
  return [...packages].map(([name, { folder, file }]) => {
    const licence = fs.readdirSync(folder).find((entry) => /^(licen[cs]e|copying)(\.|$)/i.test(entry));
    const notice = licence
      ? fs.readFileSync(path.join(folder, licence), 'utf8')
      : /^(?:\/\/.*\n)+/.exec(fs.readFileSync(file, 'utf8'))?.[0].replace(/^\/\/ ?/gm, '');
    if (!notice) throw new Error(`${name} has no licence notice to keep`);
    return `/*! ${name}\n${notice.trim().replaceAll('*/', '* /')}\n*/\n`;
  }).join('');
}

async function bundle(plugins, external) {
  const result = await build({
    entryPoints: [path.join(sources, 'page.mjs')],
    bundle: true,
    format: 'esm',
    write: false,
    minify: true,
    legalComments: 'eof',
    metafile: true,
    logLevel: 'warning',
    external,
    plugins,
  });
  return result.outputFiles[0].text + notices(result.metafile);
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
