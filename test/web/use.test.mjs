// The page as people use it: zoomed in, on an upright phone, with the bell
// on a held wrong key, from the keyboard alone, moved between monitors,
// printed, with a presenter's remote; the keys it leaves to the browser,
// the names of its files and buttons, and the readout at every step
// against a small model of the counter.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  endedScreen, golden, launchBrowser, openPage, pagePath, printPdf, savedFiles, screenshot, setWindow, settle, shownScreen,
  sourceRoot, watchDownloads,
} from './browser.mjs';

const { Step0, Step1, Step9Back, Step10 } = golden;

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
const beeps = (page) => page.evaluate(() => window.cascadixPage.beeps);
const focused = (page) => page.evaluate(() => document.activeElement.id);
const cell = (page) => page.evaluate(() => window.cascadixPage.cellSize);

function assertScreen(actual, expected, label) {
  assert.deepEqual(actual.characters, expected.characters, `${label}: characters`);
  assert.deepEqual(actual.attributes, expected.attributes, `${label}: attributes`);
  assert.deepEqual(actual.cursor, expected.cursor, `${label}: cursor`);
}

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) { await page.keyboard.press(key); }
}

// The canvas's pixels, as one string to compare.
const canvasPixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let hash = 0;
  for (let i = 0; i < data.length; ++i) { hash = (Math.imul(hash, 31) + data[i]) | 0; }
  return `${canvas.width}x${canvas.height}:${hash}`;
});

// Where the buttons are: whether each lies whole in the window below the
// screen as the strip stands, whether it can be scrolled to whole, and
// whether its label keeps to one line inside it.
const stripPlaces = (page) => page.evaluate(() => {
  const screen = document.getElementById('screen').getBoundingClientRect();
  const strip = document.getElementById('controls-strip');
  const whole = (box) => box.top >= screen.bottom - 0.5 && box.bottom <= innerHeight + 0.5 &&
    box.left >= -0.5 && box.right <= innerWidth + 0.5;
  const buttons = [...document.querySelectorAll('button:not([hidden])')].filter((b) => b.checkVisibility());
  const places = buttons.map((button) => {
    const shown = whole(button.getBoundingClientRect());
    // The label's line boxes: one top for one line, and inside the button.
    const range = document.createRange();
    range.selectNodeContents(button.querySelector('.label') ?? button);
    const lines = [...range.getClientRects()].filter((r) => r.width > 0);
    const box = button.getBoundingClientRect();
    const oneLine = lines.every((r) => Math.abs(r.top - lines[0].top) < 1 &&
      r.left >= box.left - 0.5 && r.right <= box.right + 0.5);
    return { id: button.id, shown, oneLine };
  });
  const reachable = buttons.map((button) => {
    button.scrollIntoView({ block: 'nearest' });
    return whole(button.getBoundingClientRect());
  });
  strip.scrollTop = 0;
  return { places, reachable, screenInWindow: screen.bottom <= innerHeight + 0.5 && screen.right <= innerWidth + 0.5 };
});

