#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Render the test's pictures from their Python sources.

    python3 tools/render_pictures.py              render every content/pictures/src/imageNN.py
    python3 tools/render_pictures.py --only 5,17  render only these pictures
    python3 tools/render_pictures.py --check      render into a temporary folder and compare
                                                  with the committed SVGs and JPEGs

Each scene module defines WIDTH, HEIGHT and build() -> SVG text.  The SVG is
written to content/pictures/svg/ImageNN.svg, rendered with rsvg-convert at
exactly WIDTH x HEIGHT and encoded as a baseline JFIF 1.01 JPEG, 96 dpi, 4:2:0,
at the quality QUALITY_OF gives it (else QUALITY), into content/pictures/ImageNN.jpg.  The fonts are checked first: rsvg would
otherwise substitute a missing font without a word.
"""

import argparse
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICS = os.path.join(ROOT, 'content', 'pictures')
SRC = os.path.join(PICS, 'src')
SVG = os.path.join(PICS, 'svg')

# fontconfig pattern -> (family, style) it must resolve to (package fonts-paratype)
FONTS = {
    'PT Serif:bold': ('PT Serif', 'Bold'),
    'PT Serif:bold:italic': ('PT Serif', 'Bold Italic'),
    'PT Sans': ('PT Sans', 'Regular'),
    'PT Sans:bold': ('PT Sans', 'Bold'),
    'PT Sans Narrow:bold': ('PT Sans Narrow', 'Bold'),
}

RSVG = '/usr/bin/rsvg-convert'
CONVERT = '/usr/bin/convert'      # Debian's ImageMagick, not whatever comes first on PATH
IDENTIFY = '/usr/bin/identify'
COMPARE = '/usr/bin/compare'

# JPEG quality. Each picture should take between SIZE_RANGE bytes; where the
# usual quality leaves one outside, its own setting brings it in without a
# visible change: the dense iron filings of Image25 need less, the smooth
# nebulae of the grade pictures more.
QUALITY = 88
QUALITY_OF = {25: 85, 35: 90, 36: 90, 37: 90, 38: 90}
SIZE_RANGE = (53196, 98918)

# --check tolerances: mean absolute difference per channel (0..255), and the
# share of pixels that may differ by more than FUZZ (antialiasing, JPEG noise)
MAX_MEAN_DIFF = 2.0
FUZZ = '12%'
MAX_DIFF_SHARE = 0.002


def fail(msg):
    print('render_pictures: ' + msg, file=sys.stderr)
    sys.exit(2)


def check_tools():
    for tool in (RSVG, CONVERT, IDENTIFY, COMPARE):
        if not os.access(tool, os.X_OK):
            fail('%s is missing (packages librsvg2-bin, imagemagick)' % tool)
    if not shutil.which('fc-match'):
        fail('fc-match is missing (package fontconfig)')


def check_fonts():
    missing = []
    for pattern, (family, style) in FONTS.items():
        out = subprocess.run(['fc-match', '-f', '%{family[0]}|%{style[0]}', pattern],
                             capture_output=True, text=True).stdout
        got = tuple(out.split('|', 1)) if '|' in out else (out, '')
        if got != (family, style):
            missing.append('%s %s (fontconfig gives "%s %s")' % (family, style, got[0], got[1]))
    if missing:
        fail('missing fonts, install the package fonts-paratype:\n  ' + '\n  '.join(missing))


def scene_numbers():
    nums = []
    for name in sorted(os.listdir(SRC)):
        m = re.fullmatch(r'image(\d\d)\.py', name)
        if m:
            nums.append(int(m.group(1)))
    return nums


def load_scene(n):
    fn = os.path.join(SRC, 'image%02d.py' % n)
    if not os.path.exists(fn):
        fail('no source %s' % os.path.relpath(fn, ROOT))
    spec = importlib.util.spec_from_file_location('image%02d' % n, fn)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def run(cmd):
    r = subprocess.run(cmd, capture_output=True)
    if r.returncode != 0:
        fail('%s failed: %s' % (cmd[0], r.stderr.decode(errors='replace').strip()))
    return r.stdout


def render(n, svg_path, jpg_path):
    """Build scene n: write its SVG and JPEG; return (width, height)."""
    mod = load_scene(n)
    w, h = int(mod.WIDTH), int(mod.HEIGHT)
    text = mod.build()
    with open(svg_path, 'w', encoding='utf-8', newline='\n') as fh:
        fh.write(text)
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, 'p.png')
        run([RSVG, '-w', str(w), '-h', str(h), '-b', 'white', '-f', 'png', '-o', png, svg_path])
        run([CONVERT, png, '-alpha', 'off', '-strip', '-quality', str(QUALITY_OF.get(n, QUALITY)),
             '-sampling-factor', '2x2,1x1,1x1', '-interlace', 'none',
             '-units', 'PixelsPerInch', '-density', '96', 'jpg:' + jpg_path])
    size = run([IDENTIFY, '-format', '%w %h', jpg_path]).decode().split()
    if [int(v) for v in size] != [w, h]:
        fail('Image%02d came out %sx%s, not %dx%d' % (n, size[0], size[1], w, h))
    return w, h


def compare(a, b):
    """Mean absolute difference per channel (0..255) and share of differing pixels."""
    r = subprocess.run([COMPARE, '-metric', 'MAE', a, b, 'null:'], capture_output=True, text=True)
    m = re.search(r'\(([0-9.e+-]+)\)', r.stderr)
    if r.returncode > 1 or not m:
        return None, None
    mae = float(m.group(1)) * 255
    r = subprocess.run([COMPARE, '-metric', 'AE', '-fuzz', FUZZ, a, b, 'null:'],
                       capture_output=True, text=True)
    try:
        count = float(r.stderr.split()[0])
    except (IndexError, ValueError):
        return mae, None
    w, h = (int(v) for v in run([IDENTIFY, '-format', '%w %h', a]).decode().split())
    return mae, count / (w * h)


def main():
    ap = argparse.ArgumentParser(description='Render the pictures from content/pictures/src.')
    ap.add_argument('--only', help='comma-separated picture numbers, e.g. 5,17')
    ap.add_argument('--check', action='store_true',
                    help='render into a temporary folder and compare with the committed files')
    args = ap.parse_args()
    check_tools()
    check_fonts()
    sys.path.insert(0, SRC)
    nums = scene_numbers()
    if args.only:
        try:
            nums = sorted({int(v) for v in args.only.split(',') if v.strip()})
        except ValueError:
            fail('--only takes numbers such as 5,17')
    if not nums:
        fail('no scene sources in %s' % os.path.relpath(SRC, ROOT))
    if not args.check:
        os.makedirs(SVG, exist_ok=True)
        for n in nums:
            svg_path = os.path.join(SVG, 'Image%02d.svg' % n)
            jpg_path = os.path.join(PICS, 'Image%02d.jpg' % n)
            w, h = render(n, svg_path, jpg_path)
            size = os.path.getsize(jpg_path)
            note = '' if SIZE_RANGE[0] <= size <= SIZE_RANGE[1] else \
                '  (outside %d..%d: set its quality in QUALITY_OF)' % SIZE_RANGE
            print('Image%02d  %dx%d  %d bytes%s' % (n, w, h, size, note))
        return 0
    bad = 0
    with tempfile.TemporaryDirectory() as tmp:
        for n in nums:
            name = 'Image%02d' % n
            svg_new, jpg_new = os.path.join(tmp, name + '.svg'), os.path.join(tmp, name + '.jpg')
            render(n, svg_new, jpg_new)
            jpg_old = os.path.join(PICS, name + '.jpg')
            svg_old = os.path.join(SVG, name + '.svg')
            problems = []
            if not os.path.exists(jpg_old):
                problems.append('no committed JPEG')
            else:
                mae, share = compare(jpg_new, jpg_old)
                if mae is None:
                    problems.append('cannot compare (sizes differ?)')
                else:
                    detail = 'mean diff %.2f, %.3f%% pixels off' % (mae, 100 * (share or 0))
                    if mae >= MAX_MEAN_DIFF or share is None or share > MAX_DIFF_SHARE:
                        problems.append(detail)
            if not os.path.exists(svg_old):
                problems.append('no committed SVG')
            elif open(svg_old, encoding='utf-8').read() != open(svg_new, encoding='utf-8').read():
                problems.append('SVG differs from its source')
            if problems:
                bad += 1
                print('%s  MISMATCH  %s' % (name, '; '.join(problems)))
            else:
                print('%s  ok  (%s)' % (name, detail))
    if bad:
        print('%d of %d pictures differ from their sources' % (bad, len(nums)))
        return 1
    print('all %d pictures match their sources' % len(nums))
    return 0


if __name__ == '__main__':
    sys.exit(main())
