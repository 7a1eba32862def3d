#!/bin/sh
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages built and checked on another Debian release, in a bare
# root of it made afresh, as that release's build machines would build them:
#   packaging/debian_root_build.sh SUITE SOURCE_DIR OUT_DIR APP_ID FONT_FILE...
# mmdebstrap makes the root (--variant=buildd SUITE, from the Debian mirror
# this machine's apt uses), with the release's lintian, appstream and
# hardening-check. In it: the source package's Build-Depends (apt-get
# build-dep), then debian_package.sh and check_package.py as the source
# package has them: the build with its offscreen suite (and no compiler
# warning), the .deb's contents and lintian's verdict, by that release's
# tools. APP_ID and FONT_FILE are as check_package.py deb takes them.
# OUT_DIR gets the source and binary packages, the build's and the checks'
# output, and the root, which is removed once all pass. It runs as root, or
# where mmdebstrap may make a user namespace. The mirror is the one the
# machine's package lists name, else mmdebstrap's default.
set -eu
suite=$1
source_dir=$(realpath "$2")
out=$(realpath -m "$3")
app_id=$4
shift 4

name=$(dpkg-parsechangelog --file "$source_dir/debian/changelog" --show-field Source)
version=$(dpkg-parsechangelog --file "$source_dir/debian/changelog" --show-field Version)
mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 'Identifier: Packages' 2>/dev/null | head -n 1)
root=$out/root

rm -rf "$out"
mkdir -p "$out/source"
start=$(date +%s)
say() {
    echo "$(($(date +%s) - start)) s: $*"
}

# The source package from the tree (debian/source/options keeps build
# folders out), for apt-get build-dep and the build.
(cd "$out/source" && dpkg-source --build "$source_dir" >/dev/null)

# What runs in the root, with the source package in /build: each step's
# start is marked in /build/times; the build's output goes to build.log, the
# checks' to checks.log.
cat >"$out/source/steps.sh" <<STEPS
set -eu
cd /build
mark() { echo "\$(date +%s) \$1" >>times; }
mark "build-dep"
DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends ./${name}_${version}.dsc >apt.log
mark "build with the offscreen suite"
dpkg-source --extract ${name}_${version}.dsc tree >/dev/null
sh tree/packaging/debian_package.sh tree out >build.log 2>&1
mark "checks"
python3 tree/packaging/check_package.py deb out $app_id $version tree $* >checks.log 2>&1
python3 tree/packaging/check_package.py lintian out >>checks.log 2>&1
mark "end"
STEPS

say "making a $suite root in $root (mmdebstrap, from ${mirror:-its default mirror}) and building there"
# A clean environment in the root: no display, nor the host's locale or
# toolkit settings, as on a build machine.
in_root='chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8'
status=0
mmdebstrap --variant=buildd --include=lintian,appstream,devscripts \
    --customize-hook="mkdir \"\$1/build\" && cp '$out/source/'* \"\$1/build/\"" \
    --customize-hook="$in_root sh /build/steps.sh" \
    "$suite" "$root" ${mirror:+"$mirror"} >"$out/mmdebstrap.log" 2>&1 || status=$?

# How long each step took, from the marks.
if [ -f "$root/build/times" ]; then
    awk -v start="$start" 'NR == 1 { printf "root made: %d s\n", $1 - start }
                           NR > 1 { printf "%s: %d s\n", step, $1 - prev }
                           { prev = $1; $1 = ""; step = substr($0, 2) }' "$root/build/times"
fi
for log in build.log checks.log; do
    if [ -f "$root/build/$log" ]; then cp "$root/build/$log" "$out/"; fi
done
if [ -d "$root/build/out" ]; then cp -a "$root/build/out" "$out/packages"; fi
if [ -f "$out/build.log" ]; then
    grep -E '^[0-9]+% tests passed' "$out/build.log" || true
    # The Debian build keeps the compiler's warnings warnings; here each
    # fails the run, as in the test suite's own build.
    if grep -E '^[^ ]+:[0-9]+(:[0-9]+)?: warning: ' "$out/build.log"; then
        echo "the compiler warns on $suite"
        [ "$status" -ne 0 ] || status=1
    fi
fi
if [ "$status" -ne 0 ]; then
    for log in mmdebstrap.log build.log checks.log; do
        if [ -f "$out/$log" ]; then echo "--- $log"; tail -n 100 "$out/$log"; fi
    done
    say "failed; the root is left in $root"
    exit "$status"
fi
cat "$out/checks.log"
rm -rf "$root"
say "$suite: built, tested and checked"
ls -l "$out/packages"
