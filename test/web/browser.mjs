// What the page's tests and benchmark share: Debian's Chromium or Firefox
// ESR driven by puppeteer-core (Firefox over WebDriver BiDi), started the way
// this closed network needs, the built page opened from file:// with every
// network request refused, the calls that differ between the two, and the
// golden screens read as the page shows them.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceRoot = join(here, '..', '..');
export const pagePath = process.env.CASCADIX_PAGE ?? join(sourceRoot, 'build-web', 'cascadix.html');
export const pageUrl = pathToFileURL(pagePath).href;

// The engine the tests drive: CASCADIX_BROWSER=firefox, or Chromium.
export const engine = process.env.CASCADIX_BROWSER === 'firefox' ? 'firefox' : 'chromium';
export const firefox = engine === 'firefox';

// The browser from its setting, or the first of the names on PATH.
function browserPath(setting, names) {
  if (process.env[setting]) { return process.env[setting]; }
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  throw new Error(`no ${names[0]} found: install it or set ${setting} to its path`);
}

// Firefox emulates neither a touch screen nor reduced motion for one page:
// a browser of its own, started with the preferences that say so, serves
// the pages that ask for them.
const FirefoxKinds = {
  plain: {},
  touch: { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 },
  reducedMotion: { 'ui.prefersReducedMotion': 1 },
};

function launchOne(prefs) {
  if (firefox) {
    return puppeteer.launch({
      browser: 'firefox', executablePath: browserPath('FIREFOX', ['firefox-esr', 'firefox']), headless: true,
      // Sound may start without a gesture, as Chromium's driver lets it.
      extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0, ...prefs },
    });
  }
  // Chromium will not start sandboxed as root; anyone else keeps the sandbox.
  const sandbox = process.getuid?.() !== 0 ? [] : ['--no-sandbox'];
  return puppeteer.launch({
    executablePath: browserPath('CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome']),
    headless: true,
    pipe: true,
    // No background connections: on a closed network they are refused by
    // the dozen and slow every start.
    args: [...sandbox, '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--font-render-hinting=none'],
  });
}

// The browser; in Firefox its close() closes the others started for it too.
export async function launchBrowser() {
  const browser = await launchOne(FirefoxKinds.plain);
  if (firefox) {
    const others = new Map();
    browser.cascadixKind = (kind, prefs = FirefoxKinds[kind]) => {
      if (!others.has(kind)) { others.set(kind, launchOne(prefs)); }
      return others.get(kind);
    };
    const close = browser.close.bind(browser);
    browser.close = async () => {
      for (const other of others.values()) { await (await other).close(); }
      await close();
    };
  }
  return browser;
}

