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
import {copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {networkInterfaces} from 'node:os';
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
async function launch(dir = profile) {
  return chromium.launchPersistentContext(dir, {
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
async function play(ctx, script, {seed = 1, clock = 1767225600, onLine, at = origin, page: given, query = ''} = {}) {
  const page = given || ctx.pages()[0] || (await ctx.newPage());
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
  const url = `${at}/index.html?seed=${seed}&clock=${clock}&script=${encodeURIComponent(script)}${query}`;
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
// The picture goes through a worker's canvas where the browser has one, else the page's own.
const presented = await first.page.evaluate(async () => ({kind: Module.canglanCanvasKind, differ: await Module.canglanPresentedDiffers()}));
check(presented.kind === 'worker' && presented.differ === 0, 'the page\'s canvas, drawn by a worker, shows the whole of the last frame drawn',
      `${presented.kind}: ${presented.differ} bytes differ`);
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
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect(), s = Module.canglanCanvasSize();
  return {w: s.w, h: s.h, want: Math.round(r.width * devicePixelRatio), kind: Module.canglanCanvasKind};
});
check(store.w === store.want && Math.abs(store.h - store.w * 16 / 9) <= 1,
      'the canvas is drawn at the device\'s pixels, not scaled up', JSON.stringify(store));
await afterReload.page.screenshot({path: join(work, 'page-390x844.png')});

// The fallback for a browser without OffscreenCanvas: the same frames through the page's 2D canvas.
const plain = await play(ctx, 'frames 90\n', {query: '&canvas=2d'});
const plainShown = await plain.page.evaluate(async () => ({kind: Module.canglanCanvasKind, differ: await Module.canglanPresentedDiffers()}));
check(plain.exit === 0 && plainShown.kind === '2d' && plainShown.differ === 0,
      'drawn by the page itself, the canvas shows the whole of the last frame drawn', `${plainShown.kind}: ${plainShown.differ} bytes differ`);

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
const offline = page;  // one tab: a second would wait for this one's lock
const seen = [];
offline.on('console', (m) => seen.push(...m.text().split('\n')));
await offline.goto(`${origin}/index.html?script=${encodeURIComponent('frames 2\n')}`).catch((e) => seen.push('goto: ' + e));
await offline.waitForFunction(() => window.Module && Module.canglanExit !== undefined, null, {timeout: 30000})
  .catch((e) => seen.push('wait: ' + e.message.split('\n')[0]));
check(seen.some((l) => / scene tap登录$/.test(l)), 'with no network the installed page starts the game', seen.slice(-3).join(' | '));

await ctx.close();
rmSync(profile, {recursive: true, force: true});

await checkSaveInHand();
await checkOneTabAndStorage();
await checkCacheFirst();
await checkNewBuildAndInsecurePage();
console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);

// --- The page as a good citizen: the save in hand, one tab, storage, sideways, cache first -----

// A fresh profile and a server of its own, for the checks below.
async function freshBrowser(tag, options) {
  const dir = mkdtempSync(join(work, tag + '-'));
  const own = await serve(webDir, 0, '127.0.0.1', options);
  return {dir, server: own, at: `http://127.0.0.1:${own.address().port}`, ctx: await launch(dir)};
}
async function closeBrowser(b) {
  try { await b.ctx.close(); } catch {}
  b.server.stalled = false;
  b.server.closeAllConnections?.();
  b.server.close();
  rmSync(b.dir, {recursive: true, force: true});
}
function reasons(r) {
  return r.lines.filter((l) => l.startsWith('expect failed') || l.startsWith('error')).join('; ');
}

// A save exported by the native game imports in the page from the settings sheet (opened from the
// game's own 音效调节 panel) with the same levels and currencies, a damaged one is refused there,
// and the page's export imports natively.
async function checkSaveInHand() {
  if (!native) return;
  const dir = join(work, 'save-in-hand');
  mkdirSync(join(dir, 'a'), {recursive: true});
  writeFileSync(join(dir, 'a.txt'), 'frames 60\nlogin 200\nframes 2\nset HeroData.金石 4321\nset HeroData.红宝石数量 765\n' +
                'set Hero.托尔斯.Lv 9\nframes 40\n');
  execFileSync(native, ['--headless', '--data-dir', join(dir, 'a'), '--script', join(dir, 'a.txt')], {stdio: 'ignore'});
  execFileSync(native, ['--data-dir', join(dir, 'a'), '--export-save', join(dir, 'native.json')], {stdio: 'ignore'});
  const good = readFileSync(join(dir, 'native.json'), 'utf8');
  writeFileSync(join(dir, 'damaged.json'), good.replace('4321', '4329'));

  const b = await freshBrowser('save-in-hand');
  const page = b.ctx.pages()[0] || (await b.ctx.newPage());
  // The sheet from the game's button; the script then idles while the player uses it.
  const opening = play(b.ctx, `frames 60\nlogin 200\nframes 2\npress 底部按钮/音效调节\nframes 1\npress 音效调节/存档\n${'seconds 0.5\n'.repeat(400)}`,
                       {at: b.at, page}).catch(() => null);
  const sheet = await page.waitForSelector('#sheet:not([hidden])', {timeout: 30000}).then(() => true, () => false);
  check(sheet, 'the game\'s 音效调节 panel opens the page\'s settings sheet');
  await page.setInputFiles('#save-file', join(dir, 'damaged.json'));
  await page.waitForSelector('#import-box:not([hidden])', {timeout: 10000}).catch(() => {});
  const refused = await page.evaluate(() => ({text: document.getElementById('import-text').textContent,
                                              confirm: !document.getElementById('import-confirm').hidden}));
  check(/已损坏/.test(refused.text) && !refused.confirm, 'a damaged save is refused in the page, with nothing to confirm', refused.text);
  await page.click('#import-cancel');
  await page.setInputFiles('#save-file', join(dir, 'native.json'));
  await page.waitForFunction(() => !document.getElementById('import-confirm').hidden, null, {timeout: 10000}).catch(() => {});
  const shown = await page.evaluate(() => document.getElementById('import-text').textContent);
  check(/托尔斯 9级/.test(shown) && /金石：4321/.test(shown) && /红宝石：765/.test(shown),
        'the page shows what the native save holds: levels, currencies, stage', shown.replace(/\n/g, ' | '));
  const reloaded = page.waitForEvent('load', {timeout: 20000}).then(() => true, () => false);
  await page.click('#import-confirm');
  check(await reloaded, 'the page starts again once the import is in IndexedDB');
  await opening;
  const after = await play(b.ctx, `frames 70\nexpect HeroData.金石 4321\nexpect HeroData.红宝石数量 765\nexpect Hero.托尔斯.Lv 9\n`,
                           {at: b.at, page});
  check(after.exit === 0, 'the native save plays in the page with the same levels and currencies', reasons(after));

  // And back: the page's export, into a fresh native folder.
  await page.evaluate(() => Module.canglanPage.openSheet());
  const download = page.waitForEvent('download', {timeout: 10000});
  await page.click('#save-export');
  const file = join(dir, 'from-page.json');
  await (await download).saveAs(file);
  let back = '';
  try {
    back = execFileSync(native, ['--data-dir', join(dir, 'c'), '--import-save', file], {encoding: 'utf8'});
    writeFileSync(join(dir, 'c.txt'), 'frames 70\nexpect HeroData.金石 4321\nexpect Hero.托尔斯.Lv 9\n');
    execFileSync(native, ['--headless', '--data-dir', join(dir, 'c'), '--script', join(dir, 'c.txt')], {encoding: 'utf8'});
    check(true, 'the page\'s export imports natively and plays with the same levels and currencies');
  } catch (e) {
    check(false, 'the page\'s export imports natively and plays with the same levels and currencies', back + (e.stdout || '') + (e.stderr || ''));
  }
  await closeBrowser(b);
}

// One game per origin: a second tab waits, saying so, and starts once the first has gone. The
// browser is asked to keep the saves once the player has signed in, not before, and the sheet
// shows its answer. A phone held sideways sees 请竖屏游玩 over a paused game.
async function checkOneTabAndStorage() {
  const b = await freshBrowser('one-tab');
  await b.ctx.addInitScript(() => {
    window.__persistAsked = 0;
    const s = navigator.storage;
    if (s && s.persist) {
      const ask = s.persist.bind(s);
      s.persist = () => { window.__persistAsked++; return ask(); };
    }
  });
  const first = b.ctx.pages()[0] || (await b.ctx.newPage());
  const before = await play(b.ctx, 'frames 30\n', {at: b.at, page: first});
  const askedBefore = await first.evaluate(() => window.__persistAsked);
  const signedIn = await play(b.ctx, 'frames 60\nlogin 200\nframes 5\n', {at: b.at, page: first});
  const storage = await first.evaluate(() => ({asked: window.__persistAsked, state: Module.canglanStorage}));
  check(before.exit === 0 && askedBefore === 0 && signedIn.exit === 0 && storage.asked === 1 &&
        ['persisted', 'not-persisted'].includes(storage.state),
        'persistent storage is asked for once the player has signed in, and its answer kept for the sheet',
        `asked ${askedBefore} before sign-in, ${storage.asked} after; ${storage.state}`);
  await first.evaluate(() => Module.canglanPage.openSheet());
  const stateText = await first.evaluate(() => document.getElementById('storage-state').textContent);
  check(/存档/.test(stateText), 'the settings sheet says what the browser keeps', stateText);

  // The first tab holds the game; a second is turned away while it lives.
  const second = await b.ctx.newPage();
  const seen = [];
  second.on('console', (m) => seen.push(...m.text().split('\n')));
  await second.goto(`${b.at}/index.html?script=${encodeURIComponent('frames 2\n')}`);
  await second.waitForTimeout(1500);
  const refused = await second.evaluate(() => !document.getElementById('elsewhere').hidden);
  check(refused && !seen.some((l) => / scene tap登录$/.test(l)), 'a second tab says the game is open elsewhere and does not play',
        seen.slice(-2).join(' | '));
  await first.close();
  const started = await second.waitForFunction(() => window.Module && Module.canglanExit !== undefined, null, {timeout: 20000})
    .then(() => true, () => false);
  const hidden = await second.evaluate(() => document.getElementById('elsewhere').hidden);
  check(started && hidden && seen.some((l) => / scene tap登录$/.test(l)), 'the second tab plays once the first has closed');

  // Sideways in a browser tab: the game waits under a full-screen word, from the first frame or
  // from the turn, and goes on upright.
  const moved = () => second.evaluate(async () => {
    const a = Module._canglan_frame_count();
    await new Promise((r) => setTimeout(r, 500));
    const view = document.getElementById('turn'), box = view.getBoundingClientRect();
    return {shown: !view.hidden, text: view.innerText, w: box.width, h: box.height, moved: Module._canglan_frame_count() - a};
  });
  await second.setViewportSize({width: 844, height: 390});
  await second.goto(`${b.at}/index.html`);
  await second.waitForFunction(() => window.Module && Module._canglan_frame_count, null, {timeout: 20000}).catch(() => {});
  await second.waitForTimeout(1000);
  const loaded = await moved();
  await second.screenshot({path: join(work, 'sideways-844x390.png')});
  await second.setViewportSize({width: 390, height: 844});
  await second.waitForTimeout(300);
  const upright = await moved();
  await second.setViewportSize({width: 844, height: 390});
  await second.waitForTimeout(300);
  const turned = await moved();
  check(loaded.shown && /请竖屏游玩/.test(loaded.text) && loaded.w === 844 && loaded.h === 390 && loaded.moved === 0 &&
        turned.shown && turned.moved === 0,
        'a tab held sideways shows 请竖屏游玩 over the whole screen, the game paused', JSON.stringify({loaded, turned}));
  check(!upright.shown && upright.moved > 0, 'upright, the game goes on', JSON.stringify(upright));
  await closeBrowser(b);
}

// Cache first: the first visit fetches each file once (compressed), and the installed page
// starts from its cache with the server stalled and with it stopped.
async function checkCacheFirst() {
  const requests = {};
  // Files sent whole; a revalidation answered 304 is no second copy.
  const b = await freshBrowser('cache-first', {onSent: (path, status) => {
    if (status === 200) requests[path] = (requests[path] || 0) + 1;
  }});
  const raw = readFileSync(join(webDir, 'canglan.wasm')).length;
  const r = await fetch(`${b.at}/canglan.wasm`, {headers: {'Accept-Encoding': 'br, gzip'}});
  const sent = (await r.arrayBuffer()).byteLength;  // fetch decodes; the header says what came
  const gz = await fetch(`${b.at}/canglan.wasm`, {method: 'HEAD', headers: {'Accept-Encoding': 'gzip'}});
  check(r.headers.get('content-type') === 'application/wasm' && r.headers.get('content-encoding') === 'br' &&
        gz.headers.get('content-encoding') === 'gzip' && Number(gz.headers.get('content-length')) < raw / 2 && sent === raw,
        'the server sends the program pre-compressed', `${raw} bytes, gzip ${gz.headers.get('content-length')}`);
  for (const k of Object.keys(requests)) delete requests[k];

  const page = b.ctx.pages()[0] || (await b.ctx.newPage());
  await page.goto(`${b.at}/index.html`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cached = await page.evaluate(async () => {
    const keys = await caches.keys();
    const c = await caches.open(keys[0]);
    return (await c.keys()).map((q) => new URL(q.url).pathname);
  });
  const twice = Object.entries(requests).filter(([path, n]) => n > 1 && path !== '/sw.js');
  check(cached.includes('/canglan.wasm') && cached.includes('/') && twice.length === 0,
        'the first visit downloads no file twice, and the worker keeps every file',
        `${JSON.stringify(requests)}; kept ${cached.length}`);

  for (const [how, stop] of [['stalled', () => { b.server.stalled = true; }],
                             ['stopped', () => { b.server.closeAllConnections?.(); b.server.close(); }]]) {
    stop();
    const tab = await b.ctx.newPage();
    await page.close().catch(() => {});
    const run = await play(b.ctx, 'frames 2\n', {at: b.at, page: tab}).catch((e) => ({lines: [String(e).split('\n')[0]]}));
    check(run.exit === 0 && run.loginAt !== null, `with the server ${how}, the installed page starts from its cache`,
          run.loginAt !== null ? `login screen ${run.loginAt} ms after the load began` : run.lines.slice(-2).join(' | '));
    await tab.close().catch(() => {});
    await b.ctx.newPage();
  }
  await closeBrowser(b);
}

// A new build on the server arrives in the background while the old one plays, and the page says
// so. Opened over plain http from another address, the page tells once what that costs.
async function checkNewBuildAndInsecurePage() {
  // A copy of the build whose worker can be made "new" (its own compressed copies left out).
  const site = mkdtempSync(join(work, 'site-'));
  for (const f of readdirSync(webDir))
    if (/\.(html|js|wasm|webmanifest|png)(\.br|\.gz)?$/.test(f) && !f.startsWith('sw.js.')) copyFileSync(join(webDir, f), join(site, f));
  const ip = Object.values(networkInterfaces()).flat().find((a) => a && a.family === 'IPv4' && !a.internal);
  const dir = mkdtempSync(join(work, 'new-build-'));
  const own = await serve(site, 0, ip ? '0.0.0.0' : '127.0.0.1');
  const at = `http://127.0.0.1:${own.address().port}`;
  const ctx = await launch(dir);
  const page = ctx.pages()[0] || (await ctx.newPage());
  await page.goto(`${at}/index.html`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();  // now under the worker
  await page.evaluate(() => navigator.serviceWorker.ready);
  const sw = join(site, 'sw.js');
  writeFileSync(sw, readFileSync(sw, 'utf8').replace(/var CACHE = 'canglan-([0-9a-f]+)'/, "var CACHE = 'canglan-$1-next'"));
  await page.reload();
  const told = await page.waitForFunction(() => /新版本/.test(document.getElementById('page-toast').textContent), null,
                                          {timeout: 20000}).then(() => true, () => false);
  const caches = await page.evaluate(() => caches.keys());
  check(told && caches.length === 1 && caches[0].endsWith('-next'), 'a new build is kept in the background and the page says so',
        JSON.stringify(caches));

  if (ip) {
    const there = `http://${ip.address}:${own.address().port}/index.html`;
    await page.goto(there);
    const first = await page.evaluate(() => ({secure: window.isSecureContext, shown: !document.getElementById('notice').hidden,
                                              text: document.getElementById('notice-text').textContent}));
    if (first.shown) await page.click('#notice-ok');
    await page.reload();
    const again = await page.evaluate(() => !document.getElementById('notice').hidden);
    check(!first.secure && first.shown && /localhost/.test(first.text) && /https/.test(first.text) && !again,
          'over plain http from another address the page says once what is missing and how to get it', first.text);
  }
  try { await ctx.close(); } catch {}
  own.closeAllConnections?.();
  own.close();
  rmSync(dir, {recursive: true, force: true});
  rmSync(site, {recursive: true, force: true});
}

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
    // Held sideways the game pauses, and its sound with it; upright, both go on.
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForFunction(() => Module.canglanAudioState() === 'suspended', null, {timeout: 5000}).catch(() => {});
    const sideways = await page.evaluate(() => Module.canglanAudioState());
    await page.setViewportSize({width: 390, height: 844});
    await page.waitForFunction(() => Module.canglanAudioState() === 'running', null, {timeout: 5000}).catch(() => {});
    const upright = await page.evaluate(() => Module.canglanAudioState());
    check(sideways === 'suspended' && upright === 'running',
          'held sideways, the paused game\'s audio context is suspended; upright, it runs again', `${sideways} → ${upright}`);
  } finally {
    await browser.close();
    own.close();
  }
}
