// A walk through every scene and panel a new player meets, at one page size: the sign-in, the home,
// a room with its shop and the guide's pill, the settings with the language chooser and the
// credits, the tasks, the collection, the game, its result panel and a full-screen ad. visit(name, status) is called on each once it has settled; the
// target-size test checks the buttons there and `node tour.mjs <folder>` saves a screenshot of each.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { site, status, waitForFirstFrame, waitForStatus } from './harness.mjs';

export const sizes = [
  { name: '360x640', viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 },
  { name: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: '844x390', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
  { name: '820x1180', viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2 },
];

export const button = (s, name) => s.ui.find((e) => e.kind === 'button' && e.name === name);
const centre = (r) => [(r[0] + r[2]) / 2, (r[1] + r[3]) / 2];

// The canvas's corner on the page: the status gives rects in the canvas's CSS pixels.
async function canvasOrigin(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.left, r.top];
  });
}

// Taps the middle of a shown button once no panel lies over it (a build without the tappable flag
// is taken at its word).
export async function tap(page, name) {
  // The rectangle is read just before the touch: the interface moves when the banner arrives.
  const [ox, oy] = await canvasOrigin(page);
  const s = await waitForStatus(page, (x) => button(x, name) && button(x, name).tappable !== false)
    .catch(async () => { throw new Error(`no tappable "${name}" button: ${JSON.stringify((await status(page)).ui)}`); });
  const [x, y] = centre(button(s, name).rect);
  await page.touchscreen.tap(ox + x, oy + y);
}

// The shown buttons and texts stay where they are for a few polls: panel animations are over.
async function settled(page, pred = () => true, timeout = 15000) {
  let last = '';
  let still = 0;
  return waitForStatus(page, (s) => {
    if (!pred(s)) { still = 0; return false; }
    const now = JSON.stringify(s.ui.map((e) => [e.name, e.rect.map((v) => Math.round(v))]));
    still = now === last ? still + 1 : 0;
    last = now;
    return still >= 4;
  }, timeout);
}

// Taps floor i of the board and waits for it to settle lifted (1) or put down (0).
export async function tapFloor(page, i, lifted) {
  const [ox, oy] = await canvasOrigin(page);
  const f = (await status(page)).board.floors[i];
  await page.touchscreen.tap(ox + f.x, oy + f.y);
  await waitForStatus(page, (x) => x.board.status === lifted && !x.board.busy);
}

// Level 1: a blue pair on a red pair, a red pair, a blue pair; two moves win it.
export async function winLevelOne(page) {
  for (const [from, to] of [[0, 2], [1, 0]]) {
    await tapFloor(page, from, 1);
    await tapFloor(page, to, 0);
  }
}

