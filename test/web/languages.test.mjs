// The page in the students' language: the language menu behind More, the
// screen's rows and the page's own texts in the language chosen, the
// address that names it (read on opening and kept current, a reload, a
// language the program has no translation for), Automatic from the
// browser's languages, the menu from the keyboard and on small windows, and
// the page's English markup against the table of texts.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { golden, launchBrowser, openPage, settle, shownScreen, sourceRoot } from './browser.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// Each language: the title's prompt (row 25, from column 13), the counter
// screen's help line (row 25, all 80 columns), and a few of the page's own
// texts: the Proceed button's label, More's name for a screen reader, the
// menu's Automatic, and the window's title.
const Languages = {
  en: {
    prompt: 'Press: Esc key to Exit, any other key to continue....',
    help: ' ESCape,  Space Bar or -> to Proceed,  BS or <- Backup   Brackenhallowmirefield ',
    proceed: 'Proceed ->',
    more: 'More: a link to this step, the table, the timing diagram and a picture to print',
    automatic: 'Automatic',
    title: 'CASCADIX: a four-bit ripple counter, step by step',
  },
  de: {
    prompt: 'Taste drücken: Esc zum Beenden, jede andere zum Weitermachen....',
    help: ' Esc: Titel,  Leertaste oder -> vor,  BS oder <- zurück  Brackenhallowmirefield ',
    proceed: 'Vor ->',
    more: 'Mehr: ein Link zu diesem Schritt, die Tabelle, das Zeitdiagramm und ein Bild zum Drucken',
    automatic: 'Automatisch',
    title: 'CASCADIX: ein Vier-Bit-Asynchronzähler, Schritt für Schritt',
  },
  es: {
    prompt: 'Pulse: Esc para salir, cualquier otra tecla para continuar....',
    help: ' Esc: título,  Espacio o -> avanzar,  BS o <- retroceder Brackenhallowmirefield ',
    proceed: 'Avanzar ->',
    more: 'Más: un enlace a este paso, la tabla, el diagrama de tiempos y una imagen para imprimir',
    automatic: 'Automático',
    title: 'CASCADIX: un contador asíncrono de cuatro bits, paso a paso',
  },
  fr: {
    prompt: 'Appuyez : Échap pour quitter, autre touche pour continuer....',
    help: ' Échap : titre,  Espace ou -> avancer,  BS ou <- reculer Brackenhallowmirefield ',
    proceed: 'Avancer ->',
    more: 'Plus : un lien vers ce pas, le tableau, le chronogramme et une image à imprimer',
    automatic: 'Automatique',
    title: 'CASCADIX : un compteur asynchrone de quatre bits, pas à pas',
  },
  it: {
    prompt: 'Premere: Esc per uscire, un altro tasto per continuare....',
    help: ' Esc: titolo,  Spazio o -> avanti,  BS o <- indietro     Brackenhallowmirefield ',
    proceed: 'Avanti ->',
    more: 'Altro: un link a questo passo, la tabella, il diagramma temporale e un\'immagine da stampare',
    automatic: 'Automatica',
    title: 'CASCADIX: un contatore asincrono a quattro bit, passo per passo',
  },
};
const Menu = ['Automatic', 'English', 'Deutsch', 'Español', 'Français', 'Italiano'];

const promptOf = (screen) => screen.characters[24].slice(12).trimEnd();
const helpOf = (screen) => screen.characters[24];

// What the page shows of itself besides the screen.
const pageTexts = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  title: document.title,
  proceed: document.getElementById('key-proceed').textContent,
  more: document.getElementById('more').getAttribute('aria-label'),
  automatic: document.querySelector('#language-menu option[value="auto"]').textContent,
  menu: [...document.getElementById('language-menu').options].map((o) => o.textContent),
  chosen: document.getElementById('language-menu').value,
}));

// Every text the markup names an entry for, as the page shows it now.
const markedTexts = (page) => page.evaluate(() => [
  ...[...document.querySelectorAll('[data-text]')].map((e) => [`${e.dataset.text}`, e.textContent]),
  ...[...document.querySelectorAll('[data-label]')]
    .map((e) => [`${e.dataset.label}${e.dataset.digit ?? ''}`, e.getAttribute('aria-label')]),
]);

async function addressIs(page, hash, label) {
  try {
    await page.waitForFunction((wanted) => location.hash === wanted, { timeout: 2000 }, hash);
  } catch {
    assert.equal(await page.evaluate(() => location.hash), hash, `${label}: the address`);
  }
}

async function openMore(page) {
  if (await page.$eval('#more', (e) => e.getAttribute('aria-expanded')) !== 'true') { await page.click('#more'); }
}

async function choose(page, code) {
  await openMore(page);
  await page.select('#language-menu', code);
  await settle(page);
}

