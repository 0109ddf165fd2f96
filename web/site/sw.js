// The page's service worker: keeps every file of the site (QUELLOR_PRECACHE, the first line of
// the assembled sw.js, written by web/precache.js) in a cache named after the site's version,
// and answers the page's requests for them from there, so that the page loads and works without
// a network after its first visit. A new deployment (another version) is cached whole when the
// browser finds the changed sw.js, replaces the old cache at once (skipWaiting, clients.claim)
// and is what the next visit shows; a page that is open goes on as it was loaded. Only the
// site's own files are ever cached: nothing of the user's passes through here (the page sends
// nothing anywhere). What it serves carries the headers of cross-origin isolation (isolated()).
"use strict";

/* global QUELLOR_PRECACHE */

const kScope = new URL("./", self.location.href).href;
// One site's caches, so that two sites of one origin in other folders keep theirs.
const kCachePrefix = `quellor ${kScope} `;
const kCache = kCachePrefix + QUELLOR_PRECACHE.version;
const kFiles = new Set(QUELLOR_PRECACHE.files.map((file) => new URL(file, kScope).href));

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // From the server, never from the browser's HTTP cache, which may hold the old deployment.
    await cache.addAll([...kFiles].map((url) => new Request(url, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith(kCachePrefix) && name !== kCache)
      .map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

// The cached file a request asks for: the folder itself is its index.html; a query or a
// fragment changes nothing of a static file.
function cachedUrlOf(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  url.search = "";
  url.hash = "";
  if (url.href === kScope) url.href = `${kScope}index.html`;
  return kFiles.has(url.href) ? url.href : null;
}

// The site's file with the two headers of cross-origin isolation added, so that a page this
// worker serves (every visit after the first) may run the core with threads (threads.js) on any
// server. The page loads nothing from elsewhere, so requiring CORP of other origins costs nothing.
function isolated(response) {
  if (response.type !== "basic" && response.type !== "default") return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener("fetch", (event) => {
  const url = cachedUrlOf(event.request);
  if (url === null) return; // not the site's: as if there were no worker
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    return isolated((await cache.match(url)) || await fetch(event.request));
  })());
});
