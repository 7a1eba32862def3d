# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Simple 5: which particles give an atom its magnetic properties (electrons)."""
import math
import parts as P

WIDTH, HEIGHT = 710, 662
PROTON, NEUTRON, ELECTRON = '#f39ab4', '#5cc46a', '#3b7be0'


def ball(x, y, r, colour, sign=None):
    out = P.circle(x, y, r, fill=colour)
    out += P.circle(x - r * 0.35, y - r * 0.38, r * 0.28, fill='#fff', stroke='none', fill_opacity=0.55)
    if sign == '+':
        out += P.line(x - r * 0.42, y, x + r * 0.42, y, stroke=P.INK, stroke_width=4.5)
        out += P.line(x, y - r * 0.42, x, y + r * 0.42, stroke=P.INK, stroke_width=4.5)
    elif sign:   # the electron's minus
        out += P.line(x - r * 0.45, y, x + r * 0.45, y, stroke='#fff', stroke_width=5)
    return out


def orbit_point(cx, cy, rx, ry, a, t):
    a, t = math.radians(a), math.radians(t)
    return (cx + rx * math.cos(t) * math.cos(a) - ry * math.sin(t) * math.sin(a),
            cy + rx * math.cos(t) * math.sin(a) + ry * math.sin(t) * math.cos(a))


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'marble'))
    cx, cy, rx, ry = 478, 178, 172, 62
    for a in (-28, 28):
        doc.add(P.ellipse(cx, cy, rx, ry, fill='none', stroke=P.INK, stroke_width=3.5,
                          transform='rotate(%d %d %d)' % (a, cx, cy)))
    # nucleus: two protons, two neutrons
    r = 24
    nuc = [(-17, 17, NEUTRON, None), (17, -17, NEUTRON, None), (17, 17, PROTON, '+'), (-17, -17, PROTON, '+')]
    for dx, dy, col, sign in nuc:
        doc.add(ball(cx + dx, cy + dy, r, col, sign))
    e1 = orbit_point(cx, cy, rx, ry, -28, 180)
    e2 = orbit_point(cx, cy, rx, ry, 28, 0)
    for e in (e1, e2):
        doc.add(ball(e[0], e[1], 19, ELECTRON, '−'))
    # question mark and its three arrows: to an electron, a neutron, a proton
    doc.add(P.question_mark(112, 292, 250))
    doc.add(P.arrow(168, 228, e1[0] - 28, e1[1] - 4, colour=P.RED, w=9, head=24))
    doc.add(P.arrow(172, 180, cx - 17 - 30, cy + 17 - 4, colour=P.RED, w=9, head=24))
    doc.add(P.arrow(160, 128, cx - 17 - 28, cy - 17 - 14, colour=P.RED, w=9, head=24))
    # the man at his desk, head on his hand
    gx = 560
    pose = {'right': 'chin', 'left': ((-14, 50), (30, 56)), 'legs': 'sit'}
    man = P.figure(gx, 632, 1.06, 'man', pose=pose, facing=-0.45, gaze=(-1, -0.3), mouth='open',
                   brows='raised', outfit='sweater', colours={'shirt': '#c4714a', 'hair': '#5a3a22'})
    doc.add(P.chair(gx + 6, 632, 1.0, facing=-1))
    doc.add(man)
    doc.add(P.desk(430, 522, 262, 112))
    doc.add(P.rect(470, 510, 70, 12, rx=2, fill='#ffffff', stroke_width=3, transform='rotate(-4 505 516)'))
    doc.add(P.bubble(240, 468, ['«…какие частицы', 'определяют', 'магнитные свойства', 'атома?»'],
                     None, size=36, speaker=man.pts))
    return doc.svg()
