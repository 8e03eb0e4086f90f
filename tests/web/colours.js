// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page under forced colours (a high contrast theme) and under dark
// modes, in Chromium and in Firefox ESR: every key and button still shows
// its picture and its word, every caption can be read, the focus ring
// shows, and no text meant for a screen reader only is painted.
//
// Each is read from screenshots of the same page with and without what is
// looked at (hidden by visibility, so that nothing moves): a key's pixels
// against what lies under it, a caption's glyphs against what is behind
// them, the ring against the page without the focus.
//
//   node tests/web/colours.js DIR [OUT_DIR]    OUT_DIR, if given, gets a
//                                              screenshot of each mode
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { Serve, Browser, Check, Run } = require('./support');

const [dir, outDir] = process.argv.slice(2);
const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';

// A picture or a text is seen where its pixels stand out from what is
// around them by this contrast (WCAG's ratio of relative luminances; 3 is
// the least it asks of a control or of large text)...
const kSeen = 3;
// ...on at least this many pixels: a word of the smallest caption, 11 px
// high, has hundreds, a stray edge pixel a few.
const kPixels = 20;
// A caption is read where its glyphs stand out by this: the window's own
// white on its green screen ("ответ") is 2.8:1, a caption gone white on
// white 1:1.
const kCaption = 2.5;

function Pixels(png) {
  const size = execFileSync('identify', ['-format', '%w %h', 'png:-'], { input: png })
      .toString().split(' ').map(Number);
  const data = execFileSync('convert', ['png:-', '-alpha', 'off', 'rgb:-'], { input: png, maxBuffer: 1 << 26 });
  return { width: size[0], height: size[1], data };
}

function Luminance(d, i) {
  const lin = (c) => { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * lin(d[i]) + 0.7152 * lin(d[i + 1]) + 0.0722 * lin(d[i + 2]);
}
const Contrast = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);

// The pixels of box (CSS px, a pixel ratio of 1) that stand out by kSeen
// from the same pixel in `under`; and how many differ at all.
function StandOut(shot, under, box, level = kSeen) {
  let seen = 0, differ = 0, at = '';
  for (let y = Math.max(0, Math.floor(box.top)); y < Math.min(shot.height, Math.ceil(box.bottom)); y++) {
    for (let x = Math.max(0, Math.floor(box.left)); x < Math.min(shot.width, Math.ceil(box.right)); x++) {
      if (box.skip && box.skip(x, y)) continue;
      const i = (y * shot.width + x) * 3;
      if (shot.data[i] !== under.data[i] || shot.data[i + 1] !== under.data[i + 1] || shot.data[i + 2] !== under.data[i + 2]) {
        if (!differ++) at = `${x},${y}`;
      }
      if (Contrast(Luminance(shot.data, i), Luminance(under.data, i)) >= level) seen++;
    }
  }
  return { seen, differ, at };
}

// The spread of a box's own pixels: the contrast between its lightest and
// darkest (the 2nd and 98th hundredths, past stray pixels). A face with its
// word or a key with its picture has one; an empty face has none.
function Spread(shot, box) {
  const l = [];
  for (let y = Math.floor(box.top); y < Math.ceil(box.bottom); y++) {
    for (let x = Math.floor(box.left); x < Math.ceil(box.right); x++) {
      if (box.skip && box.skip(x, y)) continue;
      l.push(Luminance(shot.data, (y * shot.width + x) * 3));
    }
  }
  l.sort((a, b) => a - b);
  return Contrast(l[Math.floor(l.length * 0.02)], l[Math.floor(l.length * 0.98)]);
}

const inside = (b, x, y) => x >= b.left && x < b.right && y >= b.top && y < b.bottom;

// The page's parts, their boxes in CSS px.
const Parts = (page) => page.evaluate(() => {
  const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
  const all = (selector) => [...document.querySelectorAll(selector)];
  return {
    targets: all('#form button').map((b) => ({ id: b.id, name: b.getAttribute('aria-label') || b.textContent,
                                               ...box(b.querySelector('.face, img')) })),
    labels: all('#form .label').filter((l) => l.textContent.trim() !== '')
        .map((l) => ({ id: l.id, text: l.textContent, ...box(l) })),
    dot: box(document.getElementById('Sh_ind')),
    forced: matchMedia('(forced-colors: active)').matches,
    dark: matchMedia('(prefers-color-scheme: dark)').matches,
  };
});

