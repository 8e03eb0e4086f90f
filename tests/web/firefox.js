// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page in Debian's Firefox ESR, driven over WebDriver BiDi: it starts,
// a key types, a wrong answer is "ошибка", the fonts are the page's, and the
// buttons show their faces' pictures pixel for pixel; without WebAssembly
// the page says so.
//
//   node tests/web/firefox.js DIR
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { Serve, Check, Run } = require('./support');

const dir = process.argv[2];
const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';

(async () => {
  if (!fs.existsSync(firefox)) {
    console.log(`skip Firefox: no ${firefox}`);
    return;
  }
  const server = await Serve(dir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefox, headless: true, userDataDir: profile,
  });
  await Run([
    ['Firefox: the drill starts, keys type, a wrong answer is "ошибка"', async () => {
      const page = await browser.newPage();
      await page.setViewport({ width: 672, height: 739 });
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForSelector('#form.ready', { timeout: 20000 });
      Check((await page.$eval('#L_tema', (e) => e.textContent)) === 'Сложение дробей', 'topic');
      const focus = await page.evaluate(() => document.activeElement.id);
      Check(focus === 'Image16', `the focus starts on "${focus}"`);
      const answer = await page.$eval('#L_pr1', (e) => e.textContent);
      await page.click('.key[data-action="digit 0"]');
      Check((await page.$eval('#L_otv', (e) => e.textContent)) === '0', 'the 0 key');
      await page.click('.key[data-action="check"]');
      // The first operand alone is never the sum, as the second is never 0.
      void answer;
      Check((await page.$eval('#L_ver', (e) => e.textContent)) === 'ошибка', 'verdict');
      Check((await page.$eval('#Lbl_osh', (e) => e.textContent)) === '1', 'one error');
      const faces = await page.evaluate(async () => {
        await document.fonts.ready;
        return [...document.fonts].map((f) => f.status);
      });
      Check(faces.length === 3 && faces.every((s) => s === 'loaded'), `faces ${faces}`);
      await page.close();
    }],
    ['Firefox: the buttons wear their faces 1:1, under the mouse the hot one', async () => {
      const page = await browser.newPage();
      await page.setViewport({ width: 672, height: 739 });
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForSelector('#form.ready', { timeout: 20000 });
      await page.mouse.move(569, 485);  // on "задание"
      await page.waitForFunction(() => document.getElementById('SB_zad').dataset.face === 'hot');
      const shot = path.join(profile, 'page.png');
      await page.screenshot({ path: shot });
      const faces = await page.evaluate(() => ['SpeedButton3', 'SB_zad'].map((id) => {
        const face = document.querySelector(`#${id} .face>img`);
        const r = face.getBoundingClientRect();
        const [x, y] = getComputedStyle(face).objectPosition.split(' ').map(parseFloat);
        return { id, left: r.left, top: r.top, width: r.width, height: r.height, x: -x, y: -y };
      }));
      Check(faces[1].x === faces[1].width && faces[0].x === 0, `the states' columns: ${JSON.stringify(faces)}`);
      // The screen's face and the sheet's, pixel for pixel.
      const rgb = (file, b, x, y) => execFileSync('convert', [file, '-crop',
        `${b.width}x${b.height}+${x}+${y}`, '+repage', '-alpha', 'off', 'rgb:-']);
      for (const f of faces) {
        Check(rgb(shot, f, f.left, f.top).equals(rgb(path.join(dir, 'pictures/buttons.png'), f, f.x, f.y)),
              `the face of ${f.id} on the screen is not its picture`);
      }
      await page.close();
    }],
    ['Firefox without WebAssembly: the page says so and what to do', async () => {
      const bareProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-firefox-'));
      const bare = await puppeteer.launch({
        browser: 'firefox', executablePath: firefox, headless: true, userDataDir: bareProfile,
        extraPrefsFirefox: { 'javascript.options.wasm': false },
      });
      try {
        const page = await bare.newPage();
        await page.goto(server.url, { waitUntil: 'load' });
        Check(await page.evaluate(() => typeof WebAssembly) === 'undefined', 'WebAssembly is there');
        await page.waitForSelector('#no-wasm', { visible: true, timeout: 10000 })
            .catch(() => Check(false, 'no notice that WebAssembly is missing'));
        const shown = await page.$$eval('#status p', (ps) => ps.filter((p) => p.checkVisibility()).map((p) => p.id));
        Check(shown.join() === 'no-wasm', `the page shows ${shown}`);
      } finally {
        await bare.close();
        fs.rmSync(bareProfile, { recursive: true, force: true });
      }
    }],
  ]);
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  await server.stop();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
