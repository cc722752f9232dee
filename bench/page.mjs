// What the web page costs a visitor in headless Chromium with software WebGL: the time from
// navigation to the first frame (which the page marks), for the first page of a fresh browser and
// for pages loaded again; and what each frame costs a phone, with and without four times slower
// processing (Lighthouse's phone): garbage, collections, animation steps and the display
// callback's time; and what a phone's first visit asks of the host until the page's worker is in
// place. script/bench --web builds the site and runs this on it.
// Usage: node bench/page.mjs SITE_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

import {frameCost, launch, serve} from '../script/browsers.mjs';

const RUNS = 3, LOADS = 6;  // fresh browsers, and pages loaded in each
const FIRST_FRAME = "return performance.getEntriesByName('bezier2d first frame')[0]?.startTime";
const median = values => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = values => `${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)}`;

// In the page: the display callback's own time over `frames` frames, in milliseconds, sorted.
async function displayTimes(frames) {
  const times = new Float64Array(frames), display = glut.display;
  let count = 0;
  glut.display = () => {
    const start = performance.now();
    display();
    times[count++] = performance.now() - start;
  };
  while (count < frames) await new Promise(resolve => setTimeout(resolve, 100));
  glut.display = display;
  return Array.from(times).sort((a, b) => a - b);
}

const site = process.argv[2], server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;

const first = [], again = [];
for (let run = 0; run < RUNS; ++run) {
  const browser = await launch('chromium');
  for (let load = 0; load < LOADS; ++load) {
    await browser.load(url);
    (load ? again : first)
        .push(await browser.until('the first frame', () => browser.run(FIRST_FRAME)));
  }
  await browser.close();
}
console.log(
    `navigation to first frame, first page of a fresh browser: ${range(first)} ms; ` +
    `pages loaded again: median ${median(again).toFixed(0)} ms (${range(again)})`);

// A fresh browser for each, so that no collection of an earlier page's memory is counted.
for (const slowdown of [1, 4]) {
  const browser = await launch('chromium');
  await browser.viewport(390, 844, 3, true);
  await browser.cdp('Emulation.setCPUThrottlingRate', {rate: slowdown});
  await browser.load(url);
  await sleep(3000);  // past the start and the first timed choice
  const {garbage, steps} = await frameCost(browser, 5000);
  const timeline = ['devtools.timeline', 'disabled-by-default-devtools.timeline'];
  await browser.page.tracing.start({categories: timeline});
  await sleep(10000);
  const trace = JSON.parse(new TextDecoder().decode(await browser.page.tracing.stop()));
  const collections = trace.traceEvents.filter(event => /^(Minor|Major)GC$/.test(event.name));
  const times = await browser.run(displayTimes, 300);
  console.log(
      `phone at DPR 3, ${slowdown}x slower: ${(garbage / 1024).toFixed(1)} KiB of garbage a ` +
      `frame; ${collections.length} garbage collections in 10 s; ${steps.toFixed(2)} animation ` +
      `steps a frame; display ${median(times).toFixed(2)} ms median, ` +
      `${times[Math.floor(0.95 * times.length)].toFixed(2)} ms 95th percentile, over ` +
      `${times.length} frames`);
  await browser.close();
}

// A phone's first visit: every request the host answers, on a host of its own, until the worker
// has filled its cache and taken the page over.
const browser = await launch('chromium'), host = await serve(site);
await browser.viewport(390, 844, 3, true);
await browser.load(`http://127.0.0.1:${host.address().port}/`);
await browser.until('the worker', () => browser.run(() => !!navigator.serviceWorker.controller));
const served = Object.entries(host.requests).map(([file, count]) => {
  const size = fs.statSync(path.join(site, file.replace(/\/$/, '/index.html'))).size;
  return [count, count * size];
});
console.log(
    `a phone's first visit: ${served.reduce((sum, [count]) => sum + count, 0)} requests for ` +
    `${served.length} files, ${
        (served.reduce((sum, [, bytes]) => sum + bytes, 0) / 1024).toFixed(0)} KiB`);
await browser.close();
host.close();
server.close();
