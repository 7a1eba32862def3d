# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Shared pieces of the non-question pictures: the title banner, the level
pictures with their grade tables, the grade pictures and the end-of-test
picture.

Everything here returns SVG text. The grade bands, the level names and the
grade button's caption come from the program's own sources (program_data),
so the pictures print exactly what the program holds.
"""

import math
import random

from program_data import BANDS, GRADE_BUTTON, LEVEL_CAPTION, QUESTIONS

SERIF = "'PT Serif', serif"
SANS = "'PT Sans', sans-serif"
NARROW = "'PT Sans Narrow', sans-serif"

RED = "#ff2424"
WHITE = "#ffffff"

# The highest grade in words, and the noun that follows it.
GRADE_WORDS = {3: ("три", "балла"), 4: ("четыре", "балла"), 5: ("пять", "баллов")}

TABLE_ROWS = 4


def check_bands():
    """Each level's bands cover 0..QUESTIONS without gap or overlap, grades
    rise by one from 2, and the table has room for them."""
    for level, bands in BANDS.items():
        expected_low = 0
        for index, (low, high, grade) in enumerate(bands):
            assert low == expected_low and high >= low, (level, bands)
            assert grade == 2 + index, (level, bands)
            expected_low = high + 1
        assert expected_low == QUESTIONS + 1, (level, bands)
        assert len(bands) <= TABLE_ROWS, (level, bands)
        assert bands[-1][2] in GRADE_WORDS, (level, bands)


def level_lines(level):
    """The three centred lines of a level picture; the third is split into
    its red first word (the highest grade in words) and the rest."""
    return ("%s уровень" % LEVEL_CAPTION[level], "максимальная оценка", GRADE_WORDS[BANDS[level][-1][2]])


def band_rows(level):
    """The table rows of a level as printed: ("0-7", "2"), ..., padded with
    empty rows to the table's four rows."""
    rows = [("%d-%d" % (low, high), str(grade)) for low, high, grade in BANDS[level]]
    rows += [("", "")] * (TABLE_ROWS - len(rows))
    return rows


def esc(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;")
            .replace(">", "&gt;").replace('"', "&quot;"))


def document(width, height, defs, body, title):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" '
        'xmlns:xlink="http://www.w3.org/1999/xlink" '
        'width="%d" height="%d" viewBox="0 0 %d %d">\n'
        '<title>%s</title>\n<defs>\n%s\n</defs>\n%s\n</svg>\n'
        % (width, height, width, height, esc(title), defs, body)
    )


def text(x, y, content, size, family=SERIF, weight="bold", style="normal",
         fill=WHITE, anchor="middle", extra=""):
    return (
        '<text x="%g" y="%g" font-family="%s" font-weight="%s" font-style="%s" '
        'font-size="%g" fill="%s" text-anchor="%s"%s>%s</text>'
        % (x, y, family, weight, style, size, fill, anchor,
           (" " + extra) if extra else "", content)
    )


# ---------------------------------------------------------------- skies

def starfield(width, height, count, seed, colours, r_min=0.7, r_max=2.0,
              glow_every=0, keep_out=()):
    """Small round stars at reproducible random places. Every glow_every-th
    star gets a soft halo and a four-point sparkle. keep_out holds
    rectangles (x0, y0, x1, y1) where no star is placed."""
    rnd = random.Random(seed)
    out = []
    n = 0
    while n < count:
        x = rnd.uniform(4, width - 4)
        y = rnd.uniform(4, height - 4)
        r = r_min + (r_max - r_min) * rnd.random() ** 3
        colour = rnd.choice(colours)
        if any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in keep_out):
            continue
        n += 1
        opacity = 0.55 + 0.45 * rnd.random()
        if glow_every and n % glow_every == 0:
            s = 5 + 5 * rnd.random()
            out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" '
                       'opacity="0.25" filter="url(#starglow)"/>'
                       % (x, y, s * 0.8, colour))
            out.append('<path d="M%.1f %.1fL%.1f %.1fL%.1f %.1fL%.1f %.1fZ'
                       'M%.1f %.1fL%.1f %.1fL%.1f %.1fL%.1f %.1fZ" fill="%s" '
                       'opacity="0.8"/>'
                       % (x - s, y, x, y - 1, x + s, y, x, y + 1,
                          x, y - s, x + 1, y, x, y + s, x - 1, y, colour))
            r = max(r, 1.6)
            opacity = 1
        out.append('<circle cx="%.1f" cy="%.1f" r="%.2f" fill="%s" opacity="%.2f"/>'
                   % (x, y, r, colour, opacity))
    return "\n".join(out)


