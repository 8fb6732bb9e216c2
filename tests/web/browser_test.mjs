// The browser build in headless Chromium: loads the page, checks the loading screen and level 1 by pixel
// regions, plays level 1 with real pointer drags, takes the win panel's reward, reloads and finds the
// player on level 2 with the coins kept. Also measures the time to the first playable frame and the frame
// times. Usage: node browser_test.mjs BUILD_WEB_DIR [OUT_DIR]
import { createServer } from 'node:http';
import { readFile, mkdir, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';

const webDir = path.resolve(process.argv[2] || 'build-web');
const outDir = path.resolve(process.argv[3] || path.join(webDir, 'browser-test'));
const results = [];

function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  if (!ok) throw new Error(`${name} failed${detail ? ': ' + detail : ''}`);
}

function findChromium() {
  if (process.env.QUILLON_CHROMIUM) return process.env.QUILLON_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) {
      // next
    }
  }
  throw new Error('no Chromium on PATH (set QUILLON_CHROMIUM)');
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

function serve() {
  const server = createServer(async (req, res) => {
    const file = path.join(webDir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!file.startsWith(webDir)) return res.writeHead(403).end();
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch (e) {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Mean colour of a box given in fractions of the shot, read in the page from a PNG.
async function regionColours(page, png, boxes) {
  return page.evaluate(async ({ b64, boxes }) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return boxes.map(([x0, y0, x1, y1]) => {
      const x = Math.floor(x0 * img.width), y = Math.floor(y0 * img.height);
      const w = Math.max(1, Math.floor((x1 - x0) * img.width)), h = Math.max(1, Math.floor((y1 - y0) * img.height));
      const d = g.getImageData(x, y, w, h).data;
      let r = 0, gr = 0, bl = 0;
      for (let i = 0; i < d.length; i += 4) { r += d[i]; gr += d[i + 1]; bl += d[i + 2]; }
      const n = d.length / 4;
      return [r / n, gr / n, bl / n];
    });
  }, { b64: png.toString('base64'), boxes });
}

const state = (page) => page.evaluate(() => {
  if (!window.Module || !Module._quillon_test_state) return null;
  const s = JSON.parse(UTF8ToString(Module._quillon_test_state()));
  s.pageMs = performance.now();
  return s;
});

// Loading and level building on two busy cores of software GL can take minutes; a healthy run takes seconds.
const kSlowWait = 180;

async function until(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let s = null;
  while (Date.now() < end) {
    s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}; last state: ${JSON.stringify(s)}`);
}

// Game pixels (origin bottom-left) to page coordinates.
async function toPage(page, s, [x, y]) {
  const r = await page.evaluate(() => { const b = Module.canvas.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
  return [r[0] + x * r[2] / s.screen[0], r[1] + (s.screen[1] - y) * r[3] / s.screen[1]];
}

async function tap(page, s, point) {
  const [x, y] = await toPage(page, s, point);
  await page.mouse.click(x, y);
}

// A button a player can tap: it takes taps and stays where it is over a few polls.
async function tapWhenStill(page, what, pick, seconds) {
  let last = null, still = 0;
  const s = await until(page, what, (s) => {
    const p = pick(s);
    still = p && last && Math.hypot(p[0] - last[0], p[1] - last[1]) < 0.5 ? still + 1 : 0;
    last = p;
    return still >= 4;
  }, seconds);
  await tap(page, s, pick(s));
  return s;
}

// One finger on the touch screen, through the browser's own touch events.
async function touchDrag(page, cdp, s, aim) {
  const from = await toPage(page, s, aim.from), to = await toPage(page, s, aim.to);
  const point = (p) => [{ x: p[0], y: p[1], id: 7, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= aim.frames; ++i) {
    const t = i / aim.frames;
    await cdp.send('Input.dispatchTouchEvent',
                   { type: 'touchMove', touchPoints: point([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]) });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function drag(page, s, aim) {
  const from = await toPage(page, s, aim.from), to = await toPage(page, s, aim.to);
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  for (let i = 1; i <= aim.frames; ++i) {
    const t = i / aim.frames;
    await page.mouse.move(from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  }
  await page.mouse.up();
}

// Chromium refuses to start as root with its sandbox; nobody else needs it off.
const chromiumArgs = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-default-apps',
  '--no-first-run', '--disable-quic', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];

const median = (xs) => { const a = [...xs].sort((p, q) => p - q); return a.length ? a[Math.floor(a.length / 2)] : NaN; };

async function main() {
  if (!existsSync(path.join(webDir, 'quillon.html'))) {
    console.log(`${webDir}/quillon.html missing: run make web first; skipped`);
    process.exit(77);
  }
  await mkdir(outDir, { recursive: true });
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/quillon.html`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: chromiumArgs,
  });
  const measures = {};
  try {
    const page = await browser.newPage({ viewport: { width: 405, height: 720 }, hasTouch: true });
    const cdp = await page.context().newCDPSession(page);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (/abort|exception|RuntimeError/i.test(m.text())) errors.push(m.text()); });
    const started = Date.now();
    await page.goto(url);

    // The game's own loading screen, once the data has arrived and the first scene draws.
    await until(page, 'the loading scene', (s) => s.scene === 'Quillon/Scenes/LoadScene', kSlowWait);
    await page.waitForTimeout(300);
    const loadShot = await page.screenshot({ path: path.join(outDir, 'loading.png') });
    // Sky above the title, the road under the town, grass below it.
    const [sky, road, ground] = await regionColours(page, loadShot,
      [[0.1, 0.02, 0.9, 0.06], [0.0, 0.68, 0.04, 0.7], [0.05, 0.95, 0.3, 0.99]]);
    check('loading screen: blue sky at the top', sky[2] > sky[0] + 30, `${sky.map(Math.round)}`);
    check('loading screen: dark road', Math.max(...road) < 110, `${road.map(Math.round)}`);
    check('loading screen: green ground at the bottom', ground[1] > ground[0] + 30 && ground[1] > ground[2],
          `${ground.map(Math.round)}`);

    // The puzzle scene with level 1 standing and the camera at rest: the first playable frame.
    // The camera flies in; it rests once it has not moved for well over half a second of frames.
    let lastCam = null, restingSince = 0, restingSinceMs = 0;
    let s = await until(page, 'level 1 standing', (s) => {
      const built = s.scene === 'Quillon/Scenes/MainScene' && s.cars.length > 0 && s.cars.every((c) => c.touchable);
      const still = built && s.camera && lastCam && Math.hypot(...s.camera.map((v, i) => v - lastCam[i])) < 1e-4;
      lastCam = s.camera;
      if (!still) {
        restingSince = s.time;
        restingSinceMs = s.pageMs;
      }
      return still && s.time - restingSince > 0.75;
    }, kSlowWait);
    // From navigation to the first frame with the level built and the camera at rest.
    measures.firstPlayableMs = Math.round(restingSinceMs);
    check('player starts on level 1 with no coins', s.level === 1 && s.coins === 0, `level ${s.level}, coins ${s.coins}`);
    const levelShot = await page.screenshot({ path: path.join(outDir, 'level1.png') });
    // The lot's asphalt in the middle, grass at the bottom corner, the HUD's bar at the top.
    const [lot, grass] = await regionColours(page, levelShot, [[0.3, 0.55, 0.5, 0.62], [0.0, 0.93, 0.08, 1.0]]);
    // Dark under the light paints, but lit: neither black nor mid-grey.
    const asphalt = (c) => Math.max(...c) - Math.min(...c) < 25 && Math.max(...c) > 25 && Math.max(...c) < 100;
    check('level 1: the lot is dark asphalt', asphalt(lot), `${lot.map(Math.round)}`);
    check('level 1: grass around the lot', grass[1] > grass[0] + 20 && grass[1] > grass[2] + 20, `${grass.map(Math.round)}`);

    // Frame times while level 1 stands.
    await page.evaluate(() => { Module.frames.length = 0; });
    await page.waitForTimeout(3000);
    const frames = await page.evaluate(() => Module.frames.slice());
    measures.medianFrameWorkMs = median(frames.map((f) => f[0]));
    measures.medianFrameIntervalMs = median(frames.map((f) => f[1]));
    measures.frames = frames.length;

    // Level 1 with the recorded winning swipes, each a real drag where a player would touch the car.
    check('level 1 has a recorded win', s.plan.length > 0, `${s.plan.length} swipes`);
    // Swipes alternate between the mouse and a finger on the touch screen.
    for (const [index, move] of s.plan.entries()) {
      const byTouch = index % 2 === 1;
      const who = `car ${move.car} ${move.dir} (${byTouch ? 'touch' : 'mouse'})`;
      s = await until(page, `${who} standing under the tutorial's arrow`, (s) => {
        const car = s.cars.find((c) => c.id === move.car);
        // A car that left waits at the lot's edge for the road: a player lets the exits clear first.
        return car && car.standing && car.arrow && s.cars.every((c) => c.parkState !== 1);
      }, 30);
      const aim = await page.evaluate(([id, dir]) => {
        const text = Module.ccall('quillon_test_aim', 'string', ['number', 'string'], [id, dir]);
        return JSON.parse(text);
      }, [move.car, move.dir]);
      check(`${who} can be touched`, aim !== null);
      if (byTouch) await touchDrag(page, cdp, s, aim);
      else await drag(page, s, aim);
      await until(page, `${who} taken`, (s) => {
        const car = s.cars.find((c) => c.id === move.car);
        return !car || !car.standing;
      }, 5);
    }
    s = await until(page, 'the win panel', (s) => s.winPanel && s.carsLeft === 0, kSlowWait);
    check('level 1 won: every car out', s.carsLeft === 0);
    const coinsBefore = s.coins;
    s = await tapWhenStill(page, "the win panel's reward button", (s) => s.winStart, 20);
    s = await until(page, 'level 2 with the reward', (s) => s.level === 2 && s.coins === coinsBefore + 200, 20);
    check('the reward is paid and level 2 is next', true, `level ${s.level}, coins ${s.coins}`);

    // Progress survives a reload.
    const coins = s.coins;
    await page.reload();
    s = await until(page, 'the puzzle scene after the reload', (s) => s.scene === 'Quillon/Scenes/MainScene' && s.cars.length > 0, kSlowWait);
    check('after a reload the player is on level 2 with the coins kept', s.level === 2 && s.coins === coins,
          `level ${s.level}, coins ${s.coins}`);
    check('no script errors in the page', errors.length === 0, errors.join(' | '));
    measures.totalSeconds = (Date.now() - started) / 1000;
  } finally {
    await browser.close();
  }
  // A browser without WebGL 2 is told so instead of a blank canvas.
  const plain = await chromium.launch({ executablePath: findChromium(), args: [...chromiumArgs, '--disable-webgl2'] });
  try {
    const page = await plain.newPage({ viewport: { width: 405, height: 720 } });
    await page.goto(url);
    const text = await page.locator('#message').textContent({ timeout: 10000 });
    const shown = await page.locator('#message').isVisible();
    check('without WebGL 2 the page says so', shown && text.includes('WebGL 2'), text);
  } finally {
    await plain.close();
    server.close();
    await writeFile(path.join(outDir, 'measures.json'), JSON.stringify(measures, null, 2));
    console.log('measures: ' + JSON.stringify(measures));
  }
}

main().then(() => {
  console.log(`${results.filter((r) => r.ok).length} passed, 0 failed`);
}, (e) => {
  console.log(String(e && e.stack || e));
  console.log(`${results.filter((r) => r.ok).length} passed, 1 failed`);
  process.exit(1);
});
