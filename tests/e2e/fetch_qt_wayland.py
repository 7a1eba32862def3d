# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The toolkit's Wayland plugin for the Wayland runs of the real-window
tests, unpacked into a folder of the build tree and not installed: installed,
the toolkit would choose it by itself in the X runs and in the packaging
tests. Fetched with apt from the machine's own Debian mirror: qt6-wayland and
those of its dependencies that are not installed. Done once per build tree.

Usage: fetch_qt_wayland.py FOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile

PLUGIN = os.path.join("usr", "lib", "x86_64-linux-gnu", "qt6", "plugins", "platforms", "libqwayland-generic.so")


def installed(package):
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True).stdout
    return status.endswith("install ok installed")


def dependencies(package):
    """The packages `package` depends on directly (virtual ones left out)."""
    out = subprocess.run(["apt-cache", "depends", "--no-recommends", "--no-suggests", "--no-conflicts",
                          "--no-breaks", "--no-replaces", "--no-enhances", package],
                         capture_output=True, text=True, check=True).stdout
    return [line.split(":", 1)[1].strip() for line in out.splitlines()
            if line.strip().startswith("Depends:") and "<" not in line]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder = os.path.abspath(sys.argv[1])
    if os.path.exists(os.path.join(folder, PLUGIN)):
        print("already unpacked in", folder)
        return
    if installed("qt6-wayland"):
        print("note: qt6-wayland is installed system-wide, so the X runs may pick Wayland too")
    wanted = ["qt6-wayland"] + [p for p in dependencies("qt6-wayland") if not installed(p)]
    with tempfile.TemporaryDirectory(prefix="emtest-qt-wayland-") as downloads:
        download = ["apt-get", "download", "-q"] + wanted
        if subprocess.run(download, cwd=downloads).returncode != 0:
            # A machine whose package lists were cleaned since its packages
            # were installed: as root, read them again and retry.
            if os.geteuid() != 0:
                sys.exit("apt-get download failed: run apt-get update as root first")
            subprocess.run(["apt-get", "update", "-qq"], check=True)
            subprocess.run(download, cwd=downloads, check=True)
        partial = folder + ".partial"
        shutil.rmtree(partial, ignore_errors=True)
        for deb in sorted(os.listdir(downloads)):
            subprocess.run(["dpkg-deb", "-x", os.path.join(downloads, deb), partial], check=True)
            print("unpacked", deb)
    shutil.rmtree(folder, ignore_errors=True)
    os.rename(partial, folder)
    if not os.path.exists(os.path.join(folder, PLUGIN)):
        sys.exit("no Wayland platform plugin in " + folder)


if __name__ == "__main__":
    main()
