// The page as a phone carries it: the share of the browser's main thread that is busy, on a static
// screen and in battle, and the longest frame after a stage is chosen, with the processor slowed
// down as a phone's is (CDP Emulation.setCPUThrottlingRate). The game is played live, by touch,
// in a 390×844 page at device pixel ratio 3 (a 1170×2080 canvas): the sign-in sheet, the home
// screen after 同意, a hero deployed, stage 1 chosen, then battle.
//
//   node web/page_bench.mjs --web build-web [--slowdowns 1,4] [--runs 1] [--seconds 5]
//                           [--driver DIR] [--trace DIR] [--canvas 2d]
// Busy share is the main thread's task time (CDP Performance.getMetrics TaskDuration) over the
// wall time of a window; the longest frame is the longest gap between animation frames in the
// three seconds after the tap on the stage, the first frame included. --canvas 2d shows the picture
// through the page's 2D fallback instead of WebGL. --trace DIR also writes a
// Chromium trace of a battle window per slowdown, and prints its costliest main-thread events.
import {mkdirSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join, resolve} from 'node:path';

import {findChromium} from './chromium.mjs';
import {serve} from './serve.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const webDir = resolve(args.web || 'build-web');
const slowdowns = (args.slowdowns || '1,4').split(',').map(Number);
const runs = Number(args.runs || 1);
const windowS = Number(args.seconds || 5);
const traceDir = args.trace && resolve(args.trace);
if (traceDir) mkdirSync(traceDir, {recursive: true});
const require = createRequire(resolve(args.driver || join(webDir, 'driver')) + '/');
const {chromium} = require('playwright-core');


// Where the player taps, in the game's canvas pixels (the driver's `tree` gives the rectangles).
const TAPS = {
  agree: [220, 818],        // 登录页/同意
  hero: [58, 1031],         // 英雄背包格子/0
  deploy: [360, 1022],      // 英雄面板/up
  stages: [225, 144],       // 探索: opens the stage list
  stage1: [225, 320],       // its second entry, stage 1 (the list below the button)
};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function tap(page, [cx, cy]) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return {x: b.x, y: b.y, w: b.width, h: b.height};
  });
  await page.touchscreen.tap(r.x + cx * r.w / 720, r.y + cy * r.h / 1280);
}

async function taskSeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// Main-thread busy share over `seconds` of wall time, and how many animation frames the page asked
// for meanwhile (its calls of requestAnimationFrame, counted by a script run before the page's).
const countFrames = () => {
  const raf = window.requestAnimationFrame.bind(window);
  window.benchFramesAsked = 0;
  window.requestAnimationFrame = (f) => {
    window.benchFramesAsked++;
    return raf(f);
  };
};
async function busy(cdp, page, seconds) {
  const frames0 = await page.evaluate(() => window.benchFramesAsked);
  const t0 = await taskSeconds(cdp), w0 = Date.now();
  await sleep(seconds * 1000);
  const t1 = await taskSeconds(cdp), w1 = Date.now();
  const frames1 = await page.evaluate(() => window.benchFramesAsked);
  return {share: (t1 - t0) / ((w1 - w0) / 1000), frames: frames1 - frames0};
}

