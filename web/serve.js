#!/usr/bin/env node
// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Serves the page's folder on the loopback, as a school's web server would:
// the right types (application/wasm among them), gzip where the browser
// takes it, and no caching that would hide a new version.
//
//   web/serve.js DIR [PORT]     PORT 0 (or none given) takes a free one;
//                               prints "http://127.0.0.1:PORT/" once it listens
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.gif': 'image/gif',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
};
const compressible = new Set(['.html', '.js', '.wasm', '.webmanifest', '.json', '.txt']);

// Serves root on 127.0.0.1:port; resolves to the listening server.
function Start(root, port = 0) {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const ext = path.extname(file);
    const stat = fs.statSync(file);
    // The browser asks again each time (no-cache) and gets "not modified"
    // for a file it holds, as from any web server that sends validators.
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': types[ext] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': tag,
      'Last-Modified': stat.mtime.toUTCString(),
      'X-Content-Type-Options': 'nosniff',
    };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    let body = fs.readFileSync(file);
    if (compressible.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    response.bodyBytes = body.length;  // for the benchmark's count of what a visit costs
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

module.exports = { Start };

if (require.main === module) {
  const port = process.argv[3] || '0';
  if (!/^\d{1,5}$/.test(port) || Number(port) > 65535) {
    console.error(`web/serve.js: the port is a number from 0 to 65535, not "${port}"`);
    process.exit(2);
  }
  Start(process.argv[2] || '.', Number(port)).then((server) => {
    console.log(`http://127.0.0.1:${server.address().port}/`);
  });
}
