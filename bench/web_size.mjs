// What the web build costs a phone: each file of the site raw, gzip -9 and brotli (what the server
// sends), then a real first visit and a second one in headless Chromium, counted by the server
// in bytes on the wire. Target: a first visit at most 1.1 MB; a second, revalidations only.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, siteDir, startSite, waitForFirstFrame } from '../tests/browser/harness.mjs';

const LIMIT = 1.1e6;
const pad = (s, n) => String(s).padStart(n);
let raw = 0, gz = 0, br = 0;
console.log(`${'file'.padEnd(24)} ${pad('bytes', 10)} ${pad('gzip', 10)} ${pad('brotli', 10)}`);
// The site's files with their paths under it (the late files sit in assets/).
function siteFiles(dir, prefix = '') {
  return fs.readdirSync(dir).sort().flatMap((name) => (fs.statSync(path.join(dir, name)).isDirectory()
    ? siteFiles(path.join(dir, name), `${prefix}${name}/`) : [`${prefix}${name}`]));
}
for (const name of siteFiles(siteDir)) {
  const bytes = fs.readFileSync(path.join(siteDir, name));
  const g = zlib.gzipSync(bytes, { level: 9 }).length;
  const b = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += bytes.length; gz += g; br += b;
  console.log(`${name.padEnd(24)} ${pad(bytes.length, 10)} ${pad(g, 10)} ${pad(b, 10)}`);
}
console.log(`${'site'.padEnd(24)} ${pad(raw, 10)} ${pad(gz, 10)} ${pad(br, 10)}`);

const site = await startSite();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(site.url);
  await waitForFirstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const first = site.log.splice(0);
  await page.reload();
  await waitForFirstFrame(page);
  const second = site.log.splice(0);
  await context.close();
  const sum = (l) => l.reduce((n, e) => n + e.bytes, 0);
  const firstBytes = sum(first);
  console.log(`first visit: ${first.length} responses, ${firstBytes} bytes (${(firstBytes / 1e6).toFixed(2)} MB, target <= 1.1 MB): ` +
    (firstBytes <= LIMIT ? 'met' : 'MISSED'));
  const full = second.filter((e) => e.status === 200);
  console.log(`second visit: ${second.length} responses (${second.length - full.length} of them 304), ${sum(second)} bytes` +
    (full.length ? `; sent whole: ${full.map((e) => e.path).join(' ')}` : ''));
} finally {
  await browser.close();
  site.server.close();
}
