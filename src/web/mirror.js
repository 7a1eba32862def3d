// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's accessibility tree in the page. In the browser the toolkit
// draws the window on a canvas and tells the browser nothing of what is on
// it, so the program sends a snapshot of its tree after every change (see
// src/web/page_mirror.cpp) and this script keeps a copy of it as elements
// with ARIA roles, names, descriptions and states, which screen readers read.
//
// The copy lies over the canvas at each control's place, so that exploring
// by touch finds the controls where they are drawn, but it is transparent and
// lets every mouse event through to the canvas. Pressing an element (a
// screen reader's activation is a click, or Enter or Space on it) presses the
// control in the program.
//
// The keyboard stays with the canvas, where the program draws its focus and
// takes Tab: the canvas is an application whose aria-activedescendant is the
// element of the control that has the program's focus, so a screen reader
// says each control as Tab reaches it, and no element of the copy is in the
// page's Tab order.

"use strict";

class EmtestMirror {
    // `target`: the program's canvas, or the element the toolkit puts its
    // canvas in. `activate(id)`: presses control `id` in the program.
    constructor(target, activate) {
        this.target = target;
        this.activate = activate;
        this.doc = target.ownerDocument;
        this.elements = new Map(); // id -> element
        this.was = null;           // id -> {name, hidden} as last applied
        this.size = null;          // the window's size, from its node

        this.root = this.doc.createElement("div");
        this.root.className = "emtest-mirror";
        Object.assign(this.root.style, {
            position: "absolute", margin: "0", padding: "0", border: "0", zIndex: "1",
            transformOrigin: "0 0", pointerEvents: "none", userSelect: "none",
            color: "transparent", background: "transparent", overflow: "hidden"});
        // The descriptions, read through aria-describedby (which every
        // browser passes on), not shown.
        this.descriptions = this.doc.createElement("div");
        this.descriptions.hidden = true;
        // What changes as the pupil works, said once the program is done
        // with a step.
        this.status = this.doc.createElement("div");
        this.status.setAttribute("role", "status");
        this.status.setAttribute("aria-atomic", "true");
        Object.assign(this.status.style, {
            position: "absolute", width: "1px", height: "1px", overflow: "hidden",
            clipPath: "inset(50%)", whiteSpace: "nowrap", pointerEvents: "none"});

        this.root.addEventListener("click", event => this.press(event));
        this.root.addEventListener("keydown", event => this.key(event));
        const view = this.doc.defaultView;
        view.addEventListener("resize", () => this.place());
        if (view.ResizeObserver)
            this.resizes = new view.ResizeObserver(() => this.place());
    }

    canvas() {
        return this.target.tagName === "CANVAS" ? this.target : this.target.querySelector("canvas");
    }

    elementId(id) {
        return "emtest-" + id;
    }

    // Applies a snapshot: JSON {"nodes": [...]}, each node after its parent.
    update(json) {
        const nodes = JSON.parse(json).nodes;
        const canvas = this.canvas();
        if (!canvas || !nodes.length)
            return;
        if (this.root.parentNode !== canvas.parentNode || this.root.previousSibling !== canvas) {
            canvas.after(this.root, this.descriptions, this.status);
            if (this.resizes)
                this.resizes.observe(canvas);
        }

        const byId = new Map(nodes.map(n => [n.id, n]));
        const lastChild = new Map(); // parent id -> its last child placed so far
        const said = [];
        let focused = null;
        for (const node of nodes) {
            const parent = node.parent ? byId.get(node.parent) : null;
            const element = parent ? this.element(node) : this.root;
            this.elements.set(node.id, element);
            if (parent) {
                // In the tree's order, moving only what is out of place.
                const container = this.elements.get(parent.id);
                const before = lastChild.get(parent.id);
                const next = before ? before.nextSibling : container.firstChild;
                if (element !== next)
                    container.insertBefore(element, next);
                lastChild.set(parent.id, element);
            }
            this.apply(element, node, parent);
            if (node.focused && !node.hidden)
                focused = element;
            const was = this.was && this.was.get(node.id);
            if (node.announce && !node.hidden && node.name && was && (was.hidden || was.name !== node.name))
                said.push(node.name);
        }
        for (const [id, element] of this.elements)
            if (!byId.has(id)) {
                element.remove();
                this.elements.delete(id);
                this.description(id, "");
            }
        this.was = new Map(nodes.map(n => [n.id, {name: n.name || "", hidden: !!n.hidden}]));

        const root = nodes[0];
        this.size = [root.w || 0, root.h || 0];
        this.place();
        canvas.setAttribute("role", "application");
        canvas.setAttribute("aria-label", root.name || "");
        if (focused)
            canvas.setAttribute("aria-activedescendant", focused.id);
        else
            canvas.removeAttribute("aria-activedescendant");
        if (said.length)
            this.status.textContent = said.join(". ");
    }

