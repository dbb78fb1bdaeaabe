// The browser build in headless chromium, driven by touch as a phone would: the menu,
// the map, the first level won by a scripted finger, progress kept across a reload, the
// page hidden and shown, and the two ways a browser can refuse the game.
import test from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import fs from 'node:fs';
import { fileURLToPath } from 'node:url';
import * as web from './page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const built = path.join(root, 'build/web');
const shots = process.env.COPPERDRAKE_WEB_SHOTS || path.join(root, 'build/web-test');
fs.mkdirSync(shots, { recursive: true });

const server = await web.serve(built);
test.after(() => server.close());

test('touch plays the first level from the menu, and a reload keeps its stars', { timeout: 240000 }, () => web.withPhonePage(async (page) => {
  await page.goto(server.url + 'index.html');
  await web.waitForStart(page);
  await web.waitForScene(page, 'MainMenu');
  assert.ok(page.logLines.some((l) => l.includes('WebGL 2.0')), 'the game draws with WebGL2');
  await web.waitFrames(page, 60); // the menu settles in
  await page.screenshot({ path: path.join(shots, 'menu.png') });

  await web.tapObject(page, 'Canvas/Play');
  await web.waitForScene(page, 'Levels-Chapter-Main');
  await web.waitFrames(page, 20); // the screen settles in before a tap
  await web.tapObject(page, 'Canvas/Chapters/Chapter01');
  await web.waitForScene(page, 'Levels-Chapter-01');
  await web.waitFrames(page, 20); // the screen settles in before a tap
  await web.tapObject(page, 'Levels/Level001');
  await web.waitForScene(page, 'Level001');
  await web.waitFrames(page, 40);
  await web.tapObject(page, 'Canvas/DialogBox/Panel/StartButton');

  const goblins = ['GoblinLeft', 'GoblinRight', 'GoblinBack'];
  let throws = 0;
  let won = false;
  while (!won && throws < 6) {
    const goblin = goblins[throws % goblins.length];
    await web.throwAt(page, goblin);
    ++throws;
    if (throws === 1) await page.screenshot({ path: path.join(shots, 'level.png') });
    for (let wait = 0; wait < 60 && !won; ++wait) {
      await web.waitFrames(page, 3);
      won = (await web.locate(page, 'Canvas/LevelCompleted')) !== null;
    }
  }
  assert.ok(won, `Level001 is won by the finger within ${throws} throws\n` + page.logLines.slice(-15).join('\n'));
  await web.waitFrames(page, 60); // the panel pops in
  await page.screenshot({ path: path.join(shots, 'level-won.png') });
  const stars = await web.setting(page, 'Level1');
  assert.ok(stars >= 1 && stars <= 3, `stars stored: ${stars}`);

  // The write went out to IndexedDB: a reload starts from it.
  await web.sleep(500);
  await page.reload();
  await web.waitForStart(page);
  assert.equal(await web.setting(page, 'Level1'), stars, 'the stars survive the reload');
  assert.equal(await web.setting(page, 'CompletedNumberOfLevels'), 1);
  assert.ok(!page.logLines.some((l) => l.includes('kept in memory only')), 'the store was persistent');
}));

test('several fingers, a cancelled touch, the back key and the mouse reach the game', { timeout: 120000 }, () => web.withPhonePage(async (page) => {
  await page.goto(server.url + 'index.html?scene=Levels-Chapter-Main');
  await web.waitForStart(page);
  await web.waitForScene(page, 'Levels-Chapter-Main');
  await web.waitFrames(page, 20); // the screen settles in before a tap
  const cdp = await page.createCDPSession();
  const chapter = await web.locate(page, 'Canvas/Chapters/Chapter01');
  const elsewhere = { x: 20, y: 360 };
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });

  // Two fingers down; the one on the card lifts as cancelled: no press.
  await touch('touchStart', [elsewhere, chapter]);
  await web.waitFrames(page, 3);
  await touch('touchCancel', []);
  await web.waitFrames(page, 10);
  assert.equal(await web.scene(page), 'Levels-Chapter-Main', 'a cancelled touch presses nothing');

  // A second finger taps the card while the first stays down: it is pressed.
  await touch('touchStart', [elsewhere]);
  await touch('touchStart', [elsewhere, chapter]);
  await web.waitFrames(page, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: elsewhere.x, y: elsewhere.y, id: 0 }] });
  await touch('touchEnd', []);
  await web.waitForScene(page, 'Levels-Chapter-01');

  // Escape, then the browser's back button, each go back one screen.
  await web.waitFrames(page, 20);
  await page.keyboard.press('Escape');
  await web.waitForScene(page, 'Levels-Chapter-Main');
  await web.waitFrames(page, 20);
  await page.goBack();
  await web.waitForScene(page, 'MainMenu');
  assert.ok(page.url().includes('index.html'), 'the back button stays on the page');

  // The mouse presses as a finger does.
  await web.waitFrames(page, 20);
  const play = await web.locate(page, 'Canvas/Play');
  await page.mouse.click(play.x, play.y);
  await web.waitForScene(page, 'Levels-Chapter-Main');
}));

test('a hidden page stops its frames, and shown again it comes back to the game paused', { timeout: 120000 }, () => web.withPhonePage(async (page, browser) => {
  await page.goto(server.url + 'index.html?scene=Level001');
  await web.waitForStart(page);
  await web.waitFrames(page, 40);
  await web.tapObject(page, 'Canvas/DialogBox/Panel/StartButton');
  await web.waitFrames(page, 20);
  assert.equal(await web.locate(page, 'Canvas/PausePanel'), null);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, { timeout: 10000 });
  const hiddenAt = await web.frames(page);
  await web.sleep(700);
  assert.equal(await web.frames(page), hiddenAt, 'no frames while hidden');
  assert.ok(page.logLines.includes('page hidden: game paused'));
  await page.bringToFront();
  await web.waitFrames(page, 5);
  assert.ok(page.logLines.includes('page shown: game resumed'));
  assert.notEqual(await web.locate(page, 'Canvas/PausePanel'), null, 'the pause panel is up');
}));

test('without IndexedDB the game runs from memory and says so on the page', { timeout: 120000 }, () => web.withPhonePage(async (page) => {
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  await page.goto(server.url + 'index.html?scene=MainMenu');
  await web.waitForStart(page);
  await web.waitFrames(page, 5);
  const notice = await page.$eval('#notice', (e) => (getComputedStyle(e).display === 'none' ? '' : e.textContent));
  assert.match(notice, /kept in memory only/);
  assert.equal(page.logLines.filter((l) => l.includes('kept in memory only')).length, 1, 'one line in the log');
  assert.equal(await web.scene(page), 'MainMenu');
}));

test('without WebGL2 the page says what is missing instead of loading the game', { timeout: 60000 }, () => web.withPhonePage(async (page) => {
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  await page.goto(server.url + 'index.html');
  const failure = await page.$eval('#failure', (e) => e.textContent);
  assert.match(failure, /needs WebGL2/);
  assert.ok(!requests.some((u) => u.endsWith('.data') || u.endsWith('.wasm')), 'nothing more is downloaded');
}, ['--disable-webgl', '--disable-3d-apis']));
