#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source, the
# same version as the host's Qt, whose moc, rcc and uic it uses. The result is
# kept in a cache folder outside the clone, keyed by everything that shapes
# it, so that a machine builds it once (about half an hour on two cores).
# Prints the installed prefix on its last line.
#
# Usage: tools/windows/build_qt.sh [CACHE DIR]   (default ~/.cache/emtest)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/emtest}
toolchain=$here/mingw-toolchain.cmake

# Only what the program uses: Core, Gui, Widgets, Test, the Windows platform
# plugin and the JPEG and ICO image plugins. Tablet support is off because
# Debian's source leaves out wintab.h. Direct2D stays on: with it off, Qt
# 6.4.2's build rules leave programs unable to link.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=ON
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_tabletevent=OFF -DFEATURE_gif=OFF
    -DFEATURE_jpeg=ON -DFEATURE_ico=ON -DFEATURE_png=ON -DFEATURE_harfbuzz=ON -DFEATURE_freetype=ON
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
)

# Raise when the way Qt is built here changes in a way the options don't show.
recipe=1
version_of() { dpkg-query -W -f='${Version}' "$1"; }
host_qt=$(version_of qt6-base-dev)
key=$( { echo "$recipe"; printf '%s\n' "${qt_options[@]}"; cat "$toolchain"; \
         echo "$host_qt"; version_of g++-mingw-w64-x86-64-posix; } | sha256sum | cut -c1-16)
prefix=$cache/qt-windows-$key

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$cache/qt-windows-work
rm -rf "$work" "$prefix"
mkdir -p "$prefix"
# Qt records the toolchain file's absolute path, so it gets a copy that lives
# as long as the Qt built with it, whichever clone builds against it.
cp "$toolchain" "$prefix/mingw-toolchain.cmake"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d"

# A private apt configuration that knows deb-src, so that the system's stays
# as it is.
for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] && sed 's/^Types:.*/Types: deb-src/' "$sources" >"$work/apt/sources.list.d/$(basename "$sources")"
done
apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
             -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
# apt's download user could not write into root's cache folder.
[ "$(id -u)" -eq 0 ] && apt_private+=(-o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" update -qq
(cd "$work" && apt-get "${apt_private[@]}" source --download-only "qt6-base=$host_qt")
tar -xf "$work"/qt6-base_*.orig.tar.* -C "$work"
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qtbase-*' | head -n1)

started=$(date +%s)
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${qt_options[@]}" >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1
echo "Qt for Windows built in $(( $(date +%s) - started )) s" >&2
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
