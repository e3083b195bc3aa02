// Kerbside's web build in headless Chromium (SwiftShader, frames capped at 60 per second): each
// figure beside its goal.
//
//   node bench/web/web_bench.mjs [--site build-web/site] [--runs 3] [--seconds 10]
//
// (tests/web's node packages must be installed: scripts/web_test.sh does it, or npm ci there.)
// The share of frame time in the game is the time spent inside the animation-frame callbacks
// (the game's wasm frame with its JavaScript glue and WebGL calls) over the wall time.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  DESKTOP, PHONE, launch, openPage, removeProfile, siteDir, sleep, startServer, waitForFirstFrame, waitForLine,
} from '../../tests/web/lib.mjs';

const argv = process.argv.slice(2);
const opt = (name, def) => { const i = argv.indexOf(name); return i >= 0 ? Number(argv[i + 1]) : def; };
const SITE = siteDir(argv);
const RUNS = opt('--runs', 3);
const SECONDS = opt('--seconds', 10);
const BASE = 'nofullscreen&ads=nofill';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const row = (name, value, goal) => console.log(`${name.padEnd(52)} ${value.padStart(12)}   goal: ${goal}`);

function downloadSize() {
  let total = 0;
  for (const f of ['kerbside.wasm', 'kerbside.js', 'kerbside.data']) {
    total += zlib.gzipSync(fs.readFileSync(path.join(SITE, f)), { level: 9 }).length;
  }
  return total;
}

// Counts animation frames and the time spent in their callbacks, from before the page's scripts.
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.kbBench = { frames: 0, busy: 0, game: 0, gameFrames: 0 };
  window.requestAnimationFrame = (cb) => raf((t) => {
    const t0 = performance.now();
    try {
      cb(t);
    } finally {
      const b = window.kbBench;
      b.frames++;
      b.busy += performance.now() - t0;
      // The game's own measure of its frame, when it gives one (Module.kbFrameMs, kbFrames).
      const m = window.Module;
      if (m && m.kbFrames !== undefined && m.kbFrames !== b.gameFrames) {
        b.gameFrames = m.kbFrames;
        b.game += m.kbFrameMs || 0;
      }
    }
  });
}

async function measureLevel(browser, url, viewport, level) {
  const log = await openPage(browser, viewport);
  await log.page.evaluateOnNewDocument(timeFrames);
  await log.page.goto(url + `?level=${level}&autoplay&verbose&` + BASE);
  await waitForFirstFrame(log.page);
  await sleep(5000);  // past the level's start
  const a = await log.page.evaluate(() => ({ ...window.kbBench, t: performance.now() }));
  await sleep(SECONDS * 1000);
  const b = await log.page.evaluate(() => ({ ...window.kbBench, t: performance.now() }));
  const ended = log.lines.some((l) => /autoplay: level \d+ (completed|failed)/.test(l.text));
  await log.page.close();
  const wall = b.t - a.t;
  return {
    fps: (b.frames - a.frames) * 1000 / wall,
    share: (b.busy - a.busy) / wall,
    gameShare: b.gameFrames > a.gameFrames ? (b.game - a.game) / wall : null,
    ended,
  };
}

const server = await startServer(SITE);
try {
  row('download, gzip -9 (wasm + js + data)', (downloadSize() / 1e6).toFixed(2) + ' MB', '<= 6 MB');

  const cold = [];
  const warm = [];
  const coldMarks = [];
  const warmMarks = [];
  for (let i = 0; i < RUNS; i++) {
    const browser = await launch();
    try {
      let log = await openPage(browser, DESKTOP);
      await log.page.goto(server.url + '?' + BASE);
      cold.push(await waitForFirstFrame(log.page));
      coldMarks.push(await log.page.evaluate(() => window.kbMarks));
      await log.page.waitForFunction(() => window.kbOfflineReady === true, { timeout: 60000 });
      await log.page.close();
      log = await openPage(browser, DESKTOP);
      await log.page.goto(server.url + '?' + BASE);
      warm.push(await waitForFirstFrame(log.page));
      warmMarks.push(await log.page.evaluate(() => window.kbMarks));
      const fromCache = await log.page.evaluate(() => !!navigator.serviceWorker.controller);
      if (!fromCache) console.log('(the second load was not served by the service worker)');
      await log.page.close();
    } finally {
      await browser.close();
      removeProfile(browser);
    }
  }
  row(`navigation to first frame, cold (median of ${RUNS})`, (median(cold) / 1000).toFixed(2) + ' s', '<= 2.5 s');
  row(`navigation to first frame, cached (median of ${RUNS})`, (median(warm) / 1000).toFixed(2) + ' s', '<= 1 s');
  for (const [name, marks] of [['cold', coldMarks], ['cached', warmMarks]]) {
    const at = (k) => median(marks.map((m) => m[k] || 0)) / 1000;
    console.log(`  ${name} start, median s since navigation: page script ${at('script').toFixed(2)}, ` +
                `files ready ${at('files').toFixed(2)}, saves read ${at('saves').toFixed(2)}, ` +
                `main() ${at('main').toFixed(2)}, first frame ${at('firstFrame').toFixed(2)}`);
  }

  const browser = await launch();
  try {
    const l10 = await measureLevel(browser, server.url, DESKTOP, 10);
    row('level 10 at 1280x720, fps', l10.fps.toFixed(1), 'as the desktop build (headless cap 60)');
    row('level 10 at 1280x720, time in frame callbacks', (100 * l10.share).toFixed(0) + ' %', 'report');
    if (l10.gameShare !== null) row('level 10 at 1280x720, time in the game\'s frame', (100 * l10.gameShare).toFixed(0) + ' %', 'report');
    const l1 = await measureLevel(browser, server.url, PHONE, 1);
    row('level 1 at 390x844 (dpr 3), fps', l1.fps.toFixed(1), 'report (headless cap 60)');
    row('level 1 at 390x844 (dpr 3), time in frame callbacks', (100 * l1.share).toFixed(0) + ' %', 'report');
    if (l1.gameShare !== null) row('level 1 at 390x844 (dpr 3), time in the game\'s frame', (100 * l1.gameShare).toFixed(0) + ' %', 'report');
    if (l10.ended || l1.ended) console.log('(a level ended inside the measured window: use a shorter --seconds)');
  } finally {
    await browser.close();
    removeProfile(browser);
  }
} finally {
  await server.stop();
}
