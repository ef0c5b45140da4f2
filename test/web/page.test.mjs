// The browser page in Debian's Chromium, opened from file:// with the network
// off: the screens it shows cell by cell against the golden screens, the
// keys, the touch buttons, the bell, scaling, the screen reader's readout,
// pictures against reference images, the screen saved as SVG and copied as
// text against the golden exports, and the page's size.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import {
  button, endedScreen, firefox, golden, launchBrowser, openPage, pagePath, pageUrl, settle, shownScreen, sourceRoot,
  textOf,
} from './browser.mjs';

const { Title, Step0, Step1, Step9Back, Step10, Step62 } = golden;

// What the page says of step 10, with the readout as the README's picture shows it.
const Step10Readout = 'Step 10: clock low, 3 clock pulses so far. Counter 0011, hexadecimal 3, decimal 3.';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

function assertScreen(actual, expected, label) {
  for (let r = 0; r < 25; ++r) {
    assert.equal(actual.characters[r], expected.characters[r], `${label}: characters of row ${r + 1}`);
    assert.equal(actual.attributes[r], expected.attributes[r], `${label}: attributes of row ${r + 1}`);
  }
  assert.deepEqual(actual.cursor, expected.cursor, `${label}: cursor`);
}

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) { await page.keyboard.press(key); }
}

const beeps = (page) => page.evaluate(() => window.cascadixPage.beeps);
// The live region once the keys have paused long enough for it to speak.
const pause = () => new Promise((resolve) => { setTimeout(resolve, 450); });
const readout = async (page) => {
  await pause();
  return page.evaluate(() => document.getElementById('status').textContent.trim());
};

