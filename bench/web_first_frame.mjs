// Navigation to first drawn frame (performance.now() when the game's first frame is presented,
// which counts from the navigation's start), over several cold loads; see web_first_frame.sh.
//   node bench/web_first_frame.mjs [runs] [--4g | --net | --cpu] [--vs SITE] [--profile FILE]
// --4g loads over a phone's 4G as Chromium emulates it: 9 Mbit/s down, 60 ms round trips and a
// CPU four times slower. --net is the network part alone, --cpu the slower CPU alone (the site on
// 127.0.0.1 as it is): together they split a 4G start into waiting and working. --vs SITE loads
// another build of the site in turns with this one (one load of each, then the next), so that both
// see the same load of the machine. --profile FILE writes a CPU profile of the last load (open it in
// Chromium's developer tools). Targets: 1500 ms on 127.0.0.1 as it is, 1200 ms over 4G, 800 ms
// for the CPU part alone.
import fs from 'node:fs';
import { launchBrowser, phoneContext, startSite, waitForFirstFrame } from '../tests/browser/harness.mjs';
import { startServer } from '../web/serve.mjs';

const args = process.argv.slice(2);
const valueOf = (flag) => { const i = args.indexOf(flag); return i >= 0 ? args[i + 1] : undefined; };
const fourG = args.includes('--4g');
const net = fourG || args.includes('--net');
const cpu = fourG || args.includes('--cpu');
const other = valueOf('--vs');
const profile = valueOf('--profile');
const runs = Number(args.find((a, i) => /^\d+$/.test(a) && !['--vs', '--profile'].includes(args[i - 1])) || 7);
// This round's goals: 1.2 s on 4G, 0.8 s for its CPU part alone; the network part has none.
const target = fourG ? 1200 : cpu ? 800 : net ? null : 1500;
const how = fourG ? ' on 4G' : net ? ', network of 4G only' : cpu ? ', CPU 4x slower only' : '';

const sites = [{ name: 'this', served: await startSite() }];
if (other) sites.unshift({ name: 'other', served: await startServer(other) });
const browser = await launchBrowser();
const times = new Map(sites.map((s) => [s.name, []]));
try {
  for (let i = 0; i < runs; ++i) {
    for (const site of sites) {
      const context = await phoneContext(browser);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      if (net) {
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', {
          offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8,
        });
      }
      if (cpu) await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      const profiling = profile && i === runs - 1 && site.name === 'this';
      if (profiling) {
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
        await cdp.send('Profiler.start');
      }
      await page.goto(site.served.url);
      times.get(site.name).push(await waitForFirstFrame(page, 60000));
      if (profiling) fs.writeFileSync(profile, JSON.stringify((await cdp.send('Profiler.stop')).profile));
      await context.close();
    }
  }
} finally {
  await browser.close();
  for (const s of sites) s.served.server.close();
}
const load = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
for (const site of sites) {
  const t = times.get(site.name);
  const sorted = [...t].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const label = other ? `${site.name === 'other' ? other : 'this site'}: ` : '';
  console.log(`${label}first frame over ${runs} cold loads${how} (ms): ${t.map((v) => v.toFixed(0)).join(' ')}`);
  const verdict = target === null ? '' : ` (target <= ${target} ms): ${median <= target ? 'met' : 'MISSED'}`;
  console.log(`${label}median ${median.toFixed(0)} ms, best ${sorted[0].toFixed(0)}, worst ${sorted.at(-1).toFixed(0)}${verdict}`);
}
console.log(`load average at the end: ${load}`);
