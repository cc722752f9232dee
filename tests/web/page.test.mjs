// The web page in one browser engine, checked as a person sees and hears it, on desktop and as a
// phone (390 x 844 CSS pixels at three device pixels each, with touch, where the engine can
// emulate them), each check in a browser context of its own. Most run on a clock the test freezes
// and steps, frame by frame. Throughout, under the page's strict policy, the page must report no
// error, warning or policy violation, except where a check makes it fail. What an engine's driver
// cannot do is skipped, with the reason. The site is served over HTTP from a copy with the test's
// hook (in_page.mjs) as the page's first script, published as the build publishes it.
// Without an engine, it checks the publishing of the site alone, with no browser.
// Usage: [BEZIER2D_ENGINE=chromium|firefox|webkit] BEZIER2D_FILES=build-web/site-files \
//          node --test [--test-name-pattern=PATTERN] tests/web/page.test.mjs
// (Firefox and WebKit under tests/with-xvfb.)
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import {once} from 'node:events';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import {after, before, test} from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';
import {fileURLToPath} from 'node:url';

import {closeShared, frameCost, launch, serve} from '../../script/browsers.mjs';

import * as inPage from './in_page.mjs';

const engine = process.env.BEZIER2D_ENGINE;  // none: the publishing alone
const built = process.env.BEZIER2D_FILES;    // the site's files, before they are published
const CAPTION =
    "Example of infinite generation of 2D Bezier curves using De Casteljau's algorithm.";
// The canvas's name, and its description.
const CURVES = 'Three Bezier curves easing toward new random targets';
const HINT = 'Space, tap or click: new curves';
const REDUCED = 'Paused, as the system asks for reduced motion';
// The window's background, 0.1, 0.57, 0.8, in bytes.
const BACKGROUND = [26, 145, 204];
const axe = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The site's files as built, with the hook, published as the build publishes them, a day old (as
// the browser's HTTP cache would keep them for hours); copied afresh for a check that changes it.
let work, files, site, server;
const publish = (from, to, template = `${source}/web/sw.js`) => {
  execFileSync('cmake', [
    `-DFILES=${from}`, `-DNAMES=${fs.readdirSync(from).join()}`, `-DSITE=${to}`,
    `-DTEMPLATE=${template}`, '-P', `${source}/web/publish_site.cmake`
  ]);
  const dayAgo = new Date(Date.now() - 86400000);
  for (const file of fs.readdirSync(to)) fs.utimesSync(path.join(to, file), dayAgo, dayAgo);
  return to;
};
const copySite = (name, from = site) => {
  fs.cpSync(from, path.join(work, name), {recursive: true, preserveTimestamps: true});
  return path.join(work, name);
};
before(async () => {
  assert.ok(built, 'BEZIER2D_FILES names no site files');
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'bezier2d-'));
  files = copySite('files', built);
  fs.writeFileSync(path.join(files, 'test-hook.js'), `(${inPage.hook})();`);
  const index = path.join(files, 'index.html'), hook = '<head><script src="test-hook.js"></script>';
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', hook));
  site = publish(files, path.join(work, 'site'));
  server = await serve(site);
});
after(async () => {
  await closeShared();
  server?.close();
  if (work) fs.rmSync(work, {recursive: true});
});
const urlOf = host => `http://127.0.0.1:${host.address().port}/`;

