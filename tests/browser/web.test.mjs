// The web build in Debian's Chromium: it loads cleanly, draws the board, plays by touch and keeps
// what it stores across a reload.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browser, phoneContext, signedInToday, site, useSiteAndBrowser, status, waitForFirstFrame, waitForStatus, watchConsole,
} from './harness.mjs';
import { tapFloor, winLevelOne } from './tour.mjs';

useSiteAndBrowser();

async function openGame(context, query = '') {
  const page = await context.newPage();
  const consoleLines = watchConsole(page);
  await page.goto(site.url + query);
  await waitForFirstFrame(page);
  if (!query.includes('level=')) {
    await signedInToday(page);
    // The app opens on its loading screen, then the home, whose play button starts the game.
    const home = await waitForStatus(page, (s) => s.scene === 'Build' && s.ui.some((e) => e.name === 'Play'), 20000);
    const play = home.ui.find((e) => e.name === 'Play');
    await page.touchscreen.tap((play.rect[0] + play.rect[2]) / 2, (play.rect[1] + play.rect[3]) / 2);
  }
  await waitForStatus(page, (s) => s.board && s.board.floors.length > 0 && !s.board.busy);
  return { page, consoleLines };
}

function errorsIn(lines) {
  return lines.filter((l) => l.type === 'error' || l.type === 'pageerror' || l.type === 'http');
}

// Counts pixels of a PNG screenshot by colour class, decoded by the browser itself.
async function colourCounts(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const distinct = new Set();
    let red = 0, blue = 0;
    for (let i = 0; i < d.length; i += 4) {
      const r = d[i], gr = d[i + 1], b = d[i + 2];
      distinct.add((r >> 3) << 10 | (gr >> 3) << 5 | (b >> 3));
      if (r > 180 && gr < 110 && b < 120) ++red;
      if (b > 170 && r < 110 && gr < 150) ++blue;
    }
    return { pixels: d.length / 4, distinct: distinct.size, red, blue };
  }, png.toString('base64'));
}

test('the page loads and starts the game with no console errors', async () => {
  const context = await phoneContext(browser);
  const { page, consoleLines } = await openGame(context);
  await page.waitForTimeout(500);  // a few frames more: errors that come with running, not loading
  const s = await status(page);
  assert.equal(s.running, true);
  assert.equal(s.scene, 'Game');
  assert.deepEqual(s.screen, [810, 1440, 2], 'the canvas has the CSS size times the pixel ratio');
  assert.equal(await page.locator('#loading.done').count(), 1, 'the loading screen is gone');
  assert.deepEqual(errorsIn(consoleLines), []);
  await context.close();
});

test('the board is drawn: a full picture with the pieces\' red and blue', async () => {
  const context = await phoneContext(browser);
  const { page } = await openGame(context, '?level=1');
  const counts = await colourCounts(page, await page.screenshot());
  assert.equal(counts.pixels, 810 * 1440);
  assert.ok(counts.distinct > 200, `a drawn scene, not a flat fill (${counts.distinct} colours)`);
  // Level 1's pieces cover a few percent of the screen each way.
  assert.ok(counts.red > 5000, `red pieces on screen (${counts.red} pixels)`);
  assert.ok(counts.blue > 5000, `blue pieces on screen (${counts.blue} pixels)`);
  await context.close();
});

test('a touch on a floor lifts its top pieces, once', async () => {
  const context = await phoneContext(browser);
  const { page, consoleLines } = await openGame(context, '?level=1');
  const before = await status(page);
  assert.equal(before.board.status, 0, 'nothing selected yet');
  assert.equal(await page.evaluate(() => Module.snAudio.ctx), null, 'no sound before a gesture');
  const index = before.board.floors.findIndex((f) => f.pieceY.length > 0);
  const floor = before.board.floors[index];
  await page.touchscreen.tap(floor.x, floor.y);
  const lifted = await waitForStatus(page, (s) => s.board.status === 1 && !s.board.busy);
  assert.equal(lifted.board.chosen, index);
  assert.ok(lifted.board.lifted >= 1);
  const n = floor.pieceY.length;
  for (let k = n - lifted.board.lifted; k < n; ++k)
    assert.ok(lifted.board.floors[index].pieceY[k] > floor.pieceY[k] + 0.05, `piece ${k} rose`);
  for (let k = 0; k < n - lifted.board.lifted; ++k)
    assert.equal(lifted.board.floors[index].pieceY[k], floor.pieceY[k], `piece ${k} stayed`);
  // One tap is one press and release: an emulated mouse click after it would put the pieces back.
  await page.waitForTimeout(400);
  assert.equal((await status(page)).board.status, 1, 'still lifted');
  // The tap was the page's first gesture: sound starts with it.
  assert.equal(await page.evaluate(() => Module.snAudio.ctx && Module.snAudio.ctx.state), 'running');
  assert.ok(await page.evaluate(() => Module.snAudio.until > Module.snAudio.ctx.currentTime), 'the mixer feeds it');
  assert.deepEqual(errorsIn(consoleLines), []);
  await context.close();
});

