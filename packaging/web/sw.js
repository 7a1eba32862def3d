// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The site's service worker: it keeps every file of one version of the site,
// so that a page opened once opens again with no network. tools/web/make_page.py
// fills in VERSION, a hash of all the site's files (so that any change to the
// site is a new worker, which the browser installs at the next visit), and
// FILES, their paths.
//
// It never takes the line from a pupil's start, this pupil's or another's on
// the same school line. Installed, active, and again once the page's window
// shows, it keeps only what is at hand without the network (what an older
// version kept, what the page has fetched, from the browser's cache), and
// asks the server only for its own version's page and manifest; then it
// keeps whatever the page fetches through it; and it fetches the rest, one
// file at a time and after the page's own fetches, only once the page tells
// it that a test has been graded: a minute and more after the pupil's first
// frame, when on a line that a class shares unevenly the other pupils' first
// frames are long in (bench/web/class_line.py); from the end of the first
// test on, the whole site is kept.
//
// One cache per version. Every file it lists but the page and the manifest
// is named by a hash of its content, so a file kept by an older version under
// a name this one lists is this one's too; the older caches go once the new one holds
// them. The page itself is asked of the server first, so that a new version
// shows at the next visit, and taken from the cache where the server does not
// answer; all else comes from the cache first.

"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "emtest-" + VERSION;
const PAGE = "index.html";
const NAMED = /\.[0-9a-f]{16}\./;
// Each listed file by its full address.
const LISTED = new Map(FILES.map(path => [new URL(path, self.location).href, path]));

// What is at hand without the network: each listed file that an older
// version kept (the same name is the same bytes) or that the browser's cache
// holds, the page having just fetched it.
async function keepWhatIsAtHand() {
    const cache = await caches.open(CACHE);
    const older = (await caches.keys()).filter(name => name.startsWith("emtest-") && name !== CACHE);
    await Promise.all(FILES.filter(path => NAMED.test(path)).map(async path => {
        if (await cache.match(path))
            return;
        for (const name of older) {
            const kept = await (await caches.open(name)).match(path);
            if (kept)
                return cache.put(path, kept);
        }
        try {
            const response = await fetch(path, {cache: "only-if-cached", mode: "same-origin"});
            if (response.ok)
                await cache.put(path, response);
        } catch (notAtHand) {
            // Fetched later, by the page or with the rest.
        }
    }));
}

// Installed: this version's own page and manifest, past the browser's cache,
// and what is at hand.
self.addEventListener("install", event => {
    event.waitUntil(caches.open(CACHE)
        .then(cache => cache.addAll(FILES.filter(path => !NAMED.test(path)).map(path => new Request(path, {cache: "no-cache"}))))
        .then(keepWhatIsAtHand)
        .then(() => self.skipWaiting()));
});

// Active: what has come to hand since (the page may have fetched its program
// through the worker before), then the older versions' caches go.
self.addEventListener("activate", event => {
    event.waitUntil(keepWhatIsAtHand()
        .then(() => caches.keys())
        .then(names => Promise.all(names.filter(name => name.startsWith("emtest-") && name !== CACHE)
            .map(name => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The page's fetches under way (each counted until what it brought is kept),
// which the rest waits for; and each listed file being kept, by its path.
let pageFetches = 0;
let onQuiet = [];
const keeping = new Map();

function pageQuiet() {
    return pageFetches === 0 ? Promise.resolve() : new Promise(resolve => onQuiet.push(resolve));
}

function pageFetchDone() {
    if (--pageFetches === 0) {
        const waiting = onQuiet;
        onQuiet = [];
        waiting.forEach(resolve => resolve());
    }
}

function keep(path, response) {
    const put = caches.open(CACHE).then(cache => cache.put(path, response));
    keeping.set(path, put);
    return put.finally(() => keeping.delete(path));
}

// From the network for the page, a listed file kept as it comes.
function fetchForPage(request, path) {
    ++pageFetches;
    return fetch(request).then(response => {
        if (path && NAMED.test(path) && response.ok)
            keep(path, response.clone()).catch(() => {}).finally(pageFetchDone);
        else
            pageFetchDone();
        return response;
    }, error => {
        pageFetchDone();
        throw error;
    });
}

self.addEventListener("fetch", event => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== "GET" || url.origin !== self.location.origin)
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
        .then(kept => kept || fetchForPage(request, LISTED.get(url.origin + url.pathname))));
});

// The rest of the site, one file at a time, each once the page's own fetches
// are done; from the browser's cache where it is there. Asked for again, it
// goes on from where it stopped (the network gone, the worker stopped).
let keepingTheRest = null;

async function keepTheRest() {
    const cache = await caches.open(CACHE);
    for (const path of FILES) {
        await pageQuiet();
        await (keeping.get(path) || Promise.resolve()).catch(() => {});
        if (await cache.match(path))
            continue;
        const response = await fetch(path, {cache: "force-cache"});
        if (!response.ok)
            throw new Error(path + ": HTTP " + response.status);
        await keep(path, response);
    }
}

// The page's word: its window is shown ("keep what is at hand"), or a test
// has been graded ("keep the rest").
self.addEventListener("message", event => {
    if (event.data === "keep what is at hand") {
        event.waitUntil(keepWhatIsAtHand());
    } else if (event.data === "keep the rest") {
        if (!keepingTheRest)
            keepingTheRest = keepTheRest().catch(() => {}).finally(() => { keepingTheRest = null; });
        event.waitUntil(keepingTheRest);
    }
});
