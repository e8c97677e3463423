// The offline copy of the game. Every file of one build goes into a cache named after that build,
// so a new build fills a new cache and the old one is dropped once the new worker takes over.
// web/stage.mjs fills in the build's name, its page and its list of files.
'use strict';
const BUILD = '@BUILD@';
const PAGE = '@PAGE@';
const FILES = ['@FILES@'];
const CACHE = 'longshot-' + BUILD;

// Only a whole, successful answer of our own server is kept: no error pages, no partial (ranged)
// bodies, no redirects, nothing opaque.
function complete(response) {
    return !!response && response.status === 200 && response.type === 'basic' && !response.redirected &&
        !response.headers.has('Content-Range');
}

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        if (BUILD.startsWith('@')) throw new Error('this service worker was not made by a build');
        const cache = await caches.open(CACHE);
        await Promise.all(FILES.map(async (file) => {
            // 'no-cache' revalidates with the server: a file the page just downloaded comes back as a
            // cheap "not modified", yet a stale copy in the browser's cache is never taken.
            const response = await fetch(new Request(file, { cache: 'no-cache' }));
            if (!complete(response)) throw new Error(file + ': ' + response.status);
            await cache.put(file, response);
        }));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith('longshot-') && name !== CACHE) await caches.delete(name);
        await self.clients.claim();
    })());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || request.headers.has('Range')) return;
    const url = new URL(request.url);
    if (url.origin !== self.location.origin) return;
    const scope = new URL(self.registration.scope);
    if (!url.pathname.startsWith(scope.pathname)) return;
    // A visit to the game, with or without a query (?bot), is its page.
    const navigation = request.mode === 'navigate';
    const key = navigation ? new URL(PAGE, scope).href : request;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const hit = await cache.match(key, { ignoreSearch: navigation });
        if (hit) return hit;
        const response = await fetch(request);
        const relative = url.pathname.slice(scope.pathname.length);
        if (complete(response) && FILES.includes(relative)) await cache.put(request, response.clone());
        return response;
    })());
});