// A check: `body` gets the page in a browser context of its own (or, `alone`, a browser of its
// own), which must have reported nothing when the check ends (unless `failing`): a desktop's
// window, or a phone's; started at `query` if one is given (what its first frame drew is `drawn`);
// `accessible`, with a screen reader's ears on the browser.
function check(name, body, {reducedMotion, failing, alone, phone, query, accessible} = {}) {
  if (!engine) return;
  test(name, async t => {
    // (WebKitGTK tells a screen reader nothing of live regions.)
    const told = accessible && engine != 'webkit' ? await listen(t) : null;
    const page = await open(t, told, {reducedMotion, shared: !alone, accessible}, failing);
    await (phone ? page.viewport(390, 844, 3, true) : page.viewport(1000, 700));
    if (query !== undefined) page.drawn = await page.start(query);
    await body(page, t);
    if (!failing) assert.deepEqual([...page.messages, ...await page.noted()], [], 'reported');
    // What the focused object's description said is not said again.
    assert.deepEqual(told?.filter(said => said.startsWith('described again')) ?? [], [], 'told');
    if (page.skipped) t.skip(page.skipped);
  });
}

// What the browsers tell a screen reader from now on (told.py), as it is told.
async function listen(t) {
  const told = [], ears = spawn('/usr/bin/python3', [path.join(source, 'tests/web/told.py')]);
  t.after(() => ears.kill());
  const lines = readline.createInterface({input: ears.stdout});
  lines.on('line', line => told.push(JSON.parse(line)));
  const signal = AbortSignal.timeout(10000);
  await once(lines, 'line', {signal}).catch(() => assert.fail('told.py did not listen in 10 s'));
  return told;
}

// The browser, with helpers that act on its page.
async function open(t, told, wishes, failing) {
  const browser = await launch(engine, wishes);
  t.after(() => browser.close());
  // Why a page that stops with an uncaught error cannot come to what is waited for.
  const wait = browser.until,
        stopped = async () =>
            !failing && (await page.noted()).filter(noted => noted.startsWith('uncaught')).join();
  const page = Object.assign(browser, {
    text: id => browser.run(id => document.getElementById(id).textContent, id),
    // What the page noted (nothing, on a browser's own error page).
    noted: () => browser.run(
        () =>
            JSON.parse((location.protocol.startsWith('http') && sessionStorage.problems) || '[]')),
    look: drawn => browser.run(inPage.look, drawn, BACKGROUND),
    layout: () => browser.run(inPage.layout),
    step: (frames, ms) => browser.run((frames, ms) => stepFrames(frames, ms), frames, ms),
    clock: () => browser.run(() => performance.now() - glut.startTime),
    // Waits as the browser does, but fails at once where the page stopped, unless made to fail.
    until: (what, check, seconds) => wait(what, check, seconds, stopped),
    // Loads the page (on the real clock unless the query says ?frozen) and waits for its first
    // frame: on a frozen clock, the test runs it (after `beforeFirstFrame`), and answers what it
    // drew.
    start: async (query = '', host = server, beforeFirstFrame = null) => {
      await browser.load(urlOf(host) + query);
      if (!query.includes('frozen'))
        return page.until('the caption', async () => await page.text('caption') == CAPTION);
      await page.until('the program', () => browser.run(() => window.glut?.frameRequested));
      await beforeFirstFrame?.();
      return page.step(1, 100);
    },
    // What a screen reader has been told, in order (told.py), where one can listen.
    told,
    hears: (what, phrase) => told ?
        page.until(
            `${what}: "${phrase}" heard`, () => told.find(said => said.includes(phrase)), 15) :
        void (page.skipped = `${engine}: what a screen reader is told, not checked`),
    // Presses space, or taps, clicks or pinches the middle of the canvas, on the frozen clock: the
    // picture changes at the next frame, and the program gets one press; a pinch changes nothing.
    press: async kind => {
      const before = await page.look(), shown = await page.layout(), pinch = kind == 'pinch';
      await browser.run(inPage.countPresses);
      const middle = [shown.x + shown.width / 2, shown.y + shown.height / 2];
      await (kind == 'space' ? browser.key('Space') : page[kind](...middle));
      await sleep(300);  // long enough for a mouse click made up after a tap, and a page to scroll
      await page.step(1, 100);
      const changed = (await page.look()).digest != before.digest;
      assert.equal(changed, !pinch, `${kind}: the picture changed, or not`);
      assert.equal(await browser.run(() => presses), pinch ? 0 : 1, `${kind}: presses`);
    },
    // On the frozen clock, no frame is asked for and the picture holds still for 2.5 s.
    holdsStill: async why => {
      const before = await page.look();
      await page.step(5, 500);
      assert.equal((await page.look()).digest, before.digest, `${why}: moved`);
      assert.equal(await browser.run(() => due.length), 0, `${why}: asked for frames`);
    },
    // Draws a frame on the frozen clock: whether it filled a backing store of the canvas's shown
    // size times `ratio`.
    backingStore: async ratio => {
      await page.step(1, 0);
      const [{width, height}, shown] = [await page.look(), await page.layout()];
      return width == Math.round(shown.width * ratio) && height == Math.round(shown.height * ratio);
    },
  });
  return page;
}

