// The browser build played on a phone-sized page in headless Chromium: consent, the main menu, a
// horse and a level chosen by touch, a ride on the on-screen controls to the finish, the complete
// panel; then a reload finds the progress saved, and one after a torn save finds it kept aside.
// Prints the budgets (download sizes, time to the first menu frame, frame time) and writes a
// screenshot of each screen. No error may reach the page's console.
//
//   node phone_playthrough.js WEB_DIR OUT_DIR
//
// Exit status 0 when every step passed; the first failing step is named on stderr.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require(path.join(__dirname, 'node_modules', 'puppeteer-core'));

const [webDir, outDir] = process.argv.slice(2);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function fail(step, why) {
  console.error(`browser test: ${step}: ${why}`);
  process.exit(1);
}

// The page's files over loopback on a free port.
function serve(root) {
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
    const file = path.join(root, name || 'index.html');
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A port nothing listens on: the game's remote configuration fails as it does offline.
function deadPort() {
  return new Promise((resolve) => {
    const s = http.createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  const root = path.resolve(webDir);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(root);
  const base = `http://127.0.0.1:${server.address().port}`;
  const deadBase = `http://127.0.0.1:${await deadPort()}/`;
  const url = `${base}/index.html?config=${encodeURIComponent(`${deadBase}gameMeta.json`)}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gallop-browser-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--no-default-browser-check', '--disable-gpu-sandbox'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, userDataDir: profile,
    protocolTimeout: 120000 });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('console', (m) => {
      const text = m.text();
      if (process.env.VERBOSE) console.log(`[page ${m.type()}] ${text}`);
      // The remote configuration's address is one nothing listens on, on purpose: the browser reports
      // each refused request to it as a console error, which is the game's offline path, not a fault.
      const from = (m.location() && m.location().url) || '';
      if (m.type() === 'error' && !(from.startsWith(deadBase) && /ERR_CONNECTION_REFUSED/.test(text))) errors.push(text);
    });
    page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
    await page.setViewport(VIEWPORT);
    const cdp = await page.createCDPSession();

    const shot = async (name) => page.screenshot({ path: path.join(outDir, `${name}.png`) });
    const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
    const call = async (fn, ...a) => JSON.parse(await page.evaluate((f, args) =>
      Module.ccall(f, 'string', args.map(() => 'string'), args), fn, a));
    const scene = async () => (await call('gallop_scene')).scene;
    const rectOf = async (p) => (await call('gallop_rect', p)).rect;
    // A full-screen ad is the page's own layer over the canvas: closed by touch on its button.
    let adsClosed = 0;
    const closeAd = async () => {
      const at = await page.evaluate(() => {
        const layer = document.getElementById('gallop-ad');
        if (!layer || layer.style.display === 'none') return null;
        const r = document.getElementById('gallop-ad-close').getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
      });
      if (!at) return false;
      if (!adsClosed) await shot('ad');
      await touch('touchStart', at);
      await sleep(60);
      await touch('touchEnd');
      ++adsClosed;
      await sleep(200);
      return true;
    };
    const waitFor = async (what, test, seconds) => {
      const until = Date.now() + seconds * 1000;
      for (;;) {
        await closeAd();
        const got = await test().catch(() => null);
        if (got) return got;
        if (Date.now() > until) { fail(what, `not within ${seconds} s`); }
        await sleep(50);
      }
    };
    // Touches in CSS pixels; the game's rectangles are canvas pixels (CSS x device scale).
    const centre = (r) => ({ x: (r[0] + r[2] / 2) / VIEWPORT.deviceScaleFactor, y: (r[1] + r[3] / 2) / VIEWPORT.deviceScaleFactor });
    const tap = async (p) => {
      // Panels slide in: wait until the element stands still.
      let r = await waitFor(`${p} on screen`, () => rectOf(p), 20);
      for (let i = 0; i < 40; ++i) {
        await sleep(100);
        const again = await rectOf(p);
        if (again && JSON.stringify(again) === JSON.stringify(r)) break;
        r = again || r;
      }
      const at = centre(r);
      await touch('touchStart', at);
      await sleep(80);
      await touch('touchEnd');
      await sleep(150);
    };

    // Load to the consent screen, then the first menu frame.
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    await waitFor('the consent screen', async () => (await scene()) === 'Consent' && rectOf('ConsentPanel/AcceptButton'), 90);
    const toConsent = Date.now() - started;
    await shot('1-consent');
    await tap('ConsentPanel/AcceptButton');
    await waitFor('the main menu', async () => (await scene()) === 'MainMenu' && rectOf('menuPanel/PlayButton'), 90);
    const toMenu = Date.now() - started;
    await sleep(300);
    await shot('2-main-menu');

    await tap('menuPanel/PlayButton');
    await waitFor('the horse selection', () => rectOf('horseSelection/PlayButton'), 10);
    await tap('horseSelection/NextContainer/NextButton');
    await shot('3-horse-selection');
    await tap('horseSelection/PlayButton');
    const next = await waitFor('the mode or level selection', async () =>
      (await rectOf('levelSelectionPanel/Level01')) ? 'level' : (await rectOf('modeSelectionPanel/PlayButton')) ? 'mode' : null, 10);
    if (next === 'mode') await tap('modeSelectionPanel/PlayButton');
    await tap('levelSelectionPanel/Level01');
    await shot('4-level-selection');
    await tap('levelSelectionPanel/PlayButton');
    // The on-screen controls show once the player touches the game.
    await waitFor('the ride', async () => {
      if ((await scene()) !== 'GamePlay') return false;
      if (await rectOf('GasButton')) return true;
      await touch('touchStart', { x: VIEWPORT.width / 2, y: VIEWPORT.height * 0.45 });
      await sleep(80);
      await touch('touchEnd');
      await sleep(300);
      return false;
    }, 90);

    // The ride: one finger on the on-screen controls, where the autopilot says a player would put it.
    let held = null;
    let heldAt = {};
    let shotRide = false;
    const rideStart = Date.now();
    while (!(await rectOf('completePanel'))) {
      if (Date.now() - rideStart > 240000) {
        const ms = await page.evaluate(() => Module.ccall('gallop_frame_median', 'number', ['number'], [300]));
        await shot('5-ride-unfinished');
        fail('the ride', `no finish within 240 s (frame time median ${ms.toFixed(1)} ms)`);
      }
      if (await closeAd()) held = null;  // the ad's layer took the finger
      const advice = await call('gallop_advice');
      if (process.env.VERBOSE && Math.random() < 0.02) console.log('advice', JSON.stringify(advice), held);
      const want = advice.jump ? 'JumpButton' : advice.steer < -0.5 ? 'LeftButton' : advice.steer > 0.5 ? 'RightButton' : 'GasButton';
      // The controls are looked up each time: the HUD may still be settling when the ride starts.
      const r = await rectOf(want);
      const at = r && centre(r);
      if (at && (want !== held || at.x !== heldAt.x || at.y !== heldAt.y)) {
        await touch(held ? 'touchMove' : 'touchStart', at);
        held = want;
        heldAt = at;
      }
      if (!shotRide && Date.now() - rideStart > 6000) { shotRide = true; await shot('5-ride'); }
      await sleep(want === 'JumpButton' ? 120 : 30);
    }
    if (held) await touch('touchEnd');
    const frameMedian = await page.evaluate(() => Module.ccall('gallop_frame_median', 'number', ['number'], [300]));
    // The whole frame as the page sees it (the game's frame, drawing and compositing): the median
    // time between animation frames over two seconds on the complete screen.
    const pageFrame = await page.evaluate(() => new Promise((resolve) => {
      const gaps = [];
      let last = performance.now();
      const until = last + 2000;
      const step = (now) => {
        gaps.push(now - last);
        last = now;
        if (now < until) requestAnimationFrame(step);
        else resolve(gaps.sort((a, b) => a - b)[Math.floor(gaps.length / 2)]);
      };
      requestAnimationFrame(step);
    }));
    await sleep(500);
    await closeAd();  // the complete screen may bring an interstitial
    await sleep(500);
    await shot('6-complete');
    // The page's sound starts suspended; the first touch's end resumed it.
    const audio = await page.evaluate(() => (typeof AL != 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx) ? AL.currentCtx.audioCtx.state : 'none');

    // The save, then a reload: the progress is there.
    const savedPath = '/data/SavedGame.json';
    const saved = await waitFor('the saved game', () => page.evaluate((p) => {
      try { return FS.readFile(p, { encoding: 'utf8' }); } catch (e) { return null; }
    }, savedPath), 5);
    await waitFor('the save reaching the browser storage', () => page.evaluate(() => (Module.gallopSaves || 0) > 0), 10);
    const before = JSON.parse(saved);
    await page.reload({ waitUntil: 'load' });
    await waitFor('the consent screen after the reload', async () => ['Consent', 'MainMenu'].includes(await scene()), 30);
    const after = JSON.parse(await page.evaluate((p) => FS.readFile(p, { encoding: 'utf8' }), savedPath));
    const unlocked = (d) => (d.LevelDatas || []).filter((l) => l.isUnlocked).length;
    if (after.Coins !== before.Coins || after.Cash !== before.Cash || unlocked(after) !== unlocked(before) || unlocked(after) < 2)
      fail('the save after a reload', `coins ${before.Coins} -> ${after.Coins}, unlocked levels ${unlocked(before)} -> ${unlocked(after)}`);
    await shot('7-after-reload');

    // A save the page cannot read (cut short, as by a crash of another writer) is kept aside as
    // SavedGame.json.bad and the game starts afresh with a readable one, as on the desktop.
    const torn = saved.slice(0, Math.floor(saved.length / 2));
    const savesBefore = await page.evaluate(() => Module.gallopSaves || 0);
    await page.evaluate((p, text) => { FS.writeFile(p, text); Module._WebStorageChanged(); }, savedPath, torn);
    await waitFor('the torn save reaching the browser storage', () => page.evaluate((n) => (Module.gallopSaves || 0) > n, savesBefore), 10);
    await page.reload({ waitUntil: 'load' });
    await waitFor('the game after a torn save', async () => ['Consent', 'MainMenu'].includes(await scene()), 30);
    const kept = await waitFor('the torn save kept aside', () => page.evaluate((p) => {
      try { return FS.readFile(p + '.bad', { encoding: 'utf8' }); } catch (e) { return null; }
    }, savedPath), 10);
    const fresh = await page.evaluate((p) => FS.readFile(p, { encoding: 'utf8' }), savedPath);
    if (kept !== torn) fail('the torn save', 'SavedGame.json.bad does not hold the torn text');
    try { JSON.parse(fresh); } catch (e) { fail('the torn save', `the new SavedGame.json does not read: ${e.message}`); }

    if (errors.length) fail('the console', errors.join(' | '));


    // Budgets.
    const size = (f) => fs.statSync(path.join(root, f)).size;
    const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(root, f)), { level: 9 }).length;
    const files = ['index.html', 'gallop.js', 'gallop.wasm', 'gallop.data'];
    const total = files.reduce((n, f) => n + gz(f), 0);
    console.log(`browser budget: wasm ${(size('gallop.wasm') / 1048576).toFixed(2)} MB, download ${(total / 1048576).toFixed(2)} MB gzipped ` +
      `(js ${(gz('gallop.js') / 1024).toFixed(0)} KB, wasm ${(gz('gallop.wasm') / 1024).toFixed(0)} KB, data ${(gz('gallop.data') / 1024).toFixed(0)} KB)`);
    console.log(`browser budget: load to consent ${(toConsent / 1000).toFixed(2)} s, to the first menu frame ${(toMenu / 1000).toFixed(2)} s ` +
      `(the consent screen waits for its tap)`);
    console.log(`browser budget: frame time at 390x844 x3, median of the ride's last 300 frames ${frameMedian.toFixed(2)} ms ` +
      `in the game's frame function, ${pageFrame.toFixed(1)} ms between the page's animation frames (SwiftShader)`);
    console.log(`browser test: sound ${audio} after the first touches`);
    console.log(`browser test: passed (coins ${after.Coins}, ${unlocked(after)} levels unlocked, ${adsClosed} ads closed); screenshots in ${outDir}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => fail('the run', e.stack || e));
