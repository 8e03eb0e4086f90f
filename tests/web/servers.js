// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page behind Debian's nginx and Apache, each set up with the snippet
// that README.md gives (read from the README, so that the two cannot
// drift) and run as a plain user's process on a free loopback port, the
// folder at /kramelit/ as a school's server would have it: the headers
// the snippet is for, the pupil's session (tests/web/session.js), and a
// new build that reaches a returning pupil by the second visit.
//
//   node tests/web/servers.js DIR
'use strict';

const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { Browser, Check, Run, source } = require('./support');
const { Visits, Redate } = require('./offline');

const dir = path.resolve(process.argv[2]);
const readme = fs.readFileSync(path.join(source, 'README.md'), 'utf8');
// The folder the README's snippets name, and the address they serve it at.
const kFolder = '/var/www/html/kramelit';

// The one fenced block of that language in a README.
function Snippet(language, text = readme, name = 'README.md') {
  const blocks = [...text.matchAll(new RegExp('^```' + language + '\\n([\\s\\S]*?)^```$', 'gm'))];
  if (blocks.length !== 1) throw new Error(`${name} has ${blocks.length} \`\`\`${language} blocks, not one`);
  return blocks[0][1];
}

function FreePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// A server is started as nobody when the tests run as root: a school's
// server reads the folder as a user of its own, and so must be able to.
const kNobody = 65534;
function AsPlainUser(command, args) {
  if (process.getuid() !== 0) return [command, args];
  return ['setpriv', ['--reuid', String(kNobody), '--regid', String(kNobody), '--clear-groups', '--', command, ...args]];
}

const servers = {
  nginx: {
    binary: '/usr/sbin/nginx',
    Config: (work, port) => `daemon off;
worker_processes 1;
pid ${work}/server.pid;
error_log ${work}/error.log;
events { worker_connections 64; }
http {
    access_log off;
    client_body_temp_path ${work}/temp/body;
    proxy_temp_path ${work}/temp/proxy;
    fastcgi_temp_path ${work}/temp/fastcgi;
    uwsgi_temp_path ${work}/temp/uwsgi;
    scgi_temp_path ${work}/temp/scgi;
    default_type application/octet-stream;
    server {
        listen 127.0.0.1:${port};
        root ${work}/html;
${Snippet('nginx')}
    }
}
`,
    Args: (work) => ['-e', `${work}/error.log`, '-p', work, '-c', `${work}/server.conf`],
  },
  apache: {
    binary: '/usr/sbin/apache2',
    Config: (work, port) => {
      const modules = ['mpm_event', 'authz_core', 'mime', 'dir', 'headers', 'filter', 'deflate'];
      return `ServerRoot ${work}
ServerName 127.0.0.1
Listen 127.0.0.1:${port}
PidFile ${work}/server.pid
ErrorLog ${work}/error.log
${modules.map((m) => `LoadModule ${m}_module /usr/lib/apache2/modules/mod_${m}.so`).join('\n')}
TypesConfig /etc/mime.types
DirectoryIndex index.html
DocumentRoot ${work}/html
<Directory ${work}/html>
    Require all granted
</Directory>
${Snippet('apache').split(kFolder).join(`${work}/html/kramelit`)}
`;
    },
    Args: (work) => ['-DFOREGROUND', '-f', `${work}/server.conf`],
  },
};

