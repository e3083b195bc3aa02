// Kerbside's browser suite: the built web site in headless Chromium, served on 127.0.0.1.
//
//   node tests/web/run.mjs [--site build-web/site] [--shots DIR] [--only NAME,...] [--game build/kerbside] [--slow]
//
// --only runs the checks whose names contain one of the given words; --slow adds the check that
// a new version of the site replaces the cached one (a minute or two in headless Chromium).
// Prints one line per check, then "N passed, N failed"; exits non-zero when any check fails.
// Screenshots of every check go to --shots (default build-web/test-shots) for a look.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  ROOT, DESKTOP, PHONE, compareImages, decodePng, downscale, launch, openPage, pixelSpread,
  removeProfile, siteDir, sleep, startServer, waitForFirstFrame, waitForLine,
} from './lib.mjs';

const argv = process.argv.slice(2);
const opt = (name, def) => { const i = argv.indexOf(name); return i >= 0 ? argv[i + 1] : def; };
const SITE = siteDir(argv);
const SHOTS = path.resolve(opt('--shots', path.join(ROOT, 'build-web', 'test-shots')));
const ONLY = (opt('--only', '') || '').split(',').filter(Boolean);
const GAME = path.resolve(opt('--game', path.join(ROOT, 'build', 'kerbside')));
const LEVEL_TIMEOUT = 180000;
// Parameters every load gets: no fullscreen request, no interstitials waiting for a close.
const BASE = 'nofullscreen&ads=nofill';

if (!fs.existsSync(path.join(SITE, 'kerbside.wasm'))) {
  console.error('run.mjs: no site at ' + SITE + ' (no kerbside.wasm)');
  process.exit(2);
}
fs.mkdirSync(SHOTS, { recursive: true });

const results = [];
const allErrors = [];  // unexpected errors of every page, for the last check
const openLogs = new Set();
async function newPage(browser, viewport) {
  const log = await openPage(browser, viewport);
  openLogs.add(log);
  return log;
}
let current = '';
async function check(name, fn) {
  if (ONLY.length && !ONLY.some((o) => name.includes(o))) return;
  current = name;
  const t0 = Date.now();
  try {
    await fn().finally(async () => { for (const log of [...openLogs]) await done(log); });
    results.push(true);
    console.log(`ok    ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL  ${name}: ${e && e.message || e}`);
  }
}
function expect(cond, why) { if (!cond) throw new Error(why); }

async function shot(page, name) {
  const buf = Buffer.from(await page.screenshot({ type: 'png' }));
  fs.writeFileSync(path.join(SHOTS, name + '.png'), buf);
  return decodePng(buf);
}

// Closes a page; its errors join the suite's list unless `allowed` (regexps) covers them.
async function done(log, allowed = []) {
  if (!openLogs.delete(log)) return;
  for (const e of log.errors) if (!allowed.some((re) => re.test(e))) allErrors.push(`[${current}] ${e}`);
  await log.page.close().catch(() => {});
}

function lastLines(log, n = 12) {
  return log.lines.slice(-n).map((l) => '\n      ' + l.type + ': ' + l.text).join('') +
    log.errors.slice(0, 5).map((e) => '\n      ' + e).join('');
}

// Where the main menu's controls are in a window of this size (the game's own layout maths).
function controls(w, h, paths) {
  const out = execFileSync('python3', [path.join(ROOT, 'tests', 'web', 'layout.py'),
    path.join(ROOT, 'assets', 'scenes', 'MainMenu.json'), String(w), String(h), ...paths]);
  return JSON.parse(out);
}

// A desktop screenshot of the same moment, for the layout comparison.
function desktopShot(w, h, seconds, file) {
  if (!fs.existsSync(GAME)) throw new Error('no desktop build at ' + GAME + ' to compare with (--game PATH)');
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'kerbside-desktop-'));
  try {
    execFileSync(GAME, ['--data-dir', data, '--width', String(w), '--height', String(h), '--quality', 'low',
      '--ads', 'nofill', '--seconds', String(seconds), '--screenshot', file],
    { env: { ...process.env, SDL_VIDEODRIVER: process.env.SDL_VIDEODRIVER || 'offscreen' }, stdio: 'pipe',
      timeout: 120000 });
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
  return decodePng(fs.readFileSync(file));
}

