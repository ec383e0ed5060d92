// The web build as a phone player meets it: what a first visit costs, a second visit and an
// offline start served from the kept copy, the install manifest, a turned phone, the safe area
// upright and on its side.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browser, site, useSiteAndBrowser, status, waitForFirstFrame, waitForStatus, watchConsole,
} from './harness.mjs';

useSiteAndBrowser();

// The phone the figures are taken on: 390x844 CSS pixels, a pixel ratio of 3, touch.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const FIRST_VISIT_LIMIT = 1.1e6;

async function playable(page) {
  await waitForFirstFrame(page);
  return waitForStatus(page, (s) => s.board && s.board.floors.length > 0 && !s.board.busy);
}

const bytesOf = (entries) => entries.reduce((n, e) => n + e.bytes, 0);

test('a first visit downloads at most 1.1 MB, a second only revalidates, a third starts offline', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const lines = watchConsole(page);
  const mark = site.log.length;
  await page.goto(site.url + '?level=1');
  await playable(page);
  // The offline copy is made after the first frame; it must cost (almost) nothing more.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const first = site.log.slice(mark);
  const firstBytes = bytesOf(first);
  assert.ok(firstBytes <= FIRST_VISIT_LIMIT, `first visit ${firstBytes} bytes: ${JSON.stringify(first)}`);
  for (const big of ['stacknest.wasm', 'stacknest.data', 'stacknest.js']) {
    const fetched = first.filter((e) => e.path.startsWith(`/${big}?`));
    assert.deepEqual(fetched.map((e) => [e.status, e.encoding]), [[200, 'br']], `${big} fetched once, compressed`);
  }

  const second = site.log.length;
  await page.reload();
  await playable(page);
  const again = site.log.slice(second);
  // The kept copy answers everything; the browser only asks whether the worker changed.
  assert.deepEqual(again.filter((e) => e.status === 200 && e.path !== '/sw.js'), [], JSON.stringify(again));
  assert.ok(bytesOf(again) < 4096, `second visit ${bytesOf(again)} bytes`);

  await context.setOffline(true);
  await page.goto(site.url + '?level=2');
  const s = await playable(page);
  assert.equal(s.scene, 'Game');
  assert.deepEqual(lines.filter((l) => l.type === 'pageerror'), []);
  await context.close();
});

test('the music downloads after the first frame and joins the game at its time', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const lines = watchConsole(page);
  // Slow enough that the music lands a good while after the first frame.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 300000, uploadThroughput: 300000 });
  await page.goto(site.url + '?level=1');
  await waitForFirstFrame(page);
  const early = await status(page);
  assert.deepEqual([early.music.pending, early.music.playing], [true, true], JSON.stringify(early.music));
  const s = await waitForStatus(page, (x) => !x.music.pending, 20000);
  const [timing] = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => e.name.includes('/assets/Music/bgm.ogg')).map((e) => ({ start: e.startTime, end: e.responseEnd })));
  const firstFrame = await page.evaluate(() => window.__stacknestFirstFrameMs);
  assert.ok(timing && timing.start >= firstFrame, `asked for after the first frame: ${JSON.stringify(timing)}, ${firstFrame}`);
  // It took over from the silent clock: playing, and about as far in as the game has run since.
  assert.equal(s.music.playing, true);
  assert.ok(s.music.position >= (timing.end - firstFrame) / 1000 - 0.3, `${s.music.position} s in, arrived ${timing.end - firstFrame} ms after`);
  assert.deepEqual(lines.filter((l) => l.type === 'pageerror' || l.type === 'error' || /did not arrive|no clip/.test(l.text)), []);
  await context.close();
});

test('a browser that gives no WebGL2 context is told so instead of loading for ever', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  await page.goto(site.url);
  await page.waitForFunction(() => document.getElementById('message').textContent.includes('WebGL2'), null, { timeout: 20000 });
  assert.equal(await page.isVisible('#loading'), true);
  await context.close();
});

test('the page can be added to a home screen: a manifest with its icons, and a credits page', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(site.url);
  const href = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
  const manifest = await (await page.request.get(href)).json();
  assert.equal(manifest.name, 'Stack & Nest');
  assert.equal(manifest.display, 'standalone');
  assert.equal(new URL(manifest.start_url, href).href, site.url);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.ok(icon, `a ${size} px icon`);
    const picture = await page.request.get(new URL(icon.src, href).href);
    assert.equal(picture.headers()['content-type'], 'image/png');
    const png = await picture.body();
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], `${icon.src} is ${size} px`);
  }
  assert.ok(manifest.icons.some((i) => i.purpose.includes('maskable')), 'a maskable icon');

  await page.goto(await page.evaluate(() => document.querySelector('a.credits').href));
  await page.waitForFunction(() => document.getElementById('notice').textContent.includes('Licence'));
  const credits = await page.textContent('#notice');
  for (const name of ['Twemoji', 'CC-BY 4.0', 'WenQuanYi', 'nlohmann', 'glm', 'fmt', 'stb', 'musl', 'libc++', 'Emscripten'])
    assert.ok(credits.includes(name), `the credits name ${name}`);
  await context.close();
});