// The first frame as a person sees it: mostly the background, the blue line about one CSS pixel
// wide, each dot a red disc about five view units across (a square one is a quarter larger),
// blended at its rim; at one device pixel a view unit, the caption the desktop program's, pixel for
// pixel, but where a curve covers it (a tenth of it at most).
async function checkFirstFrame(page) {
  const {dots, top, ...seen} = await page.look(page.drawn), summary = JSON.stringify(seen);
  assert.ok(seen.background > 0.5, `mostly the window's blue: ${summary}`);
  assert.ok(Math.abs(seen.lineWidth - 1) <= 0.35, `lines one CSS pixel wide: ${summary}`);
  const dot = dot => dot.area > 0.65 && dot.area < 1.15 && dot.rim >= 4;
  assert.ok(dots.length && dots.every(dot), `dots: ${JSON.stringify(dots)}`);
  const compare = [`${source}/tests/caption.py`, '-'], input = top && Buffer.from(top);
  const caption = top ? `${execFileSync('/usr/bin/python3', compare, {input})}` : 'same\n';
  assert.equal(caption, 'same\n', 'the caption, as the desktop program draws it');
}

// Before the first frame the window shows its blue and words that say the curves are loading, not
// the canvas's black; with it the canvas takes the focus, with its ring on the desktop but not on
// a touch screen (a narrow window without touch may show it or not).
for (const [where, phone] of [['the desktop', false], ['a phone', true]]) {
  check(`while it loads, the window's blue says so; then focused, on ${where}`, async page => {
    const look = async () => {
      const {opacity, window, words, ring, focused} = await page.layout();
      return {opacity, window, words, ring, focused};
    };
    const loading = {opacity: '0', window: 'rgb(26, 145, 204)', words: 'The curves are loading'};
    let before;
    await page.start('?frozen', server, async () => before = await look());
    assert.deepEqual(before, {...loading, ring: false, focused: false}, 'before the first frame');
    const then = await look(), ring = phone ? (page.tap ? false : undefined) : true;
    const shown = {opacity: '1', words: false, ring: ring ?? then.ring, focused: true};
    assert.deepEqual(then, {...loading, ...shown}, 'with the first frame');
  }, {phone});
}

// Resized, the page draws into a backing store of its new size; at 200 % zoom (1280 x 800 device
// pixels), in a window 400 pixels high, and 320 pixels wide, the window and the controls fit with
// nothing to scroll.
check('the first frame: the blue, lines, dots, the caption; resized, no scrolling', async page => {
  assert.equal((await page.look()).unit, 1, 'one device pixel a view unit');
  await checkFirstFrame(page);
  await page.viewport(600, 500);
  await page.until('a backing store of the new size', () => page.backingStore(1), 10);
  for (const [width, height, ratio] of [[640, 400, 2], [1000, 400, 1], [320, 256, 1]]) {
    await page.viewport(width, height, ratio);
    const shown = await page.layout(), size = `${width} x ${height}: ${JSON.stringify(shown)}`;
    assert.ok(shown.scroll <= shown.innerWidth && shown.tall <= shown.innerHeight, size);
  }
}, {query: '?frozen'});

