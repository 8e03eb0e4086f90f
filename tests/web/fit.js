// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The whole device on any screen: phones and tablets either way up,
// laptops and desktops, and browser zooms of 50 to 300 % and the most a
// browser zooms, 500 % (a zoom of z on a W×H window is a viewport of
// W/z × H/z CSS pixels at a pixel ratio of z). Prints a table: the share of
// the device in view without scrolling, its scale, and the smallest hit
// area of a key or button.
//
// The rule: the device is shown whole, as large as fits and never larger
// than 1:1, unless that would make a key's or a button's hit area smaller
// than 24 CSS pixels either way; then it stays at the scale where the
// smallest one is just 24 pixels, and the page scrolls to the rest.
//
//   node tests/web/fit.js DIR [OUT_DIR]     OUT_DIR, if given, gets a
//                                           screenshot of every viewport
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { Serve, Browser, Open, Check, Run } = require('./support');

const [dir, outDir] = process.argv.slice(2);
const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';
const kWidth = 672, kHeight = 739;  // the window
const kTarget = 24;

const phone = { mobile: true };
const cases = [
  { what: 'phone 320×480', width: 320, height: 480, scale: 2, ...phone },
  { what: 'phone 480×320', width: 480, height: 320, scale: 2, ...phone },
  { what: 'phone 360×640', width: 360, height: 640, scale: 3, ...phone },
  { what: 'phone 640×360', width: 640, height: 360, scale: 3, ...phone },
  { what: 'phone 360×740', width: 360, height: 740, scale: 3, ...phone },
  { what: 'tablet 768×1024', width: 768, height: 1024, scale: 2, ...phone },
  { what: 'tablet 1024×768', width: 1024, height: 768, scale: 2, ...phone },
  { what: 'netbook 1024×600', width: 1024, height: 600, scale: 1 },
  { what: '1280×800', width: 1280, height: 800, scale: 1 },
  ...[0.5, 0.67, 1.25, 1.5, 2, 3, 5].map((z) => ({
    what: `1280×800 at ${Math.round(z * 100)} %`, width: Math.round(1280 / z),
    height: Math.round(800 / z), scale: z })),
  { what: '1366×768', width: 1366, height: 768, scale: 1 },
  { what: '1366×768 at 200 %', width: 683, height: 384, scale: 2 },
  { what: '1920×1080', width: 1920, height: 1080, scale: 1 },
  { what: '1920×1080 at 300 %', width: 640, height: 360, scale: 3 },
  { what: '2560×1440', width: 2560, height: 1440, scale: 1 },
  { what: '2560×1440 at 50 %', width: 5120, height: 2880, scale: 0.5 },
];

