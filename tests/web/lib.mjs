// What the browser suite (run.mjs) and the web benchmark (bench/web/web_bench.mjs) share: the
// local server, headless Chromium, pages that keep their console, and PNG pixels.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export { puppeteer };
export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const CHROMIUM = process.env.KB_CHROMIUM || '/usr/bin/chromium';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// scripts/serve_web.py on a free port (or the given one); resolves once it prints its address.
export function startServer(site, port = 0) {
  return new Promise((resolve, reject) => {
    const log = process.env.KB_SERVE_LOG ? ['--log'] : [];  // every request on stderr
    const child = spawn('python3', [path.join(ROOT, 'scripts', 'serve_web.py'), site, '--port', String(port), ...log],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    if (log.length) child.stderr.on('data', (d) => process.stderr.write(d));
    let out = '';
    let err = '';
    const fail = (why) => reject(new Error('serve_web.py: ' + why + (err ? '\n' + err : '')));
    const timer = setTimeout(() => { child.kill(); fail('no address printed'); }, 10000);
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (code) => { clearTimeout(timer); fail('exited with ' + code); });
    child.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/[^\s]+?:(\d+)\//.exec(out);
      if (!m) return;
      clearTimeout(timer);
      child.removeAllListeners('exit');
      resolve({
        url: m[0],
        port: Number(m[1]),
        stop: () => new Promise((done) => {
          if (child.exitCode !== null) return done();
          child.once('exit', () => done());
          child.kill('SIGTERM');
        }),
      });
    });
  });
}

export function chromiumArgs() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
    '--disable-sync', '--no-first-run', '--no-default-browser-check', '--metrics-recording-only',
    '--disable-features=Translate,MediaRouter,OptimizationHints,InterestFeedContentSuggestions',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows', '--autoplay-policy=no-user-gesture-required',
    '--password-store=basic', '--use-mock-keychain',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// Headless Chromium with a profile of its own (fresh unless a folder is given).
export async function launch({ profile = null, extraArgs = [] } = {}) {
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'kerbside-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir,
    args: [...chromiumArgs(), ...extraArgs],
    protocolTimeout: 300000,
  });
  browser.profileDir = userDataDir;
  return browser;
}

export function removeProfile(browser) {
  try { fs.rmSync(browser.profileDir, { recursive: true, force: true }); } catch (e) { /* left behind */ }
}

export const DESKTOP = { width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true };
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A page whose console lines and errors are kept: { page, lines: [{type, text}], errors: [] }.
export async function openPage(browser, viewport = DESKTOP) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = { page, lines: [], errors: [] };
  page.on('console', (m) => {
    const text = m.text();
    log.lines.push({ type: m.type(), text });
    if (m.type() === 'error') log.errors.push('console: ' + text);
  });
  page.on('pageerror', (e) => log.errors.push('page error: ' + (e && e.message || e)));
  page.on('crash', () => log.errors.push('page crashed'));
  return log;
}

// Waits for a console line matching re; returns its match.
export async function waitForLine(log, re, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    for (const l of log.lines) {
      const m = re.exec(l.text);
      if (m) return m;
    }
    if (Date.now() > end) throw new Error('no console line like ' + re + ' within ' + timeout / 1000 + ' s');
    await sleep(100);
  }
}

export async function waitForFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.kbFirstFrameAt !== undefined || window.kbUnsupported,
                             { timeout, polling: 50 });
  return page.evaluate(() => window.kbFirstFrameAt);
}

// ---- PNG -----------------------------------------------------------------------------------
// Decodes 8-bit greyscale/RGB/RGBA PNGs without interlacing (what Chromium and stb write).
export function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let off = 8;
  let width = 0;
  let height = 0;
  let type = 0;
  const idat = [];
  while (off < buf.length) {
    const len = buf.readUInt32BE(off);
    const kind = buf.toString('ascii', off + 4, off + 8);
    const data = buf.subarray(off + 8, off + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unsupported PNG (depth ' + data[8] + ')');
      type = data[9];
    } else if (kind === 'IDAT') idat.push(data);
    else if (kind === 'IEND') break;
    off += 12 + len;
  }
  const ch = { 0: 1, 2: 3, 4: 2, 6: 4 }[type];
  if (!ch) throw new Error('unsupported PNG colour type ' + type);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * ch;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride);
  const cur = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= ch ? cur[i - ch] : 0;
      const b = prev[i];
      const c = i >= ch ? prev[i - ch] : 0;
      let v = cur[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
    cur.copy(prev);
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      const s = x * ch;
      if (ch >= 3) {
        out[o] = cur[s]; out[o + 1] = cur[s + 1]; out[o + 2] = cur[s + 2];
      } else {
        out[o] = out[o + 1] = out[o + 2] = cur[s];
      }
      out[o + 3] = ch === 4 ? cur[s + 3] : ch === 2 ? cur[s + 1] : 255;
    }
  }
  return { width, height, data: out };
}

// Standard deviation of the grey level and the number of distinct colours (coarsely binned).
export function pixelSpread(img) {
  let sum = 0;
  let sq = 0;
  const colours = new Set();
  const n = img.width * img.height;
  for (let i = 0; i < n; i++) {
    const r = img.data[i * 4];
    const g = img.data[i * 4 + 1];
    const b = img.data[i * 4 + 2];
    const v = 0.299 * r + 0.587 * g + 0.114 * b;
    sum += v;
    sq += v * v;
    colours.add((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
  }
  const mean = sum / n;
  return { stddev: Math.sqrt(Math.max(0, sq / n - mean * mean)), colours: colours.size };
}

// Box-averages an image down to w x h (RGB, as floats).
export function downscale(img, w, h) {
  const out = new Float64Array(w * h * 3);
  const cnt = new Float64Array(w * h);
  for (let y = 0; y < img.height; y++) {
    const ty = Math.min(h - 1, Math.floor(y * h / img.height));
    for (let x = 0; x < img.width; x++) {
      const tx = Math.min(w - 1, Math.floor(x * w / img.width));
      const o = (y * img.width + x) * 4;
      const t = ty * w + tx;
      out[t * 3] += img.data[o];
      out[t * 3 + 1] += img.data[o + 1];
      out[t * 3 + 2] += img.data[o + 2];
      cnt[t]++;
    }
  }
  for (let t = 0; t < w * h; t++) for (let c = 0; c < 3; c++) out[t * 3 + c] /= cnt[t] || 1;
  return { width: w, height: h, rgb: out };
}

// Mean absolute difference per channel (0-255) of two downscaled images of one size, and the
// share of cells that differ by more than `far`.
export function compareImages(a, b, far = 48) {
  let total = 0;
  let farCells = 0;
  const cells = a.width * a.height;
  for (let t = 0; t < cells; t++) {
    let d = 0;
    for (let c = 0; c < 3; c++) d += Math.abs(a.rgb[t * 3 + c] - b.rgb[t * 3 + c]);
    total += d / 3;
    if (d / 3 > far) farCells++;
  }
  return { meanDiff: total / cells, farShare: farCells / cells };
}

// The built site's folder from --site or the default.
export function siteDir(argv) {
  const i = argv.indexOf('--site');
  return path.resolve(i >= 0 ? argv[i + 1] : path.join(ROOT, 'build-web', 'site'));
}