STAR_GLOW = ('<filter id="starglow" x="-100%" y="-100%" width="300%" height="300%">'
             '<feGaussianBlur stdDeviation="2.5"/></filter>')


def nebula_defs(width, height, seed):
    """Filters and gradients of a quiet blue nebula: low-frequency noise only,
    so the clouds stay smooth and cheap for JPEG."""
    return """
<radialGradient id="deep" cx="0.45" cy="0.55" r="0.8">
  <stop offset="0" stop-color="#0e2a66"/>
  <stop offset="0.55" stop-color="#071640"/>
  <stop offset="1" stop-color="#020614"/>
</radialGradient>
<filter id="clouds" x="0" y="0" width="100%%" height="100%%">
  <feTurbulence type="fractalNoise" baseFrequency="0.0045 0.006" numOctaves="4" seed="%d"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0.10  0 0 0 0 0.27  0 0 0 0 0.82  2.6 0 0 0 -1.0"/>
  <feGaussianBlur stdDeviation="2"/>
</filter>
<filter id="wisps" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">
  <feGaussianBlur in="SourceAlpha" stdDeviation="70" result="shape"/>
  <feTurbulence type="fractalNoise" baseFrequency="0.009 0.005" numOctaves="3" seed="%d"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0.42  0 0 0 0 0.66  0 0 0 0 1  3.0 0 0 0 -1.7"/>
  <feGaussianBlur stdDeviation="3"/>
  <feComposite operator="in" in2="shape"/>
</filter>
<filter id="haze" filterUnits="userSpaceOnUse" x="-200" y="-200" width="1200" height="1100">
  <feGaussianBlur stdDeviation="45"/>
</filter>
%s
""" % (seed, width, height, seed + 11, STAR_GLOW)


def nebula(width, height, seed):
    """The nebula itself; needs nebula_defs(width, height, seed) in <defs>."""
    rnd = random.Random(seed)
    blobs = []
    for colour, opacity in (("#2f6fe0", 0.45), ("#1b3fa8", 0.5),
                            ("#5a8cff", 0.3), ("#3b2a9a", 0.35),
                            ("#1f8fd0", 0.25)):
        blobs.append('<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="%s" '
                     'opacity="%.2f" filter="url(#haze)"/>'
                     % (rnd.uniform(0.15, 0.85) * width, rnd.uniform(0.2, 0.8) * height,
                        rnd.uniform(0.18, 0.32) * width, rnd.uniform(0.12, 0.22) * height,
                        colour, opacity))
    # A brighter core, off centre, where the gas glows most.
    corex, corey = rnd.choice((0.22, 0.78)) * width, rnd.uniform(0.35, 0.7) * height
    blobs.append('<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="#7fb2ff" '
                 'opacity="0.45" filter="url(#haze)"/>'
                 % (corex, corey, 0.2 * width, 0.16 * height))
    blobs.append('<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="#8a5cf0" '
                 'opacity="0.3" filter="url(#haze)"/>'
                 % (width - corex, height - corey, 0.22 * width, 0.14 * height))
    return "\n".join([
        '<rect width="%d" height="%d" fill="url(#deep)"/>' % (width, height),
        "\n".join(blobs),
        '<rect width="%d" height="%d" filter="url(#clouds)" opacity="0.9"/>'
        % (width, height),
        '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" transform="rotate(-28 %g %g)" '
        'filter="url(#wisps)" opacity="0.75"/>'
        % (width / 2, height / 2, width * 0.55, height * 0.2, width / 2, height / 2),
        starfield(width, height, 140, seed + 5,
                  ("#ffffff", "#cfe0ff", "#9fc3ff"), 0.6, 1.9, glow_every=23),
    ])


# ---------------------------------------------------------------- level pictures

