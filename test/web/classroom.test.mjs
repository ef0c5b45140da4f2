// The page for a class: predict mode's switch and its guesses from the keys
// and from the digit buttons of a touch screen, what the screen reader says
// of a guess, links to a step (the address read on opening and kept current
// while the user steps, bad values, a reload, Back) and Copy link.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  button, firefox, golden, launchBrowser, openPage, pageUrl, savedFiles, settle, shownScreen, textOf, watchDownloads,
} from './browser.mjs';

const { Title, Step1, Step10 } = golden;

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
const beeps = (page) => page.evaluate(() => window.cascadixPage.beeps);
const focused = (page) => page.evaluate(() => document.activeElement.id);
const pressed = (page) => page.$eval('#predict-mode', (e) => e.getAttribute('aria-pressed'));
const PredictName = 'Predict: guess the readout before each step';
const CopyLinkName = "Copy link: the page's address at this step, to the clipboard";
const MoreName = 'More: a link to this step, the table, the timing diagram and a picture to print';

// Predict mode's line: row 24 from column 12, without its trailing blanks.
const Question = 'What will the readout show next? Type 0-F.';
const lineOf = (screen) => screen.characters[23].slice(11).trimEnd();

// Every row but predict mode's as the golden screen has it, and row 24's
// first eleven columns (the circuit's).
function assertBesideLine(actual, expected, label) {
  for (let r = 0; r < 25; ++r) {
    const [shown, wanted] = r === 23
      ? [actual.characters[r].slice(0, 11), expected.characters[r].slice(0, 11)]
      : [actual.characters[r], expected.characters[r]];
    assert.equal(shown, wanted, `${label}: characters of row ${r + 1}`);
    assert.equal(actual.attributes[r], expected.attributes[r], `${label}: attributes of row ${r + 1}`);
  }
}

function assertScreen(actual, expected, label) {
  assert.deepEqual(actual.characters, expected.characters, `${label}: characters`);
  assert.deepEqual(actual.attributes, expected.attributes, `${label}: attributes`);
  assert.deepEqual(actual.cursor, expected.cursor, `${label}: cursor`);
}

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) { await page.keyboard.press(key); }
}

// Waits for the address to name `hash` ('' for none), as the page sets it
// with each key.
async function addressIs(page, hash, label) {
  try {
    await page.waitForFunction((wanted) => location.hash === wanted, { timeout: 2000 }, hash);
  } catch {
    assert.equal(await page.evaluate(() => location.hash), hash, `${label}: the address`);
  }
}

// The live region once the keys have paused long enough for it to speak.
const readout = async (page) => {
  await sleep(450);
  return (await textOf(page, '#status')).trim();
};

