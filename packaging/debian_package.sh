#!/bin/sh
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages, made as a distribution's build machines make them: the
# source package from the tree, then the binary packages by dpkg-buildpackage
# from that source package, unpacked afresh.
#   packaging/debian_package.sh SOURCE_DIR OUT_DIR
# OUT_DIR gets the source package (.dsc, .tar.xz, _source.changes) and the
# binary ones (the program's .deb, the .deb of its debugging symbols, the
# .buildinfo and the _ARCH.changes), and SHA256SUMS of the packages. Building
# from the unpacked copy leaves the tree as it was and shows that the source
# package holds all the build needs; debian/source/options keeps build
# folders and caches out of it.
# The same commit makes the same source and binary packages, byte for byte
# (the .buildinfo and .changes record when and where they were built).
set -eu
source_dir=$(realpath "$1")
out=$2
name=$(dpkg-parsechangelog --file "$source_dir/debian/changelog" --show-field Source)
version=$(dpkg-parsechangelog --file "$source_dir/debian/changelog" --show-field Version)
# The packages' date: SOURCE_DATE_EPOCH where it is given (build.sh gives the
# commit's time), else the changelog's latest entry's, as dpkg takes it.
: "${SOURCE_DATE_EPOCH:=$(dpkg-parsechangelog --file "$source_dir/debian/changelog" --show-field Timestamp)}"
export SOURCE_DATE_EPOCH

rm -rf "$out"
mkdir -p "$out"
cd "$out"
# dpkg-source takes the tree's folder name, its files' modes and any time
# older than that date into the tarball as they are: it is made from a copy
# named as the package, with Git's modes (0644, and 0755 for folders and
# programs) and every file of that date, whatever folder, umask or checkout
# time the tree has. Git's own folder and the build folders stay out.
copy=tree/$name-$version
mkdir -p "$copy"
tar -C "$source_dir" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./obj-*' -cf - . |
    tar -C "$copy" -xf -
chmod -R u=rwX,go=rX "$copy"
find "$copy" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-source --build "$copy"
rm -rf tree
dpkg-source --extract "${name}_${version}.dsc" "$name-$version"
cd "$name-$version"
dpkg-genchanges --build=source -O"../${name}_${version}_source.changes"
dpkg-buildpackage -us -uc -b -Jauto
cd ..
rm -rf "$name-$version"
sh "$source_dir/tools/sha256sums.sh" . ./*.deb ./*.dsc ./*.tar.*
ls -l
