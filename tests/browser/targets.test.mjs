// Every button a player can tap, on every scene and panel at phone sizes: at least 44x44 CSS px, 8 px
// from its neighbours, inside the safe area and above the banner.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, useSiteAndBrowser } from './harness.mjs';
import { sizes, tour } from './tour.mjs';

useSiteAndBrowser();

const MIN = 44;
const GAP = 8;
const SLACK = 0.5;  // rounding of the layout to device pixels

// What is wrong with the tappable buttons of one stop, as lines.
export function faults(s) {
  const ratio = s.screen[2];
  const [width, height] = [s.screen[0] / ratio, s.screen[1] / ratio];
  const [left, top, right] = [s.safe[0], s.safe[1], width - s.safe[2]];
  const bottom = height - s.safe[3] - (s.ads.banner ? s.ads.bannerHeight : 0);
  // A see-through backdrop over the whole screen closes its panel with a tap anywhere: not a target.
  // A button turned off for now (a price not yet affordable) is a target still; one shrunk to
  // nothing (a panel's button before it pops up) is not shown.
  const buttons = s.ui.filter((e) => e.kind === 'button' && (e.reachable ?? e.tappable) &&
    e.rect[2] - e.rect[0] > 1 && e.rect[3] - e.rect[1] > 1 &&
    !(e.rect[2] - e.rect[0] >= width - 1 && e.rect[3] - e.rect[1] >= height * 0.8));
  const out = [];
  const show = (e) => `${e.name} [${e.rect.map((v) => v.toFixed(1))}]`;
  for (const e of buttons) {
    const [l, t, r, b] = e.rect;
    if (r - l < MIN - SLACK || b - t < MIN - SLACK) out.push(`${show(e)} is ${(r - l).toFixed(1)}x${(b - t).toFixed(1)}`);
    if (l < left - SLACK || t < top - SLACK || r > right + SLACK || b > bottom + SLACK)
      out.push(`${show(e)} is outside [${[left, top, right, bottom].map((v) => v.toFixed(1))}]`);
  }
  // Texts stay whole on the safe area and never run under the banner (the banner's own lie inside it).
  for (const e of s.ui.filter((x) => x.kind === 'text' && x.rect[2] - x.rect[0] > 1 && x.rect[3] - x.rect[1] > 1)) {
    const [l, t, r, b] = e.rect;
    const inBanner = t >= bottom - SLACK;
    if (l < left - SLACK || r > right + SLACK || t < top - SLACK || (!inBanner && b > bottom + SLACK))
      out.push(`text "${e.text}" [${e.rect.map((v) => v.toFixed(1))}] is outside [${[left, top, right, bottom].map((v) => v.toFixed(1))}]`);
  }
  for (let i = 0; i < buttons.length; ++i) {
    for (let j = i + 1; j < buttons.length; ++j) {
      const [a, b] = [buttons[i].rect, buttons[j].rect];
      const apart = Math.max(b[0] - a[2], a[0] - b[2], b[1] - a[3], a[1] - b[3]);
      if (apart < GAP - SLACK) out.push(`${show(buttons[i])} and ${show(buttons[j])} are ${apart.toFixed(1)} px apart`);
    }
  }
  return out;
}

for (const size of sizes) {
  test(`every button is big enough, apart and clear of the banner at ${size.name}`, { timeout: 240000 }, async () => {
    const context = await browser.newContext({ viewport: size.viewport, deviceScaleFactor: size.deviceScaleFactor, hasTouch: true, isMobile: true });
    const found = [];
    let stops = 0;
    await tour(context, async (stop, s) => {
      ++stops;
      for (const line of faults(s)) found.push(`${stop}: ${line}`);
    });
    await context.close();
    assert.ok(stops >= 14, `${stops} stops`);
    assert.deepEqual(found, []);
  });
}
