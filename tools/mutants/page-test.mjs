// Stryker's test command for the page's script: builds the page from the
// instrumented page.js in Stryker's sandbox (the current directory), with the
// mutant that Stryker names switched on, and runs the page's tests on it.
// The WebAssembly module comes from the page's build tree, CASCADIX_WEB_BUILD.
import { execFileSync } from 'node:child_process';
import {
  copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const webBuild = process.env.CASCADIX_WEB_BUILD ?? resolve('..', '..', '..', 'build-web');
const module = join(webBuild, 'src', 'frontends', 'web');
const sources = join('src', 'frontends', 'web');
// A small build tree: the page at its top, its sources and the module in
// src/frontends/web/ as the size test expects.
const page = mkdtempSync(join(tmpdir(), 'cascadix-mutant-'));
const parts = join(page, 'src', 'frontends', 'web');
try {
  mkdirSync(parts, { recursive: true });
  symlinkSync(join(module, 'cascadix_web.wasm'), join(parts, 'cascadix_web.wasm'));
  // In the browser the instrumented script cannot read Stryker's environment
  // variable: the module's loader, whose script runs just before, puts the
  // active mutant where the instrumentation looks.
  const active = process.env.__STRYKER_ACTIVE_MUTANT__;
  const prefix = active === undefined ? ''
    : `globalThis.__stryker__ = { activeMutant: ${JSON.stringify(active)} };\n`;
  const loader = join(parts, 'cascadix_web.js');
  writeFileSync(loader, prefix + readFileSync(join(module, 'cascadix_web.js'), 'utf8'));
  for (const name of ['page.js', 'page.html', 'page.css']) {
    copyFileSync(join(sources, name), join(parts, name));
  }
  execFileSync(process.execPath, [join(sources, 'build_page.mjs'), parts, loader,
    join(module, 'cascadix_web.wasm'), join(page, 'cascadix.html')], { stdio: 'inherit' });
  execFileSync(process.execPath, ['--test', join('test', 'web')], {
    stdio: 'inherit', env: { ...process.env, CASCADIX_PAGE: join(page, 'cascadix.html') },
  });
} catch {
  process.exitCode = 1;
} finally {
  rmSync(page, { recursive: true, force: true });
}
