// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A pupil's session on the page by real mouse, touch and keyboard events
// (the browser's own input, not calls into the page): an addition answered
// right, one answered wrong, a subtraction, the reset, the stopwatch, the
// web key, and the keyboard's keys; the names a screen reader reads, in
// the desktop window's reading order.
//
//   node tests/web/session.js DIR
'use strict';

const fs = require('fs');
const path = require('path');
const { Serve, Browser, Open, Check, Run, Answer, source } = require('./support');

const dir = process.argv[2];

const caption = (page, id) => page.$eval(`#${id}`, (e) => e.textContent);
const example = async (page) => [await caption(page, 'L_pr1'), (await caption(page, 'L_znak')).trim(),
                                 await caption(page, 'L_pr2')];

// The key that types a character, found by what it does.
const keyFor = (c) => (c === ',' ? '.key[data-action="comma"]' : `.key[data-action="digit ${c}"]`);

async function Type(page, text) {
  for (const c of text) await page.click(keyFor(c));
}

async function WaitFor(what, condition, ms = 5000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${ms} ms for ${what}`);
    await new Promise((r) => setTimeout(r, 25));
  }
}

// The rows of the desktop window's own description, read here to compare
// the page with them (the page's build reads them too, through C++).
function DesktopRows() {
  const pictures = fs.readFileSync(path.join(source, 'assets/pictures.def'), 'utf8');
  const layout = fs.readFileSync(path.join(source, 'window/layout.def'), 'utf8');
  const rows = new Map();
  for (const m of pictures.matchAll(/^KRAMELIT_KEY\(\s*(\w+),[^"]*"([^"]*)",\s*"([^"]*)"\)/gm))
    rows.set(m[1], { name: m[2], description: m[3] });
  for (const m of layout.matchAll(/^KRAMELIT_BUTTON\((\w+),\s*\d+,\s*\d+,\s*"([^"]*)",\s*"([^"]*)"\)/gm))
    rows.set(m[1], { name: m[2], description: m[3] });
  return rows;
}

// The desktop window's reading order of its keys and buttons: the device
// top to bottom, each row left to right, then the column on its right.
const kTabOrder = ['Image11', 'Image4', 'Image5', 'Image6', 'Image7', 'Image12', 'Image13',
                   'Image8', 'Image9', 'Image10', 'Image14', 'Image15', 'Image16', 'Image17',
                   'Image18', 'SpeedButton3', 'SB1', 'SB2', 'SB_zad', 'SpeedButton1'];

(async () => {
  const server = await Serve(dir);
  const browser = await Browser();
  const homepage = fs.readFileSync(path.join(dir, 'index.html'), 'utf8')
                       .match(/data-homepage="([^"]*)"/)[1];
  let page;
  const tests = [
    ['the first example is an addition, and its right answer is "верно"', async () => {
      page = await Open(browser, server.url);
      const [a, sign, b] = await example(page);
      Check(sign === '+', `the sign is "${sign}"`);
      Check(await caption(page, 'L_tema') === 'Сложение дробей', 'the topic');
      await Type(page, Answer(a, sign, b));
      Check(await caption(page, 'L_otv') === Answer(a, sign, b), 'the answer as typed');
      await page.click('.key[data-action="check"]');
      Check(await caption(page, 'L_ver') === 'верно', `verdict "${await caption(page, 'L_ver')}"`);
      Check(await caption(page, 'Lbl_osh') === '0', 'errors after a right answer');
      Check(await page.$eval('#announce', (e) => e.textContent) === 'верно', 'the verdict is said');
    }],
    ['the page opens with the focus on "проверить": a typed answer and Enter give the verdict', async () => {
      const fresh = await Open(browser, server.url);
      try {
        const focus = await fresh.evaluate(() => [document.activeElement.id,
                                                  document.activeElement.matches(':focus-visible')]);
        Check(focus[0] === 'Image16', `the focus starts on "${focus[0]}"`);
        Check(!focus[1], 'its ring is shown before the keyboard moved it');
        const [a, sign, b] = await example(fresh);
        for (const c of Answer(a, sign, b)) await fresh.keyboard.press(c === ',' ? 'Comma' : c);
        await fresh.keyboard.press('Enter');
        Check(await caption(fresh, 'L_ver') === 'верно',
              `after Enter the verdict is "${await caption(fresh, 'L_ver')}"`);
      } finally {
        await fresh.close();
      }
    }],
    ['the focus is on "проверить" before the page has loaded, however slow the drill is to start', async () => {
      // A screen reader decides at the end of the load whether to read the
      // page out or to stay on the focused key: the focus must be there
      // already, though the drill shows only a moment later.
      const slow = await browser.newPage();
      try {
        await slow.evaluateOnNewDocument(() => {
          let made;
          Object.defineProperty(window, 'KramelitDrill', {
            configurable: true,
            get: () => made,
            set: (make) => {
              made = (...args) => make(...args).then(
                  (module) => new Promise((resolve) => setTimeout(() => resolve(module), 1500)));
            },
          });
          addEventListener('load', () => {
            window.focusAtLoad = [document.activeElement.id,
                                  document.getElementById('form').classList.contains('ready')];
          });
        });
        await slow.goto(server.url, { waitUntil: 'load' });
        const [focused, ready] = await slow.evaluate(() => window.focusAtLoad);
        Check(!ready, 'the drill showed before the page had loaded: nothing slow here');
        Check(focused === 'Image16', `at the end of the load the focus is on "${focused}"`);
        await slow.waitForSelector('#form.ready', { timeout: 20000 });
        Check(await slow.evaluate(() => document.activeElement.id) === 'Image16',
              'the focus left "проверить" when the drill showed');
      } finally {
        await slow.close();
      }
    }],
    ['a wrong answer is "ошибка" and counts one error', async () => {
      await page.click('#SB_zad');
      Check(await caption(page, 'Lbl_zad') === '2', 'the second task');
      const [a, sign, b] = await example(page);
      const said = await page.$eval('#announce', (e) => e.textContent);
      Check(/^задание 2\. [а-яё ]+ плюс [а-яё ]+ равно$/.test(said) && said.includes('цел'),
            `the task's number and the new example are said in words: "${said}"`);
      void a; void b;
      const right = Answer(a, sign, b);
      await Type(page, right === '1' ? '2' : '1');
      await page.click('.key[data-action="check"]');
      Check(await caption(page, 'L_ver') === 'ошибка', `verdict "${await caption(page, 'L_ver')}"`);
      Check(await caption(page, 'Lbl_osh') === '1', 'one error');
      Check(await page.$eval('#errors', (e) => e.textContent) === 'ошибки 1', 'errors as read');
      const verdict = await page.$eval('#announce', (e) => e.textContent);
      Check(verdict === 'ошибка. ошибки 1', `said "${verdict}"`);
      // The comma once, the delete key back to empty.
      await page.click('.key[data-action="delete"]');
      Check(await caption(page, 'L_otv') === '', 'deleted');
      Check(await caption(page, 'L_ver') === '', 'the verdict goes with the change');
    }],
    ['subtraction: the minus, the mode as checked, a right answer', async () => {
      await page.click('#SB2');
      Check(await caption(page, 'L_tema') === 'Вычитание дробей', 'the topic');
      Check(await page.$eval('#SB2', (e) => e.getAttribute('aria-checked')) === 'true', 'SB2 checked');
      Check(await page.$eval('#SB1', (e) => e.getAttribute('aria-checked')) === 'false', 'SB1 not');
      const [a, sign, b] = await example(page);
      Check(sign === '_', `the minus is drawn as the desktop draws it, "_", not "${sign}"`);
      Check((await page.$eval('#example', (e) => e.textContent)).includes(' минус '),
            'read as "минус"');
      await Type(page, Answer(a, '-', b));
      await page.click('.key[data-action="check"]');
      Check(await caption(page, 'L_ver') === 'верно', `verdict "${await caption(page, 'L_ver')}"`);
    }],
    ['the reset clears both counters and draws a new example', async () => {
      const before = await example(page);
      await page.click('#SpeedButton3');
      Check(await caption(page, 'Lbl_osh') === '0', 'errors');
      Check(await caption(page, 'Lbl_zad') === '1', 'tasks');
      Check(await caption(page, 'L_otv') === '' && await caption(page, 'L_ver') === '', 'row');
      Check((await example(page))[0] !== '' , 'an example');
      const said = await page.$eval('#announce', (e) => e.textContent);
      Check(/^задания 1\. ошибки 0\. [а-яё ]+ минус [а-яё ]+ равно$/.test(said),
            `the counters and the example are said: "${said}"`);
      void before;
    }],
    ['after a new example from the keyboard, Enter checks the answer', async () => {
      for (const id of ['SB_zad', 'SB1', 'SpeedButton3', 'SB2']) {
        await page.focus(`#${id}`);
        await page.keyboard.press('Space');
        const focused = await page.evaluate(() => document.activeElement.dataset.action || document.activeElement.id);
        Check(focused === 'check', `after ${id} the focus is on "${focused}", not the check key`);
        const [a, sign, b] = await example(page);
        for (const c of Answer(a, sign === '+' ? '+' : '-', b))
          await page.keyboard.press(c === ',' ? 'Comma' : c);
        await page.keyboard.press('Enter');
        Check(await caption(page, 'L_ver') === 'верно', `after ${id}: "${await caption(page, 'L_ver')}"`);
      }
    }],
    ['F1 says it all again and changes nothing', async () => {
      await page.keyboard.press('7');
      const board = () => Promise.all(['L_pr1', 'L_pr2', 'L_otv', 'L_ver', 'Lbl_zad', 'Lbl_osh']
          .map((id) => caption(page, id)));
      const before = JSON.stringify(await board());
      await page.keyboard.press('F1');
      const said = await page.$eval('#announce', (e) => e.textContent);
      Check(JSON.stringify(await board()) === before, 'F1 changed the board');
      Check(/^Вычитание дробей\. [а-яё ]+ минус [а-яё ]+ равно\. ответ [а-яё]+( [а-яё]+)*\. задания \d+\. ошибки 0$/.test(said),
            `F1 said "${said}"`);
    }],
    ['the stopwatch ticks once a second and stops', async () => {
      await page.click('.key[data-action="stopwatch"]');
      await WaitFor('the first second', async () => await caption(page, 'Ls') === '1', 3000);
      // The tick tells a screen reader the new time too.
      const ticked = await page.$eval('#stopwatch', (e) => e.textContent);
      Check(ticked === 'секундомер ноль минут одна секунда', `at 00:01 it is read as "${ticked}"`);
      await page.click('.key[data-action="stopwatch"]');
      const stopped = await caption(page, 'Ls');
      // Stopped: no tick in the next second and a half.
      const changed = await page.evaluate(() => new Promise((resolve) => {
        const observer = new MutationObserver(() => resolve(true));
        observer.observe(document.getElementById('Ls'), { childList: true, characterData: true,
                                                           subtree: true });
        setTimeout(() => resolve(false), 1500);
      }));
      Check(!changed && await caption(page, 'Ls') === stopped, 'it went on after the stop');
      const read = await page.$eval('#stopwatch', (e) => e.textContent);
      Check(/^секундомер [а-яё ]+$/.test(read) && /секунд/.test(read), `read as "${read}"`);
      Check(await page.$eval('#announce', (e) => e.textContent) === 'секундомер остановлен',
            'the stop is said');
    }],
    ...[['frozen in the background', async (watch, client) => {
      // The pupil goes to another tab, and the browser freezes this one:
      // no timer fires for six seconds. Then back.
      const other = await browser.newPage();
      await other.bringToFront();
      await client.send('Page.setWebLifecycleState', { state: 'frozen' });
      await new Promise((r) => setTimeout(r, 6000));
      await client.send('Page.setWebLifecycleState', { state: 'active' });
      await watch.bringToFront();
      await other.close();
    }], ['busy for six seconds, as on a slow computer', async (watch) => {
      await watch.evaluate(() => { for (const end = performance.now() + 6000; performance.now() < end;); });
    }]].map(([how, hold]) => [`the stopwatch shows the real time after its tab was ${how}, and then each second`, async () => {
      const seconds = async () => Number(await caption(watch, 'Ldm')) * 600 +
          Number(await caption(watch, 'Lm')) * 60 + Number(await caption(watch, 'Lds')) * 10 +
          Number(await caption(watch, 'Ls'));
      const watch = await Open(browser, server.url);
      const client = await watch.createCDPSession();
      await watch.click('.key[data-action="stopwatch"]');
      const started = Date.now();
      try {
        await WaitFor('the first second', async () => await seconds() === 1, 3000);
        await hold(watch, client);
        const real = () => Math.floor((Date.now() - started) / 1000);
        let shown = 0;
        await WaitFor('the real time', async () => (shown = await seconds()) >= real() - 1, 1500)
            .catch(() => Check(false, `back after ${real()} s, the stopwatch shows ${shown} s`));
        Check(shown <= real(), `${shown} s shown after ${real()} s`);
        // And on from there once a second, one second at a time: a step of
        // more only after a timer that came late (a loaded machine fires
        // one late now and then; the face then shows the clock's time).
        const changes = await watch.evaluate(() => new Promise((resolve) => {
          const seen = [];
          const ls = document.getElementById('Ls');
          const observer = new MutationObserver(() => {
            seen.push([Number(ls.textContent), performance.now()]);
            if (seen.length === 5) resolve(seen);
          });
          observer.observe(ls, { childList: true, characterData: true, subtree: true });
          setTimeout(() => resolve(seen), 9000);
        }));
        const steps = changes.slice(1).map(([value, at], i) =>
          ({ step: (value - changes[i][0] + 10) % 10, gap: at - changes[i][1] }));
        const gaps = steps.map((s) => s.gap).sort((a, b) => a - b);
        const shownAs = changes.map(([value]) => value).join(' ');
        Check(changes.length === 5, `after that the seconds showed only ${shownAs}`);
        Check(steps.every((s) => s.step === 1 || s.gap > 1500),
              `after that the seconds showed ${shownAs}, ${steps.map((s) => Math.round(s.gap)).join(', ')} ms apart`);
        const median = (gaps[1] + gaps[2]) / 2;
        Check(median > 800 && median < 1200, `the seconds change ${Math.round(median)} ms apart`);
      } finally {
        await watch.close();
      }
    }]),
    ['the web key opens the address in a new tab, once per click, without an opener', async () => {
      const opened = [];
      const listener = (target) => { if (target.url().startsWith(homepage)) opened.push(target); };
      browser.on('targetcreated', listener);
      await page.click('.key[data-action="internet"]');
      await WaitFor('one new tab', () => opened.length === 1);
      browser.off('targetcreated', listener);
      const tab = await opened[0].page();
      if (tab) await tab.close();
      // Headless Chromium falls over on a second tab that cannot reach its
      // site, so the further clicks are counted at the call that opens one.
      await page.evaluate(() => {
        window.openedWith = [];
        window.open = (...args) => { window.openedWith.push(args); return null; };
      });
      await page.click('.key[data-action="internet"]');
      await page.click('.key[data-action="internet"]');
      const args = await page.evaluate(() => window.openedWith);
      Check(args.length === 2, `window.open called ${args.length} times for two clicks`);
      Check(args.every(([url, target, features]) => url === homepage && target === '_blank' &&
                                                    /\bnoopener\b/.test(features)),
            `opened with ${JSON.stringify(args)}`);
      Check(opened.length === 1, `${opened.length} tabs for one click`);
    }],
    ['a tap on a key types one digit', async () => {
      const touch = await Open(browser, server.url,
                               { width: 672, height: 739, deviceScaleFactor: 1, hasTouch: true,
                                 isMobile: true });
      const box = await (await touch.$(keyFor('7'))).boundingBox();
      await touch.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await touch.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await WaitFor('the taps', async () => (await caption(touch, 'L_otv')).length >= 2, 2000);
      Check(await caption(touch, 'L_otv') === '77', `two taps typed "${await caption(touch, 'L_otv')}"`);
      await touch.close();
    }],
    ['the answer is read and said in the words of the desktop window', async () => {
      await page.click('#SB_zad');
      const said = () => page.$eval('#announce', (e) => e.textContent);
      const read = () => page.$eval('#answer', (e) => e.textContent);
      Check(await read() === 'ответ пуст', `an empty answer reads "${await read()}"`);
      await Type(page, '49,95');
      for (const [what, text] of [['read', await read()], ['said', await said()]])
        Check(text === 'ответ сорок девять целых девяносто пять сотых', `${what} "${text}"`);
      await Type(page, '123456789012');
      Check(await caption(page, 'L_otv') === '49,95123456789012', 'seventeen characters typed');
      for (const [what, text] of [['read', await read()], ['said', await said()]])
        Check(text === 'ответ длиннее шестнадцати знаков', `${what} "${text}"`);
    }],
    ['each digit key, found by the name a pupil sees, types its digit', async () => {
      await page.click('#SB_zad');
      await page.click('[aria-label="цифра 1"]');
      let want = '1';
      for (const digit of [0, 2, 3, 4, 5, 6, 7, 8, 9]) {
        await page.click(`[aria-label="цифра ${digit}"]`);
        want += digit;
        const now = await caption(page, 'L_otv');
        Check(now === want, `the key "цифра ${digit}" made the answer "${now}", not "${want}"`);
      }
      await page.click('[aria-label="запятая"]');
      await page.click('[aria-label="стереть"]');
      await page.click('[aria-label="стереть"]');
      Check(await caption(page, 'L_otv') === want.slice(0, -1), 'comma, then two deletes');
    }],
    ['the keyboard: digits, comma and full stop, Backspace, Esc', async () => {
      await page.click('#SB_zad');
      for (const [key, shown] of [['5', '5'], ['.', '5,'], ['Backspace', '5'],
                                  ['0', '50'], [',', '50,'], ['.', '50,'],
                                  ['1', '50,1'], ['2', '50,12'], ['3', '50,123'], ['4', '50,1234'],
                                  ['6', '50,12346'], ['7', '50,123467'], ['8', '50,1234678'],
                                  ['9', '50,12346789'], ['Backspace', '50,1234678']]) {
        await page.keyboard.press(key === ',' ? 'Comma' : key === '.' ? 'Period' : key);
        const now = await caption(page, 'L_otv');
        Check(now === shown, `after ${key} the answer is "${now}", not "${shown}"`);
      }
      await page.keyboard.press('Escape');
      Check(await page.$eval('#bye', (e) => e.open), 'Esc ends the session with its notice');
      await Promise.all([page.waitForNavigation(), page.keyboard.press('Escape')]);
      await page.waitForSelector('#form.ready');
      Check(!(await page.$eval('#bye', (e) => e.open)), 'Esc again takes the notice away');
      Check(await caption(page, 'Lbl_zad') === '1' && await caption(page, 'L_otv') === '',
            'and the drill starts again');
      await page.click('#SpeedButton1');
      Check(await page.$eval('#bye', (e) => e.open), '"выход" shows the same notice');
      await Promise.all([page.waitForNavigation(), page.click('#bye-again')]);
      await page.waitForSelector('#form.ready');
      Check(!(await page.$eval('#bye', (e) => e.open)), 'and "начать снова" takes it away');
    }],
    ['a key the drill refuses, and Backspace on an empty answer, say the answer again', async () => {
      // Each line said is a new text for a screen reader: the same words
      // twice in a row are two different texts, or a reader that drops a
      // repeat of its last news would say nothing.
      const said = () => page.$eval('#announce', (e) => e.textContent);
      for (const [typed, refused, words] of [['', 'Backspace', 'ответ пуст'],
                                             ['', 'Comma', 'ответ пуст'],
                                             ['0', '0', 'ответ ноль'],
                                             ['0', '7', 'ответ ноль'],
                                             ['3,', 'Period', 'ответ три запятая'],
                                             ['3,5', 'Comma', 'ответ три целых пять десятых']]) {
        await page.click('#SB_zad');
        for (const c of typed) await page.keyboard.press(c === ',' ? 'Comma' : c);
        if (!typed) await page.keyboard.press('Backspace');
        const before = await said(), shown = await caption(page, 'L_otv');
        Check(before.trim() === words, `after "${typed}" said "${before}", not "${words}"`);
        for (let again = 1; again <= 2; again++) {
          const last = await said();
          await page.keyboard.press(refused);
          const now = await said();
          Check(await caption(page, 'L_otv') === shown, `${refused} after "${shown}" was taken`);
          Check(now.trim() === words && now !== last,
                `${refused} after "${shown}" (${again}) said "${now}" after "${last}"`);
        }
      }
    }],
    ['the stopwatch key tells its time when the focus reaches it, and not at each tick', async () => {
      const key = '.key[data-action="stopwatch"]';
      const description = async () => {
        const snapshot = await page.accessibility.snapshot({ interestingOnly: true });
        let found = null;
        (function walk(node) {
          if (node.role === 'button' && node.name === 'секундомер') found = node.description;
          for (const child of node.children || []) walk(child);
        })(snapshot);
        return found;
      };
      // Pressed without moving the focus, as the screen reader's own action.
      let running = true;
      const press = () => { running = !running; return page.$eval(key, (b) => b.click()); };
      const shown = async () => (await page.$eval('#stopwatch', (e) => e.textContent)).replace(/^секундомер /, '');
      await page.click('#SpeedButton3');
      await page.click(key);
      try {
        // The clock runs on while the focus is elsewhere, and stops there.
        await page.focus('.key[data-action="check"]');
        await WaitFor('two seconds', async () => Number(await caption(page, 'Ls')) >= 2, 5000);
        await press();
        const time = await shown();
        await page.keyboard.press('Tab');
        Check(await page.evaluate(() => document.activeElement.dataset.action) === 'stopwatch',
              'Tab from "проверить" reaches the stopwatch key');
        const heard = await description();
        Check(heard === `${time}. запустить или остановить секундомер` && /секунд[аы]$/.test(time) &&
              !time.startsWith('ноль минут ноль'), `at ${time} the focus hears "${heard}"`);
        // Started again with the focus on it: its ticks change nothing.
        await press();
        await WaitFor('a tick', async () => await shown() !== time, 3000);
        Check(await description() === heard, 'a tick changed what the focused key says');
      } finally {
        if (running) await press();
      }
    }],
    ['Tab goes through the keys and buttons in reading order; Enter and Space press', async () => {
      await page.reload({ waitUntil: 'load' });
      await page.waitForSelector('#form.ready');
      // From "проверить", where the focus starts, round to it again; after
      // the last button the browser's own stop, the page itself.
      const order = [];
      for (let i = 0; i <= kTabOrder.length; i++) {
        await page.keyboard.press('Tab');
        order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.localName));
      }
      const check = kTabOrder.indexOf('Image16');
      const want = [...kTabOrder.slice(check + 1), 'body', ...kTabOrder.slice(0, check + 1)];
      Check(JSON.stringify(order) === JSON.stringify(want), `Tab order ${order}`);
      await page.focus(keyFor('3'));
      const before = await caption(page, 'L_otv');
      await page.keyboard.press('Enter');
      await page.keyboard.press('Space');
      Check(await caption(page, 'L_otv') === `${before}33`, 'Enter and Space on the 3 key');
    }],
    ['every key and button has the desktop name and description', async () => {
      const rows = DesktopRows();
      Check(rows.size === kTabOrder.length, `${rows.size} rows in the desktop description`);
      const snapshot = await page.accessibility.snapshot({ interestingOnly: true });
      const found = new Map();
      (function walk(node) {
        if (node.role === 'button' || node.role === 'radio') found.set(node.name, node);
        for (const child of node.children || []) walk(child);
      })(snapshot);
      for (const [id, row] of rows) {
        const node = found.get(row.name);
        Check(node, `no button named "${row.name}" (${id})`);
        // The stopwatch key says its time first, as the focus found it.
        const want = id === 'Image17' ? `ноль минут ноль секунд. ${row.description}` : row.description;
        Check(node.description === want, `"${row.name}" says "${node.description}", not "${want}"`);
      }
      // The device is one application with a name, the keys and buttons in
      // it, and the keys that type and check the answer are its keypad.
      const find = (node, test) => {
        if (test(node)) return node;
        for (const child of node.children || []) {
          const got = find(child, test);
          if (got) return got;
        }
        return null;
      };
      const device = find(await page.accessibility.snapshot({ interestingOnly: false }),
                          (node) => node.role === 'application');
      Check(device && device.name === 'Крамелит, сложение и вычитание десятичных дробей',
            `the device is ${JSON.stringify(device && [device.role, device.name])}`);
      let inDevice = 0;
      (function walk(node) {
        if (node.role === 'button' || node.role === 'radio') inDevice++;
        for (const child of node.children || []) walk(child);
      })(device);
      Check(inDevice === rows.size, `${inDevice} of ${rows.size} keys and buttons in the device`);
      const keypad = find(device, (node) => node.role === 'toolbar');
      const keys = (keypad && keypad.children || []).filter((node) => node.role === 'button')
          .map((node) => node.name);
      Check(keypad && keypad.name === 'клавиатура' && JSON.stringify(keys) === JSON.stringify(
                [...'5678901234'].map((d) => `цифра ${d}`).concat(['запятая', 'стереть', 'проверить'])),
            `the keypad holds ${JSON.stringify(keys)}`);
      Check(found.get('сложение').role === 'radio' && found.get('сложение').checked === true,
            'the mode is a radio button, checked');
      Check(page.errors.length === 0, `errors on the page: ${page.errors}`);
    }],
  ];
  await Run(tests);
  await browser.close();
  await server.stop();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