LEVEL_W, LEVEL_H = 674, 650


def level_picture(level):
    """Navy card: three centred lines, then the white-ruled grade table."""
    check_bands()
    w, h = LEVEL_W, LEVEL_H
    cx = w / 2
    line1, line2, (red_word, rest) = level_lines(level)
    defs = """
<linearGradient id="navy" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#0a1a78"/>
  <stop offset="1" stop-color="#000646"/>
</linearGradient>
<filter id="shadow" x="-5%" y="-20%" width="110%" height="140%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="2"/>
  <feOffset dx="2" dy="3"/>
  <feComponentTransfer><feFuncA type="linear" slope="0.7"/></feComponentTransfer>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>"""
    body = ['<rect width="%d" height="%d" fill="url(#navy)"/>' % (w, h),
            '<rect x="10" y="10" width="%d" height="%d" rx="14" fill="none" '
            'stroke="#4a66d0" stroke-width="3" opacity="0.8"/>' % (w - 20, h - 20),
            '<g filter="url(#shadow)">',
            text(cx, 86, esc(line1), 56),
            text(cx, 158, esc(line2), 52),
            text(cx, 234, '<tspan fill="%s">%s</tspan> %s' % (RED, esc(red_word), esc(rest)), 60),
            '</g>']

    # The table: a header row and four band rows.
    left, right, split = 58, w - 58, 400
    top, head_h, row_h = 270, 104, 63
    bottom = top + head_h + TABLE_ROWS * row_h
    lines = ['<rect x="%d" y="%d" width="%d" height="%d" fill="#000a40" '
             'fill-opacity="0.45" stroke="#fff" stroke-width="4"/>'
             % (left, top, right - left, bottom - top)]
    lines.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#fff" stroke-width="3"/>'
                 % (split, top, split, bottom))
    for i in range(TABLE_ROWS):
        y = top + head_h + i * row_h
        lines.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#fff" '
                     'stroke-width="%d"/>' % (left, y, right, y, 4 if i == 0 else 3))
    body += lines
    lcx, rcx = (left + split) / 2, (split + right) / 2
    body.append(text(lcx, top + 45, "правильные", 42))
    body.append(text(lcx, top + 88, "ответы", 42))
    body.append(text(rcx, top + 66, "оценка", 42))
    for i, (answers, grade) in enumerate(band_rows(level)):
        base = top + head_h + i * row_h + 47
        if answers:
            body.append(text(lcx, base, answers, 48))
            body.append(text(rcx, base, grade, 48))
    title = "%s: %s, %s, %s %s" % ("level picture", line1, line2, red_word, rest)
    return document(w, h, defs, "\n".join(body), title)


# ---------------------------------------------------------------- grade pictures

GRADE_W, GRADE_H = 638, 576

# Centre lines of the painted digits in a 240 x 360 box; the brush follows
# them. Each is a list of strokes, each stroke one path.
DIGIT_STROKES = {
    "2": ["M38 100 C40 38 95 10 140 12 C198 15 222 62 210 112 "
          "C196 168 112 246 40 330 C100 326 165 330 226 326"],
    "3": ["M42 70 C70 20 120 8 158 16 C205 28 212 84 190 118 "
          "C174 142 140 156 108 160 C168 158 220 190 218 250 "
          "C216 318 152 348 100 344 C68 342 46 330 30 310"],
    "4": ["M172 18 C130 86 80 160 30 236 C98 238 166 234 232 232",
          "M170 20 C168 130 170 240 174 340"],
    "5": ["M214 22 C170 20 124 22 78 20",
          "M78 22 C72 70 66 110 60 150 C100 124 146 122 176 136 "
          "C222 158 228 224 210 268 C190 320 140 344 96 340 "
          "C66 337 46 326 30 308"],
}


