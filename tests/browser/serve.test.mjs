// The static server: compressed bodies as the browser accepts them, validators that turn a repeat
// request into a 304, long lifetimes only for URLs pinned to the current content, and nothing
// served from outside the site.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { pickEncoding, startServer } from '../../web/serve.mjs';

let dir;
let site;
const script = 'console.log("hello");\n'.repeat(400);

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), `serve-test-${process.pid}-`));
  fs.mkdirSync(path.join(dir, 'site'));
  fs.writeFileSync(path.join(dir, 'site', 'index.html'), '<!doctype html><title>t</title>');
  fs.writeFileSync(path.join(dir, 'site', 'game.js'), script);
  fs.writeFileSync(path.join(dir, 'site', 'icon.png'), Buffer.alloc(300, 7));
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'outside the site');
  site = await startServer(path.join(dir, 'site'));
});

after(() => {
  site?.server.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

const get = (p, headers = {}) => fetch(site.url + p, { headers });

// The bytes as sent (fetch() would decode them) for a path as written (fetch() would normalise it).
const raw = (p, headers = {}) => new Promise((resolve, reject) => {
  http.get(site.url + p, { headers }, (res) => {
    const chunks = [];
    res.on('data', (c) => chunks.push(c));
    res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
  }).on('error', reject);
});

test('bodies come brotli or gzip compressed as accepted, pictures as they are', async () => {
  const cases = [
    ['gzip, deflate, br', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip;q=0.5', 'gzip'],
    ['identity', null],
    ['*', 'br'],
  ];
  for (const [accept, want] of cases) assert.equal(pickEncoding(accept), want, accept);
  const br = await raw('game.js', { 'Accept-Encoding': 'gzip, br' });
  assert.equal(br.headers['content-encoding'], 'br');
  assert.equal(zlib.brotliDecompressSync(br.body).toString(), script);
  assert.ok(br.body.length < script.length / 10);
  const gz = await raw('game.js', { 'Accept-Encoding': 'gzip' });
  assert.equal(gz.headers['content-encoding'], 'gzip');
  assert.equal(zlib.gunzipSync(gz.body).toString(), script);
  assert.notEqual(gz.headers.etag, br.headers.etag, 'each encoding has its own tag');
  const png = await raw('icon.png', { 'Accept-Encoding': 'gzip, br' });
  assert.equal(png.headers['content-encoding'], undefined);
  assert.equal(png.body.length, 300);
});

test('a repeat request with the ETag gets a 304 with no body, a changed file a new body', async () => {
  const first = await get('game.js', { 'Accept-Encoding': 'br' });
  const etag = first.headers.get('etag');
  assert.match(etag, /^"[0-9a-f]{16}-br"$/);
  assert.equal(first.headers.get('cache-control'), 'no-cache');
  const again = await get('game.js', { 'Accept-Encoding': 'br', 'If-None-Match': etag });
  assert.equal(again.status, 304);
  assert.equal((await again.arrayBuffer()).byteLength, 0);
  assert.equal((await get('game.js', { 'Accept-Encoding': 'br', 'If-None-Match': 'W/' + etag })).status, 304, 'weak form matches too');

  fs.writeFileSync(path.join(dir, 'site', 'game.js'), script + '//changed\n');
  const changed = await get('game.js', { 'Accept-Encoding': 'br', 'If-None-Match': etag });
  assert.equal(changed.status, 200);
  assert.ok((await changed.text()).endsWith('//changed\n'));
  fs.writeFileSync(path.join(dir, 'site', 'game.js'), script);
});

test('only a URL pinned to the current content is cached for long', async () => {
  const version = crypto.createHash('sha256').update(script).digest('hex').slice(0, 16);
  assert.equal((await get(`game.js?v=${version}`)).headers.get('cache-control'), 'public, max-age=31536000, immutable');
  assert.equal((await get('game.js?v=0123456789abcdef')).headers.get('cache-control'), 'no-cache');
});

test('paths outside the site, missing files and other methods are refused', async () => {
  assert.equal((await raw('..%2fsecret.txt')).status, 403);
  assert.equal((await get('nothing.js')).status, 404);
  assert.equal((await fetch(site.url + 'game.js', { method: 'POST', body: 'x' })).status, 405);
  assert.equal((await get('')).status, 200, 'the folder serves its index.html');
});
