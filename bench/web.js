// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page's figures, printed, not judged: the bytes a first visit
// transfers (compressed as the server sends them, the page's own load and
// the offline cache's), the time from navigation to the first complete
// frame (the drill's first example drawn in the web fonts) in headless
// Chromium on the loopback, and Lighthouse's performance, accessibility
// and best-practices scores.
//
//   node bench/web.js DIR          (make bench-web)
'use strict';

const { execFile } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { Start } = require('../web/serve');

const dir = process.argv[2];
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const kRounds = 10;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function Launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-bench-'));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--no-first-run', '--disable-gpu'],
  });
  return { browser, done: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

(async () => {
  const server = await Start(dir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // What the server sends, by file, for the one visit under way.
  let sent = new Map();
  server.on('request', (request, response) => {
    response.on('finish', () => {
      const name = new URL(request.url, url).pathname;
      const bytes = response.bodyBytes || 0;
      sent.set(name, (sent.get(name) || 0) + bytes);
    });
  });

  // A first visit: a fresh profile, until the offline cache is filled.
  {
    const { browser, done } = await Launch();
    const page = await browser.newPage();
    await page.setViewport({ width: 672, height: 739 });
    sent = new Map();
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForSelector('#form.ready');
    const pageLoad = new Map(sent);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const keys = await caches.keys();
      const cache = await caches.open(keys[0]);
      return (await cache.keys()).length;
    });
    const total = [...sent.values()].reduce((a, b) => a + b, 0);
    const loadTotal = [...pageLoad.values()].reduce((a, b) => a + b, 0);
    console.log('first visit, bytes as sent (gzip where it helps):');
    const rows = [...sent.entries()].sort((a, b) => b[1] - a[1]);
    for (const [name, bytes] of rows)
      console.log(`  ${String(bytes).padStart(7)}  ${name}${pageLoad.has(name) ? '' : '   (offline cache only)'}`);
    console.log(`  ${String(loadTotal).padStart(7)}  the page's own load (goal < 300 KB for the whole visit)`);
    console.log(`  ${String(total).padStart(7)}  with the offline cache filled: ${(total / 1024).toFixed(1)} KiB`);
    await done();
  }

  // Navigation to the first complete frame: the drill's first example on
  // the board in its faces, the frame after it.
  {
    const { browser, done } = await Launch();
    const cold = [], warm = [];
    for (let i = 0; i < kRounds; i++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 672, height: 739 });
      for (const list of [cold, warm]) {
        await page.goto(url, { waitUntil: 'load' });
        await page.waitForFunction(() => performance.getEntriesByName('kramelit-frame').length > 0);
        list.push(await page.evaluate(() => performance.getEntriesByName('kramelit-frame')[0].startTime));
        if (list === cold) await page.evaluate(() => navigator.serviceWorker.ready);
      }
      await context.close();
    }
    console.log(`navigation to the first complete frame, ${kRounds} rounds, median (min..max):`);
    console.log(`  first visit   ${median(cold).toFixed(0)} ms (${Math.min(...cold).toFixed(0)}..${Math.max(...cold).toFixed(0)})   goal <= 200 ms`);
    console.log(`  from cache    ${median(warm).toFixed(0)} ms (${Math.min(...warm).toFixed(0)}..${Math.max(...warm).toFixed(0)})`);
    await done();
  }

  // Lighthouse, with Debian's Chromium, as a desktop and as its default
  // throttled phone. It runs beside this process's server, so not blocking.
  const bin = require.resolve('lighthouse/cli/index.js');
  for (const preset of ['desktop', 'mobile']) {
    const out = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-lighthouse-'));
    try {
      await new Promise((resolve, reject) => execFile(process.execPath, [bin, url,
        `--chrome-path=${chromium}`, '--chrome-flags=--headless=new --no-sandbox --disable-gpu',
        '--only-categories=performance,accessibility,best-practices',
        ...(preset === 'desktop' ? ['--preset=desktop'] : []),
        '--output=json', `--output-path=${out}/report.json`, '--quiet'],
        (error) => (error ? reject(error) : resolve())));
      const report = JSON.parse(fs.readFileSync(`${out}/report.json`, 'utf8'));
      console.log(`Lighthouse, ${preset === 'desktop' ? 'a desktop' : 'a throttled phone (its default)'}:`);
      for (const category of Object.values(report.categories)) {
        const below = category.auditRefs.filter((a) => a.weight > 0 && report.audits[a.id].score !== null &&
                                                       report.audits[a.id].score < 1)
            .map((a) => `${a.id} ${report.audits[a.id].displayValue || report.audits[a.id].score}`);
        console.log(`  ${category.title.padEnd(16)} ${String(Math.round(category.score * 100)).padStart(3)}` +
                    (below.length ? `   below full marks: ${below.join(', ')}` : ''));
      }
      const fcp = report.audits['first-contentful-paint'], lcp = report.audits['largest-contentful-paint'];
      console.log(`  first contentful paint ${fcp.displayValue}, largest ${lcp.displayValue}`);
    } finally {
      fs.rmSync(out, { recursive: true, force: true });
    }
  }
  server.close();
})().catch((e) => { console.error(e); process.exitCode = 1; });
