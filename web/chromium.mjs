// The browser the benches and tests drive: CANGLAN_CHROMIUM, or the first Chromium on PATH (the
// one Debian's package installs), never one a tool downloads.
import {existsSync} from 'node:fs';
import {delimiter, join} from 'node:path';

export function findChromium() {
  if (process.env.CANGLAN_CHROMIUM) return process.env.CANGLAN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on PATH (tools/setup.sh installs it)');
}