// The device as the page shows it in a viewport, before any scrolling.
async function Measure(page) {
  return page.evaluate(() => {
    const form = document.getElementById('form');
    const r = form.getBoundingClientRect();
    const root = document.documentElement;
    const view = { width: root.clientWidth, height: root.clientHeight };
    const seen = Math.max(0, Math.min(r.right, view.width) - Math.max(r.left, 0)) *
                 Math.max(0, Math.min(r.bottom, view.height) - Math.max(r.top, 0));
    const transform = getComputedStyle(form).transform;
    const targets = [...form.querySelectorAll('button')].map((b) => {
      const h = b.getBoundingClientRect();
      return { id: b.id, name: b.getAttribute('aria-label') || b.textContent,
               width: h.width, height: h.height };
    });
    const smallest = targets.reduce((a, b) => (Math.min(b.width, b.height) < Math.min(a.width, a.height) ? b : a));
    return {
      view, left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
      share: seen / (r.width * r.height),
      scale: transform === 'none' ? 1 : Number(/^matrix\(([^,]+),/.exec(transform)[1]),
      zoom: getComputedStyle(form).zoom,
      scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
      viewport: document.querySelector('meta[name=viewport]').content, smallest,
      // The smallest caption, "секундомер", 11 px at 1:1.
      caption: parseFloat(getComputedStyle(document.getElementById('Label3')).fontSize) *
               (transform === 'none' ? 1 : Number(/^matrix\(([^,]+),/.exec(transform)[1])),
    };
  });
}

function Row(c, m) {
  const s = m.smallest;
  return `${c.what.padEnd(20)} ${`${m.view.width}×${m.view.height}`.padStart(10)}  ` +
         `${(100 * m.share).toFixed(1).padStart(5)} %  ${m.scale.toFixed(3)}  ` +
         `${m.caption.toFixed(1).padStart(7)} px  ${s.width.toFixed(1)}×${s.height.toFixed(1)} px (${s.name})`;
}

// What the rule asks of one viewport.
function Rule(c, m) {
  const fits = Math.min(1, m.view.width / kWidth, m.view.height / kHeight);
  const least = Math.min(m.smallest.width, m.smallest.height);
  Check(least >= kTarget - 0.05, `${c.what}: the hit area of ${m.smallest.id} is ` +
        `${m.smallest.width.toFixed(1)}×${m.smallest.height.toFixed(1)} CSS px`);
  // Never larger than the window: on a large screen it stays 1:1.
  Check(m.width <= kWidth + 0.5 && m.scale <= 1 && Number(m.zoom) <= 1,
        `${c.what}: the device is ${m.width} px wide, scaled by ${m.scale}, zoom ${m.zoom}`);
  Check(m.left >= 0 && m.top >= 0, `${c.what}: the device starts at ${m.left},${m.top}`);
  Check(!/user-scalable\s*=\s*(no|0)|maximum-scale/.test(m.viewport), 'pinch zoom is allowed');
  if (m.share < 0.9999) {
    // Shrunk no further than to a smallest target of 24 pixels, the rest a
    // scroll away.
    Check(m.scale > fits + 0.001 && least <= kTarget + 0.5,
          `${c.what}: ${(100 * m.share).toFixed(1)} % of the device is in view, at a scale of ` +
          `${m.scale.toFixed(3)} (${fits.toFixed(3)} fits), its smallest target ${least.toFixed(1)} px`);
    Check(m.scrollWidth >= Math.floor(m.right) && m.scrollHeight >= Math.floor(m.bottom),
          `${c.what}: the page scrolls ${m.scrollWidth}×${m.scrollHeight}, the device ends at ${m.right},${m.bottom}`);
  } else {
    // Whole and as large as fits, without a scroll bar.
    Check(Math.abs(m.scale - fits) < 0.001, `${c.what}: the scale is ${m.scale.toFixed(4)}, ${fits.toFixed(4)} fits`);
    Check(m.scrollWidth <= m.view.width && m.scrollHeight <= m.view.height,
          `${c.what}: the page scrolls, ${m.scrollWidth}×${m.scrollHeight} in ${m.view.width}×${m.view.height}`);
  }
}

(async () => {
  const server = await Serve(dir);
  let browser = await Browser();
  await Run([
    ['on every screen and zoom the whole device is there, or its smallest target is 24 px', async () => {
      const rows = [], failures = [];
      for (const c of cases) {
        // A browser of its own for each: one Chromium, switched between
        // phones and desktops many times over, has been seen to crash.
        await browser.close();
        browser = await Browser();
        const page = await Open(browser, server.url, { width: c.width, height: c.height,
          deviceScaleFactor: c.scale, isMobile: !!c.mobile, hasTouch: !!c.mobile });
        const m = await Measure(page);
        rows.push(Row(c, m));
        try {
          Rule(c, m);
        } catch (error) {
          failures.push(error.message);
        }
        if (outDir) await page.screenshot({ path: path.join(outDir, `fit-${c.what.replace(/\W+/g, '-')}.png`) });
        await page.close();
      }
      console.log(`${'viewport'.padEnd(20)} ${'CSS px'.padStart(10)}  in view  scale  секундомер  smallest hit area\n` +
                  rows.join('\n'));
      Check(failures.length === 0, failures.join('\n'));
    }],
    ['turned from landscape to portrait and back, the phone shows the whole device', async () => {
      const page = await Open(browser, server.url, { width: 640, height: 360, deviceScaleFactor: 3,
                                                     isMobile: true, hasTouch: true });
      for (const [width, height] of [[360, 640], [640, 360]]) {
        await page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
        await page.waitForFunction((w, h) => document.documentElement.clientWidth === w &&
                                              document.documentElement.clientHeight === h, {}, width, height);
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
        const m = await Measure(page);
        Check(m.share > 0.9999, `${width}×${height}: ${(100 * m.share).toFixed(1)} % in view`);
        Rule({ what: `turned to ${width}×${height}` }, m);
      }
      await page.close();
    }],
    ['Firefox: a netbook, a phone either way up and 200 % zoom fit by the same rule', async () => {
      if (!fs.existsSync(firefox)) {
        console.log(`skip Firefox: no ${firefox}`);
        return;
      }
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-firefox-'));
      const fx = await puppeteer.launch({ browser: 'firefox', executablePath: firefox, headless: true,
                                          userDataDir: profile });
      try {
        const rows = [];
        for (const [width, height] of [[1024, 600], [640, 360], [360, 640], [480, 320], [640, 400]]) {
          const page = await fx.newPage();
          await page.setViewport({ width, height });
          await page.goto(server.url, { waitUntil: 'load' });
          await page.waitForSelector('#form.ready', { timeout: 20000 });
          const c = { what: `Firefox ${width}×${height}` };
          const m = await Measure(page);
          rows.push(Row(c, m));
          Rule(c, m);
          await page.close();
        }
        console.log(rows.join('\n'));
      } finally {
        await fx.close();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    }],
  ]);
  await browser.close();
  await server.stop();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