describe('zoom and phones', () => {
  // A monitor's system scaling and the browser's zoom each give a pixel
  // ratio, and a window of so many device pixels has that much fewer CSS
  // pixels.  The buttons' strip shows whole and each label on one line at
  // any scaling and at zoom up to 200 %; past that each button can still be
  // scrolled to whole.
  test('the buttons show whole at every system scaling and zoom up to 200 %, reachable beyond', async () => {
    const windows = [
      // CSS pixels, pixel ratio, what it is
      [{ width: 1920, height: 947 }, 2, '4K monitor at 200 % scaling'],
      [{ width: 1440, height: 795 }, 2, '13-inch laptop at 200 % scaling'],
      [{ width: 1368, height: 800 }, 2, '2-in-1 at 200 % scaling'],
      [{ width: 1280, height: 720 }, 3, 'monitor at 300 % scaling'],
      [{ width: 1536, height: 730 }, 1.25, 'laptop at 125 % scaling'],
    ];
    // Windows of so many device pixels at each zoom.
    for (const [width, height] of [[1366, 768], [1000, 600], [1280, 800], [1920, 1080]]) {
      for (const zoom of [1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3]) {
        const viewport = { width: Math.ceil(width / zoom), height: Math.ceil(height / zoom) };
        windows.push([viewport, zoom, `${width}x${height} at ${Math.round(zoom * 100)} % zoom`]);
      }
    }
    for (const [viewport, deviceScaleFactor, label] of windows) {
      const { context, page } = await openPage(browser, { viewport, deviceScaleFactor });
      const placed = await stripPlaces(page);
      const size = await cell(page);
      assert.ok(placed.screenInWindow, `${label}: the screen in the window`);
      assert.deepEqual(placed.places.filter((p) => !p.oneLine).map((p) => p.id), [], `${label}: labels on one line`);
      if (deviceScaleFactor <= 2) {
        assert.deepEqual(placed.places.filter((p) => !p.shown).map((p) => p.id), [], `${label}: the buttons whole`);
      }
      assert.ok(placed.reachable.every(Boolean), `${label}: every button reachable, ${placed.reachable}`);
      console.log(`${label}: cells ${size.width}x${size.height} device px`);
      await context.close();
    }
  });

  test('an upright phone is asked to turn, and turned it shows larger text', async () => {
    const phones = [
      // viewport, pixel ratio, whether the page asks to turn
      [{ width: 390, height: 844 }, 3, true],
      [{ width: 844, height: 390 }, 3, false],
      [{ width: 360, height: 640 }, 2, true],
      [{ width: 640, height: 360 }, 2, false],
      [{ width: 768, height: 1024 }, 2, false],
    ];
    let upright = null;
    for (const [viewport, deviceScaleFactor, asks] of phones) {
      const { context, page } = await openPage(browser, { viewport, deviceScaleFactor, hasTouch: true, isMobile: true });
      const label = `${viewport.width}x${viewport.height}`;
      const shown = await page.evaluate(() => {
        const notice = document.getElementById('notice');
        const box = notice.getBoundingClientRect();
        return { text: notice.textContent, visible: box.height > 0 && box.bottom <= innerHeight };
      });
      const size = await cell(page);
      const css = { width: size.width / size.ratio, font: size.fontSize / size.ratio };
      console.log(`${label} at ${deviceScaleFactor}: cell ${css.width.toFixed(1)} CSS px wide, text ${css.font.toFixed(1)} CSS px, notice "${shown.text}"`);
      if (asks) {
        assert.match(shown.text, /turn the phone on its side/, label);
        assert.ok(shown.visible, `${label}: the notice shows`);
        upright = css;
      } else {
        assert.equal(shown.text, '', label);
        // Turned, the text is half as large again, and at least 10 CSS px.
        assert.ok(css.font >= 10 && css.font >= upright.font * 1.35, `${label}: ${JSON.stringify([upright, css])}`);
      }
      await context.close();
    }
  });

  // Phones on their side, some with the browser's bar: where the text is
  // under 10 CSS px a hint over the screen says what helps, and a tap on the
  // screen asks for full screen where the browser has it.  The buttons show
  // whole, each label on one line.
  test('a phone on its side with small text says what helps, and a tap gives full screen', async () => {
    const phones = [
      // viewport, pixel ratio, whether the text is small
      [{ width: 844, height: 390 }, 3, false],
      [{ width: 844, height: 334 }, 3, true],
      [{ width: 640, height: 360 }, 2, false],
      [{ width: 568, height: 264 }, 2, true],
    ];
    for (const [viewport, deviceScaleFactor, small] of phones) {
      const { context, page } = await openPage(browser, { viewport, deviceScaleFactor, hasTouch: true, isMobile: true });
      const label = `${viewport.width}x${viewport.height}`;
      const size = await cell(page);
      const shown = await page.evaluate(() => {
        const hint = document.getElementById('hint');
        const box = hint.getBoundingClientRect();
        const screen = document.getElementById('screen').getBoundingClientRect();
        return {
          text: hint.textContent, fullScreen: document.fullscreenEnabled,
          over: box.height > 0 && box.top >= screen.top && box.bottom <= screen.bottom,
        };
      });
      console.log(`${label} at ${deviceScaleFactor}: text ${(size.fontSize / size.ratio).toFixed(1)} CSS px, hint "${shown.text}"`);
      assert.equal(size.fontSize / size.ratio < 10, small, `${label}: small text`);
      const placed = await stripPlaces(page);
      assert.deepEqual(placed.places.filter((p) => !p.shown || !p.oneLine).map((p) => p.id), [], `${label}: buttons`);
      if (!small) {
        assert.equal(shown.text, '', label);
      } else {
        assert.ok(shown.over, `${label}: the hint shows over the screen`);
        assert.match(shown.text, shown.fullScreen ? /^Small text: tap the screen for full screen, or pinch to zoom\.$/
          : /^Small text: pinch to zoom/, label);
        await (await page.$('#screen')).tap();
        await settle(page);
        assert.equal(await page.evaluate(() => document.fullscreenElement !== null), shown.fullScreen, `${label}: full screen`);
        // In full screen, it says no more than what still helps.
        assert.doesNotMatch(await page.$eval('#hint', (e) => e.textContent), /full screen/, `${label}: after the tap`);
      }
      await context.close();
    }
  });

  // Taken as the browser's Back, a swipe would lose the session: it is
  // seen here as the browser cancelling the touch and going back.
  test('a swipe across the screen steps nowhere and leaves nothing', async () => {
    const { context, page } = await openPage(browser, {
      viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    await press(page, 'Space', 11);
    // A place in the page's history to go back from.
    await page.evaluate(() => {
      history.pushState(null, '', '#after-step-10');
      window.cancelled = 0;
      document.getElementById('screen').addEventListener('pointercancel', () => { window.cancelled += 1; });
    });
    const screen = await (await page.$('#screen')).boundingBox();
    const y = screen.y + screen.height / 2;
    for (const [from, to] of [[screen.x + 10, screen.x + screen.width - 10], [screen.x + screen.width - 10, screen.x + 10]]) {
      await page.touchscreen.touchStart(from, y);
      for (let i = 1; i <= 10; ++i) { await page.touchscreen.touchMove(from + ((to - from) * i) / 10, y); }
      await page.touchscreen.touchEnd();
      await sleep(300);
    }
    assert.equal(await page.evaluate(() => location.hash), '#after-step-10', 'no Back, no Forward');
    assert.equal(await page.evaluate(() => window.cancelled), 0, 'the page kept the touch');
    assertScreen(await shownScreen(page), Step10, 'after the swipes');
    await context.close();
  });
});

describe('the bell', () => {
  // Records when the screen (or the bell's mark) starts and stops flashing.
  const watchFlashes = () => {
    window.flashes = [];
    new MutationObserver((changes) => {
      for (const change of changes) {
        const on = change.target.classList.contains('flash');
        const was = (change.oldValue ?? '').split(' ').includes('flash');
        if (on !== was) { window.flashes.push([change.target.id, on, performance.now()]); }
      }
    }).observe(document, { subtree: true, attributeFilter: ['class'], attributeOldValue: true });
  };

  // Holds a wrong key for two seconds, at a keyboard's repeat rate.
  async function holdWrongKey(page) {
    await press(page, 'x');
    const start = Date.now();
    while (Date.now() - start < 2000) {
      await page.keyboard.down('q');
      await sleep(30);
    }
    await page.keyboard.up('q');
    await sleep(300);
    return page.evaluate(() => window.flashes);
  }

  test('a held wrong key flashes the screen at most three times a second, each flash short', async () => {
    const { context, page } = await openPage(browser, { initScript: watchFlashes });
    const flashes = await holdWrongKey(page);
    assert.ok(await beeps(page) >= 20, 'the key repeated');
    const starts = flashes.filter(([id, on]) => id === 'screen' && on).map(([, , at]) => at);
    const ends = flashes.filter(([id, on]) => id === 'screen' && !on).map(([, , at]) => at);
    console.log(`flashes in two seconds of a held wrong key: ${starts.length}, for ${await beeps(page)} beeps`);
    assert.ok(starts.length >= 2, `the bell flashed: ${starts.length}`);
    // No four flashes start within one second.
    for (let i = 3; i < starts.length; ++i) {
      assert.ok(starts[i] - starts[i - 3] > 1000, `flashes at ${starts.map(Math.round)}`);
    }
    // Each ends shortly after it started.
    assert.equal(ends.length, starts.length);
    for (const [i, start] of starts.entries()) {
      assert.ok(ends[i] - start > 50 && ends[i] - start < 300, `flash ${i}: ${ends[i] - start} ms`);
    }
    assert.equal(flashes.some(([id]) => id === 'bell'), false, 'no mark without reduced motion');
    await context.close();
  });

  test('under reduced motion a beep lights a mark beside the screen and never inverts it', async () => {
    const { context, page } = await openPage(browser, { initScript: watchFlashes, reducedMotion: 'reduce' });
    await press(page, 'x');
    await press(page, 'q');
    await settle(page);
    const lit = await page.evaluate(() => {
      const mark = document.getElementById('bell');
      const box = mark.getBoundingClientRect();
      return { visible: getComputedStyle(mark).visibility, inside: box.right <= innerWidth && box.bottom <= innerHeight };
    });
    assert.deepEqual(lit, { visible: 'visible', inside: true });
    await sleep(300);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('bell')).visibility), 'hidden');
    const flashes = await holdWrongKey(page);
    assert.equal(flashes.some(([id]) => id === 'screen'), false, 'the screen never flashed');
    const marks = flashes.filter(([id, on]) => id === 'bell' && on).map(([, , at]) => at);
    assert.ok(marks.length >= 2);
    for (let i = 3; i < marks.length; ++i) { assert.ok(marks[i] - marks[i - 3] > 1000); }
    await context.close();
  });
});