def brush_defs(seed):
    """Brush look: the strokes are roughened by displacement noise, and a
    dark rim is grown from the result so it follows the ragged edge."""
    return """
<filter id="brush" x="-15%%" y="-15%%" width="130%%" height="130%%">
  <feTurbulence type="fractalNoise" baseFrequency="0.035" numOctaves="3" seed="%d" result="noise"/>
  <feDisplacementMap in="SourceGraphic" in2="noise" scale="12" xChannelSelector="R" yChannelSelector="G" result="paint"/>
  <feMorphology in="paint" operator="dilate" radius="3" result="fat"/>
  <feFlood flood-color="#2b0406"/>
  <feComposite operator="in" in2="fat" result="rim"/>
  <feMerge><feMergeNode in="rim"/><feMergeNode in="paint"/></feMerge>
</filter>
<filter id="bristles" x="-5%%" y="-5%%" width="110%%" height="110%%">
  <feTurbulence type="fractalNoise" baseFrequency="0.09" numOctaves="2" seed="%d" result="grain"/>
  <feColorMatrix in="grain" type="matrix" values="0 0 0 0 0.55  0 0 0 0 0  0 0 0 0 0.03  1.6 0 0 0 -0.85" result="dark"/>
  <feComposite in="dark" in2="SourceAlpha" operator="in" result="streaks"/>
  <feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="streaks"/></feMerge>
</filter>
<filter id="drop" x="-20%%" y="-20%%" width="140%%" height="140%%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="6"/>
  <feOffset dx="6" dy="8"/>
  <feComponentTransfer><feFuncA type="linear" slope="0.55"/></feComponentTransfer>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
""" % (seed, seed + 3)


def painted_digit(digit, x, y, scale):
    """The digit as layered brush strokes along its centre lines: a broad red
    body, then narrower bands of darker and lighter paint with gaps, which
    read as the ridges a loaded brush leaves, and a thin wet highlight."""
    layers = []
    for width, colour, opacity, dashes, shift in (
            (62, "#d6121a", 1, None, 0),
            (50, "#b90a12", 0.55, "210 16 120 24", 0),
            (38, "#e8281f", 0.9, "150 26 230 14", 0),
            (24, "#f6412f", 0.75, "95 22 170 30", 0),
            (12, "#c80c14", 0.45, "60 40 120 20", 4),
            (7, "#ff8a70", 0.7, "120 36 80 28", -6)):
        for d in DIGIT_STROKES[digit]:
            layers.append('<path d="%s" stroke="%s" stroke-width="%d"%s%s%s/>'
                          % (d, colour, width,
                             ' opacity="%.2f"' % opacity if opacity < 1 else "",
                             ' stroke-dasharray="%s"' % dashes if dashes else "",
                             ' transform="translate(%d %d)"' % (shift, shift) if shift else ""))
    return ('<g filter="url(#drop)"><g filter="url(#brush)">'
            '<g transform="translate(%g %g) scale(%g)" fill="none" '
            'stroke-linecap="round" stroke-linejoin="round" filter="url(#bristles)">'
            '%s</g></g></g>' % (x, y, scale, "\n".join(layers)))


def grade_picture(digit, height=GRADE_H):
    w, h = GRADE_W, height
    seed = 40 + int(digit)
    defs = nebula_defs(w, h, seed) + brush_defs(seed) + """
<filter id="textshadow" x="-5%" y="-30%" width="110%" height="160%">
  <feMorphology in="SourceAlpha" operator="dilate" radius="2"/>
  <feGaussianBlur stdDeviation="2.5"/>
  <feComponentTransfer><feFuncA type="linear" slope="0.9"/></feComponentTransfer>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>"""
    scale = 1.04
    body = [
        nebula(w, h, seed),
        '<g filter="url(#textshadow)">',
        text(w / 2, 96, "Ваша оценка -", 84, style="italic", fill=RED,
             extra='stroke="#3a0000" stroke-width="1.5"'),
        '</g>',
        painted_digit(digit, w / 2 - 120 * scale, 150, scale),
    ]
    return document(w, h, defs, "\n".join(body), "grade picture: Ваша оценка - %s" % digit)


# ---------------------------------------------------------------- end of the test

END_W, END_H = 698, 662


