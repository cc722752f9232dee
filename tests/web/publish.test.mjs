// Publishing the site leaves nothing of an earlier build in it, and a build that changes only the
// worker gets a cache of its own.
// Usage: BEZIER2D_FILES=build-web/site-files node --test tests/web/publish.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {publish, source} from './site.mjs';

test('the site holds its build\'s files only; a new worker, a new cache', t => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bezier2d-publish-'));
  t.after(() => fs.rmSync(work, {recursive: true}));
  const target = path.join(work, 'site'), stale = path.join(target, 'stale.txt');
  const worker = () => fs.readFileSync(path.join(target, 'sw.js'), 'utf8');
  const cacheOf = template => publish(process.env.BEZIER2D_FILES, target, template) &&
      worker().match(/const CACHE = SCOPE \+ '(\w+)'/)[1];
  fs.mkdirSync(target);
  fs.writeFileSync(stale, 'left by an earlier build');
  const first = cacheOf();
  assert.ok(!fs.existsSync(stale) && !worker().includes('stale'), 'a stale file');
  const template = path.join(work, 'sw-next.js');
  fs.writeFileSync(template, fs.readFileSync(`${source}/web/sw.js`, 'utf8') + '// the next one\n');
  assert.notEqual(cacheOf(template), first, 'the same cache for another worker');
});