check('of the keys only space acts, once, without scrolling; so does a click', async page => {
  await page.run(() => document.body.style.height = '3000px');
  const still = await page.look();
  await page.key('Р');  // whose code ends as space's does
  await page.step(5, 100);
  assert.equal((await page.look()).digest, still.digest, 'a key that is not space changed it');
  await page.press('space');
  assert.equal(await page.run(() => scrollY), 0, 'space scrolled the page');
  await page.press('click');
}, {query: '?frozen'});

// Paused, GLUT's clock stands still; hidden, the page gets no frames, but the clock runs on, so
// that shown again 5 s later, its first frame puts the curves where the time says, as a stall
// does: on new targets, joined into a loop (red ends where green starts...). Reduced motion,
// turned on and off on the way, pauses and plays.
check('heard: the curves, Pause and Play; hidden, shown; reduced motion on the way', async page => {
  await page.hears('the curves come', `focus image: ${CURVES} / ${HINT}`);
  await page.key('Tab');
  await page.key('Space');
  await page.hears('paused', 'live polite: Paused');
  const pausedAt = await page.clock();
  await page.holdsStill('paused');
  await page.key('Space');
  await page.hears('playing', 'live polite: Playing');
  await page.step(1, 100);
  // GLUT's clock runs over the frame after (100 ms), not over the pause; the timer, which
  // ran out meanwhile, gives new targets at once, and the three curves move apart.
  assert.equal(await page.clock() - pausedAt, 100, "GLUT's clock over the pause");
  assert.ok((await page.look()).green > 100, 'no new targets after the pause');

  await page.run(inPage.hide, true);
  await page.step(1, 5000);
  await page.run(inPage.hide, false);
  const {dots} = await page.step(1, 100), joints = [[3, 4], [7, 8], [11, 0]];
  assert.ok(joints.every(([end, start]) => `${dots[end]}` == `${dots[start]}`), `${dots}`);

  if (!page.reduceMotion) return page.skipped = 'reduced motion on the way: not emulated';
  page.told?.splice(0);
  await page.reduceMotion(true);
  await page.hears('reduced motion turned on', `live polite: ${REDUCED}`);
  await page.holdsStill('reduced motion turned on');
  await page.reduceMotion(false);
  await page.hears('reduced motion turned off', 'live polite: Playing');
  assert.equal(await page.run(() => due.length), 1, 'no frame asked for');
}, {query: '?frozen', accessible: true});

for (const [where, phone] of [['the desktop', false], ['a phone', true]]) {
  check(`axe-core finds nothing on ${where}`, async page => {
    const violations = await page.run(`${axe}; return (await axe.run()).violations.map(
      violation => violation.id + ': ' + violation.nodes.map(node => node.target).join(', '))`);
    assert.deepEqual(violations, [], 'axe-core');
  }, {phone, query: ''});
}

check('apart at the first timed choice; a frame: one step, next to no garbage', async (page, t) => {
  await page.until('the green curve', async () => (await page.look()).green > 100, 10);
  assert.ok(await page.clock() >= 2000, 'the curves moved apart before the first timed choice');
  // Once the frame's few functions are compiled: until then, the numbers they handle are boxed.
  if (page.cdp) await page.until('8 s', async () => await page.clock() >= 8000);
  const cost = await frameCost(page, 3000);
  assert.ok(cost.steps <= 1.1, `steps a frame: ${JSON.stringify(cost)}`);
  if (cost.garbage === undefined) return t.skip('garbage: the driver has no heap profiler');
  assert.ok(cost.garbage <= 1024, `bytes of garbage a frame: ${JSON.stringify(cost)}`);
}, {phone: true, query: ''});

