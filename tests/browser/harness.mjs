// What the browser tests and the web benchmarks share: the built site served on 127.0.0.1 and
// Debian's Chromium, headless, driven by playwright-core (which never downloads a browser).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';
import { startServer } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = process.env.STACKNEST_SOURCE_DIR || path.resolve(here, '../..');
export const siteDir = process.env.STACKNEST_WEB_SITE || path.join(sourceDir, 'build/web/site');
export const chromiumPath = process.env.STACKNEST_CHROMIUM || '/usr/bin/chromium';

export function chromiumArgs() {
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--mute-audio', '--autoplay-policy=user-gesture-required'];
  // Chromium will not start its sandbox as root (CI containers).
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

export async function startSite() {
  if (!fs.existsSync(path.join(siteDir, 'index.html')) || !fs.existsSync(path.join(siteDir, 'stacknest.wasm')))
    throw new Error(`no web build at ${siteDir} (./dev web builds it)`);
  return startServer(siteDir);
}

// The site and the browser of one test file (each file runs in a process of its own), started
// before its tests and closed after them; importers read them through these live bindings.
export let site;
export let browser;
// For scripts that run outside a test file (tour.mjs's screenshots).
export function setSite(served) { site = served; }
export function useSiteAndBrowser() {
  before(async () => {
    site = await startSite();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    site?.server.close();
  });
}

export async function launchBrowser() {
  if (!fs.existsSync(chromiumPath)) throw new Error(`no Chromium at ${chromiumPath} (./dev setup installs it)`);
  return chromium.launch({ executablePath: chromiumPath, args: chromiumArgs() });
}

// A phone-shaped page: touch, a pixel ratio of 2, portrait.
export async function phoneContext(browser) {
  return browser.newContext({ viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
}

// Console lines and page errors, for the no-errors check and for failure messages.
export function watchConsole(page) {
  const lines = [];
  page.on('console', (m) => lines.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => lines.push({ type: 'pageerror', text: String(e && e.stack || e) }));
  // The console's "Failed to load resource" does not say which: name it.
  page.on('response', (r) => { if (r.status() >= 400) lines.push({ type: 'http', text: `${r.status()} ${r.url()}` }); });
  return lines;
}

export async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.__stacknestFirstFrameMs !== undefined, null, { timeout });
  return page.evaluate(() => window.__stacknestFirstFrameMs);
}

// Signed in today already (call it while the loading screen is still up): no sign-in panel over
// the home.
export async function signedInToday(page) {
  const d = new Date();
  const p = (n) => String(n).padStart(2, '0');
  const stamp = `${d.getUTCFullYear()}${p(d.getUTCMonth() + 1)}${p(d.getUTCDate())}${p(d.getUTCHours())}:${p(d.getUTCMinutes())}:${p(d.getUTCSeconds())}`;
  await page.evaluate((v) => window.stacknest.setPref('signInTime', v), stamp);
}

export function status(page) {
  return page.evaluate(() => window.stacknest.status());
}

// Polls the game's status until pred holds (or fails after timeout ms).
export async function waitForStatus(page, pred, timeout = 10000) {
  const until = Date.now() + timeout;
  let s;
  for (;;) {
    s = await status(page);
    if (pred(s)) return s;
    if (Date.now() > until) throw new Error('status never matched: ' + JSON.stringify(s));
    await page.waitForTimeout(50);
  }
}
