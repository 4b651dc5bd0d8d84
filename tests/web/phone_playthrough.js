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
const path = require('path');
const zlib = require('zlib');
const { VIEWPORT, sleep, fail, serve, deadPort, launch, player } = require('./page.js');

const [webDir, outDir] = process.argv.slice(2);
const consentWaitMs = 2000;  // the consent screen's wait between the tap and the menu, as the rules fix it

// Before the page's own scripts: full screen requests are noted with the event that asked (a
// headless browser has no screen to give), and the gamepads are the ones the test sets.
function stubPage() {
  window.gallopFullscreen = [];
  Element.prototype.requestFullscreen = function () {
    window.gallopFullscreen.push((window.event && window.event.type) || 'no event');
    return Promise.resolve();
  };
  window.gallopPads = [];
  navigator.getGamepads = () => window.gallopPads;
}

// A pad in the browser's standard layout: `axes` and the indices of the `pressed` buttons.
function pad(axes, pressed) {
  const buttons = Array.from({ length: 17 }, (_, i) => ({ pressed: pressed.includes(i), touched: false, value: pressed.includes(i) ? 1 : 0 }));
  return { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(), axes, buttons };
}

async function main() {
  const root = path.resolve(webDir);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(root);
  const base = `http://127.0.0.1:${server.address().port}`;
  const deadBase = `http://127.0.0.1:${await deadPort()}/`;
  const url = `${base}/index.html?config=${encodeURIComponent(`${deadBase}gameMeta.json`)}`;
  const { browser, close } = await launch();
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
    await page.evaluateOnNewDocument(stubPage);
    const cdp = await page.createCDPSession();

    const shot = async (name) => page.screenshot({ path: path.join(outDir, `${name}.png`) });
    let p = null;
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
      await p.down(at, 98);
      await sleep(60);
      await p.up(98);
      ++adsClosed;
      await sleep(200);
      return true;
    };
    p = player(page, cdp, closeAd);
    const { waitFor, tap, scene, rectOf } = p;
    const call = p.call;
    const centre = (r) => p.centre(r);

    // Load to the consent screen, then the first menu frame.
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    await waitFor('the consent screen', async () => (await scene()) === 'Consent' && rectOf('ConsentPanel/AcceptButton'), 90);
    const toConsent = Date.now() - started;
    await shot('1-consent');
    // Every folder of the game's assets is in the package (remote/ is the config server's): a folder
    // left out drew the levels without their ground and track.
    const packaged = await page.evaluate(() => FS.readdir('/assets'));
    const assetsDir = path.join(__dirname, '..', '..', 'assets');
    const unpackaged = fs.readdirSync(assetsDir).filter((n) => n !== 'remote' &&
      fs.statSync(path.join(assetsDir, n)).isDirectory() && !packaged.includes(n));
    if (unpackaged.length) fail('the packaged assets', `not in the page's package: ${unpackaged.join(', ')}`);
    // The first tap on the page asks for full screen, from the tap's own handler.
    if ((await page.evaluate(() => window.gallopFullscreen.length)) !== 0) fail('full screen', 'asked before any tap');
    const tapped = await tap('ConsentPanel/AcceptButton');
    await waitFor('the main menu', async () => (await scene()) === 'MainMenu' && rectOf('menuPanel/PlayButton'), 90);
    const toMenu = Date.now() - started;
    const tapToMenu = Date.now() - tapped;
    const fullscreen = await page.evaluate(() => window.gallopFullscreen);
    if (fullscreen.join() !== 'touchend') fail('full screen', `asked from [${fullscreen.join(', ')}], not once from the first tap's end`);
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
    // The on-screen controls show once the player touches the game (and hide when a key or a pad is used).
    const touchGame = async () => {
      await p.down({ x: VIEWPORT.width / 2, y: VIEWPORT.height * 0.45 });
      await sleep(80);
      await p.up();
      await sleep(300);
    };
    const showControls = () => waitFor('the on-screen controls', async () => {
      if ((await scene()) !== 'GamePlay') return false;
      if (await rectOf('GasButton')) return true;
      await touchGame();
      return false;
    }, 90);
    await showControls();
    if ((await page.evaluate(() => window.gallopFullscreen.length)) !== 1) fail('full screen', 'asked again after the first tap');

    // What the game reads from its devices, waited for until it is as wanted.
    const input = () => call('gallop_input');
    let lastInput = null;
    const inputIs = (what, want) => waitFor(() => `${what} (want ${JSON.stringify(want)}, the game read ${JSON.stringify(lastInput)})`, async () => {
      const got = lastInput = await input();
      return Object.entries(want).every(([k, v]) => got[k] === v) && got;
    }, 10);
    // A gamepad in the browser's standard layout, mapped as the desktop maps a controller: the
    // left stick and the d-pad steer and drive, A jumps, B and the right trigger sprint, Start pauses.
    const setPad = (axes, pressed) => page.evaluate((state) => { window.gallopPads = [state]; }, pad(axes, pressed));
    const padCases = [
      { name: 'the stick forward and to the left', axes: [-1, -1, 0, 0], pressed: [], want: { horizontal: -1, vertical: 1, jump: false } },
      { name: 'the stick inside its dead zone', axes: [0.1, -0.15, 0, 0], pressed: [], want: { horizontal: 0, vertical: 0 } },
      { name: 'the d-pad right and down', axes: [0, 0, 0, 0], pressed: [15, 13], want: { horizontal: 1, vertical: -1 } },
      { name: 'A', axes: [0, 0, 0, 0], pressed: [0], want: { jump: true, sprint: false, vertical: 0 } },
      { name: 'B', axes: [0, 0, 0, 0], pressed: [1], want: { sprint: true, jump: false } },
    ];
    for (const c of padCases) {
      await setPad(c.axes, c.pressed);
      await inputIs(`the gamepad: ${c.name}`, c.want);
    }
    await page.evaluate(() => { window.gallopPads = []; });
    await inputIs('the gamepad gone', { horizontal: 0, vertical: 0, jump: false, sprint: false });

    // Several fingers at once: Gas held while another finger steers, each control following its own
    // finger, so lifting one lets go of that control only.
    await showControls();
    const gasAt = await centre(await rectOf('GasButton'));
    const leftAt = await centre(await rectOf('LeftButton'));
    const rightAt = await centre(await rectOf('RightButton'));
    await p.down(gasAt, 1);
    await inputIs('Gas held by one finger', { vertical: 1, horizontal: 0, touches: 1 });
    await p.down(leftAt, 2);
    await inputIs('Gas and Left held by two fingers', { vertical: 1, horizontal: -1, touches: 2 });
    await p.move(rightAt, 2);
    await inputIs('the second finger slid to Right', { vertical: 1, horizontal: 1 });
    await p.up(2);
    await inputIs('Gas still held after the steering finger lifted', { vertical: 1, horizontal: 0, touches: 1 });
    await p.down(leftAt, 2);
    await p.up(1);
    await inputIs('Left still held after the Gas finger lifted', { vertical: 0, horizontal: -1, touches: 1 });
    await p.up(2);
    await inputIs('nothing held with no finger down', { vertical: 0, horizontal: 0, touches: 0 });

    // The ride as a player rides it: one finger keeps Gas held, another steers and jumps where the
    // autopilot says a player would.
    let gas = false;
    let steer = null;
    let steerAt = {};
    const liftAll = async () => {
      if (steer) await p.up(2);
      if (gas) await p.up(1);
      gas = false;
      steer = null;
    };
    let shotRide = false;
    const rideStart = Date.now();
    while (!(await rectOf('completePanel'))) {
      if (Date.now() - rideStart > 240000) {
        const ms = await page.evaluate(() => Module.ccall('gallop_frame_median', 'number', ['number'], [300]));
        await shot('5-ride-unfinished');
        fail('the ride', `no finish within 240 s (frame time median ${ms.toFixed(1)} ms)`);
      }
      if (await closeAd()) await liftAll();  // the ad's layer took the game's fingers
      const advice = await call('gallop_advice');
      if (process.env.VERBOSE && Math.random() < 0.02) console.log('advice', JSON.stringify(advice), gas, steer);
      const want = advice.jump ? 'JumpButton' : advice.steer < -0.5 ? 'LeftButton' : advice.steer > 0.5 ? 'RightButton' : null;
      // The controls are looked up each time: the HUD may still be settling when the ride starts.
      const gasRect = await rectOf('GasButton');
      if (!gasRect) {  // hidden (or the ride just ended: the loop's test tells)
        await liftAll();
        await touchGame();
        continue;
      }
      if (!gas) {
        await p.down(await centre(gasRect), 1);
        gas = true;
      }
      const r = want && (await rectOf(want));
      const at = r && (await centre(r));
      if (at && (want !== steer || at.x !== steerAt.x || at.y !== steerAt.y)) {
        await (steer ? p.move(at, 2) : p.down(at, 2));
        steer = want;
        steerAt = at;
      } else if (!want && steer) {
        await p.up(2);
        steer = null;
      }
      if (!shotRide && Date.now() - rideStart > 6000) { shotRide = true; await shot('5-ride'); }
      await sleep(want === 'JumpButton' ? 120 : 30);
    }
    await liftAll();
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
      `(${((toMenu - consentWaitMs) / 1000).toFixed(2)} s without the consent screen's fixed ${consentWaitMs / 1000} s wait; the tap's end to the menu ${(tapToMenu / 1000).toFixed(2)} s)`);
    console.log(`browser budget: frame time at 390x844 x3, median of the ride's last 300 frames ${frameMedian.toFixed(2)} ms ` +
      `in the game's frame function, ${pageFrame.toFixed(1)} ms between the page's animation frames (SwiftShader)`);
    console.log(`browser test: sound ${audio} after the first touches`);
    console.log(`browser test: passed (coins ${after.Coins}, ${unlocked(after)} levels unlocked, ${adsClosed} ads closed); screenshots in ${outDir}`);
  } finally {
    await close();
    server.close();
  }
}

main().catch((e) => fail('the run', e.stack || e));
