// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page's side of the drill: the labels of the window as elements that
// the drill (kramelit-drill.wasm) writes through Module.board, the keys and
// buttons that call the drill, the keyboard, the texts a screen reader
// reads and hears, the fit to a narrow screen and the offline cache.
'use strict';

(() => {
  const form = document.getElementById('form');
  const stage = document.getElementById('stage');
  const announce = document.getElementById('announce');
  const byId = (id) => document.getElementById(id);
  // A key of the device by what it does.
  const keyOf = (action) => form.querySelector(`.key[data-action="${action}"]`);
  const measure = document.createElement('canvas').getContext('2d');
  // Firefox before 116 (ESR 115) measures no face's ascent and descent on
  // a canvas. An inline box in the face has them: its content area is the
  // face's ascent and descent, and an empty inline-block in it sits on
  // its baseline.
  function FontBox(family, weight, pixels) {
    const box = document.createElement('span');
    const baseline = document.createElement('span');
    box.style.cssText = `position:absolute;visibility:hidden;white-space:pre;line-height:normal;` +
        `font-family:${family};font-weight:${weight};font-size:${pixels}px;font-kerning:none`;
    baseline.style.cssText = 'display:inline-block;width:0;height:0';
    box.append(' ', baseline);
    document.body.append(box);
    const outer = box.getBoundingClientRect();
    const ascent = baseline.getBoundingClientRect().top - outer.top;
    box.remove();
    return { fontBoundingBoxAscent: ascent, fontBoundingBoxDescent: outer.height - ascent };
  }

  // A label as the desktop lays it out: an auto-sized label is as wide as
  // its caption's advance (a space's while empty) and as high as its face's
  // ascent and descent, its text starting at its left edge; a label of a
  // fixed box sets its text in the box by its alignment.
  class Label {
    constructor(element) {
      const style = getComputedStyle(element);
      this.element = element;
      this.caption = element.textContent;
      this.left = parseInt(style.left, 10);
      this.top = parseInt(style.top, 10);
      this.boxWidth = parseInt(style.width, 10);
      this.boxHeight = parseInt(style.height, 10);
      this.autoSize = !element.classList.contains('box');
      this.align = element.dataset.align;
      this.family = style.fontFamily;
      this.weight = style.fontWeight;
      this.pixels = parseInt(style.fontSize, 10);
      this.Font();
    }
    Font() {
      measure.font = `${this.weight} ${this.pixels}px ${this.family}`;
      if ('fontKerning' in measure) measure.fontKerning = 'none';
      const m = measure.measureText(' ');
      const box = 'fontBoundingBoxAscent' in m ? m : FontBox(this.family, this.weight, this.pixels);
      this.ascent = Math.round(box.fontBoundingBoxAscent);
      this.height = this.ascent + Math.round(box.fontBoundingBoxDescent);
      this.space = Math.round(m.width);
      this.element.style.fontSize = `${this.pixels}px`;
      this.element.style.lineHeight = `${this.height}px`;
    }
    TextWidth(text) {
      measure.font = `${this.weight} ${this.pixels}px ${this.family}`;
      if ('fontKerning' in measure) measure.fontKerning = 'none';
      return Math.round(measure.measureText(text).width);
    }
    Width() {
      if (!this.autoSize) return this.boxWidth;
      return this.caption === '' ? this.space : this.TextWidth(this.caption);
    }
    Show() {
      const s = this.element.style;
      this.element.textContent = this.caption;
      s.left = `${this.left}px`;
      s.top = `${this.top}px`;
      if (this.autoSize) {
        s.width = `${this.Width()}px`;
        s.height = `${this.height}px`;
        return;
      }
      const text = this.TextWidth(this.caption);
      let x = 0;
      if (this.align === 'Center') x = Math.trunc((this.boxWidth - text) / 2);
      else if (this.align === 'RightJustify') x = this.boxWidth - text;
      s.textIndent = `${x}px`;
    }
  }

  const labels = new Map();
  for (const element of form.querySelectorAll('.label')) labels.set(element.id, new Label(element));
  const fields = [];

  let drill = null;

  // The focus is on "проверить" from the start, as on the desktop, before
  // the page has loaded and the drill shows: a screen reader that finds it
  // on the keypad when the page has loaded goes into its focus mode there
  // instead of reading the whole page out. No ring until the keyboard
  // moves it.
  const FocusCheck = () => keyOf('check').focus({ focusVisible: false, preventScroll: true });
  FocusCheck();

  // The stopwatch follows the clock, not the timer: a timer fires late or
  // not at all in a tab in the background, throttled or frozen, so each
  // firing gives the drill as many seconds as have passed since the start,
  // and the next one is set for the next whole second of it.
  let timer = 0, started = 0, ticked = 0;
  function Tick() {
    const elapsed = Math.floor((performance.now() - started) / 1000);
    // The face starts again after 59:59: a whole hour more is no change.
    for (let due = (elapsed - ticked) % 3600; due > 0; due--) drill._kramelit_tick();
    if (elapsed !== ticked) Read();
    ticked = elapsed;
    clearTimeout(timer);
    timer = setTimeout(Tick, 1000 - (performance.now() - started) % 1000);
  }
  function RunStopwatch(enabled) {
    clearTimeout(timer);
    timer = 0;
    if (!enabled) return;
    started = performance.now();
    ticked = 0;
    timer = setTimeout(Tick, 1000);
  }
  // Back in the foreground or thawed, the face shows the time at once.
  for (const type of ['visibilitychange', 'resume']) {
    document.addEventListener(type, () => { if (timer && !document.hidden) Tick(); });
  }

  // What the drill calls, by the index of its field.
  const board = {
    nameField(index, name) { fields[index] = labels.get(name); },
    setCaption(index, text) { const l = fields[index]; l.caption = text; l.Show(); },
    append(index, text) { const l = fields[index]; l.caption += text; l.Show(); },
    removeLast(index) {
      const l = fields[index];
      const chars = Array.from(l.caption);
      chars.pop();
      l.caption = chars.join('');
      l.Show();
    },
    caption(index) { return fields[index].caption; },
    label(name) { return labels.get(name).caption; },
    left(index) { return fields[index].left; },
    width(index) { return fields[index].Width(); },
    setLeft(index, left) { fields[index].left = left; fields[index].Show(); },
    setTop(index, top) { fields[index].top = top; fields[index].Show(); },
    setFontSize(index, points) {
      const l = fields[index];
      l.pixels = Math.max(1, Math.round(points * 96 / 72));
      l.Font();
      l.Show();
    },
    setModeDotTop(top) { byId('Sh_ind').style.top = `${top}px`; },
    setTimerEnabled(enabled) { RunStopwatch(enabled); },
    // The stopwatch key's own description, before its time is put first.
    stopwatchKeyDoes() { return stopwatchKeyDoes; },
  };

  // The texts a screen reader reads and hears are the drill's own
  // (drill/Announce), as the desktop window says them.
  const text = new TextDecoder();
  function FromModule(pointer) {
    const heap = drill.HEAPU8;
    let end = pointer;
    while (heap[end]) end++;
    return text.decode(heap.subarray(pointer, end));
  }
  const Example = () => FromModule(drill._kramelit_example_words());
  const Answer = () => FromModule(drill._kramelit_answer_words());
  const Task = () => FromModule(drill._kramelit_task_words());

  // The stopwatch key says its time first, as the focus reaches it. Its
  // words keep up with the clock only while the focus is elsewhere: a
  // screen reader says a new description of the focused key at once, and
  // the focused key's ticks are to send nothing.
  const stopwatchKey = keyOf('stopwatch');
  const stopwatchKeyWords = byId(stopwatchKey.getAttribute('aria-describedby'));
  const stopwatchKeyDoes = stopwatchKeyWords.textContent;
  function DescribeStopwatchKey() {
    if (document.activeElement === stopwatchKey) return;
    const words = FromModule(drill._kramelit_stopwatch_key_words());
    if (stopwatchKeyWords.textContent !== words) stopwatchKeyWords.textContent = words;
  }
  stopwatchKey.addEventListener('blur', () => { if (drill) DescribeStopwatchKey(); });

  // The texts a screen reader reads, after every change; the digits stay
  // in each text for braille and for reading by character.
  // A text that stays as it was is left alone: a new one is news to a
  // screen reader.
  function Write(id, text) {
    const element = byId(id);
    if (element.textContent !== text) element.textContent = text;
  }
  function Read() {
    Write('example', Example());
    Write('answer', Answer());
    Write('stopwatch', FromModule(drill._kramelit_stopwatch_words()));
    Write('tasks', FromModule(drill._kramelit_tasks_words()));
    Write('errors', FromModule(drill._kramelit_errors_words()));
    const mode = drill._kramelit_mode();
    byId('SB1').setAttribute('aria-checked', String(mode === 1));
    byId('SB2').setAttribute('aria-checked', String(mode === 2));
    DescribeStopwatchKey();
  }

  // Said out loud even when it is the same as last time, as after a key
  // that the drill refused: each is a new element of the live region, and
  // the same words again end in a no-break space, or lose it, since a
  // screen reader (Orca) drops a text just like the last one it was given
  // as a repeat of the same news; the space is not read.
  let said = '';
  function Say(text) {
    if (!text) return;
    if (said === text) text += '\u00a0';
    const line = document.createElement('p');
    line.textContent = text;
    announce.replaceChildren(line);
    said = text;
  }

  // The page cannot close a tab it did not open: "выход" and Esc end the
  // session and say so, and the pupil may close the tab or start again. An
  // installed app's own window does close.
  const bye = byId('bye');
  function Exit() {
    board.setTimerEnabled(false);
    if (matchMedia('(display-mode: standalone)').matches) window.close();
    if (!bye.open) bye.showModal();
  }
  // Starting again is starting the program again: a fresh drill.
  bye.addEventListener('close', () => location.reload());
  byId('bye-again').addEventListener('click', () => bye.close());

  function OpenHomePage() {
    window.open(form.dataset.homepage, '_blank', 'noopener,noreferrer');
  }

  // What each key and button does, and what is said after it: the answer
  // after a key that types, the verdict (with the errors after a wrong
  // one), the example after a key that draws one, the stopwatch's state.
  const keyActions = {
    digit: (n) => { drill._kramelit_digit(n); return Answer(); },
    comma: () => { drill._kramelit_comma(); return Answer(); },
    delete: () => { drill._kramelit_delete(); return Answer(); },
    check: () => { drill._kramelit_check(); return FromModule(drill._kramelit_verdict_words()); },
    stopwatch: () => {
      drill._kramelit_stopwatch();
      return FromModule(drill._kramelit_stopwatch_switch_words());
    },
    internet: OpenHomePage,
  };
  const buttonActions = {
    SB1: () => { drill._kramelit_addition(); return Task(); },
    SB2: () => { drill._kramelit_subtraction(); return Task(); },
    SB_zad: () => { drill._kramelit_task(); return FromModule(drill._kramelit_new_task_words()); },
    SpeedButton3: () => { drill._kramelit_reset(); return FromModule(drill._kramelit_reset_words()); },
    SpeedButton1: Exit,
  };
  function Run(action) {
    const said = action();
    Read();
    if (typeof said === 'string') Say(said);
  }
  function Press(element) {
    if (!drill) return;
    if (element.classList.contains('key')) {
      const [name, digit] = element.dataset.action.split(' ');
      Run(() => keyActions[name](Number(digit)));
    } else if (buttonActions[element.id]) {
      Run(buttonActions[element.id]);
      FocusCheckAfterNewExample(element.id);
    }
  }

  // A new example is to be answered: the focus goes to the check key, so
  // that Enter after the answer checks it rather than drawing yet another
  // example. A focus moved by the script after a mouse click is not drawn.
  const drawsExample = new Set(['SB1', 'SB2', 'SB_zad', 'SpeedButton3']);
  function FocusCheckAfterNewExample(id) {
    if (drawsExample.has(id)) keyOf('check').focus();
  }

  // A click comes once per press of the mouse, a tap, or Enter and Space on
  // a focused key; touch brings no second, emulated press.
  form.addEventListener('click', (event) => {
    const target = event.target.closest('button');
    if (target && form.contains(target)) Press(target);
  });
  // A button's face as the desktop draws it: hot while the mouse is over
  // it, down while a press that began on it is held with the pointer on it
  // (a finger is always on what it pressed).
  let mouseOver = null, held = null, heldBy = '';
  function ShowFaces() {
    for (const b of form.querySelectorAll('.button')) {
      const face = b === held && (b === mouseOver || heldBy !== 'mouse') ? 'down'
          : b === mouseOver ? 'hot' : '';
      if ((b.dataset.face || '') !== face) b.dataset.face = face;
    }
  }
  const buttonOf = (event) => event.target.closest && event.target.closest('.button');
  form.addEventListener('pointerover', (event) => {
    if (event.pointerType === 'mouse') { mouseOver = buttonOf(event); ShowFaces(); }
  });
  form.addEventListener('pointerout', (event) => {
    if (event.pointerType === 'mouse' && !form.contains(event.relatedTarget)) { mouseOver = null; ShowFaces(); }
  });
  form.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    held = buttonOf(event);
    heldBy = event.pointerType;
    ShowFaces();
  }, { passive: true });
  for (const type of ['pointerup', 'pointercancel']) {
    addEventListener(type, () => { held = null; ShowFaces(); }, { passive: true });
  }

  // The keys of the keypad on the keyboard; Esc as "выход".
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey || bye.open || !drill) return;
    let key = null;
    if (/^[0-9]$/.test(event.key)) key = keyOf(`digit ${event.key}`);
    else if (event.key === ',' || event.key === '.' || event.key === 'Decimal') key = keyOf('comma');
    else if (event.key === 'Backspace') key = keyOf('delete');
    else if (event.key === 'Escape') { event.preventDefault(); Exit(); return; }
    if (!key) return;
    event.preventDefault();
    Press(key);
  });

  // F1 says it all again and changes nothing: the topic, the example, the
  // answer, the last verdict and both counters. A browser's own F1 (its
  // help) stays with the browser on the goodbye notice.
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'F1' || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey ||
        bye.open || !drill) return;
    event.preventDefault();
    Say(FromModule(drill._kramelit_everything_words()));
  });

  // On a screen smaller than the window, or a page zoomed in, the whole
  // device shrinks to fit, across and down, as the desktop window does on a
  // small screen; it never grows past 1:1. Pinch zoom works on top of that.
  // A finger needs a target of 24 CSS pixels at least: where the device is
  // shrunk so far that a key or button would be smaller, its hit area grows
  // around its face into the free space, up to half the way to the next
  // target and never past the window's edge, so that no two overlap. The
  // faces stay where they are; at 1:1 nothing grows.
  const width = form.offsetWidth, height = form.offsetHeight;
  const kTarget = 24;
  const targets = [...form.querySelectorAll('button')].map((element) => ({
    element, left: element.offsetLeft, top: element.offsetTop,
    right: element.offsetLeft + element.offsetWidth, bottom: element.offsetTop + element.offsetHeight,
  }));
  // The room on each side of a target: half the gap to the nearest target
  // across from it, or the whole way to the window's edge.
  for (const t of targets) {
    const across = (a0, a1, b0, b1) => a0 < b1 && b0 < a1;
    const half = (gaps, edge) => Math.min(edge, ...gaps.filter((g) => g >= 0).map((g) => Math.floor(g / 2)));
    const rows = targets.filter((o) => o !== t && across(o.left, o.right, t.left, t.right));
    const columns = targets.filter((o) => o !== t && across(o.top, o.bottom, t.top, t.bottom));
    t.room = {
      top: half(rows.map((o) => t.top - o.bottom), t.top),
      bottom: half(rows.map((o) => o.top - t.bottom), height - t.bottom),
      left: half(columns.map((o) => t.left - o.right), t.left),
      right: half(columns.map((o) => o.left - t.right), width - t.right),
    };
  }
  // Grows one way first by half of what is missing, the other way by the
  // rest, each within its room.
  function Grow(missing, roomA, roomB) {
    const a = Math.min(roomA, Math.max(Math.ceil(missing / 2), missing - roomB));
    return [a, Math.min(roomB, missing - a)];
  }
  function GrowTargets(scale) {
    const least = Math.ceil(kTarget / scale);
    for (const t of targets) {
      const [top, bottom] = Grow(Math.max(0, least - (t.bottom - t.top)), t.room.top, t.room.bottom);
      const [left, right] = Grow(Math.max(0, least - (t.right - t.left)), t.room.left, t.room.right);
      const s = t.element.style;
      for (const [name, value] of [['--gt', top], ['--gb', bottom], ['--gl', left], ['--gr', right]]) {
        if (value) s.setProperty(name, `${value}px`);
        else s.removeProperty(name);
      }
    }
  }
  // How far the device may shrink: until the target with the least room
  // around it (the one that sets the limit, "сложение" today) just holds
  // its 24 pixels. On a screen smaller still, the device stays at that and
  // the page scrolls: a key too small to hit is worse than a device to
  // scroll.
  const least = kTarget / Math.min(...targets.flatMap((t) => [
    t.bottom - t.top + t.room.top + t.room.bottom, t.right - t.left + t.room.left + t.room.right,
  ])) * (1 + 1e-9);
  // The viewport as it is, a fraction of a pixel too under a browser's
  // zoom (the root's client size is rounded); pinch zoom aside.
  function Viewport() {
    const root = document.documentElement, v = window.visualViewport;
    const exact = v && v.scale === 1;
    return { width: exact ? Math.min(root.clientWidth, v.width) : root.clientWidth,
             height: exact ? Math.min(root.clientHeight, v.height) : root.clientHeight };
  }
  function FitTo(view) {
    // Down, a hundredth of a pixel to spare, so that a rounding in the
    // browser's transform cannot make the page scroll by a pixel; across,
    // the page does not scroll sideways while the device fits.
    const down = view.height >= height ? 1 : (view.height - 0.01) / height;
    const scale = Math.max(least, Math.min(1, view.width / width, down));
    form.style.transform = scale < 1 ? `scale(${scale})` : '';
    stage.style.width = `${Math.floor(width * scale)}px`;
    stage.style.height = `${Math.ceil(height * scale)}px`;
    document.body.style.overflowX = width * scale > view.width ? 'auto' : '';
    GrowTargets(scale);
  }
  // A scroll bar that the device needed before it fitted takes its width
  // from the viewport and goes once it fits, with no resize to say so:
  // the device fits again to the viewport it leaves.
  function Fit() {
    for (let view = Viewport(), tries = 0; tries < 3; tries++) {
      FitTo(view);
      const now = Viewport();
      if (now.width === view.width && now.height === view.height) break;
      view = now;
    }
  }
  Fit();
  addEventListener('resize', Fit);

  // Every label is measured in its web font, so the drill starts once the
  // faces are there; a face that cannot be had leaves its fallback, which
  // is better than no drill.
  const faces = Promise.all([...new Set([...labels.values()].map(
      (l) => `${l.weight} ${l.pixels}px ${l.family}`))].map(
      (f) => document.fonts.load(f, 'ответ0').catch(() => [])));
  // Without WebAssembly, or without the module's script or its code, the
  // page says why instead of the drill (KramelitTrouble, in the page).
  const drillModule = (typeof WebAssembly !== 'object' ? Promise.reject(new Error('no WebAssembly'))
      : typeof KramelitDrill !== 'function' ? Promise.reject(new Error('no kramelit-drill.js'))
      : KramelitDrill({ board })).catch(() => {
    KramelitTrouble(typeof WebAssembly !== 'object' ? 'no-wasm' : 'failed',
                    typeof KramelitDrill !== 'function' ? 'kramelit-drill.js' : 'kramelit-drill.wasm');
    return new Promise(() => {});  // no drill, and nothing more to do
  });
  Promise.all([faces, drillModule]).then(([, module]) => {
    for (const l of labels.values()) l.Font();
    drill = module;
    // Once it is made, the window's mode dot takes the window's green.
    byId('Sh_ind').style.background = getComputedStyle(form).backgroundColor;
    drill._kramelit_start();
    for (const l of labels.values()) l.Show();
    Read();
    form.classList.add('ready');
    // The window opens with the focus on "проверить", as the desktop's
    // does: the digits, the comma and Backspace type from anywhere, and
    // Enter then checks.
    FocusCheck();
    // The topic and the first example, once, as the window says them.
    Say(Task());
    requestAnimationFrame(() => performance.mark('kramelit-frame'));
  });

  // Offline after the first visit. Each visit asks the server whether the
  // folder has a new version (two small requests, none while offline); a
  // new one takes over at once and shows from the next visit on. The
  // worker's script is fetched anew first, past the browser's HTTP cache:
  // the browser asks for it with its date, and a server given a new build
  // with the same dates (a copy that keeps a fixed date) answers "not
  // modified" to that. A first visit has no old version to replace.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const returning = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js')
        .then((registration) => (returning ? fetch('sw.js', { cache: 'reload' }) : Promise.resolve())
            .then(() => registration.update()))
        .catch(() => {});
  }
})();