describe('predict mode from the keys', () => {
  // From a link to step 28, the step before 7 ripples to 8: each row a key,
  // the address after it, predict mode's line, the beeps so far, and what
  // the live region says once the keys pause (where given).
  test('guesses right and wrong, steps without a guess, backups, a wrong key and a tally started afresh', async () => {
    const { context, page, errors } = await openPage(browser, { hash: '#step=28&predict' });
    assert.equal(lineOf(await shownScreen(page)), Question, 'opened at step 28');
    assert.equal(await pressed(page), 'true', 'the switch shows predict mode on');
    const Ripple29 = 'Step 29: clock falling, 8 clock pulses so far. Counter 0000, hexadecimal 0, decimal 0, ' +
      'a momentary ripple value, not the count of 8.';
    const walk = [
      ['0', '#step=29&predict', 'Yes. You said 0: it shows 0, rippling to 8. Right: 1 of 1.', 0,
        `${Ripple29} Yes. You said 0: it shows 0, rippling to 8. Right: 1 of 1.`],
      ['Backspace', '#step=28&predict', `${Question} Right: 1 of 1.`, 0],
      ['8', '#step=29&predict', 'No. You said 8: it shows 0, rippling to 8. Right: 1 of 2.', 0,
        `${Ripple29} No. You said 8: it shows 0, rippling to 8. Right: 1 of 2.`],
      ['Space', '#step=30&predict', `${Question} Right: 1 of 2.`, 0,
        `Step 30: clock low, 8 clock pulses so far. Counter 1000, hexadecimal 8, decimal 8. ${Question} Right: 1 of 2.`],
      ['ArrowLeft', '#step=29&predict', `${Question} Right: 1 of 2.`, 0],
      ['ArrowRight', '#step=30&predict', `${Question} Right: 1 of 2.`, 0],
      ['a', '#step=31&predict', 'No. You said A: it shows 8. Right: 1 of 3.', 0],
      ['g', '#step=31&predict', 'No. You said A: it shows 8. Right: 1 of 3.', 1],
      ['Escape', '#predict', '', 1],
      ['Enter', '#step=0&predict', Question, 1,
        `Step 0: clock high, 0 clock pulses so far. Counter 0000, hexadecimal 0, decimal 0. ${Question}`],
      ['Space', '#step=1&predict', Question, 1],
    ];
    for (const [key, hash, line, beepCount, spoken] of walk) {
      await press(page, key);
      const screen = await shownScreen(page);
      assert.equal(lineOf(screen), line, key);
      await addressIs(page, hash, key);
      assert.equal(await beeps(page), beepCount, `${key}: beeps`);
      if (spoken) { assert.equal(await readout(page), spoken, `${key}: said`); }
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a guess at the last step wraps, with the count reset\'s beep', async () => {
    const { context, page } = await openPage(browser, { hash: '#predict&step=62' });
    await press(page, '1');
    const screen = await shownScreen(page);
    assertBesideLine(screen, Step1, 'the wrap');
    assert.equal(lineOf(screen), 'No. You said 1: it shows 0, rippling to 1. Right: 0 of 1.');
    assert.equal(await beeps(page), 1);
    await addressIs(page, '#step=1&predict', 'the wrap');
    await context.close();
  });

  test('the switch turns predict mode on and off on the counter screen, and gives the keys back', async () => {
    const { context, page } = await openPage(browser, { hash: '#step=2' });
    assert.equal(lineOf(await shownScreen(page)), '', 'off by default');
    assert.equal(await pressed(page), 'false');
    const predict = await button(page, PredictName);
    assert.equal(await predict.evaluate((e) => e.textContent), 'Predict');
    await predict.click();
    assert.equal(await pressed(page), 'true');
    assert.equal(lineOf(await shownScreen(page)), Question, 'switched on');
    assert.equal(await focused(page), 'screen');
    await addressIs(page, '#step=2&predict', 'switched on');
    await press(page, '1');
    assert.equal(lineOf(await shownScreen(page)), 'Yes. You said 1: it shows 1. Right: 1 of 1.');
    await predict.click();
    assert.equal(await pressed(page), 'false');
    assert.equal(lineOf(await shownScreen(page)), '', 'switched off: the circuit\'s blanks');
    await addressIs(page, '#step=3', 'switched off');
    await press(page, '1');
    await settle(page);
    assert.equal(await beeps(page), 1, 'a digit is no key without predict mode');
    await addressIs(page, '#step=3', 'the digit');
    // Pressed from the keyboard, it keeps the focus; a new tally.
    await predict.focus();
    await press(page, 'Enter');
    assert.equal(await pressed(page), 'true');
    assert.equal(lineOf(await shownScreen(page)), Question, 'a new tally');
    assert.equal(await focused(page), 'predict-mode');
    await context.close();
  });
});

describe('links to a step', () => {
  test('the address opens its step and screen, or the title for a bad step, predict mode taken either way', async () => {
    // The address opened, the screen shown, predict mode, and the address
    // the page then keeps.
    const cases = [
      ['#step=10', Step10, 'false', '#step=10'],
      ['#step=63', Title, 'false', ''],
      ['#step=x', Title, 'false', ''],
      ['#step=-1', Title, 'false', ''],
      ['#step=', Title, 'false', ''],
      ['#step=99999999999', Title, 'false', ''],
      ['#step=63&predict', Title, 'true', '#predict'],
      ['#predict', Title, 'true', '#predict'],
    ];
    for (const [hash, expected, predict, kept] of cases) {
      const { context, page, errors } = await openPage(browser, { hash });
      assertScreen(await shownScreen(page), expected, hash);
      assert.equal(await pressed(page), predict, `${hash}: predict mode`);
      await addressIs(page, kept, hash);
      assert.equal(await beeps(page), 0, hash);
      if (predict === 'true') {
        await press(page, 'Enter');
        assert.equal(lineOf(await shownScreen(page)), Question, `${hash}: predict mode on the counter screen`);
      }
      assert.deepEqual(errors, [], hash);
      await context.close();
    }
  });

  test('the address follows the steps in place: a reload opens the same screen, Back leaves the page', async () => {
    const { context, page, errors } = await openPage(browser, { hash: '#step=7' });
    const entries = await page.evaluate(() => history.length);
    await press(page, 'Space', 3);
    await addressIs(page, '#step=10', 'three steps on');
    await page.reload();
    await page.waitForFunction(() => window.cascadixPage?.ready);
    assertScreen(await shownScreen(page), Step10, 'after the reload');
    assert.equal(await beeps(page), 0, 'a reload does not beep');
    // Held down for 250 repeats: 52 to the last step, the wrap to step 1,
    // 197 on from there.
    for (let i = 0; i < 250; ++i) { await page.keyboard.down('ArrowRight'); }
    await page.keyboard.up('ArrowRight');
    await addressIs(page, '#step=12', 'a held key');
    await press(page, 'Escape');
    await addressIs(page, '', 'the title');
    assert.equal(page.url(), pageUrl, 'nothing of the link is left on the title');
    await press(page, 'Escape');
    assert.equal(await page.evaluate(() => window.cascadixPage.state), 'ended');
    await press(page, 'x');
    assertScreen(await shownScreen(page), Title, 'started again');
    await press(page, 'Enter');
    await addressIs(page, '#step=0', 'the first step');
    assert.equal(await page.evaluate(() => history.length), entries, 'no history entries added');
    // Chromium's page has the blank page it was opened from before it;
    // Firefox's has none, so that there is nowhere to go back to.
    if (!firefox) {
      await page.goBack();
      assert.equal(page.url(), 'about:blank', 'Back leaves the page');
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('Start again follows the address: predict mode stays on', async () => {
    const { context, page } = await openPage(browser, { hash: '#predict&step=3' });
    await press(page, 'Escape', 2);
    await addressIs(page, '#predict', 'the program has left');
    await (await button(page, 'Start again: the program has left')).click();
    assertScreen(await shownScreen(page), Title, 'started again');
    assert.equal(await pressed(page), 'true');
    await press(page, 'Space');
    assert.equal(lineOf(await shownScreen(page)), Question);
    await context.close();
  });

  test('without a step or predict mode in its address the page has no buttons for a class and keeps its address', async () => {
    const { context, page } = await openPage(browser);
    await press(page, 'x');
    await press(page, 'Space', 10);
    await sleep(300);
    assert.equal(await button(page, PredictName), null);
    assert.equal(await button(page, MoreName), null);
    assert.equal(await button(page, CopyLinkName), null);
    assert.equal(page.url(), pageUrl);
    // An address edited by hand opens what it names, and brings them.
    await page.evaluate(() => { location.hash = '#predict&step=10'; });
    assertBesideLine(await shownScreen(page), Step10, 'the edited address');
    assert.equal(lineOf(await shownScreen(page)), Question);
    assert.notEqual(await button(page, PredictName), null);
    await addressIs(page, '#step=10&predict', 'the edited address');
    await context.close();
  });

  // The clipboard's writeText replaced by a recorder that accepts or
  // refuses; where it refuses, the copy command is refused too.
  const recordClipboard = (refuse) => {
    window.copied = [];
    navigator.clipboard.writeText = (text) => {
      window.copied.push(text);
      return refuse ? Promise.reject(new DOMException('no', 'NotAllowedError')) : Promise.resolve();
    };
    if (refuse) { document.execCommand = () => false; }
  };

  async function copyLink(page) {
    await page.evaluate(() => document.getElementById('copy-link').classList.remove('confirmed'));
    if (!await button(page, CopyLinkName)) { await (await button(page, MoreName)).click(); }
    await (await button(page, CopyLinkName)).click();
    await page.waitForFunction(() => document.getElementById('copy-link').classList.contains('confirmed'));
    return [await textOf(page, '#copy-link .confirmation'), await textOf(page, '#status')];
  }

  test('Copy link copies the address of the screen shown, and says so, or that it could not', async () => {
    const { context, page } = await openPage(browser, { hash: '#step=28&predict' });
    await page.evaluate(recordClipboard, false);
    // Each copy once the step is said, so that the two do not meet.
    await press(page, '0');
    await readout(page);
    assert.deepEqual(await copyLink(page), ['Copied', 'The link to step 29 is copied.']);
    assert.equal(await focused(page), 'screen');
    await press(page, 'Escape');
    await readout(page);
    assert.deepEqual(await copyLink(page), ['Copied', 'The link to the title screen is copied.']);
    assert.deepEqual(await page.evaluate(() => window.copied), [`${pageUrl}#step=29&predict`, `${pageUrl}#predict`]);
    await page.evaluate(recordClipboard, true);
    assert.deepEqual(await copyLink(page), ['Not copied', 'The link could not be copied.']);
    await context.close();
  });

  test('Copy link reaches the clipboard', { skip: firefox && 'Firefox over WebDriver BiDi grants no clipboard permission' }, async () => {
    const { context, page } = await openPage(browser, { hash: '#step=0', permissions: ['clipboard-read', 'clipboard-write'] });
    await press(page, 'Space', 5);
    await readout(page);
    assert.deepEqual(await copyLink(page), ['Copied', 'The link to step 5 is copied.']);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), `${pageUrl}#step=5`);
    await context.close();
  });
});

describe('predict mode on a touch screen', () => {
  // The digit buttons' boxes and the other buttons', the screen's, the
  // window's and the cells', in CSS pixels.
  const geometry = (page) => page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    const shown = (e) => !e.closest('[hidden]');
    return {
      window: { width: innerWidth, height: innerHeight },
      screen: box(document.getElementById('screen')),
      cell: window.cascadixPage.cellSize,
      digits: [...document.querySelectorAll('#digits button')].filter(shown).map(box),
      others: [...document.querySelectorAll('button:not([data-digit])')].filter(shown).map(box),
    };
  });

  // Every shown button in the window, below the screen, apart from the
  // others and large enough to touch.
  function assertUncrowded(g, label) {
    const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const all = [...g.digits, ...g.others];
    for (const [i, d] of all.entries()) {
      assert.ok(d.left >= 0 && d.right <= g.window.width && d.bottom <= g.window.height, `${label}: a button in the window`);
      assert.ok(d.top >= g.screen.bottom, `${label}: a button below the screen`);
      assert.ok(all.every((other, k) => k === i || !overlap(d, other)), `${label}: buttons apart`);
    }
    for (const d of g.digits) {
      assert.ok(d.bottom - d.top >= 44 && d.right - d.left >= 32, `${label}: a digit large enough to touch, ${JSON.stringify(d)}`);
    }
    for (const b of g.others) {
      assert.ok(b.bottom - b.top >= 44 && b.right - b.left >= 80, `${label}: a button large enough to touch, ${JSON.stringify(b)}`);
    }
  }

  // Every shown button, scrolled into view within the strip, lies whole in
  // the window and below the screen.
  const everyButtonReachable = (page) => page.evaluate(() => {
    const screenBottom = document.getElementById('screen').getBoundingClientRect().bottom;
    return [...document.querySelectorAll('#controls button')].filter((b) => !b.closest('[hidden]')).every((b) => {
      b.scrollIntoView({ block: 'nearest' });
      const r = b.getBoundingClientRect();
      return r.top >= screenBottom - 0.5 && r.bottom <= innerHeight + 0.5 && r.left >= 0 && r.right <= innerWidth + 0.5;
    });
  });

  test('the sixteen digits send their keys, in one row or two, and crowd nothing', async () => {
    // Window, pixel ratio, rows of digits: a phone on its side and upright,
    // and a tablet at 200 % zoom.
    const sizes = [
      ['phone on its side', { width: 844, height: 390 }, 3, 1],
      ['phone upright', { width: 390, height: 844 }, 3, 2],
      ['tablet at 200 %', { width: 640, height: 400 }, 2, 1],
    ];
    for (const [label, viewport, deviceScaleFactor, rows] of sizes) {
      const { context, page } = await openPage(browser, {
        viewport, deviceScaleFactor, hasTouch: true, isMobile: true, hash: '#step=28&predict',
      });
      await settle(page);
      const g = await geometry(page);
      assert.equal(g.digits.length, 16, label);
      const tops = [...new Set(g.digits.map((d) => Math.round(d.top)))];
      assert.equal(tops.length, rows, `${label}: rows of digits`);
      assertUncrowded(g, label);
      const digitWidth = Math.min(...g.digits.map((d) => d.right - d.left));
      console.log(`${label}: digits ${digitWidth.toFixed(1)} CSS px wide, cells ${g.cell.width / g.cell.ratio} CSS px wide`);
      const eight = await button(page, 'Guess 8');
      assert.equal(await eight.evaluate((e) => e.textContent), '8');
      await eight.tap();
      assert.equal(lineOf(await shownScreen(page)), 'No. You said 8: it shows 0, rippling to 8. Right: 0 of 1.', label);
      await (await button(page, 'Guess 8')).tap();
      assert.equal(lineOf(await shownScreen(page)), 'Yes. You said 8: it shows 8. Right: 1 of 2.', label);
      await addressIs(page, '#step=30&predict', label);
      // More's row too, with the digits.
      await (await button(page, MoreName)).tap();
      await settle(page);
      const more = await geometry(page);
      assert.equal(more.others.length, 11, `${label}: More's four buttons shown`);
      // More's row may take the strip past half the window, where the strip
      // scrolls: each button is then in the window once scrolled to.
      assert.ok(await everyButtonReachable(page), `${label}, More open: every button reachable`);
      await (await button(page, MoreName)).tap();
      await settle(page);
      // Switched off, the digits go and the screen has their room.
      await (await button(page, PredictName)).tap();
      await settle(page);
      const off = await geometry(page);
      assert.equal(off.digits.length, 0, `${label}: no digits without predict mode`);
      assert.ok(off.cell.height >= g.cell.height, `${label}: the screen no smaller`);
      await context.close();
    }
  });

  test('with a mouse and keyboard the digits stay hidden in predict mode', async () => {
    const { context, page } = await openPage(browser, { hash: '#step=28&predict' });
    assert.equal((await geometry(page)).digits.length, 0);
    await context.close();
  });
});

describe('More', () => {
  // The readout's vector at each time of a value change dump, from its
  // "#time" and "bN r" lines.
  function readoutAt(vcd, times) {
    const values = new Map();
    let time = 0;
    let value = null;
    for (const line of vcd.split('\n')) {
      if (/^#\d+$/.test(line)) {
        for (let t = time; t < Number(line.slice(1)); ++t) { values.set(t, value); }
        time = Number(line.slice(1));
      }
      const bits = /^b([01]{4}) r$/.exec(line);
      if (bits) { value = bits[1]; }
    }
    values.set(time, value);
    return times.map((t) => values.get(t));
  }

  test('from the keyboard it shows a link, the table, the timing diagram and a light picture', async () => {
    const { context, page, errors } = await openPage(browser, { hash: '#step=29', initScript: watchDownloads });
    const more = await page.$('#more');
    await more.focus();
    await press(page, 'Enter');
    assert.equal(await more.evaluate((e) => e.getAttribute('aria-expanded')), 'true');
    assert.equal(await focused(page), 'more');
    await press(page, 'Tab');
    assert.equal(await focused(page), 'copy-link');
    for (const name of ['Table: every step as a CSV file', 'Timing: the timing diagram as a VCD file',
      'Light picture: the screen in dark ink on white, for printing, as an SVG file']) {
      await (await button(page, name)).click();
      assert.equal(await focused(page), 'screen', `${name}: the screen has the keys after it`);
    }
    await press(page, 'Escape');
    await (await button(page, 'Light picture: the screen in dark ink on white, for printing, as an SVG file')).click();
    const files = await savedFiles(page);
    assert.deepEqual(files.map(([name]) => name),
      ['cascadix-table.csv', 'cascadix-timing.vcd', 'cascadix-step-29-light.svg', 'cascadix-title-light.svg']);
    const [[, csv], [, vcd], [, light], [, lightTitle]] = files;
    // The counter's table: a header and the 63 steps, a few written out.
    const rows = csv.split('\r\n');
    assert.equal(rows[0], 'step,clock,Q1,Q2,Q3,Q4,binary,hexadecimal,decimal,clock count,momentary');
    assert.equal(rows.length, 65, 'CRLF after each of 64 rows');
    assert.equal(rows[5], '4,high,high,low,low,low,0001,1,1,1,no');
    assert.equal(rows[30], '29,falling,falling,falling,falling,rising,0000,0,0,8,yes');
    assert.equal(rows[63], '62,low,low,low,low,low,0000,0,0,16,no');
    // The dump: 7 at step 28, 0 on the way to 8 at step 29, 8 at step 30.
    assert.match(vcd, /^\$version cascadix /);
    assert.deepEqual(readoutAt(vcd, [28, 29, 30, 62]), ['0111', '0000', '1000', '0000']);
    // Ink on paper: a white ground, black glyphs.
    for (const svg of [light, lightTitle]) {
      assert.match(svg, /^<\?xml[^>]*>\n<svg [^>]*>\n<rect width="800" height="500" fill="#ffffff"\/>/);
      assert.match(svg, /fill="#000000"/);
    }
    assert.notEqual(light, lightTitle);
    // Pressed again, More hides its row.
    await (await button(page, 'More: a link to this step, the table, the timing diagram and a picture to print')).click();
    assert.equal(await button(page, CopyLinkName), null);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('at 200 % zoom every button of the page for a class can be scrolled to', async () => {
    for (const [width, height] of [[1280, 800], [1920, 1080]]) {
      const { context, page } = await openPage(browser, {
        viewport: { width: width / 2, height: height / 2 }, deviceScaleFactor: 2, hash: '#step=28&predict',
      });
      await page.click('#more');
      await settle(page);
      const reachable = await page.evaluate(() => {
        const screen = document.getElementById('screen').getBoundingClientRect();
        return [...document.querySelectorAll('button:not([hidden])')].map((b) => {
          b.scrollIntoView({ block: 'center' });
          const box = b.getBoundingClientRect();
          return Math.min(box.bottom, innerHeight) - Math.max(box.top, screen.bottom) >= box.height / 2;
        });
      });
      assert.equal(reachable.length, 11, `${width}x${height}`);
      assert.ok(reachable.every(Boolean), `${width}x${height} at 200 %: ${reachable}`);
      await context.close();
    }
  });
});
