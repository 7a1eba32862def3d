#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

# Quick start on Debian 12: installs the Debian packages that are missing,
# then builds and
#   ./build.sh run      opens the window
#   ./build.sh test     runs the whole test suite
#   ./build.sh package  makes the Debian source and binary packages (from
#                       debian/) in build-package/packages/
#   ./build.sh bench    measures start-up, memory and response against a minimal
#                       window
#   ./build.sh windows  makes emtest.exe, its installer and a portable .zip in
#                       build-windows/packages/, with the corresponding source
#   ./build.sh web      makes the web page: build-web/site/ for a web server and
#                       build-web/emtest.html, one file that runs from disk, and
#                       build-web/emtest-VERSION-scorm12.zip and -scorm2004.zip,
#                       the page as SCORM packages for learning platforms
# The first windows and web builds build Qt for their target once into
# ~/.cache/emtest (tools/qt/build_qt.sh); they say how long that takes.
# Run it as root or as a user with sudo.
set -euo pipefail
cd "$(dirname "$0")"

# What one commit makes is the same, byte for byte, wherever, whenever and by
# whomever it is built: where a file carries a date, it is the commit's, which
# SOURCE_DATE_EPOCH gives the tools (tools/source_commit.sh reads it from git,
# or from a source archive).
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && commit=$(tools/source_commit.sh .); then
    export SOURCE_DATE_EPOCH=${commit#* }
fi

# What building needs (the toolkit's Russian words, for the journal's file and
# print dialogs, are built in from qt6-translations-l10n).
build_packages=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n libxkbcommon-dev libfontconfig-dev fonts-paratype scdoc)
# What the tests need besides: a real X server and input for the window
# tests, a Wayland compositor for their Wayland runs (the toolkit's Wayland
# plugin is fetched by those tests, not installed), the accessibility bus and
# its client, the picture renderer, a system call tracer, the packaging
# and licence checkers, mmdebstrap (which checks the archive's keys with
# gpg) for the Debian 13 root the Debian packages are built in too, a
# Samba server with the FUSE client that mounts its share as a results
# folder (util-linux and iproute2 put it in a network namespace), and for
# the build made again: faketime, the locales' sources, and diffoscope
# without the many tools it recommends (unzip it uses for .zip files).
test_packages=(xvfb xauth xdotool x11-utils imagemagick openbox weston dbus-x11 dbus-daemon dbus-bin at-spi2-core python3 python3-pyatspi
               librsvg2-bin strace samba smbnetfs util-linux iproute2
               desktop-file-utils appstream devscripts binutils-mingw-w64-x86-64 file
               reuse lintian debhelper dpkg-dev build-essential mmdebstrap gpg
               faketime locales diffoscope-minimal unzip)
# What making the Debian packages needs besides debian/control's
# Build-Depends: dpkg-buildpackage, and build-essential, which it checks for
# with them.
package_packages=(dpkg-dev build-essential)
# The Windows program: Debian's MinGW-w64 cross compiler (posix threads, which
# the toolkit needs), what building Qt from Debian's source takes, and the
# installer maker.
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
                  binutils-mingw-w64-x86-64 perl xz-utils dpkg-dev python3 nsis)
# Its tests: Wine inside Xvfb, and a reader of Windows program files.
windows_test_packages=(wine wine64 python3-pefile xvfb xauth xdotool x11-utils imagemagick openbox)
# The web page: Debian's emscripten, and what building Qt from Debian's source
# takes, as for Windows; brotli for the site's precompressed files.
web_packages=(emscripten perl xz-utils dpkg-dev python3 brotli)
# Its tests: Debian's Chromium driven through its DevTools protocol, Firefox
# ESR through WebDriver BiDi, and unshare (util-linux) for a run with no network;
# the README's settings on Debian's nginx (with its Brotli module) and Apache,
# over HTTPS with a test authority (openssl) that Chromium's certificate
# store (NSS, certutil) trusts. The tests start the servers themselves on
# loopback ports; the services the packages enable are not used.
web_test_packages=(chromium firefox-esr python3-websocket util-linux imagemagick xvfb xauth
                   nginx libnginx-mod-http-brotli-static apache2 openssl libnss3-tools)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        local install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends)
        # Installing the cross compilers, Wine or Chromium takes minutes: how
        # far it is shows as it goes (apt's own status lines, read by
        # tools/progress.py) once Python is there to read them.
        if command -v python3 >/dev/null; then
            as_root tools/progress.py --log "${TMPDIR:-/tmp}/emtest-install-$$.log" "Debian packages" -- \
                "${install[@]}" -q -o APT::Status-Fd=1 "${missing[@]}"
        else
            as_root "${install[@]}" -qq "${missing[@]}"
        fi
    fi
}

