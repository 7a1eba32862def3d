#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the web page from the program built for the browser.

    make_page.py SOURCE_DIR BUILD_DIR SITE_DIR SINGLE_FILE [--no-pictures]

SITE_DIR gets index.html, the program (emtest.HASH.js, emtest.HASH.wasm) and
its pictures (pictures/ImageNN.HASH.jpg), for any static web server; every
name but index.html carries a hash of the file's content, so that servers and
browsers may keep the files as long as they like and a new release is
fetched all the same. Beside each file that compresses, a .gz (gzip -9 -n)
and, where Debian's brotli makes it smaller still, a .br, for servers that
send such files as they are. files.json lists the site's files.

SINGLE_FILE is one HTML file with the code, the program and the pictures
inside, which runs when opened from disk with no network. Both come from one
page template, packaging/web/page.html. The caption, the window's size, its
background colour and the pictures' numbers are read from the program's own
source. --no-pictures makes a page whose program carries its pictures itself
(the benchmark's floor).
"""
import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

import web_app  # beside this script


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
    }, {
        "count": int(constant(layout, "kPictureCount")),
        "banner": int(constant(layout, "kTitleBanner")),
    }


def picture_file(source_dir, number):
    """The picture's file, named as picture.cpp's pictureFileName() names it."""
    return os.path.join(source_dir, "content", "pictures", "Image%02d.jpg" % number)


def content_name(name, data):
    """NAME.EXT as NAME.HASH.EXT, the hash taken of the file's bytes."""
    stem, dot, extension = name.rpartition(".")
    return "%s.%s.%s" % (stem, hashlib.sha256(data).hexdigest()[:16], extension)


# What gains nothing from compression: the JPEGs.
INCOMPRESSIBLE = (".jpg",)


def precompressed(data, brotli="brotli"):
    """The file's .gz (as gzip -9 -n makes it) and its .br where Debian's
    brotli makes a smaller one than gzip (else None)."""
    packed = gzip.compress(data, 9, mtime=0)
    squeezed = None
    if brotli and shutil.which(brotli):
        # The largest window browsers take (16 MiB): the program is larger
        # than the default 4 MiB.
        squeezed = subprocess.run([brotli, "-c", "-q", "11", "-w", "24"], input=data,
                                  capture_output=True, check=True).stdout
        if len(squeezed) >= len(packed):
            squeezed = None
    return packed, squeezed


def write_site(site_dir, files):
    """Writes `files` (path in the site -> bytes) and their precompressed
    siblings; removes what an earlier run wrote that is not among them (as
    its files.json lists); writes files.json."""
    listing = os.path.join(site_dir, "files.json")
    earlier = []
    if os.path.exists(listing):
        with open(listing, encoding="utf-8") as f:
            earlier = json.load(f)
    files = dict(files)
    files["files.json"] = (json.dumps(sorted(files) + ["files.json"], indent=1) + "\n").encode()
    written = set()
    for path, data in files.items():
        full = os.path.join(site_dir, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if path not in ("index.html", "files.json", "manifest.webmanifest", "sw.js") and os.path.exists(full) and \
                (path.endswith(INCOMPRESSIBLE) or os.path.exists(full + ".gz")):
            # Named by its content: written already, with its siblings (Brotli
            # takes a minute over the program).
            written.update(n for n in (path, path + ".gz", path + ".br") if os.path.exists(os.path.join(site_dir, n)))
            continue
        outputs = {path: data}
        if not path.endswith(INCOMPRESSIBLE):
            packed, squeezed = precompressed(data)
            outputs[path + ".gz"] = packed
            if squeezed is not None:
                outputs[path + ".br"] = squeezed
        for name, content in outputs.items():
            with open(os.path.join(site_dir, name), "wb") as f:
                f.write(content)
            written.add(name)
    for path in earlier:
        for name in (path, path + ".gz", path + ".br"):
            if name not in written and os.path.exists(os.path.join(site_dir, name)):
                os.remove(os.path.join(site_dir, name))


def script(code):
    # "</script" inside the code would end the element early.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


# The site fetches the program beside the page and shows how much has come.
FETCH = r"""
function loadProgram(onProgress) {
    return fetch("@WASM@").then(response => {
        if (!response.ok)
            throw new Error("@WASM@: " + response.status);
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


def base64_lines(data):
    encoded = base64.b64encode(data).decode("ascii")
    return "\n".join(encoded[i:i + 76] for i in range(0, len(encoded), 76))


def main():
    source_dir, build_dir, site_dir, single_file = sys.argv[1:5]
    with_pictures = "--no-pictures" not in sys.argv[5:]
    template = read(os.path.join(source_dir, "packaging", "web", "page.html"))
    facts, numbers = program_facts(source_dir)
    for name, value in facts.items():
        template = template.replace("@%s@" % name, value)
    # The window fitted to the browser's window, and touch (src/web/fit.js).
    template = template.replace("@SCRIPTS@", script(read(os.path.join(source_dir, "src", "web", "fit.js")))
                                + "\n@SCRIPTS@")
    loader = read(os.path.join(build_dir, "emtest.js"))
    mirror_path = os.path.join(source_dir, "src", "web", "mirror.js")
    mirror = script(read(mirror_path)) + "\n" if os.path.exists(mirror_path) else ""
    # The page's side of a learning platform that opens it (a SCORM package).
    platform_path = os.path.join(source_dir, "src", "web", "platform.js")
    mirror += script(read(platform_path)) + "\n" if os.path.exists(platform_path) else ""
    pictures_code = read(os.path.join(source_dir, "src", "web", "pictures.js"))
    with open(os.path.join(build_dir, "emtest.wasm"), "rb") as f:
        program = f.read()
    pictures = {}
    if with_pictures:
        for number in range(1, numbers["count"] + 1):
            with open(picture_file(source_dir, number), "rb") as f:
                pictures[number] = f.read()

    # The site: the program and each picture in files of their own, the
    # title banner fetched beside the program, the others when the program
    # asks for them.
    files = {}
    js_name = content_name("emtest.js", loader.encode())
    wasm_name = content_name("emtest.wasm", program)
    files[js_name] = loader.encode()
    files[wasm_name] = program
    picture_names = {}
    for number, data in pictures.items():
        picture_names[number] = "pictures/" + content_name(os.path.basename(picture_file(source_dir, number)), data)
        files[picture_names[number]] = data
    site_pictures = pictures_code + "\nconst emtestPictures = EmtestPictures.fromSite(%s);\n" % json.dumps(
        picture_names, separators=(",", ":"))
    if with_pictures:
        # The banner beside the program; the rest once the window shows
        # (packaging/web/page.html says when) and the pupil first acts on it.
        site_pictures += ("emtestPictures.fetch(%d);\n" % numbers["banner"]
                          + "emtestPictures.holdBack(EmtestPictures.firstAct());\n")
    page = template.replace("@SCRIPTS@", mirror + script(site_pictures) + "\n"
                            + '<script src="%s"></script>\n' % js_name + script(FETCH.replace("@WASM@", wasm_name)))
    # Served, the page is an application a browser can install, kept for use
    # with no network (tools/web/web_app.py).
    files.update(web_app.app_files(source_dir, facts, content_name))
    page = page.replace("</head>", web_app.head(facts, files) + "</head>", 1)
    files["index.html"] = page.encode("utf-8")
    files["sw.js"] = web_app.service_worker(source_dir, files)
    write_site(site_dir, files)

    # The single file: everything inside, base64.
    embedded = "".join('<script type="application/octet-stream" id="picture-%d">\n%s\n</script>\n'
                       % (number, base64_lines(data)) for number, data in pictures.items())
    single = template.replace("@SCRIPTS@", mirror + script(pictures_code + "\nconst emtestPictures = EmtestPictures.fromPage();\n")
                              + "\n" + script(loader) + "\n"
                              + '<script type="application/octet-stream" id="program">\n' + base64_lines(program)
                              + "\n</script>\n" + embedded + script(INLINE))
    with open(single_file, "w", encoding="utf-8") as f:
        f.write(single)


if __name__ == "__main__":
    main()
