// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later
"use strict";

// The program's pictures, held by the page: files of the web site beside it,
// fetched when the program first asks for them, or data inside the
// single-file page. The program reads what the page holds (held) and asks
// for what it lacks (fetch); the answer comes later, never within the call,
// through the program's emtestPictureArrived(number) or
// emtestPictureFailed(number, why) (src/web/page_pictures.cpp).
class EmtestPictures {
    // load(number): a Promise of the picture's bytes (an ArrayBuffer).
    // embedded(number): its bytes at once (a Uint8Array), or undefined.
    constructor(load, embedded) {
        this.load = load;
        this.embedded = embedded;
        this.bytes = new Map();
        this.loading = new Set();
        this.program = null;
    }

    // From the web site: `files` names each picture's file by its number.
    static fromSite(files) {
        return new EmtestPictures(number => {
            const file = files[number];
            if (!file)
                return Promise.reject(new Error("not among the page's pictures"));
            return fetch(file).then(response => {
                if (!response.ok)
                    throw new Error("HTTP " + response.status + (response.statusText ? " " + response.statusText : ""));
                return response.arrayBuffer();
            });
        }, () => undefined);
    }

    // From the page itself: each picture base64 in an element
    // <script type="application/octet-stream" id="picture-N">. Decoded each
    // time it is asked for rather than kept twice.
    static fromPage() {
        return new EmtestPictures(
            number => Promise.reject(new Error("not among the page's pictures")),
            number => {
                const element = document.getElementById("picture-" + number);
                if (!element)
                    return undefined;
                const text = atob(element.textContent.replace(/\s+/g, ""));
                const bytes = new Uint8Array(text.length);
                for (let i = 0; i < text.length; ++i)
                    bytes[i] = text.charCodeAt(i);
                return bytes;
            });
    }

    // The program the answers go to, once it runs; the page may fetch
    // before that (the title banner, beside the program).
    answeringTo(program) {
        this.program = program;
        return this;
    }

    // Fetches asked for before `until` settles wait for it. On the site the
    // program asks ahead for the level pictures as soon as the title banner
    // is decoded, before its first frame, which they would only delay; and
    // they are first needed once the pupil has pressed "Ok" and chosen a
    // level, while on a line a class shares other pupils may still wait for
    // their first frame.
    holdBack(until) {
        const waiting = this.waiting = new Set();
        until.then(() => {
            this.waiting = null;
            waiting.forEach(number => this.fetch(number));
        });
    }

    // Settles once the window has been shown (the page's "emtest-ready") and
    // the pupil has first acted on the page: a press, a touch, a key, or an
    // activation through the accessibility mirror.
    static firstAct() {
        return new Promise(shown => document.addEventListener("emtest-ready", shown, {once: true}))
            .then(() => new Promise(acted => {
                const kinds = ["pointerdown", "keydown", "click"];
                const act = () => {
                    kinds.forEach(kind => document.removeEventListener(kind, act, true));
                    acted();
                };
                kinds.forEach(kind => document.addEventListener(kind, act, true));
            }));
    }

    held(number) {
        return this.bytes.get(number) || this.embedded(number);
    }

    fetch(number) {
        if (this.held(number)) {
            queueMicrotask(() => this.answer("emtestPictureArrived", number));
            return;
        }
        if (this.waiting) {
            this.waiting.add(number);
            return;
        }
        if (this.loading.has(number))
            return; // its answer is to come
        this.loading.add(number);
        this.load(number).then(buffer => {
            this.bytes.set(number, new Uint8Array(buffer));
            this.loading.delete(number);
            this.answer("emtestPictureArrived", number);
        }, error => {
            // Not kept: asked for again, it is fetched again.
            this.loading.delete(number);
            this.answer("emtestPictureFailed", number, String((error && error.message) || error));
        });
    }

    answer(name, ...details) {
        if (this.program && this.program[name])
            this.program[name](...details);
    }
}