# configure_and_build DIR [CMAKE OPTIONS...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir"
}

# quiet_build DIR [CMAKE OPTIONS...]: the same, showing how far it is on one
# line (or once a minute without a terminal); the log in DIR/build.log.
quiet_build() {
    local dir=$1
    shift
    mkdir -p "$dir"
    : >"$dir/build.log"
    tools/progress.py --log "$dir/build.log" "$dir: configure" -- cmake -S . -B "$dir" -G Ninja "$@"
    tools/progress.py --log "$dir/build.log" "$dir: build" -- cmake --build "$dir"
}

# run_tests LABEL COMMAND...: the test runner's own lines, and a line a
# minute while a long test runs without a word.
ctest=(ctest --output-on-failure --timeout 600)
run_tests() {
    local label=$1
    shift
    tools/progress.py --passthrough --log "${TMPDIR:-/tmp}/emtest-tests-$$.log" "$label" -- "$@"
}

# cross_build_dir DIR QT: DIR, emptied first where it was configured with
# another Qt (a changed recipe built a new one), since CMake keeps the Qt it
# found first whatever toolchain it is given later.
cross_build_dir() {
    if [ -f "$1/CMakeCache.txt" ] && ! grep -qxF "Qt6_DIR:PATH=$2/lib/cmake/Qt6" "$1/CMakeCache.txt"; then
        rm -rf "$1"
    fi
}

# Qt for Windows, built once per machine, then emtest.exe and its packages.
build_windows() {
    local qt
    qt=$(tools/qt/build_qt.sh windows | tail -n 1)
    cross_build_dir build-windows "$qt"
    quiet_build build-windows -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DEMTEST_WERROR=ON "$@"
}

# Qt for the browser, built once per machine, then the page. Qt's build rules
# look for emscripten in an emsdk's folder layout: the stand-in in the Qt
# prefix points at Debian's.
build_web() {
    local qt
    qt=$(tools/qt/build_qt.sh wasm | tail -n 1)
    cross_build_dir build-web "$qt"
    (
        export EMSDK=$qt/emsdk EMSCRIPTEN=/usr/share/emscripten NODE_PATH=/usr/share/nodejs
        quiet_build build-web -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
            -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF -DEMTEST_WERROR=ON
    )
}

