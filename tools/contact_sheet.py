#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Build docs/contact-sheet.jpg: all pictures at a glance, as the window shows them.

    /usr/bin/python3 tools/contact_sheet.py

Every content/pictures/ImageNN.jpg is squeezed to the 297 x 297 picture
square of the window (aspect ratio not kept, exactly as the window does)
and labelled with its control name, Image1 .. Image39, eight to a row.
Missing pictures are left out with a note. Needs ImageMagick's montage.
"""

import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICS = os.path.join(ROOT, "content", "pictures")
OUT = os.path.join(ROOT, "docs", "contact-sheet.jpg")
MONTAGE = "/usr/bin/montage"
COUNT = 39
SQUARE = 297
COLUMNS = 8
WINDOW_NAVY = "#000040"


def label_font():
    """File of PT Sans Bold if fontconfig has it; None lets ImageMagick choose."""
    try:
        out = subprocess.run(["fc-match", "-f", "%{family[0]}|%{file}", "PT Sans:bold"],
                             capture_output=True, text=True).stdout
    except OSError:
        return None
    family, _, path = out.partition("|")
    return path if family == "PT Sans" and os.path.exists(path) else None


def main():
    if not os.access(MONTAGE, os.X_OK):
        sys.exit("contact_sheet: %s is missing (package imagemagick)" % MONTAGE)
    cmd = [MONTAGE, "-background", WINDOW_NAVY, "-fill", "white", "-pointsize", "22",
           "-title", "электромагнитные явления: Image1..Image%d" % COUNT]
    font = label_font()
    if font:
        cmd += ["-font", font]
    missing = []
    for n in range(1, COUNT + 1):
        path = os.path.join(PICS, "Image%02d.jpg" % n)
        if os.path.exists(path):
            cmd += ["-label", "Image%d" % n, path]
        else:
            missing.append("Image%d" % n)
    if len(missing) == COUNT:
        sys.exit("contact_sheet: no pictures in %s" % PICS)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    cmd += ["-geometry", "%dx%d!+8+8" % (SQUARE, SQUARE), "-tile", "%dx" % COLUMNS,
            "-strip", "-quality", "85", "-sampling-factor", "2x2,1x1,1x1",
            "-interlace", "none", OUT]
    subprocess.run(cmd, check=True)
    print("wrote %s (%d bytes)" % (os.path.relpath(OUT, ROOT), os.path.getsize(OUT)))
    if missing:
        print("left out (no picture yet): " + ", ".join(missing))


if __name__ == "__main__":
    main()