// The suite serves a copy of the site, which the update check changes.
const COPY = fs.mkdtempSync(path.join(os.tmpdir(), 'kerbside-site-'));
fs.cpSync(SITE, COPY, { recursive: true });
const server = await startServer(COPY);
let url = server.url;
let serverUp = server;
console.log(`site ${SITE} at ${url}`);
const browser = await launch();

try {
  // ---- a fresh visit ------------------------------------------------------------------------
  await check('first frame is drawn', async () => {
    const log = await newPage(browser);
    await log.page.goto(url + '?' + BASE);
    await waitForFirstFrame(log.page);
    expect(!(await log.page.evaluate(() => window.kbUnsupported)), 'the page says WebGL2 is missing');
    await sleep(500);
    const size = await log.page.evaluate(() => [canvas.width, canvas.height]);
    expect(size[0] === 1280 && size[1] === 720, 'canvas is ' + size.join('x') + ', not 1280x720');
    const img = await shot(log.page, 'first_frame_1280x720');
    const s = pixelSpread(img);
    expect(s.stddev > 3 && s.colours > 8,
           `the frame looks blank (grey level spread ${s.stddev.toFixed(1)}, ${s.colours} colours)`);
    await done(log);
  });

  await check('the game is heard: its mixer fills Web Audio with sound', async () => {
    const log = await newPage(browser);
    await log.page.goto(url + '?' + BASE);
    await waitForFirstFrame(log.page);
    await sleep(1500);
    // SDL's output calls the game's mixer from its ScriptProcessorNode: listen to it for 2 s.
    const heard = await log.page.evaluate(async () => {
      const node = window.Module && Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
      if (!node || !node.onaudioprocess) return { open: false };
      const play = node.onaudioprocess;
      let buffers = 0;
      let peak = 0;
      node.onaudioprocess = (e) => {
        play(e);
        buffers++;
        for (const v of e.outputBuffer.getChannelData(0)) peak = Math.max(peak, Math.abs(v));
      };
      await new Promise((r) => setTimeout(r, 2000));
      node.onaudioprocess = play;
      return { open: true, state: Module.SDL2.audioContext.state, buffers, peak };
    });
    expect(heard.open, 'no sound output was opened');
    expect(heard.state === 'running', 'the audio context is ' + heard.state);
    expect(heard.buffers >= 20, 'the mixer filled ' + heard.buffers + ' buffers in 2 s');
    expect(heard.peak > 0.01, 'the main menu is silent (peak ' + heard.peak + ')');
    await done(log);
  });

  await check('a tap on PLAY reaches the game', async () => {
    const log = await newPage(browser);
    await log.page.goto(url + '?' + BASE + '&verbose');
    await waitForLine(log, /Start Function\s+MainMenu/, 60000);
    const M = 'MenuCanvas/';
    const steps = ['Ads/ConsentCanvas/ConsentPanel/Panel/Decline', M + 'PrivacyPanel/Panel/Accept',
      M + 'MenuButtons/Play', M + 'ModeSelection/Panel/Career', M + 'LevelSelection/Panel/Level 1',
      M + 'LevelSelection/Panel/Next'];
    const at = controls(DESKTOP.width, DESKTOP.height, steps);
    await sleep(1500);
    for (const [i, step] of steps.entries()) {
      await log.page.touchscreen.tap(at[step][0], at[step][1]);
      await sleep(900);
      if (i === 2) await shot(log.page, 'after_play_tap_1280x720');
    }
    try {
      await waitForLine(log, /Start Function\s+GamePlay/, 60000);
    } catch (e) {
      await shot(log.page, 'play_tap_failed_1280x720');
      throw new Error(e.message + lastLines(log));
    }
    await sleep(1500);
    await shot(log.page, 'game_after_taps_1280x720');
    await done(log);
  });

  await check('level 1 completes with ?level=1&autoplay', async () => {
    const log = await newPage(browser);
    await log.page.goto(url + '?level=1&autoplay&verbose&' + BASE);
    let m;
    try {
      m = await waitForLine(log, /autoplay: level (\d+) (completed|failed|not finished)[^\n]*/, LEVEL_TIMEOUT);
    } catch (e) {
      await shot(log.page, 'level1_timeout_1280x720');
      const st = await log.page.evaluate(() => [window.kbFirstFrameAt, window.kbExitCode]);
      throw new Error(e.message + ` (first frame at ${st[0]} ms, exit ${st[1]})` + lastLines(log));
    }
    expect(m[1] === '1' && m[2] === 'completed', 'the game says: ' + m[0]);
    await log.page.waitForFunction(() => window.kbExitCode !== undefined, { timeout: 10000 });
    expect(await log.page.evaluate(() => window.kbExitCode) === 0, 'kbExit was not given 0');
    await log.page.evaluate(() => window.kbSavesIdle());
    await shot(log.page, 'level1_done_1280x720');
    await done(log);
  });

  await check('a second load with ?autoplay plays level 2 (the save survived)', async () => {
    const log = await newPage(browser);
    await log.page.goto(url + '?autoplay&verbose&' + BASE);
    const m = await waitForLine(log, /autoplay: level (\d+) (completed|failed|not finished)[^\n]*/, LEVEL_TIMEOUT);
    expect(m[1] === '2', 'the game played level ' + m[1] + ': ' + m[0]);
    expect(m[2] === 'completed', 'the game says: ' + m[0]);
    await log.page.evaluate(() => window.kbSavesIdle());
    await done(log);
  });

  // ---- the service worker's cache ---------------------------------------------------------
  await check('the service worker caches the whole site', async () => {
    const log = await newPage(browser);
    await log.page.goto(url + '?' + BASE);
    await waitForFirstFrame(log.page);
    await log.page.waitForFunction(() => window.kbOfflineReady === true, { timeout: 60000 });
    const missing = await log.page.evaluate(async () => {
      const list = await (await fetch('precache.js')).text();
      const files = JSON.parse(list.slice(list.indexOf('{'), list.lastIndexOf('}') + 1)).files;
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('kerbside-')));
      const out = [];
      for (const f of Object.keys(files)) if (!(await cache.match(new URL(f, location.href).href))) out.push(f);
      return out;
    });
    expect(missing.length === 0, 'not cached: ' + missing.join(', '));
    await done(log);
  });

  await check('a corrupt cached file is fetched again', async () => {
    const log = await newPage(browser);
    await log.page.goto(url + '?' + BASE);
    await waitForFirstFrame(log.page);
    await log.page.evaluate(async () => {
      const cache = await caches.open((await caches.keys()).find((n) => n.startsWith('kerbside-')));
      const u = new URL('kerbside.js', location.href).href;
      await cache.put(u, new Response('this is not the game', { headers: { 'Content-Type': 'text/javascript' } }));
    });
    // A worker that restarts has to check what it serves again (as after a browser restart).
    const cdp = await log.page.createCDPSession();
    await cdp.send('ServiceWorker.enable');
    await cdp.send('ServiceWorker.stopAllWorkers');
    await cdp.detach();
    await done(log);
    const again = await newPage(browser);
    await again.page.goto(url + '?' + BASE);
    await waitForFirstFrame(again.page);
    const repaired = await again.page.evaluate(async () => {
      const cache = await caches.open((await caches.keys()).find((n) => n.startsWith('kerbside-')));
      const r = await cache.match(new URL('kerbside.js', location.href).href);
      return (await r.text()).length;
    });
    expect(repaired > 1000, 'the cached kerbside.js is still the corrupt one');
    await done(again);
  });

  await check('after one visit the game starts and plays offline', async () => {
    await serverUp.stop();
    serverUp = null;
    const log = await newPage(browser);
    await log.page.setOfflineMode(true);
    await log.page.goto(url + '?level=1&autoplay&verbose&' + BASE);
    await waitForFirstFrame(log.page);
    try {
      await waitForLine(log, /driving car/, 90000);
      await sleep(2000);
    } catch (e) {
      await shot(log.page, 'offline_failed_1280x720');
      throw new Error(e.message + lastLines(log));
    }
    await shot(log.page, 'offline_driving_1280x720');
    await done(log, [/ERR_INTERNET_DISCONNECTED|ERR_CONNECTION_REFUSED/]);
  });
  if (!serverUp) serverUp = await startServer(SITE, server.port).catch(() => null);
  if (!serverUp) {  // the port was taken meanwhile: carry on at a new address (a fresh origin)
    serverUp = await startServer(COPY);
    url = serverUp.url;
  }

  // Slow in headless Chromium (its update check of the worker starts up to a minute late),
  // so only with --slow.
  if (argv.includes('--slow')) await check('a new version of the site replaces the cached one', async () => {
    const log = await newPage(browser);
    await log.page.goto(url + '?' + BASE);
    await waitForFirstFrame(log.page);
    await log.page.waitForFunction(() => window.kbOfflineReady === true, { timeout: 60000 });
    const marker = '<!-- a newer build ' + Date.now() + ' -->';
    fs.appendFileSync(path.join(COPY, 'index.html'), marker + '\n');
    execFileSync('python3', [path.join(ROOT, 'web', 'make_precache.py'), COPY], { stdio: 'pipe' });
    // A later visit finds the new version and installs it in the background ...
    // (Headless Chromium runs the page's update check up to a minute late.)
    await log.page.reload();
    await waitForFirstFrame(log.page);
    const waiting = await log.page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(reg && reg.waiting);
    }, { timeout: 120000, polling: 250 }).then(() => true, () => false);
    expect(waiting, 'the new version was not installed');
    // ... and the one after starts with it (taking it over and reloading itself once).
    await log.page.reload();
    let fresh = false;
    for (const end = Date.now() + 30000; !fresh && Date.now() < end; await sleep(250)) {
      fresh = await log.page.evaluate((m) => new XMLSerializer().serializeToString(document).includes(m), marker)
        .catch(() => false);  // the page was reloading itself
    }
    expect(fresh, 'the page is still the old version');
    await waitForFirstFrame(log.page);
    const caches = await log.page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('kerbside-')));
    expect(caches.length === 1, 'caches left: ' + caches.join(', '));
    await done(log);
  });

  // ---- bad input and faults ------------------------------------------------------------------
  await check('a bad option in the address: one console error, the game goes on', async () => {
    const log = await newPage(browser);
    await log.page.goto(url + '?scene=NoSuchScene&' + BASE);
    await waitForFirstFrame(log.page);
    await sleep(1500);
    const errs = log.errors.filter((e) => e.startsWith('console: '));
    expect(errs.length === 1, 'expected one console error, saw ' + errs.length + ':\n      ' + errs.join('\n      '));
    expect(/NoSuchScene/.test(errs[0]), 'the error does not name the scene: ' + errs[0]);
    const exit = await log.page.evaluate(() => window.kbExitCode);
    expect(exit === undefined, 'the game stopped (exit code ' + exit + ') instead of going on');
    await shot(log.page, 'bad_scene_1280x720');
    await done(log, [/NoSuchScene/]);
  });

  await check('without IndexedDB the game plays on and says so once', async () => {
    const log = await newPage(browser);
    await log.page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    });
    await log.page.goto(url + '?' + BASE);
    await waitForFirstFrame(log.page);
    const st = await log.page.evaluate(() => ({
      memory: window.Module.kbSavesInMemory === true,
      notice: !document.getElementById('notice').hidden && document.getElementById('notice').textContent,
    }));
    expect(st.memory, 'Module.kbSavesInMemory is not set');
    expect(/not be kept/.test(st.notice || ''), 'no visible notice');
    await done(log);
  });

  await check('the back gesture is an Escape for the game', async () => {
    const log = await newPage(browser);
    await log.page.goto(url + '?' + BASE);
    await waitForFirstFrame(log.page);
    await log.page.evaluate(() => {
      window.kbKeys = [];
      for (const t of ['keydown', 'keyup'])
        window.addEventListener(t, (e) => window.kbKeys.push(t + ':' + e.key + ':' + e.keyCode));
    });
    await log.page.touchscreen.tap(5, 5);  // the first gesture lets the page keep a history entry
    await sleep(200);
    await log.page.evaluate(() => history.back());
    await log.page.waitForFunction(() => window.kbKeys.length >= 2, { timeout: 5000 }).catch(() => {});
    const keys = await log.page.evaluate(() => window.kbKeys);
    expect(keys.join(',') === 'keydown:Escape:27,keyup:Escape:27', 'keys seen: ' + keys.join(','));
    expect(log.page.url().startsWith(url), 'the page left the game: ' + log.page.url());
    await done(log);
  });

  await check('without WebGL2 a plain page says so', async () => {
    const b = await launch({ extraArgs: ['--disable-webgl2'] });
    try {
      const log = await newPage(b);
      await log.page.goto(url + '?' + BASE);
      await log.page.waitForFunction(() => window.kbUnsupported === true, { timeout: 20000 });
      const text = await log.page.evaluate(() => document.body.innerText);
      expect(/WebGL 2/.test(text), 'the page does not name WebGL 2: ' + text.slice(0, 200));
      expect(!(await log.page.$('#canvas')), 'the canvas is still there');
      await shot(log.page, 'no_webgl2');
      await done(log);
    } finally {
      await b.close();
      removeProfile(b);
    }
  });

  // ---- a phone -------------------------------------------------------------------------------
  await check('390x844 at pixel ratio 3 lays out like the 720x1560 desktop screenshot, and turns', async () => {
    const b = await launch();
    try {
      const log = await newPage(b, PHONE);
      await log.page.goto(url + '?quality=low&verbose&' + BASE);
      await waitForLine(log, /Start Function\s+MainMenu/, 60000);
      const size = await log.page.evaluate(() => [canvas.width, canvas.height]);
      expect(size[0] === 1170 && size[1] === 2532, 'canvas is ' + size.join('x') + ', not 1170x2532');
      await sleep(4000);
      const web = await shot(log.page, 'main_menu_390x844_dpr3');
      const desk = desktopShot(720, 1560, 10, path.join(SHOTS, 'main_menu_desktop_720x1560.png'));
      const W = 36;
      const H = 78;
      const c = compareImages(downscale(web, W, H), downscale(desk, W, H));
      expect(c.meanDiff < 14 && c.farShare < 0.06,
             `the layouts differ: mean difference ${c.meanDiff.toFixed(1)}/255, ` +
             `${(100 * c.farShare).toFixed(1)} % of cells far apart`);
      // Turned to landscape: the canvas and the game's layout follow.
      await log.page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
      await sleep(2500);
      const turned = await log.page.evaluate(() => [canvas.width, canvas.height]);
      expect(turned[0] === 2532 && turned[1] === 1170, 'after turning, the canvas is ' + turned.join('x'));
      const webL = await shot(log.page, 'main_menu_844x390_dpr3');
      const deskL = desktopShot(1560, 720, 10, path.join(SHOTS, 'main_menu_desktop_1560x720.png'));
      const cl = compareImages(downscale(webL, H, W), downscale(deskL, H, W));
      expect(cl.meanDiff < 14 && cl.farShare < 0.06,
             `turned to landscape, the layouts differ: mean difference ${cl.meanDiff.toFixed(1)}/255, ` +
             `${(100 * cl.farShare).toFixed(1)} % of cells far apart`);
      await done(log);
    } finally {
      await b.close();
      removeProfile(b);
    }
  });

  await check('no page error and no console error line', async () => {
    expect(allErrors.length === 0, allErrors.length + ' errors:\n      ' + allErrors.slice(0, 20).join('\n      '));
  });
} finally {
  await browser.close().catch(() => {});
  removeProfile(browser);
  if (serverUp) await serverUp.stop();
  fs.rmSync(COPY, { recursive: true, force: true });
}

const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(results.length - passed ? 1 : 0);
