// The game's web page in a real headless Chromium on a phone-sized screen with touch: from the
// splash through the aquarium's first-visit tutorial and the map into level 1, the tutorial's
// swap made with a touch drag, then a reload that must bring the progress back.
//
//   node --test tests/web/page.test.js      (PONDARA_WEB_PAGE=build/web, NODE_PATH with playwright-core)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const { serveFolder } = require('./static_server');

const root = path.resolve(__dirname, '../..');
const pageDir = path.resolve(process.env.PONDARA_WEB_PAGE || path.join(root, 'build/web'));
const shots = path.resolve(process.env.PONDARA_WEB_SCREENSHOTS || path.join(root, 'build/web-screenshots'));
// A phone in portrait: 390 x 844 CSS pixels, three device pixels to one.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let server, browser, context, page, cdp;

function chromiumPath() {
  if (process.env.PONDARA_CHROMIUM) return process.env.PONDARA_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

before(async () => {
  assert.ok(fs.existsSync(path.join(pageDir, 'index.html')), `no page in ${pageDir} (run scripts/build-web.sh)`);
  fs.mkdirSync(shots, { recursive: true });
  server = await serveFolder(pageDir);
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Nothing but our own server: no calls home, no updates, no GPU (WebGL runs on SwiftShader).
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-gpu', '--disable-quic'],
  });
  context = await browser.newContext(phone);
  page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.log('console:', m.text()); });
  cdp = await context.newCDPSession(page);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// ---- what the game says about itself (see src/app/page_hooks.cpp)
async function state() {
  return JSON.parse(await page.evaluate(() => Module.ccall('pondara_state', 'string', [], [])));
}
async function where(name) {
  const text = await page.evaluate((n) => Module.ccall('pondara_where', 'string', ['string'], [n]), name);
  return text ? JSON.parse(text) : null;
}
async function waitFor(what, check, seconds = 20) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    last = await check();
    if (last) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}
const sceneIs = (name) => waitFor(`the ${name} scene`, async () => (await state()).scene === name);
const shot = (name) => page.screenshot({ path: path.join(shots, `web_${name}.png`) });

// ---- a finger on the screen
async function touch(type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1 })) });
}
async function tapAt(p) {
  await touch('touchStart', [p]);
  await page.waitForTimeout(60);
  await touch('touchEnd', []);
}
async function tap(name) {
  const p = await waitFor(`${name} on screen`, () => where(name));
  await tapAt(p);
}
async function drag(from, to, steps = 8) {
  await touch('touchStart', [from]);
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(16);
    await touch('touchMove', [{ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps }]);
  }
  await page.waitForTimeout(16);
  await touch('touchEnd', []);
}
const saved = () => page.evaluate(() => Module.pondaraSavesSettled() && Module.pondaraSaveCopies > 0);

let seed = 1;
async function load() {
  await page.goto(server.url + '?seed=' + seed, { waitUntil: 'load' });
  await waitFor('the first picture', () => page.evaluate(() => typeof Module !== 'undefined' && Module.pondaraFirstFrameMs !== undefined), 60);
  return page.evaluate(() => Module.pondaraFirstFrameMs);
}

test('the loading bar follows the download of the game data', async () => {
  // A context of its own: its own (empty) browser storage.
  const own = await browser.newContext(phone);
  const slow = await own.newPage();
  const net = await own.newCDPSession(slow);
  // About 4 MB at 2 MB/s: two seconds of loading bar.
  await net.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 2e6, uploadThroughput: 1e6 });
  await slow.goto(server.url, { waitUntil: 'domcontentloaded' });
  const width = () => slow.evaluate(() => parseFloat(document.getElementById('fill').style.width) || 0);
  const until = Date.now() + 30000;
  let seen = [];
  while (Date.now() < until) {
    const w = await width();
    if (!seen.length || w !== seen[seen.length - 1]) seen.push(w);
    if (w > 30 && w < 90 && seen.length >= 3) {
      await slow.screenshot({ path: path.join(shots, 'web_loading.png') });
      break;
    }
    await slow.waitForTimeout(50);
  }
  assert.ok(seen.length >= 3 && seen[seen.length - 1] > seen[0], `the bar did not move: ${seen.join(', ')}`);
  await own.close();
});

