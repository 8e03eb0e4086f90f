// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page in WebKit, the engine of Safari on iPads and Macs: Debian's
// WebKitGTK, its MiniBrowser driven through WebKitWebDriver (W3C WebDriver
// over HTTP, spoken here with plain fetch) on a virtual X display. A
// pupil's session by the driver's keyboard and clicks, in the page's
// faces: the answer typed with the keys, "проверить" says "верно",
// "задание" draws the next example; a wrong answer typed on the page's
// keys is "ошибка"; and once loaded the page works offline from its
// service worker.
//
//   node tests/web/webkit.js DIR
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const { Serve, Check, Run, Answer } = require('./support');

const dir = process.argv[2];
const driverPath = process.env.WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver';
const miniBrowser = process.env.WEBKIT_BROWSER ||
    ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
        .map((lib) => `${lib}/webkit2gtk-4.1/MiniBrowser`).find((f) => fs.existsSync(f));
const kElement = 'element-6066-11e4-a52e-4f735466cecf';

const Sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A virtual display on a number the server picks itself.
function StartXvfb() {
  return new Promise((resolve, reject) => {
    const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                        { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ display: `:${text.trim()}`, child });
    });
    child.once('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
}

function FreePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// The driver on a free port, and a session of its browser.
async function StartDriver(display) {
  const port = await FreePort();
  const child = spawn(driverPath, [`--port=${port}`, '--host=127.0.0.1'],
                      { stdio: ['ignore', 'ignore', 'inherit'], env: { ...process.env, DISPLAY: display } });
  const base = `http://127.0.0.1:${port}`;
  async function Call(method, where, body) {
    const response = await fetch(`${base}${where}`, {
      method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (!response.ok) throw new Error(`${method} ${where}: ${JSON.stringify(reply.value)}`);
    return reply.value;
  }
  for (let i = 0; ; i++) {
    try {
      if ((await Call('GET', '/status')).ready) break;
    } catch (error) {
      if (i > 100) throw new Error(`WebKitWebDriver does not answer on ${base}: ${error}`);
    }
    await Sleep(100);
  }
  const session = await Call('POST', '/session', { capabilities: { alwaysMatch: {
    'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
  } } });
  const at = `/session/${session.sessionId}`;
  return {
    version: session.capabilities.browserVersion,
    Go: (url) => Call('POST', `${at}/url`, { url }),
    Reload: () => Call('POST', `${at}/refresh`, {}),
    // A function is sent as the body that calls it; a string as it is.
    Run: (f, ...args) => Call('POST', `${at}/execute/sync`, {
      script: typeof f === 'function' ? `return (${f}).apply(null, arguments);` : f, args,
    }),
    RunAsync: (script, ...args) => Call('POST', `${at}/execute/async`, { script, args }),
    async Click(selector) {
      const element = await Call('POST', `${at}/element`, { using: 'css selector', value: selector });
      await Call('POST', `${at}/element/${element[kElement]}/click`, {});
    },
    // Keys of the keyboard, pressed and let go one after another.
    Keys: (text) => Call('POST', `${at}/actions`, { actions: [{
      type: 'key', id: 'keyboard',
      actions: [...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]),
    }] }),
    async Stop() {
      await Call('DELETE', at).catch(() => {});
      child.kill();
    },
  };
}

async function WaitFor(what, condition, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${ms} ms for ${what}`);
    await Sleep(50);
  }
}

const Captions = (browser) => browser.Run(() => Object.fromEntries(
    ['L_tema', 'L_pr1', 'L_znak', 'L_pr2', 'L_otv', 'L_ver', 'Lbl_zad', 'Lbl_osh']
        .map((id) => [id, document.getElementById(id).textContent])));

(async () => {
  for (const [what, file] of [['WebKitWebDriver', driverPath], ['WebKitGTK\'s MiniBrowser', miniBrowser]]) {
    if (!file || !fs.existsSync(file)) {
      console.log(`FAIL WebKit: no ${what} (${file || 'webkit2gtk-4.1/MiniBrowser'}); scripts/install-deps --web`);
      process.exitCode = 1;
      return;
    }
  }
  const xvfb = await StartXvfb();
  let server = await Serve(dir);
  const browser = await StartDriver(xvfb.display);
  const Ready = () => WaitFor('the drill', () => browser.Run(() => !!document.querySelector('#form.ready')));
  console.log(`     WebKitGTK ${browser.version}`);
  await Run([
    ['WebKit: an answer typed with the keys is "верно", "задание" draws the next example', async () => {
      await browser.Go(server.url);
      await Ready();
      const first = await Captions(browser);
      Check(first.L_tema === 'Сложение дробей', `topic "${first.L_tema}"`);
      // The page's three faces are in use, and every label that sizes
      // itself has a height and a line from them.
      const faces = await browser.RunAsync(`const done = arguments[arguments.length - 1];
        document.fonts.ready.then(() => done([...document.fonts].map((f) => f.status)));`);
      Check(faces.length === 3 && faces.every((f) => f === 'loaded'), `faces ${faces}`);
      const unsized = await browser.Run(() => [...document.querySelectorAll('#form .label:not(.box)')]
          .filter((l) => !/^\d+px$/.test(l.style.height) || l.style.lineHeight !== l.style.height)
          .map((l) => `${l.id} ${l.style.height}/${l.style.lineHeight}`));
      Check(unsized.length === 0, `labels without their face's height: ${unsized}`);
      const right = Answer(first.L_pr1, first.L_znak.trim(), first.L_pr2);
      await browser.Keys(right);
      const typed = await Captions(browser);
      Check(typed.L_otv === right, `typed "${typed.L_otv}", not "${right}"`);
      await browser.Click('.key[data-action="check"]');
      const checked = await Captions(browser);
      Check(checked.L_ver === 'верно' && checked.Lbl_zad === '1' && checked.Lbl_osh === '0',
            `after the check: ${JSON.stringify(checked)}`);
      await browser.Click('#SB_zad');
      const next = await Captions(browser);
      Check(next.L_otv === '' && next.L_ver === '' && next.Lbl_zad === '2',
            `after "задание": ${JSON.stringify(next)}`);
      Check(next.L_pr1 !== '' && next.L_pr2 !== '' && next.L_znak.trim() === '+', `the next example: ${JSON.stringify(next)}`);
      // The focus went back to "проверить": Enter checks the next answer.
      await browser.Keys('0');
      await browser.Keys('\uE007');  // Enter
      const wrong = await Captions(browser);
      Check(wrong.L_ver === 'ошибка' && wrong.Lbl_osh === '1', `"0" and Enter: ${JSON.stringify(wrong)}`);
    }],
    ['WebKit: a wrong answer on the page\'s keys is "ошибка", Backspace takes a character away', async () => {
      await browser.Reload();
      await Ready();
      for (const key of ['digit 0', 'comma', 'digit 7', 'digit 3']) await browser.Click(`.key[data-action="${key}"]`);
      Check((await Captions(browser)).L_otv === '0,73', 'the keys type "0,73"');
      await browser.Keys('\uE003');  // Backspace
      Check((await Captions(browser)).L_otv === '0,7', 'Backspace leaves "0,7"');
      await browser.Click('.key[data-action="check"]');
      const seen = await Captions(browser);
      // Each operand is more than 1, so their sum is never 0,7.
      Check(seen.L_ver === 'ошибка' && seen.Lbl_osh === '1', JSON.stringify(seen));
    }],
    ['WebKit: loaded once, the page starts again offline from its service worker', async () => {
      const kept = await browser.RunAsync(`const done = arguments[arguments.length - 1];
        navigator.serviceWorker.ready
            .then(() => caches.keys())
            .then((keys) => Promise.all(keys.map((k) => caches.open(k).then((c) => c.keys()))))
            .then((lists) => done(lists.reduce((n, l) => n + l.length, 0)), (e) => done(String(e)));`);
      const files = Object.keys(JSON.parse(fs.readFileSync(`${dir}/sw.js`, 'utf8')
          .match(/const FILES = (\{[\s\S]*?\});/)[1])).length;
      Check(kept === files, `the worker keeps ${kept} of the folder's ${files} files`);
      await browser.Reload();
      await Ready();
      await WaitFor('the worker to control the page', () => browser.Run(() => !!navigator.serviceWorker.controller));
      await server.stop();
      server = null;
      await browser.Reload();
      await Ready();
      await browser.Keys('7');
      Check((await Captions(browser)).L_otv === '7', 'a key types offline');
    }],
  ]);
  await browser.Stop();
  if (server) await server.stop();
  xvfb.child.kill();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
