// The page's figures, against their targets: its size and its module's
// (gzip-compressed), the time from load to a painted title screen (median of
// 20 loads) beside a trivial page's load, the time from a key to its painted
// frame against the animation frame, a 1000-key burst, the cells at 100 %
// and 200 % zoom, and the flashes and announcements a second of a held key.
// Prints a table; exits 1 when a target is missed.
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { launchBrowser, openPage, pagePath, settle } from './browser.mjs';

const results = [];
function report(name, value, unit, limit) {
  results.push({ name, value: Number(value.toFixed(2)), unit, limit, ok: limit === undefined || value <= limit });
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const page = readFileSync(pagePath);
const wasm = readFileSync(join(pagePath, '..', 'src', 'frontends', 'web', 'cascadix_web.wasm'));
report('page, gzip -9', gzipSync(page, { level: 9 }).length / 1024, 'KB', 250);
report('page, as is', page.length / 1024, 'KB');
report('module, gzip -9', gzipSync(wasm, { level: 9 }).length / 1024, 'KB', 100);
report('module, as is', wasm.length / 1024, 'KB', 100);

const browser = await launchBrowser();
try {
  // Load to title: from the start of navigation to the frame that painted
  // the whole title screen, each load in a fresh context.
  const loads = [];
  for (let i = 0; i < 20; ++i) {
    const { context, page: tab } = await openPage(browser);
    loads.push(await tab.evaluate(() => performance.getEntriesByName('cascadix-title')[0].startTime));
    await context.close();
  }
  report('load to title, median of 20', median(loads), 'ms', 300);
  report('load to title, slowest of 20', Math.max(...loads), 'ms');
  // The same for a page of one canvas and one button, to its load event.
  const trivial = join(mkdtempSync(join(tmpdir(), 'cascadix-bench-')), 'trivial.html');
  writeFileSync(trivial, '<!DOCTYPE html><title>t</title><canvas></canvas><button>b</button>');
  const trivialLoads = [];
  for (let i = 0; i < 20; ++i) {
    const { context, page: tab } = await openPage(browser, { url: pathToFileURL(trivial).href, waitForTitle: false });
    trivialLoads.push(await tab.evaluate(() => new Promise((resolve) => {
      const done = () => resolve(performance.getEntriesByType('navigation')[0].loadEventEnd);
      if (document.readyState === 'complete') { setTimeout(done); } else { addEventListener('load', () => setTimeout(done)); }
    })));
    await context.close();
  }
  report('trivial page load, median of 20', median(trivialLoads), 'ms');

  // A 1000x600 device-pixel window at 100 % and at 200 % zoom.
  for (const zoom of [1, 2]) {
    const { context, page: tab } = await openPage(browser, {
      viewport: { width: 1000 / zoom, height: 600 / zoom }, deviceScaleFactor: zoom,
    });
    const cell = await tab.evaluate(() => window.cascadixPage.cellSize);
    report(`cell width at ${zoom * 100} % zoom, 1000x600`, cell.width, 'device px');
    await context.close();
  }

  // Two seconds of a held key, repeating every 30 ms: the flashes of a
  // wrong key, the changes of the live region for Right.
  for (const [key, what] of [['q', 'flashes'], ['ArrowRight', 'announcements']]) {
    const { context, page: tab } = await openPage(browser);
    await tab.keyboard.press('x');
    await tab.evaluate(() => {
      window.changes = { flashes: 0, announcements: 0 };
      new MutationObserver((records) => {
        for (const r of records) {
          if (r.type === 'attributes' && r.target.classList.contains('flash') &&
            !(r.oldValue ?? '').split(' ').includes('flash')) { window.changes.flashes += 1; }
        }
      }).observe(document, { subtree: true, attributeFilter: ['class'], attributeOldValue: true });
      new MutationObserver(() => { window.changes.announcements += 1; })
        .observe(document.getElementById('status'), { childList: true, characterData: true, subtree: true });
    });
    const start = Date.now();
    while (Date.now() - start < 2000) {
      await tab.keyboard.down(key);
      await new Promise((resolve) => { setTimeout(resolve, 30); });
    }
    await tab.keyboard.up(key);
    const changes = await tab.evaluate(() => window.changes);
    report(`${what} a second, held ${key}`, changes[what] / 2, 'a second', what === 'flashes' ? 3 : undefined);
    await context.close();
  }

  // Key to paint: a real key press, and the first animation frame after it.
  // The page's frame callback was queued by its key handler, before ours, so
  // ours sees whether the new frame has been painted in the same frame.
  const { context, page: tab } = await openPage(browser);
  await tab.keyboard.press('x');
  await settle(tab);
  await tab.evaluate(() => {
    window.keyToPaint = [];
    window.addEventListener('keydown', (event) => {
      const framesBefore = window.cascadixPage.frames;
      requestAnimationFrame((now) => {
        window.keyToPaint.push({
          painted: window.cascadixPage.frames > framesBefore,
          ms: performance.now() - event.timeStamp,
          frameStart: now - event.timeStamp,
        });
      });
    });
  });
  for (let i = 0; i < 50; ++i) {
    await tab.keyboard.press(i % 5 === 4 ? 'Backspace' : 'Space');
    await settle(tab);
  }
  const samples = await tab.evaluate(() => window.keyToPaint);
  const interval = await tab.evaluate(() => new Promise((resolve) => {
    const stamps = [];
    const tick = (now) => { stamps.push(now); if (stamps.length < 31) { requestAnimationFrame(tick); } else { resolve((stamps[30] - stamps[0]) / 30); } };
    requestAnimationFrame(tick);
  }));
  report('keys painted in the next animation frame', samples.filter((s) => !s.painted).length, 'misses of 50', 0);
  report('key to painted frame, median', median(samples.map((s) => s.ms)), 'ms', interval);
  report('key to painted frame, slowest', Math.max(...samples.map((s) => s.ms)), 'ms');
  report('animation frame interval', interval, 'ms');

  // A burst of 1000 synthesised keys: the time to take them all and paint.
  const burst = await tab.evaluate(() => new Promise((resolve) => {
    const start = performance.now();
    for (let i = 0; i < 1000; ++i) {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: i % 3 === 2 ? 'Backspace' : ' ', cancelable: true }));
    }
    const handled = performance.now() - start;
    requestAnimationFrame(() => resolve({ handled, painted: performance.now() - start }));
  }));
  report('1000-key burst, keys handled', burst.handled, 'ms');
  report('1000-key burst, then painted', burst.painted, 'ms');
  await context.close();
} finally {
  await browser.close();
}

for (const r of results) {
  const limit = r.limit === undefined ? '' : `  (at most ${Number(r.limit.toFixed(2))})`;
  console.log(`${r.ok ? '  ' : '! '}${r.name.padEnd(42)} ${String(r.value).padStart(9)} ${r.unit}${limit}`);
}
process.exit(results.every((r) => r.ok) ? 0 : 1);
