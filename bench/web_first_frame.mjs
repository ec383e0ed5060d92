// Navigation to first drawn frame (performance.now() when the game's first frame is presented,
// which counts from the navigation's start), over several cold loads; see web_first_frame.sh.
import { launchBrowser, phoneContext, startSite, waitForFirstFrame } from '../tests/browser/harness.mjs';

const runs = Number(process.argv[2] || 7);
const site = await startSite();
const browser = await launchBrowser();
const times = [];
try {
  for (let i = 0; i < runs; ++i) {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    await page.goto(site.url);
    times.push(await waitForFirstFrame(page));
    await context.close();
  }
} finally {
  await browser.close();
  site.server.close();
}
const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
console.log(`first frame over ${runs} cold loads (ms): ${times.map((t) => t.toFixed(0)).join(' ')}`);
console.log(`median ${median.toFixed(0)} ms, best ${sorted[0].toFixed(0)}, worst ${sorted.at(-1).toFixed(0)} ` +
  `(target <= 1500 ms): ${median <= 1500 ? 'met' : 'MISSED'}`);
