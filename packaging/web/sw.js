// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The site's service worker: it keeps every file of one version of the site,
// so that a page opened once opens again with no network. tools/web/make_page.py
// fills in VERSION, a hash of all the site's files (so that any change to the
// site is a new worker, which the browser installs at the next visit), and
// FILES, their paths.
//
// One cache per version, filled whole or not at all; the old ones go once the
// new one is complete, so a page never gets files of two versions. The page
// itself is asked of the server first, so that a new version shows at the
// next visit, and taken from the cache where the server does not answer; all
// else (named by its content) comes from the cache first.

"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "emtest-" + VERSION;
const PAGE = "index.html";

// The files named by their content are taken from the browser's cache where
// the page has just fetched them: only the page and the list of files, whose
// names stay from one version to the next, are asked of the server again.
self.addEventListener("install", event => {
    const request = path => new Request(path, {cache: /\.[0-9a-f]{8,}\./.test(path) ? "default" : "no-cache"});
    event.waitUntil(caches.open(CACHE)
        .then(cache => cache.addAll(FILES.map(request)))
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
    event.waitUntil(caches.keys()
        .then(names => Promise.all(names.filter(name => name.startsWith("emtest-") && name !== CACHE)
            .map(name => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", event => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
        return;
    if (request.mode === "navigate") {
        // Past the browser's own cache too, which may hold the old page.
        event.respondWith(fetch(request.url, {cache: "no-cache", credentials: "same-origin"}).catch(() => caches.open(CACHE)
            .then(cache => cache.match(PAGE))
            .then(page => page || Response.error())));
        return;
    }
    event.respondWith(caches.open(CACHE)
        .then(cache => cache.match(request, {ignoreSearch: true}))
        .then(kept => kept || fetch(request)));
});
