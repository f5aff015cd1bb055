// The game's frame work in the browser against the native build, on one script (bench_script.mjs:
// two windows of battle, 20 minutes and an hour in). Both sides time the same thing, the tree's
// own per-frame work (`canglan --stats` natively, `&stats=1` in the page); each second of a
// window (60 frames) is one sample. Prints, for each window, the median and range of both and
// their ratio; then the page's load to the login screen, and the download's size.
//
//   node web/frame_bench.mjs --web build-web --native build/canglan [--runs 3] [--scale S]
//                            [--driver DIR] [--out DIR] [--js-flags FLAGS]
// --js-flags passes V8 flags to the browser, to see what its compiler tiers do to the figures.
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join, resolve} from 'node:path';
import {tmpdir} from 'node:os';
import {gzipSync} from 'node:zlib';

import {battleSeconds, betweenSeconds, longScript as script} from './bench_script.mjs';
import {findChromium} from './chromium.mjs';
import {serve} from './serve.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const webDir = resolve(args.web || 'build-web');
const native = resolve(args.native || 'build/canglan');
const runs = Number(args.runs || 3);
const out = args.out ? resolve(args.out) : mkdtempSync(join(tmpdir(), 'canglan-frame-bench-'));
mkdirSync(out, {recursive: true});
const require = createRequire(resolve(args.driver || join(webDir, 'driver')) + '/');
const {chromium} = require('playwright-core');


// "FRAME WORK_US [DRAW_US]" lines: a window of battleSeconds·60 frames, a mean per 60. The steady
// window is the last; the early one ends betweenSeconds before it starts.
const windowFrames = battleSeconds * 60;
function seconds(statsText, window) {
  const work = statsText.trim().split('\n').map((l) => Number(l.split(' ')[1]));
  const end = work.length - (window === 'early' ? windowFrames + betweenSeconds * 60 : 0);
  const battle = work.slice(end - windowFrames, end);
  const out = [];
  for (let i = 0; i + 60 <= battle.length; i += 60) out.push(battle.slice(i, i + 60).reduce((a, b) => a + b, 0) / 60);
  return out;
}
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (xs) => `median ${median(xs).toFixed(2)} µs, range ${Math.min(...xs).toFixed(2)}–${Math.max(...xs).toFixed(2)}`;


const server = await serve(webDir, 0, '127.0.0.1', {isolated: true});
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({executablePath: findChromium(), headless: true,
                                       chromiumSandbox: process.getuid?.() !== 0,
                                       args: ['--disable-gpu', ...(args['js-flags'] ? [`--js-flags=${args['js-flags']}`] : [])]});
const web = {early: [], steady: []}, nat = {early: [], steady: []}, loads = [], pictures = [];
for (let run = 0; run < runs; run++) {
  // Native and browser alternate, so a busy moment of the machine falls on both alike.
  const dir = join(out, `native-${run}`);
  rmSync(dir, {recursive: true, force: true});
  mkdirSync(join(dir, 'data'), {recursive: true});
  writeFileSync(join(dir, 'script.txt'), script);
  execFileSync(native, ['--headless', '--data-dir', join(dir, 'data'), '--seed', '1', '--clock', '1767225600',
                        '--script', join(dir, 'script.txt'), '--stats', join(dir, 'stats.txt')], {stdio: 'ignore'});
  const natStats = readFileSync(join(dir, 'stats.txt'), 'utf8');
  for (const w of ['early', 'steady']) nat[w].push(...seconds(natStats, w));

  const ctx = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 3});
  const page = await ctx.newPage();
  const started = Date.now();
  let loginAt = null;
  page.on('console', (m) => {
    if (loginAt === null && / scene tap登录$/m.test(m.text())) loginAt = Date.now() - started;
    const p = /pictures made between frames: ([0-9.]+ ms, at most [0-9.]+ ms at once)/.exec(m.text());
    if (p) pictures.push(p[1]);
  });
  const scale = args.scale ? `&scale=${args.scale}` : '';
  await page.goto(`${origin}/index.html?seed=1&clock=1767225600&stats=1${scale}&script=${encodeURIComponent(script)}`);
  await page.waitForFunction(() => window.Module && Module.canglanExit !== undefined, null, {timeout: 300000});
  const r = await page.evaluate(() => ({stats: Module.canglanFrameStats, isolated: self.crossOriginIsolated}));
  if (!r.isolated) console.log('note: the page is not cross-origin isolated; its timer steps are 100 µs');
  writeFileSync(join(out, `web-stats-${run}.txt`), r.stats || '');
  for (const w of ['early', 'steady']) web[w].push(...seconds(r.stats || '', w));
  loads.push(loginAt);
  await ctx.close();
}
await browser.close();
server.close();

const size = (f) => statSync(join(webDir, f)).size;
const gz = (f) => gzipSync(readFileSync(join(webDir, f))).length;
for (const [w, title] of [['early', '20 minutes in (part of the page\'s code not yet optimised)'], ['steady', 'an hour in']]) {
  console.log(`${title}:`);
  console.log(`  native:  ${fmt(nat[w])} a frame (${nat[w].length} one-second samples over ${runs} runs)`);
  console.log(`  browser: ${fmt(web[w])} a frame (${web[w].length} samples)`);
  console.log(`  ratio of medians: ${(median(web[w]) / median(nat[w])).toFixed(2)}×`);
}
// The native game makes them on a helper thread, the page between frames: neither is in the frames.
if (pictures.length) console.log(`pictures made between frames (the whole script): ${pictures.join('; ')}`);
console.log(`page load to the login screen: ${loads.map((ms) => ms + ' ms').join(', ')}`);
console.log(`download: canglan.wasm ${(size('canglan.wasm') / 1e6).toFixed(2)} MB + canglan.js ` +
            `${(size('canglan.js') / 1e6).toFixed(2)} MB (${((gz('canglan.wasm') + gz('canglan.js')) / 1e6).toFixed(2)} MB gzipped)`);
console.log(`frame stats in ${out}`);
