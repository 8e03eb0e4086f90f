// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page after its first visit: with the server gone it loads again and
// the drill works; a new version of the folder takes over from the old
// one, behind a server that lets the browser cache by date too; the
// manifest makes it installable.
//
//   node tests/web/offline.js DIR
'use strict';

const { execFileSync, spawn } = require('child_process');
const crypto = require('crypto');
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

// DIR served as Python's own web server serves a folder (python3 -m
// http.server): a Last-Modified from each file's date and no Cache-Control,
// so the browser keeps what it got for a tenth of the file's age without
// asking again, as Debian's nginx does by default.
function ServeHeuristic(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                    '--directory', dir], { stdio: ['ignore', 'pipe', 'ignore'] });
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /port (\d+)/.exec(text);
      if (match) resolve({ url: `http://127.0.0.1:${match[1]}/`, stop: () => new Promise((done) => {
        if (child.exitCode !== null) return done();
        child.once('exit', done);
        child.kill();
      }) });
    });
    child.once('exit', (code) => reject(new Error(`python3 -m http.server ended (${code})`)));
  });
}

// Every file of a folder dated at one moment, as a copy that keeps the
// build's dates (tar, rsync -a, a reproducible build's fixed date) leaves
// it.
function Redate(dir, when) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true, recursive: true })) {
    if (entry.isFile()) fs.utimesSync(path.join(entry.parentPath ?? entry.path, entry.name), when, when);
  }
}

// The page is in the hands of its service worker once one controls it.
const Controlled = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return !!navigator.serviceWorker.controller;
});

// Two builds that differ in the page and its script, each copied to a
// server that lets the browser cache by date, dated a month back: the
// browser holds the first build's files as fresh for three days. The second
// build is dated LATER ms after the first; at the same date, asked with its
// date, the server calls a file unchanged.
async function Redeploy(browser, later) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-site-'));
  fs.cpSync(dir, copy, { recursive: true });
  const monthAgo = new Date(Date.now() - 30 * 86400e3);
  Redate(copy, monthAgo);
  const server = await ServeHeuristic(copy);
  const context = await browser.createBrowserContext();
  try {
    await Visits(context, server.url, copy, monthAgo, later);
  } finally {
    await context.close();
    await server.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// The visits of a pupil before and after a new build: the first build
// served from COPY at URL (dated MONTHAGO), then the second dated LATER ms
// after it.
async function Visits(context, url, copy, monthAgo, later) {
  const visit = async () => {
    const page = await context.newPage();
    await page.setViewport({ width: 672, height: 739 });
    await page.goto(url, { waitUntil: 'load' });
    await Ready(page);
    return page;
  };
  const cacheOf = () => `kramelit-${fs.readFileSync(path.join(copy, 'sw.js'), 'utf8')
      .match(/VERSION = '(\w+)'/)[1]}`;
  let page = await visit();
  await WaitFor('the service worker', () => Controlled(page));
  const first = cacheOf();
  await WaitFor('the first version cached', async () =>
    (await page.evaluate(() => window.caches.keys())).join() === first);
  await page.close();

  // The second build, deployed.
  const index = path.join(copy, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
      .replace('<title>Крамелит</title>', '<title>Крамелит 2</title>'));
  fs.appendFileSync(path.join(copy, 'kramelit.js'), '// the second build\n');
  execFileSync(process.execPath, [path.join(source, 'web/write-sw.js'),
                                  path.join(source, 'web/sw.js.in'), copy]);
  Redate(copy, new Date(monthAgo.getTime() + later));
  const second = cacheOf();
  Check(second !== first, 'the second build has a version of its own');

  // The first visit after it still shows the first build, and finds
  // the new one; the pupil comes back after it has been fetched.
  page = await visit();
  await WaitFor('the second version cached in place of the first', async () =>
    (await page.evaluate(() => window.caches.keys())).join() === second, 15000);
  await page.close();
  page = await visit();
  Check(await page.title() === 'Крамелит 2', `the second visit shows "${await page.title()}"`);
  // Every file the new version keeps is the second build's.
  const digest = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
  // Each file by its name in the folder, wherever on the server it is.
  const kept = await page.evaluate(async (name, base) => {
    const cache = await caches.open(name);
    const out = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      const hash = await crypto.subtle.digest('SHA-256', bytes);
      out[new URL(request.url).pathname.slice(base.length)] = [...new Uint8Array(hash)]
          .map((b) => b.toString(16).padStart(2, '0')).join('');
    }
    return out;
  }, second, new URL(url).pathname);
  const stale = Object.entries(kept).filter(([file, hash]) =>
    hash !== digest(fs.readFileSync(path.join(copy, file === '' ? 'index.html' : file))));
  Check(Object.keys(kept).length > 10 && stale.length === 0,
        `the new version keeps the old ${stale.map(([file]) => file).join(', ')}`);
  await page.close();
}

// The update check against another server: the folder COPY served at URL,
// dated a month back.
module.exports = { Visits, Redate };
if (require.main !== module) return;

(async () => {
  const browser = await Browser();
  await Run([
    ['offline: loaded once, it loads again with the server gone and the drill works', async () => {
      const server = await Serve(dir);
      const page = await Open(browser, server.url);
      await WaitFor('the service worker', () => Controlled(page));
      await server.stop();
      // The folder's address and its index.html are the one page offline.
      await page.goto(`${server.url}index.html`, { waitUntil: 'load' });
      await Ready(page);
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
    ...[['a day later', 86400e3], ['the same date', 0]].map(([what, later]) => [
      `behind a server that lets the browser cache by date, a new build of ${what} arrives by the second visit`,
      () => Redeploy(browser, later)]),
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
