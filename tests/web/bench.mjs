// The page's figures, against their targets: its size and its module's
// (gzip-compressed), the time from load to a painted title screen (median of
// 20 loads), the time from a key to its painted frame against the animation
// frame, and a 1000-key burst.  Prints a table; exits 1 when a target is missed.
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { launchBrowser, openPage, pagePath, settle } from './browser.mjs';

const results = [];
function report(name, value, unit, limit) {
  results.push({ name, value: Number(value.toFixed(2)), unit, limit, ok: limit === undefined || value <= limit });
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const page = readFileSync(pagePath);
const wasm = readFileSync(join(pagePath, '..', 'frontends', 'web', 'cascadix_web.wasm'));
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
