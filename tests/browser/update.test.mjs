// A returning player gets a new build: the page asks for a newer offline worker, the new build
// installs behind the running game and runs at the next start, and the save carries over.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, siteDir, waitForFirstFrame, waitForStatus, watchConsole } from './harness.mjs';
import { startServer } from '../../web/serve.mjs';

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// A copy of the built site that the test can change under the running server.
let dir;
let served;
let browser;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stacknest-update-'));
  fs.cpSync(siteDir, dir, { recursive: true });
  served = await startServer(dir);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  served?.server.close();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

// A new build as the site's build makes one: another page and a worker of another version.
function publish(build) {
  const page = path.join(dir, 'index.html');
  const html = fs.readFileSync(page, 'utf8').replace(/<meta name="stacknest-test-build"[^>]*>\n?/, '');
  fs.writeFileSync(page, html.replace('<head>', `<head>\n<meta name="stacknest-test-build" content="${build}">`));
  const worker = path.join(dir, 'sw.js');
  const text = fs.readFileSync(worker, 'utf8').replace(/const VERSION = "([^"]*?)(-b\d+)?";/, `const VERSION = "$1-b${build}";`);
  fs.writeFileSync(worker, text);
  return text.match(/const VERSION = "([^"]*)";/)[1];
}

const buildOf = (page) => page.evaluate(() => document.querySelector('meta[name=stacknest-test-build]')?.content ?? null);
// The new worker is in charge once its cache is made and nothing waits to take over. Chromium
// holds the first update check after a navigation for about a minute, whoever asks for it.
async function installed(page, version) {
  const until = Date.now() + 120000;
  while (!await page.evaluate(async (v) => {
    const r = await navigator.serviceWorker.getRegistration();
    return (await caches.keys()).includes('stacknest-' + v) && !!r && !r.installing && !r.waiting && r.active.state === 'activated';
  }, version)) {
    if (Date.now() > until) throw new Error(`the worker of ${version} never took over`);
    await page.waitForTimeout(100);
  }
}

async function start(page) {
  await waitForFirstFrame(page);
  return waitForStatus(page, (s) => s.running && s.board && s.board.floors.length > 0, 20000);
}

test('a changed site runs within two visits, keeping the save', { timeout: 180000 }, async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const lines = watchConsole(page);
  await page.goto(served.url + '?level=1');
  await start(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  assert.equal(await page.evaluate((v) => window.stacknest.setPref('updateTest', v), 'kept'), true);

  const version = publish(2);
  // Visit one: the kept copy starts, and the check at start fetches the new build behind it.
  await page.reload();
  await start(page);
  await installed(page, version);
  // Visit two: the new build.
  await page.reload();
  await start(page);
  assert.equal(await buildOf(page), '2');
  assert.equal(await page.evaluate(() => window.stacknest.getPref('updateTest')), 'kept');
  assert.deepEqual(lines.filter((l) => l.type === 'pageerror' || l.type === 'error'), []);
  await context.close();
});
