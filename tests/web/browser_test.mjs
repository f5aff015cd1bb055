// The web build in a real browser: headless Chromium opens build-web/ from a server on loopback
// and plays scripts passed in the page's address, as `canglan --headless --script` plays them.
//
//   node tests/web/browser_test.mjs --web build-web --native build/canglan --work DIR [--driver DIR]
//
// (--driver: where playwright-core is installed; tools/setup.sh puts it in build-web/driver.)
//
// It checks a player's first session (login, deploy, 30 s of exploring, a boss wave, a gift code),
// that a reload of the page and a kill of the browser right after a grant keep what was saved in
// IndexedDB, that the canvas matches the native build's screenshot of the same script outside
// text, the phone-sized page (letterboxed canvas drawn at the device's pixels, saved for a look),
// and the installable page: manifest, icons and a service worker that starts the game without a
// network.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, readlinkSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {delimiter, join, resolve} from 'node:path';
import {inflateSync} from 'node:zlib';

import {serve} from '../../web/serve.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const webDir = resolve(args.web || 'build-web');
const work = resolve(args.work || join(webDir, 'test-work'));
const native = args.native && resolve(args.native);
rmSync(work, {recursive: true, force: true});
mkdirSync(work, {recursive: true});

const require = createRequire(resolve(args.driver || join(webDir, 'driver')) + '/');
const {chromium} = require('playwright-core');

// The browser on PATH (or CANGLAN_CHROMIUM): never one a tool downloads.
function findChromium() {
  if (process.env.CANGLAN_CHROMIUM) return process.env.CANGLAN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on PATH (tools/setup.sh installs it)');
}
const executablePath = findChromium();
const asRoot = process.getuid?.() === 0;

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

// A fresh profile per test run; the same one across a reload or a relaunch after a kill.
const profile = mkdtempSync(join(work, 'profile-'));
async function launch() {
  return chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    // Chromium will not start as root inside its sandbox; anyone else keeps it.
    chromiumSandbox: !asRoot,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
}

const server = await serve(webDir, 0, '127.0.0.1');
const origin = `http://127.0.0.1:${server.address().port}`;

// Opens the page with a script and waits for its end. Console lines are the run's output.
async function play(ctx, script, {seed = 1, clock = 1767225600, onLine} = {}) {
  const page = ctx.pages()[0] || (await ctx.newPage());
  const lines = [];
  const started = Date.now();
  let loginAt = null;
  // A console message holds the lines one script line printed.
  const listener = (m) => {
    for (const text of m.text().split('\n')) {
      lines.push(text);
      if (loginAt === null && / scene tap登录$/.test(text)) loginAt = Date.now() - started;
      onLine?.(text, page);
    }
  };
  page.on('console', listener);
  page.on('pageerror', (e) => lines.push('pageerror: ' + e));
  const url = `${origin}/index.html?seed=${seed}&clock=${clock}&script=${encodeURIComponent(script)}`;
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.canglanExit !== undefined, null, {timeout: 120000});
  const result = await page.evaluate(() => ({exit: Module.canglanExit, work: Module.canglanWork,
                                            shots: Module.canglanShots || {}}));
  page.off('console', listener);
  return {...result, lines, loginAt, page};
}

// --- PNG, for the comparison with the native screenshot ------------------------------------------

function decodePng(buf) {
  let pos = 8, w = 0, h = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      w = data.readUInt32BE(0);
      h = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || (type !== 6 && type !== 2)) throw new Error('unexpected PNG format');
    } else if (kind === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = w * bpp, raw = inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(w * h * 4), prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = f === 1 ? a : f === 2 ? b : f === 3 ? (a + b) >> 1 : f === 4 ? (pa <= pb && pa <= pc ? a : pb <= pc ? b : c) : 0;
      cur[i] = (cur[i] + pred) & 255;
    }
    for (let x = 0; x < w; x++) {
      for (let k = 0; k < 3; k++) out[(y * w + x) * 4 + k] = cur[x * bpp + k];
      out[(y * w + x) * 4 + 3] = bpp === 4 ? cur[x * bpp + 3] : 255;
    }
    cur.copy(prev);
  }
  return {w, h, px: out};
}

