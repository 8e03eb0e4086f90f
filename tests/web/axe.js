// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// axe-core on the page in three states: as it starts, with a wrong answer
// checked in subtraction with the stopwatch running, and with the notice
// that "выход" brings. None may have a violation.
//
//   node tests/web/axe.js DIR
'use strict';

const { Serve, Browser, Open, Check, Run } = require('./support');

const axeSource = require('axe-core').source;

async function Axe(page) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document, {
    resultTypes: ['violations'],
  }));
  return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`);
}

(async () => {
  const server = await Serve(process.argv[2]);
  const browser = await Browser();
  const page = await Open(browser, server.url);
  await Run([
    ['axe: the page as it starts', async () => {
      const violations = await Axe(page);
      Check(violations.length === 0, violations.join('\n'));
    }],
    ['axe: subtraction, a wrong answer, the stopwatch running', async () => {
      await page.click('#SB2');
      await page.click('.key[data-action="digit 1"]');
      await page.click('.key[data-action="comma"]');
      await page.click('.key[data-action="check"]');
      await page.click('.key[data-action="stopwatch"]');
      const violations = await Axe(page);
      Check(violations.length === 0, violations.join('\n'));
    }],
    ['axe: the notice of "выход"', async () => {
      await page.click('#SpeedButton1');
      Check(await page.$eval('#bye', (e) => e.open), 'the notice is open');
      const violations = await Axe(page);
      Check(violations.length === 0, violations.join('\n'));
    }],
  ]);
  await browser.close();
  await server.stop();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
