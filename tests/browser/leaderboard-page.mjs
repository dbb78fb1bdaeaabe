// Opens the leaderboard server's board page in headless chromium and checks its rows.
// Starts its own redis-server and copperdrake-leaderboard on free loopback ports, and
// stops both however it ends. Usage: node leaderboard-page.mjs SERVER_BINARY [SCREENSHOT.png]
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [serverBinary, screenshot] = process.argv.slice(2);
const children = [];
const folder = mkdtempSync(join(tmpdir(), 'copperdrake-page-'));

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function start(command, args) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'] });
  child.once('error', (error) => fail(`${command}: ${error.message}`));
  children.push(child);
  return child;
}

function running(child) {
  return child.pid !== undefined && child.exitCode === null && child.signalCode === null;
}

async function until(what, ready, seconds = 5) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    try {
      if (await ready()) return;
    } catch {}
    if (Date.now() > deadline) throw new Error(`${what} did not come up in ${seconds} s`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function post(base, path, body, token) {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const res = await fetch(base + path, { method: 'POST', headers, body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  return res.json();
}

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
}

async function main() {
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch {
    throw new Error('puppeteer-core is not installed: run scripts/install-node-tools.sh');
  }
  const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

  const redisPort = await freePort();
  start('redis-server', ['--port', `${redisPort}`, '--bind', '127.0.0.1', '--dir', folder, '--save', '',
    '--appendonly', 'no', '--daemonize', 'no', '--logfile', join(folder, 'redis.log')]);
  const serverPort = await freePort();
  start(serverBinary, ['--port', `${serverPort}`, '--redis-port', `${redisPort}`]);
  const base = `http://127.0.0.1:${serverPort}`;
  await until('the leaderboard server', async () => (await fetch(`${base}/boards/copperdrake_leaderboard`)).ok);

  const players = [['Ironhide', 212], ['Maple', 0], ['Skarn', 187]];
  for (const [name, score] of players) {
    const made = await post(base, '/api/players', { name });
    await post(base, '/api/boards/copperdrake_leaderboard/scores', { player: made.id, score }, made.token);
  }

  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 480 });
    const response = await page.goto(`${base}/boards/copperdrake_leaderboard`, { waitUntil: 'load', timeout: 15000 });
    if (response.status() !== 200) fail(`the page answered ${response.status()}`);
    const rows = await page.$$eval('#board tr.entry', (trs) =>
      trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent)));
    const expected = [['1', 'Ironhide', '212'], ['2', 'Skarn', '187'], ['3', 'Maple', '0']];
    if (JSON.stringify(rows) !== JSON.stringify(expected))
      fail(`rows ${JSON.stringify(rows)}, expected ${JSON.stringify(expected)}`);
    const title = await page.$eval('h1', (h) => h.textContent);
    if (!title.includes('copperdrake_leaderboard')) fail(`title "${title}"`);
    const missing = await page.goto(`${base}/boards/no_such_board`, { timeout: 15000 });
    if (missing.status() !== 404) fail(`an unknown board answered ${missing.status()}`);
    if (screenshot) {
      await page.goto(`${base}/boards/copperdrake_leaderboard`, { waitUntil: 'load', timeout: 15000 });
      await page.screenshot({ path: screenshot });
    }
  } finally {
    await browser.close();
  }
  if (!process.exitCode) console.log('1 passed, 0 failed: the board page shows its rows in chromium');
}

const overall = setTimeout(() => {
  fail('gave up after 60 s');
  for (const c of children) c.kill('SIGTERM');
  process.exit(1);
}, 60000);

try {
  await main();
} catch (error) {
  fail(error.message);
} finally {
  const live = children.filter(running);
  for (const c of live) c.kill('SIGTERM');
  await Promise.all(live.map((c) => new Promise((r) => c.once('exit', r))));
  clearTimeout(overall);
  rmSync(folder, { recursive: true, force: true });
}