describe('keyboard', () => {
  test('every screen of a walk through the program, from file:// offline', async () => {
    const { context, page, requests, errors } = await openPage(browser);
    assert.ok(page.url().startsWith('file://'));
    const walk = [
      ['the title on opening', [], Title],
      ['any key: step 0', [['x', 1]], Step0],
      ['Space ten times: step 10', [['Space', 10]], Step10],
      ['Backspace: step 9, backward', [['Backspace', 1]], Step9Back],
      ['Esc: the title', [['Escape', 1]], Title],
      ['Enter, then Right 62 times: step 62', [['Enter', 1], ['ArrowRight', 62]], Step62],
      // The wrap lays the diagram down hidden again and goes on at step 1.
      ['Space after the last step wraps to step 1', [['Space', 1]], Step1],
      ['Right nine times, Left once: step 9 backward', [['ArrowRight', 9], ['ArrowLeft', 1]], Step9Back],
      ['Esc: the title', [['Escape', 1]], Title],
      ['Esc at the title: the program leaves', [['Escape', 1]], endedScreen],
      ['any key starts it again', [['a', 1]], Title],
      ['and it runs as before', [['Space', 11]], Step10],
    ];
    for (const [label, keys, expected] of walk) {
      for (const [key, times] of keys) { await press(page, key, times); }
      assertScreen(await shownScreen(page), expected, label);
    }
    assert.equal(await readout(page), Step10Readout);
    assert.deepEqual(requests, []);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('served by a web server, the page works the same and takes the focus', async () => {
    const html = readFileSync(pagePath);
    const server = createServer((request, response) => {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(html);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    try {
      const url = `http://127.0.0.1:${server.address().port}/cascadix.html`;
      const { context, page, requests, errors } = await openPage(browser, { url });
      const focused = () => page.evaluate(() => document.activeElement.id);
      assert.equal(await focused(), 'screen');
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'key-backup');
      await page.mouse.click(5, 5);
      assert.equal(await focused(), 'screen', 'a click takes the focus back');
      assertScreen(await shownScreen(page), Title, 'the title');
      await press(page, 'Enter');
      await press(page, 'ArrowRight', 10);
      assertScreen(await shownScreen(page), Step10, 'step 10');
      assert.deepEqual(requests, []);
      assert.deepEqual(errors, []);
      await context.close();
    } finally {
      server.close();
    }
  });

  test('a held-down key repeats, and the browser acts on none of the program\'s keys', async () => {
    const { context, page } = await openPage(browser, { viewport: { width: 800, height: 400 } });
    await page.evaluate(() => {
      window.seen = [];
      window.addEventListener('keydown', (e) => window.seen.push([e.key, e.repeat, e.defaultPrevented]));
    });
    await press(page, 'x');
    for (let i = 0; i < 10; ++i) { await page.keyboard.down('Space'); }
    await page.keyboard.up('Space');
    assertScreen(await shownScreen(page), Step10, 'Space held for ten repeats');
    await press(page, 'Backspace');
    assertScreen(await shownScreen(page), Step9Back, 'Backspace');
    const seen = await page.evaluate(() => window.seen);
    assert.equal(seen.filter(([key, repeat]) => key === ' ' && repeat).length, 9);
    assert.ok(seen.every(([, , prevented]) => prevented), JSON.stringify(seen));
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0]);
    assert.equal(page.url(), pageUrl);
    await context.close();
  });

  // Counts the audio contexts made, the tones started and the flashes shown.
  const countBells = () => {
    window.bells = { contexts: 0, tones: 0, flashes: 0 };
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
      constructor(...args) { super(...args); window.bells.contexts += 1; }
    };
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) { window.bells.tones += 1; return start.apply(this, args); };
    new MutationObserver((changes) => {
      if (changes.some((c) => c.target.classList.contains('flash'))) { window.bells.flashes += 1; }
    }).observe(document, { subtree: true, attributeFilter: ['class'] });
  };

  test('a key that is no command beeps once, with a tone and a flash, and changes nothing', async () => {
    const { context, page } = await openPage(browser, { initScript: countBells });
    const bells = () => page.evaluate(() => window.bells);
    assert.deepEqual(await bells(), { contexts: 0, tones: 0, flashes: 0 }, 'no sound before a key');
    await press(page, 'x');
    await settle(page);
    assert.equal(await beeps(page), 0);
    const wrongKeys = ['q', 'ArrowUp', 'F1', 'Enter', 'Delete', 'Home', 'End', 'F10'];
    for (const [n, key] of wrongKeys.entries()) {
      // Apart by more than the shortest time from one flash to the next.
      await new Promise((resolve) => { setTimeout(resolve, 450); });
      await press(page, key);
      await settle(page);
      assert.equal(await beeps(page), n + 1, key);
      // Headless Firefox here has no sound device: its audio never runs, so no tone starts.
      assert.deepEqual(await bells(), { contexts: 1, tones: firefox ? 0 : n + 1, flashes: n + 1 }, key);
    }
    assertScreen(await shownScreen(page), Step0, 'after the wrong keys');
    // The wrap beeps too.
    await press(page, 'Space', 63);
    await settle(page);
    assert.equal(await beeps(page), wrongKeys.length + 1);
    assertScreen(await shownScreen(page), Step1, 'after the wrap');
    await context.close();
  });

  test('the browser keeps reload, full screen and its developer tools', async () => {
    const { context, page } = await openPage(browser);
    await press(page, 'x');
    const taken = await page.evaluate(() => ['F5', 'F11', 'F12', 'F9'].map((key) => {
      const event = new KeyboardEvent('keydown', { key, cancelable: true });
      window.dispatchEvent(event);
      return [key, event.defaultPrevented];
    }));
    assert.deepEqual(taken, [['F5', false], ['F11', false], ['F12', false], ['F9', true]]);
    await settle(page);
    assert.equal(await beeps(page), 1, 'only F9 reached the program');
    await context.close();
  });

  test('a burst of 1000 synthesised keys ends on the exact screen', async () => {
    const { context, page } = await openPage(browser);
    // Into the program; the first pass (63 steps to the wrap), fourteen more
    // (62 steps each, from step 1), nine steps to step 10; 59 wrong keys.
    const keys = ['x', ...Array(63 + 14 * 62 + 9).fill(' '), ...Array(59).fill('q')];
    assert.equal(keys.length, 1000);
    await page.evaluate((burst) => {
      for (const key of burst) { window.dispatchEvent(new KeyboardEvent('keydown', { key, cancelable: true })); }
    }, keys);
    assertScreen(await shownScreen(page), Step10, 'after the burst');
    assert.equal(await beeps(page), 15 + 59);
    await context.close();
  });
});