describe('the language menu', () => {
  test('draws every row of the title and the counter screen in the language chosen, at the step shown', async () => {
    const { context, page, errors } = await openPage(browser, { hash: '#lang=en' });
    const english = await markedTexts(page);
    for (const [code, expected] of Object.entries(Languages)) {
      await choose(page, code);
      const title = await shownScreen(page);
      assert.equal(promptOf(title), expected.prompt, `${code}: the title's prompt`);
      assert.deepEqual(title.cursor, { row: 25, column: 13 + [...expected.prompt].length + 1 },
        `${code}: the cursor after the prompt`);
      assert.deepEqual(await pageTexts(page), { lang: code, menu: [expected.automatic, ...Menu.slice(1)], chosen: code,
        ...Object.fromEntries(['title', 'proceed', 'more', 'automatic'].map((k) => [k, expected[k]])) }, code);
      // Every text of the page is its language's, none left as it was.
      const shown = await markedTexts(page);
      if (code !== 'en') {
        const kept = shown.filter(([, text], i) => text === english[i][1]);
        assert.deepEqual(kept, [], `${code}: texts left in English`);
      }
      await page.keyboard.press('Enter');
      for (let i = 0; i < 10; ++i) { await page.keyboard.press('ArrowRight'); }
      await addressIs(page, code === 'en' ? '#step=10' : `#step=10&lang=${code}`, code);
      // Chosen again at step 10: the same step, drawn anew.
      await choose(page, code === 'en' ? 'de' : 'en');
      await choose(page, code);
      const counter = await shownScreen(page);
      assert.equal(helpOf(counter), expected.help, `${code}: the help line`);
      assert.deepEqual(counter.cursor, golden.Step10.cursor, `${code}: step 10's cursor`);
      if (code === 'en') { assert.deepEqual(counter.characters, golden.Step10.characters, 'English: step 10 whole'); }
      await page.keyboard.press('Escape');
      await settle(page);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('is reached with Tab after More\'s buttons and takes its arrow keys itself', async () => {
    const { context, page, errors } = await openPage(browser, { hash: '#step=5' });
    await openMore(page);
    await page.focus('#save-light');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'language-menu');
    await page.keyboard.press('ArrowDown');
    await settle(page);
    // English to Deutsch, and no step taken.
    await addressIs(page, '#step=5&lang=de', 'after ArrowDown');
    assert.equal(helpOf(await shownScreen(page)), Languages.de.help);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'language-menu', 'the menu keeps the keys');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the language in the address', () => {
  test('read in any order, kept current after a change and after a reload', async () => {
    const { context, page, errors } = await openPage(browser, { hash: '#lang=fr&predict&step=29' });
    await addressIs(page, '#step=29&predict&lang=fr', 'opened');
    let screen = await shownScreen(page);
    assert.equal(helpOf(screen), Languages.fr.help);
    assert.equal(screen.characters[23].slice(11).trimEnd(), 'Valeur après le pas suivant ? Tapez 0-F.', 'predict mode, in French');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr');
    await choose(page, 'de');
    await addressIs(page, '#step=29&predict&lang=de', 'German chosen');
    await page.reload();
    await page.waitForFunction(() => window.cascadixPage?.ready);
    screen = await shownScreen(page);
    assert.equal(helpOf(screen), Languages.de.help, 'after the reload');
    assert.equal((await pageTexts(page)).chosen, 'de', 'the menu after the reload');
    await addressIs(page, '#step=29&predict&lang=de', 'after the reload');
    // English, the default, is not written.
    await choose(page, 'en');
    await addressIs(page, '#step=29&predict', 'English chosen');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a language there is no translation for is left out: English, for a class', async () => {
    for (const hash of ['#lang=xx', '#lang=DE', '#lang=', '#lang=de-AT']) {
      const { context, page, errors } = await openPage(browser, { hash });
      const screen = await shownScreen(page);
      assert.deepEqual(screen.characters, golden.Title.characters, `${hash}: the title in English`);
      const texts = await pageTexts(page);
      assert.equal(texts.lang, 'en', hash);
      assert.equal(texts.chosen, 'en', hash);
      assert.equal(await page.$eval('#class-actions', (e) => e.hidden), false, `${hash}: the class's controls`);
      await addressIs(page, '', hash);
      assert.deepEqual(errors, []);
      await context.close();
    }
  });

  test('a page without one shows no menu and stays in English', async () => {
    const { context, page } = await openPage(browser, { languages: ['de-DE', 'de'] });
    assert.equal(await page.$eval('#language', (e) => e.checkVisibility()), false);
    assert.equal(promptOf(await shownScreen(page)), Languages.en.prompt);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    await context.close();
  });
});

describe('Automatic', () => {
  // The browser's languages, and the language Automatic shows for them: the
  // first there is a translation for, by its primary tag; English for none.
  const cases = [
    [['pt-BR', 'it-IT', 'de'], 'it'],
    [['es-419', 'fr'], 'es'],
    [['de-CH'], 'de'],
    [['pt-BR', 'ja'], 'en'],
  ];
  for (const [languages, code] of cases) {
    test(`with ${languages.join(', ')} shows ${code} and writes no language in the address`, async () => {
      const { context, page, errors } = await openPage(browser, { hash: '#step=3&lang=fr', languages });
      assert.deepEqual(await page.evaluate(() => navigator.languages), languages, 'the browser\'s languages');
      await choose(page, 'auto');
      await addressIs(page, '#step=3', 'Automatic');
      assert.equal(helpOf(await shownScreen(page)), Languages[code].help);
      const texts = await pageTexts(page);
      assert.equal(texts.lang, code);
      assert.equal(texts.chosen, 'auto');
      // Automatic stays chosen as the user steps.
      await page.keyboard.press('ArrowRight');
      await addressIs(page, '#step=4', 'a step later');
      assert.equal(helpOf(await shownScreen(page)), Languages[code].help, 'a step later');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('the menu on small windows', () => {
  // More's row with the menu, in the language of the longest labels: every
  // button and the menu in the window, below the screen, apart, and large
  // enough to touch; at 200 % zoom each can be scrolled to.
  const geometry = (page) => page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    return {
      window: { width: innerWidth, height: innerHeight },
      screen: box(document.getElementById('screen')),
      controls: [...document.querySelectorAll('button, select')].filter((e) => e.checkVisibility()).map(box),
    };
  });
  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

  test('a phone on its side', async () => {
    for (const code of ['es', 'fr']) {
      const { context, page } = await openPage(browser, {
        viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
        hash: `#step=28&lang=${code}`,
      });
      await openMore(page);
      await settle(page);
      const g = await geometry(page);
      assert.ok(g.controls.length >= 12, `${code}: the menu with the buttons`);
      for (const [i, c] of g.controls.entries()) {
        const label = `${code}: ${JSON.stringify(c)}`;
        assert.ok(c.left >= 0 && c.right <= g.window.width, `${label} in the window's width`);
        assert.ok(c.top >= g.screen.bottom - 0.5, `${label} below the screen`);
        assert.ok(c.bottom - c.top >= 44, `${label} large enough to touch`);
        assert.ok(g.controls.every((other, k) => k === i || !overlap(c, other)), `${label} apart`);
      }
      await context.close();
    }
  });

  test('at 200 % zoom', async () => {
    const { context, page } = await openPage(browser, {
      viewport: { width: 640, height: 400 }, deviceScaleFactor: 2, hash: '#step=28&predict&lang=es',
    });
    await openMore(page);
    await settle(page);
    const reachable = await page.evaluate(() => {
      const screen = document.getElementById('screen').getBoundingClientRect();
      return [...document.querySelectorAll('button, select')].filter((e) => e.checkVisibility()).map((e) => {
        e.scrollIntoView({ block: 'center' });
        const box = e.getBoundingClientRect();
        return box.left >= 0 && box.right <= innerWidth &&
          Math.min(box.bottom, innerHeight) - Math.max(box.top, screen.bottom) >= box.height / 2;
      });
    });
    assert.equal(reachable.length, 12);
    assert.ok(reachable.every(Boolean), `${reachable}`);
    await context.close();
  });
});

describe('the page\'s English', () => {
  // The table of texts as texts.h writes it: each "page ..." entry's name
  // and English.
  const source = (path) => readFileSync(join(sourceRoot, path), 'utf8');
  const table = new Map([...source('src/texts/texts.h')
    .matchAll(/\{TextId::\w+, "(page [^"]*)", "((?:[^"\\]|\\.)*)", \{TextFit::Free/g)]
    .map(([, name, english]) => [name, JSON.parse(`"${english}"`)]));

  test('the markup\'s texts are the table\'s English, and every entry is used', async () => {
    assert.ok(table.size >= 45, `the page's entries: ${table.size}`);
    const { context, page } = await openPage(browser);
    const marked = await page.evaluate(() => [
      ...[...document.querySelectorAll('[data-text]')].map((e) => [e.dataset.text, e.textContent]),
      ...[...document.querySelectorAll('[data-label]')]
        .map((e) => [e.dataset.label, e.getAttribute('aria-label'), e.dataset.digit]),
    ]);
    for (const [name, text, digit] of marked) {
      assert.ok(table.has(name), `${name}: an entry of the table`);
      const english = digit === undefined ? table.get(name) : table.get(name).replace('{digit}', digit);
      assert.equal(text, english, name);
    }
    // The script's own: each name it says is an entry, and each entry is
    // said or marked somewhere.
    const script = source('src/frontends/web/page.js');
    const said = new Set([...script.matchAll(/'(page [a-z ]+)'/g)].map(([, name]) => name));
    for (const name of said) { assert.ok(table.has(name), `page.js says ${name}: an entry of the table`); }
    const used = new Set([...said, ...marked.map(([name]) => name)]);
    assert.deepEqual([...table.keys()].filter((name) => !used.has(name)), [], 'entries nothing uses');
    await context.close();
  });
});
