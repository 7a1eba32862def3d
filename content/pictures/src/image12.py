# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Simple 8: power line -> electric motor -> working machine; what is this machine called."""
import math
import parts as P

WIDTH, HEIGHT = 710, 662


def pole(x, base, top):
    out = P.shadow(x, base, 26, 6)
    out += P.rect(x - 8, top, 16, base - top, rx=4, fill=P.lin_grad([(0, '#c89a66'), (1, '#8a6038')], 0, 0, 1, 0))
    for y, w in ((top + 16, 54), (top + 56, 42)):
        out += P.rect(x - w, y, 2 * w, 11, rx=3, fill='#8a6038', stroke_width=P.LW_DETAIL)
        for k in (-1, 1):
            out += P.rect(x + k * (w - 10) - 6, y - 16, 12, 18, rx=4, fill='#e8f4f8', stroke_width=P.LW_DETAIL)
    return out


def motor(cx, cy):
    """An electric motor: ribbed body, end shield, shaft, feet and a terminal box."""
    out = P.shadow(cx, cy + 66, 100, 10)
    out += P.rect(cx - 70, cy + 34, 140, 28, rx=4, fill='#5a6470')
    out += P.rect(cx + 80, cy - 7, 44, 14, rx=4, fill=P.STEEL, stroke_width=P.LW_DETAIL)
    body = 'M%d,%d H%d Q%d,%d %d,%d V%d Q%d,%d %d,%d H%d Q%d,%d %d,%d V%d Q%d,%d %d,%d Z' % (
        cx - 80, cy - 52, cx + 70, cx + 84, cy - 52, cx + 84, cy - 38, cy + 38, cx + 84, cy + 52, cx + 70, cy + 52,
        cx - 80, cx - 94, cy + 52, cx - 94, cy + 38, cy - 38, cx - 94, cy - 52, cx - 80, cy - 52)
    out += P.shaded(body, P.lin_grad([(0, '#6fa0d8'), (1, '#2f5f9e')]), 'M%d,%d H%d V%d H%d Z' % (
        cx - 120, cy + 14, cx + 120, cy + 80, cx - 120))
    for k in range(-3, 4):
        out += P.line(cx + k * 20 - 6, cy - 44, cx + k * 20 - 6, cy + 44, stroke=P.INK, stroke_width=3, stroke_opacity=0.55)
    out += P.rect(cx + 68, cy - 46, 20, 92, rx=8, fill='#4a7ab8', stroke_width=P.LW_DETAIL)
    out += P.rect(cx - 30, cy - 78, 50, 28, rx=4, fill='#4a7ab8', stroke_width=P.LW_DETAIL)
    return out


def fan(cx, cy):
    """The working machine: a fan on a stand, humming."""
    out = P.shadow(cx, cy + 112, 52, 9)
    out += P.rect(cx - 50, cy + 96, 100, 18, rx=8, fill='#6a7480')
    out += P.rect(cx - 8, cy + 30, 16, 70, rx=4, fill=P.STEEL, stroke_width=P.LW_DETAIL)
    out += P.circle(cx, cy, 64, fill='#e9f2f8', stroke_width=P.LW)
    blade = 'M0,0 Q22,-14 46,-10 Q52,4 30,14 Q14,16 0,0 Z'
    for a in (0, 120, 240):
        out += P.path(blade, fill='#f08c28', stroke_width=P.LW_DETAIL, transform='translate(%d,%d) rotate(%d)' % (cx, cy, a - 20))
    for r in (40, 56):
        out += P.circle(cx, cy, r, fill='none', stroke_width=2.5, stroke_opacity=0.6)
    out += P.circle(cx, cy, 11, fill=P.STEEL, stroke_width=P.LW_DETAIL)
    for a in (-40, 0, 40):    # the breeze
        ra = math.radians(a)
        out += P.line(cx + 78 * math.cos(ra), cy + 78 * math.sin(ra), cx + 96 * math.cos(ra), cy + 96 * math.sin(ra),
                      stroke='#7ab0d8', stroke_width=4.5)
    return out


def gavel(x, y, angle):
    out = P.rect(-5, -6, 10, 70, rx=4, fill='#a8743e', stroke_width=P.LW_DETAIL)
    out += P.rect(-30, -24, 60, 26, rx=6, fill=P.lin_grad([(0, '#a06a3a'), (1, '#6a4022')]))
    out += P.rect(-34, -26, 8, 30, rx=3, fill='#d8b060', stroke_width=P.LW_DETAIL)
    out += P.rect(26, -26, 8, 30, rx=3, fill='#d8b060', stroke_width=P.LW_DETAIL)
    return P.g(out, transform='translate(%s,%s) rotate(%s)' % (x, y, angle))


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'wood', base='#ecdcc2'))
    doc.add(pole(78, 262, 48))
    doc.add(P.arrow(146, 168, 200, 168, colour=P.ORANGE, w=12, head=26))
    doc.add(motor(306, 170))
    doc.add(P.arrow(432, 168, 490, 168, colour=P.ORANGE, w=12, head=26))
    doc.add(fan(592, 150))
    doc.add(P.question_mark(604, 432, 190))
    doc.add(P.arrow(548, 318, 408, 246, colour=P.RED, w=11, head=28))
    # the judge behind his bench
    jx = 168
    pose = {'left': 'raise', 'right': 'hold', 'legs': 'sit'}
    pts = P.figure_points(jx, 640, 1.0, 'man', pose=pose)
    hx, hy = pts['hand_left']
    judge = P.figure(jx, 640, 1.0, 'man', pose=pose, facing=0.5, gaze=(1, 0), mouth='open', glasses=True,
                     hair='short', brows='raised', shadow=False,
                     colours={'shirt': '#33323c', 'hair': '#c8c8c8', 'skin': '#f0c09a'},
                     held=[gavel(hx, hy - 6, -30)])
    doc.add(judge)
    bench = 'M34,488 H302 V632 H34 Z'
    doc.add(P.shaded(bench, P.lin_grad([(0, '#b07a46'), (1, '#8a5a30')]), 'M30,600 H310 V640 H30Z'))
    doc.add(P.rect(24, 476, 288, 22, rx=6, fill='#c08a52'))
    doc.add(P.rect(62, 520, 212, 84, rx=8, fill='none', stroke=P.INK, stroke_width=P.LW_DETAIL, stroke_opacity=0.6))
    doc.add(P.bubble(504, 500, ['«…как называется', 'эта машина?»'], None, size=37, speaker=judge.pts))
    return doc.svg()