describe('failure', () => {
  test('a browser without WebAssembly is told so under the screen', async () => {
    const { context, page } = await openPage(browser, {
      initScript: () => { delete window.WebAssembly; }, waitForTitle: false,
    });
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    assert.match(await textOf(page, '#notice'), /cannot run the program.*WebAssembly/);
    assert.equal(await page.evaluate(() => window.cascadixPage.ready), false);
    await context.close();
  });
});

describe('touch', () => {
  test('the buttons have names, send the keys and start the program again', async () => {
    const { context, page } = await openPage(browser, {
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    // On the title Backup goes on, as any key does, and says so.
    const backup = await button(page, 'Backup: on the title screen, goes on to the first step, as any key does');
    const proceed = await button(page, 'Proceed: one step forward');
    const escape = await button(page, 'ESCape: back to the title screen, or leave');
    const restart = () => button(page, 'Start again: the program has left');
    assert.deepEqual(await Promise.all([backup, proceed, escape].map((b) => b?.evaluate((e) => e.textContent))),
      ['<- Backup', 'Proceed ->', 'ESCape']);
    await proceed.tap();
    assertScreen(await shownScreen(page), Step0, 'Proceed at the title');
    for (let i = 0; i < 10; ++i) { await proceed.tap(); }
    assertScreen(await shownScreen(page), Step10, 'Proceed ten times');
    await backup.tap();
    assertScreen(await shownScreen(page), Step9Back, 'Backup');
    await escape.tap();
    assertScreen(await shownScreen(page), Title, 'ESCape');
    assert.equal(await restart(), null, 'Start again is hidden');
    await escape.tap();
    assertScreen(await shownScreen(page), endedScreen, 'ESCape at the title');
    assert.equal(await (await restart())?.isVisible(), true);
    assert.equal(await button(page, 'Proceed: one step forward'), null, 'the key buttons are hidden');
    assert.match(await textOf(page, '#notice'), /any key/);
    await (await restart()).tap();
    assertScreen(await shownScreen(page), Title, 'Start again');
    await escape.tap();
    await (await page.$('#screen')).tap();
    assertScreen(await shownScreen(page), Title, 'a touch on the left screen');
    // The keyboard still works after the taps: the screen took the focus back.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await press(page, 'Space', 11);
    assertScreen(await shownScreen(page), Step10, 'keys after the taps');
    await context.close();
  });
});

describe('scaling', () => {
  // Where the screen and the buttons are, in CSS pixels, and how the canvas
  // maps to device pixels.
  const geometry = (page) => page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    const canvas = document.getElementById('screen');
    const root = document.scrollingElement;
    return {
      window: { width: innerWidth, height: innerHeight },
      scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight,
      screen: box(canvas),
      canvas: { width: canvas.width, height: canvas.height },
      ratio: devicePixelRatio,
      cell: window.cascadixPage.cellSize,
      buttons: [...document.querySelectorAll('button')].filter((b) => !b.hidden).map((b) => box(b)),
    };
  });

  function assertFits(g, label) {
    const { screen, cell } = g;
    assert.equal(g.scrolls, false, `${label}: scroll bars`);
    assert.ok(screen.left >= 0 && screen.top >= 0 && screen.right <= g.window.width &&
      screen.bottom <= g.window.height, `${label}: the screen lies inside the window`);
    // Whole cells of whole device pixels, at whole device pixels.
    assert.equal(g.canvas.width, cell.width * 80, `${label}: canvas width`);
    assert.equal(g.canvas.height, cell.height * 25, `${label}: canvas height`);
    assert.ok(Math.abs((screen.right - screen.left) * g.ratio - g.canvas.width) < 0.01, `${label}: one canvas pixel a device pixel`);
    assert.ok(Math.abs(Math.round(screen.left * g.ratio) - screen.left * g.ratio) < 0.01, `${label}: whole pixel left`);
    assert.ok(Math.abs(cell.width / cell.height - 9 / 16) < 0.05, `${label}: the cells keep their shape`);
    // It fills the room above the buttons in one direction, short of it by
    // less than what rounding to whole pixels per cell takes: a pixel a
    // column across, or three a row down (the height follows the width).
    const room = { width: g.window.width * g.ratio, height: Math.min(...g.buttons.map((b) => b.top)) * g.ratio };
    const fills = room.width - g.canvas.width < 80 || room.height - g.canvas.height < 3 * 25;
    assert.ok(fills, `${label}: the screen fills the window, ${JSON.stringify([room, g.canvas])}`);
    for (const b of g.buttons) {
      assert.ok(b.left >= 0 && b.right <= g.window.width && b.bottom <= g.window.height, `${label}: a button in the window`);
      assert.ok(b.top >= screen.bottom, `${label}: a button below the screen`);
      assert.ok(b.bottom - b.top >= 44 && b.right - b.left >= 80, `${label}: a button large enough to touch`);
    }
  }

  test('from phone to projector the screen fills the window and every cell stays shown', async () => {
    // Phones have touch screens, where the buttons always fit.
    const sizes = [
      ['phone, portrait', { width: 360, height: 640 }, 2, true],
      ['phone, landscape', { width: 640, height: 360 }, 2, true],
      ['small laptop', { width: 1366, height: 768 }, 1, false],
      ['projector', { width: 1920, height: 1080 }, 1, false],
      ['high-density laptop', { width: 1440, height: 900 }, 2, false],
    ];
    for (const [label, viewport, deviceScaleFactor, touch] of sizes) {
      const { context, page } = await openPage(browser, { viewport, deviceScaleFactor, hasTouch: touch, isMobile: touch });
      await press(page, 'Space', 11);
      await settle(page);
      const g = await geometry(page);
      assertFits(g, label);
      if (viewport.width === 360) {
        assert.ok(g.cell.width >= 9 && g.cell.height >= 16, `${label}: legible cells, ${JSON.stringify(g.cell)}`);
      }
      assertScreen(await shownScreen(page), Step10, label);
      await context.close();
    }
  });

  test('a window resized from phone size to projector size keeps every cell', async () => {
    const { context, page } = await openPage(browser, { viewport: { width: 360, height: 640 } });
    await press(page, 'Space', 11);
    const widths = [];
    for (const viewport of [{ width: 360, height: 640 }, { width: 800, height: 500 }, { width: 1920, height: 1080 }]) {
      await page.setViewport(viewport);
      await settle(page);
      const g = await geometry(page);
      assertFits(g, `${viewport.width}x${viewport.height}`);
      widths.push(g.cell.width);
      assertScreen(await shownScreen(page), Step10, `${viewport.width}x${viewport.height}`);
    }
    assert.ok(widths[0] < widths[1] && widths[1] < widths[2], `the cells grow: ${widths}`);
    await context.close();
  });
});

