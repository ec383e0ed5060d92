// Navigation to first drawn frame (performance.now() when the game's first frame is presented,
// which counts from the navigation's start), over several cold loads; see web_first_frame.sh.
//   node bench/web_first_frame.mjs [runs] [--4g]
// --4g loads over a phone's 4G as Chromium emulates it: 9 Mbit/s down, 60 ms round trips and a
// CPU four times slower. Targets: 1500 ms on 127.0.0.1 as it is, 2000 ms over 4G.
import { launchBrowser, phoneContext, startSite, waitForFirstFrame } from '../tests/browser/harness.mjs';

const args = process.argv.slice(2);
const fourG = args.includes('--4g');
const runs = Number(args.find((a) => /^\d+$/.test(a)) || 7);
const target = fourG ? 2000 : 1500;
const site = await startSite();
const browser = await launchBrowser();
const times = [];
try {
  for (let i = 0; i < runs; ++i) {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    if (fourG) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8,
      });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    }
    await page.goto(site.url);
    times.push(await waitForFirstFrame(page, 60000));
    await context.close();
  }
} finally {
  await browser.close();
  site.server.close();
}
const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
console.log(`first frame over ${runs} cold loads${fourG ? ' on 4G' : ''} (ms): ${times.map((t) => t.toFixed(0)).join(' ')}`);
console.log(`median ${median.toFixed(0)} ms, best ${sorted[0].toFixed(0)}, worst ${sorted.at(-1).toFixed(0)} ` +
  `(target <= ${target} ms): ${median <= target ? 'met' : 'MISSED'}`);
