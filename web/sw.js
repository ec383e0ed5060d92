// The offline copy of the game. web/finish-site.mjs writes the site's file list (each pinned to
// its content by ?v=) over FILES below; a new list is a new worker, which the browser picks up
// by comparing this script on each visit.
//
// Everything is answered from the cache first: a repeat visit downloads nothing but this
// script's revalidation, and a visit with no network starts as well as one with it.
'use strict';
const FILES = /*FILES*/[];
const VERSION = /*VERSION*/'';
const CACHE = 'stacknest-' + VERSION;
const PREFIX = 'stacknest-';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Pinned URLs come out of the page's own HTTP cache: the first visit fetches nothing twice.
    await cache.addAll(FILES);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // The version before (the newest older cache) stays one update more: a page that was half
    // loaded when this worker took over still finds the pinned files it asks for.
    const older = (await caches.keys()).filter((n) => n.startsWith(PREFIX) && n !== CACHE);
    for (const name of older.slice(0, -1)) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL('./', self.location);
  if (url.origin !== scope.origin) return;
  event.respondWith((async () => {
    // The game's page is one file whatever its query (?level=3) or name for it.
    const rel = url.pathname.slice(scope.pathname.length);
    const isGamePage = request.mode === 'navigate' && (rel === '' || rel === 'index.html');
    const hit = isGamePage
      ? await caches.match(scope.href, { cacheName: CACHE })
      : await caches.match(request, { ignoreSearch: request.mode === 'navigate' });
    return hit || fetch(request);
  })());
});