describe('accessibility', () => {
  test('a live region outside the screen reads out each step', async () => {
    const { context, page } = await openPage(browser);
    const live = { textContent: () => textOf(page, '#status') };
    assert.equal(await page.$eval('#status', (e) => e.getAttribute('aria-live')), 'polite');
    assert.deepEqual(await page.$$('#screen #status'), []);
    assert.match(await readout(page), /^Title screen\. CASCADIX\./);
    // Steps 0 to 6: the count of 1 ripples through 0 on its way to 2 (step 5),
    // and steps 2 to 4 show the same readout.
    const steps = [
      ['x', 'Step 0: clock high, 0 clock pulses so far. Counter 0000, hexadecimal 0, decimal 0.'],
      ['Space', 'Step 1: clock falling, 1 clock pulse so far. ' +
        'Counter 0000, hexadecimal 0, decimal 0, a momentary ripple value, not the count of 1.'],
      ['Space', 'Step 2: clock low, 1 clock pulse so far. Counter 0001, hexadecimal 1, decimal 1.'],
      ['Space', 'Step 3: clock rising, 1 clock pulse so far. Counter 0001, hexadecimal 1, decimal 1.'],
      ['Space', 'Step 4: clock high, 1 clock pulse so far. Counter 0001, hexadecimal 1, decimal 1.'],
      ['Space', 'Step 5: clock falling, 2 clock pulses so far. ' +
        'Counter 0000, hexadecimal 0, decimal 0, a momentary ripple value, not the count of 2.'],
      ['Space', 'Step 6: clock low, 2 clock pulses so far. Counter 0010, hexadecimal 2, decimal 2.'],
    ];
    for (const [key, text] of steps) {
      await press(page, key);
      assert.equal(await readout(page), text, key);
    }
    await press(page, 'Space', 4);
    assert.equal(await readout(page), Step10Readout);
    // Back and on again before the pause ends: the same step, said again.
    const again = await live.textContent();
    await press(page, 'Backspace');
    await press(page, 'Space');
    await pause();
    const now = await live.textContent();
    assert.equal(now.trim(), Step10Readout);
    assert.notEqual(now, again, 'the step is said again');
    await press(page, 'q');
    assert.equal(await readout(page), Step10Readout, 'a beep announces nothing new');
    assert.equal(await live.textContent(), now, 'a beep announces nothing new');
    await page.setViewport({ width: 900, height: 500 });
    await pause();
    assert.equal(await live.textContent(), now, 'a resize announces nothing new');
    await context.close();
  });
});

