#!/bin/sh
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

# DIR/SHA256SUMS: the SHA-256 of each file named, a path in DIR (a folder
# stands for every file in it), in the order of their names, as sha256sum
# writes them, so that `sha256sum -c SHA256SUMS` in DIR checks them.
#   tools/sha256sums.sh DIR PATH...
set -eu
cd "$1"
shift
find "$@" -type f ! -name SHA256SUMS ! -name SHA256SUMS.part | sed 's|^\./||' | LC_ALL=C sort | xargs -d '\n' sha256sum -- >SHA256SUMS.part
mv SHA256SUMS.part SHA256SUMS
