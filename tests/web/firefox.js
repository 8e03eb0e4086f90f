// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page in Debian's Firefox ESR, driven over WebDriver BiDi: it starts,
// a key types, a wrong answer is "ошибка", and the fonts are the page's.
//
//   node tests/web/firefox.js DIR
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { Serve, Check, Run } = require('./support');

const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';

(async () => {
  if (!fs.existsSync(firefox)) {
    console.log(`skip Firefox: no ${firefox}`);
    return;
  }
  const server = await Serve(process.argv[2]);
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
    }],
  ]);
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  await server.stop();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