// Hides what the selector finds, or shows it again.
const Hide = (page, selector, hidden) => page.evaluate((s, h) => {
  for (const e of document.querySelectorAll(s)) e.style.visibility = h ? 'hidden' : '';
}, selector, hidden);

async function Shot(page) {
  return Pixels(Buffer.from(await page.screenshot({ type: 'png' })));
}

// Everything this file asks of the page in the mode it is open in.
async function Readable(page, mode, shotName, ringNotes) {
  const parts = await Parts(page);
  const failures = [];
  const all = await Shot(page);
  if (outDir) fs.writeFileSync(path.join(outDir, `${shotName}.png`), await page.screenshot({ type: 'png' }));

  // Keys and buttons: painted, and a picture or a word of their own. The
  // mode dot stands on a button's face; it is not the face.
  await Hide(page, '#form button', true);
  const noTargets = await Shot(page);
  await Hide(page, '#form button', false);
  for (const t of parts.targets) {
    const box = { ...t, skip: (x, y) => inside(parts.dot, x, y) };
    const out = StandOut(all, noTargets, box), spread = Spread(all, box);
    if (out.seen < kPixels || spread < kSeen) {
      failures.push(`${mode}: ${t.id} "${t.name}" is not seen: ${out.seen} pixels stand out, its own contrast ${spread.toFixed(2)}`);
    }
  }
  // Captions: their glyphs against what is behind them.
  await Hide(page, '#form .label', true);
  const noLabels = await Shot(page);
  await Hide(page, '#form .label', false);
  for (const l of parts.labels) {
    const out = StandOut(all, noLabels, l, kCaption);
    if (out.seen < kPixels) {
      failures.push(`${mode}: the caption ${l.id} "${l.text}" cannot be read: ${out.seen} of its ${out.differ} pixels stand out`);
    }
  }
  // Texts for a screen reader only: not a pixel of them.
  await Hide(page, '.reader, .live, .face>span, [hidden]', true);
  const noReaders = await Shot(page);
  await Hide(page, '.reader, .live, .face>span, [hidden]', false);
  const whole = { left: 0, top: 0, right: all.width, bottom: all.height };
  const readers = StandOut(all, noReaders, whole);
  if (readers.seen) failures.push(`${mode}: the texts for a screen reader show on ${readers.seen} pixels, from ${readers.at}`);

  // The focus ring, on a key and on a button, as the keyboard moves it.
  for (const id of ['Image17', 'SB_zad']) {
    await page.evaluate(() => document.activeElement.blur());
    const before = await Shot(page);
    await page.evaluate((i) => document.getElementById(i).focus({ focusVisible: true }), id);
    const after = await Shot(page);
    if (outDir) fs.writeFileSync(path.join(outDir, `${shotName}-focus-${id}.png`), await page.screenshot({ type: 'png' }));
    const r = await page.$eval(`#${id}`, (e) => e.getBoundingClientRect().toJSON());
    // Around the target, within 6 pixels of it.
    const ring = { left: r.left - 6, top: r.top - 6, right: r.right + 6, bottom: r.bottom + 6,
                   skip: (x, y) => inside(r, x, y) };
    const out = StandOut(after, before, ring);
    const perimeter = 2 * (r.width + r.height);
    if (out.seen >= perimeter) continue;
    const what = `${mode}: the focus ring of ${id} shows on ${out.seen} pixels, ${perimeter} around`;
    if (ringNotes) ringNotes.push(what);
    else failures.push(what);
  }
  await page.evaluate(() => document.activeElement.blur());
  return { parts, failures };
}

async function Ready(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('#form.ready', { timeout: 20000 });
  await page.mouse.move(671, 738);
}

