// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page when something is missing: while its files are still coming it
// says it is loading, from the page's own HTML before any script; without
// WebAssembly, or with a file the server does not have, it says in Russian
// what is wrong and what to do, instead of an empty green page.
//
//   node tests/web/trouble.js DIR
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { Serve, Browser, Check, Run } = require('./support');

const dir = process.argv[2];

// The page's own HTML at once, and every other file held back until the
// server stops: a line so slow that nothing else has come yet.
function ServeOnlyThePage() {
  const held = [];
  const server = http.createServer((request, response) => {
    if (request.url === '/' || request.url === '/index.html') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' });
      response.end(fs.readFileSync(path.join(dir, 'index.html')));
    } else {
      held.push(response);
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => { for (const r of held) r.destroy(); server.closeAllConnections(); server.close(); },
  })));
}

// The shown paragraphs of the page's notice, and whether the drill shows.
const Notice = (page) => page.evaluate(() => ({
  shown: [...document.querySelectorAll('#status p')].filter((p) => p.checkVisibility())
      .map((p) => ({ id: p.id, text: p.textContent })),
  drill: document.getElementById('form').classList.contains('ready'),
}));

// Dark pixels in the box of an element on the screen: its text is painted.
async function Painted(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  const shot = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-trouble-')), 'notice.png');
  await page.screenshot({ path: shot, clip: box });
  const rgb = execFileSync('convert', [shot, '-alpha', 'off', 'rgb:-']);
  fs.rmSync(path.dirname(shot), { recursive: true, force: true });
  let dark = 0;
  for (let i = 0; i < rgb.length; i += 3) if (rgb[i] < 96 && rgb[i + 1] < 96 && rgb[i + 2] < 96) dark++;
  return dark;
}

async function WaitForNotice(page, id) {
  try {
    await page.waitForSelector(`#${id}`, { visible: true, timeout: 10000 });
  } catch {
    Check(false, `no "${id}" notice; the page shows ${JSON.stringify(await Notice(page))}`);
  }
  const notice = await Notice(page);
  Check(notice.shown.length === 1 && !notice.drill, `the page shows ${JSON.stringify(notice)}`);
  Check(await Painted(page, `#${id}`) > 200, `the "${id}" notice is not painted`);
  return notice.shown[0].text;
}

(async () => {
  const browser = await Browser();
  await Run([
    ['on a line where nothing but the page has come yet, it says it is loading', async () => {
      const server = await ServeOnlyThePage();
      const page = await browser.newPage();
      try {
        await page.setViewport({ width: 672, height: 739 });
        page.goto(server.url).catch(() => {});
        const text = await WaitForNotice(page, 'loading');
        Check(text === 'Крамелит загружается…', `it says "${text}"`);
      } finally {
        await page.close();
        server.stop();
      }
    }],
    ...['kramelit-drill.wasm', 'kramelit-drill.js', 'kramelit.js'].map((file) => [
      `without ${file} on the server it says which file did not come and what to do`, async () => {
        const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-site-'));
        fs.cpSync(dir, copy, { recursive: true });
        fs.rmSync(path.join(copy, file));
        const server = await Serve(copy);
        const page = await browser.newPage();
        try {
          await page.setViewport({ width: 672, height: 739 });
          await page.goto(server.url, { waitUntil: 'load' });
          const text = await WaitForNotice(page, 'failed');
          Check(text.includes(`не пришёл файл ${file}.`) && text.includes('обновите страницу'),
                `it says "${text}"`);
        } finally {
          await page.close();
          await server.stop();
          fs.rmSync(copy, { recursive: true, force: true });
        }
      }]),
    ['in a Chromium without WebAssembly it says so and what to do', async () => {
      const server = await Serve(dir);
      // V8 without its compilers has no WebAssembly (this Chromium no
      // longer takes --noexpose_wasm).
      const bare = await Browser({ args: ['--js-flags=--jitless'] });
      try {
        const page = await bare.newPage();
        await page.setViewport({ width: 672, height: 739 });
        await page.goto(server.url, { waitUntil: 'load' });
        Check(await page.evaluate(() => typeof WebAssembly) === 'undefined', 'WebAssembly is there');
        const text = await WaitForNotice(page, 'no-wasm');
        Check(/WebAssembly/.test(text) && /Firefox, Chrome/.test(text), `it says "${text}"`);
      } finally {
        await bare.close();
        await server.stop();
      }
    }],
  ]);
  await browser.close();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
