#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds a static Qt for one target from Debian's own qt6-base source, the
# same version as the host's Qt, with Debian's patches applied; the host's
# moc, rcc and uic do the code generation. Only what the program uses is
# built. The result is kept in a cache folder outside the clone, keyed by
# everything that shapes it, so that a machine builds each target once.
# Prints the installed prefix on its last line.
#
# Usage: tools/qt/build_qt.sh windows|wasm [CACHE DIR]   (default ~/.cache/emtest)
#
# Targets: windows (x86-64, Debian's MinGW-w64) and wasm (the browser,
# Debian's emscripten, single-threaded).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
target=${1:?usage: build_qt.sh windows|wasm [CACHE DIR]}
cache=${2:-${XDG_CACHE_HOME:-$HOME/.cache}/emtest}
mkdir -p "$cache"

say() { echo "$*" >&2; }

# What the program does not use, switched off for every target; the toolkit
# then builds without it. The program shows labels, group boxes, radio and
# push buttons in a style of its own over Fusion, paints JPEG pictures,
# and loads its icon; it reads and writes no file and uses no network.
# Kept although unused, because Qt 6.4 does not build without them: drag and
# drop (and the XPM format it needs), message and button boxes (the widgets'
# accessibility code refers to them), the file system model (the QtWidgets
# module header includes it). Two patches of ours let it build
# without the rest, a third builds its copy of HarfBuzz as one unit, and a
# fourth leaves out the style's standard icons (tools/qt/patches/common).
common_options=(
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release -DFEATURE_optimize_size=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # Modules
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    # Tools that would be built for the target
    -DFEATURE_androiddeployqt=OFF -DFEATURE_windeployqt=OFF -DFEATURE_macdeployqt=OFF -DFEATURE_qmake=OFF
    # Core
    -DFEATURE_mimetype=OFF -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF
    -DFEATURE_filesystemwatcher=OFF
    # Gui: documents, image formats and desktop services not used
    -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF -DFEATURE_gif=OFF
    -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_systemtrayicon=OFF -DFEATURE_sessionmanager=OFF -DFEATURE_tuiotouch=OFF
    -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF
    -DFEATURE_whatsthis=OFF -DFEATURE_tabletevent=OFF
    # Widgets: views, editors, windows and dialogs not used
    -DFEATURE_itemviews=OFF -DFEATURE_graphicsview=OFF -DFEATURE_textedit=OFF -DFEATURE_textbrowser=OFF
    -DFEATURE_syntaxhighlighter=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF -DFEATURE_mainwindow=OFF
    -DFEATURE_toolbar=OFF -DFEATURE_toolbox=OFF -DFEATURE_statusbar=OFF -DFEATURE_statustip=OFF
    -DFEATURE_menubar=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_fontcombobox=OFF
    -DFEATURE_combobox=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF
    -DFEATURE_splitter=OFF -DFEATURE_splashscreen=OFF -DFEATURE_wizard=OFF -DFEATURE_tabwidget=OFF
    -DFEATURE_tabbar=OFF -DFEATURE_scroller=OFF -DFEATURE_undoview=OFF -DFEATURE_completer=OFF
    -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_inputdialog=OFF
    -DFEATURE_errormessage=OFF -DFEATURE_progressdialog=OFF
    -DFEATURE_style_windowsvista=OFF -DFEATURE_style_android=OFF -DFEATURE_style_mac=OFF -DFEATURE_gtk3=OFF
    # The toolkit's own copies of its libraries: the same code on every target
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
    # HarfBuzz stays although Russian and Latin need no shaping: without it
    # the toolkit applies none of the faces' kerning, and every line of text
    # comes out up to 1 % longer than on Linux.
    -DFEATURE_jpeg=ON -DFEATURE_png=ON -DFEATURE_harfbuzz=ON
    # No style sheets: the program paints its controls with a style of its own,
    # and the engine is 0.10 MB of WebAssembly every pupil fetches and 0.15 MB
    # of the Windows program (measured)
    -DFEATURE_style_stylesheet=OFF
)

