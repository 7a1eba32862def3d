# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Image1: the title banner, seen whenever no other picture is in front."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import titles  # noqa: E402

WIDTH, HEIGHT = titles.TITLE_W, titles.TITLE_H


def build():
    return titles.title_picture()