test('a mouse click on a desktop page lifts the pieces too', async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const { page } = await openGame(context, '?level=1');
  const floor = (await status(page)).board.floors.find((f) => f.pieceY.length > 0);
  await page.mouse.click(floor.x, floor.y);
  const lifted = await waitForStatus(page, (s) => s.board.status === 1 && !s.board.busy);
  assert.ok(lifted.board.lifted >= 1);
  await context.close();
});

test('the canvas follows the window at the device pixel ratio, drawn at most at twice the CSS pixels', async () => {
  const context = await phoneContext(browser);
  const { page } = await openGame(context);
  await page.setViewportSize({ width: 405, height: 800 });
  await waitForStatus(page, (s) => s.screen[0] === 810 && s.screen[1] === 1600);
  // Wider than 9:16: an upright column of the full height in the middle.
  await page.setViewportSize({ width: 405, height: 600 });
  await waitForStatus(page, (s) => s.screen[0] === 675 && s.screen[1] === 1200);
  // Wider than tall: the whole page, laid out for its width.
  await page.setViewportSize({ width: 800, height: 405 });
  await waitForStatus(page, (s) => s.screen[0] === 1600 && s.screen[1] === 810);
  await context.close();
  // A pixel ratio of 3 would draw 2.25 times the pixels of 2 for little to see.
  const dense = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const { page: densePage } = await openGame(dense);
  assert.deepEqual((await status(densePage)).screen.slice(0, 3), [780, 1688, 2]);
  await dense.close();
});

test('the game pauses while the page is hidden and resumes when it is shown', async () => {
  const context = await phoneContext(browser);
  const { page } = await openGame(context);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  assert.equal((await status(page)).paused, false);
  await setHidden(true);
  // Paused inside the event itself: a hidden page may get no frame before it is closed.
  assert.equal((await status(page)).paused, true);
  await setHidden(false);
  assert.equal((await status(page)).paused, false);
  const frames = (await status(page)).frames;
  await waitForStatus(page, (s) => s.frames > frames + 5);
  await context.close();
});