test('a phone plays from the splash into level 1 with touches, and a reload keeps the progress', async () => {
  const firstPicture = await load();
  console.log(`first picture ${firstPicture.toFixed(0)} ms after the page started loading`);
  const start = await state();
  assert.equal(start.scene, 'Splash');
  assert.equal(start.progress.opened_level, 1);
  // The canvas has the phone's own pixels, not CSS pixels.
  const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
  assert.deepEqual(canvas, { w: 390 * 3, h: 844 * 3 });
  await page.waitForTimeout(600);
  await shot('splash');
  // Phones let a page make sound only after a touch; SDL resumes its audio at the first one.
  // (Headless Chromium does not hold sound back, so here it only shows that the game's audio
  // device opened in the page and plays.)
  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);

  await tap('StartButton');
  await waitFor('the sound to start', async () => (await audio()) === 'running');
  await sceneIs('MainMenu');
  await page.waitForTimeout(1000);
  await shot('aquarium_tutorial');
  // The guide's first-visit tour: two pages, the store, the free koi, then play.
  await tap('NextTutorialButton');
  await page.waitForTimeout(400);
  await tap('NextTutorialButton');
  await page.waitForTimeout(600);
  await tap('StoreButton');
  await page.waitForTimeout(800);
  await tap('BuyFish1');
  await page.waitForTimeout(1500);
  await shot('aquarium_koi');
  const aquarium = await state();
  await tap('PlayButton');
  await sceneIs('Map');
  await page.waitForTimeout(1200);
  await shot('map');
  await tap('Level1Button');
  // A level may open with a start popup first: its play button goes on.
  await waitFor('the level scene', async () => {
    const s = await state();
    if (s.scene === 'Play') return true;
    const go = s.objects.find((o) => /\(Clone\)\/.*(Play|Start)[A-Za-z]*Button$/.test(o));
    if (go) await tapAt(await where(go));
    return false;
  });
  // The level's target popup shows first; the board takes a swap once it has gone.
  await waitFor('a board waiting for a swap', async () => {
    const s = await state();
    return s.board && s.board.state === 'WAITING_USER_SWAP' && !s.objects.some((o) => o.includes('Popup(Clone)'));
  }, 30);
  await page.waitForTimeout(500);
  const before = await state();
  await shot('level1');

  // Level 1 teaches the swap of the piece at row 0, column 5 downwards.
  const points = JSON.parse(await page.evaluate(() => Module.ccall('pondara_swap_points', 'string', ['number', 'number', 'string'], [0, 5, 'BOTTOM'])));
  assert.ok(points.from, JSON.stringify(points));
  await drag(points.from, points.to);
  const afterSwap = await waitFor('the move to count', async () => {
    const s = await state();
    return s.board.moveLeft < before.board.moveLeft ? s : null;
  });
  assert.equal(afterSwap.board.moveLeft, before.board.moveLeft - 1);
  const settled = await waitFor('the cascade to end', async () => {
    const s = await state();
    return s.board.state === 'WAITING_USER_SWAP' && s.board.score > before.board.score ? s : null;
  }, 30);
  console.log('board after the swap:', JSON.stringify(settled.board.items));
  await page.waitForTimeout(300);
  await shot('level1_after_swap');

  // The phone turned sideways: the canvas follows the page, still at the phone's pixel density.
  await page.setViewportSize({ width: 844, height: 390 });
  await waitFor('the canvas to follow', () => page.evaluate(() => Module.canvas.width === 844 * 3 && Module.canvas.height === 390 * 3));
  await page.waitForTimeout(500);
  await shot('level1_landscape');
  await page.setViewportSize(phone.viewport);

  // Everything saved so far has reached the browser's storage; a reload brings it back.
  await waitFor('the saves to reach IndexedDB', saved);
  const kept = await state();
  assert.notDeepEqual(kept.prefs, start.prefs, 'the tour and the koi changed nothing that is saved');
  await load();
  const again = await state();
  assert.equal(again.scene, 'Splash');
  assert.deepEqual(again.prefs, kept.prefs);
  assert.deepEqual(again.progress, kept.progress);
  // The free koi is still in the tank and the guide does not greet again.
  await tap('StartButton');
  await sceneIs('MainMenu');
  await page.waitForTimeout(1000);
  const back = await state();
  const names = (s) => s.aquarium.fish.map((f) => f.name);
  assert.deepEqual(names(back), names(aquarium));
  assert.ok(names(back).length > 0, 'no koi in the tank');
  assert.ok(back.aquarium.tutorialStep >= aquarium.aquarium.tutorialStep, 'the tour started again');
  await shot('aquarium_after_reload');
});