// Pixels that differ outside the boxes where the web build drew text (widened, since the two
// builds' fonts set the same text a few pixels apart).
function compareOutsideText(webPng, nativePng, boxes, margin = 6) {
  const a = decodePng(webPng), b = decodePng(nativePng);
  if (a.w !== b.w || a.h !== b.h) return {size: `${a.w}x${a.h} vs ${b.w}x${b.h}`, differing: -1};
  const masked = new Uint8Array(a.w * a.h);
  for (const [x, y, w, h] of boxes)
    for (let yy = Math.max(0, y - margin); yy < Math.min(a.h, y + h + margin); yy++)
      masked.fill(1, yy * a.w + Math.max(0, x - margin), yy * a.w + Math.min(a.w, x + w + margin));
  let differing = 0, compared = 0;
  for (let i = 0; i < a.w * a.h; i++) {
    if (masked[i]) continue;
    compared++;
    if (a.px.readUInt32LE(i * 4) !== b.px.readUInt32LE(i * 4)) differing++;
  }
  return {differing, compared};
}

// --- The runs ---------------------------------------------------------------------------------

const firstSession = `frames 60
login 200
frames 2
press 英雄背包格子/0
frames 2
press 英雄面板/up
frames 1
press 探索
select 探索 1
seconds 30
expect-event toast 上阵成功
shot explore.png
set Hero.托尔斯.AttackDamage 100000
set Hero.托尔斯.MaxHp 100000
seconds 41
${Array.from({length: 20}, (_, k) => `seconds 0.25\nprops 敌人位置\nshot wave-${k}.png\n`).join('')}seconds 20
expect-event log 英雄获得经验+50
press 停止探索
frames 1
press 停止探索面板/确定
frames 2
press 底部按钮/兑换码
type 兑换码/输入框 atagd
press 兑换码/兑换
frames 1
expect-event toast 兑换成功 获得英雄赛博夜影 血瓶*10 经验瓶*30
dump Hero.托尔斯.Lv
dump HeroData.金石
dump Wup.物品数量.0
`;

let ctx = await launch();
const first = await play(ctx, firstSession);
writeFileSync(join(work, 'first-session.log'), first.lines.join('\n') + '\n');
check(first.exit === 0, 'first session runs to its end', `exit ${first.exit}, console in ${join(work, 'first-session.log')}`);
check(first.lines.some((l) => / scene 主游戏场景$/.test(l)), 'login reaches 主游戏场景');
// The boss's fall pays 50 experience (an expect-event above); while it stands, the spawner holds it.
const samples = first.lines.filter((l) => l.startsWith('{') && l.includes('"当前Boos"'));
const bossAt = samples.findIndex((l) => !/"当前Boos":null/.test(l));
check(bossAt >= 0, 'a boss wave: the boss is on the field between 41 and 46 s after the hero is strengthened');
// The three dumps are the last plain numbers the run printed.
const numbers = first.lines.filter((l) => /^-?[0-9]+(\.[0-9]+)?$/.test(l)).map(Number);
const [heroLevel, gold, potions] = numbers.slice(-3);
check(heroLevel > 1 && gold > 0, 'the hero levelled up and gold was counted', `Lv ${heroLevel}, 金石 ${gold}, 血瓶 ${potions}`);
// The canvas gets only the parts of each frame that changed: what it shows must be the whole of
// the last frame drawn.
const presentedDiffer = await first.page.evaluate(() => Module.canglanPresentedDiffers());
check(presentedDiffer === 0, 'the page\'s canvas shows the whole of the last frame drawn', `${presentedDiffer} bytes differ`);
console.log(`page load to the login screen: ${first.loginAt} ms`);
if (first.work) console.log(`frame work: ${(first.work.ms / first.work.frames * 1000).toFixed(1)} µs a frame over ${first.work.frames} frames`);

// The same script in the native build: its screenshots match the web build's outside text.
if (native) {
  const dir = join(work, 'native');
  mkdirSync(join(dir, 'data'), {recursive: true});
  writeFileSync(join(dir, 'first.txt'), firstSession);
  const nativeOut = execFileSync(native, ['--headless', '--data-dir', join(dir, 'data'), '--seed', '1', '--clock', '1767225600',
                                          '--script', join(dir, 'first.txt')],
                                 {cwd: dir, stdio: ['ignore', 'pipe', 'inherit'], encoding: 'utf8', maxBuffer: 1 << 28});
  // The page runs a script's frames one at a time, with pictures made between them: every event
  // still falls on the frame it falls on natively.
  const events = (lines) => lines.filter((l) => /^@[0-9]+ /.test(l));
  const webEvents = events(first.lines), nativeEvents = events(nativeOut.split('\n'));
  const firstDiff = webEvents.findIndex((l, i) => l !== nativeEvents[i]);
  check(webEvents.length === nativeEvents.length && firstDiff < 0, 'the events and their frames are the native run\'s',
        `${webEvents.length} events against ${nativeEvents.length}` +
        (firstDiff < 0 ? '' : `; first difference: ${webEvents[firstDiff]} | ${nativeEvents[firstDiff]}`));
  for (const name of ['explore.png', `wave-${Math.max(0, bossAt)}.png`]) {
    const shot = first.shots[name];
    if (!shot) {
      check(false, `web screenshot ${name}`);
      continue;
    }
    const png = Buffer.from(shot.png.split(',')[1], 'base64');
    writeFileSync(join(work, 'web-' + name), png);
    const r = compareOutsideText(png, readFileSync(join(dir, name)), shot.text);
    check(r.differing === 0, `${name} matches the native screenshot outside text`,
          r.size ?? `${r.differing} of ${r.compared} pixels differ (${shot.text.length} text boxes left out)`);
  }
}