// With colours forced, dark and light, each focus ring stands out at 3:1 at least against what is
// on either side of it: the page, and the window's blue or the button's face. On paper, the text
// is dark on white. Without JavaScript, the page says so.
check(
    'forced colours: rings at 3:1; paper: dark on white; no JavaScript: said', async (page, t) => {
      if (!page.cdp) return t.skip('the driver cannot force colours, print or turn JavaScript off');
      for (const [scheme, key, id] of [
               ['dark', null, 'canvas'], ['dark', 'Tab', 'pause'], ['light', null, 'pause'],
               ['light', 'Shift+Tab', 'canvas']]) {
        const features = [
          {name: 'forced-colors', value: 'active'}, {name: 'prefers-color-scheme', value: scheme}
        ];
        await page.cdp('Emulation.setEmulatedMedia', {features});
        if (key) await page.key(key);
        const {data} = await page.cdp('Page.captureScreenshot', {format: 'png'});
        const contrast = await page.run(inPage.ringContrast, data, id);
        assert.ok(contrast >= 3, `${scheme}, the ${id}'s ring: ${contrast.toFixed(1)}:1`);
      }
      await page.cdp('Emulation.setEmulatedMedia', {media: 'print', features: []});
      const paper = await page.run(
          () => ['color', 'backgroundColor'].map(name => getComputedStyle(document.body)[name]));
      assert.deepEqual(paper, ['rgb(0, 0, 0)', 'rgb(255, 255, 255)'], 'on paper');
      await page.cdp('Emulation.setScriptExecutionDisabled', {value: true});
      await page.load(urlOf(server));
      const shown = await page.run(() => document.body.innerText);
      assert.match(
          shown, /^2D Bezier Curve\s+This page draws the curves with JavaScript[^]*curves.$/);
    }, {query: '?frozen'});


// (The pause is said in the status line, not in the canvas's description, which a screen reader
// would say again at the canvas's focus once it changed: Firefox tells of such a change only then.)
check('reduced motion: opens paused, says so; a press shows three curves; Play', async page => {
  assert.equal(await page.text('pause'), 'Play', 'not paused at the start');
  assert.equal((await page.look()).green, 0, 'the curves apart at the start');
  await page.hears('the curves come', `focus image: ${CURVES} / ${HINT}`);
  await page.hears('reduced motion', `live polite: ${REDUCED}`);
  await page.holdsStill('reduced motion');
  await page.press('space');
  const {red, green} = await page.look();
  assert.ok(red >= 100 && green >= 100, 'one press, not three curves');
  await page.holdsStill('reduced motion, after a press');
  // Played, and the canvas's focus again: heard as it is, once.
  for (const key of ['Tab', 'Space']) await page.key(key);
  await page.hears('playing', 'live polite: Playing');
  page.told?.splice(0);
  await page.key('Shift+Tab');
  await page.hears('the canvas again', `focus image: ${CURVES} / ${HINT}`);
}, {reducedMotion: true, query: '?frozen', accessible: true});

check(
    'on a phone: whole in view, 4:3, at the density; the first frame; a pinch, a tap',
    async page => {
      const shown = await page.layout();
      assert.ok(
          shown.view == shown.innerWidth && shown.scroll <= shown.view &&
              shown.right <= shown.view && shown.bottom <= shown.innerHeight &&
              Math.abs(3 * shown.width - 4 * shown.height) <= 1,
          JSON.stringify(shown));
      // Its dots round, where the driver can set the density.
      if (shown.devicePixelRatio == 3) await checkFirstFrame(page);
      assert.ok(await page.backingStore(shown.devicePixelRatio), 'the backing store');
      // A pinch is no tap; a tap sets the curves moving at once, as one press.
      if (!page.cdp) return page.skipped = 'touch: the driver has none';
      await page.press('pinch');
      await page.press('tap');
    },
    {phone: true, query: '?frozen'});

