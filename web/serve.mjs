// A small static server for build-web/: node web/serve.mjs DIR [PORT] [HOST]. Right types for the
// program and the manifest, the build's pre-compressed copies where the browser takes them, and
// nothing cached by the browser beyond what the service worker keeps, so a rebuilt game is what
// the next launch gets. Also imported by the browser test.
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
// Best first; each copy sits beside its file (web/compress.mjs makes them).
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

async function isFile(p) {
  try {
    return (await stat(p)).isFile();
  } catch {
    return false;
  }
}

// {isolated: true} makes the page cross-origin isolated, which gives it the browser's fine timer
// (5 µs steps instead of 100 µs): for measuring, not needed to play. onSent(path, status, bytes)
// hears of every answer; while server.stalled is true, requests are taken and never answered
// (a link that has stopped moving). Both for the browser test.
export function serve(dir, port = 8080, host = '127.0.0.1', {isolated = false, onSent = null} = {}) {
  const root = resolve(dir);
  const extra = isolated ? {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'} : {};
  // Scripts come in the address: room for long ones.
  const server = createServer({maxHeaderSize: 1 << 20}, async (req, res) => {
    if (server.stalled) return;
    let path = req.url;
    const answer = (status, headers, body) => {
      res.writeHead(status, headers).end(body);
      onSent?.(path, status, body ? body.length : 0);
    };
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(root, path));
      if (!file.startsWith(root + sep) || !SERVED.has(extname(file)) || !(await isFile(file))) {
        answer(404, {}, 'not found');
        return;
      }
      const accepted = String(req.headers['accept-encoding'] || '').split(',').map((e) => e.trim().split(';')[0]);
      let body = file, encoding = null;
      for (const [name, suffix] of ENCODINGS) {
        if (accepted.includes(name) && (await isFile(file + suffix))) {
          body = file + suffix;
          encoding = name;
          break;
        }
      }
      // Revalidated at every use (no-cache), so a copy the browser holds costs a 304, not the file.
      const st = await stat(body);
      const tag = `"${st.size}-${Math.floor(st.mtimeMs)}${encoding ? '-' + encoding : ''}"`;
      const headers = {'Content-Type': TYPES[extname(file)], 'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding', 'ETag': tag,
                       ...(encoding ? {'Content-Encoding': encoding} : {}), ...extra};
      if (req.headers['if-none-match'] === tag) {
        answer(304, headers);
        return;
      }
      const data = await readFile(body);
      answer(200, {...headers, 'Content-Length': data.length}, req.method === 'HEAD' ? undefined : data);
    } catch {
      answer(404, {}, 'not found');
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
