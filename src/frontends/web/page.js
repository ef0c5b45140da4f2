// The page's script: loads the inlined WebAssembly program, turns key presses
// and button taps into PC key codes for it, and paints the cells each frame
// changes onto a canvas of whole device-pixel cells in the core's colours,
// with the line and block glyphs drawn as the core's rectangles so that they
// join across cells at every size;
// saves the screen as the core's SVG picture or copies it as the core's text.
// For a class: predict mode's switch and digit buttons, the language menu,
// and an address that names the step shown, read on opening and kept current.
// The page's own words come from the program's table of texts, in the
// language the screen is drawn in.
// The screen's size, the layout of the cells and runs in the module's memory
// and the names of its states come from the module's own description.
'use strict';
(function () {
  // From the module's description, once it has loaded: the rows and columns,
  // the row of the key help, where each field of a run, a cell and a glyph
  // rectangle lies, the state names and the colours of Normal and Reverse.
  let Rows = 0;
  let Columns = 0;
  let CellCount = 0;
  let HelpLineRow = 0;
  let Run = null;
  let Cell = null;
  let Shape = null;
  let GlyphCodes = 0;
  let State = [];
  let Languages = [];  // each language's code and own name, English first
  let Attributes = null;
  // A cell is 9 by 16, as on the PC's text screen, in whole device pixels.
  const CellAspect = 9 / 16;
  const FontFamily = '"DejaVu Sans Mono", "Liberation Mono", Consolas, monospace';

  // Keys the program takes by name, as the core names them and gives their
  // codes (a character code, or 0 and a scan code); any other single
  // character is its code page 437 code.  The browser's names where they are
  // not the core's, and the keys the browser keeps: Tab moves between the
  // buttons, F5 reloads, F11 is full screen, F12 the developer tools.
  const CoreNames = {
    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Escape: 'Esc',
  };
  const BrowserKeys = ['Tab', 'F5', 'F11', 'F12'];
  // The touch buttons, with the keys of the help line's words.
  const ButtonKeys = { backup: 'Backspace', proceed: 'Space', escape: 'Esc', restart: 'Enter' };
  // Presenter remotes send PageDown and PageUp: on the page they are the
  // Proceed and Backup buttons' keys.
  const RemoteKeys = { PageDown: ButtonKeys.proceed, PageUp: ButtonKeys.backup };
  // What "<- Backup" says it does: on the title it goes on, as any key does.
  const BackupLabels = { title: 'page backup title', other: 'page backup step' };
  // The bell's flash: short, and never more than three a second (a flash
  // starts at most once in FlashGap), so that a held key is no strobe.
  const FlashLength = 150;
  const FlashGap = 400;
  // Narrower cells than this (CSS pixels) cannot be read: a window held
  // upright is asked to turn.
  const LegibleCellWidth = 7;
  // Text smaller than this (CSS pixels) is hard to read: the page says for
  // a while what makes it larger.
  const ComfortableTextSize = 10;
  const HintLength = 8000;
  // The buttons' strip gets its whole height up to this share of the
  // window; taller (zoomed far in), it gets this share and scrolls.
  const StripShare = 0.5;
  // The live region waits for the keys to pause this long (ms).
  const AnnouncePause = 300;

  const canvas = document.getElementById('screen');
  const area = document.getElementById('screen-area');
  const notice = document.getElementById('notice');
  const hint = document.getElementById('hint');
  const pageBox = document.getElementById('page');
  const controls = document.getElementById('controls');
  const bellMark = document.getElementById('bell');
  const backupButton = document.getElementById('key-backup');
  const status = document.getElementById('status');
  const screenText = document.getElementById('screen-text');
  const restartButton = document.getElementById('key-restart');
  const screenActions = document.getElementById('screen-actions');
  const copyButton = document.getElementById('copy-text');
  const copyConfirmation = copyButton.querySelector('.confirmation');
  const keyButtons = document.getElementById('keys').querySelectorAll('[data-key]:not([hidden])');
  const classActions = document.getElementById('class-actions');
  const predictButton = document.getElementById('predict-mode');
  const digitPad = document.getElementById('digits');
  const linkButton = document.getElementById('copy-link');
  const moreButton = document.getElementById('more');
  const moreActions = document.getElementById('more-actions');
  const linkConfirmation = linkButton.querySelector('.confirmation');
  const languageBox = document.getElementById('language');
  const languageMenu = document.getElementById('language-menu');
  const context = canvas.getContext('2d', { alpha: false });

  // What the canvas shows, cell by cell, as the program's frames left it.
  let shown = null;
  const glyphs = [];
  const codeOf = new Map();
  // From the core: the sixteen colours, and at the cell size, the rectangles
  // of each code's line or block glyph.
  let palette = [];
  let shapes = null;
  const namedKeys = new Map();  // the core's name of a key: [code, scan code]
  let program = null;
  let memory = null;
  let cursor = -1;
  let state = 'title';
  let size = null;
  let framePending = false;
  let keysSinceFrame = false;
  let announced = '';
  let announceTimer = 0;
  let lastKeyAt = -Infinity;
  let audio = null;
  let confirmationTimer = 0;
  let lastFlash = -Infinity;
  let failure = '';
  let hintTimer = 0;
  let hintShownAt = null;
  const touchScreen = matchMedia('(pointer: coarse)');
  const reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');
  const printing = matchMedia('print');

  // For tests and benchmarks: what the page shows and what it has done.
  const page = {
    ready: false,
    beeps: 0,
    frames: 0,
    get state() { return state; },
    get cursor() {
      return cursor < 0 ? null : { row: Math.floor(cursor / Columns) + 1, column: cursor % Columns + 1 };
    },
    get cellSize() {
      return size && { width: size.width, height: size.height, ratio: size.ratio, fontSize: size.fontSize };
    },
    shownRows() {
      const rows = [];
      for (let r = 0; r < Rows; ++r) {
        let text = '';
        for (let c = 0; c < Columns; ++c) { text += glyphs[shown.characters[r * Columns + c]]; }
        rows.push(text);
      }
      return rows;
    },
    // '.' Normal, 'R' Reverse, '?' any other pair, as the canvas shows them.
    shownAttributes() {
      const rows = [];
      const shows = (i, attribute) => shown.foreground[i] === attribute.foreground &&
        shown.background[i] === attribute.background;
      for (let r = 0; r < Rows; ++r) {
        let text = '';
        for (let c = 0; c < Columns; ++c) {
          const i = r * Columns + c;
          text += shows(i, Attributes.normal) ? '.' : shows(i, Attributes.reverse) ? 'R' : '?';
        }
        rows.push(text);
      }
      return rows;
    },
  };
  window.cascadixPage = page;

  // --- Painting -------------------------------------------------------------

  // The room is the window less the buttons below, at their height in CSS
  // pixels, so that they show whole at any system scaling and at browser
  // zoom up to 200 % (the page cannot tell the two apart).  Zoomed in
  // further, they may take no more than a share of the window, and the
  // strip scrolls.
  function measure() {
    const ratio = window.devicePixelRatio || 1;
    const buttons = controls.getBoundingClientRect().height;
    // The window's width as laid out, in fractions of a CSS pixel: at 150 %
    // a whole number of CSS pixels is a device pixel short.
    const roomWidth = Math.round(document.documentElement.getBoundingClientRect().width * ratio);
    const strip = Math.min(buttons, window.innerHeight * StripShare);
    const roomHeight = Math.max(0, Math.floor((window.innerHeight - strip) * ratio));
    // What the buttons leave, at their size: the screen is centred in it
    // when it fits there.
    const spareHeight = Math.max(0, Math.floor((window.innerHeight - buttons) * ratio));
    let width = Math.floor(Math.min(roomWidth / Columns, (roomHeight / Rows) * CellAspect));
    width = Math.max(width, 1);
    const height = Math.max(1, Math.min(Math.round(width / CellAspect), Math.floor(roomHeight / Rows)));
    const fontSize = Math.max(1, Math.floor(Math.min(height * 0.9, width / 0.61)));
    return {
      ratio, width, height, fontSize, roomWidth, roomHeight, spareHeight,
      font: `${fontSize}px ${FontFamily}`,
      baseline: Math.round((height + fontSize * 0.52) / 2),
    };
  }

  function layout() {
    // A printed page shows the canvas as it is: a new size would clear it.
    // Nothing is laid out before the module has said how large the screen is.
    if (printing.matches || !shown) { return; }
    const next = measure();
    if (size && next.width === size.width && next.height === size.height &&
        next.ratio === size.ratio && next.roomWidth === size.roomWidth &&
        next.roomHeight === size.roomHeight && next.spareHeight === size.spareHeight) {
      return;
    }
    size = next;
    shapes = null;
    showNotice();
    showHint();
    canvas.width = size.width * Columns;
    canvas.height = size.height * Rows;
    canvas.style.width = `${canvas.width / size.ratio}px`;
    canvas.style.height = `${canvas.height / size.ratio}px`;
    // Whole device pixels from the room's corner, so that no cell is resampled.
    canvas.style.left = `${Math.floor((size.roomWidth - canvas.width) / 2) / size.ratio}px`;
    const areaHeight = Math.max(canvas.height, size.spareHeight);
    area.style.height = `${areaHeight / size.ratio}px`;
    canvas.style.top = `${Math.floor((areaHeight - canvas.height) / 2) / size.ratio}px`;
    // A resized canvas has lost its picture: the next frame paints every cell.
    if (program) {
      program._cascadixInvalidate();
      requestFrame();
    }
  }

  // Each code's rectangles at the cell size, as views of the core's table.
  function readShapes() {
    const at = program._cascadixGlyphShapes(size.width, size.height);
    const first = new Int32Array(memory.buffer, at, GlyphCodes + 1);
    const rects = new Int32Array(memory.buffer, at + first.byteLength, first[GlyphCodes] * Shape.fields);
    return Array.from(first.subarray(0, GlyphCodes),
      (from, code) => rects.slice(from * Shape.fields, first[code + 1] * Shape.fields));
  }

  function paintCell(index) {
    const left = (index % Columns) * size.width;
    const top = Math.floor(index / Columns) * size.height;
    const code = shown.characters[index];
    const glyph = glyphs[code];
    const rects = shapes[code];
    context.fillStyle = palette[shown.background[index]];
    context.fillRect(left, top, size.width, size.height);
    context.fillStyle = palette[shown.foreground[index]];
    if (rects.length > 0) {
      for (let i = 0; i < rects.length; i += Shape.fields) {
        context.globalAlpha = rects[i + Shape.quarters] / 4;
        context.fillRect(left + rects[i + Shape.x], top + rects[i + Shape.y],
          rects[i + Shape.width], rects[i + Shape.height]);
      }
      context.globalAlpha = 1;
    } else if (glyph !== ' ') {
      context.save();
      context.beginPath();
      context.rect(left, top, size.width, size.height);
      context.clip();
      context.fillText(glyph, left + size.width / 2, top + size.baseline);
      context.restore();
    }
    if (index === cursor) {
      const thickness = Math.max(2, Math.round(size.height / 8));
      context.fillRect(left, top + size.height - thickness, size.width, thickness);
    }
  }

  function frame() {
    framePending = false;
    shapes ??= readShapes();
    context.font = size.font;
    context.textAlign = 'center';
    context.textBaseline = 'alphabetic';
    const runCount = program._cascadixFrame();
    const runs = new Int32Array(memory.buffer, program._cascadixRuns(), runCount * Run.fields);
    const cells = new Uint8Array(memory.buffer, program._cascadixCells(), CellCount * Cell.fields);
    const oldCursor = cursor;
    cursor = program._cascadixCursor();
    for (let r = 0; r < runCount; ++r) {
      const run = r * Run.fields;
      const row = runs[run + Run.row] - 1;
      for (let c = runs[run + Run.first] - 1; c < runs[run + Run.last]; ++c) {
        const i = row * Columns + c;
        const cell = i * Cell.fields;
        shown.characters[i] = cells[cell + Cell.character];
        shown.foreground[i] = cells[cell + Cell.foreground];
        shown.background[i] = cells[cell + Cell.background];
        paintCell(i);
      }
    }
    if (oldCursor !== cursor) {
      if (oldCursor >= 0) { paintCell(oldCursor); }
      if (cursor >= 0) { paintCell(cursor); }
    }
    const beeps = program._cascadixTakeBeeps();
    if (beeps > 0) { bell(beeps); }
    // A repaint after a resize is no step, and says nothing new.
    showState(runCount > 0 && keysSinceFrame);
    keysSinceFrame = false;
    page.frames += 1;
    // Ready once the first screen is painted: the title, or the step a link
    // opened the page at.
    if (!page.ready) {
      page.ready = true;
      if (state === 'title') { performance.mark('cascadix-title'); }
    }
  }

  function requestFrame() {
    if (!framePending) {
      framePending = true;
      requestAnimationFrame(frame);
    }
  }

  // --- What the page says besides the cells ----------------------------------

  function showState(changed) {
    state = State[program._cascadixState()];
    const ended = state === 'ended';
    if (ended === restartButton.hidden) { showEnded(ended); }
    showClassActions();
    backupButton.setAttribute('aria-label', say(BackupLabels[state === 'title' ? 'title' : 'other']));
    showNotice();
    if (changed || !announced) {
      // The screen's words for a screen reader: the title's text, or the
      // counter screen's help line.
      screenText.textContent = state === 'title' ? screenWords(0, Rows) : state === 'main' ? screenWords(HelpLineRow - 1, HelpLineRow) : '';
      announceSoon();
    }
  }

  // The program has left, or runs again: Start again in the key buttons'
  // place.  The strip keeps the height it had while the program ran, so
  // that the screen keeps its size and place, and the focus on a button
  // that hides goes to what takes its place: Start again, or the screen.
  function showEnded(ended) {
    controls.style.minHeight = ended ? `${controls.getBoundingClientRect().height}px` : '';
    pageBox.classList.toggle('ended', ended);
    const focused = document.activeElement;
    const ringShown = focused?.matches(':focus-visible') ?? false;
    restartButton.hidden = !ended;
    for (const button of keyButtons) { button.hidden = ended; }
    screenActions.hidden = ended;
    if (focused?.closest('[hidden]')) {
      (ended ? restartButton : canvas).focus({ preventScroll: true, focusVisible: ringShown });
    }
  }

  // The live region speaks once the keys pause, so that a held key is one
  // announcement of where it stopped, not one for each step it passed.
  function announceSoon() {
    clearTimeout(announceTimer);
    announceTimer = setTimeout(() => {
      const wait = lastKeyAt + AnnouncePause - performance.now();
      if (wait > 0) {
        announceSoon();
        return;
      }
      let text = spokenState();
      // A step that reads the same as the last one is still announced.
      if (text === announced.trimEnd()) { text += announced.endsWith('\u00a0') ? '' : '\u00a0'; }
      announced = text;
      status.textContent = text;
    }, Math.max(0, lastKeyAt + AnnouncePause - performance.now()));
  }

  function spokenState() {
    if (state === 'title') { return `${say('page title screen')} ${screenText.textContent}`; }
    if (state === 'ended') { return say('page ended spoken'); }
    return readString(program._cascadixAnnouncement());
  }

  // The words of rows first to last (from 0) as the screen shows them, each
  // row a sentence; the line and block characters are left out.
  function screenWords(first, last) {
    const sentences = [];
    for (let r = first; r < last; ++r) {
      let text = '';
      for (let c = 0; c < Columns; ++c) {
        const code = shown.characters[r * Columns + c];
        text += code < 128 ? glyphs[code] : ' ';
      }
      text = text.replace(/\s+/g, ' ').trim();
      if (text) { sentences.push(/[.!?:]$/.test(text) ? text : `${text}.`); }
    }
    return sentences.join(' ');
  }

  // Under the screen: that the program has left, or in a narrow window held
  // upright, that turning it makes the screen legible.
  function showNotice() {
    let text = '';
    if (failure) {
      text = failure;
    } else if (state === 'ended') {
      text = say('page ended notice');
    } else if (asksToTurn()) {
      text = say('page turn');
    }
    if (notice.textContent !== text) { notice.textContent = text; }
  }

  function asksToTurn() {
    return size && size.width / size.ratio < LegibleCellWidth && window.innerHeight > window.innerWidth;
  }

  function smallText() {
    return size && size.fontSize / size.ratio < ComfortableTextSize;
  }

  // A tap on a touch screen can ask for full screen where the browser has it.
  function offersFullScreen() {
    return touchScreen.matches && document.fullscreenEnabled && !document.fullscreenElement;
  }

  // Over the screen, for a few seconds after the text has become small (a
  // window held upright is asked to turn instead): what makes it larger.
  function showHint() {
    const key = size && `${size.fontSize}/${size.ratio}/${offersFullScreen()}`;
    if (!smallText() || asksToTurn()) {
      hideHint();
      hintShownAt = null;
      return;
    }
    if (key === hintShownAt) { return; }
    hintShownAt = key;
    if (offersFullScreen()) {
      hint.textContent = say('page hint full screen');
    } else if (touchScreen.matches) {
      hint.textContent = say('page hint touch');
    } else {
      hint.textContent = say('page hint window');
    }
    clearTimeout(hintTimer);
    hintTimer = setTimeout(hideHint, HintLength);
  }

  function hideHint() {
    clearTimeout(hintTimer);
    hint.textContent = '';
  }

  // One of the page's texts in the language shown, its marks ("{step}")
  // filled with the values given.
  function say(name, values = {}) {
    let said = texts[name];
    for (const [mark, value] of Object.entries(values)) {
      if (value !== undefined) { said = said.replaceAll(`{${mark}}`, String(value)); }
    }
    return said;
  }

  function readString(pointer) {
    const bytes = new Uint8Array(memory.buffer, pointer);
    return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
  }

  // A short tone, once the page has been touched or typed on (browsers allow
  // sound only then), and a brief flash for a muted room: one for all the
  // beeps of a frame, and one for a burst of beeps.  Where the user asks for
  // less motion, a mark beside the screen lights instead.
  function bell(count) {
    page.beeps += count;
    if (performance.now() - lastFlash >= FlashGap) {
      lastFlash = performance.now();
      const flashed = reducedMotion.matches ? bellMark : canvas;
      flashed.classList.add('flash');
      setTimeout(() => flashed.classList.remove('flash'), FlashLength);
    }
    if (!audio || audio.state !== 'running') { return; }
    const now = audio.currentTime;
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 880;
    volume.gain.setValueAtTime(0.08, now);
    volume.gain.exponentialRampToValueAtTime(0.001, now + 0.12);
    tone.connect(volume).connect(audio.destination);
    tone.start(now);
    tone.stop(now + 0.13);
  }

  function wakeAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) { return; }
    if (!audio) { audio = new Context(); }
    if (audio.state === 'suspended') { audio.resume(); }
  }

  // --- Saving and copying the screen ----------------------------------------

  // A copy of the string an export function left in the module's memory.
  function exportedBytes(pointer) {
    return new Uint8Array(memory.buffer, pointer, program._cascadixExportLength()).slice();
  }

  // The screen as it is now, as the core draws it in SVG, downloaded as a
  // file named for the step it shows.
  function savePicture() {
    const svg = exportedBytes(program._cascadixScreenSvg());
    const step = program._cascadixStep();
    const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = step >= 0 ? `cascadix-step-${step}.svg` : 'cascadix-title.svg';
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    // The download has its own hold on the file by the time this runs.
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The screen's characters onto the clipboard, through the clipboard API or,
  // where that is missing or refused (as it can be from file://), through a
  // selected text area and the copy command.
  function copyText() {
    const text = new TextDecoder().decode(exportedBytes(program._cascadixScreenText()));
    const copied = navigator.clipboard?.writeText
      ? navigator.clipboard.writeText(text).then(() => true, () => copyThroughSelection(text))
      : Promise.resolve(copyThroughSelection(text));
    copied.then(confirmCopy);
  }

  function copyThroughSelection(text) {
    const focused = document.activeElement;
    const scratch = document.createElement('textarea');
    scratch.value = text;
    scratch.readOnly = true;
    scratch.className = 'copy-source';
    document.body.append(scratch);
    scratch.focus({ preventScroll: true });
    scratch.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch {
      copied = false;
    }
    scratch.remove();
    focused?.focus({ preventScroll: true });
    return copied;
  }

  // Shown for a moment in the button's place of its label, and said once.
  function confirmCopy(copied) {
    copyConfirmation.textContent = say(copied ? 'page copied' : 'page not copied');
    copyButton.classList.add('confirmed');
    clearTimeout(confirmationTimer);
    confirmationTimer = setTimeout(() => copyButton.classList.remove('confirmed'), 2000);
    status.textContent = say(copied ? 'page text copied' : 'page text not copied');
  }

  // A click with the pointer gives the keys back to the screen; a button
  // pressed from the keyboard (a click of detail 0) keeps the focus.
  function focusScreenAfter(event) {
    // The language menu and its label keep the focus while the menu is open.
    if (event.target.closest?.('#language')) { return; }
    if (event.detail > 0) { canvas.focus({ preventScroll: true }); }
  }

  const ScreenActions = { 'save-picture': savePicture, 'copy-text': copyText };
  for (const [id, action] of Object.entries(ScreenActions)) {
    document.getElementById(id).addEventListener('click', (event) => {
      if (program) { action(); }
      focusScreenAfter(event);
    });
  }

  // --- For a class: predict mode and links to a step -------------------------

  // The page's address names the screen it shows: "#step=N" while the
  // counter screen shows step N, "predict" while predict mode is on,
  // "lang=de" while a language other than English is chosen, joined by "&"
  // ("#step=29&predict&lang=de"); it is read in any order.  A step that is
  // not digits is left out here, and one past the last step the program
  // refuses: either way the page opens at the title; a language the program
  // has no code for is left out too (English).  An address with any part
  // opens the page for a class: it shows the Predict switch, Copy link and
  // the language menu, and keeps its address current.  Without one the
  // page, its buttons and its address stay as they were.
  let forClass = false;
  let linkTimer = 0;
  // The menu's choice: a language's code, or 'auto' for the first of the
  // browser's languages that there is a translation for.  English, the
  // default, is not written in the address, nor is Automatic, whose
  // language is the reader's, not the link's.
  let languageChoice = 'en';
  let texts = null;  // the page's texts in the language shown, by name
  let textsLanguage = 'en';  // the language the page's markup shows its texts in
  let menuByPointer = false;

  function readAddress(hash) {
    const wanted = { step: -1, predict: false, language: null, given: false };
    for (const part of hash.replace(/^#/, '').split('&')) {
      if (part === 'predict') {
        wanted.predict = true;
        wanted.given = true;
      } else if (part.startsWith('lang=')) {
        wanted.given = true;
        const code = part.slice('lang='.length);
        if (Languages.some((language) => language.code === code)) { wanted.language = code; }
      } else if (part.startsWith('step=')) {
        wanted.given = true;
        const digits = /^step=(\d+)$/.exec(part);
        // The glue takes a 32-bit number: a longer one is past the last step anyway.
        if (digits) { wanted.step = Math.min(Number(digits[1]), 2 ** 31 - 1); }
      }
    }
    return wanted;
  }

  // A fresh run of the program as the address asks for it, in the language
  // it names; without one, in English, or in the browser's language while
  // Automatic is chosen.
  function startProgram() {
    const wanted = readAddress(location.hash);
    forClass ||= wanted.given;
    languageChoice = wanted.language ?? (languageChoice === 'auto' ? 'auto' : 'en');
    useLanguage();
    if (wanted.given) {
      program._cascadixStartAt(wanted.step, wanted.predict ? 1 : 0);
    } else {
      program._cascadixStart();
    }
    state = State[program._cascadixState()];
    showClassActions();
  }

  // The address's fragment for the screen shown now, '' for none.
  function addressNow() {
    const parts = [];
    const step = program._cascadixStep();
    if (step >= 0) { parts.push(`step=${step}`); }
    if (program._cascadixPredicting()) { parts.push('predict'); }
    if (languageChoice !== 'auto' && languageChoice !== 'en') { parts.push(`lang=${languageChoice}`); }
    return parts.length > 0 ? `#${parts.join('&')}` : '';
  }

  function linkNow() {
    return location.href.replace(/#.*$/, '') + addressNow();
  }

  // The address made current in place: Back still leaves the page.
  function followAddress() {
    if (!forClass || !program) { return; }
    const wanted = addressNow();
    if (location.hash === wanted) { return; }
    history.replaceState(history.state, '', wanted || location.pathname + location.search);
  }

  function showClassActions() {
    const ended = state === 'ended';
    const predicting = Boolean(program?._cascadixPredicting());
    classActions.hidden = ended || !forClass;
    moreActions.hidden = classActions.hidden || moreButton.getAttribute('aria-expanded') !== 'true';
    languageBox.hidden = moreActions.hidden;
    predictButton.setAttribute('aria-pressed', String(predicting));
    digitPad.hidden = ended || !predicting || !touchScreen.matches;
    // Each button hidden with its group, so that none is taken for a shown one.
    for (const group of [classActions, moreActions, digitPad]) {
      for (const button of group.querySelectorAll('button')) { button.hidden = group.hidden; }
    }
  }

  // Predict mode on or off: on the counter screen its line comes or goes, and
  // is said as a step is.
  function togglePredict() {
    program._cascadixSetPredict(program._cascadixPredicting() ? 0 : 1);
    showClassActions();
    keysSinceFrame = true;
    lastKeyAt = performance.now();
    requestFrame();
    followAddress();
  }

  // The address of the screen shown onto the clipboard, the ways the text is
  // copied, with its own confirmation.
  function copyLink() {
    const link = linkNow();
    const step = program._cascadixStep();
    const copied = navigator.clipboard?.writeText
      ? navigator.clipboard.writeText(link).then(() => true, () => copyThroughSelection(link))
      : Promise.resolve(copyThroughSelection(link));
    copied.then((done) => {
      linkConfirmation.textContent = say(done ? 'page copied' : 'page not copied');
      linkButton.classList.add('confirmed');
      clearTimeout(linkTimer);
      linkTimer = setTimeout(() => linkButton.classList.remove('confirmed'), 2000);
      const copiedSaid = step >= 0 ? say('page link step copied', { step }) : say('page link title copied');
      status.textContent = done ? copiedSaid : say('page link not copied');
    });
  }

  // The language shown: the choice's, or Automatic's from the browser's
  // list of languages, English where none of them has a translation.
  function languageShown() {
    if (languageChoice !== 'auto') { return languageChoice; }
    for (const tag of navigator.languages ?? [navigator.language]) {
      const code = tag.toLowerCase().split(/[-_]/)[0];
      if (Languages.some((language) => language.code === code)) { return code; }
    }
    return 'en';
  }

  // The program and the page's texts in the language shown, for the next
  // start of the program.
  function useLanguage() {
    const code = languageShown();
    program._cascadixSetLanguage(Languages.findIndex((language) => language.code === code));
    texts = JSON.parse(readString(program._cascadixPageTexts()));
    languageMenu.value = languageChoice;
    if (code !== textsLanguage) { showTexts(code); }
  }

  // The page's texts, each in its element as the markup names its entry:
  // the content (data-text) and the name a screen reader gives (data-label),
  // and the document's language.
  function showTexts(code) {
    textsLanguage = code;
    document.documentElement.lang = code;
    for (const element of document.querySelectorAll('[data-text]')) {
      element.textContent = say(element.dataset.text);
    }
    for (const element of document.querySelectorAll('[data-label]')) {
      element.setAttribute('aria-label', say(element.dataset.label, { digit: element.dataset.digit }));
    }
    backupButton.setAttribute('aria-label', say(BackupLabels[state === 'title' ? 'title' : 'other']));
    showNotice();
    if (hint.textContent) {
      hintShownAt = null;
      showHint();
    }
  }

  // A language chosen in the menu: the program starts again in it at the
  // step it showed, in the mode it was in, so that every row is drawn in the
  // new language (predict mode's tally starts afresh).  Chosen with the
  // pointer, the keys go back to the screen.
  function chooseLanguage() {
    if (!program) { return; }
    languageChoice = languageMenu.value;
    restartInLanguage();
    if (menuByPointer) { canvas.focus({ preventScroll: true }); }
  }

  function restartInLanguage() {
    const step = program._cascadixStep();
    const predict = program._cascadixPredicting();
    useLanguage();
    program._cascadixStartAt(step, predict);
    state = State[program._cascadixState()];
    showClassActions();
    keysSinceFrame = true;
    requestFrame();
    followAddress();
  }

  languageMenu.addEventListener('change', chooseLanguage);
  languageMenu.addEventListener('pointerdown', () => { menuByPointer = true; });
  languageMenu.addEventListener('keydown', () => { menuByPointer = false; });
  // The browser's languages changed: Automatic follows them.
  window.addEventListener('languagechange', () => {
    if (program && state !== 'ended' && languageChoice === 'auto' && languageShown() !== textsLanguage) {
      restartInLanguage();
    }
  });

  // More shows or hides its row of buttons.
  function toggleMore() {
    moreButton.setAttribute('aria-expanded', String(moreButton.getAttribute('aria-expanded') !== 'true'));
    showClassActions();
  }

  // The string an export left in the module's memory, downloaded as a file.
  function download(pointer, type, name) {
    const url = URL.createObjectURL(new Blob([exportedBytes(pointer)], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The step table and the timing diagram are the same at every step; the
  // picture to print is the screen as it is now.
  function saveTable() {
    download(program._cascadixTableCsv(), 'text/csv', 'cascadix-table.csv');
  }
  function saveTiming() {
    download(program._cascadixTimingVcd(), 'text/plain', 'cascadix-timing.vcd');
  }
  function saveLight() {
    const step = program._cascadixStep();
    download(program._cascadixScreenSvgLight(), 'image/svg+xml',
      step >= 0 ? `cascadix-step-${step}-light.svg` : 'cascadix-title-light.svg');
  }

  const ClassActions = {
    'predict-mode': togglePredict, more: toggleMore, 'copy-link': copyLink,
    'save-table': saveTable, 'save-timing': saveTiming, 'save-light': saveLight,
  };
  for (const [id, action] of Object.entries(ClassActions)) {
    document.getElementById(id).addEventListener('click', (event) => {
      if (program) { action(); }
      focusScreenAfter(event);
    });
  }

  // A digit tapped is the digit's key pressed.
  for (const digit of digitPad.querySelectorAll('[data-digit]')) {
    digit.addEventListener('click', (event) => {
      wakeAudio();
      if (!program) { return; }
      sendKey(codeOf.get(digit.dataset.digit), 0);
      focusScreenAfter(event);
    });
  }

  touchScreen.addEventListener('change', showClassActions);
  // An address edited by hand opens what it names.
  window.addEventListener('hashchange', () => {
    if (!program || location.hash === addressNow()) { return; }
    startProgram();
    keysSinceFrame = true;
    requestFrame();
    followAddress();
  });

  // --- Keys -----------------------------------------------------------------

  function keyCodes(event) {
    // Combinations and the browser's own keys (reload, full screen,
    // developer tools) stay the browser's.
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) { return null; }
    const name = RemoteKeys[event.key] ?? CoreNames[event.key] ?? event.key;
    if (namedKeys.has(name) && !BrowserKeys.includes(name)) { return namedKeys.get(name); }
    if ([...event.key].length === 1) {
      return [codeOf.get(event.key) ?? 63, 0];
    }
    return null;
  }

  function sendKey(code, scanCode) {
    if (state === 'ended') {
      startProgram();
    } else {
      program._cascadixKey(code, scanCode);
    }
    state = State[program._cascadixState()];
    keysSinceFrame = true;
    lastKeyAt = performance.now();
    requestFrame();
    followAddress();
  }

  window.addEventListener('keydown', (event) => {
    // A button that has the focus (from Tab) is pressed with Enter or Space.
    if (event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' ')) {
      return;
    }
    // The language menu takes its own keys: arrows, letters, Enter, Space.
    if (event.target instanceof HTMLSelectElement) { return; }
    hideHint();
    const codes = program && keyCodes(event);
    if (!codes) { return; }
    event.preventDefault();
    wakeAudio();
    sendKey(codes[0], codes[1]);
  });

  for (const button of document.querySelectorAll('#keys [data-key]')) {
    button.addEventListener('click', (event) => {
      wakeAudio();
      if (!program) { return; }
      const codes = namedKeys.get(ButtonKeys[button.dataset.key]);
      sendKey(codes[0], codes[1]);
      focusScreenAfter(event);
    });
  }

  // A touch or click on the screen takes the keyboard focus back, and once
  // the program has left, starts it again.
  canvas.addEventListener('pointerdown', () => {
    hideHint();
    wakeAudio();
    canvas.focus({ preventScroll: true });
    if (program && state === 'ended') { sendKey(0, 0); }
  });
  // Where the text is small, a tap on the screen (not a swipe) asks for
  // full screen, as the hint says.
  canvas.addEventListener('click', () => {
    if (smallText() && !asksToTurn() && offersFullScreen()) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  });
  // Anywhere else too, once the click has moved the focus where it goes.
  document.addEventListener('click', focusScreenAfter);
  // A new window size lets the strip take the height its rows need.
  window.addEventListener('resize', () => {
    controls.style.minHeight = '';
    layout();
  });
  new ResizeObserver(layout).observe(controls);
  document.addEventListener('fullscreenchange', () => {
    layout();
    showHint();
  });
  printing.addEventListener('change', layout);
  // Each pixel ratio the window moves to (another monitor's scaling), also
  // without a resize: a query for the ratio of the moment, made anew on
  // every change, and a look twice a second for a browser that tells no
  // query (Chromium's emulated ratios).
  function followRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      layout();
      followRatio();
    }, { once: true });
  }
  followRatio();
  setInterval(() => {
    if (size && window.devicePixelRatio !== size.ratio) { layout(); }
  }, 500);

  // --- Start ----------------------------------------------------------------

  // Each field's place in its record, by name, and the record's length.
  function fieldsOf(names) {
    return Object.fromEntries([...names.map((name, i) => [name, i]), ['fields', names.length]]);
  }

  // The screen and the module's memory as the module describes them; the
  // canvas shows blanks in Normal until the first frame.
  function describe(description) {
    ({ rows: Rows, columns: Columns, helpLineRow: HelpLineRow, glyphCodes: GlyphCodes, states: State } = description);
    CellCount = Rows * Columns;
    Run = fieldsOf(description.runFields);
    Cell = fieldsOf(description.cellFields);
    Shape = fieldsOf(description.shapeFields);
    Attributes = { normal: description.normal, reverse: description.reverse };
    Languages = description.languages;
    for (const language of Languages) {
      languageMenu.add(new Option(language.name, language.code));
      // Each name in its own language, for a screen reader.
      languageMenu.options[languageMenu.options.length - 1].lang = language.code;
    }
    shown = {
      characters: new Uint8Array(CellCount).fill(32),
      foreground: new Uint8Array(CellCount).fill(Attributes.normal.foreground),
      background: new Uint8Array(CellCount).fill(Attributes.normal.background),
    };
  }

  const base64 = window.cascadixModuleBase64;
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) { bytes[i] = text.charCodeAt(i); }
  canvas.focus({ preventScroll: true });
  // Through a promise, so that a loader that throws at once is caught too.
  Promise.resolve().then(() => createCascadixModule({ wasmBinary: bytes })).then((module) => {
    program = module;
    memory = module.HEAPU8;
    describe(JSON.parse(readString(program._cascadixDescription())));
    palette = Array.from({ length: 16 }, (_, colour) => readString(program._cascadixColour(colour)));
    for (let code = 0; code < GlyphCodes; ++code) {
      glyphs.push(String.fromCodePoint(program._cascadixGlyph(code)));
      if (code >= 32) { codeOf.set(glyphs[code], code); }
    }
    for (let i = 0, name; (name = program._cascadixKeyName(i)) !== 0; ++i) {
      const key = program._cascadixNamedKey(i);
      namedKeys.set(readString(name), [key & 255, key >> 8]);
    }
    startProgram();
    layout();
    requestFrame();
    followAddress();
  }).catch((error) => {
    // Without the program there is no table of texts: this one is English.
    failure = `This browser cannot run the program (${error}). It needs WebAssembly.`;
    showNotice();
  });
})();
