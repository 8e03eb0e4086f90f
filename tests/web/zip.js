// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page's release zip, kramelit-web-VERSION.zip next to the folder: it
// holds the folder as kramelit/, file for file and byte for byte, with
// fixed modes and one date; a second build of the same sources under
// another umask gives the same bytes; and unpacked, the copy is a page
// that passes the pupil's session (tests/web/session.js).
//
//   node tests/web/zip.js DIR BUILDDIR
'use strict';

const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Check, Run, source } = require('./support');

const [dir, build] = process.argv.slice(2);
const [version, changelogEpoch] = fs.readFileSync(path.join(build, 'web/release.txt'), 'utf8').trim().split(' ');
const epoch = Number(process.env.SOURCE_DATE_EPOCH || changelogEpoch);
const name = `kramelit-web-${version}.zip`;
const zip = path.join(path.dirname(path.resolve(dir)), name);
const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';

// The zip's entries as Python's zipfile reads them: name, Unix mode, date.
function Entries(file) {
  return JSON.parse(execFileSync(python, ['-c', `
import json, sys, zipfile, calendar
print(json.dumps([[i.filename, i.external_attr >> 16, calendar.timegm(i.date_time + (0, 0, 0)), i.create_system]
                  for i in zipfile.ZipFile(sys.argv[1]).infolist()]))`, file], { encoding: 'utf8' }));
}

// The folder's files and folders, as a zip would name them.
function Walk(root, at = '') {
  const out = [];
  for (const entry of fs.readdirSync(path.join(root, at), { withFileTypes: true })) {
    const rel = at ? `${at}/${entry.name}` : entry.name;
    if (entry.isDirectory()) out.push(`${rel}/`, ...Walk(root, rel));
    else out.push(rel);
  }
  return out;
}

const sha256 = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kramelit-zip-'));
  await Run([
    ['the zip holds the folder as kramelit/, in name order, 644 and 755, all of one date', async () => {
      Check(fs.existsSync(zip), `no ${zip}`);
      const entries = Entries(zip);
      const names = entries.map(([n]) => n);
      const wanted = Walk(dir).map((n) => `kramelit/${n}`);
      const missing = wanted.filter((n) => !names.includes(n));
      const extra = names.filter((n) => !wanted.includes(n));
      Check(!missing.length && !extra.length, `missing ${missing}; not in the folder ${extra}`);
      const byParts = [...names].sort((a, b) => {
        const [x, y] = [a.split('/'), b.split('/')];
        for (let i = 0; i < Math.min(x.length, y.length); i++) if (x[i] !== y[i]) return x[i] < y[i] ? -1 : 1;
        return x.length - y.length;
      });
      Check(names.join() === byParts.join(), `not in name order: ${names.join(' ')}`);
      for (const [n, mode, date, system] of entries) {
        const want = n.endsWith('/') ? 0o40755 : 0o100644;
        Check(mode === want, `${n}: mode ${mode.toString(8)}, not ${want.toString(8)}`);
        // A zip's dates are in two-second steps.
        Check(date === epoch - (epoch % 2), `${n}: dated ${date}, not ${epoch}`);
        Check(system === 3, `${n}: made on system ${system}, not Unix`);
      }
    }],
    ['unpacked, the zip is the folder byte for byte', async () => {
      execFileSync(python, ['-m', 'zipfile', '-e', zip, path.join(work, 'unpacked')]);
      for (const n of Walk(dir).filter((f) => !f.endsWith('/'))) {
        Check(sha256(path.join(dir, n)) === sha256(path.join(work, 'unpacked/kramelit', n)), `${n} differs`);
      }
    }],
    ['a second build under umask 077 writes the same zip, to the byte', async () => {
      const again = path.join(work, 'again/web');
      execFileSync('bash', ['-c', 'umask 077 && exec "$0" "$@"', path.join(source, 'web/build'), again, build],
                   { stdio: ['ignore', 'ignore', 'inherit'] });
      const first = sha256(zip);
      const second = sha256(path.join(work, 'again', name));
      Check(first === second, `${name}: ${first} and then ${second}`);
      console.log(`     ${name}: ${fs.statSync(zip).size} bytes, sha256 ${first} both times`);
    }],
    ['the unpacked copy passes the pupil\'s session', async () => {
      execFileSync(process.execPath, [path.join(__dirname, 'session.js'), path.join(work, 'unpacked/kramelit')],
                   { stdio: 'inherit', timeout: 240000 });
    }],
  ]);
  fs.rmSync(work, { recursive: true, force: true });
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
