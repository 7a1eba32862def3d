# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""A browser without WebGL: the page says so in one Russian sentence, which
can be seen on the screen, and nothing else: no blank page, no English
error, no progress left standing, no uncaught exception.

usage: test_webgl.py PAGE
"""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402

PAGE = sys.argv[-1]


def _sentence():
    """The page's sentence for a browser without WebGL, from its template."""
    with open(os.path.join(page.xs.REPO, "packaging", "web", "page.html"), encoding="utf-8") as f:
        found = re.findall(r'fail\("([^"]*WebGL[^"]*)"\)', f.read())
    assert len(found) == 1, found
    return found[0]


SENTENCE = _sentence()

# The rendered text of the page, and the box round every piece of it that is
# laid out (left, top, right, bottom, in the viewport).
SHOWN_TEXT = """(() => {
    const boxes = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
        if (!n.textContent.trim() || !n.parentElement.checkVisibility({checkOpacity: true, checkVisibilityCSS: true}))
            continue;
        const range = document.createRange();
        range.selectNodeContents(n);
        for (const r of range.getClientRects())
            if (r.width > 0 && r.height > 0)
                boxes.push([r.left, r.top, r.right, r.bottom]);
    }
    return {text: document.body.innerText.trim(), boxes: boxes, lang: document.documentElement.lang};
})()"""


class WithoutWebGL(unittest.TestCase):
    def test_the_page_says_in_one_russian_sentence_that_it_needs_webgl(self):
        with page.PageSession(PAGE, webgl=False, wait_for_window=False) as s:
            self.assertEqual(s.evaluate("!!document.createElement('canvas').getContext('webgl')"), False)
            shown = s.wait_for(lambda: (lambda t: t if re.search("[а-яё]", t["text"], re.I) else None)(
                s.evaluate(SHOWN_TEXT)), "a message in Russian", timeout=30)
            # Whatever the page does next, a moment later the message stands alone.
            time.sleep(2)
            shown = s.evaluate(SHOWN_TEXT)
            text = shown["text"]
            self.assertEqual(shown["lang"], "ru")
            self.assertEqual(text, SENTENCE, "the sentence, and only it, on the page")
            self.assertRegex(text, r"^[А-ЯЁ][^.!?]*[.!]$", "one sentence")
            self.assertNotRegex(text.replace("WebGL", ""), "[A-Za-z]{3,}", "English words beside the Russian")
            self.assert_readable(s, shown["boxes"])

    def assert_readable(self, s, boxes):
        """The sentence is on the screen: inside the viewport, and its box
        holds pixels well apart from the colour round them (the text)."""
        self.assertTrue(boxes)
        image = s.root_screenshot()
        left, top = (max(0, int(min(b[i] for b in boxes))) for i in (0, 1))
        right, bottom = (int(max(b[i] for b in boxes)) + 1 for i in (2, 3))
        self.assertLessEqual(right, image.width)
        self.assertLessEqual(bottom, image.height)
        area = image.crop((left, top, right - left, bottom - top))
        colours = area.data
        counts = {}
        for i in range(0, len(colours), 3):
            counts[colours[i:i + 3]] = counts.get(colours[i:i + 3], 0) + 1
        background = max(counts, key=counts.get)
        far = sum(n for c, n in counts.items() if sum(abs(a - b) for a, b in zip(c, background)) > 300)
        # Glyphs cover a tenth or so of a line's box; a blank box has none.
        self.assertGreater(far / (area.width * area.height), 0.03,
                           "the sentence's box at %s shows no text against %s" % ((left, top, right, bottom), background))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-1], verbosity=2)
