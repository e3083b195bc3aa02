// Kerbside's service worker: keeps every file of the site in a cache so that after one visit the
// game starts and plays with no connection.
//
// precache.js (written by the build: web/make_precache.py) lists each file with its SHA-256 and
// a version made from all of them. A new version changes precache.js, which makes the browser
// install this worker again; the new cache is filled before the worker takes over, and old
// caches are removed when it does. Every file is checked against its hash when it is stored and
// before it is first served from the cache: a failed or corrupt download is fetched again.
'use strict';
importScripts('precache.js');

const LIST = self.KERBSIDE_PRECACHE;  // { version, files: { 'index.html': 'sha256 hex', ... } }
const PREFIX = 'kerbside-';
const CACHE = PREFIX + LIST.version;
const TRIES = 3;
const verified = new Set();  // files whose cached copy was checked since this worker started

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function sha256(buffer) {
  return hex(await crypto.subtle.digest('SHA-256', buffer));
}

function urlOf(path) {
  return new URL(path, self.registration.scope).href;
}

// The site's file a request is for, or null when it is not one of them.
function pathOf(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  let path = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (path === '' || request.mode === 'navigate' && !(path in LIST.files)) path = 'index.html';
  return path in LIST.files ? path : null;
}

// A copy of a response that can be served and stored (body in memory, type kept).
function responseOf(body, from) {
  const headers = { 'Content-Type': from.headers.get('Content-Type') || 'application/octet-stream' };
  return new Response(body, { status: 200, statusText: 'OK', headers });
}

// Downloads a file until its bytes match the list (network only, past the HTTP cache after the
// first failure); stores and returns it, or throws.
async function download(path) {
  let last = 'no answer';
  for (let i = 0; i < TRIES; i++) {
    try {
      const res = await fetch(urlOf(path), { cache: i === 0 ? 'no-cache' : 'reload', credentials: 'same-origin' });
      if (!res.ok) {
        last = 'HTTP ' + res.status;
        continue;
      }
      const body = await res.arrayBuffer();
      if (await sha256(body) !== LIST.files[path]) {
        last = 'contents do not match the list';
        continue;
      }
      const cache = await caches.open(CACHE);
      await cache.put(urlOf(path), responseOf(body, res));
      verified.add(path);
      return responseOf(body, res);
    } catch (err) {
      last = String(err);
    }
  }
  throw new Error('kerbside: could not fetch ' + path + ' (' + last + ')');
}

// A file of an older version that has the same contents, copied instead of downloaded.
async function fromOlder(path) {
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === CACHE) continue;
    const hit = await (await caches.open(name)).match(urlOf(path));
    if (!hit) continue;
    const body = await hit.arrayBuffer();
    if (await sha256(body) !== LIST.files[path]) continue;
    await (await caches.open(CACHE)).put(urlOf(path), responseOf(body, hit));
    return true;
  }
  return false;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const have = new Set((await cache.keys()).map((r) => r.url));
    // Files already stored by an interrupted install are checked when first served.
    const needed = Object.keys(LIST.files).filter((p) => !have.has(urlOf(p)));
    await Promise.all(needed.map(async (p) => (await fromOlder(p)) || download(p)));
    // The very first install takes the page at once; later ones wait for a page to hand over
    // (see 'message'), so a running game never mixes files of two versions.
    const reg = self.registration;
    if (!reg.active) await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'kerbside-take-over') self.skipWaiting();
});

async function serve(path) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(urlOf(path));
  if (hit) {
    if (verified.has(path)) return hit;
    const body = await hit.arrayBuffer();
    if (await sha256(body) === LIST.files[path]) {
      verified.add(path);
      return responseOf(body, hit);
    }
    await cache.delete(urlOf(path));  // corrupt: fetched again below
  }
  return download(path);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const path = pathOf(request);
  if (path === null) return;  // not part of the game: the browser's own handling
  event.respondWith(serve(path).catch((err) => {
    console.warn(String(err));
    return fetch(request);  // last resort: whatever the network says
  }));
});
