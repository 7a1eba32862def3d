// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as large as the browser's window allows, its proportions kept,
// drawn at the screen's own pixel density at that size; and a finger or a
// pen on it acting as the mouse does.
//
// The toolkit lays the window out on a screen of the canvas's CSS size and
// draws it at window.devicePixelRatio device pixels per CSS pixel, and it
// places the mouse by the pointer events' offsetX/offsetY (the canvas's own,
// untransformed coordinates). So the canvas keeps the window's own CSS size,
// the element that holds it is scaled by a CSS transform, and the program is
// told two things by the page: the canvas's box at its untransformed size
// (getBoundingClientRect, which the toolkit reads for the canvas's size and
// which takes the transform in), and a pixel ratio that includes the scale,
// so that its backing store has as many pixels as the canvas covers on the
// screen (or, where that is fewer than the window's own, the window's own). Its own high-DPI scaling cannot do this: its window manager in the
// browser mixes scaled and unscaled coordinates and drops a click beyond the
// window's unscaled size.
//
// The toolkit takes touches from touch events, which it places by their
// distance from the canvas's box on the screen, and ignores pointer events
// other than the mouse's: the page keeps touch events from it and hands it a
// finger's or a pen's pointer events as the mouse's, which it places right at
// any scale. A tap is then a click, a drag does what a dragged mouse does.

"use strict";

class EmtestFit {
    // `holder`: the element holding the canvas (and the accessibility mirror
    // and the messages), laid out at the window's size `width` × `height`;
    // `notice`: an element shown below the window where the browser's window
    // is narrower than `narrowest` CSS pixels (a phone held upright).
    constructor(holder, canvas, width, height, notice, narrowest) {
        this.holder = holder;
        this.canvas = canvas;
        this.size = [width, height];
        this.notice = notice;
        this.narrowest = narrowest;
        this.scale = 1;
        this.drawnAt = null;    // the pixel ratio the program last drew at
        this.program = null;
        const view = holder.ownerDocument.defaultView;
        this.view = view;

        const own = Object.getOwnPropertyDescriptor(view, "devicePixelRatio")
            || Object.getOwnPropertyDescriptor(Object.getPrototypeOf(view), "devicePixelRatio");
        this.deviceRatio = () => own.get.call(view);
        Object.defineProperty(view, "devicePixelRatio", {
            configurable: true, enumerable: true, get: () => this.drawingRatio()});
        const box = canvas.getBoundingClientRect;
        this.box = () => box.call(canvas);
        canvas.getBoundingClientRect = () => {
            const r = this.box();
            return new view.DOMRect(r.left, r.top, canvas.offsetWidth, canvas.offsetHeight);
        };

        // Touch events stop at the holder; pointer events of a finger or a
        // pen go on to the canvas as the mouse's.
        const stop = event => {
            event.stopPropagation();
            // No mouse events made up after a tap, no scrolling or zooming.
            if (event.cancelable)
                event.preventDefault();
        };
        for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
            holder.addEventListener(type, stop, {capture: true, passive: false});
        const forward = event => {
            if (event.pointerType === "mouse")
                return;
            event.stopPropagation();
            if (!event.isPrimary || event.type === "pointercancel")
                return;
            canvas.dispatchEvent(new view.PointerEvent(event.type, {
                bubbles: true, cancelable: true, composed: true, view: view,
                pointerId: event.pointerId, pointerType: "mouse", isPrimary: true,
                clientX: event.clientX, clientY: event.clientY, screenX: event.screenX, screenY: event.screenY,
                button: event.button, buttons: event.buttons, detail: event.detail,
                ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey, metaKey: event.metaKey}));
        };
        for (const type of ["pointerdown", "pointermove", "pointerup", "pointercancel"])
            holder.addEventListener(type, forward, true);
        // A long press opens no menu over the window.
        holder.addEventListener("contextmenu", event => event.preventDefault());

        view.addEventListener("resize", () => this.fit());
        view.addEventListener("orientationchange", () => this.fit());
        this.watchRatio();
        this.fit();
    }

    // The program's pixels per pixel of its layout: the screen's at the
    // window's size, but never fewer than its own (the toolkit draws wrong
    // below 1), the browser scaling them down in a small browser window.
    drawingRatio() {
        return Math.max(1, this.deviceRatio() * this.scale);
    }

    // The browser's zoom and a move to another screen change the pixel ratio.
    watchRatio() {
        const query = this.view.matchMedia(`(resolution: ${this.deviceRatio()}dppx)`);
        query.addEventListener("change", () => { this.watchRatio(); this.fit(); }, {once: true});
    }

    fit() {
        const [width, height] = this.size;
        const root = this.holder.ownerDocument.documentElement;
        const roomWidth = root.clientWidth;
        this.notice.hidden = roomWidth >= this.narrowest;
        const roomHeight = root.clientHeight - (this.notice.hidden ? 0 : this.notice.offsetHeight);
        // Whole device pixels across, so that the backing store's columns
        // are the screen's; the rows follow to within half a pixel.
        const ratio = this.deviceRatio();
        const across = Math.max(1, Math.floor(Math.min(roomWidth, roomHeight * width / height) * ratio));
        this.scale = across / (width * ratio);
        const left = Math.round((roomWidth * ratio - across) / 2) / ratio;
        const top = Math.max(0, Math.round((roomHeight - height * this.scale) / 2 * ratio) / ratio);
        this.holder.style.transform = `translate(${left}px, ${top}px) scale(${this.scale})`;
        this.notice.style.top = (top + height * this.scale) + "px";
        if (this.program) {
            // The toolkit's handler of the window's size (it takes no
            // argument of its own).
            this.program.qtResizeAllScreens(null);
            // A new ratio: the whole window drawn again (src/web/page_fit.cpp).
            if (this.drawnAt !== this.drawingRatio())
                this.program.emtestRedraw();
        }
        this.drawnAt = this.drawingRatio();
    }

    // The running program, told of every change from now on.
    follow(program) {
        this.program = program;
        this.fit();
    }
}

globalThis.EmtestFit = EmtestFit;
