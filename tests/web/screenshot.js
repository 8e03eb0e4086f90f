// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page at 100 % (and at a device pixel ratio of 2) beside the desktop
// window's own render in the same state, the start: the pictures and the
// buttons' faces where no other component covers them must be the same
// pixels; the shapes, drawn by the browser instead of Qt, and the texts,
// set by the browser's text engine in the same faces, must come within the
// stated tolerances. A button under the mouse and held down is compared
// with the desktop's render of the same. The example row, the answer and the verdict differ by their
// random draw and are left out.
//
//   node tests/web/screenshot.js DIR DESKTOP_RENDER_DIR [OUT_DIR]
//
// DESKTOP_RENDER_DIR holds kramelit-render-states' PNGs (01-start.render@1.png
// and 01-start.render@2.png); OUT_DIR, if given, gets the page's screenshots
// and the figures.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Serve, Browser, Open, Check, Run } = require('./support');

const [dir, desktopDir, outDir] = process.argv.slice(2);

// The tolerances. A text box passes when at most this share of its pixels
// differ by more than a quarter of the range in any channel (the glyphs are
// the same outlines; the rasterisers place and smooth them differently, a
// baseline half a pixel away): a missing face or another caption fails by
// far more.
const kTextShare = 0.12;
// Shapes: their edges are smoothed by another rasteriser, so those pixels
// may differ, each by at most this in any channel, and on at most this
// share of the box.
const kShapeLevels = 64;
const kShapeShare = 0.01;
// The buttons' faces, captions and all, are the desktop window's own
// pixels, drawn 1:1 at both ratios: no pixel may differ at all (a face of
// the wrong state or row, off by one pixel, or scaled, differs on hundreds).

// The pixels of a PNG as RGB, through ImageMagick.
function Pixels(file) {
  const size = execFileSync('identify', ['-format', '%w %h', file]).toString().split(' ').map(Number);
  const data = execFileSync('convert', [file, '-alpha', 'off', 'rgb:-'], { maxBuffer: 1 << 26 });
  return { width: size[0], height: size[1], data };
}

function Compare(a, b, box, scale, levels) {
  let differ = 0, total = 0, worst = 0;
  const where = [];
  const x0 = Math.round(box.left * scale), y0 = Math.round(box.top * scale);
  const x1 = Math.round((box.left + box.width) * scale), y1 = Math.round((box.top + box.height) * scale);
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      if (box.skip && box.skip(x / scale, y / scale)) continue;
      const i = (y * a.width + x) * 3;
      const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]),
                         Math.abs(a.data[i + 2] - b.data[i + 2]));
      total++;
      worst = Math.max(worst, d);
      if (d > levels && differ++ < 4) where.push(`${x},${y}`);
    }
  }
  return { differ, total, share: total ? differ / total : 0, worst, where };
}

// A glyph may reach a pixel or two past its label's box (the "т" of "ответ"
// does), so a text is kept out of what lies under it with a margin.
const inside = (r, x, y) => {
  const m = r.kind === 'label' ? 2 : 0;
  return x >= r.left - m && x < r.left + r.width + m && y >= r.top - m && y < r.top + r.height + m;
};

// Every component's box as the page lays it out, in the window's pixels.
async function Boxes(page) {
  return page.evaluate(() => {
    const form = document.getElementById('form').getBoundingClientRect();
    const boxes = {};
    for (const e of document.querySelectorAll('#form .pic, #form .label, #form .shape, #form .key, #form .button')) {
      // A key's or a button's face, without the hit area it may grow.
      const r = (e.querySelector('.face, img') || e).getBoundingClientRect();
      const kind = e.classList.contains('label') ? 'label' : e.classList.contains('shape') ? 'shape'
          : e.classList.contains('button') ? 'button' : 'picture';
      boxes[e.id] = { kind, left: r.left - form.left, top: r.top - form.top, width: r.width,
                      height: r.height, z: Number(getComputedStyle(e).zIndex) };
    }
    return boxes;
  });
}

// What differs by the random draw.
const kDrawn = new Set(['L_pr1', 'L_znak', 'L_pr2', 'L_ravno', 'L_otv', 'L_ver']);