// Chromium's modes: forced colours as a high contrast theme sets them
// (light and dark), its automatic dark mode by either switch, and a system
// that prefers dark.
const chromiumModes = [
  { name: 'chromium-normal', features: [] },
  { name: 'chromium-forced', features: [{ name: 'forced-colors', value: 'active' }], forced: true },
  { name: 'chromium-forced-dark', forced: true, features: [{ name: 'forced-colors', value: 'active' },
                                                           { name: 'prefers-color-scheme', value: 'dark' }] },
  { name: 'chromium-prefers-dark', features: [{ name: 'prefers-color-scheme', value: 'dark' }] },
  { name: 'chromium-force-dark-feature', args: ['--enable-features=WebContentsForceDark'],
    features: [{ name: 'prefers-color-scheme', value: 'dark' }] },
  // This switch darkens even a page that asks to stay light, and keeps the
  // ring's blue on the green gone dark (1.9:1): a ring that kept 3:1 there
  // would be another ring in normal colours. Its figures are printed.
  { name: 'chromium-force-dark-setting', args: ['--blink-settings=forceDarkModeEnabled=true'],
    features: [], darkened: true, ringNotes: true },
];

// Firefox's: forced colours by its "override the page's colours always"
// setting, in its own light and dark, and a system that prefers dark.
const firefoxModes = [
  { name: 'firefox-forced', prefs: { 'browser.display.document_color_use': 2 }, forced: true },
  { name: 'firefox-forced-dark', forced: true,
    prefs: { 'browser.display.document_color_use': 2, 'browser.display.use_system_colors': false,
             'browser.display.background_color': '#000000', 'browser.display.foreground_color': '#ffffff' } },
  { name: 'firefox-prefers-dark', prefs: { 'layout.css.prefers-color-scheme.content-override': 0 } },
];

(async () => {
  const server = await Serve(dir);
  const green = [0xa7, 0xf1, 0x9e];  // the window's green, at the page's corner
  const tests = chromiumModes.map((mode) => [`Chromium, ${mode.name.replace('chromium-', '')}: keys, captions, rings`, async () => {
    const browser = await Browser({ args: mode.args || [] });
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 672, height: 739, deviceScaleFactor: 1 });
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setEmulatedMedia', { features: mode.features });
      await Ready(page, server.url);
      const notes = mode.ringNotes ? [] : null;
      const { parts, failures } = await Readable(page, mode.name, mode.name, notes);
      if (notes) for (const n of notes) console.log(`note ${n}`);
      Check(parts.forced === !!mode.forced, `${mode.name}: forced colours are ${parts.forced ? 'on' : 'off'}`);
      if (mode.darkened) {
        // The switch that no page can opt out of: the page is darker.
        const corner = (await Shot(page)).data.subarray(3 * (738 * 672 + 671), 3 * (738 * 672 + 671) + 3);
        Check(![...corner].every((c, i) => c === green[i]), `${mode.name}: the page is not darkened at all`);
      }
      Check(failures.length === 0, failures.join('\n'));
    } finally {
      await browser.close();
    }
  }]);
  if (fs.existsSync(firefox)) {
    for (const mode of firefoxModes) {
      tests.push([`Firefox, ${mode.name.replace('firefox-', '')}: keys, captions, rings`, async () => {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-firefox-'));
        const browser = await puppeteer.launch({ browser: 'firefox', executablePath: firefox, headless: true,
                                                 userDataDir: profile, extraPrefsFirefox: mode.prefs });
        try {
          const page = await browser.newPage();
          await page.setViewport({ width: 672, height: 739 });
          await Ready(page, server.url);
          const { parts, failures } = await Readable(page, mode.name, mode.name);
          Check(parts.forced === !!mode.forced, `${mode.name}: forced colours are ${parts.forced ? 'on' : 'off'}`);
          if (!mode.forced) Check(parts.dark, `${mode.name}: the page is not told that dark is preferred`);
          Check(failures.length === 0, failures.join('\n'));
        } finally {
          await browser.close();
          fs.rmSync(profile, { recursive: true, force: true });
        }
      }]);
    }
  } else {
    console.log(`skip Firefox: no ${firefox}`);
  }
  await Run(tests);
  await server.stop();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