// A fresh context (viewport, pixel ratio, touch, permissions, where downloads
// go, reduced motion, the browser's languages) with the page loaded and its title screen painted: from
// file:// with the network off, or from `url`.  Any request beyond the page
// itself is refused and listed in `requests`.
export async function openPage(browser, options = {}) {
  let from = browser;
  if (firefox && options.hasTouch) { from = await browser.cascadixKind('touch'); }
  if (firefox && options.reducedMotion === 'reduce') { from = await browser.cascadixKind('reducedMotion'); }
  // The user's languages (navigator.languages): Firefox takes them from a
  // preference, so a browser of their own serves them.
  if (firefox && options.languages) {
    const list = options.languages.join(', ');
    from = await browser.cascadixKind(`languages ${list}`, { 'intl.accept_languages': list });
  }
  const context = await from.createBrowserContext(options.downloadPath
    ? { downloadBehavior: { policy: 'allow', downloadPath: options.downloadPath } } : {});
  for (const name of options.permissions ?? []) {
    await context.setPermission('*', { permission: { name }, state: 'granted' });
  }
  const page = await context.newPage();
  if (firefox) {
    // Firefox's driver knows the space bar only as ' '.
    for (const call of ['press', 'down', 'up']) {
      const send = page.keyboard[call].bind(page.keyboard);
      page.keyboard[call] = (key, ...more) => send(key === 'Space' ? ' ' : key, ...more);
    }
  }
  await page.setViewport({
    ...(options.viewport ?? { width: 1280, height: 800 }),
    deviceScaleFactor: options.deviceScaleFactor ?? 1,
    hasTouch: options.hasTouch ?? false,
    isMobile: options.isMobile ?? false,
  });
  // Chromium takes them for one page, as its Accept-Language.
  if (!firefox && options.languages) {
    const session = await page.createCDPSession();
    await session.send('Emulation.setUserAgentOverride', {
      userAgent: await page.browser().userAgent(), acceptLanguage: options.languages.join(','),
    });
  }
  if (!firefox && options.reducedMotion) {
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: options.reducedMotion }]);
  }
  // A fragment (options.hash) is the page's own: no request carries it.
  const url = options.url ?? pageUrl;
  if (!options.url) { await page.setOfflineMode(true); }
  const requests = [];
  await page.setRequestInterception(true);
  // The page names its icon inline, so the browser asks for no
  // /favicon.ico either: that request too is listed.
  page.on('request', (request) => {
    // The page's own data: URLs (its icon) go over no network; a link's
    // fragment is no part of the file asked for.
    if (request.url().replace(/#.*$/, '') === url || request.url().startsWith('data:')) {
      return request.continue();
    }
    requests.push(request.url());
    return request.abort();
  });
  if (options.initScript) { await page.evaluateOnNewDocument(options.initScript); }
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url + (options.hash ?? ''));
  if (options.waitForTitle ?? true) { await page.waitForFunction(() => window.cascadixPage?.ready); }
  return { context, page, requests, errors };
}

// The button whose accessible name is `name`; null while it is hidden.
// Chromium finds it through its accessibility tree; Firefox, whose tree
// puppeteer cannot read, by the label that gives the name.
// An init script for openPage: records each file the page hands the
// browser to save (a click on an anchor with a download name), by name,
// with its text.
export const watchDownloads = () => {
  window.saved = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    const name = this.download;
    if (name) { window.saved.push(fetch(this.href).then((r) => r.text()).then((text) => [name, text])); }
    return click.call(this);
  };
};

// The files saved so far, each as [name, text].
export const savedFiles = (page) => page.evaluate(() => Promise.all(window.saved));

export async function button(page, name) {
  if (!firefox) { return page.$(`::-p-aria([name="${name}"][role="button"])`); }
  const found = await page.evaluateHandle((wanted) => [...document.querySelectorAll('button')]
    .find((b) => !b.hidden && (b.getAttribute('aria-label') ?? b.textContent.trim()) === wanted) ?? null, name);
  return found.asElement();
}

// The text of the element that `selector` picks.
export const textOf = (page, selector) => page.$eval(selector, (e) => e.textContent);

// A new window size or pixel ratio, as a move to a monitor of other scaling
// gives it: no resize when only the ratio changes.
export function setWindow(page, { width, height, deviceScaleFactor }) {
  return page.setViewport({ width, height, deviceScaleFactor });
}

// The page printed to PDF on A4, as the printer would get it.
export async function printPdf(page) {
  return Buffer.from(await page.pdf({ format: 'A4', printBackground: false }));
}

// A picture of the whole window, every device pixel of it.
export async function screenshot(page) {
  return Buffer.from(await page.screenshot());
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
  const text = readFileSync(join(sourceRoot, 'test', 'golden', name), 'utf8');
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

// The golden screens the tests walk through.
export const golden = {
  Title: goldenShown('title_screen.txt'),
  Step0: goldenShown('main_screen_step0.txt'),
  Step1: goldenShown('main_screen_step1.txt'),
  Step9Back: goldenShown('main_screen_step9_back.txt'),
  Step10: goldenShown('main_screen_step10.txt'),
  Step62: goldenShown('main_screen_step62.txt'),
};

// The screen the program leaves when it ends: every cell blank in Normal,
// the cursor at row 1, column 1.
export const endedScreen = {
  characters: Array(25).fill(' '.repeat(80)),
  attributes: Array(25).fill('.'.repeat(80)),
  cursor: { row: 1, column: 1 },
};
