// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// axe-core on the page in three states: as it starts, with a wrong answer
// checked in subtraction with the stopwatch running, and with the notice
// that "выход" brings. None may have a violation. On phones, the size of
// every key's and button's target as well.
//
//   node tests/web/axe.js DIR
'use strict';

const { Serve, Browser, Open, Check, Run } = require('./support');

const axeSource = require('axe-core').source;

async function Axe(page, options = {}) {
  await page.evaluate(axeSource);
  const result = await page.evaluate((options) => window.axe.run(document, {
    resultTypes: ['violations'], ...options,
  }), options);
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
    ['on phones every key and button is a target a finger can hit, its face where the window has it', async () => {
      // axe's target-size (off by default) as Lighthouse runs it; phones
      // as narrow as 320 px shrink the window to less than half.
      for (const width of [320, 360, 412]) {
        const phone = await Open(browser, server.url, { width, height: 800, deviceScaleFactor: 2,
                                                        isMobile: true, hasTouch: true });
        const violations = await Axe(phone, { runOnly: ['target-size'] });
        Check(violations.length === 0, `${width} px: ${violations.join('\n')}`);
        const { scale, targets } = await phone.evaluate(() => {
          const form = document.getElementById('form');
          const f = form.getBoundingClientRect();
          const scale = f.width / form.offsetWidth;
          const box = (r) => ({ left: (r.left - f.left) / scale, top: (r.top - f.top) / scale,
                                right: (r.right - f.left) / scale, bottom: (r.bottom - f.top) / scale,
                                width: r.width, height: r.height });
          return { scale, targets: [...form.querySelectorAll('button')].map((b) => ({
            id: b.id, hit: box(b.getBoundingClientRect()),
            face: box(b.querySelector('.face, img').getBoundingClientRect()),
            place: { left: parseFloat(getComputedStyle(b).left) + parseFloat(getComputedStyle(b.parentElement).left || 0),
                     top: parseFloat(getComputedStyle(b).top) } })) };
        });
        for (const t of targets) {
          Check(t.hit.width >= 23.95 && t.hit.height >= 23.95,
                `${width} px: ${t.id} is ${t.hit.width.toFixed(1)}×${t.hit.height.toFixed(1)} CSS px`);
          Check(Math.abs(t.face.left - t.place.left) < 0.05 && Math.abs(t.face.top - t.place.top) < 0.05,
                `${width} px: the face of ${t.id} is at ${t.face.left},${t.face.top}, the window has it at ${t.place.left},${t.place.top}`);
          for (const o of targets) {
            Check(o === t || o.hit.left >= t.hit.right || o.hit.right <= t.hit.left ||
                  o.hit.top >= t.hit.bottom || o.hit.bottom <= t.hit.top,
                  `${width} px: the hit areas of ${t.id} and ${o.id} overlap`);
          }
        }
        // A tap just below the face of "вычитание", in its grown area.
        if (width === 360) {
          const sb2 = targets.find((t) => t.id === 'SB2');
          const f = await phone.$eval('#form', (e) => e.getBoundingClientRect().toJSON());
          Check(sb2.hit.bottom > sb2.face.bottom + 1, `SB2 has grown no area below its face (scale ${scale})`);
          await phone.touchscreen.tap(f.left + (sb2.face.left + 20) * scale,
                                      f.top + (sb2.face.bottom + sb2.hit.bottom) / 2 * scale);
          await phone.waitForFunction(() => document.getElementById('SB2').getAttribute('aria-checked') === 'true',
                                      { timeout: 2000 });
        }
        await phone.close();
      }
    }],
  ]);
  await browser.close();
  await server.stop();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
