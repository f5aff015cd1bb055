// Keeps the game for play with or without a network, and starts it at once either way: the
// build's files are answered from the cache first, whatever the link is doing. A new build is
// fetched in the background (the browser checks this worker on each launch; its cache is named
// after the build) and takes over at the next launch; the page says when one has arrived.
var CACHE = 'canglan-@CANGLAN_WEB_BUILD@';
// Each file of the build with its SHA-256, so a copy of another build is never kept for this one.
var FILES = {
@CANGLAN_WEB_FILES@};

function hex(buf) {
  return Array.from(new Uint8Array(buf), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
}

// The file as this build has it: first the copy the page has just loaded, still in the browser's
// own cache (so the first visit fetches nothing twice), else the network's. Either must be this
// build's: a server caught halfway through an update fails the install, and the old build plays on.
function take(name, urls) {
  var tries = urls.map(function (u) { return [u, {cache: 'only-if-cached', mode: 'same-origin'}]; });
  tries.push([urls[urls.length - 1], {cache: 'no-cache'}]);
  var next = function (i) {
    if (i >= tries.length) return Promise.reject(new Error(name + ' of this build is not on the server'));
    return fetch(tries[i][0], tries[i][1]).then(function (r) {
      if (!r.ok) return next(i + 1);
      return r.clone().arrayBuffer().then(function (b) { return crypto.subtle.digest('SHA-256', b); }).then(function (h) {
        return hex(h) === FILES[name] ? r : next(i + 1);
      });
    }, function () { return next(i + 1); });
  };
  return next(0);
}

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) {
    return Promise.all(Object.keys(FILES).map(function (name) {
      // The page itself is loaded as ./ or as index.html: whichever the browser holds.
      var index = name === 'index.html';
      return take(name, index ? ['./', name] : [name]).then(function (r) {
        return index ? Promise.all([c.put(name, r.clone()), c.put('./', r)]) : c.put(name, r);
      });
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== CACHE; }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (e) {
  var url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  // The address's parameters (a script, a seed) are the game's, not another file.
  e.respondWith(caches.open(CACHE).then(function (c) {
    return c.match(e.request, {ignoreSearch: true});
  }).then(function (hit) {
    return hit || fetch(e.request);
  }));
});
