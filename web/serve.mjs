// A small static server for the built site, on 127.0.0.1 only: `node web/serve.mjs <site> [port]`.
// The browser tests and benchmarks import startServer (port 0 picks a free one).
//
// It sends what a phone should get from a real host: brotli or gzip bodies (as the browser
// accepts), a strong ETag on every file so a repeat visit costs only a 304, and a year-long
// immutable lifetime for a URL whose ?v= names the file's current content (the page asks for its
// program and data that way), no-cache for everything else.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ogg': 'audio/ogg',
  '.ico': 'image/x-icon',
};
// Pictures are compressed already; the data pack is not (its font and level files shrink well).
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.txt', '.svg']);

const hasBrotli = typeof zlib.brotliCompress === 'function';

function compress(encoding, bytes) {
  return new Promise((resolve, reject) => {
    const done = (err, out) => (err ? reject(err) : resolve(out));
    if (encoding === 'br') {
      zlib.brotliCompress(bytes, {
        params: {
          [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
          [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        },
      }, done);
    } else {
      zlib.gzip(bytes, { level: 9 }, done);
    }
  });
}

// The encoding to send: brotli before gzip, neither when the browser refuses both (q=0 refuses).
export function pickEncoding(acceptEncoding) {
  const accepted = new Map();
  for (const part of String(acceptEncoding || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    accepted.set(name, q ? Number(q[1]) : 1);
  }
  const ok = (name) => (accepted.has(name) ? accepted.get(name) > 0 : (accepted.get('*') || 0) > 0);
  if (hasBrotli && ok('br')) return 'br';
  if (ok('gzip')) return 'gzip';
  return null;
}

// One file's bytes, hash and compressed forms, read again when its size or time changes (a rebuild).
class FileCache {
  constructor() {
    this.entries = new Map();
  }

  async get(file, st) {
    const stamp = `${st.size}:${st.mtimeMs}`;
    let entry = this.entries.get(file);
    if (!entry || entry.stamp !== stamp) {
      const bytes = await fs.promises.readFile(file);
      const hash = crypto.createHash('sha256').update(bytes).digest('hex');
      entry = { stamp, bytes, hash, encoded: new Map() };
      this.entries.set(file, entry);
    }
    return entry;
  }

  encoded(entry, encoding) {
    if (!entry.encoded.has(encoding)) entry.encoded.set(encoding, compress(encoding, entry.bytes));
    return entry.encoded.get(encoding);
  }
}

// What a build step and the server agree on: the first 16 hex digits of the content's SHA-256.
export function contentVersion(hash) {
  return hash.slice(0, 16);
}

function etagMatches(header, etag) {
  if (!header) return false;
  if (header.trim() === '*') return true;
  // Weak comparison, as If-None-Match asks: a proxy may have marked ours W/.
  return header.split(',').some((t) => t.trim().replace(/^W\//, '') === etag);
}

// startServer(root, port, host) -> { server, url, log }. log lists every response sent:
// { path, status, encoding, bytes } with bytes the body's size on the wire.
export function startServer(root, port = 0, host = '127.0.0.1') {
  const base = path.resolve(root);
  const cache = new FileCache();
  const log = [];

  async function respond(req, res) {
    let file;
    let url;
    try {
      url = new URL(req.url, 'http://localhost');
      const rel = decodeURIComponent(url.pathname).replace(/\/+$/, '/') || '/';
      file = path.join(base, rel.endsWith('/') ? rel + 'index.html' : rel);
    } catch {
      return { status: 400 };
    }
    if (file !== base && !file.startsWith(base + path.sep)) return { status: 403 };
    if (req.method !== 'GET' && req.method !== 'HEAD') return { status: 405, headers: { Allow: 'GET, HEAD' } };
    let st;
    try {
      st = await fs.promises.stat(file);
    } catch {
      st = null;
    }
    if (!st || !st.isFile()) return { status: 404, headers: { 'Content-Type': 'text/plain' }, body: Buffer.from('not found\n') };

    const entry = await cache.get(file, st);
    const ext = path.extname(file);
    const encoding = COMPRESSIBLE.has(ext) ? pickEncoding(req.headers['accept-encoding']) : null;
    // One tag for each form of the body, so a cache never mixes them up.
    const etag = `"${contentVersion(entry.hash)}${encoding ? '-' + encoding : ''}"`;
    const pinned = url.searchParams.get('v') === contentVersion(entry.hash);
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      ETag: etag,
      'Cache-Control': pinned ? 'public, max-age=31536000, immutable' : 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    if (COMPRESSIBLE.has(ext)) headers.Vary = 'Accept-Encoding';
    if (etagMatches(req.headers['if-none-match'], etag)) return { status: 304, headers };
    const body = encoding ? await cache.encoded(entry, encoding) : entry.bytes;
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = body.length;
    return { status: 200, headers, body, encoding };
  }

  const server = http.createServer((req, res) => {
    respond(req, res).then((r) => {
      const send = req.method === 'HEAD' || r.status === 304 ? null : r.body;
      res.writeHead(r.status, r.headers || {});
      res.end(send || undefined);
      log.push({ path: req.url, status: r.status, encoding: r.encoding || null, bytes: send ? send.length : 0 });
    }, (err) => {
      console.error(`serve: ${req.url}: ${err && err.message}`);
      if (!res.headersSent) res.writeHead(500);
      res.end();
    });
  });
  // A real host compresses ahead of time: so does this one, so no first request waits for brotli.
  const warm = fs.promises.readdir(base).then((names) => Promise.all(names.map(async (name) => {
    const file = path.join(base, name);
    const st = await fs.promises.stat(file);
    if (!st.isFile() || !COMPRESSIBLE.has(path.extname(file))) return;
    const entry = await cache.get(file, st);
    await Promise.all([hasBrotli ? 'br' : null, 'gzip'].filter(Boolean).map((e) => cache.encoded(entry, e)));
  }))).catch(() => {});
  return warm.then(() => new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const addr = server.address();
      resolve({ server, url: `http://${host}:${addr.port}/`, log });
    });
  }));
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: no site at ${root} (build it with ./dev web)`);
    process.exit(1);
  }
  const { url } = await startServer(root, port);
  console.log(`serving ${path.resolve(root)} at ${url} (Ctrl-C stops)${hasBrotli ? '' : ' (no brotli in this Node: gzip only)'}`);
}
