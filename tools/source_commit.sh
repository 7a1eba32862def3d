#!/bin/sh
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

# The commit a source tree holds and the commit's time (seconds since 1970),
# on one line:
#   tools/source_commit.sh SOURCE_DIR
# Git's, where the tree is a checkout of its own; else what git archive wrote
# into packaging/archive-commit.txt of a source archive. Nothing, and status
# 1, where neither is there (a tree unpacked from the Debian source package).
set -eu
dir=$(cd "$1" && pwd -P)
# Only the tree's own repository: a source archive unpacked inside another
# checkout is not that checkout's commit.
if top=$(git -C "$dir" rev-parse --show-toplevel 2>/dev/null) && [ "$(cd "$top" && pwd -P)" = "$dir" ]; then
    exec git -C "$dir" log -1 --format='%H %ct'
fi
record=$(tail -n 1 "$dir/packaging/archive-commit.txt" 2>/dev/null) || exit 1
if printf '%s\n' "$record" | grep -Eqx '[0-9a-f]{40} [0-9]+'; then
    printf '%s\n' "$record"
else
    exit 1
fi