test('a lost WebGL context comes back drawn, and the game runs on meanwhile', async () => {
  const context = await phoneContext(browser);
  const { page, consoleLines } = await openGame(context, '?level=1');
  await page.evaluate(() => {
    window.loseContext = document.querySelector('#canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await page.waitForFunction(() => document.querySelector('#canvas').getContext('webgl2').isContextLost());
  const frames = (await status(page)).frames;
  await waitForStatus(page, (s) => s.frames > frames + 10);
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => !document.querySelector('#canvas').getContext('webgl2').isContextLost());
  const after = (await status(page)).frames;
  await waitForStatus(page, (s) => s.frames > after + 5);
  const counts = await colourCounts(page, await page.screenshot());
  assert.ok(counts.distinct > 200, `a drawn scene again (${counts.distinct} colours)`);
  assert.ok(counts.red > 5000 && counts.blue > 5000, `the pieces again (${counts.red} red, ${counts.blue} blue)`);
  assert.deepEqual(errorsIn(consoleLines), []);
  assert.ok(consoleLines.some((l) => l.text.includes('renderer was rebuilt')), 'the rebuild is logged');
  await context.close();
});

test('a stored preference survives a reload, and a garbled entry is skipped with a warning', async () => {
  const context = await phoneContext(browser);
  const { page } = await openGame(context);
  const value = 'kept-' + Date.now();
  assert.equal(await page.evaluate((v) => window.stacknest.setPref('browserTest', v), value), true);
  // Stored at once, under the origin's storage; plus an entry no store wrote.
  assert.equal(await page.evaluate(() => localStorage.getItem('stacknest/prefs/browserTest')) !== null, true);
  await page.evaluate(() => localStorage.setItem('stacknest/prefs/Garbled', 'not a stored value'));

  const lines = watchConsole(page);
  await page.reload();
  await waitForFirstFrame(page);
  assert.equal(await page.evaluate(() => window.stacknest.getPref('browserTest')), value);
  assert.equal(await page.evaluate(() => window.stacknest.getPref('Garbled')), null);
  assert.ok(lines.some((l) => l.type === 'warning' && l.text.includes('Garbled')), 'the bad entry is reported');
  assert.deepEqual(errorsIn(lines), []);
  assert.equal((await status(page)).running, true);

  // Another page of the same origin (another path) sees the same stores, once it has the game.
  const other = await context.newPage();
  await other.goto(site.url + 'index.html?from=elsewhere');
  await other.click('#play-here');
  await waitForFirstFrame(other);
  assert.equal(await other.evaluate(() => window.stacknest.getPref('browserTest')), value);
  await context.close();
});

test('another script\'s entry with a name no UTF-8 can carry costs the save nothing', async () => {
  const context = await phoneContext(browser);
  const { page } = await openGame(context);
  const value = 'kept-' + Date.now();
  assert.equal(await page.evaluate((v) => window.stacknest.setPref('browserTest', v), value), true);
  // A save value unlike the start values: room incomes of 21 to 61 instead of 20 to 60, stored as the
  // game stores an int array.
  const income = await page.evaluate(() => {
    const bytes = new Uint8Array(new Int32Array([21, 31, 41, 51, 61]).buffer);
    const text = '7:' + btoa(String.fromCharCode(...bytes));
    localStorage.setItem('stacknest/save/Income', text);
    localStorage.setItem('another-app-\uD800', '1');
    return text;
  });

  const lines = watchConsole(page);
  await page.reload();
  await waitForFirstFrame(page);
  await waitForStatus(page, (s) => s.frames > 120);
  assert.equal(await page.evaluate(() => window.stacknest.getPref('browserTest')), value);
  assert.equal(await page.evaluate(() => localStorage.getItem('stacknest/save/Income')), income);
  assert.equal(await page.evaluate(() => localStorage.getItem('another-app-\uD800')), '1', 'not ours: left alone');
  assert.deepEqual(errorsIn(lines), []);
  await context.close();
});

test('level 1 played to its win with taps pays on collect and level 2 follows', async () => {
  const context = await phoneContext(browser);
  const { page, consoleLines } = await openGame(context);
  // Each tap waits for the board to settle in its new state: lifted after the first, put down after the second.
  const tapFloor = async (i, lifted) => {
    const f = (await status(page)).board.floors[i];
    await page.touchscreen.tap(f.x, f.y);
    await waitForStatus(page, (s) => s.board.status === (lifted ? 1 : 0) && !s.board.busy);
  };
  // Level 1: a blue pair on a red pair, a red pair, a blue pair.
  for (const [from, to] of [[0, 2], [1, 0]]) {
    await tapFloor(from, true);
    await tapFloor(to, false);
  }
  const won = await waitForStatus(page, (s) => s.ui.some((e) => e.name === 'Collect'));
  const collect = won.ui.find((e) => e.name === 'Collect');
  await page.touchscreen.tap((collect.rect[0] + collect.rect[2]) / 2, (collect.rect[1] + collect.rect[3]) / 2);
  await waitForStatus(page, (s) => s.ui.some((e) => e.name === 'LevelText' && e.text === 'LEVEL 2'));
  // The balance counts up as the coins land, which can end after the next level's title is up.
  const coinsOf = (s) => Number(s.ui.find((e) => e.name === 'CoinText')?.text ?? 0);
  const paid = await waitForStatus(page, (s) => coinsOf(s) > 0).catch(() => status(page));
  const coins = coinsOf(paid);
  assert.ok(coins >= 60 && coins <= 100, `the reward is in the balance (${coins})`);
  assert.deepEqual(errorsIn(consoleLines), []);
  await context.close();
});

test('"Add floor" shows the network\'s full-screen ad: skipped it adds nothing, watched it adds one floor', async () => {
  const context = await phoneContext(browser);
  const { page, consoleLines } = await openGame(context, '?level=1&ads=countdown%3D1');
  const button = (s, name) => s.ui.find((e) => e.name === name && e.kind === 'button');
  const tap = (e) => page.touchscreen.tap((e.rect[0] + e.rect[2]) / 2, (e.rect[1] + e.rect[3]) / 2);
  let s = await waitForStatus(page, (x) => x.ads.ready && x.ads.banner);
  const floors = s.board.floors.length;

  await tap(button(s, 'AddFloor'));
  s = await waitForStatus(page, (x) => x.ads.showing && button(x, 'Skip'));
  assert.equal(s.ads.banner, false, 'the ad covers the banner');
  await tap(button(s, 'Skip'));
  s = await waitForStatus(page, (x) => !x.ads.showing);
  await page.waitForTimeout(300);
  assert.equal((await status(page)).board.floors.length, floors, 'a skipped ad adds no floor');

  s = await waitForStatus(page, (x) => x.ads.ready);
  await tap(button(s, 'AddFloor'));
  s = await waitForStatus(page, (x) => x.ads.showing && x.ads.countdown === 0 && button(x, 'Close'));
  await tap(button(s, 'Close'));
  await waitForStatus(page, (x) => !x.ads.showing && x.board.floors.length === floors + 1);
  await page.waitForTimeout(300);
  assert.equal((await status(page)).board.floors.length, floors + 1, 'exactly one floor');
  assert.deepEqual(errorsIn(consoleLines), []);
  await context.close();
});

test('a full storage quota is told once on the console, not at every write it refuses', async () => {
  const context = await phoneContext(browser);
  const { page } = await openGame(context);
  const lines = watchConsole(page);
  // Fill the origin's storage until no write that grows it fits.
  await page.evaluate(() => {
    for (let size = 1 << 20; size >= 1; size >>= 1) {
      for (let i = 0; ; ++i) {
        try { localStorage.setItem(`filler-${size}-${i}`, 'x'.repeat(size)); } catch (e) { break; }
      }
    }
  });
  for (let i = 0; i < 20; ++i)
    assert.equal(await page.evaluate((n) => window.stacknest.setPref('quota' + n, 'value ' + n), i), false);
  await page.waitForTimeout(2000);  // the rooms' countdowns are stored every second
  const told = lines.filter((l) => l.text.startsWith('localStorage:'));
  assert.equal(told.length, 1, told.map((l) => l.text).join('\n'));
  assert.equal((await status(page)).running, true);
  await context.close();
});

test('Undo takes a move back and Hint points at the next one, by touch', async () => {
  const context = await phoneContext(browser);
  const { page, consoleLines } = await openGame(context, '?level=2');
  const button = (s, name) => s.ui.find((e) => e.name === name && e.kind === 'button');
  const tap = (e) => page.touchscreen.tap((e.rect[0] + e.rect[2]) / 2, (e.rect[1] + e.rect[3]) / 2);
  const counts = (s) => s.board.floors.map((f) => f.pieceY.length);
  let s = await status(page);
  const start = counts(s);
  // Level 2: the single purple onto the empty floor, then back with Undo.
  for (const [i, lifted] of [[0, true], [3, false]]) {
    const f = s.board.floors[i];
    await page.touchscreen.tap(f.x, f.y);
    s = await waitForStatus(page, (x) => x.board.status === (lifted ? 1 : 0) && !x.board.busy);
  }
  // The buttons move up when the banner arrives: tap them where they stand above it.
  const aboveBanner = (x) => x.ads.banner && button(x, 'Undo').rect[3] <= x.screen[1] / x.screen[2] - x.ads.bannerHeight;
  s = await waitForStatus(page, (x) => x.board.moves === 1 && !x.board.busy && aboveBanner(x));
  assert.notDeepEqual(counts(s), start);
  await tap(button(s, 'Undo'));
  s = await waitForStatus(page, (x) => x.board.moves === 0 && !x.board.busy);
  assert.deepEqual(counts(s), start);
  await tap(button(s, 'SolverHint'));
  await waitForStatus(page, (x) => x.board.hint);
  assert.deepEqual(errorsIn(consoleLines), []);
  await context.close();
});

test('a window that may not store anything says so once and the game plays', async () => {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  await page.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('The operation is insecure.', 'SecurityError'); } });
  });
  const lines = watchConsole(page);
  await page.goto(site.url + '?level=1');
  await waitForFirstFrame(page);
  await waitForStatus(page, (s) => s.board && s.board.floors.length > 0 && !s.board.busy);
  assert.equal(await page.textContent('#notice'), 'Progress can\'t be saved in this window');
  assert.equal(await page.isVisible('#notice'), true);
  assert.equal(lines.filter((l) => l.text.includes('no storage')).length, 1, 'one line for both stores');
  // It still plays: a touch lifts the pieces.
  const floor = (await status(page)).board.floors[0];
  await page.touchscreen.tap(floor.x, floor.y);
  await waitForStatus(page, (s) => s.board.status === 1 && !s.board.busy);
  await context.close();
});

test('a merge, a win and a refused move vibrate while the setting is on, and nothing when it is off', async () => {
  const run = async (setting) => {
    const context = await phoneContext(browser);
    await context.addInitScript((off) => {
      window.__vibrations = [];
      Object.defineProperty(Navigator.prototype, 'vibrate', { configurable: true, value: (p) => { window.__vibrations.push(p); return true; } });
      // The setting as the game stores it: an int (tag 1), 0 for off.
      if (off) localStorage.setItem('stacknest/prefs/Vibrations', '1:AAAAAA==');
    }, setting === 'off');
    const { page } = await openGame(context, '?level=1');
    // A red top onto a blue top is refused; then the two moves that merge and win.
    await tapFloor(page, 0, 1);
    await tapFloor(page, 1, 0);
    await winLevelOne(page);
    await waitForStatus(page, (s) => s.ui.some((e) => e.name === 'Collect'));
    const felt = await page.evaluate(() => window.__vibrations);
    await context.close();
    return felt;
  };
  const on = await run('on');
  for (const ms of [60, 30, 150]) assert.ok(on.includes(ms), `${ms} ms among ${JSON.stringify(on)}`);
  assert.deepEqual(await run('off'), []);
});