async function Side(browser, url, scale, report) {
  const page = await Open(browser, url, { width: 672, height: 739, deviceScaleFactor: scale });
  const shot = path.join(outDir || fs.mkdtempSync('/tmp/kramelit-shot-'), `page@${scale}.png`);
  await page.mouse.move(671, 738);  // no hover on any button
  await page.screenshot({ path: shot });
  const boxes = await Boxes(page);
  await page.close();
  const mine = Pixels(shot);
  const theirs = Pixels(path.join(desktopDir, `01-start.render@${scale}.png`));
  Check(mine.width === theirs.width && mine.height === theirs.height,
        `page ${mine.width}×${mine.height}, desktop ${theirs.width}×${theirs.height}`);
  const above = (id) => Object.entries(boxes).filter(([other, b]) => other !== id && b.z > boxes[id].z);
  const failures = [];
  for (const [id, box] of Object.entries(boxes)) {
    if (kDrawn.has(id)) continue;
    // A box's own pixels: what lies above it is compared as its own.
    const covered = above(id).map(([, b]) => b);
    const drawnAbove = Object.entries(boxes).filter(([other]) => kDrawn.has(other)).map(([, b]) => b);
    const skip = (x, y) => covered.some((b) => inside(b, x, y)) || drawnAbove.some((b) => inside(b, x, y));
    let result, ok;
    if (box.kind === 'picture' || box.kind === 'button') {
      result = Compare(mine, theirs, { ...box, skip }, scale, 0);
      ok = result.differ === 0;
    } else if (box.kind === 'label') {
      result = Compare(mine, theirs, { ...box, skip: (x, y) => drawnAbove.some((b) => inside(b, x, y)) },
                       scale, 64);
      ok = result.share <= kTextShare;
    } else {
      result = Compare(mine, theirs, { ...box, skip }, scale, kShapeLevels);
      ok = result.share <= kShapeShare;
    }
    report.push(`${scale}x ${id.padEnd(13)} ${box.kind.padEnd(8)} ${result.differ}/${result.total} px ` +
                `differ (${(100 * result.share).toFixed(1)} %), worst ${result.worst}`);
    if (!ok) failures.push(`${id} (${box.kind}): ${result.differ} of ${result.total} pixels differ, worst ${result.worst}, at ${result.where.join(' ')}`);
  }
  Check(failures.length === 0, `at ${scale}x:\n  ${failures.join('\n  ')}`);
}

// A button's face under the mouse, and held down, beside the desktop
// window's render of the same: "сложение" with the mouse on it, then
// pressed (the mode dot on it is a shape of its own, compared above).
async function Faces(browser, url, scale, report) {
  const page = await Open(browser, url, { width: 672, height: 739, deviceScaleFactor: scale });
  const boxes = await Boxes(page);
  const face = boxes.SB1;
  const dot = boxes.Sh_ind;
  const failures = [];
  const states = [['under the mouse', '14-hover-under-the-dot', () => page.mouse.move(584, 195)],
                  ['held down', '15-press-under-the-dot', () => page.mouse.down()]];
  for (const [what, desktop, act] of states) {
    await act();
    await page.waitForFunction(() => document.getElementById('SB1').dataset.face !== '', { timeout: 2000 });
    const shot = path.join(outDir || fs.mkdtempSync('/tmp/kramelit-shot-'), `page-${desktop}@${scale}.png`);
    await page.screenshot({ path: shot });
    const result = Compare(Pixels(shot), Pixels(path.join(desktopDir, `${desktop}.render@${scale}.png`)),
                           { ...face, skip: (x, y) => inside(dot, x, y) }, scale, 0);
    report.push(`${scale}x SB1 ${what}: ${result.differ}/${result.total} px differ, worst ${result.worst}`);
    if (result.differ) failures.push(`${what}: ${result.differ} of ${result.total} pixels differ, worst ${result.worst}, at ${result.where.join(' ')}`);
  }
  // Moved off while held, the face comes up, as on the desktop.
  await page.mouse.move(671, 738);
  const off = await page.$eval('#SB1', (e) => e.dataset.face);
  await page.mouse.up();
  await page.close();
  Check(failures.length === 0, `the face of "сложение" at ${scale}x:\n  ${failures.join('\n  ')}`);
  Check(off === '', `held down with the mouse moved off, the face is "${off}"`);
}

(async () => {
  const server = await Serve(dir);
  const browser = await Browser();
  const report = [];
  await Run([
    ['at 100 % the page draws what the desktop window draws', () => Side(browser, server.url, 1, report)],
    ['at a device pixel ratio of 2 it draws the double-size pictures', () => Side(browser, server.url, 2, report)],
    ['a button under the mouse and held down has the desktop face, at 1x and 2x', async () => {
      await Faces(browser, server.url, 1, report);
      await Faces(browser, server.url, 2, report);
    }],
    ['every web font is loaded', async () => {
      const page = await Open(browser, server.url);
      const faces = await page.evaluate(async () => {
        await document.fonts.ready;
        return [...document.fonts].map((f) => `${f.family} ${f.weight} ${f.status}`);
      });
      Check(faces.length === 3 && faces.every((f) => f.endsWith(' loaded')), `faces: ${faces}`);
      await page.close();
    }],
  ]);
  if (outDir) fs.writeFileSync(path.join(outDir, 'compare.txt'), report.join('\n') + '\n');
  if (process.env.VERBOSE) console.log(report.join('\n'));
  await browser.close();
  await server.stop();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
