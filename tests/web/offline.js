// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page after its first visit: with the server gone it loads again and
// the drill works; a new version of the folder takes over from the old
// one; the manifest makes it installable.
//
//   node tests/web/offline.js DIR
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Serve, Browser, Open, Ready, Check, Run, source } = require('./support');

const dir = process.argv[2];

async function WaitFor(what, condition, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${ms} ms for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The page is in the hands of its service worker once one controls it.
const Controlled = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return !!navigator.serviceWorker.controller;
});

(async () => {
  const browser = await Browser();
  await Run([
    ['offline: loaded once, it loads again with the server gone and the drill works', async () => {
      const server = await Serve(dir);
      const page = await Open(browser, server.url);
      await WaitFor('the service worker', () => Controlled(page));
      await server.stop();
      await page.reload({ waitUntil: 'load' });
      await Ready(page);
      const before = await page.$eval('#Lbl_zad', (e) => e.textContent);
      await page.click('#SB_zad');
      const after = await page.$eval('#Lbl_zad', (e) => e.textContent);
      Check(Number(after) === Number(before) + 1, `tasks ${before} then ${after}`);
      await page.click('.key[data-action="digit 7"]');
      Check(await page.$eval('#L_otv', (e) => e.textContent) === '7', 'a key types offline');
      Check(page.errors.length === 0, `errors: ${page.errors}`);
      await page.close();
    }],
    ['a new version of the folder takes over from the cached one', async () => {
      // A copy of the folder, served, visited, then changed as a new build
      // would change it and its service worker written again.
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-site-'));
      fs.cpSync(dir, copy, { recursive: true });
      const server = await Serve(copy);
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 672, height: 739 });
      page.errors = [];
      await page.goto(server.url, { waitUntil: 'load' });
      await Ready(page);
      await WaitFor('the service worker', () => Controlled(page));
      const index = path.join(copy, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
          .replace('<title>Крамелит</title>', '<title>Крамелит 2</title>'));
      execFileSync(process.execPath, [path.join(source, 'web/write-sw.js'),
                                      path.join(source, 'web/sw.js.in'), copy]);
      const version = (file) => fs.readFileSync(file, 'utf8').match(/VERSION = '(\w+)'/)[1];
      const cache = `kramelit-${version(path.join(copy, 'sw.js'))}`;
      // The browser looks for a new worker on each visit; the new one
      // takes over with a cache of its own, drops the old one, and the
      // visit after that is the new version.
      await WaitFor('the new version in a cache of its own', async () => {
        await page.reload({ waitUntil: 'load' });
        const caches = await page.evaluate(() => window.caches.keys());
        return (await page.title()) === 'Крамелит 2' && caches.join() === cache;
      }, 15000);
      await Ready(page);
      await server.stop();
      await context.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }],
    ['the manifest: a Russian name, icons, installable', async () => {
      const server = await Serve(dir);
      const page = await Open(browser, server.url);
      await WaitFor('the service worker', () => Controlled(page));
      const client = await page.createCDPSession();
      const { url, errors, data } = await client.send('Page.getAppManifest');
      Check(url.endsWith('manifest.webmanifest') && errors.length === 0,
            `manifest ${url}: ${JSON.stringify(errors)}`);
      const manifest = JSON.parse(data);
      Check(manifest.name === 'Крамелит' && manifest.lang === 'ru', `name ${manifest.name}`);
      Check(manifest.icons.some((i) => i.sizes === '256x256'), 'a large icon');
      for (const icon of manifest.icons)
        Check(fs.existsSync(path.join(dir, icon.src)), `no ${icon.src}`);
      const installable = await client.send('Page.getInstallabilityErrors');
      Check(installable.installabilityErrors.length === 0,
            `not installable: ${JSON.stringify(installable.installabilityErrors)}`);
      await page.close();
      await server.stop();
    }],
  ]);
  await browser.close();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
