#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Writes a private apt source list that knows the source packages of the
# archives this machine uses, whichever way its apt lists them: deb822
# `sources.list.d/*.sources`, the classic one-line `sources.list` and
# `sources.list.d/*.list`, or both, with or without deb-src entries of their
# own. The system's configuration is only read.
#
# Usage: tools/qt/deb_src_sources.sh APT_ETC_DIR OUT_DIR
#   APT_ETC_DIR is /etc/apt, or a test's fixture; OUT_DIR receives
#   sources.list (the one-line entries) and sources.list.d/*.sources.
set -euo pipefail
etc=$1
out=$2
mkdir -p "$out/sources.list.d"
: >"$out/sources.list"

# One-line entries: every "deb" line becomes a "deb-src" line with the same
# options, address, suite and components; existing deb-src lines stay.
for list in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n -E -e 's/[[:space:]]+#.*$//' -e 's/^[[:space:]]*deb(-src)?([[:space:]]+)/deb-src\2/p' "$list" >>"$out/sources.list"
done
sort -u -o "$out/sources.list" "$out/sources.list"

# deb822 stanzas: "Types: deb" (with or without deb-src) becomes "Types: deb-src".
for sources in "$etc"/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$sources" >"$out/sources.list.d/$(basename "$sources")"
done

if [ ! -s "$out/sources.list" ] && ! compgen -G "$out/sources.list.d/*.sources" >/dev/null; then
    echo "no apt sources found in $etc" >&2
    exit 1
fi
