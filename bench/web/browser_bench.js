// The browser build's budgets in headless Chromium on a phone-sized page (390x844, scale 3):
// the download (wasm and everything gzipped), the page load to the consent screen and to the first
// menu frame (with the consent screen's fixed wait and without it), where the load's time goes, and
// the frame time riding the busiest level at each drawing-buffer pixel ratio asked for, with the
// time the GPU process takes to draw each frame (which the frame rate rounds up to display intervals).
//
//   node bench/web/browser_bench.js WEB_DIR [--loads N] [--ratios 0,0&msaa=1,3] [--seconds S] [--shots DIR]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { VIEWPORT, sleep, serve, deadPort, launch, player } = require('../../tests/web/page.js');

const argv = process.argv.slice(2);
const webDir = path.resolve(argv[0] || 'build/web');
const option = (name, fallback) => { const i = argv.indexOf(name); return i > 0 ? argv[i + 1] : fallback; };
const loads = Number(option('--loads', 3));
// 0: the page's own cap; more query text may follow (1.5&msaa=0); the default adds the frame with
// multisampling, which the page leaves off on a software rasteriser, and the full device pixel ratio.
const ratios = option('--ratios', '0,0&msaa=1,3').split(',');
const seconds = Number(option('--seconds', 8));
const shots = option('--shots', '');  // a folder: the ride's last frame at each ratio, to compare the look
const busiestLevel = 7;       // the last course: the longest, with the most on it
const consentWaitMs = 2000;   // the consent screen's wait after the tap, as the game's rules fix it

const median = (a) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.floor(s.length / 2)] : 0; };
const percentile = (a, q) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * q))] : 0; };
const ms = (v) => `${v.toFixed(0)} ms`;

async function newPage(browser, cdp) {
  const context = await browser.createBrowserContext();  // nothing cached, nothing stored
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  const session = await page.createCDPSession();
  return { context, page, session };
}

async function load(browser, url) {
  const { context, page, session } = await newPage(browser);
  const p = player(page, session);
  const started = Date.now();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await p.waitFor('the consent screen', async () => (await p.scene()) === 'Consent' && p.rectOf('ConsentPanel/AcceptButton'), 60);
  const toConsent = Date.now() - started;
  const timeline = await page.evaluate(() => {
    const at = {};
    for (const m of performance.getEntriesByType('mark')) at[m.name] = m.startTime;
    const n = performance.getEntriesByType('navigation')[0];
    if (n) { at['page fetched'] = n.responseEnd; at['page parsed'] = n.domContentLoadedEventStart; }
    for (const r of performance.getEntriesByType('resource')) {
      const name = r.name.split('/').pop().split('?')[0];
      if (at[`${name} asked`] !== undefined) at[`${name} fetched twice`] = r.fetchStart;
      at[`${name} asked`] = r.fetchStart;
      at[`${name} fetched`] = r.responseEnd;
    }
    return at;
  });
  const accept = await p.rectOf('ConsentPanel/AcceptButton');
  const tapAt = Date.now();
  const at = await p.centre(accept);
  await p.down(at);
  await sleep(30);
  await p.up();
  await p.waitFor('the main menu', async () => (await p.scene()) === 'MainMenu' && p.rectOf('menuPanel/PlayButton'), 60);
  const toMenu = Date.now() - started;
  await context.close();
  return { toConsent, toMenu, tapToMenu: Date.now() - tapAt, timeline };
}

// The GPU process's swaps in a trace, summed, in ms.
function swapWait(trace) {
  const events = trace.traceEvents || trace;
  return events.filter((e) => e.ph === 'X' && e.name === 'SkiaOutputSurfaceImplOnGpu::SwapBuffers')
    .reduce((n, e) => n + e.dur / 1000, 0);
}