describe('the keyboard alone', () => {
  test('Enter and Space on a focused button press it once, and the focus stays', async () => {
    const { context, page } = await openPage(browser);
    assert.equal(await focused(page), 'screen');
    await press(page, 'Tab', 2);
    assert.equal(await focused(page), 'key-proceed');
    // From the title any key goes to step 0; then one step each.
    const walk = [['Enter', Step0], ['Space', Step1]];
    for (const [key, expected] of walk) {
      await press(page, key);
      assertScreen(await shownScreen(page), expected, `${key} on Proceed`);
      assert.equal(await focused(page), 'key-proceed', `${key}: the focus stays on Proceed`);
    }
    await press(page, 'Space', 9);
    assertScreen(await shownScreen(page), Step10, 'Space nine times more on Proceed');
    await page.keyboard.down('Shift');
    await press(page, 'Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), 'key-backup');
    await press(page, 'Enter');
    assertScreen(await shownScreen(page), Step9Back, 'Enter on Backup');
    assert.equal(await focused(page), 'key-backup');
    assert.equal(await beeps(page), 0, 'no key reached the program twice');
    await context.close();
  });

  // A button that hides with the focus on it hands the focus on, ring and all.
  test('the focus on a button that hides goes to what takes its place', async () => {
    const { context, page } = await openPage(browser);
    const ring = () => page.evaluate(() => document.activeElement.matches(':focus-visible, #screen:focus'));
    await press(page, 'x');
    await press(page, 'Tab', 3);
    assert.equal(await focused(page), 'key-escape');
    // Back to the title, then out.
    await press(page, 'Enter', 2);
    assertScreen(await shownScreen(page), endedScreen, 'Enter twice on ESCape');
    assert.equal(await focused(page), 'key-restart', 'Start again has the focus');
    assert.ok(await ring(), 'Start again shows the ring');
    await press(page, 'Enter');
    assertScreen(await shownScreen(page), golden.Title, 'Enter on Start again');
    assert.equal(await focused(page), 'screen', 'the screen has the focus');
    assert.ok(await ring(), 'the screen shows the ring');
    await press(page, 'Space', 11);
    assertScreen(await shownScreen(page), Step10, 'keys after it');
    await context.close();
  });

  // The WCAG contrast ratio of two colours, from their relative luminance.
  function contrast(a, b) {
    const luminance = (rgb) => {
      const [r, g, bl] = rgb.map((v) => {
        const c = v / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    };
    const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (high + 0.05) / (low + 0.05);
  }

  test('every control shows the focus with a ring of at least 3:1 against the page', async () => {
    const { context, page } = await openPage(browser, { viewport: { width: 1000, height: 600 } });
    // The screen and the five buttons, each as it has the focus, are drawn
    // with a ring: pixels of one colour in the band just
    // around it, far from the page's black.
    // The screen has the focus from the start; Tab goes on to each button.
    const controls = ['screen', 'key-backup', 'key-proceed', 'key-escape', 'save-picture', 'copy-text'];
    for (const id of controls) {
      if (id !== 'screen') { await press(page, 'Tab'); }
      assert.equal(await focused(page), id);
      const shot = await screenshot(page);
      const ring = await page.evaluate(async ([png, target]) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context2d = canvas.getContext('2d');
        context2d.drawImage(bitmap, 0, 0);
        const image = context2d.getImageData(0, 0, bitmap.width, bitmap.height);
        const box = document.getElementById(target).getBoundingClientRect();
        const scale = bitmap.width / innerWidth;
        // The band from 1 to 6 CSS pixels outside the control's box.
        const colours = new Map();
        let band = 0;
        for (let y = Math.floor((box.top - 6) * scale); y < Math.ceil((box.bottom + 6) * scale); ++y) {
          for (let x = Math.floor((box.left - 6) * scale); x < Math.ceil((box.right + 6) * scale); ++x) {
            const inside = x >= (box.left - 1) * scale && x < (box.right + 1) * scale &&
              y >= (box.top - 1) * scale && y < (box.bottom + 1) * scale;
            if (inside || x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) { continue; }
            band += 1;
            const at = (y * bitmap.width + x) * 4;
            const key = [image.data[at], image.data[at + 1], image.data[at + 2]].join();
            colours.set(key, (colours.get(key) ?? 0) + 1);
          }
        }
        const [colour, count] = [...colours].filter(([key]) => key !== '0,0,0').sort((a, b) => b[1] - a[1])[0] ?? ['0,0,0', 0];
        return { colour: colour.split(',').map(Number), share: count / band, width: box.width };
      }, [shot.toString('base64'), id]);
      const ratio = contrast(ring.colour, [0, 0, 0]);
      assert.ok(ratio >= 3, `${id}: ring ${ring.colour} at ${ratio.toFixed(2)}:1`);
      assert.ok(ring.share >= 0.25, `${id}: the ring fills ${(ring.share * 100).toFixed(0)} % of the band around it`);
    }
    await context.close();
  });

  test('keys with Ctrl held stay the browser\'s: neither prevented nor sent to the program', async () => {
    const { context, page } = await openPage(browser);
    await press(page, 'x');
    const taken = await page.evaluate(() => [' ', 'x', 'ArrowRight', 'Backspace', 'PageDown', 'Escape'].map((key) => {
      const event = new KeyboardEvent('keydown', { key, ctrlKey: true, cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    }));
    assert.deepEqual(taken, [false, false, false, false, false, false]);
    assertScreen(await shownScreen(page), Step0, 'after the keys with Ctrl');
    assert.equal(await beeps(page), 0);
    await context.close();
  });

  test('a presenter\'s PageDown and PageUp are Proceed and Backup', async () => {
    const { context, page } = await openPage(browser);
    await press(page, 'PageDown');
    assertScreen(await shownScreen(page), Step0, 'PageDown on the title');
    await press(page, 'PageDown', 10);
    assertScreen(await shownScreen(page), Step10, 'PageDown ten times');
    await press(page, 'PageUp');
    assertScreen(await shownScreen(page), Step9Back, 'PageUp');
    assert.equal(await beeps(page), 0);
    await context.close();
  });
});

describe('monitors and paper', () => {
  test('a pixel ratio changed without a resize, 2 then 1.5 then 1.25, repaints as a fresh page at it', async () => {
    const viewport = { width: 1000, height: 600 };
    const { context, page } = await openPage(browser, { viewport, deviceScaleFactor: 2 });
    await press(page, 'x');
    await press(page, 'Space', 10);
    for (const deviceScaleFactor of [1.5, 1.25]) {
      const resized = page.evaluate(() => new Promise((resolve) => {
        window.addEventListener('resize', () => resolve(true), { once: true });
        setTimeout(() => resolve(false), 500);
      }));
      await setWindow(page, { ...viewport, deviceScaleFactor });
      await sleep(600);
      await settle(page);
      const size = await cell(page);
      assert.equal(size.ratio, deviceScaleFactor);
      // A page opened fresh at the ratio, to compare with.  Chromium, busy
      // with other pages, now and then rasterises a new page's text with
      // other antialiasing (the same cells and glyphs, text pixels apart),
      // so a few fresh pages are opened until one matches.
      const got = await canvasPixels(page);
      const fresh = [];
      for (let tries = 0; tries < 3 && !fresh.includes(got); ++tries) {
        const other = await openPage(browser, { viewport, deviceScaleFactor });
        await press(other.page, 'x');
        await press(other.page, 'Space', 10);
        await settle(other.page);
        fresh.push(await canvasPixels(other.page));
        await other.context.close();
      }
      assert.ok(fresh.includes(got), `at ${deviceScaleFactor}: ${got}, fresh pages ${fresh.join(', ')}`);
      assertScreen(await shownScreen(page), Step10, `at ${deviceScaleFactor}`);
      console.log(`ratio ${deviceScaleFactor}: a resize event ${(await resized) ? 'came' : 'did not come'}`);
    }
    await context.close();
  });

  // A binary PPM image as pdftoppm writes it.
  function readPpm(bytes) {
    const header = bytes.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    return { width: Number(header[1]), height: Number(header[2]), data: bytes.subarray(header[0].length) };
  }

  test('printed, the page holds the whole screen, cell for cell, without the buttons', async () => {
    const { context, page } = await openPage(browser, { viewport: { width: 1000, height: 600 } });
    await press(page, 'x');
    await press(page, 'Space', 10);
    await settle(page);
    assert.equal(await focused(page), 'screen');
    // Each cell's mean brightness on the canvas, 0 to 255.
    const shownCells = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const { width: w, height: h } = window.cascadixPage.cellSize;
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const means = [];
      for (let r = 0; r < 25; ++r) {
        for (let c = 0; c < 80; ++c) {
          let sum = 0;
          for (let y = r * h; y < (r + 1) * h; ++y) {
            for (let x = c * w; x < (c + 1) * w; ++x) { sum += data[(y * canvas.width + x) * 4 + 1]; }
          }
          means.push(sum / (w * h));
        }
      }
      return means;
    });
    const folder = mkdtempSync(join(tmpdir(), 'cascadix-print-'));
    try {
      writeFileSync(join(folder, 'page.pdf'), await printPdf(page));
      execFileSync('pdftoppm', ['-r', '150', join(folder, 'page.pdf'), join(folder, 'page')]);
      const pages = readdirSync(folder).filter((name) => name.endsWith('.ppm'));
      assert.equal(pages.length, 1, `one printed page: ${pages}`);
      const image = readPpm(readFileSync(join(folder, pages[0])));
      const green = (x, y) => image.data[(y * image.width + x) * 3 + 1];
      // The screen is the box of everything not white.
      let [left, top, right, bottom] = [Infinity, Infinity, -1, -1];
      for (let y = 0; y < image.height; ++y) {
        for (let x = 0; x < image.width; ++x) {
          const at = (y * image.width + x) * 3;
          if (image.data[at] < 250 || image.data[at + 1] < 250 || image.data[at + 2] < 250) {
            left = Math.min(left, x); right = Math.max(right, x); top = Math.min(top, y); bottom = Math.max(bottom, y);
          }
        }
      }
      // The screen had the focus: no ring of the focus's yellow is printed.
      let ringPixels = 0;
      for (let at = 0; at < image.data.length; at += 3) {
        if (image.data[at] > 200 && image.data[at + 1] > 200 && image.data[at + 2] < 150) { ringPixels += 1; }
      }
      assert.equal(ringPixels, 0, 'pixels of the focus ring printed');
      const [width, height] = [right - left + 1, bottom - top + 1];
      assert.ok(left > 0 && top > 0 && right < image.width - 1 && bottom < image.height - 1, 'inside the paper');
      assert.ok(Math.abs(width / height - (80 * 12) / (25 * 21)) < 0.02, `the screen's shape: ${width}x${height}`);
      assert.ok(width > image.width * 0.7, `across the paper: ${width} of ${image.width}`);
      // Cell for cell as the canvas shows it: each printed cell's middle as
      // bright as the cell on the canvas, near enough.
      const differing = [];
      for (let r = 0; r < 25; ++r) {
        for (let c = 0; c < 80; ++c) {
          const [x0, x1] = [left + ((c + 0.2) * width) / 80, left + ((c + 0.8) * width) / 80];
          const [y0, y1] = [top + ((r + 0.2) * height) / 25, top + ((r + 0.8) * height) / 25];
          let [sum, n] = [0, 0];
          for (let y = Math.round(y0); y < Math.round(y1); ++y) {
            for (let x = Math.round(x0); x < Math.round(x1); ++x) { sum += green(x, y); n += 1; }
          }
          // The canvas cell's mean over its whole; the middle of a cell has
          // more of its ink, so only a large difference counts.
          if (Math.abs(sum / n - shownCells[r * 80 + c]) > 60) { differing.push(`row ${r + 1}, column ${c + 1}`); }
        }
      }
      assert.deepEqual(differing.slice(0, 10), [], `${differing.length} cells differ`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    await context.close();
  });
});

describe('names', () => {
  test('a saved picture is named for its screen, step 0 included, and Backup says what it does', async () => {
    const { context, page } = await openPage(browser, { initScript: watchDownloads });
    const backupName = () => page.evaluate(() => document.getElementById('key-backup').getAttribute('aria-label'));
    const walk = [
      ['the title', [], 'cascadix-title.svg', /^Backup: on the title screen, goes on/],
      ['step 0', [['x', 1]], 'cascadix-step-0.svg', /^Backup: one step back$/],
      ['step 1', [['Space', 1]], 'cascadix-step-1.svg', /^Backup: one step back$/],
      ['the title again', [['Escape', 1]], 'cascadix-title.svg', /^Backup: on the title screen, goes on/],
    ];
    for (const [label, keys, name, backup] of walk) {
      for (const [key, times] of keys) { await press(page, key, times); }
      await settle(page);
      await page.click('#save-picture');
      assert.equal((await savedFiles(page)).at(-1)[0], name, label);
      assert.match(await backupName(), backup, label);
    }
    await context.close();
  });
});

// The counter as its rules have it, sub-step by sub-step: the clock is high,
// falling, low, rising by the step's remainder by 4; each flip-flop toggles
// where the signal before it falls, and reads as 1 only while steadily high.
// The clock count is the number of falling clock edges so far.
function counterAt(step) {
  const levels = [0, 0, 0, 0];
  let edges = [false, false, false, false];
  for (let t = 0; t <= step; ++t) {
    let falling = t % 4 === 1;
    edges = levels.map(() => false);
    for (let k = 0; k < 4; ++k) {
      if (!falling) { break; }
      edges[k] = true;
      falling = levels[k] === 1;
      levels[k] = 1 - levels[k];
    }
  }
  const value = levels.reduce((sum, level, k) => sum + (level === 1 && !edges[k] ? 1 << k : 0), 0);
  return { value, count: Math.floor((step + 3) / 4) };
}

describe('the tab and the left program', () => {
  // The tab shows the program's icon, carried in the page itself.
  test('the page has an icon of its own, inline', async () => {
    const { context, page, requests } = await openPage(browser);
    const icon = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="icon"]');
      if (!link) { return null; }
      const image = new Image();
      image.src = link.href;
      await image.decode();
      return { scheme: new URL(link.href).protocol, width: image.naturalWidth, height: image.naturalHeight };
    });
    assert.deepEqual(icon, { scheme: 'data:', width: 256, height: 256 });
    assert.deepEqual(requests, []);
    await context.close();
  });

  // Leaving and starting again moves the screen not a pixel.
  test('the blank screen keeps its size and place when the program leaves', async () => {
    const windows = [
      [{ width: 1280, height: 800 }, 1, false],
      [{ width: 1366, height: 768 }, 2, false],
      [{ width: 390, height: 844 }, 3, true],
      [{ width: 844, height: 390 }, 3, true],
    ];
    for (const [viewport, deviceScaleFactor, touch] of windows) {
      const { context, page } = await openPage(browser, { viewport, deviceScaleFactor, hasTouch: touch, isMobile: touch });
      const label = `${viewport.width}x${viewport.height}`;
      const place = async () => {
        await settle(page);
        await settle(page);
        return page.$eval('#screen', (e) => JSON.stringify(e.getBoundingClientRect()));
      };
      const running = await place();
      await press(page, 'Escape');
      assertScreen(await shownScreen(page), endedScreen, `${label}: left`);
      assert.equal(await place(), running, `${label}: left`);
      const placed = await stripPlaces(page);
      assert.deepEqual(placed.places.filter((p) => !p.shown).map((p) => p.id), [], `${label}: Start again whole`);
      assert.ok(await page.$eval('#notice', (e) => e.getBoundingClientRect().bottom <= innerHeight), `${label}: the notice`);
      await press(page, 'Enter');
      assertScreen(await shownScreen(page), golden.Title, `${label}: started again`);
      assert.equal(await place(), running, `${label}: started again`);
      await context.close();
    }
  });
});

describe('the README', () => {
  test('says how large the page is, compressed', () => {
    const said = /about (\d+) KB compressed/.exec(readFileSync(join(sourceRoot, 'README.md'), 'utf8'));
    assert.ok(said, 'the README gives the size');
    const size = gzipSync(readFileSync(pagePath), { level: 9 }).length / 1024;
    assert.ok(Math.abs(size - Number(said[1])) <= Number(said[1]) * 0.1, `${size.toFixed(1)} KB, said ${said[1]}`);
  });
});

// What the page says for a step, from the model: the step as the clock's
// level and the pulses counted, then the readout, and whether it is a
// momentary value of the ripple rather than the count.
const ClockLevels = ['high', 'falling', 'low', 'rising'];
function spoken(step) {
  const { value, count } = counterAt(step);
  const binary = value.toString(2).padStart(4, '0');
  const hex = value.toString(16).toUpperCase();
  const pulses = count === 1 ? '1 clock pulse' : `${count} clock pulses`;
  const ripple = value === count % 16 ? '' : `, a momentary ripple value, not the count of ${count % 16}`;
  return `Step ${step}: clock ${ClockLevels[step % 4]}, ${pulses} so far. ` +
    `Counter ${binary}, hexadecimal ${hex}, decimal ${value}${ripple}.`;
}

describe('announcements', () => {
  // Every change of the live region, with when it came.
  const watchLiveRegion = () => {
    window.said = [];
    addEventListener('DOMContentLoaded', () => {
      new MutationObserver(() => {
        window.said.push([document.getElementById('status').textContent, performance.now()]);
      }).observe(document.getElementById('status'), { childList: true, characterData: true, subtree: true });
    });
  };
  const said = (page) => page.evaluate(() => window.said.map(([text]) => text.trim()));
  const Pause = 450;

  test('the model speaks as the page should, in three literal cases', () => {
    assert.equal(spoken(10), 'Step 10: clock low, 3 clock pulses so far. Counter 0011, hexadecimal 3, decimal 3.');
    assert.equal(spoken(5), 'Step 5: clock falling, 2 clock pulses so far. ' +
      'Counter 0000, hexadecimal 0, decimal 0, a momentary ripple value, not the count of 2.');
    assert.equal(spoken(50), 'Step 50: clock low, 13 clock pulses so far. Counter 1101, hexadecimal D, decimal 13.');
  });

  test('a held key is announced once, when it is let go, with the step it reached', async () => {
    const { context, page } = await openPage(browser, { initScript: watchLiveRegion });
    await press(page, 'x');
    await sleep(Pause);
    const before = (await said(page)).length;
    let downs = 0;
    const start = Date.now();
    while (Date.now() - start < 1500) {
      await page.keyboard.down('ArrowRight');
      downs += 1;
      await sleep(30);
    }
    await page.keyboard.up('ArrowRight');
    const whileHeld = (await said(page)).length - before;
    await sleep(Pause);
    const all = await said(page);
    console.log(`announcements while Right was held 1.5 s (${downs} repeats): ${whileHeld}; after the pause: ${all.length - before - whileHeld}`);
    assert.equal(whileHeld, 0, 'nothing while the key repeats');
    // From step 0, past step 62 the walk goes on at step 1.
    const step = downs <= 62 ? downs : 1 + ((downs - 63) % 62);
    assert.deepEqual(all.slice(before), [spoken(step)]);
    await context.close();
  });

  test('each step, after a pause, says its clock, count and readout, also where the readout does not change', async () => {
    const { context, page } = await openPage(browser, { initScript: watchLiveRegion });
    // The title's own text, not a summary of it.
    await sleep(Pause);
    const title = (await said(page)).at(-1);
    assert.match(title, /CASCADIX/);
    assert.match(title, /A binary ripple up counter of four JK flip-flops, step by step/);
    assert.match(title, /Press: Esc key to Exit, any other key to continue/);
    assert.doesNotMatch(title, /[\u2500-\u259f]/, 'no line or block characters read out');
    // Steps 2 to 4 read the same; values 10 to 15 differ in hexadecimal
    // and decimal; 1, 5, 13 and 37 are ripple values.
    const steps = [0, 1, 2, 3, 4, 5, 10, 13, 37, 38, 42, 46, 50, 54, 58, 61, 62];
    let at = -1;
    for (const step of steps) {
      const count = (await said(page)).length;
      await press(page, at < 0 ? 'x' : 'Space', at < 0 ? 1 : step - at);
      at = step;
      await sleep(Pause);
      const now = await said(page);
      assert.equal(now.length, count + 1, `step ${step}: one announcement`);
      assert.equal(now.at(-1), spoken(step), `step ${step}`);
    }
    // The help line is there to be read, beside the screen, and only it;
    // once the program has left, nothing.
    const described = () => page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return document.getElementById(canvas.getAttribute('aria-describedby'))?.textContent;
    });
    assert.equal(await described(), 'ESCape, Space Bar or -> to Proceed, BS or <- Backup Brackenhallowmirefield.');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await sleep(Pause);
    assert.equal(await described(), '');
    await context.close();
  });
});
