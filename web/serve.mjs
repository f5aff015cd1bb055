// A small static server for build-web/: node web/serve.mjs DIR [PORT] [HOST]. Right types for the
// program and the manifest, nothing cached by the browser beyond what the service worker keeps, so
// a rebuilt game is what the next load gets. Also imported by the browser test.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {networkInterfaces} from 'node:os';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
};
// Only what the page is made of: build-web/ also holds the build's own files.
const SERVED = new Set(['.html', '.js', '.wasm', '.webmanifest', '.png']);

// {isolated: true} makes the page cross-origin isolated, which gives it the browser's fine timer
// (5 µs steps instead of 100 µs): for measuring, not needed to play.
export function serve(dir, port = 8080, host = '127.0.0.1', {isolated = false} = {}) {
  const root = resolve(dir);
  const extra = isolated ? {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'} : {};
  // Scripts come in the address: room for long ones.
  const server = createServer({maxHeaderSize: 1 << 20}, async (req, res) => {
    try {
      let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(root, path));
      if (!file.startsWith(root + sep) || !SERVED.has(extname(file)) || !(await stat(file)).isFile()) {
        res.writeHead(404).end('not found');
        return;
      }
      res.writeHead(200, {'Content-Type': TYPES[extname(file)], 'Cache-Control': 'no-cache', ...extra});
      res.end(req.method === 'HEAD' ? undefined : await readFile(file));
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir = 'build-web', port = '8080', host = '0.0.0.0'] = process.argv.slice(2);
  const server = await serve(dir, Number(port), host);
  const p = server.address().port;
  console.log(`苍岚盟誓 on http://localhost:${p}/ (Ctrl-C stops)`);
  if (host === '0.0.0.0')
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`  on this network: http://${a.address}:${p}/`);
}
