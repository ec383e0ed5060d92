// The last step of the site's build: pins every file the page loads to its content and writes the
// offline worker's list.
//   node web/finish-site.mjs <site folder> <page template> <worker template>
// index.html asks for "stacknest.js?v=<hash>" instead of "stacknest.js" (a URL the server may
// let a browser keep for a year), and carries the program's and the data's pinned names and
// sizes for the loader, and the files it fetches after the first frame (assets/...); sw.js gets the
// list of files to keep for offline starts.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { contentVersion } from './serve.mjs';

const [site, pageTemplate, workerTemplate] = process.argv.slice(2);
if (!site || !pageTemplate || !workerTemplate) {
  console.error('usage: node finish-site.mjs <site> <index.html template> <sw.js template>');
  process.exit(2);
}

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
// The site's files by their path under it; assets/ holds what the page fetches after the first frame.
function listFiles(dir, prefix = '') {
  const names = [];
  for (const name of fs.readdirSync(dir).sort()) {
    const file = path.join(dir, name);
    if (fs.statSync(file).isDirectory()) {
      if (prefix || name === 'assets') names.push(...listFiles(file, `${prefix}${name}/`));
    } else {
      names.push(prefix + name);
    }
  }
  return names;
}
const files = {};
for (const name of listFiles(site)) {
  if (name === 'index.html' || name === 'sw.js') continue;
  const bytes = fs.readFileSync(path.join(site, name));
  files[name] = { v: contentVersion(hashOf(bytes)), size: bytes.length };
}
const late = Object.keys(files).filter((n) => n.startsWith('assets/'));
for (const needed of ['stacknest.js', 'stacknest.wasm', 'stacknest.data', 'stacknest.data.js', 'stacknest.page.js']) {
  if (!files[needed]) {
    console.error(`finish-site: ${needed} is missing from ${site}`);
    process.exit(1);
  }
}

// src="x" and href="x" naming a file of the site get its pin; other links stay as they are.
let page = fs.readFileSync(pageTemplate, 'utf8').replace(/\b(src|href)="([^"?#:]+)"/g, (whole, attr, name) =>
  files[name] ? `${attr}="${name}?v=${files[name].v}"` : whole);
const loaded = {};
for (const name of ['stacknest.page.js', 'stacknest.data.js', 'stacknest.js', 'stacknest.wasm', 'stacknest.data', ...late])
  loaded[name] = files[name];
if (!page.includes('<!--files-->')) {
  console.error(`finish-site: ${pageTemplate} has no <!--files--> mark for the file list`);
  process.exit(1);
}
// The two big downloads start as soon as the head is read, not when the scripts that ask for them run.
const preload = ['stacknest.wasm', 'stacknest.data']
  .map((n) => `<link rel="preload" href="${n}?v=${files[n].v}" as="fetch" crossorigin>`).join('\n');
page = page.replace('<!--files-->',
  `${preload}\n<script id="stacknest-files" type="application/json">${JSON.stringify(loaded)}</script>`);

// The worker keeps the page and everything of the site; pinned where the page asks for a pin.
const pinned = new Set(Object.keys(loaded));
const keep = ['./', ...Object.keys(files).map((n) => (pinned.has(n) ? `${n}?v=${files[n].v}` : n))];
const version = contentVersion(hashOf(page + JSON.stringify(files)));
const worker = fs.readFileSync(workerTemplate, 'utf8')
  .replace('/*FILES*/[]', JSON.stringify(keep))
  .replace("/*VERSION*/''", JSON.stringify(version));

// Written only when changed, so an unchanged site keeps its files' times (and the server its cache).
function writeIfChanged(file, text) {
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.writeFileSync(file, text);
}
writeIfChanged(path.join(site, 'index.html'), page);
writeIfChanged(path.join(site, 'sw.js'), worker);
