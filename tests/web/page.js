// What the browser test and the browser bench share: the page's files served over loopback, a
// headless Chromium with a phone-sized page, and the moves a player makes on it (touches, taps on
// the game's elements found through the page's probe).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require(path.join(__dirname, 'node_modules', 'puppeteer-core'));

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(step, why) {
  console.error(`browser test: ${step}: ${why}`);
  process.exit(1);
}

// The page's files over loopback on a free port, gzipped where the browser takes it (as a real
// server would send them).
function serve(root) {
  const zlib = require('zlib');
  const packed = new Map();
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
    const file = path.join(root, name || 'index.html');
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (!/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      res.writeHead(200, headers);
      fs.createReadStream(file).pipe(res);
      return;
    }
    const stamp = fs.statSync(file).mtimeMs;
    let entry = packed.get(file);
    if (!entry || entry.stamp !== stamp) {
      entry = { stamp, body: zlib.gzipSync(fs.readFileSync(file), { level: 6 }) };
      packed.set(file, entry);
    }
    res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': entry.body.length });
    res.end(entry.body);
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

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gallop-browser-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--no-default-browser-check', '--disable-gpu-sandbox'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, userDataDir: profile,
    protocolTimeout: 120000 });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// The moves on a page: touches (CSS pixels; several fingers at once by id), the probe's answers,
// taps on the game's elements once they stand still.
function player(page, cdp, onWait = async () => {}) {
  const fingers = new Map();  // id -> {x, y} held now
  const send = (type) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: [...fingers].map(([id, at]) => ({ x: at.x, y: at.y, id })),
  });
  const p = {
    // One finger down, moved, or lifted; the others stay where they are (the protocol compares the
    // points with the last event's).
    down: async (at, id = 1) => { fingers.set(id, at); await send('touchStart'); },
    move: async (at, id = 1) => { fingers.set(id, at); await send('touchMove'); },
    up: async (id = 1) => {
      // An end lifts the fingers it names; the others stay down.
      const at = fingers.get(id);
      fingers.delete(id);
      if (at) await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: at.x, y: at.y, id }] });
    },
    held: () => fingers.size,
    call: async (fn, ...a) => JSON.parse(await page.evaluate((f, args) =>
      Module.ccall(f, 'string', args.map(() => 'string'), args), fn, a)),
    number: (fn, ...a) => page.evaluate((f, args) => Module.ccall(f, 'number', args.map(() => 'number'), args), fn, a),
    scene: async () => (await p.call('gallop_scene')).scene,
    rectOf: async (path) => (await p.call('gallop_rect', path)).rect,
    // Touches in CSS pixels; the game's rectangles are canvas pixels.
    centre: async (r) => {
      const scale = await page.evaluate(() => document.getElementById('canvas').width / document.getElementById('canvas').clientWidth);
      return { x: (r[0] + r[2] / 2) / scale, y: (r[1] + r[3] / 2) / scale };
    },
    // `what` names the wait in the failure (a function gives the name at the time of failing).
    waitFor: async (what, test, seconds) => {
      const until = Date.now() + seconds * 1000;
      for (;;) {
        await onWait();
        const got = await test().catch(() => null);
        if (got) return got;
        if (Date.now() > until) fail(typeof what === 'function' ? what() : what, `not within ${seconds} s`);
        await sleep(20);
      }
    },
    tap: async (path) => {
      // Panels slide in: wait until the element stands still.
      let r = await p.waitFor(`${path} on screen`, () => p.rectOf(path), 20);
      for (let i = 0; i < 40; ++i) {
        await sleep(100);
        const again = await p.rectOf(path);
        if (again && JSON.stringify(again) === JSON.stringify(r)) break;
        r = again || r;
      }
      const at = await p.centre(r);
      await p.down(at, 99);
      await sleep(80);
      await p.up(99);
      const lifted = Date.now();
      await sleep(150);
      return lifted;  // when the finger left the screen
    },
  };
  return p;
}

module.exports = { VIEWPORT, sleep, fail, serve, deadPort, launch, player };
