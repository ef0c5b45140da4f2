// What the page's tests and benchmark share: Chromium started the way this
// closed network needs, the built page opened from file:// with every
// network request refused, and the golden screens read as the page shows them.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceRoot = join(here, '..', '..');
export const pagePath = process.env.CASCADIX_PAGE ?? join(sourceRoot, 'build-web', 'cascadix.html');
export const pageUrl = pathToFileURL(pagePath).href;

// Chromium from the setting, or the one on PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) { return process.env.CHROMIUM; }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  throw new Error('no Chromium found: install it or set CHROMIUM to its path');
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Chromium will not start sandboxed as root; anyone else keeps the sandbox.
    chromiumSandbox: process.getuid?.() !== 0,
    // No background connections: on a closed network they are refused by
    // the dozen and slow every start.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--font-render-hinting=none'],
  });
}

// A fresh context (viewport, pixel ratio, touch, permissions, reduced motion) with the page loaded and its
// title screen painted: from file:// with the network off, or from `url`.
// Any request beyond the page itself is refused and listed in `requests`.
export async function openPage(browser, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport ?? { width: 1280, height: 800 },
    deviceScaleFactor: options.deviceScaleFactor ?? 1,
    hasTouch: options.hasTouch ?? false,
    isMobile: options.isMobile ?? false,
    offline: !options.url,
    permissions: options.permissions ?? [],
    reducedMotion: options.reducedMotion ?? 'no-preference',
  });
  const url = options.url ?? pageUrl;
  const requests = [];
  await context.route('**/*', (route) => {
    if (route.request().url() === url) { return route.continue(); }
    requests.push(route.request().url());
    return route.abort();
  });
  if (options.initScript) { await context.addInitScript(options.initScript); }
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  if (options.waitForTitle ?? true) { await page.waitForFunction(() => window.cascadixPage?.ready); }
  return { context, page, requests, errors };
}

// A new window size or pixel ratio, as a move to a monitor of other scaling
// gives it: no resize when only the ratio changes.
// The session stays open: closing it would drop the override.
const sessions = new WeakMap();
export async function setWindow(page, { width, height, deviceScaleFactor }) {
  if (!sessions.has(page)) { sessions.set(page, await page.context().newCDPSession(page)); }
  await sessions.get(page).send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: false });
}

// The page printed to PDF on A4, as the printer would get it.
export function printPdf(page) {
  return page.pdf({ format: 'A4', printBackground: false });
}

// The screen as the page shows it: 25 rows of characters and of attribute
// symbols, and the cursor.
export async function shownScreen(page) {
  await settle(page);
  return page.evaluate(() => ({
    characters: window.cascadixPage.shownRows(),
    attributes: window.cascadixPage.shownAttributes(),
    cursor: window.cascadixPage.cursor,
  }));
}

// Waits until the frame that follows the keys sent so far has been painted.
export async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(resolve));
  }));
}

// A golden screen (testing/golden/*.txt) as a display shows it: a Hidden
// cell keeps its character in the model but shows as a blank in Normal.
export function goldenShown(name) {
  const text = readFileSync(join(sourceRoot, 'testing', 'golden', name), 'utf8');
  const lines = text.split('\n');
  const rowsAfter = (heading) => {
    const start = lines.findIndex((line) => line.startsWith(heading)) + 3;
    return lines.slice(start, start + 25).map((line) => [...line.slice(3, -1)]);
  };
  const characters = rowsAfter('characters:');
  const attributes = rowsAfter('attributes:');
  const cursorLine = lines.find((line) => line.startsWith('cursor:'));
  const at = /visible at row (\d+), column (\d+)/.exec(cursorLine);
  for (let r = 0; r < 25; ++r) {
    for (let c = 0; c < 80; ++c) {
      if (attributes[r][c] === 'H') {
        characters[r][c] = ' ';
        attributes[r][c] = '.';
      }
    }
  }
  return {
    characters: characters.map((row) => row.join('')),
    attributes: attributes.map((row) => row.join('')),
    cursor: at ? { row: Number(at[1]), column: Number(at[2]) } : null,
  };
}

// The screen the program leaves when it ends: every cell blank in Normal,
// the cursor at row 1, column 1.
export const endedScreen = {
  characters: Array(25).fill(' '.repeat(80)),
  attributes: Array(25).fill('.'.repeat(80)),
  cursor: { row: 1, column: 1 },
};
