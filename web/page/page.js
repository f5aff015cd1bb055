// The page around the game: the address's parameters as the game's arguments, console output,
// the service worker that keeps the game for play without a network, and the page's own views:
// the settings sheet (the save in the player's hand, the storage the browser keeps), "turn the
// phone" for a tab held sideways, "open in another tab", and a word on a page that is not secure.
//   index.html?script=TEXT&seed=N&clock=T   runs TEXT as a script, as `canglan --headless --script`
//   &stats=1    keeps the per-frame timing (Module.canglanFrameStats when the script ends)
//   &scale=S    draws at render scale S instead of the screen's density
//   &canvas=2d  draws the picture on the main thread instead of in a worker
(function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  ['script', 'seed', 'clock', 'stats', 'scale'].forEach(function (k) {
    if (params.has(k)) args.push('--' + k, params.get(k));
  });
  var $ = function (id) { return document.getElementById(id); };
  var ready = false;  // the game's functions can be called

  var toastTimer = 0;
  function toast(text) {
    var t = $('page-toast');
    t.textContent = text;
    t.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function () { t.hidden = true; }, 5000);
  }

  // --- Storage --------------------------------------------------------------------------------

  var storage = navigator.storage && navigator.storage.persist ? navigator.storage : null;
  var insecure = !window.isSecureContext;
  var STORAGE_TEXT = {
    insecure: '此页面不是通过安全地址打开的，浏览器不为它长期保存存档，也不能离线游玩。请用 localhost 或 https 地址打开游戏。',
    unsupported: '这个浏览器不能长期保留存档，空间不足时可能清除它。请定期导出存档。',
    persisted: '浏览器会长期保留存档，不会因空间不足而清除。',
    'not-persisted': '浏览器在空间不足时可能清除存档。把游戏添加到主屏幕，或在浏览器设置里允许本站保存数据，可以避免；也请定期导出存档。',
  };
  function showStorage(state) {
    Module.canglanStorage = state;
    $('storage-state').textContent = STORAGE_TEXT[state];
  }
  function readStorage() {
    if (insecure) return showStorage('insecure');
    if (!storage) return showStorage('unsupported');
    storage.persisted().then(function (p) { showStorage(p ? 'persisted' : 'not-persisted'); },
                             function () { showStorage('unsupported'); });
  }
  // Asked once the player has signed in: a browser grants it more readily to a site in use, and
  // its answer (which may be no) is what the sheet shows.
  function askPersist() {
    if (insecure || !storage) return readStorage();
    storage.persisted().then(function (p) { return p || storage.persist(); })
      .then(function (p) { showStorage(p ? 'persisted' : 'not-persisted'); }, function () { showStorage('unsupported'); });
  }

  // Said once: what a page that is not a secure context goes without, and how to get it.
  var TOLD = 'canglan-insecure-told';
  function noticeInsecure() {
    var told = false;
    try { told = localStorage.getItem(TOLD) === '1'; } catch (e) {}
    if (!insecure || told || params.has('script')) return;
    $('notice-text').textContent = '这个页面是通过普通 http 地址从其他设备打开的，浏览器因此不提供：离线游玩、长期保留存档、' +
      '防止两个标签页同时游戏。在本机用 http://localhost 打开，或把游戏放到 https 网站上，就都有了。';
    $('notice').hidden = false;
    $('notice-ok').addEventListener('click', function () {
      $('notice').hidden = true;
      try { localStorage.setItem(TOLD, '1'); } catch (e) {}
    });
  }

  // --- The settings sheet ---------------------------------------------------------------------

  function openSheet() {
    readStorage();
    $('import-box').hidden = true;
    $('export-text').hidden = true;
    $('sheet').hidden = false;
  }
  function closeSheet() {
    $('sheet').hidden = true;
    $('save-file').value = '';
  }
  function stamp() {
    var d = new Date(), two = function (n) { return (n < 10 ? '0' : '') + n; };
    return d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' + two(d.getHours()) + two(d.getMinutes());
  }
  function download(text, summary) {
    Module.canglanLastExport = text;
    var url = URL.createObjectURL(new Blob([text], {type: 'application/json'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = '苍岚盟誓-存档-' + stamp() + '.json';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    var t = $('export-text');
    t.textContent = '已导出：\n' + summary;
    t.style.whiteSpace = 'pre-line';
    t.hidden = false;
  }
  // A file larger than this is no save of ours; the game says so without reading it all.
  var MAX_SAVE_BYTES = 16 << 20;
  // The text on the heap, not the stack, which holds far less than a file may.
  function check(text) {
    var n = Module.lengthBytesUTF8(text) + 1, p = Module._malloc(n);
    Module.stringToUTF8(text, p, n);
    Module._canglan_save_check(p);
    Module._free(p);
  }
  function pick(file) {
    if (!file || !ready) return;
    (file.size > MAX_SAVE_BYTES ? Promise.resolve('') : file.text()).then(check, function () { check(''); });
  }
  function checked(ok, text) {
    var box = $('import-box');
    box.classList.toggle('refused', !ok);
    $('import-text').textContent = ok ? '这个存档里有：\n' + text : text;
    $('import-warning').hidden = !ok;
    $('import-confirm').hidden = !ok;
    $('import-cancel').textContent = ok ? '取消' : '知道了';
    box.hidden = false;
  }
  function imported(ok) {
    if (!ok) {
      checked(false, '存档没能写入，请再试一次。');
      return;
    }
    $('import-text').textContent = '导入成功，正在用这个存档重新开始…';
    $('import-confirm').hidden = true;
    $('import-cancel').hidden = true;
    location.reload();
  }
  $('sheet-close').addEventListener('click', closeSheet);
  $('save-export').addEventListener('click', function () { if (ready) Module._canglan_save_export(); });
  $('save-import').addEventListener('click', function () { $('save-file').click(); });
  $('save-file').addEventListener('change', function (e) { pick(e.target.files[0]); });
  $('import-confirm').addEventListener('click', function () { if (ready) Module._canglan_save_import(); });
  $('import-cancel').addEventListener('click', function () {
    $('import-box').hidden = true;
    $('save-file').value = '';
  });

  // --- A phone held sideways ------------------------------------------------------------------

  // A touch screen too short for the portrait canvas: the game waits, paused, until it is upright.
  var sideways = window.matchMedia('(orientation: landscape) and (max-height: 600px) and (pointer: coarse)');
  function turn() {
    $('turn').hidden = !sideways.matches;
    if (ready) Module._canglan_set_paused(sideways.matches ? 1 : 0);
  }
  if (sideways.addEventListener) sideways.addEventListener('change', turn); else sideways.addListener(turn);

  window.Module = {
    arguments: args,
    canvas: $('canvas'),
    canglanCanvasContext: params.get('canvas'),
    print: function (line) { console.log(line); },
    printErr: function (line) { console.error(line); },
    // A scripted run says when what it saved by frame F has reached IndexedDB: "@@saved F".
    onCanglanSaved: params.has('script') ? function (frame, ok) { console.log('@@saved ' + frame + (ok ? '' : ' failed')); } : null,
    onRuntimeInitialized: function () {
      var s = $('status');
      if (s) s.remove();
      ready = true;
      turn();
    },
    canglanPage: {
      started: turn,
      openSheet: openSheet,
      askPersist: askPersist,
      download: download,
      checked: checked,
      imported: imported,
      elsewhere: function (on) {
        $('elsewhere').hidden = !on;
        var s = $('status');
        if (s) s.hidden = on;
      },
    },
  };
  turn();
  noticeInsecure();

  // Scripted runs are tests: they never install the worker themselves.
  if ('serviceWorker' in navigator && !params.has('script')) {
    window.addEventListener('load', function () {
      var had = !!navigator.serviceWorker.controller;
      navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).then(function (reg) {
        // A new build kept in the background while this one plays: it starts at the next launch.
        reg.addEventListener('updatefound', function () {
          var w = reg.installing;
          if (!w || !had) return;
          w.addEventListener('statechange', function () {
            if (w.state === 'activated') toast('新版本已下载，下次打开游戏时生效');
          });
        });
      }).catch(function (e) {
        console.warn('canglan: no offline copy: ' + e);
      });
    });
  }
})();
