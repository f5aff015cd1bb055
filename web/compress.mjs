// Pre-compressed copies of the page's files for the server to send (FILE.br and FILE.gz beside
// FILE), made once per build at the best settings instead of on every request:
//   node web/compress.mjs DIR FILE...
// A copy newer than its file is kept.
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';
import {readFileSync, statSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const [dir, ...files] = process.argv.slice(2);
const newer = (a, b) => { try { return statSync(a).mtimeMs >= statSync(b).mtimeMs; } catch { return false; } };
for (const name of files) {
  const file = join(dir, name);
  let data = null;
  const make = (suffix, pack) => {
    if (newer(file + suffix, file)) return;
    data ??= readFileSync(file);
    writeFileSync(file + suffix, pack(data));
  };
  make('.br', (d) => brotliCompressSync(d, {params: {[constants.BROTLI_PARAM_QUALITY]: 11,
                                                     [constants.BROTLI_PARAM_SIZE_HINT]: d.length}}));
  make('.gz', (d) => gzipSync(d, {level: 9}));
}
