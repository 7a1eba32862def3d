# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Image38: the grade picture for grade 5."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import titles  # noqa: E402

WIDTH, HEIGHT = titles.GRADE_W, titles.GRADE_H


def build():
    return titles.grade_picture("5")
