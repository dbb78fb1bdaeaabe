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

// Each run in a fresh browser and profile, so nothing is cached.
async function timeToMenu(server) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const browser = await web.launch();
    try {
      const page = await web.openPhonePage(browser);
      await page.goto(server.url + 'index.html?scene=MainMenu');
      await web.waitForStart(page);
      times.push(await page.evaluate(() => window.copperdrakeStartedAt));
    } finally {
      await browser.close();
    }
  }
  console.log(`navigation to first main-menu frame: ${median(times).toFixed(0)} ms median of ${runs} (${times.map((t) => t.toFixed(0)).join(', ')})`);
}

async function levelFrames(server) {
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
  await timeToMenu(server);
  await levelFrames(server);
} finally {
  await server.close();
}