export async function tour(context, visit) {
  const page = await context.newPage();
  await page.goto(site.url + '?ads=countdown%3D1');
  await waitForFirstFrame(page);
  // A first day: the sign-in panel is up over the home.
  let s = await settled(page, (x) => x.scene === 'Build' && button(x, 'Card1'), 30000);
  await visit('signin', s, page);
  await tap(page, 'Card2');
  s = await settled(page, (x) => button(x, 'Receive') && button(x, 'Receive').rect[2] - button(x, 'Receive').rect[0] > 10);
  await visit('signin-reward', s, page);
  await tap(page, 'Receive');
  s = await settled(page, (x) => !button(x, 'Receive') && button(x, 'Play'));
  await visit('home', s, page);

  // A tap where the guide's hand points (its fingertip, above its pill) enters the room; the shop opens.
  const [ox, oy] = await canvasOrigin(page);
  const [w, h] = [s.screen[0] / s.screen[2], s.screen[1] / s.screen[2]];
  const unit = Math.sqrt((w / 1080) * (h / 1920));  // CSS px per canvas unit
  const pill = s.ui.find((e) => e.text === 'Click on the room to decorate the interior');
  if (!pill) throw new Error(`no guide over the home: ${JSON.stringify(s.ui)}`);
  await page.touchscreen.tap(ox + (pill.rect[0] + pill.rect[2]) / 2, oy + pill.rect[1] - 120 * unit);
  s = await settled(page, (x) => button(x, 'PriceButton')?.rect[3] - button(x, 'PriceButton')?.rect[1] > 10 &&
    button(x, 'Return')?.tappable);
  await visit('shop', s, page);
  await tap(page, 'Return');
  s = await settled(page, (x) => button(x, 'Play')?.tappable && !button(x, 'Return') &&
    x.ui.some((e) => e.text === 'Enter the game to earn more coins'));
  await visit('home-guide', s, page);

  await tap(page, 'Settings');
  s = await settled(page, (x) => button(x, 'Language'));
  await visit('settings', s, page);
  await tap(page, 'Language');
  s = await settled(page, (x) => button(x, 'Cn'));
  await visit('language', s, page);
  await tap(page, 'Confirm');
  s = await settled(page, (x) => !button(x, 'Cn'));
  await tap(page, 'Credits');
  s = await settled(page, (x) => button(x, 'Next'));
  await visit('credits', s, page);
  await tap(page, 'Close');
  s = await settled(page, (x) => !button(x, 'Next'));
  await tap(page, 'Continue');
  s = await settled(page, (x) => !button(x, 'Continue'));

  await tap(page, 'Tasks');
  s = await settled(page, (x) => button(x, 'Close'));
  await visit('tasks', s, page);
  await tap(page, 'Close');
  s = await settled(page, (x) => !button(x, 'Close'));
  await tap(page, 'Collection');
  s = await settled(page, (x) => button(x, 'Close'));
  await visit('collection', s, page);
  await tap(page, 'Close');
  s = await settled(page, (x) => !button(x, 'Close'));

  await tap(page, 'Play');
  s = await settled(page, (x) => x.scene === 'Game' && x.board && x.board.floors.length > 0 && !x.board.busy && x.ads.banner);
  await visit('game', s, page);
  await winLevelOne(page);
  s = await settled(page, (x) => button(x, 'Collect'));
  await visit('win', s, page);
  await tap(page, 'Collect');
  s = await settled(page, (x) => x.ui.some((e) => e.name === 'LevelText' && e.text === 'LEVEL 2') && !x.board.busy && x.ads.ready);
  await tap(page, 'AddFloor');
  s = await settled(page, (x) => x.ads.showing && button(x, 'Skip'));
  await visit('ad', s, page);
  s = await settled(page, (x) => x.ads.showing && x.ads.countdown === 0 && button(x, 'Close'));
  await visit('ad-close', s, page);
  await tap(page, 'Close');
  await waitForStatus(page, (x) => !x.ads.showing);
  return page;
}

// node tour.mjs <folder>: a screenshot of every stop at every size, as <size>-<stop>.png.
if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const out = process.argv[2];
  if (!out) {
    console.error('usage: node tour.mjs <folder>');
    process.exit(2);
  }
  const { startSite, launchBrowser } = await import('./harness.mjs');
  const fs = await import('node:fs');
  fs.mkdirSync(out, { recursive: true });
  const served = await startSite();
  const harness = await import('./harness.mjs');
  // The harness's live binding is set by useSiteAndBrowser in tests; here it is set by hand.
  harness.setSite(served);
  const chromium = await launchBrowser();
  try {
    for (const size of sizes) {
      const context = await chromium.newContext({ viewport: size.viewport, deviceScaleFactor: size.deviceScaleFactor, hasTouch: true, isMobile: true });
      await tour(context, async (stop, _s, page) => {
        await page.screenshot({ path: path.join(out, `${size.name}-${stop}.png`) });
      }).catch((e) => console.error(`${size.name}: ${e.message}`));
      await context.close();
    }
  } finally {
    await chromium.close();
    served.server.close();
  }
}