def arrow(points, width, head_len, head_w, fill, rim):
    """A thick curved arrow along one cubic Bezier (four points), the head
    turned along the curve's end tangent."""
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = points
    dx, dy = x3 - x2, y3 - y2
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    tip = (x3 + ux * head_len, y3 + uy * head_len)
    base_l = (x3 + px * head_w / 2, y3 + py * head_w / 2)
    base_r = (x3 - px * head_w / 2, y3 - py * head_w / 2)
    shaft = "M%g %g C%g %g %g %g %g %g" % (x0, y0, x1, y1, x2, y2, x3 - ux * 4, y3 - uy * 4)
    head = "M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (base_l + tip + base_r)
    return ('<g stroke-linejoin="round" stroke-linecap="round">'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%g"/>'
            '<path d="%s" fill="%s" stroke="%s" stroke-width="8"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%g"/>'
            '<path d="%s" fill="%s"/>'
            '<path d="%s" fill="none" stroke="#ff8a7a" stroke-width="%g" '
            'opacity="0.8" transform="translate(-3 -4)" stroke-dasharray="0 30 1000"/>'
            '</g>'
            % (shaft, rim, width + 8, head, rim, rim, shaft, fill, width, head, fill,
               shaft, width / 4))


def end_picture():
    w, h = END_W, END_H
    defs = STAR_GLOW + """
<linearGradient id="redwhite" gradientUnits="userSpaceOnUse" x1="0" y1="62" x2="0" y2="300">
  <stop offset="0" stop-color="#e00000"/>
  <stop offset="0.3" stop-color="#ff2a1a"/>
  <stop offset="0.62" stop-color="#ff8a80"/>
  <stop offset="1" stop-color="#ffffff"/>
</linearGradient>
<linearGradient id="bluewhite" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#ffffff"/>
  <stop offset="0.48" stop-color="#dce8ff"/>
  <stop offset="0.52" stop-color="#4a86ff"/>
  <stop offset="1" stop-color="#1f4fe6"/>
</linearGradient>
<filter id="glow" x="-10%" y="-30%" width="120%" height="160%">
  <feMorphology in="SourceAlpha" operator="dilate" radius="2" result="fat"/>
  <feGaussianBlur in="fat" stdDeviation="5"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0.55  0 0 0 0 0.05  0 0 0 0 0.05  0 0 0 0.7 0"/>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
<filter id="blueglow" x="-10%" y="-30%" width="120%" height="160%">
  <feMorphology in="SourceAlpha" operator="dilate" radius="2" result="fat"/>
  <feGaussianBlur in="fat" stdDeviation="4"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0.1  0 0 0 0 0.25  0 0 0 0 0.9  0 0 0 0.8 0"/>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>"""
    body = [
        '<rect width="%d" height="%d" fill="#000000"/>' % (w, h),
        starfield(w, h, 170, 390, ("#4f7dff", "#6a9cff", "#8a5cff", "#b07cff", "#7b6bff"),
                  0.7, 2.2, glow_every=19),
        '<g filter="url(#glow)">',
        text(w / 2, 160, "Результат", 124, fill="url(#redwhite)"),
        text(w / 2, 292, "обработан", 124, fill="url(#redwhite)"),
        '</g>',
        '<g filter="url(#blueglow)">',
        text(w / 2, 420, esc('нажмите "%s"' % GRADE_BUTTON.upper()), 90, family=NARROW, fill="url(#bluewhite)",
             extra='stroke="#ffffff" stroke-width="1.2"'),
        '</g>',
        arrow(((606, 452), (585, 600), (215, 462), (132, 566)), 26, 62, 80, "#ff1a1a", "#5a0000"),
    ]
    return document(w, h, defs, "\n".join(body), 'end of the test: Результат обработан, нажмите "%s"' % GRADE_BUTTON.upper())


# ---------------------------------------------------------------- title banner

TITLE_W, TITLE_H = 655, 517


def field_lines(nx, sx, y, loops):
    """Field lines of a bar magnet lying between nx (north, left) and sx
    (south, right) at height y. Each loop leaves the north end face, swings
    round and enters the south end face; lift < 0 runs above the magnet,
    lift > 0 below. A chevron at each apex shows the direction outside the
    magnet: from north to south."""
    out = []
    cx = (nx + sx) / 2
    for lift, reach, opacity in loops:
        d = ("M%g %g C%g %g %g %g %g %g S%g %g %g %g"
             % (nx, y, nx - reach, y, nx - reach * 0.7, y + lift, cx, y + lift,
                sx + reach, y, sx, y))
        out.append('<path d="%s" fill="none" stroke="#7fd4ff" stroke-width="4" '
                   'opacity="%.2f"/>' % (d, opacity))
        out.append('<path d="M%g %g l-16 -10 l0 20 z" fill="#7fd4ff" opacity="%.2f"/>'
                   % (cx + 8, y + lift, min(1, opacity + 0.1)))
    return "\n".join(out)


