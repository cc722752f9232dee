// Publishes a site's files as the build publishes them (web/publish_site.cmake), a day old, as the
// browser's HTTP cache would keep them for hours.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

export const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export function publish(from, to, template = `${source}/web/sw.js`) {
  execFileSync('cmake', [
    `-DFILES=${from}`, `-DNAMES=${fs.readdirSync(from).join()}`, `-DSITE=${to}`,
    `-DTEMPLATE=${template}`, '-P', `${source}/web/publish_site.cmake`
  ]);
  const dayAgo = new Date(Date.now() - 86400000);
  for (const file of fs.readdirSync(to)) fs.utimesSync(path.join(to, file), dayAgo, dayAgo);
  return to;
}
