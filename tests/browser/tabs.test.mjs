// Two tabs of the game on one storage: one plays, the other says so and writes nothing, and "Play
// here" moves the game across once the first tab has saved. Coins earned in either stay earned.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browser, phoneContext, site, status, useSiteAndBrowser, waitForFirstFrame, waitForStatus, watchConsole,
} from './harness.mjs';
import { tap, winLevelOne } from './tour.mjs';

useSiteAndBrowser();

const coins = (page) => page.evaluate(() => window.stacknest.getPref('Coin'));
const stored = (page) => page.evaluate(() => {
  const out = {};
  for (let i = 0; i < localStorage.length; ++i) {
    const k = localStorage.key(i);
    if (k.startsWith('stacknest')) out[k] = localStorage.getItem(k);
  }
  return out;
});

// Wins level 1 and collects: the balance grows by the reward, stored at once.
async function earn(page) {
  await page.bringToFront();  // a tab in the background gets no animation frames
  await waitForStatus(page, (s) => s.running && s.board && s.board.floors.length > 0 && !s.board.busy);
  const before = await coins(page);
  await winLevelOne(page);
  await waitForStatus(page, (s) => s.ui.some((e) => e.name === 'Collect' && e.kind === 'button' && e.tappable));
  await tap(page, 'Collect');
  await waitForStatus(page, (s) => s.ui.some((e) => e.name === 'LevelText' && e.text !== 'LEVEL 1'));
  const after = await coins(page);
  assert.ok(after > (before ?? 0), `paid: ${before} -> ${after}`);
  return after;
}

const shownElsewhere = (page) => page.isVisible('#play-here');

test('a second tab waits with "Play here", takes the game over, and neither undoes the other\'s coins', async () => {
  const context = await phoneContext(browser);
  const first = await context.newPage();
  const firstLines = watchConsole(first);
  await first.goto(site.url + '?level=1');
  await waitForFirstFrame(first);
  assert.equal((await status(first)).tab, 'active');
  const firstCoins = await earn(first);

  const second = await context.newPage();
  await second.goto(site.url + '?level=1');
  await second.waitForSelector('#play-here', { state: 'visible' });
  assert.equal(await second.textContent('#elsewhere div'), 'Stack & Nest is open in another tab');
  const waiting = await status(second);
  assert.deepEqual([waiting.tab, waiting.running], ['elsewhere', false]);
  assert.equal(await second.evaluate(() => window.__stacknestFirstFrameMs), undefined, 'no game started');
  assert.equal((await status(first)).running, true, 'the first tab plays on');

  await second.bringToFront();
  await second.click('#play-here');
  await waitForFirstFrame(second);
  await waitForStatus(second, (s) => s.tab === 'active' && s.running);
  const left = await waitForStatus(first, (s) => s.tab === 'elsewhere');
  assert.equal(left.running, false);
  assert.equal(await shownElsewhere(first), true);
  assert.ok(firstLines.some((l) => l.text.includes('this one has saved and stopped')), 'the hand-over is logged');
  assert.equal(await coins(second), firstCoins, 'the second tab starts from what the first saved');

  // The first tab, stopped, writes nothing while the second plays. Both share one storage, where the
  // second keeps writing its room timers every second, so the first tab's writes are counted where
  // it would make them rather than read off the storage.
  const secondCoins = await earn(second);
  await first.evaluate(() => {
    window.__writes = 0;
    for (const name of ['setItem', 'removeItem', 'clear']) {
      const original = Storage.prototype[name];
      Storage.prototype[name] = function (...args) {
        window.__writes += 1;
        return original.apply(this, args);
      };
    }
  });
  const afterPlay = await stored(second);
  await first.waitForTimeout(1500);
  assert.equal(await first.evaluate(() => window.__writes), 0, 'the stopped tab wrote');
  assert.equal((await stored(first))['stacknest/prefs/Coin'], afterPlay['stacknest/prefs/Coin']);

  // And back: the first tab takes over (a fresh start there) with the second tab's coins.
  await first.bringToFront();
  await first.click('#play-here');
  await waitForFirstFrame(first);
  await waitForStatus(first, (s) => s.tab === 'active' && s.running);
  await waitForStatus(second, (s) => s.tab === 'elsewhere' && !s.running);
  assert.equal(await coins(first), secondCoins);
  const finalCoins = await earn(first);
  assert.ok(finalCoins > secondCoins);
  assert.equal(await second.evaluate(() => window.stacknest.getPref('Coin')), null, 'a stopped tab reads nothing');
  await context.close();
});

test('closing the playing tab lets a waiting one have the game', async () => {
  const context = await phoneContext(browser);
  const first = await context.newPage();
  await first.goto(site.url + '?level=1');
  await waitForFirstFrame(first);
  const second = await context.newPage();
  await second.goto(site.url + '?level=1');
  await second.waitForSelector('#play-here', { state: 'visible' });
  await second.bringToFront();
  await second.click('#play-here');
  // The first tab goes away before it hears the request: its lock goes with it.
  await first.close();
  await waitForFirstFrame(second);
  await waitForStatus(second, (s) => s.tab === 'active' && s.running);
  await context.close();
});
