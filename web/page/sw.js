// Keeps the game for offline play: everything it needs is cached at install, and every request is
// answered from the network when there is one (so a new build arrives at once) and from the cache
// when there is none. The cache's name changes with each build, so an old build is dropped.
var CACHE = 'canglan-@CANGLAN_WEB_BUILD@';
var FILES = ['./', 'index.html', 'page.js', 'canglan.js', 'canglan.wasm', 'manifest.webmanifest',
             'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () {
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
  e.respondWith(fetch(e.request).then(function (r) {
    if (r.ok) {
      var copy = r.clone();
      caches.open(CACHE).then(function (c) { c.put(e.request, copy); });
    }
    return r;
  }).catch(function () {
    return caches.match(e.request, {ignoreSearch: true});
  }));
});