test('the loading bar counts up to 100% over everything the game waits for', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  // Slow enough to see the steps: about 1.5 s for the whole download.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 700000, uploadThroughput: 700000 });
  await page.addInitScript(() => {
    window.__percents = [];
    const poll = () => {
      const text = document.getElementById('percent')?.textContent;
      if (text && window.__percents.at(-1) !== text) window.__percents.push(text);
      if (window.__stacknestFirstFrameMs === undefined) setTimeout(poll, 10);
    };
    poll();
  });
  await page.goto(site.url);
  await waitForFirstFrame(page);
  const seen = (await page.evaluate(() => window.__percents)).map((t) => Number(t.replace('%', '')));
  assert.ok(seen.length >= 5, `several steps: ${seen}`);
  assert.ok(seen[0] < 20, `starts low: ${seen}`);
  assert.equal(seen.at(-1), 100);
  assert.deepEqual([...seen].sort((a, b) => a - b), seen, 'never goes back');
  // The program is half of the bytes: the bar is not just the data pack's.
  const middle = seen.filter((p) => p > 30 && p < 70);
  assert.ok(middle.length >= 2, `steps through the middle: ${seen}`);
  await context.close();
});

test('a phone turned on its side shows every floor, and so does turning it back', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(site.url + '?level=55');
  const start = await playable(page);
  assert.equal(start.board.floors.length, 13);
  const canvas = () => page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { width: r.width, height: r.height };
  });
  // Every floor's middle well inside the canvas (status places them in its CSS pixels).
  const allShown = async (s) => {
    const { width, height } = await canvas();
    const margin = Math.min(width, height) * 0.04;
    const out = s.board.floors.filter((f) => !(f.x > margin && f.x < width - margin && f.y > margin && f.y < height - margin));
    assert.deepEqual(out, [], `floors off a ${width}x${height} canvas`);
  };
  await allShown(start);

  // On its side the game has the whole page, and a touch lands on the floor under it.
  await page.setViewportSize({ width: 844, height: 390 });
  const side = await waitForStatus(page, (s) => s.screen[0] === 1688 && s.screen[1] === 780);
  await page.waitForTimeout(100);  // the camera refits on the next frame
  await allShown(await status(page));
  const index = side.board.floors.findIndex((f) => f.pieceY.length > 0);
  await page.touchscreen.tap(side.board.floors[index].x, side.board.floors[index].y);
  const lifted = await waitForStatus(page, (s) => s.board.status === 1 && !s.board.busy);
  assert.equal(lifted.board.chosen, index);

  await page.setViewportSize({ width: 390, height: 844 });
  const back = await waitForStatus(page, (s) => s.screen[1] === 1688);
  await page.waitForTimeout(100);  // the camera refits on the next frame
  await allShown(await status(page));
  await context.close();
});

// A notch of 47 px and a home indicator of 34, as an upright phone reports them, and the same phone
// on its side: the notch at the left, a home indicator of 21.
for (const shape of [{ name: 'upright', width: 390, height: 843, insets: [47, 0, 34, 0] },
  { name: 'on its side', width: 844, height: 390, insets: [0, 47, 21, 47] }]) {
test(`the interface stays inside the safe area the page is given, with touch targets of 48 px, ${shape.name}`, async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(site.url + '?level=1');
  await playable(page);
  const [insetTop, insetRight, insetBottom, insetLeft] = shape.insets;
  await page.addStyleTag({ content: `#sn-safe-area-probe { padding: ${shape.insets.map((v) => v + 'px').join(' ')} !important; }` });
  await page.setViewportSize({ width: shape.width, height: shape.height });
  // The banner is part of it: its strip stands on the home indicator, not over it.
  const s = await waitForStatus(page, (x) => x.safe[0] === insetLeft && x.safe[1] === insetTop && x.safe[2] === insetRight &&
    x.safe[3] === insetBottom && x.screen[1] === shape.height * 2 && x.ads.banner);
  const [left, top, right, bottom] = [s.safe[0], s.safe[1], shape.width - s.safe[2], shape.height - s.safe[3]];
  assert.ok(s.ui.length >= 4, JSON.stringify(s.ui));
  const banner = s.ui.filter((u) => u.text === 'Test banner ad' || u.name === 'Unit');
  assert.equal(banner.length, 2, JSON.stringify(s.ui));
  assert.ok(banner.every((u) => u.rect[3] > bottom - 60), `the banner's labels sit along the bottom: ${JSON.stringify(banner)}`);
  for (const { name, rect } of s.ui) {
    const [l, t, r, b] = rect;
    assert.ok(l >= left - 0.5 && t >= top - 0.5 && r <= right + 0.5 && b <= bottom + 0.5,
      `${name} at ${rect.map(Math.round)} is outside the safe area ${[left, top, right, bottom]}`);
  }
  for (const name of ['HomeButton', 'ReplayButton', 'AddFloor']) {
    const [l, t, r, b] = s.ui.find((u) => u.name === name).rect;
    assert.ok(r - l >= 48 && b - t >= 48, `${name} is ${(r - l).toFixed(2)}x${(b - t).toFixed(2)} CSS px`);
  }
  await context.close();
});
}
