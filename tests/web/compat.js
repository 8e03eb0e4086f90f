// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page against the browsers that a school's old computers and iPads
// have: Firefox ESR 115 (the last for Windows 7 and 8.1), Chrome and Edge
// 109 (the same), Safari and iOS Safari 15.4 (the first with <dialog> and
// :focus-visible, which the page needs; iPads that took iPadOS 15 have it).
// Every script the browser runs, as the folder has it, is checked with
// eslint-plugin-compat (the web APIs, from MDN's data) and es-check (the
// syntax and the language's built-ins); the page's CSS with doiuse (from
// caniuse's). The small inline script that says why the drill cannot start
// must run where the page's own script cannot: ES5 and nothing newer.
//
//   node tests/web/compat.js DIR
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Check, Run } = require('./support');

const dir = process.argv[2];
const browsers = ['firefox >= 115', 'chrome >= 109', 'edge >= 109', 'safari >= 15.4', 'ios_saf >= 15.4'];

// The scripts of the folder: the page's, the drill's glue that emscripten
// writes, the service worker as web/write-sw.js writes it, and the page's
// inline ones.
function InlineScripts(html) {
  return [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
}
function Styles(html) {
  return [...html.matchAll(/<style>([\s\S]*?)<\/style>/g)].map((m) => m[1]).join('\n');
}

// Each finding as "file:line message" from eslint's compat rule, parsed at
// the syntax level the browsers all have (ES2021: Safari 15.4 lacks class
// static blocks, so not ES2022).
async function Eslint(sources, work) {
  const { ESLint } = require('eslint');
  const compat = require('eslint-plugin-compat');
  const globals = { window: 'readonly', self: 'readonly', document: 'readonly', navigator: 'readonly' };
  const eslint = new ESLint({
    cwd: work,
    overrideConfigFile: true,
    overrideConfig: [{
      plugins: { compat },
      languageOptions: { ecmaVersion: 2021, sourceType: 'script', globals },
      settings: { browsers, lintAllEsApis: true },
      rules: { 'compat/compat': 'error' },
    }],
  });
  const found = [];
  let i = 0;
  for (const [name, text] of sources) {
    for (const result of await eslint.lintText(text, { filePath: path.join(work, `${i++}.js`) })) {
      for (const m of result.messages) found.push(`${name}:${m.line} ${m.message}`);
    }
  }
  return found;
}

// es-check on files: the ES version the browsers all have (their
// browserslist), built-ins included (--checkFeatures), or a version given.
function EsCheck(version, files) {
  const root = path.dirname(require.resolve('es-check').replace(/\/lib\/index\.js$/, '/package.json'));
  const bin = path.join(root, JSON.parse(fs.readFileSync(path.join(root, 'package.json'), 'utf8')).bin['es-check']);
  const args = version === 'browsers'
    ? ['checkBrowser', `--browserslistQuery=${browsers.join(', ')}`] : [version];
  try {
    execFileSync(process.execPath, [bin, ...args, '--checkFeatures', '--noColor', ...files],
                 { encoding: 'utf8', stdio: 'pipe' });
    return '';
  } catch (error) {
    return `${error.stdout}${error.stderr}`.trim() || String(error);
  }
}

// What caniuse calls partial in the browsers, where the page uses only the
// part they all have. Each holds only while the page's CSS keeps to it.
const cssPartial = {
  'text-size-adjust': ['only mobile browsers scale text up on their own, and iOS Safari takes the -webkit- form before it',
                       (css) => css.includes('-webkit-text-size-adjust:none;text-size-adjust:none')],
  'css-overflow': ['Safari 15 lacks overflow: clip and the two-value form; the page uses one value, no clip',
                   (css) => !/overflow(-[xy])?:\s*clip|overflow:\s*\w+\s+\w+/.test(css)],
  'css-touch-action': ['desktop Safari has no touch; iOS Safari has touch-action: manipulation, all the page sets',
                       (css) => [...css.matchAll(/touch-action:([^;}]*)/g)].every((m) => m[1].trim() === 'manipulation')],
  'css-clip-path': ['the page clips HTML with inset() only, which they all have; url() is what some lack',
                    (css) => [...css.matchAll(/clip-path:([^;}]*)/g)].every((m) => /^\s*inset\(/.test(m[1]))],
  'css-masks': ['caniuse counts clip-path among the masks; the page has no mask',
                (css) => !/mask/.test(css)],
};

function Doiuse(css) {
  const postcss = require('postcss');
  const doiuse = require('doiuse');
  const found = [];
  postcss([doiuse({ browsers, onFeatureUsage: (usage) => found.push(usage) })])
      .process(css, { from: undefined }).css;  // runs the plugins at once
  return found;
}

(async () => {
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  const scripts = ['kramelit.js', 'kramelit-drill.js', 'sw.js'];
  const inline = InlineScripts(html);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-compat-'));
  const inlineFiles = inline.map((text, i) => {
    const file = path.join(work, `index-inline-${i + 1}.js`);
    fs.writeFileSync(file, text);
    return file;
  });
  await Run([
    ['the page has its scripts and inline ones to check', async () => {
      for (const s of scripts) Check(fs.statSync(path.join(dir, s)).size > 0, `${s} is empty`);
      Check(inline.some((t) => t.includes('function KramelitTrouble')), 'no inline KramelitTrouble to check');
    }],
    ['eslint-plugin-compat: every web API the scripts use is in the browsers', async () => {
      const found = await Eslint([
        ...scripts.map((s) => [s, fs.readFileSync(path.join(dir, s), 'utf8')]),
        ...inline.map((text, i) => [`index.html inline script ${i + 1}`, text]),
      ], work);
      Check(found.length === 0, `too new for ${browsers.join(', ')}:\n  ${found.join('\n  ')}`);
      console.log(`     eslint-plugin-compat: nothing too new in ${scripts.length + inline.length} scripts`);
    }],
    ['es-check: the scripts\' syntax and built-ins are the browsers\' own', async () => {
      const failed = EsCheck('browsers', scripts.map((s) => path.join(dir, s)));
      Check(failed === '', failed);
    }],
    ['es-check: the inline script that says what is wrong is ES5', async () => {
      const failed = EsCheck('es5', inlineFiles);
      Check(failed === '', failed);
    }],
    ['doiuse: the page\'s CSS is the browsers\', or the page needs none of the rest', async () => {
      const found = Doiuse(Styles(html));
      const styles = Styles(html);
      const unexpected = found.filter((u) => !cssPartial[u.feature] || !cssPartial[u.feature][1](styles));
      Check(unexpected.length === 0,
            `CSS too new for ${browsers.join(', ')}:\n  ${unexpected.map((u) => u.message).join('\n  ')}`);
      const allowed = [...new Set(found.map((u) => u.feature))];
      console.log(`     doiuse: ${found.length} uses of ${allowed.length} features some have in part:`);
      for (const f of allowed) console.log(`       ${f}: ${cssPartial[f][0]}`);
    }],
  ]);
  fs.rmSync(work, { recursive: true, force: true });
})();