case $target in
windows)
    name="Qt for Windows"
    minutes=22
    toolchain=$here/mingw-toolchain.cmake
    compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
    # No OpenGL: the program paints with the raster engine. Direct2D stays
    # on: with it off, Qt 6.4.2's build rules leave programs unable to link
    # (the DirectWrite font database is left out but still referred to).
    # Debian's source leaves out wintab.h, hence no tablet events.
    # No FreeType: Windows sets text with its own font engine, and FreeType
    # would serve only the font engine a user can ask for on the command line
    # (and the offscreen platform, which the program has no use for there).
    # The teacher's journal window (emtest --journal) is a sortable table
    # with filters, saved through the file dialog and printed through the
    # print dialog: those, and the widgets they are made of, come back.
    target_options=(-DFEATURE_static_runtime=ON -DFEATURE_opengl=OFF -DINPUT_opengl=no
                    -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF -DFEATURE_ico=ON
                    -DFEATURE_freetype=OFF
                    -DFEATURE_itemviews=ON -DFEATURE_combobox=ON -DFEATURE_completer=ON
                    -DFEATURE_splitter=ON -DFEATURE_filedialog=ON
                    -DFEATURE_printsupport=ON -DFEATURE_pdf=ON -DFEATURE_printer=ON -DFEATURE_calendarwidget=ON -DFEATURE_datetimeedit=ON -DFEATURE_tabwidget=ON
                    -DFEATURE_tabbar=ON)
    ;;
wasm)
    name="Qt for the browser"
    minutes=12
    toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    compiler_version=$(dpkg-query -W -f='${Version}' emscripten)
    # The browser gives a program no threads unless the page is served with
    # cross-origin isolation, which a file opened from disk never has. The
    # wasm platform plugin draws only through WebGL, so OpenGL stays on.
    # Its drag and drop needs the MIME types, though not their database.
    # Its font database is FreeType's.
    target_options=(-DFEATURE_freetype=ON
                    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten -DFEATURE_thread=OFF -DFEATURE_ico=OFF
                    -DFEATURE_process=OFF -DFEATURE_opengl=ON
                    -DFEATURE_mimetype=ON -DFEATURE_mimetype_database=OFF)
    ;;
*)
    say "build_qt.sh: unknown target '$target' (windows or wasm)"
    exit 2
    ;;
esac

# Raise when the way Qt is built here changes in a way the options don't show.
recipe=5
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)

# Debian's source package of the host's version, fetched once and shared by
# every target; kept, since the Windows packages ship it as the toolkit's
# corresponding source.
source_cache=$cache/qt6-base-source-$host_qt
fetch_source() {
    [ -f "$source_cache/.complete" ] && return 0
    local fetch
    fetch=$(mktemp -d "$cache/fetch.XXXXXX")
    # A private apt configuration that knows deb-src, so that the system's
    # stays as it is.
    "$here/deb_src_sources.sh" /etc/apt "$fetch/etc"
    mkdir -p "$fetch/lists/partial" "$fetch/cache/archives/partial"
    local apt_private=(-o Dir::Etc::SourceList="$fetch/etc/sources.list" -o Dir::Etc::SourceParts="$fetch/etc/sources.list.d"
                       -o Dir::State::Lists="$fetch/lists" -o Dir::Cache="$fetch/cache")
    # apt's download user could not write into root's cache folder.
    [ "$(id -u)" -eq 0 ] && apt_private+=(-o APT::Sandbox::User=root)
    say "Fetching Debian's qt6-base $host_qt source"
    apt-get "${apt_private[@]}" update -qq
    (cd "$fetch" && apt-get "${apt_private[@]}" -qq source --download-only "qt6-base=$host_qt")
    rm -rf "$source_cache"
    mkdir -p "$source_cache"
    mv "$fetch"/qt6-base_* "$source_cache/"
    rm -rf "$fetch"
    touch "$source_cache/.complete"
}
# One fetch at a time; a second build waits for the first's.
exec 8>"$cache/qt6-base-source.lock"
flock 8
fetch_source
flock -u 8

