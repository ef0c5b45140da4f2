// Stryker's settings for the page's script (make mutants, doc/MUTANTS.md):
// each mutant is built into the page and the page's own tests run on it.
export default {
  mutate: ['src/frontends/web/page.js'],
  testRunner: 'command',
  commandRunner: { command: 'node tools/mutants/page-test.mjs' },
  coverageAnalysis: 'off',
  // Each run of the tests starts Chromium a few times.
  concurrency: 3,
  timeoutMS: 60000,
  tempDirName: 'build-mutants/stryker-tmp',
  // The sandbox holds only what the page and its tests read (the README
  // among them: a test checks the size it gives for the page).
  ignorePatterns: ['/*', '!/src', '/src/*', '!/src/frontends', '/src/frontends/*',
    '!/src/frontends/web', '!/test', '/test/*', '!/test/web', '!/test/golden', '!/tools',
    '/tools/*', '!/tools/mutants', '!/package.json', '!/README.md'],
  reporters: ['clear-text', 'progress', 'html', 'json'],
  htmlReporter: { fileName: 'build-mutants/page/report.html' },
  jsonReporter: { fileName: 'build-mutants/page/report.json' },
  clearTextReporter: { allowColor: false, logTests: false },
};