def title_picture():
    w, h = TITLE_W, TITLE_H
    cx = w / 2
    mx0, mx1, my, mh = 200, 455, 432, 56
    defs = STAR_GLOW + """
<radialGradient id="sky" cx="0.5" cy="0.82" r="0.85">
  <stop offset="0" stop-color="#16307a"/>
  <stop offset="0.5" stop-color="#081646"/>
  <stop offset="1" stop-color="#01030e"/>
</radialGradient>
<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#fff6c0"/>
  <stop offset="0.45" stop-color="#ffd23a"/>
  <stop offset="1" stop-color="#e08a00"/>
</linearGradient>
<linearGradient id="ice" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#ffffff"/>
  <stop offset="1" stop-color="#b8dcff"/>
</linearGradient>
<linearGradient id="northfill" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#4d86ff"/>
  <stop offset="1" stop-color="#1238c0"/>
</linearGradient>
<linearGradient id="southfill" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#ff5a4a"/>
  <stop offset="1" stop-color="#c0101a"/>
</linearGradient>
<filter id="halo" x="-10%" y="-30%" width="120%" height="160%">
  <feMorphology in="SourceAlpha" operator="dilate" radius="3" result="fat"/>
  <feGaussianBlur in="fat" stdDeviation="5"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0  0 0 0 0 0.02  0 0 0 0 0.1  0 0 0 0.9 0"/>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
<filter id="softglow" x="-30%" y="-30%" width="160%" height="160%">
  <feGaussianBlur stdDeviation="6"/>
</filter>"""
    # the highest loop stays well below the title's last line
    loops = ((-52, 60, 0.9), (-82, 105, 0.75), (-110, 150, 0.6),
             (50, 60, 0.9), (64, 110, 0.65))
    body = [
        '<rect width="%d" height="%d" fill="url(#sky)"/>' % (w, h),
        starfield(w, h, 160, 11, ("#ffffff", "#dbe8ff", "#ffe9a8", "#9fc3ff"),
                  0.6, 2.0, glow_every=17),
        # A soft glow of the field around the magnet, then the lines.
        '<ellipse cx="%g" cy="%g" rx="230" ry="90" fill="#3f8cff" opacity="0.25" '
        'filter="url(#softglow)"/>' % (cx, my),
        field_lines(mx0, mx1, my, loops),
        # The magnet: north (blue) left, south (red) right, ink outline.
        '<g stroke="#0d0a1a" stroke-width="4" stroke-linejoin="round">',
        '<rect x="%g" y="%g" width="%g" height="%g" rx="6" fill="url(#northfill)"/>'
        % (mx0, my - mh / 2, cx - mx0, mh),
        '<rect x="%g" y="%g" width="%g" height="%g" rx="6" fill="url(#southfill)"/>'
        % (cx, my - mh / 2, mx1 - cx, mh),
        '</g>',
        '<rect x="%g" y="%g" width="%g" height="8" rx="4" fill="#fff" opacity="0.35"/>'
        % (mx0 + 10, my - mh / 2 + 7, mx1 - mx0 - 20),
        text((mx0 + cx) / 2, my + 16, "N", 44, family=SANS, weight="bold"),
        text((cx + mx1) / 2, my + 16, "S", 44, family=SANS, weight="bold"),
        '<g filter="url(#halo)">',
        text(cx, 132, "ТЕСТ", 120, fill="url(#gold)",
             extra='letter-spacing="14" stroke="#7a3a00" stroke-width="2"'),
        text(cx, 222, "электромагнитные", 62, fill="url(#ice)"),
        text(cx, 298, "явления", 72, fill="url(#ice)"),
        '</g>',
    ]
    return document(w, h, defs, "\n".join(body), "title banner: тест, электромагнитные явления")