case "${1:-}" in
run)
    install_missing "${build_packages[@]}"
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    exec ./build/src/emtest
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" "${windows_test_packages[@]}" \
        "${web_packages[@]}" "${web_test_packages[@]}"
    # The SCORM packages' tests install their platform's run-time with npm:
    # the machine's own where it has one, else Debian's.
    command -v npm >/dev/null || install_missing npm
    # The Linux program and its suite, every test of it: a tool a test needs
    # that is missing stops configuring (EMTEST_WHOLE_SUITE).
    # Its web page tests (label web) run once the page is built, at the end.
    quiet_build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMTEST_WERROR=ON -DEMTEST_WHOLE_SUITE=ON \
        -DEMTEST_WEB_DIR="$PWD/build-web" -DEMTEST_WINDOWS_DIR="$PWD/build-windows"
    run_tests "Linux tests" "${ctest[@]}" --test-dir build-test -LE 'web|rebuild'
    # The offscreen suite again, the soak included, built with AddressSanitizer,
    # UndefinedBehaviorSanitizer and LeakSanitizer; any report fails the test.
    # Left out: the real-window tests (slow under the sanitizers), the
    # results folder tests (as root, tens of programs at once: their courier
    # thread's code is test_results's here) and the picture render check,
    # which runs none of the program's code. The soak's
    # main run is shorter here: every event costs about six times as much.
    quiet_build build-asan -DCMAKE_BUILD_TYPE=Debug -DEMTEST_SANITIZE=ON -DEMTEST_WERROR=ON
    EMTEST_SOAK_EVENTS=5000 ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_tests "Tests under ASan and UBSan" "${ctest[@]}" --test-dir build-asan/tests \
        -LE 'e2e|root' -E '^(e2e_.*|pictures_render_again)$'
    # The same suite built with ThreadSanitizer. The program starts one
    # thread of its own, where the school keeps results: the one that takes
    # them to the folder (test_results runs it). Qt starts more: the JPEG
    # decoder scales each picture on Qt's thread pool (on every platform, so
    # in these offscreen tests too), and under X Qt reads events on a thread
    # of its own (QXcbEventQueue) and talks to the accessibility bus on
    # another; the program's message
    # handler may be called on any of them. Any report fails the test. Qt is
    # not built with TSan and its locks are invisible to it, so what Qt's own
    # code does with memory is left out; the program's is all checked.
    # Optimised, and a shorter soak still: TSan slows every event more than
    # ASan does. Older TSan runtimes cannot place their shadow memory when
    # the kernel spreads mappings over more address bits: then without
    # address randomisation.
    quiet_build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMTEST_SANITIZE_THREAD=ON -DEMTEST_WERROR=ON
    tsan_run=()
    if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ]; then
        tsan_run=(setarch "$(uname -m)" -R)
    fi
    EMTEST_SOAK_EVENTS=2000 TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1 \
        run_tests "Tests under TSan" "${tsan_run[@]}" "${ctest[@]}" --test-dir build-tsan/tests \
        -LE 'e2e|root' -E '^(e2e_.*|pictures_render_again)$'
    # The Windows program: its file read back, and the real-window tests, the
    # installer and the uninstaller under Wine.
    build_windows -DBUILD_TESTING=ON -DEMTEST_WHOLE_SUITE=ON -DEMTEST_LINUX_PROGRAM="$PWD/build-test/src/emtest"
    run_tests "Windows tests under Wine" "${ctest[@]}" --test-dir build-windows
    # The web page in headless Chromium: served, and as one file with no
    # network; the Linux program's real-window tests in the page, the same
    # look, a whole test through the accessibility tree, no WebGL.
    build_web
    run_tests "Web page tests in Chromium" "${ctest[@]}" --test-dir build-test -L web
    # The Debian packages, the Windows and the web build, all made again from
    # this commit in another folder, at another time, zone, locale, umask and
    # processor count, and compared with those: the same bytes
    # (tests/reproducible/; what differs in build-test/tests/reproducible/).
    run_tests "Built again: the same bytes" "${ctest[@]}" --test-dir build-test -L rebuild
    ;;
package)
    install_missing "${package_packages[@]}"
    # What building takes is what debian/control's Build-Depends name.
    if ! dpkg-checkbuilddeps 2>/dev/null; then
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends ./
    fi
    # The source package from this tree, then the binary packages from it by
    # dpkg-buildpackage -us -uc -b, which runs the offscreen suite again.
    packaging/debian_package.sh . build-package/packages
    cat build-package/packages/SHA256SUMS
    ;;
windows)
    install_missing "${build_packages[@]}" "${windows_packages[@]}"
    build_windows -DBUILD_TESTING=OFF
    ls -l build-windows/packages/
    cat build-windows/packages/SHA256SUMS
    ;;
web)
    install_missing "${build_packages[@]}" "${web_packages[@]}"
    build_web
    ls -l build-web/site/ build-web/emtest.html build-web/emtest-*-scorm*.zip
    grep -v '  site/' build-web/SHA256SUMS
    echo "and those of the $(grep -c '  site/' build-web/SHA256SUMS) files of site/: build-web/SHA256SUMS"
    ;;
bench)
    # Start-up, memory, the time from a click to its frame on the screen and
    # the handlers' costs, against a minimal Qt window; the report lands in
    # build-bench/bench/report.{txt,png}. On a machine busy with other work,
    # `nice -n -5 ./build.sh bench` keeps the measured programs ahead of it.
    install_missing "${build_packages[@]}" xvfb xauth valgrind libxcb1-dev
    configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release
    cmake --build build-bench --target bench
    ;;
*)
    echo "usage: $0 run|test|package|bench|windows|web" >&2
    exit 2
    ;;
esac
