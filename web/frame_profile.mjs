// Where the game's frame work goes, in the browser and natively, on frame_bench's script: self time
// by function, counting only samples taken inside the tree's frame (SceneTree::frame on the stack),
// the part both sides time. The warm-up alone is profiled too and taken off, so what is left is the
// battle. The browser side needs a build linked with function names (-DCANGLAN_WEB_PROFILING=ON);
// the native side runs under `perf record` and needs frame pointers to find the frame on the stack
// (-DCMAKE_CXX_FLAGS="-fno-omit-frame-pointer -mno-omit-leaf-frame-pointer"). The frame's samples
// also hold the writing of the previous frame's stats line, which neither side's timing counts.
// --js-flags "--no-liftoff --no-wasm-lazy-compilation" shows the browser's fully optimised code.
// --steady profiles the bench's steady window (an hour in) instead: its last two minutes run as
// `frames N`, so only samples under the driver's frames command count, and nothing is taken off.
//
//   node web/frame_profile.mjs --web DIR [--native CANGLAN] [--runs 4] [--native-runs 20]
//                              [--interval US] [--top 25] [--driver DIR] [--out DIR] [--steady 1]
//                              [--under NAME] [--outside NAME] [--js-flags FLAGS]
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join, resolve} from 'node:path';
import {tmpdir} from 'node:os';

import {battleSeconds, betweenSeconds, script, warmup} from './bench_script.mjs';
import {findChromium} from './chromium.mjs';
import {serve} from './serve.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const webDir = resolve(args.web || 'build-web');
const native = args.native ? resolve(args.native) : null;
const runs = Number(args.runs || 4);
const nativeRuns = Number(args['native-runs'] || 20);
const interval = Number(args.interval || 20);
const top = Number(args.top || 25);
const out = args.out ? resolve(args.out) : mkdtempSync(join(tmpdir(), 'canglan-frame-profile-'));
mkdirSync(out, {recursive: true});
const require = createRequire(resolve(args.driver || join(webDir, 'driver')) + '/');
const {chromium} = require('playwright-core');

// The frame bench's script; its warm-up alone is profiled too, to be taken off.
const frameRe = /SceneTree::frame\(|_ZN3eng9SceneTree5frameE/;
// --under NAME: only the samples with a function of that name on the stack (within the frame).
const steady = Boolean(args.steady);
const under = args.under ? new RegExp(args.under) : steady ? /cmdFrames/ : null;
// The warm-up's own `frames N` lines (signing in, entering the main screen) as the same frames
// given in seconds, so that the steady window is the only frames command.
const steadyScript = warmup.replace(/^frames (\d+)$/gm, (_, n) => `seconds ${Number(n) / 60}`) +
                     `seconds ${battleSeconds}\nseconds ${betweenSeconds}\nframes ${battleSeconds * 60}\n`;
const nothing = {self: new Map(), incl: new Map(), total: 0};
// --outside NAME: only the samples without one.
const outside = args.outside ? new RegExp(args.outside) : null;
const inFrame = (name) => frameRe.test(name);

function demangle(names) {
  const mangled = [...names].filter((n) => /^\$?_Z/.test(n));
  if (!mangled.length) return new Map();
  let text;
  try {
    text = execFileSync('c++filt', {input: mangled.map((n) => n.replace(/^\$/, '')).join('\n'), encoding: 'utf8'});
  } catch {
    return new Map();
  }
  const lines = text.split('\n');
  return new Map(mangled.map((n, i) => [n, lines[i] || n]));
}


// Self µs by function over samples inside the frame, and the frame's total.
function browserSelf(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const framed = new Map();
  const isFramed = (id) => {
    if (framed.has(id)) return framed.get(id);
    const n = byId.get(id);
    const v = inFrame(n.callFrame.functionName) || (parent.has(id) && isFramed(parent.get(id)));
    framed.set(id, v);
    return v;
  };
  const self = new Map(), incl = new Map();
  let total = 0;
  // A sample's time is the gap to the next one.
  for (let i = 0; i + 1 < profile.samples.length; i++) {
    const id = profile.samples[i];
    if (!isFramed(id)) continue;
    if (under || outside) {
      let hit = false, out = false;
      for (let n = id; n !== undefined; n = parent.get(n)) {
        const f = byId.get(n).callFrame.functionName;
        hit ||= under?.test(f);
        out ||= outside?.test(f);
      }
      if ((under && !hit) || out) continue;
    }
    const dt = profile.timeDeltas[i + 1];
    const name = byId.get(id).callFrame.functionName || '(anonymous)';
    self.set(name, (self.get(name) || 0) + dt);
    const seen = new Set();
    for (let n = id; n !== undefined; n = parent.get(n)) {
      const f = byId.get(n).callFrame.functionName || '(anonymous)';
      if (!seen.has(f)) incl.set(f, (incl.get(f) || 0) + dt);
      seen.add(f);
      if (inFrame(f)) break;
    }
    total += dt;
  }
  return {self, incl, total};
}

async function profileBrowser(browser, origin, script, n) {
  const sum = {self: new Map(), incl: new Map(), total: 0};
  for (let run = 0; run < n; run++) {
    const ctx = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 3});
    const page = await ctx.newPage();
    // A page of the same origin first, so the game's page opens in the process being profiled.
    await page.goto(`${origin}/manifest.webmanifest`);
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', {interval});
    await cdp.send('Profiler.start');
    await page.goto(`${origin}/index.html?seed=1&clock=1767225600&stats=1&scale=1&script=${encodeURIComponent(script)}`);
    await page.waitForFunction(() => window.Module && Module.canglanExit !== undefined, null, {timeout: 300000});
    const {profile} = await cdp.send('Profiler.stop');
    const r = browserSelf(profile);
    for (const key of ['self', 'incl']) for (const [k, v] of r[key]) sum[key].set(k, (sum[key].get(k) || 0) + v);
    sum.total += r.total;
    await ctx.close();
  }
  return sum;
}