# The patches are part of the key, so that a Qt built without them, or with
# an older series, is built again.
# Ours come after Debian's: those for every target (tools/qt/patches/common),
# then the target's own (tools/qt/patches/TARGET).
shopt -s nullglob
own_patches=("$here/patches/common"/*.patch "$here/patches/$target"/*.patch)
shopt -u nullglob
patches_digest=$( { tar -xOf "$source_cache"/qt6-base_*.debian.tar.* debian/patches; \
                    cat /dev/null "${own_patches[@]}"; } | sha256sum | cut -c1-16)
key=$( { echo "$recipe $target"; printf '%s\n' "${common_options[@]}" "${target_options[@]}"; cat "$toolchain"; \
         echo "$host_qt $compiler_version $patches_digest"; } | sha256sum | cut -c1-16)
prefix=$cache/qt-$target-$key
log=$cache/qt-$target-$key.log

# One build of a key at a time: a second one waits, then finds it done.
exec 9>"$prefix.lock"
if ! flock -n 9; then
    say "$name is being built by another process; waiting for it ($log)"
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

say "$name is not cached yet: building it once (about $minutes minutes on 2 cores); log: $log"
started=$(date +%s)
work=$(mktemp -d "$cache/work-$target.XXXXXX")
[ -n "${EMTEST_KEEP_QT_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"

# dpkg-source unpacks the .orig tree and applies debian/patches in the order
# of their series; it stops with an error at a patch that does not apply.
say "$name: unpacking the source and applying the patches"
dpkg-source --no-check -x "$source_cache"/qt6-base_*.dsc "$work/src" >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; say "$name: Debian's patches do not apply; log: $log"; exit 1; }
grep -v '^[[:space:]]*\(#\|$\)' "$work/src/debian/patches/series" >"$prefix/debian-patches.txt"
say "$name: applied Debian's patches: $(tr '\n' ' ' <"$prefix/debian-patches.txt")"
for patch in "${own_patches[@]}"; do
    patch -d "$work/src" -p1 --forward --batch <"$patch" >>"$log" 2>&1 ||
        { tail -n 20 "$log" >&2; say "$name: $(basename "$patch") does not apply; log: $log"; exit 1; }
    say "$name: applied $(basename "$patch")"
    cp "$patch" "$prefix/"
done

build_env=()
if [ "$target" = windows ]; then
    # Qt records the toolchain file's absolute path, so it gets a copy that
    # lives as long as the Qt built with it, whichever clone builds against it.
    cp "$toolchain" "$prefix/mingw-toolchain.cmake"
    toolchain=$prefix/mingw-toolchain.cmake
else
    # Qt looks for emscripten in an emsdk's folder layout; Debian's lives in
    # /usr. A stand-in with that layout points at it, and building a program
    # needs it too, so it lives in the prefix.
    mkdir -p "$prefix/emsdk/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$prefix/emsdk/.emscripten"
    ln -s /usr/bin/emcc "$prefix/emsdk/upstream/emscripten/emcc"
    ln -s /usr/share/emscripten/cmake "$prefix/emsdk/upstream/emscripten/cmake"
    build_env=(EMSDK="$prefix/emsdk" EMSCRIPTEN=/usr/share/emscripten NODE_PATH=/usr/share/nodejs)
fi

progress=("$here/../progress.py" --log "$log")
env "${build_env[@]}" "${progress[@]}" "$name: configure" -- \
    cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${common_options[@]}" "${target_options[@]}"
# The toolkit's record of what it bundles, for the licence notices.
cp "$work/build/config.summary" "$prefix/config.summary" 2>/dev/null || true
env "${build_env[@]}" "${progress[@]}" "$name: build" -- cmake --build "$work/build"
env "${build_env[@]}" "${progress[@]}" "$name: install" -- cmake --install "$work/build"
took=$(( $(date +%s) - started ))
say "$name built in $((took / 60)):$(printf %02d $((took % 60)))"
touch "$prefix/.complete"
echo "$prefix"
