# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Image36: the grade picture for grade 3."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import titles  # noqa: E402

WIDTH, HEIGHT = titles.GRADE_W, 575


def build():
    return titles.grade_picture("3", HEIGHT)