    // The element of a node, made the first time the node is seen.
    element(node) {
        let element = this.elements.get(node.id);
        if (element)
            return element;
        element = this.doc.createElement("div");
        element.id = this.elementId(node.id);
        element.dataset.id = node.id;
        // Texts as the program holds them, spaces and all.
        Object.assign(element.style, {position: "absolute", overflow: "hidden", margin: "0", outline: "none",
                                      whiteSpace: "pre-wrap"});
        return element;
    }

    apply(element, node, parent) {
        const set = (name, value) => {
            if (value === undefined || value === null || value === "")
                element.removeAttribute(name);
            else if (element.getAttribute(name) !== String(value))
                element.setAttribute(name, value);
        };
        element.dataset.role = node.role;
        // A label is plain text; the rest say what they are.
        set("role", node.role === "text" ? null : node.role);
        // Buttons and options can take a screen reader's focus, but Tab
        // passes them by.
        set("tabindex", node.role === "button" || node.role === "radio" ? "-1" : null);
        if (node.role === "text") {
            if (element.textContent !== (node.name || ""))
                element.textContent = node.name || "";
        } else {
            set("aria-label", node.name);
        }
        const described = (node.describedBy || []).map(id => this.elementId(id));
        if (this.description(node.id, node.description || ""))
            described.unshift(this.descriptionId(node.id));
        set("aria-describedby", described.join(" "));
        set("aria-checked", node.checked === undefined ? null : String(node.checked));
        set("aria-disabled", node.disabled ? "true" : null);
        if (element.hidden !== !!node.hidden)
            element.hidden = !!node.hidden;
        if (parent && !node.hidden && node.w) {
            // The toolkit's window coordinates, relative to the container.
            Object.assign(element.style, {
                left: (node.x - (parent.x || 0)) + "px", top: (node.y - (parent.y || 0)) + "px",
                width: node.w + "px", height: node.h + "px"});
        }
    }

    descriptionId(id) {
        return "emtest-description-" + id;
    }

    // Keeps the hidden element that holds a node's description; says
    // whether there is one.
    description(id, text) {
        let element = this.doc.getElementById(this.descriptionId(id));
        if (!text) {
            if (element)
                element.remove();
            return false;
        }
        if (!element) {
            element = this.doc.createElement("div");
            element.id = this.descriptionId(id);
            this.descriptions.append(element);
        }
        if (element.textContent !== text)
            element.textContent = text;
        return true;
    }

    // Over the canvas, scaled from the window's size to the canvas's. The
    // canvas's box is read to the fraction of a pixel: a page zoomed or
    // scaled places it between whole pixels.
    place() {
        const canvas = this.canvas();
        if (!canvas || !this.size || !this.size[0] || !this.size[1] || !this.root.parentNode)
            return;
        const view = this.doc.defaultView;
        const box = canvas.getBoundingClientRect();
        let left = box.left + canvas.clientLeft;
        let top = box.top + canvas.clientTop;
        const parent = this.root.offsetParent;
        if (parent && (parent !== this.doc.body || view.getComputedStyle(parent).position !== "static")) {
            const origin = parent.getBoundingClientRect();
            left -= origin.left + parent.clientLeft - parent.scrollLeft;
            top -= origin.top + parent.clientTop - parent.scrollTop;
        } else {
            // Placed on the page itself.
            left += view.scrollX;
            top += view.scrollY;
        }
        const width = box.width - 2 * canvas.clientLeft;
        const height = box.height - 2 * canvas.clientTop;
        Object.assign(this.root.style, {
            left: left + "px", top: top + "px",
            width: this.size[0] + "px", height: this.size[1] + "px",
            transform: `scale(${width / this.size[0]}, ${height / this.size[1]})`});
        this.status.style.left = this.root.style.left;
        this.status.style.top = this.root.style.top;
    }

    pressable(event) {
        const element = event.target.closest && event.target.closest("[data-id]");
        if (!element || !this.root.contains(element))
            return null;
        return element.dataset.role === "button" || element.dataset.role === "radio" ? element : null;
    }

    press(event) {
        const element = this.pressable(event);
        if (!element)
            return;
        event.preventDefault();
        this.activate(element.dataset.id);
    }

    key(event) {
        if (event.key === "Tab") {
            // Tab belongs to the program: back to the canvas, where it
            // moves the program's focus.
            event.preventDefault();
            const canvas = this.canvas();
            if (canvas)
                canvas.focus();
            return;
        }
        if (event.key !== "Enter" && event.key !== " ")
            return;
        const element = this.pressable(event);
        if (!element)
            return;
        event.preventDefault();
        if (!event.repeat)
            this.activate(element.dataset.id);
    }
}

globalThis.EmtestMirror = EmtestMirror;
