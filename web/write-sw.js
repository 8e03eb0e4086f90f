#!/usr/bin/env node
// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes the page's service worker into its folder: the list of the
// folder's files to keep offline with the digest of each, and a version
// that is the digest of their names and contents, so that any change to
// any file is a new version.
//
//   web/write-sw.js TEMPLATE DIR
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [template, dir] = process.argv.slice(2);
if (!template || !dir) {
  console.error('usage: web/write-sw.js TEMPLATE DIR');
  process.exit(2);
}
const files = [];
(function walk(at) {
  for (const entry of fs.readdirSync(path.join(dir, at), { withFileTypes: true }).sort(
      (a, b) => (a.name < b.name ? -1 : 1))) {
    const name = at ? `${at}/${entry.name}` : entry.name;
    if (entry.isDirectory()) walk(name);
    else if (name !== 'sw.js') files.push(name);
  }
})('');
const digest = crypto.createHash('sha256');
// Each file with its own digest too, as a fetch's integrity: the worker
// keeps a file only as this build made it.
const integrity = {};
for (const file of files) {
  const bytes = fs.readFileSync(path.join(dir, file));
  digest.update(`${file}\0`);
  digest.update(bytes);
  // The page itself is kept once, as the folder's address.
  integrity[file === 'index.html' ? './' : file] =
      `sha256-${crypto.createHash('sha256').update(bytes).digest('base64')}`;
}
const sw = fs.readFileSync(template, 'utf8')
    .replace('@VERSION@', digest.digest('hex').slice(0, 16))
    .replace('@FILES@', JSON.stringify(integrity, null, 1));
fs.writeFileSync(path.join(dir, 'sw.js'), sw);
