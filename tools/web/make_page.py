#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the web page from the program built for the browser.

    make_page.py SOURCE_DIR BUILD_DIR SITE_DIR SINGLE_FILE

SITE_DIR gets index.html, emtest.js and emtest.wasm, for any static web
server; SINGLE_FILE is one HTML file with the code and the program inside,
which runs when opened from disk with no network. Both come from one page
template, packaging/web/page.html. The caption, the window's size and its
background colour are read from the program's own source.
"""
import base64
import os
import re
import shutil
import sys


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def program_facts(source_dir):
    layout = read(os.path.join(source_dir, "src", "window", "layout.h"))
    colours = read(os.path.join(source_dir, "src", "window", "colours.h"))

    def constant(text, name, pattern=r"(\d+)"):
        match = re.search(r"\b%s\s*=\s*%s" % (name, pattern), text)
        if not match:
            sys.exit(f"make_page.py: {name} not found in the program's source")
        return match.group(1)
    twips = int(constant(layout, "kTwipsPerPixel"))
    return {
        "CAPTION": constant(layout, "kFormCaption", r'u"([^"]*)"'),
        "WIDTH": str(int(constant(layout, "kFormWidthTwips")) // twips),
        "HEIGHT": str(int(constant(layout, "kFormHeightTwips")) // twips),
        "BACKGROUND": "#" + constant(colours, "DarkNavy", r"0x([0-9A-Fa-f]{6})").lower(),
    }


def script(code):
    # "</script" inside the code would end the element early.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


# The site fetches the program beside the page and shows how much has come.
FETCH = r"""
function loadProgram(onProgress) {
    return fetch("emtest.wasm").then(response => {
        if (!response.ok)
            throw new Error("emtest.wasm: " + response.status);
        const total = Number(response.headers.get("Content-Length")) || 0;
        if (!total || !response.body) {
            onProgress(null);
            return response.arrayBuffer();
        }
        const reader = response.body.getReader();
        const parts = [];
        let received = 0;
        const next = () => reader.read().then(({done, value}) => {
            if (done) {
                const bytes = new Uint8Array(received);
                let at = 0;
                for (const part of parts) { bytes.set(part, at); at += part.length; }
                return bytes.buffer;
            }
            parts.push(value);
            received += value.length;
            onProgress(Math.min(1, received / total));
            return next();
        });
        return next();
    });
}
"""

# The single file carries the program as base64 text.
INLINE = r"""
function loadProgram(onProgress) {
    onProgress(null);
    return new Promise(resolve => setTimeout(() => {
        const text = atob(document.getElementById("program").textContent.replace(/\s+/g, ""));
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i)
            bytes[i] = text.charCodeAt(i);
        resolve(bytes.buffer);
    }));
}
"""


def main():
    source_dir, build_dir, site_dir, single_file = sys.argv[1:5]
    template = read(os.path.join(source_dir, "packaging", "web", "page.html"))
    for name, value in program_facts(source_dir).items():
        template = template.replace("@%s@" % name, value)
    loader = read(os.path.join(build_dir, "emtest.js"))
    mirror_path = os.path.join(source_dir, "src", "web", "mirror.js")
    mirror = script(read(mirror_path)) + "\n" if os.path.exists(mirror_path) else ""
    with open(os.path.join(build_dir, "emtest.wasm"), "rb") as f:
        program = f.read()

    os.makedirs(site_dir, exist_ok=True)
    page = template.replace("@SCRIPTS@", mirror + '<script src="emtest.js"></script>\n' + script(FETCH))
    with open(os.path.join(site_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    shutil.copyfile(os.path.join(build_dir, "emtest.js"), os.path.join(site_dir, "emtest.js"))
    shutil.copyfile(os.path.join(build_dir, "emtest.wasm"), os.path.join(site_dir, "emtest.wasm"))

    encoded = base64.b64encode(program).decode("ascii")
    lines = "\n".join(encoded[i:i + 76] for i in range(0, len(encoded), 76))
    single = template.replace("@SCRIPTS@", mirror + script(loader) + "\n"
                              + '<script type="application/octet-stream" id="program">\n' + lines + "\n</script>\n"
                              + script(INLINE))
    with open(single_file, "w", encoding="utf-8") as f:
        f.write(single)


if __name__ == "__main__":
    main()
