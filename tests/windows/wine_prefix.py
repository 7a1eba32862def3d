# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Makes a fresh Wine prefix for the Windows tests (about 15 s).

The prefix holds no font (Debian's Wine brings none of its own), and the
host's fonts are kept out by a font configuration that lists none (see
xsession.wine_env): a text on screen can only come from the faces the
program registers itself.

usage: wine_prefix.py PREFIX
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
import xsession as xs  # noqa: E402


def main():
    prefix = os.path.abspath(sys.argv[1])
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(prefix)
    with open(os.path.join(prefix, "no-host-fonts.conf"), "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                "<fontconfig></fontconfig>\n")
    env = xs.wine_env(prefix)
    env.pop("DISPLAY", None)
    subprocess.run([xs.WINE, "wineboot", "--init"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    subprocess.run([xs.WINESERVER, "-w"], env=env, check=True, timeout=300)
    print("Wine prefix ready:", prefix)


if __name__ == "__main__":
    main()