// The costliest main-thread events of a trace, by self time, per frame of the window.
function traceSummary(events, seconds) {
  const main = new Set(events.filter((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
  const byThread = new Map();
  for (const e of events) {
    if (e.ph !== 'X' || !main.has(`${e.pid}:${e.tid}`)) continue;
    const k = `${e.pid}:${e.tid}`;
    if (!byThread.has(k)) byThread.set(k, []);
    byThread.get(k).push(e);
  }
  const self = new Map();
  for (const list of byThread.values()) {
    list.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const stack = [];
    for (const e of list) {
      while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
      if (stack.length) self.set(stack[stack.length - 1].name, (self.get(stack[stack.length - 1].name) || 0) - e.dur);
      self.set(e.name, (self.get(e.name) || 0) + e.dur);
      stack.push(e);
    }
  }
  const frames = seconds * 60;
  // The picture's worker, when it draws: its busy time (outermost events) a frame.
  const workers = new Set(events.filter((e) => e.name === 'thread_name' && /Worker/.test(e.args?.name || '')).map((e) => `${e.pid}:${e.tid}`));
  let workerUs = 0, end = new Map();
  for (const e of events.filter((e) => e.ph === 'X' && workers.has(`${e.pid}:${e.tid}`)).sort((a, b) => a.ts - b.ts)) {
    const k = `${e.pid}:${e.tid}`;
    if (e.ts >= (end.get(k) || 0)) {
      workerUs += e.dur;
      end.set(k, e.ts + e.dur);
    }
  }
  const worker = workers.size ? `; worker thread ${(workerUs / 1000 / frames).toFixed(3)} ms` : '';
  return [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 12)
    .map(([n, us]) => `${n} ${(us / 1000 / frames).toFixed(3)} ms`).join(', ') + worker;
}

const server = await serve(webDir, 0, '127.0.0.1');
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({executablePath: findChromium(), headless: true,
                                       chromiumSandbox: process.getuid?.() !== 0,
                                       args: ['--disable-gpu', '--autoplay-policy=no-user-gesture-required']});
const results = [];
for (const rate of slowdowns) {
  for (let run = 0; run < runs; run++) {
    const ctx = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    const page = await ctx.newPage();
    await page.addInitScript(countFrames);
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Performance.enable');
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    await page.goto(`${origin}/index.html${args.canvas ? '?canvas=' + encodeURIComponent(args.canvas) : ''}`);
    await page.waitForFunction(() => window.Module && (Module.canglanPresents || Module.canglanCanvas), null, {timeout: 120000});
    await sleep(Number(args.settle || 3) * 1000 * rate);  // the sign-in sheet is up, the start-up's pictures made
    const r = {rate, run};
    r.signIn = await busy(cdp, page, windowS);
    await tap(page, TAPS.agree);
    await sleep(2000 + 1000 * rate);
    r.home = await busy(cdp, page, windowS);
    await tap(page, TAPS.hero);
    await sleep(500 * rate);
    await tap(page, TAPS.deploy);
    await sleep(500 * rate);
    await tap(page, TAPS.stages);
    await sleep(500 * rate);
    // Frame gaps from the tap on, through the page's own animation frames.
    await page.evaluate(() => {
      window.benchGaps = [];
      let last = performance.now();
      const end = last + 3000;
      const step = (t) => {
        window.benchGaps.push(t - last);
        last = t;
        if (t < end) requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
    await tap(page, TAPS.stage1);
    await sleep(3500);
    r.stageFrame = await page.evaluate(() => Math.max(...window.benchGaps));
    await sleep(5000);
    if (traceDir) await browser.startTracing(page, {categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'cc', 'blink', 'gpu']});
    r.battle = await busy(cdp, page, windowS);
    if (traceDir) {
      const buf = await browser.stopTracing();
      writeFileSync(join(traceDir, `battle-${rate}x.json`), buf);
      r.trace = traceSummary(JSON.parse(buf.toString()).traceEvents, windowS);
    }
    r.shot = join(traceDir || '/tmp', `page-bench-${rate}x.png`);
    if (traceDir) await page.screenshot({path: r.shot});
    r.canvas = await page.evaluate(() => Module.canglanCanvasKind);
    r.errors = errors;
    results.push(r);
    await ctx.close();
  }
}
await browser.close();
server.close();

const pct = (x) => (100 * x).toFixed(2) + ' %';
for (const r of results) {
  console.log(`${r.rate}× slowdown${runs > 1 ? `, run ${r.run + 1}` : ''}, ${r.canvas} canvas:`);
  console.log(`  main thread busy: sign-in sheet ${pct(r.signIn.share)} (${r.signIn.frames} frames asked for in ${windowS} s), ` +
              `home ${pct(r.home.share)} (${r.home.frames} frames), battle ${pct(r.battle.share)} (${r.battle.frames} frames)`);
  console.log(`  longest frame in the 3 s after choosing stage 1: ${r.stageFrame.toFixed(1)} ms`);
  if (r.trace) console.log(`  battle, main thread's self time a frame: ${r.trace}`);
  if (r.errors.length) console.log(`  page errors: ${r.errors.join('; ')}`);
}
