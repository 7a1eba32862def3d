# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
"""The served site as a web application, for tools/web/make_page.py: a
manifest (the caption as the name, the window's navy as the theme and
background, the program's icon at the sizes browsers ask for, drawn from the
one icon map by tools/make_icon.py), and a service worker that keeps every
file of the site for use with no network (packaging/web/sw.js). The single
file has none of it.
"""
import hashlib
import json
import os
import sys

ICON_SIZES = (192, 512)


def icons(source_dir):
    """{size: PNG bytes} from the icon's pixel map."""
    sys.path.insert(0, os.path.join(source_dir, "tools"))
    import make_icon
    palette, rows = make_icon.read_map(os.path.join(source_dir, "content", "pictures", "icon", "emtest-icon.txt"))
    return {size: make_icon.png_bytes(palette, rows, size) for size in ICON_SIZES}


def app_files(source_dir, facts, content_name):
    """The manifest and the icons, {path in the site: bytes}; `facts` are
    make_page.py's facts of the program, `content_name` its naming of a file
    by its content."""
    files = {}
    entries = []
    for size, data in icons(source_dir).items():
        path = "icons/" + content_name("emtest-%d.png" % size, data)
        files[path] = data
        entries.append({"src": path, "sizes": "%dx%d" % (size, size), "type": "image/png", "purpose": "any"})
    manifest = {
        "id": "./",
        "name": facts["CAPTION"],
        "short_name": facts["CAPTION"],
        "lang": "ru",
        "dir": "ltr",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": facts["BACKGROUND"],
        "theme_color": facts["BACKGROUND"],
        "icons": entries,
    }
    files["manifest.webmanifest"] = (json.dumps(manifest, ensure_ascii=False, indent=1) + "\n").encode("utf-8")
    return files


def head(facts, files):
    """What the site's page adds to its head: the manifest, the icon, the
    theme colour, and the service worker's registration (not inside another
    page's frame, such as a learning platform's). The worker is registered
    once the window is shown, told then to keep what it can without the
    network, and asked to fetch the rest of the site only once the program
    says a test has been graded, so that keeping the site's files competes
    neither with the pupil's own start nor with a whole class's on one line
    (packaging/web/sw.js). `files`: app_files()."""
    icon = next(path for path in files if path.startswith("icons/emtest-%d." % ICON_SIZES[0]))
    return ('<link rel="manifest" href="manifest.webmanifest">\n'
            '<link rel="icon" href="%s">\n'
            '<meta name="theme-color" content="%s">\n'
            '<script>\n'
            'if ("serviceWorker" in navigator && window.top === window) {\n'
            '    const tell = word => navigator.serviceWorker.ready\n'
            '        .then(registration => registration.active && registration.active.postMessage(word));\n'
            '    document.addEventListener("emtest-ready", () => {\n'
            '        navigator.serviceWorker.register("sw.js").catch(error => console.warn("emtest: " + error));\n'
            '        tell("keep what is at hand");\n'
            '    }, {once: true});\n'
            '    document.addEventListener("emtest-test", event => {\n'
            '        if (JSON.parse(event.detail).event === "graded")\n'
            '            tell("keep the rest");\n'
            '    });\n'
            '}\n'
            '</script>\n' % (icon, facts["BACKGROUND"]))


def service_worker(source_dir, files):
    """sw.js for the site's `files` ({path: bytes}, the page included): its
    version a hash of them all, so that any change makes a new worker."""
    digest = hashlib.sha256()
    for path in sorted(files):
        digest.update(path.encode("utf-8") + b"\0" + hashlib.sha256(files[path]).digest())
    with open(os.path.join(source_dir, "packaging", "web", "sw.js"), encoding="utf-8") as f:
        template = f.read()
    return template.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(sorted(files))).encode("utf-8")
