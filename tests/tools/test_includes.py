#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
"""Which part of src/ may include which: the web page plugs into the program,
so nothing in window/, flow/ or content/ includes anything from web/, and no
folder depends on another that depends on it again. Read from the
`#include "..."` lines alone, resolved as the compiler does (beside the file,
then from src/); what resolves to no file (the generated .moc) is left out.

A file at the top of src/ (main, startup, messages) counts as a part of its
own, its header and source together."""

import os
import re
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SRC = os.path.join(REPO, "src")

# The parts that must not know the page is there.
KNOW_NOTHING_OF_WEB = ("window", "flow", "content")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def part(relative):
    """window/picture.cpp -> "window"; startup.h -> "startup"."""
    head, _, rest = relative.partition("/")
    return head if rest else os.path.splitext(relative)[0]


def includes(src):
    """Every quoted include under `src` that resolves to a file there:
    (including file, line number, included file), paths relative to `src`."""
    found = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    for base in (folder, src):
                        target = os.path.normpath(os.path.join(base, match.group(1)))
                        if os.path.isfile(target):
                            found.append((os.path.relpath(path, src), number, os.path.relpath(target, src)))
                            break
    return found


def cycle(edges):
    """One cycle of the directed graph `edges` (node -> set of nodes) as a
    list of nodes, first one repeated at the end; or None."""
    state = {}  # node -> "open" while on the path, "done" after

    def visit(node, path):
        state[node] = "open"
        path.append(node)
        for after in sorted(edges.get(node, ())):
            if state.get(after) == "open":
                return path[path.index(after):] + [after]
            if after not in state:
                found = visit(after, path)
                if found:
                    return found
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def problems(src):
    """What breaks the rules, one line each."""
    said = []
    parts, files = {}, {}
    for including, number, included in includes(src):
        files.setdefault(including, set()).add(included)
        source, target = part(including), part(included)
        if source != target:
            parts.setdefault(source, set()).add(target)
        if source in KNOW_NOTHING_OF_WEB and target == "web":
            said.append("%s:%d includes %s: %s/ knows nothing of the page" % (including, number, included, source))
    for graph, what in ((parts, "parts"), (files, "files")):
        found = cycle(graph)
        if found:
            said.append("a circle of %s: %s" % (what, " -> ".join(found)))
    return said


class Includes(unittest.TestCase):
    def test_src_keeps_the_rules(self):
        self.assertTrue(includes(SRC), "no include read from " + SRC)
        self.assertEqual(problems(SRC), [])

    def test_breaking_them_is_found(self):
        """A tree with an include from the window into the page's code, the
        page's code including the window back, and a header pair that
        include each other."""
        tree = {
            "window/picture.cpp": '#include "picture.h"\n#include "web/supply.h"\n',
            "window/picture.h": "",
            "web/supply.h": '#include "window/picture.h"\n',
            "flow/a.h": '#include "b.h"\n#include "missing.moc"\n',
            "flow/b.h": '  #  include "flow/a.h"\n',
            "main.cpp": '#include "window/picture.h"\n#include "web/supply.h"\n',
        }
        with tempfile.TemporaryDirectory() as src:
            for path, text in tree.items():
                os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
                with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                    f.write(text)
            self.assertEqual(problems(src), [
                "window/picture.cpp:2 includes web/supply.h: window/ knows nothing of the page",
                "a circle of parts: web -> window -> web",
                "a circle of files: flow/a.h -> flow/b.h -> flow/a.h",
            ])


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--show":
        # The parts and what each includes, to draw the house by.
        edges = {}
        for including, _, included in includes(SRC):
            if part(including) != part(included):
                edges.setdefault(part(including), set()).add(part(included))
        for source in sorted(edges):
            print("%s -> %s" % (source, ", ".join(sorted(edges[source]))))
        sys.exit(0)
    unittest.main()