describe('pictures', () => {
  // The share of pixels that differ by more than a little in any channel,
  // worked out in the browser from the two PNG images.
  async function differingShare(page, actualPng, referencePng) {
    return page.evaluate(async ([a, b]) => {
      const pixels = async (base64) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [x, y] = await Promise.all([pixels(a), pixels(b)]);
      if (x.width !== y.width || x.height !== y.height) { return 1; }
      let differing = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        for (let k = 0; k < 3; ++k) {
          if (Math.abs(x.data[i + k] - y.data[i + k]) > 48) { ++differing; break; }
        }
      }
      return differing / (x.width * x.height);
    }, [actualPng.toString('base64'), referencePng.toString('base64')]);
  }

  // Lines that run across cells on the title screen, as (row, first column,
  // last column) or (column, first row, last row), with the strokes each has
  // and how far beyond its ends it goes on (a pixel into the corner or
  // junction glyph it meets there): every stroke must be lit without a break.
  const Spans = [
    ['the single line of row 18', 'across', 18, 7, 72, 1, 1],
    ['the double line of row 1', 'across', 1, 11, 68, 2, 1],
    ['the double line of column 10', 'down', 10, 2, 13, 2, 1],
    ['the half blocks of row 12', 'across', 12, 15, 22, 1, 0],
  ];

  test('line and block glyphs join across cells at every size', async () => {
    const sizes = [[1, 1000, 600], [1, 731, 467], [1.25, 1000, 600], [1.5, 853, 533], [2, 1280, 800],
      [3, 640, 360]];
    for (const [deviceScaleFactor, width, height] of sizes) {
      const { context, page } = await openPage(browser, { viewport: { width, height }, deviceScaleFactor });
      await settle(page);
      const lit = await page.evaluate((spans) => {
        const canvas = document.getElementById('screen');
        const { width: w, height: h } = window.cascadixPage.cellSize;
        const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        const on = (x, y) => image.data[(y * canvas.width + x) * 4] > 128;
        return spans.map(([, direction, at, first, last, , beyond]) => {
          // How many lines of pixels run unbroken along the span.
          const [from, to, across] = direction === 'across'
            ? [(first - 1) * w - beyond, last * w - 1 + beyond, [(at - 1) * h, at * h]]
            : [(first - 1) * h - beyond, last * h - 1 + beyond, [(at - 1) * w, at * w]];
          let unbroken = 0;
          for (let a = across[0]; a < across[1]; ++a) {
            let whole = true;
            for (let b = from; b <= to && whole; ++b) {
              whole = direction === 'across' ? on(b, a) : on(a, b);
            }
            unbroken += whole ? 1 : 0;
          }
          return unbroken;
        });
      }, Spans);
      for (const [i, [label, , , , , strokes]] of Spans.entries()) {
        const size = `${width}x${height} at ${deviceScaleFactor}`;
        assert.ok(lit[i] >= strokes, `${label}, ${size}: ${lit[i]} unbroken lines of pixels`);
      }
      await context.close();
    }
  });

  // Every blank cell of a screen, as the golden screen has it, is its
  // background all over: no stroke of a glyph beside it reaches into it,
  // also where the screen before had a line there, and after a resize.
  test('no stroke leaves its cell, however small the cells', async () => {
    // Per pixel ratio, the window sizes one after another and the cell
    // width each gives.
    const sizes = [[1, [[360, 640, 4], [280, 500, 3], [200, 400, 2]]], [1.5, [[360, 640, 6]]]];
    for (const [deviceScaleFactor, windows] of sizes) {
      const { context, page } = await openPage(browser, { viewport: { width: 360, height: 640 }, deviceScaleFactor });
      for (const [n, [width, height, cellWidth]] of windows.entries()) {
        const size = `${width}x${height} at ${deviceScaleFactor}`;
        await page.setViewport({ width, height, deviceScaleFactor });
        await settle(page);
        assert.equal((await page.evaluate(() => window.cascadixPage.cellSize)).width, cellWidth, size);
        const walk = [['the title', n === 0 ? [] : [['Escape', 1]], Title], ['step 0', [['Enter', 1]], Step0],
          ['step 10', [['Space', 10]], Step10]];
        for (const [label, keys, expected] of walk) {
          for (const [key, times] of keys) { await press(page, key, times); }
          await settle(page);
          const inked = await page.evaluate(({ characters, attributes, cursor }) => {
            const canvas = document.getElementById('screen');
            const { width: w, height: h } = window.cascadixPage.cellSize;
            const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
            const pixel = (x, y) => image.data.subarray((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 3).join();
            const found = [];
            for (let r = 0; r < 25; ++r) {
              for (let c = 0; c < 80; ++c) {
                if (characters[r][c] !== ' ' || (cursor && cursor.row === r + 1 && cursor.column === c + 1)) { continue; }
                // Black in Normal; in Reverse, the colour of its corner.
                const background = attributes[r][c] === '.' ? '0,0,0' : pixel(c * w, r * h);
                for (let y = r * h; y < (r + 1) * h; ++y) {
                  for (let x = c * w; x < (c + 1) * w; ++x) {
                    if (pixel(x, y) !== background) { found.push(`row ${r + 1}, column ${c + 1}`); y = Infinity; break; }
                  }
                }
              }
            }
            return found;
          }, expected);
          assert.deepEqual(inked, [], `${label}, ${size}: ink in blank cells`);
        }
      }
      await context.close();
    }
  });

  test('the cursor is a bar across the foot of its cell, an eighth of the cell high and at least two pixels', async () => {
    // Window sizes, the cell height each gives, and the bar's height.
    for (const [width, height, cellHeight, bar] of [[800, 600, 18, 2], [1280, 720, 25, 3], [1920, 1080, 39, 5]]) {
      const { context, page } = await openPage(browser, { viewport: { width, height }, deviceScaleFactor: 1 });
      await settle(page);
      // Each pixel row of the title's cursor cell (row 25, column 67, a blank
      // in Normal): 'b' all background, 'f' all the light grey, '?' else.
      const rows = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const { width: w, height: h } = window.cascadixPage.cellSize;
        const image = canvas.getContext('2d').getImageData(66 * w, 24 * h, w, h).data;
        let kinds = '';
        for (let y = 0; y < h; ++y) {
          const row = new Set();
          for (let x = 0; x < w; ++x) { row.add(image.subarray((y * w + x) * 4, (y * w + x) * 4 + 3).join()); }
          kinds += row.size === 1 && row.has('0,0,0') ? 'b' : row.size === 1 && row.has('170,170,170') ? 'f' : '?';
        }
        return kinds;
      });
      assert.equal(rows, 'b'.repeat(cellHeight - bar) + 'f'.repeat(bar), `${width}x${height}`);
      await context.close();
    }
  });

  test('the title and step 10 look as their reference pictures', async () => {
    const { context, page } = await openPage(browser, { viewport: { width: 1000, height: 600 } });
    const shots = [['title.png', 0], ['step10.png', 11]];
    for (const [name, spaces] of shots) {
      await press(page, 'Space', spaces);
      await settle(page);
      const actual = Buffer.from(await (await page.$('#screen')).screenshot());
      const path = join(sourceRoot, 'test', 'web', 'reference', name);
      if (process.env.CASCADIX_UPDATE_REFERENCE) { writeFileSync(path, actual); }
      const share = await differingShare(page, actual, readFileSync(path));
      assert.ok(share <= 0.002, `${name}: ${(share * 100).toFixed(3)} % of the pixels differ`);
    }
    await context.close();
  });
});

