// What the browser tests and the web measures share: a loopback server for build/web,
// Debian's chromium with SwiftShader's WebGL2, and touches aimed at game objects through
// the page's read-only hooks (cd_web_* in app/WebMain.cpp).
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves `folder` on a free loopback port; resolves to { url, close }.
export function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(folder, name);
    if (!file.startsWith(path.resolve(folder) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
    }));
  });
}

export function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// A headless browser with a profile of its own, so IndexedDB starts empty. `extraArgs`
// can take WebGL away, say.
export async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'copperdrake-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: 'new',
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', ...extraArgs],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); fs.rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// A phone-shaped page (of a browser or of one of its contexts) that keeps what the game logs.
export async function openPhonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  page.logLines = [];
  page.on('console', (message) => page.logLines.push(message.text()));
  page.on('pageerror', (error) => page.logLines.push('page error: ' + error.message));
  return page;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitForStart(page, timeout = 30000) {
  await page.waitForFunction(() => window.copperdrakeStartedAt !== undefined || getComputedStyle(document.getElementById('failure')).display !== 'none', { timeout });
  const failure = await page.$eval('#failure', (e) => e.textContent);
  if (failure) throw new Error('the page failed: ' + failure + '\n' + page.logLines.join('\n'));
}

export const scene = (page) => page.evaluate(() => Module.UTF8ToString(Module._cd_web_scene()));
export const setting = (page, key) => page.evaluate((k) => Module.ccall('cd_web_setting', 'number', ['string'], [k]), key);
export const frames = (page) => page.evaluate(() => Module._cd_web_frames());
export const stats = (page) => page.evaluate(() => Module.UTF8ToString(Module._cd_web_stats()));

export async function waitForScene(page, name, timeout = 20000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    if ((await scene(page)) === name) return;
    await sleep(50);
  }
  throw new Error(`scene "${name}" did not open; the page shows "${await scene(page)}"\n` + page.logLines.slice(-20).join('\n'));
}

// Waits until the game has drawn `count` more frames.
export async function waitFrames(page, count) {
  const target = (await frames(page)) + count;
  await page.waitForFunction((t) => Module._cd_web_frames() >= t, { timeout: 20000 }, target);
}

// Where an object is on the page, in CSS pixels: an interface object's centre or a world
// object's position through the camera; null when it is not there or not active.
export async function locate(page, objectPath) {
  return page.evaluate((p) => {
    const at = Module.ccall('cd_web_locate', 'string', ['string'], [p]);
    if (!at) return null;
    const [x, y] = at.split(' ').map(Number);
    const [vx, vy, vw, vh, cw, ch] = Module.UTF8ToString(Module._cd_web_viewport()).split(' ').map(Number);
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { x: box.left + (vx + x * vw) * box.width / cw, y: box.top + (vy + y * vh) * box.height / ch };
  }, objectPath);
}

export async function tapObject(page, objectPath) {
  const at = await locate(page, objectPath);
  if (!at) throw new Error(`"${objectPath}" is not on screen in "${await scene(page)}"`);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

// A finger on the touchpad drags until the aim point sits on `targetPath`, then lifts:
// the drag's effect on the aim is measured once per axis, then closed in a few steps.
// Throws when there is nothing to aim at or the drag moves nothing.
export async function throwAt(page, targetPath) {
  const target = await locate(page, targetPath);
  const start = await locate(page, 'Canvas/Touchpad');
  if (!target || !start) throw new Error(`nothing to aim at: ${targetPath} at ${JSON.stringify(target)}, touchpad at ${JSON.stringify(start)}`);
  let finger = { x: start.x, y: start.y };
  // The ring on the ground under the aim shows once the level takes the finger (after its
  // start countdown); until then the finger lifts and tries again.
  for (let attempt = 0; ; ++attempt) {
    await page.touchscreen.touchStart(finger.x, finger.y);
    await waitFrames(page, 3);
    if (await locate(page, 'Target')) break;
    await page.touchscreen.touchEnd();
    if (attempt === 30) throw new Error('the touchpad never takes the finger');
    await waitFrames(page, 10);
  }
  const aimAt = () => locate(page, 'Target');
  const moveTo = async (x, y) => { finger = { x, y }; await page.touchscreen.touchMove(x, y); await waitFrames(page, 2); };
  const a0 = await aimAt();
  const probe = 24;
  await moveTo(finger.x + probe, finger.y);
  const ax = await aimAt();
  await moveTo(finger.x, finger.y - probe);
  const ay = await aimAt();
  // Screen motion of the aim per pixel of finger motion, per axis (the rig maps them apart).
  const j = { xx: (ax.x - a0.x) / probe, yx: (ax.y - a0.y) / probe, xy: (ay.x - ax.x) / -probe, yy: (ay.y - ax.y) / -probe };
  const det = j.xx * j.yy - j.xy * j.yx;
  if (Math.abs(det) < 1e-6) {
    await page.touchscreen.touchEnd();
    throw new Error(`dragging does not move the aim: ${JSON.stringify([a0, ax, ay])}`);
  }
  for (let step = 0; step < 8; ++step) {
    const aim = await aimAt();
    const goal = await locate(page, targetPath);
    if (!aim || !goal) break;
    const ex = goal.x - aim.x, ey = goal.y - aim.y;
    if (Math.hypot(ex, ey) < 1.5) break;
    await moveTo(finger.x + (j.yy * ex - j.xy * ey) / det, finger.y + (-j.yx * ex + j.xx * ey) / det);
  }
  await page.touchscreen.touchEnd();
}

// Runs `body(page, browser)` on a phone page of a fresh browser, closed after it.
export async function withPhonePage(body, extraArgs = []) {
  const browser = await launch(extraArgs);
  try {
    return await body(await openPhonePage(browser), browser);
  } finally {
    await browser.close();
  }
}
