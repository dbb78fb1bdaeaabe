// The web build's measures, printed one per line: what a server sends (gzip and brotli),
// the time from navigation to the first main-menu frame (the menu takes touches from
// that frame on), and the frame time of one level in the browser.
// Usage: node measure.mjs RUNS LEVEL
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import * as web from './page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const built = path.join(root, 'build/web');
const runs = Number(process.argv[2] || 5);
const level = process.argv[3] || 'Level001';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

function downloadSize() {
  const files = ['index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'copperdrake.js', 'copperdrake.wasm', 'copperdrake.data'];
  let raw = 0, gzip = 0, brotli = 0;
  for (const file of files) {
    const bytes = fs.readFileSync(path.join(built, file));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  console.log(`download: ${mb(raw)} as built, ${mb(gzip)} gzip -9, ${mb(brotli)} brotli 11 (${files.length} files)`);
}

async function firstMenuFrame(context) {
  const page = await web.openPhonePage(context);
  await page.goto(server.url + 'index.html?scene=MainMenu');
  await web.waitForStart(page);
  return page.evaluate(() => window.copperdrakeStartedAt);
}

function report(what, times) {
  console.log(`navigation to first main-menu frame, ${what}: ${median(times).toFixed(0)} ms median of ${runs} (${times.map((t) => t.toFixed(0)).join(', ')})`);
}

// A browser already running (as on a phone), each run in a fresh incognito context with
// an empty cache; and each run in a browser of its own, its own start included.
async function timeToMenu() {
  const warm = [];
  const browser = await web.launch();
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await browser.createBrowserContext();
      warm.push(await firstMenuFrame(context));
      await context.close();
    }
  } finally {
    await browser.close();
  }
  report('running browser, empty cache', warm);
  const cold = [];
  for (let i = 0; i < runs; ++i) {
    const fresh = await web.launch();
    try {
      cold.push(await firstMenuFrame(fresh));
    } finally {
      await fresh.close();
    }
  }
  report('fresh browser', cold);
}

async function levelFrames() {
  const browser = await web.launch();
  try {
    const page = await web.openPhonePage(browser);
    await page.goto(server.url + `index.html?scene=${level}`);
    await web.waitForStart(page);
    await web.sleep(10000);
    console.log(`${level} in the browser (405 x 720 CSS pixels, SwiftShader): ${await web.stats(page)}`);
  } finally {
    await browser.close();
  }
}

downloadSize();
const server = await web.serve(built);
try {
  await timeToMenu();
  await levelFrames();
} finally {
  await server.close();
}