async function ride(browser, url, ratio) {
  const { context, page, session } = await newPage(browser);
  const p = player(page, session);
  await page.goto(ratio !== '0' ? `${url}&ratio=${ratio}` : url, { waitUntil: 'domcontentloaded' });
  await p.waitFor('the consent screen', () => p.rectOf('ConsentPanel/AcceptButton'), 60);
  await p.tap('ConsentPanel/AcceptButton');
  await p.waitFor('the main menu', async () => (await p.scene()) === 'MainMenu', 60);
  await page.evaluate((l) => Module.ccall('gallop_ride', null, ['number'], [l]), busiestLevel);
  await p.waitFor('the ride', async () => {
    if ((await p.scene()) !== 'GamePlay') return false;
    if (await p.rectOf('GasButton')) return true;
    await p.down({ x: VIEWPORT.width / 2, y: VIEWPORT.height * 0.45 });
    await sleep(50);
    await p.up();
    await sleep(200);
    return false;
  }, 60);
  // The controls may still be settling: Gas is pressed where it is once it stands.
  await p.down(await p.waitFor('Gas', async () => { const r = await p.rectOf('GasButton'); return r && p.centre(r); }, 30));
  await sleep(1000);
  // The GPU process draws what the page asked for: SwiftShader, on the processor, on a thread for
  // each of the machine's cores (much of its time is those threads waiting on each other).
  const system = await browser.target().createCDPSession();
  const gpuSeconds = async () => (await system.send('SystemInfo.getProcessInfo')).processInfo
    .filter((q) => q.type === 'GPU').reduce((n, q) => n + q.cpuTime, 0);
  const gpuBefore = await gpuSeconds();
  // The display's swap in headless Chromium reads the composited frame back, so it waits there
  // until SwiftShader has drawn everything the page sent: that wait, summed over the ride, is the
  // drawing's own time, which the frame rate rounds up to whole display intervals.
  // TRACE=FILE keeps the whole trace (TRACE_CATEGORIES=a,b to choose what it holds).
  const categories = (process.env.TRACE_CATEGORIES || 'gpu,viz,cc,gpu.angle,disabled-by-default-gpu.service,toplevel,blink,v8').split(',');
  await page.tracing.start({ path: process.env.TRACE, categories: process.env.TRACE ? categories : ['viz'] });
  const gaps = await page.evaluate((s) => new Promise((resolve) => {
    const gaps = [];
    let last = performance.now();
    const until = last + s * 1000;
    const step = (now) => {
      gaps.push(now - last);
      last = now;
      if (now < until) requestAnimationFrame(step);
      else resolve(gaps);
    };
    requestAnimationFrame(step);
  }), seconds);
  const frames = gaps.length;
  const gpuPerFrame = ((await gpuSeconds()) - gpuBefore) * 1000 / Math.max(frames, 1);
  await system.detach();
  const traced = await page.tracing.stop();  // the trace as bytes
  const swapMs = swapWait(JSON.parse(Buffer.from(traced).toString()));
  const inGame = await page.evaluate((n) => Module.ccall('gallop_frame_median', 'number', ['number'], [n]), Math.max(frames, 1));
  const draws = await page.evaluate(() => Module.ccall('gallop_draw_calls', 'number', [], []));
  const backing = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return `${c.width}x${c.height}${Module.ctx.getContextAttributes().antialias ? ' multisampled' : ''}`;
  });
  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: path.join(shots, `ride-${ratio.replace(/[^0-9a-z.=]+/gi, '_')}.png`) });
  }
  await p.up();
  await context.close();
  return { backing, gaps, frames, inGame, draws, gpuPerFrame, swapMs: swapMs / Math.max(frames, 1) };
}

async function main() {
  const files = ['index.html', 'gallop.js', 'gallop.wasm', 'gallop.data'];
  const size = (f) => fs.statSync(path.join(webDir, f)).size;
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(webDir, f)), { level: 9 }).length;
  const total = files.reduce((n, f) => n + gz(f), 0);
  console.log(`download: wasm ${(size('gallop.wasm') / 1048576).toFixed(2)} MB (budget 4), all ${(total / 1048576).toFixed(2)} MB gzipped (budget 8): ` +
    files.map((f) => `${f} ${(gz(f) / 1024).toFixed(0)} KB`).join(', '));

  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html?config=${encodeURIComponent(`http://127.0.0.1:${await deadPort()}/gameMeta.json`)}`;
  const { browser, close } = await launch();
  try {
    const runs = [];
    for (let i = 0; i < loads; ++i) runs.push(await load(browser, url));
    const toMenu = runs.map((r) => r.toMenu);
    if (runs.length) {
    console.log(`load: to the consent screen ${ms(median(runs.map((r) => r.toConsent)))}, to the first menu frame ${ms(median(toMenu))} ` +
      `(${ms(median(toMenu) - consentWaitMs)} without the consent screen's ${consentWaitMs} ms wait; tap to menu ${ms(median(runs.map((r) => r.tapToMenu)))}; ` +
      `median of ${loads}, budget 3000 ms)`);
    const names = Object.keys(runs[0].timeline).sort((a, b) => runs[0].timeline[a] - runs[0].timeline[b]);
    console.log('load timeline (ms after navigation, median): ' +
      names.map((n) => `${n} ${median(runs.map((r) => r.timeline[n] || 0)).toFixed(0)}`).join(', '));
    }
    for (const ratio of ratios) {
      const r = await ride(browser, url, ratio);
      console.log(`frame, level ${busiestLevel + 1} at 390x844 x3, drawing buffer ${r.backing}${ratio !== '0' ? ` (ratio=${ratio})` : ''}: ` +
        `between animation frames median ${r.gaps.length ? median(r.gaps).toFixed(1) : '-'} ms, p90 ${percentile(r.gaps, 0.9).toFixed(1)} ms ` +
        `(${r.gaps.length} in ${seconds} s, budget median 16.7); the game's frame function median ${r.inGame.toFixed(2)} ms; ${r.draws} draw calls; ` +
        `the GPU process waits ${r.swapMs.toFixed(1)} ms a frame for the drawing and spends ${r.gpuPerFrame.toFixed(0)} ms of processor time on it`);
    }
  } finally {
    await close();
    server.close();
  }
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });
