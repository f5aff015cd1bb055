// The browser's side of the web backend: text through a 2D canvas, the picture onto the page's
// canvas, Web Audio, IndexedDB-backed saves, and the hidden field that brings up a phone's
// keyboard. The C++ side (platform/web/*.cpp) calls these by name; each keeps its state on
// Module.canglan so one page holds one game.
mergeInto(LibraryManager.library, {
  $canglanState: {},
  $canglanState__postset: "canglanState.text = null; canglanState.audio = null;",

  // --- Text -----------------------------------------------------------------------------------

  $canglanText__deps: ['$canglanState'],
  $canglanText: function () {
    if (canglanState.text) return canglanState.text;
    var canvas = document.createElement('canvas');
    canvas.width = 64;
    canvas.height = 64;
    var ctx = canvas.getContext('2d', {willReadFrequently: true});
    // The phone's own CJK fonts, the look players know from their other apps; the first is the
    // one the native build uses, so a desktop with it installed shows the very same glyphs.
    var family = (Module.canglanFontFamily ||
                  "'WenQuanYi Micro Hei', 'PingFang SC', 'Hiragino Sans GB', 'Noto Sans CJK SC', " +
                  "'Source Han Sans SC', 'Microsoft YaHei', 'Droid Sans Fallback', sans-serif");
    canglanState.text = {canvas: canvas, ctx: ctx, family: family, size: 0};
    return canglanState.text;
  },

  $canglanFont__deps: ['$canglanText'],
  $canglanFont: function (size) {
    var t = canglanText();
    if (t.size !== size) {
      t.ctx.font = size + 'px ' + t.family;
      t.size = size;
    }
    return t;
  },

  // Sizes are CSS pixels of the font, fractional at a render scale above 1.

  // Width of one line of UTF-8 text, in pixels.
  canglan_text_width__deps: ['$canglanFont'],
  canglan_text_width: function (ptr, len, size) {
    var t = canglanFont(size);
    return t.ctx.measureText(UTF8ToString(ptr, len)).width;
  },

  // How many leading code points of the text fit in `width` pixels.
  canglan_text_fit__deps: ['$canglanFont'],
  canglan_text_fit: function (ptr, len, size, width) {
    var t = canglanFont(size);
    var chars = Array.from(UTF8ToString(ptr, len));
    var lo = 0, hi = chars.length;
    while (lo < hi) {  // widths grow with the prefix: the longest prefix within the width
      var mid = (lo + hi + 1) >> 1;
      if (t.ctx.measureText(chars.slice(0, mid).join('')).width <= width) lo = mid; else hi = mid - 1;
    }
    return lo;
  },

  // Ascent and line height of the font at a size, into two ints.
  canglan_text_metrics__deps: ['$canglanFont'],
  canglan_text_metrics: function (size, out) {
    var t = canglanFont(size);
    var m = t.ctx.measureText('中Ag');
    var ascent = Math.ceil(m.fontBoundingBoxAscent || size * 0.88);
    var descent = Math.ceil(m.fontBoundingBoxDescent || size * 0.24);
    HEAP32[out >> 2] = ascent;
    HEAP32[(out >> 2) + 1] = ascent + descent;
  },

  // Lines (joined by '\n') rasterised into w×h coverage bytes at `out`, one line per lineHeight.
  canglan_text_raster__deps: ['$canglanFont'],
  canglan_text_raster: function (ptr, len, size, w, h, ascent, lineHeight, out) {
    var t = canglanFont(size);
    if (t.canvas.width < w || t.canvas.height < h) {
      t.canvas.width = Math.max(t.canvas.width, w);
      t.canvas.height = Math.max(t.canvas.height, h);
      t.size = 0;  // resizing a canvas resets its state
      t = canglanFont(size);
    }
    var ctx = t.ctx;
    ctx.clearRect(0, 0, w, h);
    ctx.fillStyle = '#000';
    ctx.textBaseline = 'alphabetic';
    var lines = UTF8ToString(ptr, len).split('\n');
    for (var i = 0; i < lines.length; ++i) ctx.fillText(lines[i], 0, ascent + i * lineHeight);
    var px = ctx.getImageData(0, 0, w, h).data;
    for (var k = 0, n = w * h; k < n; ++k) HEAPU8[out + k] = px[4 * k + 3];
  },

  // --- The picture ----------------------------------------------------------------------------

  // Where the picture goes. A worker's OffscreenCanvas first (the page's canvas handed over): the
  // browser's copy of the whole backing store each frame, and the putImageData, are then done off
  // the main thread, which only sends the changed rectangle. The page's own 2D context is the
  // fallback (no OffscreenCanvas or workers, or `canvas=2d` in the address). WebGL was measured
  // slower: a software compositor reads the whole drawing buffer back every frame.
  $canglanPresenter: function (c) {
    var plain = function () {
      var ctx = c.getContext('2d', {alpha: false});
      return {
        kind: '2d',
        resize: function (w, h) { c.width = w; c.height = h; },
        upload: function (ptr, w, h, x, y, cw, ch) {
          ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4), w, h), 0, 0, x, y, cw, ch);
        },
        read: function (w, h) { return Promise.resolve(ctx.getImageData(0, 0, w, h).data); },
      };
    };
    if (Module.canglanCanvasContext === '2d' || !c.transferControlToOffscreen || typeof Worker === 'undefined' ||
        typeof OffscreenCanvasRenderingContext2D === 'undefined') return plain();
    var worker;
    try {
      var code = "'use strict'; var ctx = null;" +
        'onmessage = function (e) {' +
        '  var m = e.data;' +
        '  if (m.canvas) { ctx = m.canvas.getContext("2d", {alpha: false}); return; }' +
        '  if (m.w) { ctx.canvas.width = m.w; ctx.canvas.height = m.h; }' +
        '  if (m.px) {' +
        '    ctx.putImageData(new ImageData(new Uint8ClampedArray(m.px, 0, m.cw * m.ch * 4), m.cw, m.ch), m.x, m.y);' +
        '    postMessage({back: m.px}, [m.px]);' +
        '  }' +
        '  if (m.read) { var d = ctx.getImageData(0, 0, ctx.canvas.width, ctx.canvas.height).data; postMessage(d, [d.buffer]); }' +
        '};';
      worker = new Worker(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
      var off = c.transferControlToOffscreen();
      worker.postMessage({canvas: off}, [off]);
    } catch (e) {
      if (worker) worker.terminate();
      return plain();
    }
    // The rectangles' buffers come back from the worker to be filled again: no new memory a frame.
    var reads = [], spare = [];
    worker.onmessage = function (e) {
      if (e.data.back) {
        if (spare.length < 3) spare.push(e.data.back);
      } else {
        reads.shift()(e.data);
      }
    };
    var buffer = function (bytes) {
      for (var i = 0; i < spare.length; ++i)
        if (spare[i].byteLength >= bytes) return spare.splice(i, 1)[0];
      if (spare.length) spare.shift();  // too small for today's rectangles
      return new ArrayBuffer(bytes);
    };
    var size = {w: c.width, h: c.height};
    return {
      kind: 'worker',
      resize: function (w, h) { size = {w: w, h: h}; worker.postMessage({w: w, h: h}); },
      upload: function (ptr, w, h, x, y, cw, ch) {
        var buf = buffer(cw * ch * 4), px = new Uint8Array(buf, 0, cw * ch * 4), row = cw * 4;
        if (cw === w) {
          px.set(HEAPU8.subarray(ptr + y * w * 4, ptr + (y + ch) * w * 4));
        } else {
          for (var r = 0; r < ch; ++r) {
            var from = ptr + ((y + r) * w + x) * 4;
            px.set(HEAPU8.subarray(from, from + row), r * row);
          }
        }
        worker.postMessage({px: buf, x: x, y: y, cw: cw, ch: ch}, [buf]);
      },
      read: function () {
        return new Promise(function (done) {
          reads.push(done);
          worker.postMessage({read: true});
        });
      },
      size: function () { return size; },
    };
  },

  // The RGBA picture onto the page's <canvas id="canvas">: the part (x, y, cw, ch) that changed,
  // or all of it when the canvas is new or the browser may have let its pixels go (a lost and
  // restored context, a page shown again).
  canglan_present__deps: ['$canglanPresenter'],
  canglan_present: function (ptr, w, h, x, y, cw, ch) {
    var c = Module.canglanCanvas;
    if (!c) {
      c = Module.canglanCanvas = document.getElementById('canvas');
      if (!c) return;
      var whole = function () { Module.canglanPresentWhole = true; };
      c.addEventListener('contextrestored', whole);
      document.addEventListener('visibilitychange', whole);
      Module.canglanPresentWhole = true;
      Module.canglanPresenter = canglanPresenter(c);
      Module.canglanCanvasKind = Module.canglanPresenter.kind;  // for tests and benches: 'worker' or '2d'
      // For the browser test: bytes of the page's canvas that are not the last frame drawn.
      Module.canglanPresentedDiffers = function () {
        var p = Module.canglanLastPresent;
        return Module.canglanPresenter.read(p.w, p.h).then(function (got) {
          var n = Math.abs(got.length - p.w * p.h * 4);
          for (var i = 0, e = Math.min(got.length, p.w * p.h * 4); i < e; ++i) n += got[i] !== HEAPU8[p.ptr + i] ? 1 : 0;
          return n;
        });
      };
      // The pixels the canvas is drawn with (a canvas handed to a worker keeps its first size).
      Module.canglanCanvasSize = function () { return Module.canglanDrawnSize; };
    }
    var p = Module.canglanPresenter;
    Module.canglanLastPresent = {ptr: ptr, w: w, h: h};
    var s = Module.canglanDrawnSize;
    if (!s || s.w !== w || s.h !== h) {
      p.resize(w, h);
      Module.canglanDrawnSize = {w: w, h: h};
      Module.canglanPresentWhole = true;
    }
    if (Module.canglanPresentWhole) {
      Module.canglanPresentWhole = false;
      p.upload(ptr, w, h, 0, 0, w, h);
    } else if (cw > 0 && ch > 0) {
      p.upload(ptr, w, h, x, y, cw, ch);
    } else {
      return;
    }
    Module.canglanPresents = (Module.canglanPresents || 0) + 1;  // pictures that changed, for tests and benches
  },

  // A script's `shot NAME`: the picture as a PNG data URL in Module.canglanShots[NAME], with the
  // boxes where text was drawn (x, y, w, h each) for comparisons that leave text out.
  canglan_shot__deps: ['$canglanState'],
  canglan_shot: function (name, ptr, w, h, boxes, boxCount) {
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.slice(ptr, ptr + w * h * 4).buffer), w, h), 0, 0);
    var rects = [];
    for (var i = 0; i < boxCount; ++i) rects.push(Array.from(HEAP32.subarray((boxes >> 2) + 4 * i, (boxes >> 2) + 4 * i + 4)));
    Module.canglanShots = Module.canglanShots || {};
    Module.canglanShots[UTF8ToString(name)] = {png: c.toDataURL('image/png'), text: rects};
  },

  // --- Sound ----------------------------------------------------------------------------------

  $canglanAudio__deps: ['$canglanState'],
  $canglanAudio: function () {
    if (canglanState.audio) return canglanState.audio;
    var AC = window.AudioContext || window.webkitAudioContext;
    var a = {ctx: null, master: null, buffers: {}, voices: {}, masterGain: 1};
    if (AC) {
      try {
        a.ctx = new AC();
        a.master = a.ctx.createGain();
        a.master.connect(a.ctx.destination);
      } catch (e) {
        a.ctx = null;
      }
    }
    // The page is silent while it is hidden or frozen, or held sideways (the game paused): the
    // context is suspended, and only one that was running then is resumed once none of those
    // holds (one still waiting for a gesture goes on waiting for it).
    var away = {}, wasRunning = false;
    var silent = function () { return Object.keys(away).length > 0; };
    a.away = function (why, on) {
      var before = silent();
      if (on) away[why] = true; else delete away[why];
      if (!a.ctx || before === silent()) return;
      if (before) {
        if (wasRunning) a.ctx.resume();
        return;
      }
      wasRunning = a.ctx.state === 'running';
      a.ctx.suspend();
    };
    // Browsers start sound only from a player's gesture: the first touch, click or key does it.
    var resume = function () {
      if (a.ctx && a.ctx.state !== 'running' && !silent()) a.ctx.resume();
    };
    ['touchend', 'mousedown', 'keydown'].forEach(function (e) { window.addEventListener(e, resume, true); });
    var leave = function () { a.away('hidden', true); };
    var back = function () {
      if (document.visibilityState !== 'hidden') a.away('hidden', false);
    };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') leave(); else back();
    });
    document.addEventListener('freeze', leave);
    document.addEventListener('resume', back);
    window.addEventListener('pagehide', leave);
    window.addEventListener('pageshow', back);
    if (document.visibilityState === 'hidden') leave();
    if (canglanState.sideways) a.away('sideways', true);
    // For the browser test: the context's state ('running', 'suspended'), or 'none'.
    Module.canglanAudioState = function () { return a.ctx ? a.ctx.state : 'none'; };
    canglanState.audio = a;
    return a;
  },

  // The game is paused for a phone held sideways (1) or goes on upright (0): silent meanwhile.
  canglan_audio_sideways__deps: ['$canglanState'],
  canglan_audio_sideways: function (on) {
    canglanState.sideways = !!on;
    if (canglanState.audio) canglanState.audio.away('sideways', !!on);
  },

  // A stream's samples (mono int16) made a buffer once, under its id.
  canglan_audio_buffer__deps: ['$canglanAudio'],
  canglan_audio_buffer: function (id, samples, count, rate) {
    var a = canglanAudio();
    if (!a.ctx || count <= 0) return 0;
    var b = a.ctx.createBuffer(1, count, rate);
    var ch = b.getChannelData(0);
    var src = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    for (var i = 0; i < count; ++i) ch[i] = src[i] / 32768;
    a.buffers[id] = b;
    return 1;
  },

  canglan_audio_drop__deps: ['$canglanAudio'],
  canglan_audio_drop: function (id) {
    delete canglanAudio().buffers[id];
  },

  canglan_audio_play__deps: ['$canglanAudio'],
  canglan_audio_play: function (voice, id, gain, loop) {
    var a = canglanAudio();
    var b = a.buffers[id];
    if (!a.ctx || !b) return 0;
    var src = a.ctx.createBufferSource();
    src.buffer = b;
    src.loop = !!loop;
    var g = a.ctx.createGain();
    g.gain.value = gain;
    src.connect(g);
    g.connect(a.master);
    var v = {src: src, gain: g, playing: true};
    src.onended = function () { v.playing = false; delete a.voices[voice]; };
    a.voices[voice] = v;
    src.start();
    return 1;
  },

  canglan_audio_stop__deps: ['$canglanAudio'],
  canglan_audio_stop: function (voice) {
    var a = canglanAudio();
    var v = a.voices[voice];
    if (!v) return;
    v.playing = false;
    delete a.voices[voice];
    try { v.src.stop(); } catch (e) {}
  },

  canglan_audio_playing__deps: ['$canglanAudio'],
  canglan_audio_playing: function (voice) {
    var v = canglanAudio().voices[voice];
    return v && v.playing ? 1 : 0;
  },

  canglan_audio_master__deps: ['$canglanAudio'],
  canglan_audio_master: function (gain) {
    var a = canglanAudio();
    if (a.master) a.master.gain.value = gain;
  },

  // --- Saves ----------------------------------------------------------------------------------

  // Mounts IndexedDB at `dir`, reads what it holds, then calls canglan_saves_loaded(ok).
  // One game plays on one save: the page holds a lock (Web Locks, one per origin) for as long as
  // it lives, and a second tab of the game waits for it, saying so (Module.canglanPage.elsewhere),
  // instead of playing over the first tab's saves. Where the browser has no locks (a page that is
  // not a secure context) the game starts without one.
  canglan_saves_mount__deps: ['$canglanState', '$FS', '$IDBFS'],
  canglan_saves_mount: function (dirPtr) {
    var dir = UTF8ToString(dirPtr);
    var done = function (ok) { Module['_canglan_saves_loaded'](ok ? 1 : 0); };
    var page = function (name, arg) {
      if (Module.canglanPage && Module.canglanPage[name]) Module.canglanPage[name](arg);
    };
    var mount = function () {
      try {
        FS.mkdir(dir);
        FS.mount(IDBFS, {}, dir);
      } catch (e) {
        console.error('canglan: cannot mount the save directory: ' + e);
        setTimeout(function () { done(false); });
        return;
      }
      canglanState.saves = {busy: false, again: false, asked: 0};
      FS.syncfs(true, function (err) {
        if (err) console.error('canglan: cannot read the saves from IndexedDB: ' + err);
        done(!err);
      });
    };
    var locks = navigator.locks;
    if (!locks || !locks.request) {
      mount();
      return;
    }
    var held = function () {
      mount();
      return new Promise(function () {});  // released when the page goes
    };
    locks.request('canglan-game', {ifAvailable: true}, function (lock) {
      if (lock) return held();
      console.log('canglan: the game is open in another tab; waiting for it to close');
      page('elsewhere', true);
      locks.request('canglan-game', function () {
        page('elsewhere', false);
        return held();
      });
      return null;
    });
  },

  // Writes the directory into IndexedDB (one transaction: every changed file or none). A sync
  // asked for while one runs is done once after it, with whatever is newest then. `frame` is the
  // game's frame count when it was asked for: once it is done, what the game had saved by then is
  // in IndexedDB (Module.onCanglanSaved hears of it).
  $canglanSync__deps: ['$canglanState', '$FS'],
  $canglanSync: function () {
    var s = canglanState.saves;
    if (s.busy) {
      s.again = true;
      return;
    }
    s.busy = true;
    var frame = s.asked;
    FS.syncfs(false, function (err) {
      s.busy = false;
      if (err) console.error('canglan: cannot write the saves to IndexedDB: ' + err);
      if (Module.onCanglanSaved) Module.onCanglanSaved(frame, !err);
      if (s.again) {
        s.again = false;
        canglanSync();
      } else if (s.idle) {
        var idle = s.idle;
        s.idle = null;
        idle();
      }
    });
  },

  canglan_saves_sync__deps: ['$canglanSync', '$canglanState'],
  canglan_saves_sync: function (frame) {
    var s = canglanState.saves;
    if (!s) return;
    s.asked = Math.max(s.asked, frame);
    canglanSync();
  },

  // --- The save in the player's hand, and the storage the browser keeps -----------------------

  // The page's own settings sheet (page.js), opened from the game's settings panel.
  canglan_sheet_open: function () {
    if (Module.canglanPage) Module.canglanPage.openSheet();
  },

  // Signed in: the browser is asked once to keep the saves through a shortage of space.
  canglan_storage_persist: function () {
    if (Module.canglanPage) Module.canglanPage.askPersist();
  },

  // The whole save as a file for the player to keep.
  canglan_save_download: function (text, summary) {
    if (Module.canglanPage) Module.canglanPage.download(UTF8ToString(text), UTF8ToString(summary));
  },

  // What a picked file holds (ok) or why it was refused.
  canglan_import_checked: function (ok, text) {
    if (Module.canglanPage) Module.canglanPage.checked(!!ok, UTF8ToString(text));
  },

  // The import is in the folder: once it has reached IndexedDB the page starts again with it.
  canglan_import_done__deps: ['$canglanState'],
  canglan_import_done: function (ok) {
    var s = canglanState.saves;
    var after = function () { if (Module.canglanPage) Module.canglanPage.imported(!!ok); };
    if (s && (s.busy || s.again)) s.idle = after;
    else after();
  },

  // --- The page -------------------------------------------------------------------------------

  // Listeners for what a phone does to a page: hidden or closed (save now), the back gesture
  // (history), and the hidden field that brings up the keyboard for a text entry. The page's own
  // views hear that the game is there (a phone already held sideways pauses it at once).
  canglan_page_listen: function () {
    if (Module.canglanPage && Module.canglanPage.started) Module.canglanPage.started();
    var hidden = function () { Module['_canglan_page_hidden'](); };
    var shown = function () { Module['_canglan_page_shown'](); };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') hidden(); else shown();
    });
    window.addEventListener('pagehide', hidden);
    window.addEventListener('pageshow', shown);
    // The back gesture walks the history: one extra entry, put back each time it is used.
    if (window.history && history.pushState) {
      history.pushState({canglan: 1}, '');
      window.addEventListener('popstate', function () {
        Module['_canglan_back']();
        history.pushState({canglan: 1}, '');
      });
    }
    window.addEventListener('keydown', function (e) {
      if (e.key === 'Escape') {
        Module['_canglan_back']();
        e.preventDefault();
      }
    });
    var input = document.getElementById('text-input');
    if (!input) return;
    // Two blanks stay in the field: fewer after an edit are backspaces, more are typed text.
    var pad = '  ';
    var reset = function () { input.value = pad; input.setSelectionRange(pad.length, pad.length); };
    var send = function (s) {
      var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
      stringToUTF8(s, p, n);
      Module['_canglan_text_input'](p);
      _free(p);
    };
    var composing = false;
    input.addEventListener('compositionstart', function () { composing = true; });
    input.addEventListener('compositionend', function () { composing = false; take(); });
    var take = function () {
      if (composing) return;
      var v = input.value;
      if (v.length < pad.length) {
        for (var i = v.length; i < pad.length; ++i) Module['_canglan_backspace']();
      } else if (v.length > pad.length) {
        send(v.slice(pad.length));
      }
      reset();
    };
    input.addEventListener('input', take);
    input.addEventListener('keydown', function (e) {
      if (e.key === 'Enter') input.blur();
    });
    reset();
  },

  // Focus (or leave) the hidden field: called inside the touch that focused a text entry, so the
  // phone shows its keyboard.
  canglan_keyboard: function (show) {
    var input = document.getElementById('text-input');
    if (!input) return;
    if (show && document.activeElement !== input) input.focus();
    if (!show && document.activeElement === input) input.blur();
  },

  // The tree's per-frame timing ("FRAME WORK_US [DRAW_US]" lines, as `canglan --stats` writes
  // them), handed over when the run ends.
  canglan_frame_stats: function (text) {
    Module.canglanFrameStats = UTF8ToString(text);
  },

  // Lines of a script run's output, in one console message.
  canglan_console: function (text) {
    console.log(UTF8ToString(text));
  },

  // A script run is over: its exit status, and the frames its frame and second lines ran with the
  // time they took (the game's work, without drawing), for the page and its tests. Told once the
  // saves have reached IndexedDB, so "done" means kept.
  canglan_script_done__deps: ['$canglanState'],
  canglan_script_done: function (status, frames, workMs) {
    var s = canglanState.saves;
    if (s && (s.busy || s.again)) {
      s.idle = function () { _canglan_script_done(status, frames, workMs); };
      return;
    }
    Module.canglanExit = status;
    Module.canglanWork = {frames: frames, ms: workMs};
    if (Module.onCanglanScriptDone) Module.onCanglanScriptDone(status);
  },
});
