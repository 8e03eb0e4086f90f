// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the page's tests share: the folder served on a free loopback port,
// Debian's Chromium started headless, and the page opened and ready.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const source = path.resolve(__dirname, '../..');

// Serves DIR on 127.0.0.1 at a port the system picks; resolves to
// { url, stop() } once it listens.
// With KRAMELIT_PAGE_URL set, the folder is already served there, by
// another server (tests/web/servers.js runs the session so), and nothing
// is started.
function Serve(dir) {
  if (process.env.KRAMELIT_PAGE_URL) {
    return Promise.resolve({ url: process.env.KRAMELIT_PAGE_URL, stop: async () => {} });
  }
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(source, 'web/serve.js'), dir, '0'],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (match) resolve({ url: match[0], stop: () => new Promise((done) => {
        if (child.exitCode !== null) return done();
        child.once('exit', done);
        child.kill();
      }) });
    });
    child.once('exit', (code) => reject(new Error(`web/serve.js ended (${code}) before listening`)));
  });
}

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

async function Browser(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--no-first-run', '--disable-gpu', '--font-render-hinting=none',
           '--disable-features=Translate', ...(options.args || [])],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page and waits until the drill has drawn its first example.
async function Open(browser, url, viewport = { width: 672, height: 739, deviceScaleFactor: 1 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.errors = errors;
  await page.goto(url, { waitUntil: 'load' });
  await Ready(page);
  return page;
}

async function Ready(page) {
  await page.waitForSelector('#form.ready', { timeout: 20000 });
}

// The answer the drill wants: the exact sum or difference, with no
// trailing fraction zeros.
function Answer(first, sign, second) {
  const thousandths = (text) => {
    const [whole, fraction = ''] = text.split(',');
    return Number(whole) * 1000 + Number((fraction + '000').slice(0, 3));
  };
  const value = sign === '+' ? thousandths(first) + thousandths(second)
                             : thousandths(first) - thousandths(second);
  const whole = Math.trunc(value / 1000);
  let fraction = String(Math.abs(value) % 1000).padStart(3, '0').replace(/0+$/, '');
  return (value < 0 && whole === 0 ? '-' : '') + whole + (fraction ? `,${fraction}` : '');
}

// A failed check says what was wanted and what was there.
function Check(ok, what) {
  if (!ok) throw new Error(what);
}

// Each test: its name and an async body; prints one line per test and
// sets the exit status.
async function Run(tests) {
  let failed = 0;
  for (const [name, body] of tests) {
    const started = Date.now();
    try {
      await body();
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${name}: ${error && error.stack || error}`);
    }
  }
  process.exitCode = failed ? 1 : 0;
  return failed;
}

module.exports = { Serve, Browser, Open, Ready, Check, Run, Answer, source };
