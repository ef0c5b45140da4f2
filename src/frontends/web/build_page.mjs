// Builds the single self-contained page: the markup with its styles, the
// WebAssembly module (as base64), the module's loader and the page's script
// inlined, so that it opens from disk, offline, with nothing to fetch.
//   node build_page.mjs <source dir> <loader.js> <module.wasm> <out.html>
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [sourceDir, loaderPath, wasmPath, outPath] = process.argv.slice(2);
if (!outPath) {
  console.error('usage: build_page.mjs <source dir> <loader.js> <module.wasm> <out.html>');
  process.exit(2);
}

const read = (path) => readFileSync(path, 'utf8');
const wasm = readFileSync(wasmPath);
const parts = {
  PAGE_CSS: read(join(sourceDir, 'page.css')),
  MODULE_BYTES: `var cascadixModuleBase64 = "${wasm.toString('base64')}";`,
  MODULE_LOADER: read(loaderPath),
  PAGE_JS: read(join(sourceDir, 'page.js')),
};

let page = read(join(sourceDir, 'page.html'));
for (const [name, text] of Object.entries(parts)) {
  // Inlined text must not end its element early.
  if (/<\/(script|style)/i.test(text)) {
    console.error(`build_page: ${name} contains a closing script or style tag`);
    process.exit(1);
  }
  const marker = `/*@${name}@*/`;
  if (!page.includes(marker)) {
    console.error(`build_page: page.html lacks ${marker}`);
    process.exit(1);
  }
  page = page.replace(marker, () => text);
}
writeFileSync(outPath, page);
