# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Image39: the end-of-test picture; its arrow points at the grade button
that lies just below the lower-left corner of the picture."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import titles  # noqa: E402

WIDTH, HEIGHT = titles.END_W, titles.END_H


def build():
    return titles.end_picture()