// The server with the folder copied into its html/kramelit, listening.
async function Start(kind) {
  const server = servers[kind];
  const work = fs.mkdtempSync(path.join(os.tmpdir(), `kramelit-${kind}-`));
  const folder = path.join(work, 'html/kramelit');
  fs.mkdirSync(path.join(work, 'temp'));
  fs.cpSync(dir, folder, { recursive: true });
  const port = await FreePort();
  fs.writeFileSync(path.join(work, 'server.conf'), server.Config(work, port));
  if (process.getuid() === 0) execFileSync('chown', ['-R', `${kNobody}:${kNobody}`, work]);
  fs.chmodSync(work, 0o755);
  const [command, args] = AsPlainUser(server.binary, server.Args(work));
  const child = spawn(command, args, { stdio: ['ignore', 'inherit', 'inherit'] });
  const url = `http://127.0.0.1:${port}/kramelit/`;
  const log = () => { try { return fs.readFileSync(path.join(work, 'error.log'), 'utf8'); } catch { return ''; } };
  for (let i = 0; ; i++) {
    if (child.exitCode !== null) throw new Error(`${kind} ended (${child.exitCode}): ${log()}`);
    const up = await new Promise((resolve) => {
      http.get(url, (r) => { r.resume(); resolve(r.statusCode === 200); }).on('error', () => resolve(false));
    });
    if (up) break;
    if (i > 100) throw new Error(`${kind} does not answer at ${url}: ${log()}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  return {
    url, work, folder,
    // A fresh copy of the folder in its place, as a new deployment.
    Refill() {
      fs.rmSync(folder, { recursive: true, force: true });
      fs.cpSync(dir, folder, { recursive: true });
      if (process.getuid() === 0) execFileSync('chown', ['-R', `${kNobody}:${kNobody}`, folder]);
    },
    async Stop() {
      if (child.exitCode === null) {
        const exited = new Promise((done) => child.once('exit', done));
        child.kill();
        await exited;
      }
      fs.rmSync(work, { recursive: true, force: true });
    },
  };
}

// The headers a file comes with, asked for with gzip allowed or not.
function Headers(url, gzip) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: gzip ? { 'Accept-Encoding': 'gzip' } : {} }, (r) => {
      r.resume();
      r.on('end', () => resolve({ status: r.statusCode, ...r.headers }));
    }).on('error', reject);
  });
}

// What each file must come with: its type, and gzip for the ones that
// shrink. Every file is asked for again each time (no-cache) and is not
// sniffed for another type.
const kFiles = [
  ['', /^text\/html; charset=utf-8$/i, true],
  ['index.html', /^text\/html; charset=utf-8$/i, true],
  ['sw.js', /^text\/javascript(; charset=utf-8)?$/i, true],
  ['kramelit.js', /^text\/javascript(; charset=utf-8)?$/i, true],
  ['kramelit-drill.js', /^text\/javascript(; charset=utf-8)?$/i, true],
  ['kramelit-drill.wasm', /^application\/wasm$/, true],
  ['manifest.webmanifest', /^application\/manifest\+json/, true],
  ['fonts/kramelit-sans.woff2', /^font\/woff2$/, false],
  ['pictures/buttons.png', /^image\/png$/, false],
  ['pictures/key_0.gif', /^image\/gif$/, false],
  ['fonts/LICENSE.txt', /^text\/plain; charset=utf-8$/i, true],
];

(async () => {
  const browser = await Browser();
  await Run([['README.ru.md gives the same snippets as README.md', async () => {
    const russian = fs.readFileSync(path.join(source, 'README.ru.md'), 'utf8');
    for (const kind of Object.keys(servers)) {
      Check(Snippet(kind, russian, 'README.ru.md') === Snippet(kind), `README.ru.md's ${kind} snippet differs`);
    }
  }]]);
  for (const kind of Object.keys(servers)) {
    if (!fs.existsSync(servers[kind].binary)) {
      console.log(`FAIL ${kind}: no ${servers[kind].binary}; scripts/install-deps --web`);
      process.exitCode = 1;
      continue;
    }
    let server;
    const tests = [
      [`${kind} with the README's snippet: each file's type, gzip, no-cache, nosniff`, async () => {
        server = await Start(kind);
        const wrong = [];
        for (const [file, type, gzip] of kFiles) {
          const plain = await Headers(server.url + file, false);
          const packed = await Headers(server.url + file, true);
          const got = `${file || '/'}: ${plain.status} ${plain['content-type']}, ` +
                      `${packed['content-encoding'] || 'not gzipped'}, ${plain['cache-control']}, ` +
                      `${plain['x-content-type-options']}`;
          if (plain.status !== 200 || !type.test(plain['content-type'] || '') ||
              (packed['content-encoding'] === 'gzip') !== gzip || plain['content-encoding'] ||
              plain['cache-control'] !== 'no-cache' || plain['x-content-type-options'] !== 'nosniff') {
            wrong.push(got);
          }
        }
        Check(wrong.length === 0, `wrong headers:\n  ${wrong.join('\n  ')}`);
      }],
      [`${kind}: the pupil's session`, async () => {
        execFileSync(process.execPath, [path.join(__dirname, 'session.js'), server.folder], {
          stdio: 'inherit', timeout: 240000, env: { ...process.env, KRAMELIT_PAGE_URL: server.url },
        });
      }],
      ...[['a day later', 86400e3], ['the same date', 0]].map(([what, later]) => [
        `${kind}: a new build of ${what} reaches a returning pupil by the second visit`, async () => {
          server.Refill();
          const monthAgo = new Date(Date.now() - 30 * 86400e3);
          Redate(server.folder, monthAgo);
          const context = await browser.createBrowserContext();
          try {
            await Visits(context, server.url, server.folder, monthAgo, later);
          } finally {
            await context.close();
          }
        }]),
    ];
    const failed = process.exitCode;
    await Run(tests);
    if (failed) process.exitCode = failed;
    if (server) await server.Stop();
  }
  await browser.close();
})().catch((e) => { console.log(`FAIL ${e.stack}`); process.exitCode = 1; });
