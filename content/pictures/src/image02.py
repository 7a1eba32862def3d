# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Image2: the simple level picture ("простой уровень") with its grade table."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import titles  # noqa: E402

WIDTH, HEIGHT = titles.LEVEL_W, titles.LEVEL_H


def build():
    return titles.level_picture("Simple")
