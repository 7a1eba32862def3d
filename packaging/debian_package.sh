#!/bin/sh
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages, made as a distribution's build machines make them: the
# source package from the tree, then the binary packages by dpkg-buildpackage
# from that source package, unpacked afresh.
#   packaging/debian_package.sh SOURCE_DIR OUT_DIR
# OUT_DIR gets the source package (.dsc, .tar.xz, _source.changes) and the
# binary ones (the program's .deb, the .deb of its debugging symbols, the
# .buildinfo and the _ARCH.changes). Building from the unpacked copy leaves
# the tree as it was and shows that the source package holds all the build
# needs; debian/source/options keeps build folders and caches out of it.
set -eu
source_dir=$(realpath "$1")
out=$2
name=$(dpkg-parsechangelog --file "$source_dir/debian/changelog" --show-field Source)
version=$(dpkg-parsechangelog --file "$source_dir/debian/changelog" --show-field Version)

rm -rf "$out"
mkdir -p "$out"
cd "$out"
dpkg-source --build "$source_dir"
dpkg-source --extract "${name}_${version}.dsc" "$name-$version"
cd "$name-$version"
dpkg-genchanges --build=source -O"../${name}_${version}_source.changes"
dpkg-buildpackage -us -uc -b -Jauto
cd ..
rm -rf "$name-$version"
ls -l