// A reload: the saves come back from IndexedDB.
const afterReload = await play(ctx, `frames 70
expect Hero.托尔斯.Lv ${heroLevel}
expect HeroData.金石 ${gold}
expect Wup.物品数量.0 ${potions}
`);
check(afterReload.exit === 0, 'a reload keeps the hero\'s level, the gold and the granted potions',
      afterReload.lines.filter((l) => l.startsWith('expect failed')).join('; '));

// The phone-sized page: the canvas letterboxed in the viewport, saved for a look.
const box = await afterReload.page.locator('#canvas').boundingBox();
check(Math.abs(box.width / box.height - 9 / 16) < 0.01 && box.width <= 390.5 && box.height <= 844.5 &&
      Math.abs(box.x + box.width / 2 - 195) < 1 && Math.abs(box.y + box.height / 2 - 422) < 1,
      'the canvas fills the phone\'s width, centred at 9:16', JSON.stringify(box));
// Drawn at the screen's density: the canvas has as many pixels as the phone shows it with.
const store = await afterReload.page.evaluate(() => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  return {w: c.width, h: c.height, want: Math.round(r.width * devicePixelRatio)};
});
check(store.w === store.want && Math.abs(store.h - store.w * 16 / 9) <= 1,
      'the canvas is drawn at the device\'s pixels, not scaled up', JSON.stringify(store));
await afterReload.page.screenshot({path: join(work, 'page-390x844.png')});

// A grant, then the browser killed the moment its save reached IndexedDB, with the script still
// running (so nothing saves on the way out): after a relaunch the grant is there, once.
let killed = false;
let grantFrame = null;
const killRun = [];
const grant = play(ctx, `frames 70
press 底部按钮/兑换码
type 兑换码/输入框 bl6hcqr6
press 兑换码/兑换
frames 1
${'seconds 0.5\n'.repeat(600)}`, {
  onLine: (text) => {
    killRun.push(text);
    const toast = /^@([0-9]+) toast 兑换成功 获得金石 \*3000/.exec(text);
    if (toast) grantFrame = Number(toast[1]);
    const saved = /^@@saved ([0-9]+)$/.exec(text);
    // Saved as of a frame after the grant's: the grant is in IndexedDB.
    if (grantFrame !== null && !killed && saved && Number(saved[1]) > grantFrame) {
      killed = true;
      // The browser's process from the profile's lock (hostname-PID), killed without warning.
      const pid = Number(readlinkSync(join(profile, 'SingletonLock')).split('-').pop());
      process.kill(pid, 'SIGKILL');
    }
  },
}).catch((e) => { killRun.push("ended: " + e.message.split("\n")[0]); return null; });
const ended = await grant;
writeFileSync(join(work, 'kill-run.log'), killRun.join('\n') + '\n');
check(grantFrame !== null && killed && !ended, 'the browser was killed right after the grant was saved, mid-script');
try { await ctx.close(); } catch {}
ctx = await launch();
const afterKill = await play(ctx, `frames 70
expect HeroData.金石 ${gold + 3000}
press 底部按钮/兑换码
type 兑换码/输入框 bl6hcqr6
press 兑换码/兑换
frames 1
expect-event toast 无当前兑换码或者已使用
expect HeroData.金石 ${gold + 3000}
`);
check(afterKill.exit === 0, 'after the kill the grant is kept and its code stays spent',
      afterKill.lines.filter((l) => l.startsWith('expect failed') || l.startsWith('error')).join('; '));

// Messages after frame lines still name the script's own lines.
const numbered = await play(ctx, `frames 2
seconds 1
expect HeroData.金石 -1
seconds 1x
`);
check(numbered.lines.some((l) => l.startsWith('expect failed: line 3:')) && numbered.lines.some((l) => l.startsWith('error: line 4:')),
      'an expect failure and an error after frame lines name their own lines',
      numbered.lines.filter((l) => l.startsWith('expect failed') || l.startsWith('error')).join('; '));

await checkRestingAndSilence();

