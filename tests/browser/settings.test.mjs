// The home's settings by touch on a phone-sized page: the gear fans out the toggles, a toggle
// stores its setting and changes its face, the credits open and close, and the language chooser
// relabels the open scene.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browser, signedInToday, site, status, useSiteAndBrowser, waitForFirstFrame, waitForStatus, watchConsole,
} from './harness.mjs';

useSiteAndBrowser();

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const button = (s, name) => s.ui.find((e) => e.kind === 'button' && e.name === name);
const texts = (s) => s.ui.filter((e) => e.kind === 'text').map((e) => e.text);

async function tap(page, name) {
  const s = await status(page);
  const b = button(s, name);
  assert.ok(b, `a shown "${name}" button: ${JSON.stringify(s.ui.map((e) => e.name))}`);
  const [l, t, r, bottom] = b.rect;
  await page.touchscreen.tap((l + r) / 2, (t + bottom) / 2);
}

// A button whose place has not changed for a while: the panel animations are over.
async function settled(page, name) {
  let last = '';
  let still = 0;
  await waitForStatus(page, (s) => {
    const b = button(s, name);
    const now = b ? JSON.stringify(b.rect) : '';
    still = now && now === last ? still + 1 : 0;
    last = now;
    return still >= 4;
  }, 10000);
}

const pref = (page, key) => page.evaluate((k) => window.stacknest.getPref(k), key);

test('the settings toggles and the language chooser work by touch', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const lines = watchConsole(page);
  await page.goto(site.url);
  await waitForFirstFrame(page);
  await signedInToday(page);
  await waitForStatus(page, (s) => s.scene === 'Build' && button(s, 'Settings'), 20000);
  await settled(page, 'Settings');

  await tap(page, 'Settings');
  await settled(page, 'Language');  // the last of the fan
  let s = await status(page);
  assert.ok(button(s, 'Music').pictures.includes('Icon_MusicOn'), JSON.stringify(button(s, 'Music')));
  assert.ok(button(s, 'Language').pictures.includes('Flag_English'), JSON.stringify(button(s, 'Language')));
  assert.equal(await pref(page, 'Music'), null);

  await tap(page, 'Music');
  s = await waitForStatus(page, (st) => button(st, 'Music').pictures.includes('Icon_MusicOff'));
  assert.equal(await pref(page, 'Music'), 0);
  await tap(page, 'Sound');
  s = await waitForStatus(page, (st) => button(st, 'Sound').pictures.includes('Icon_SoundOff'));
  assert.equal(await pref(page, 'Sound'), 0);
  assert.ok(button(s, 'Music').pictures.includes('Icon_MusicOff'), 'the other toggle keeps its face');
  await tap(page, 'Music');
  await waitForStatus(page, (st) => button(st, 'Music').pictures.includes('Icon_MusicOn'));
  assert.equal(await pref(page, 'Music'), 1);

  // The credits open over the settings and close back to them.
  await tap(page, 'Credits');
  s = await waitForStatus(page, (st) => texts(st).some((t) => t.includes('CC-BY 4.0')));
  assert.match(s.ui.find((e) => e.name === 'Page').text, /^1\/\d+$/);
  await tap(page, 'Close');
  s = await waitForStatus(page, (st) => !texts(st).some((t) => t.includes('CC-BY 4.0')));
  assert.ok(texts(s).includes('Continue'), JSON.stringify(texts(s)));
  await tap(page, 'Language');
  await settled(page, 'Cn');
  await tap(page, 'Cn');
  s = await waitForStatus(page, (st) => texts(st).includes('继续'));
  assert.ok(!texts(s).includes('Continue'), JSON.stringify(texts(s)));
  assert.equal(await pref(page, 'CurrentLanguage'), 0);
  await tap(page, 'Confirm');
  s = await waitForStatus(page, (st) => !button(st, 'Cn'));
  assert.ok(button(s, 'Language').pictures.includes('Flag_Chinese'), 'the language button shows the language in use');

  // Stored across a reload: the page opens in Chinese with the music on and the sound off.
  await page.reload();
  await waitForFirstFrame(page);
  s = await waitForStatus(page, (st) => st.scene === 'Build' && texts(st).includes('开始游戏'), 20000);
  assert.ok(!texts(s).includes('Play'), JSON.stringify(texts(s)));
  assert.equal(await pref(page, 'Sound'), 0);
  assert.deepEqual(lines.filter((l) => l.type === 'pageerror' || l.type === 'error'), []);
  await context.close();
});