describe('saving and copying the screen', () => {
  const exportGolden = (name) => readFileSync(join(sourceRoot, 'test', 'golden', 'export', name));
  const focused = (page) => page.evaluate(() => document.activeElement.id);
  const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());
  const Clipboard = ['clipboard-read', 'clipboard-write'];

  // Clicks Save picture and takes the file the browser saved in `folder`
  // under the name the page gave it, leaving the folder empty again.
  async function savePicture(page, folder) {
    await (await button(page, 'Save picture: the screen as an SVG file')).click();
    let names = [];
    for (let waited = 0; waited < 5000; waited += 50) {
      names = readdirSync(folder);
      if (names.length === 1 && !names[0].endsWith('.crdownload')) { break; }
      await new Promise((resolve) => { setTimeout(resolve, 50); });
    }
    assert.equal(names.length, 1, `one file saved: ${names}`);
    const path = join(folder, names[0]);
    const bytes = readFileSync(path);
    rmSync(path);
    return { name: names[0], bytes };
  }

  // Clicks Copy as text and waits for the button to say how it went.
  async function copyText(page) {
    await (await button(page, "Copy as text: the screen's characters to the clipboard")).click();
    await page.waitForFunction(() => document.getElementById('copy-text').classList.contains('confirmed'));
    return textOf(page, '#copy-text .confirmation');
  }

  // Firefox's driver grants no clipboard permission (nor any for file://).
  const NoClipboard = firefox && 'Firefox over WebDriver BiDi grants no clipboard permission';

  test('each screen saves as its golden SVG and copies as its golden text, and keeps its keys', { skip: NoClipboard }, async () => {
    const downloadPath = mkdtempSync(join(tmpdir(), 'cascadix-saved-'));
    const { context, page, requests, errors } = await openPage(browser, { permissions: Clipboard, downloadPath });
    // Each row's keys go to the screen after the buttons before were clicked.
    const walk = [
      ['step 5', [['x', 1], ['Space', 5]], 'step5', 'cascadix-step-5.svg'],
      ['step 21', [['Space', 16]], 'step21', 'cascadix-step-21.svg'],
      ['step 37', [['Space', 16]], 'step37', 'cascadix-step-37.svg'],
      ['the title', [['Escape', 1]], 'title', 'cascadix-title.svg'],
    ];
    for (const [label, keys, golden, fileName] of walk) {
      for (const [key, times] of keys) { await press(page, key, times); }
      const picture = await savePicture(page, downloadPath);
      assert.equal(picture.name, fileName, label);
      assert.ok(picture.bytes.equals(exportGolden(`${golden}.svg`)), `${label}: the SVG as ${golden}.svg`);
      assert.equal(await focused(page), 'screen', `${label}: the screen has the keys after saving`);
      assert.equal(await copyText(page), 'Copied', label);
      assert.equal(await clipboard(page), exportGolden(`${golden}.txt`).toString(), `${label}: the text as ${golden}.txt`);
      assert.equal(await focused(page), 'screen', `${label}: the screen has the keys after copying`);
    }
    assertScreen(await shownScreen(page), Title, 'the walk ends at the title');
    assert.deepEqual(requests, []);
    assert.deepEqual(errors, []);
    await context.close();
    rmSync(downloadPath, { recursive: true });
  });

  // The saved picture is not darker or lighter than the screen it came
  // from: a blank in Normal and one in Reverse show the picture's two colours.
  test('the screen is painted in the colours of the picture it saves', async () => {
    const downloadPath = mkdtempSync(join(tmpdir(), 'cascadix-saved-'));
    const { context, page } = await openPage(browser, { downloadPath });
    await press(page, 'x');
    await press(page, 'Space', 10);
    await settle(page);
    const picture = await savePicture(page, downloadPath);
    const saved = new Set(picture.bytes.toString().match(/fill="#[0-9a-f]{6}"/g).map((f) => f.slice(6, 13)));
    // Row 24, column 1 is a blank in Normal; row 25, column 8 one in Reverse.
    const shown = await page.evaluate((cells) => {
      const canvas = document.getElementById('screen');
      const { width: w, height: h } = window.cascadixPage.cellSize;
      const context = canvas.getContext('2d');
      return cells.map(([row, column]) => {
        const [r, g, b] = context.getImageData((column - 0.5) * w, (row - 0.5) * h, 1, 1).data;
        return `#${[r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('')}`;
      });
    }, [[24, 1], [25, 8]]);
    assert.deepEqual([...shown].sort(), [...saved].sort());
    await context.close();
    rmSync(downloadPath, { recursive: true });
  });

  test('the text reaches the clipboard through either way of copying, and a refusal is shown', { skip: NoClipboard }, async () => {
    // Each case takes one way away, or both; the clipboard API stays at hand
    // for the test as window.writeClipboard.  The API refuses a moment later,
    // after the click is over, as a browser does once it has asked.
    const refuse = ([api, command]) => {
      window.writeClipboard = navigator.clipboard.writeText.bind(navigator.clipboard);
      if (api) {
        navigator.clipboard.writeText = () => new Promise((resolve, reject) => {
          setTimeout(() => reject(new DOMException('no', 'NotAllowedError')), 50);
        });
      }
      if (command) { document.execCommand = () => false; }
    };
    const Before = 'what the clipboard held before';
    const cases = [
      ['the clipboard API', [false, true], 'Copied', exportGolden('title.txt').toString()],
      ['the copy command, where the API refuses', [true, false], 'Copied', exportGolden('title.txt').toString()],
      ['neither', [true, true], 'Not copied', Before],
    ];
    for (const [label, refused, confirmation, text] of cases) {
      const { context, page } = await openPage(browser, { permissions: Clipboard });
      await page.evaluate(refuse, refused);
      await page.evaluate((before) => window.writeClipboard(before), Before);
      assert.equal(await copyText(page), confirmation, label);
      assert.equal(await (await page.$('#copy-text .confirmation')).isVisible(), true, `${label}: the confirmation shows`);
      assert.equal(await clipboard(page), text, label);
      assert.equal(await focused(page), 'screen', `${label}: the screen has the keys`);
      await press(page, 'Space');
      assertScreen(await shownScreen(page), Step0, `${label}: a key after copying`);
      await context.close();
    }
  });
});

describe('size', () => {
  test('the page and its module are small enough to mail', () => {
    const page = readFileSync(pagePath);
    const wasm = readFileSync(join(pagePath, '..', 'src', 'frontends', 'web', 'cascadix_web.wasm'));
    assert.ok(gzipSync(page, { level: 9 }).length <= 250 * 1024);
    // The module carries the screens' and the page's texts in five
    // languages: 99 KB with Debian 12's emscripten, more with Debian 13's.
    assert.ok(wasm.length <= 128 * 1024, `the module is ${wasm.length} bytes`);
    // One file: nothing in it points elsewhere for a script, style, font or
    // icon (the icon is a data: URL, in the page).
    assert.doesNotMatch(page.toString(), /<(script|link)[^>]+(src|href)=(?!"data:)|@import|\burl\(/i);
  });
});
