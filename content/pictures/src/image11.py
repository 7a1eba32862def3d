# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Simple 7: what causes an induction current - fields of a coil and of a magnet, shown by iron filings."""
import math
import random
import parts as P

WIDTH, HEIGHT = 710, 662
FILINGS = '#4a4440'


def filings(d, w=3.5):
    """A field line traced by iron filings: short dark dashes."""
    return P.path(d, stroke=FILINGS, stroke_width=w, stroke_dasharray='7 6', stroke_linecap='butt')


def coil_on_board(cx, cy):
    out = P.rect(cx - 150, cy - 96, 300, 192, rx=10, fill='#f3e6c8')
    out += P.rect(cx - 150, cy + 70, 300, 26, rx=0, fill='#000', stroke='none', fill_opacity=0.0)
    half = 64
    # the filings: straight along the axis inside, closing round outside like a bar magnet's field
    for k, hgt in enumerate((34, 56, 80)):
        for sgn in (-1, 1):
            out += filings('M%d,%d C%d,%d %d,%d %d,%d' % (
                cx - half - 4, cy + sgn * 12, cx - half - 50 - k * 16, cy + sgn * (hgt + 30),
                cx + half + 50 + k * 16, cy + sgn * (hgt + 30), cx + half + 4, cy + sgn * 12))
    for sgn in (-1, 1):
        for a in (-18, 0, 18):
            r = math.radians(a)
            x0 = cx + sgn * (half + 14)
            out += filings('M%d,%d L%d,%d' % (x0, cy, x0 + sgn * 56 * math.cos(r), cy + 56 * math.sin(r)))
    out += filings('M%d,%d H%d' % (cx - half + 6, cy, cx + half - 6))
    out += P.coil(cx, cy, 2 * half, 34, 6, colour='#d98a2a', wire=7, tilt=0.3)
    return out


def tuft(x, y, rnd, down=True):
    """Iron filings bristling from a pole."""
    out = ''
    for k in range(13):
        a = math.radians(-60 + 120 * k / 12 + rnd.uniform(-5, 5))
        L = rnd.uniform(22, 36) * (1 - 0.3 * abs(math.sin(a)))
        x0 = x + 26 * math.sin(a) * 0.8
        out += P.line(x0, y, x0 + L * math.sin(a), y + L * math.cos(a), stroke=FILINGS, stroke_width=3.5)
    return out


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'tiles', base='#e4ecea'))
    doc.add(P.floor(WIDTH, HEIGHT, 560, 'wood'))
    # the bearded man at a table, chin on hand
    mx = 356
    pose = {'right': 'chin', 'left': ((-20, 50), (34, 58)), 'legs': 'sit'}
    man = P.figure(mx, 634, 0.9, 'man', pose=pose, facing=0.3, gaze=(0.3, -1), mouth='flat', hat='cap',
                   beard=True, outfit='sweater', colours={'shirt': '#7a6a9a', 'hair': '#6a4a30', 'hat': '#4a6a8a'})
    doc.add(P.chair(mx - 4, 634, 0.9, facing=1))
    doc.add(man)
    doc.add(P.desk(200, 540, 312, 94))
    # the large bubble with both pictures
    top = man.pts['top']
    b = P.bubble(355, 188, [], (top[0] + 6, top[1] - 22), w=660, h=336, gap=0)
    doc.add(b)
    doc.add(P.text(355, 70, '«…причина', 40))
    doc.add(P.text(355, 116, 'индукционного тока?»', 40))
    doc.add(P.g(coil_on_board(0, 0), transform='translate(196,250) scale(0.95)'))
    rnd = random.Random(11)
    hs = P.horseshoe(530, 190, 0.82, angle=0, style='poles')
    doc.add(hs)
    for pole in ('pole_left', 'pole_right'):
        x, y = hs.pts[pole]
        doc.add(tuft(x, y + 2, rnd))
    return doc.svg()
