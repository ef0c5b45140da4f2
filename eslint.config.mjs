// ESLint's recommended checks on the project's JavaScript (`make lint`, from
// tools/lint, which names the files): the page's script, its build script,
// the page's tests and benchmark, and the mutation runs' scripts.  No rules
// of style: the formatting is the files' own.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    // A classic script in the browser, inlined into the page after the
    // WebAssembly module's loader, which defines createCascadixModule
    // (-sEXPORT_NAME in src/frontends/web/CMakeLists.txt).
    files: ['src/frontends/web/page.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, createCascadixModule: 'readonly' },
    },
  },
  {
    files: ['src/frontends/web/build_page.mjs', 'tools/mutants/*.mjs'],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    // Node.js modules whose functions for page.evaluate() run in the browser.
    files: ['test/web/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
