# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""The facts that pictures print and the program also holds, read from the
program's own sources so that a picture cannot keep a copy of its own:

  BANDS          level -> ((lowest, highest, grade), ...), the grading's band
                 tests (src/flow/grading.h) with the open ends closed at
                 0 and QUESTIONS
  LEVEL_CAPTION  level -> the caption of its option button ("простой", ...)
  GRADE_BUTTON   the caption of the button that shows the grade ("оценка")

Levels are named as in the program: "Simple", "Medium", "Hard". A source that
no longer reads as expected stops the render with a message instead of
drawing a guess.
"""

import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
GRADING_H = os.path.join(ROOT, 'src', 'flow', 'grading.h')
QUESTIONS_H = os.path.join(ROOT, 'src', 'content', 'questions.h')
LAYOUT_H = os.path.join(ROOT, 'src', 'window', 'layout.h')

LEVELS = ('Simple', 'Medium', 'Hard')
LEVEL_OPTIONS = {'Simple': 'Option1', 'Medium': 'Option2', 'Hard': 'Option3'}


class SourceError(Exception):
    pass


def _read(path):
    with open(path, encoding='utf-8') as fh:
        return fh.read()


def _questions_per_level():
    m = re.search(r'constexpr\s+int\s+kQuestionsPerLevel\s*=\s*(\d+)\s*;', _read(QUESTIONS_H))
    if not m:
        raise SourceError('%s: no kQuestionsPerLevel' % os.path.relpath(QUESTIONS_H, ROOT))
    return int(m.group(1))


QUESTIONS = _questions_per_level()


def _bands():
    source = _read(GRADING_H)
    m = re.search(r'kBandTests\s*=\s*\{\{(.*?)\}\};', source, re.S)
    if not m:
        raise SourceError('%s: no kBandTests table' % os.path.relpath(GRADING_H, ROOT))
    entry = re.compile(r'\{\s*Level::(\w+)\s*,\s*(band::Bottom|-?\d+)\s*,\s*(band::Top|-?\d+)\s*,\s*(\d+)\s*\}\s*,?')
    bands = {level: [] for level in LEVELS}
    for line in m.group(1).splitlines():
        line = line.split('//', 1)[0].strip()
        if not line:
            continue
        e = entry.fullmatch(line)
        if not e or e.group(1) not in bands:
            raise SourceError('%s: cannot read the band "%s"' % (os.path.relpath(GRADING_H, ROOT), line))
        low = 0 if e.group(2) == 'band::Bottom' else int(e.group(2))
        high = QUESTIONS if e.group(3) == 'band::Top' else int(e.group(3))
        bands[e.group(1)].append((low, high, int(e.group(4))))
    return {level: tuple(rows) for level, rows in bands.items()}


BANDS = _bands()


def _captions():
    source = _read(LAYOUT_H)
    captions = {}
    for name in list(LEVEL_OPTIONS.values()) + ['Command1']:
        m = re.search(r'\{\s*"%s"\s*,[^{}]*?u"([^"]*)"' % name, source)
        if not m:
            raise SourceError('%s: no caption of %s' % (os.path.relpath(LAYOUT_H, ROOT), name))
        captions[name] = m.group(1)
    return captions


_CAPTIONS = _captions()
LEVEL_CAPTION = {level: _CAPTIONS[option] for level, option in LEVEL_OPTIONS.items()}
GRADE_BUTTON = _CAPTIONS['Command1']