check('a lost context is said after 5 s; given back, frames again', async page => {
  await page.run(inPage.context, 'loseContext');
  await page.until('a context not given back, shown', async () => await page.text('message'));
  await page.hears('a context not given back', 'live assertive: The browser has taken away');
  await page.run(inPage.context, 'restoreContext');
  await page.until('frames again', async () => (await page.look()).blue > 100);
  assert.equal(await page.text('message'), '', 'the message stays');
  await page.hears('the curves back', 'live polite: The curves are back');
  assert.equal(await page.run(() => document.activeElement.id), 'canvas', 'the focus');
}, {query: '', accessible: true});

// (Chromium does not install from a context of its own.)
check('installable: an opaque Apple icon, the splash in the page\'s colour', async page => {
  if (page.cdp)
    assert.deepEqual((await page.cdp('Page.getInstallabilityErrors')).installabilityErrors, []);
  assert.deepEqual(await page.run(inPage.asAnApp), {size: [180, 180], seeThrough: 0, splash: true});
  // What the software centres show of the desktop program is published with the site.
  const metainfo =
      fs.readFileSync(path.join(source, 'data/io.github.bezier2d.metainfo.xml.in'), 'utf8');
  for (const [, file] of metainfo.matchAll(/https:\/\/bezier2d\.github\.io\/([^<"]*)/g))
    assert.ok(fs.existsSync(path.join(site, file || 'index.html')), `${file}: not published`);
}, {alone: true, query: ''});

// The next build: another page and style.
const nextBuild = name => {
  const next = copySite(`${name}-files`, files);
  for (const [file, end] of [['index.html', '</head>'], ['page.css', /$/]]) {
    const text = fs.readFileSync(path.join(next, file), 'utf8');
    fs.writeFileSync(path.join(next, file), text.replace(end, '<!-- the next build -->$&'));
  }
  return publish(next, path.join(work, name));
};
// Whether the page and its style are the next build's.
const isNext = page => page.run(async () => {
  const style = document.querySelector('link[rel=stylesheet]').href;
  return [document.documentElement.outerHTML, await (await fetch(style)).text()].map(
      text => text.includes('the next build'));
});

// A host that adds to the pages it serves, as some hosts and CDNs add their tags (a plain host,
// which serves them as they are, is the simpler case), with two copies of the site: a first visit
// asks the host for each file named after its content once, by the page or else by its worker
// (WebKit's session for a driver keeps no HTTP cache for a worker to share); after one visit the
// page works offline; a new build deployed worker first is not cached half-deployed, and
// once whole it arrives within three reloads; each copy keeps its own cache. (The browser looks
// for a new worker when a visitor comes back; the test asks for it at once.)
check('a host that adds to pages: offline, a new build whole; copies apart', async (page, t) => {
  const [folder] = ['a', 'b'].map(copy => copySite(path.join('both', copy)));
  const next = nextBuild('next'), host = await serve(path.join(work, 'both'), {alter: true});
  t.after(() => host.close());
  for (const copy of ['b/', 'a/']) {
    await page.start(copy, host);
    await page.until('its worker', () => page.run(() => !!navigator.serviceWorker.controller));
  }
  const asked = fs.readdirSync(site)
                    .filter(file => /\.\w{12}\./.test(file))
                    .map(file => `${file} ${host.requests[`/b/${file}`]}`);
  if (engine != 'webkit') assert.deepEqual(asked.filter(file => !file.endsWith(' 1')), [], 'twice');
  host.stop();
  await page.start('a/', host);
  const offline = await page.look();
  await page.until('frames offline', async () => (await page.look()).digest != offline.digest, 10);
  host.stop(false);
  // The worker first: it finds the other files of the old build, caches nothing and waits.
  fs.copyFileSync(path.join(next, 'sw.js'), path.join(folder, 'sw.js'));
  const oldCache = await page.run(() => caches.keys().then(names => names.join()));
  assert.equal(
      await page.run(inPage.updateWorker), oldCache, 'a worker cached a half-deployed site');
  fs.cpSync(next, folder, {recursive: true});
  let reloads = 0;
  while ((await isNext(page)).includes(false)) {
    assert.ok(++reloads <= 3, 'no new build in three reloads');
    await page.start('a/', host);
  }
  // Once the new worker has cleared the old build's cache: one cache each, named after its scope.
  await page.run(inPage.updateWorker);
  const scopes = () => page.run(() => caches.keys().then(names => names.sort().join()));
  const each = new RegExp(`^bezier2d ${urlOf(host)}a/ \\w+,bezier2d ${urlOf(host)}b/ \\w+$`);
  await page.until('one cache for each copy', async () => each.test(await scopes()), 10);
});

// Publishing, with no browser: it leaves nothing of an earlier build in the site, and a build that
// changes only the worker gets a cache of its own.
if (!engine)
  test('the site holds its build\'s files only; a new worker, a new cache', () => {
    const target = path.join(work, 'published'), stale = path.join(target, 'stale.txt');
    const worker = () => fs.readFileSync(path.join(target, 'sw.js'), 'utf8');
    const cacheOf = template =>
        publish(files, target, template) && worker().match(/const CACHE = SCOPE \+ '(\w+)'/)[1];
    fs.mkdirSync(target);
    fs.writeFileSync(stale, 'left by an earlier build');
    const first = cacheOf();
    assert.ok(!fs.existsSync(stale) && !worker().includes('stale'), 'a stale file');
    const template = path.join(work, 'sw-next.js');
    fs.writeFileSync(
        template, fs.readFileSync(`${source}/web/sw.js`, 'utf8') + '// the next one\n');
    assert.notEqual(cacheOf(template), first, 'the same cache for another worker');
  });

// Where the page cannot draw, it says so, on the page and to a screen reader, and the canvas claims
// no curves: the WebAssembly missing, no WebGL, shaders that do not build (and still after a lost
// context). Nothing is left uncaught, and the page's policy still stops a script written into it.
async function says(page, what, phrase) {
  await page.until(
      `${what}: on the page`, async () => (await page.text('message')).startsWith(phrase));
  await page.hears(`${what}, as an alert`, `live assertive: ${phrase}`);
  assert.ok(!page.told?.join().includes(CURVES), `${what}: the canvas claims curves`);
  const uncaught = (await page.noted()).filter(noted => noted.startsWith('uncaught'));
  assert.equal(uncaught.length, +phrase.startsWith('The program stopped'), `${what}: ${uncaught}`);
  const ran = await page.run(() => {
    document.head.append(Object.assign(document.createElement('script'), {text: 'window.ran = 1'}));
    return window.ran == 1;
  });
  assert.equal(ran, false, `${what}: a script written into the page ran, against the policy`);
}

// A file missing from the host, and one lost on the way, are said apart.
const WASM = /^bezier2d\..*\.wasm$/;
const FAILURES = [
  ['the WebAssembly missing', 'The site is missing a file of this page', '', {missing: WASM}],
  ['the WebAssembly lost', 'The page could not load its program', '', {lost: WASM}],
  ['no WebGL', 'This page needs WebGL', '?nowebgl'],
  ['shaders that do not build', 'This browser cannot draw the curves', '?noshaders'],
  ['a program that stops', 'The program stopped', '?stopping']
];
for (const [what, phrase, query, host] of FAILURES) {
  check(`${what}: said${host ? ', on a host of its own' : ''}`, async (page, t) => {
    const served = host ? await serve(site, host) : server;
    if (host) t.after(() => served.close());
    await page.load(urlOf(served) + query);
    await says(page, what, phrase);
    if (query != '?noshaders') return;
    await page.run(inPage.context, 'loseContext');
    await sleep(200);
    await page.run(inPage.context, 'restoreContext');
    await sleep(500);
    await says(page, `${what}, after a lost context`, phrase);
  }, {failing: true, accessible: true});
}