// Installable: the manifest and its icons, and a service worker that serves the game offline.
const page = afterKill.page;
const manifest = await (await page.request.get(`${origin}/manifest.webmanifest`)).json();
check(manifest.display === 'fullscreen' && manifest.orientation === 'portrait', 'the manifest asks for full screen, portrait');
for (const icon of manifest.icons) {
  const r = await page.request.get(`${origin}/${icon.src}`);
  check(r.ok() && r.headers()['content-type'] === 'image/png', `icon ${icon.src}`);
}
await page.goto(`${origin}/index.html`);
await page.evaluate(() => navigator.serviceWorker.ready);
await page.reload();  // the worker now controls the page and has cached the build
await page.evaluate(() => navigator.serviceWorker.ready);
await ctx.setOffline(true);
server.close();
const offline = await ctx.newPage();
const seen = [];
offline.on('console', (m) => seen.push(...m.text().split('\n')));
await offline.goto(`${origin}/index.html?script=${encodeURIComponent('frames 2\n')}`).catch((e) => seen.push('goto: ' + e));
await offline.waitForFunction(() => window.Module && Module.canglanExit !== undefined, null, {timeout: 30000})
  .catch((e) => seen.push('wait: ' + e.message.split('\n')[0]));
check(seen.some((l) => / scene tap登录$/.test(l)), 'with no network the installed page starts the game', seen.slice(-3).join(' | '));

await ctx.close();
rmSync(profile, {recursive: true, force: true});
console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);

// --- A good citizen of a phone -------------------------------------------------------------------

// The game played live (no script), in a browser of its own that lets sound start without a
// gesture: a screen where nothing moves asks for (almost) no animation frames, and a hidden page's
// audio context is suspended, then running again on return.
async function checkRestingAndSilence() {
  const own = await serve(webDir, 0, '127.0.0.1');
  const browser = await chromium.launch({executablePath, headless: true, chromiumSandbox: !asRoot,
                                         args: ['--disable-gpu', '--autoplay-policy=no-user-gesture-required']});
  try {
    const c = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    const page = await c.newPage();
    // The page's calls of requestAnimationFrame, counted from before its own scripts run.
    await page.addInitScript(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.framesAsked = 0;
      window.requestAnimationFrame = (f) => {
        window.framesAsked++;
        return raf(f);
      };
    });
    await page.goto(`http://127.0.0.1:${own.address().port}/index.html`);
    await page.waitForFunction(() => window.Module && Module.canglanAudioState, null, {timeout: 60000});
    const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
    // The sign-in sheet is up, its music playing, the start-up's pictures made (on a busy machine
    // that takes a while, and a screen may change as they come): the page has asked for no frame
    // for a second.
    const askedNow = () => page.evaluate(() => window.framesAsked);
    await page.waitForFunction(() => Module.canglanPicturesMade, null, {timeout: 60000}).catch(() => {});
    for (let t = 0, before = -1; t < 30; t++) {
      const n = await askedNow();
      if (n === before) break;
      before = n;
      await sleep(1000);
    }
    const asked0 = await askedNow();
    await sleep(5000);
    const asked = (await askedNow()) - asked0;
    check(asked <= 15, 'the sign-in sheet left alone for 5 s asks for (almost) no frames', `${asked} frames asked for`);
    // A tap wakes it at once: the press shows.
    const presents0 = await page.evaluate(() => Module.canglanPresents);
    const box = await page.locator('#canvas').boundingBox();
    await page.touchscreen.tap(box.x + 220 * box.width / 720, box.y + 818 * box.height / 1280);  // 同意
    await sleep(1000);
    check((await page.evaluate(() => Module.canglanPresents)) > presents0, 'a tap on the resting page is drawn');

    // Headless Chromium never hides a page of its own accord: the page is told it is hidden as a
    // phone's browser tells it (visibilityState and its event); the audio context is the real one.
    const running = await page.evaluate(() => Module.canglanAudioState());
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
      Object.defineProperty(document, 'hidden', {value: h, configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForFunction(() => Module.canglanAudioState() === 'suspended', null, {timeout: 5000}).catch(() => {});
    const whileHidden = await page.evaluate(() => Module.canglanAudioState());
    await setHidden(false);
    await page.waitForFunction(() => Module.canglanAudioState() === 'running', null, {timeout: 5000}).catch(() => {});
    const back = await page.evaluate(() => Module.canglanAudioState());
    check(running === 'running' && whileHidden === 'suspended' && back === 'running',
          'a hidden page\'s audio context is suspended and runs again on return', `${running} → ${whileHidden} → ${back}`);
  } finally {
    await browser.close();
    own.close();
  }
}