function profileNative(script, n, tag) {
  const sum = {self: new Map(), incl: new Map(), total: 0};
  for (let run = 0; run < n; run++) {
    const dir = join(out, `native-${tag}-${run}`);
    rmSync(dir, {recursive: true, force: true});
    mkdirSync(join(dir, 'data'), {recursive: true});
    writeFileSync(join(dir, 'script.txt'), script);
    const data = join(dir, 'perf.data');
    execFileSync('perf', ['record', '-q', '-F', '50000', '--call-graph', 'fp', '-o', data, '--', native,
                          '--headless', '--data-dir', join(dir, 'data'), '--seed', '1', '--clock', '1767225600',
                          '--script', join(dir, 'script.txt'), '--stats', join(dir, 'stats.txt')], {stdio: 'ignore'});
    const text = execFileSync('perf', ['script', '-i', data, '-F', 'period,ip,sym', '--demangle'],
                              {encoding: 'utf8', maxBuffer: 1 << 30});
    // Samples: a line with the period, then the stack (leaf first), then a blank line.
    for (const block of text.split('\n\n')) {
      const lines = block.split('\n').filter((l) => l.trim());
      if (lines.length < 2) continue;
      const period = Number(lines[0].trim().split(/\s+/)[0]);
      const frames = lines.slice(1).map((l) => l.trim().replace(/^[0-9a-f]+\s+/, '').replace(/\+0x[0-9a-f]+$/, ''));
      if (!frames.some(inFrame) || (under && !frames.some((f) => under.test(f))) || (outside && frames.some((f) => outside.test(f))))
        continue;
      sum.self.set(frames[0], (sum.self.get(frames[0]) || 0) + period);
      const seen = new Set();
      for (const f of frames) {
        if (!seen.has(f)) sum.incl.set(f, (sum.incl.get(f) || 0) + period);
        seen.add(f);
        if (inFrame(f)) break;
      }
      sum.total += period;
    }
    rmSync(data, {force: true});
  }
  return sum;
}

// Battle = everything - warm-up, per run.
function battleOnly(all, warm, n) {
  const diff = (a, b) => {
    const d = new Map();
    for (const [k, v] of a) d.set(k, v / n - (b.get(k) || 0) / n);
    for (const [k, v] of b) if (!a.has(k)) d.set(k, -v / n);
    return d;
  };
  return {self: diff(all.self, warm.self), incl: diff(all.incl, warm.incl), total: all.total / n - warm.total / n};
}

const server = await serve(webDir, 0, '127.0.0.1', {isolated: true});
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({executablePath: findChromium(), headless: true,
                                       chromiumSandbox: process.getuid?.() !== 0,
                                       args: ['--disable-gpu', ...(args['js-flags'] ? [`--js-flags=${args['js-flags']}`] : [])]});
const web = steady ? battleOnly(await profileBrowser(browser, origin, steadyScript, runs), nothing, runs)
                   : battleOnly(await profileBrowser(browser, origin, script, runs), await profileBrowser(browser, origin, warmup, runs), runs);
await browser.close();
server.close();
const nat = !native ? null
  : steady ? battleOnly(profileNative(steadyScript, nativeRuns, 's'), nothing, nativeRuns)
  : battleOnly(profileNative(script, nativeRuns, 'b'), profileNative(warmup, nativeRuns, 'w'), nativeRuns);

const names = demangle(new Set([...web.self.keys(), ...web.incl.keys()]));
// Names without their argument lists (the browser's have none, perf's do).
function short(n) {
  let t = (names.get(n) || n).replace(/^\$/, '').replace(/ const$/, '').trim();
  if (t.endsWith(')')) {
    let depth = 0;
    for (let i = t.length - 1; i >= 0; i--) {
      if (t[i] === ')') depth++;
      else if (t[i] === '(' && --depth === 0) {
        if (i > 0) t = t.slice(0, i);
        break;
      }
    }
  }
  return t;
}
const shares = (side, key) => {
  const m = new Map();
  if (side) for (const [k, v] of side[key]) m.set(short(k), (m.get(short(k)) || 0) + v / side.total);
  return m;
};
const pct = (x) => (x === undefined ? '-' : (100 * x).toFixed(1)).padStart(8);
const lines = [`browser: ${(web.total / 1000).toFixed(1)} ms of battle frame work a run in samples (${runs} runs)` +
               (nat ? `; native: ${nat.total.toFixed(0)} sample periods a run (${nativeRuns} runs)` : '')];
for (const key of ['self', 'incl']) {
  const w = shares(web, key), nt = shares(nat, key);
  lines.push('', `by ${key === 'self' ? 'self' : 'inclusive'} time, browser's top ${top}:`, 'browser %  native %  function');
  for (const [k, v] of [...w].sort((a, b) => b[1] - a[1]).slice(0, top)) lines.push(`${pct(v)}  ${pct(nat ? nt.get(k) || 0 : undefined)}  ${k}`);
  if (!nat) continue;
  lines.push('', `by ${key === 'self' ? 'self' : 'inclusive'} time, native top ${top}:`, ' native %  browser %  function');
  for (const [k, v] of [...nt].sort((a, b) => b[1] - a[1]).slice(0, top)) lines.push(`${pct(v)}  ${pct(w.get(k) || 0)}  ${k}`);
}
writeFileSync(join(out, 'profile.txt'), lines.join('\n') + '\n');
console.log(lines.join('\n'));
console.log(`profile in ${out}`);
