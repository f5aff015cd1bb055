// The page around the game: the address's parameters as the game's arguments, console output,
// and the service worker that keeps the game for play without a network.
//   index.html?script=TEXT&seed=N&clock=T   runs TEXT as a script, as `canglan --headless --script`
//   &stats=1    keeps the per-frame timing (Module.canglanFrameStats when the script ends)
//   &scale=S    draws at render scale S instead of the screen's density
(function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  ['script', 'seed', 'clock', 'stats', 'scale'].forEach(function (k) {
    if (params.has(k)) args.push('--' + k, params.get(k));
  });
  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: function (line) { console.log(line); },
    printErr: function (line) { console.error(line); },
    // A scripted run says when what it saved by frame F has reached IndexedDB: "@@saved F".
    onCanglanSaved: params.has('script') ? function (frame, ok) { console.log('@@saved ' + frame + (ok ? '' : ' failed')); } : null,
    onRuntimeInitialized: function () {
      var s = document.getElementById('status');
      if (s) s.remove();
    },
  };
  // Scripted runs are tests: they use the network's copy, never an older cached one.
  if ('serviceWorker' in navigator && !params.has('script')) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('canglan: no offline copy: ' + e);
      });
    });
  }
})();
