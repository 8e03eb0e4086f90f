// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Whether two builds of the page look the same, pixel for pixel, in normal
// colours: each folder is served and shot in headless Chromium with the
// same draws (a fixed source for crypto.getRandomValues), after the same
// keys, at 1x and 2x (as it starts, a button under the mouse, held down,
// released, a key with the focus ring), on a laptop and on two phones.
//
//   node bench/compare-web-renders.js WEBDIR-BEFORE WEBDIR-AFTER [OUT_DIR]
//
// Prints the count of differing pixels of each shot (ImageMagick); exits 1
// when any differs. OUT_DIR, if given, keeps the shots (before/, after/).
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Serve, Browser } = require('../tests/web/support');

const [beforeDir, afterDir, keep] = process.argv.slice(2);
if (!beforeDir || !afterDir) {
  console.error('usage: node bench/compare-web-renders.js WEBDIR-BEFORE WEBDIR-AFTER [OUT_DIR]');
  process.exit(2);
}
const out = keep || fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-web-renders-'));

const kDesktop = { width: 672, height: 739 };
const cases = [
  ['1x', { ...kDesktop, deviceScaleFactor: 1 }, true],
  ['2x', { ...kDesktop, deviceScaleFactor: 2 }, true],
  ['1280x800', { width: 1280, height: 800, deviceScaleFactor: 1 }],
  ['phone-360x740', { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
  ['phone-320x800', { width: 320, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
];

async function Shoot(dir, to) {
  fs.mkdirSync(to, { recursive: true });
  const server = await Serve(dir);
  const browser = await Browser();
  const shots = [];
  for (const [name, viewport, states] of cases) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(() => {
      let n = 12345;
      crypto.getRandomValues = (a) => {
        for (let i = 0; i < a.length; i++) a[i] = n = (n * 1103515245 + 12345) >>> 0;
        return a;
      };
    });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForSelector('#form.ready', { timeout: 20000 });
    // A wrong answer: the answer, the verdict and the error counter drawn.
    for (const k of ['digit 4', 'comma', 'digit 2', 'check']) await page.click(`.key[data-action="${k}"]`);
    const shot = async (what) => {
      // Two frames, so that the last event's repaint is on the screen.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const file = `${name}${what}.png`;
      await page.screenshot({ path: path.join(to, file) });
      shots.push(file);
    };
    await page.mouse.move(1, 1);
    await shot('');
    if (states) {
      await page.mouse.move(584, 195);  // on "сложение"
      await shot('-hot');
      await page.mouse.down();
      await shot('-down');
      await page.mouse.up();
      await page.keyboard.press('Tab');
      await shot('-released-focus');
    }
    await page.close();
  }
  await browser.close();
  await server.stop();
  return shots;
}

(async () => {
  const shots = await Shoot(beforeDir, path.join(out, 'before'));
  await Shoot(afterDir, path.join(out, 'after'));
  let differ = 0;
  for (const file of shots) {
    let pixels;
    try {
      execFileSync('compare', ['-metric', 'AE', path.join(out, 'before', file), path.join(out, 'after', file), 'null:'],
                   { stdio: ['ignore', 'ignore', 'pipe'] });
      pixels = 0;
    } catch (error) {
      pixels = Number(String(error.stderr).trim().split(' ')[0]);
    }
    if (pixels) differ++;
    console.log(`${String(pixels).padStart(8)}  ${file}`);
  }
  console.log(differ ? `compare-web-renders: ${differ} of ${shots.length} shots differ` :
                       `compare-web-renders: all ${shots.length} shots are the same`);
  if (!keep) fs.rmSync(out, { recursive: true, force: true });
  process.exitCode = differ ? 1 : 0;
})().catch((e) => { console.error(e); process.exitCode = 2; });
