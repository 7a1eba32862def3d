# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Image4: the hard level picture ("сложный уровень") with its grade table."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import titles  # noqa: E402

WIDTH, HEIGHT = titles.LEVEL_W, titles.LEVEL_H


def build():
    return titles.level_picture("Hard")
