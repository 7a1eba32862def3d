# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Simple 4: wind -> ? -> power line: what is in the blue box (a generator)."""
import math
import parts as P

WIDTH, HEIGHT = 710, 662


def wind_turbine(x, base, top):
    out = P.path('M%d,%d L%d,%d L%d,%d L%d,%d Z' % (x - 14, base, x - 6, top, x + 6, top, x + 14, base),
                 fill=P.lin_grad([(0, '#ffffff'), (1, '#c8d0d8')], 0, 0, 1, 0))
    out += P.rect(x - 14, top - 12, 36, 24, rx=10, fill='#e8ecf0', stroke_width=P.LW_DETAIL)
    blade = 'M0,-10 Q10,-36 4,-88 Q0,-94 -4,-88 Q-8,-40 0,-10 Z'
    for a in (0, 120, 240):
        out += P.path(blade, fill='#ffffff', transform='translate(%d,%d) rotate(%d)' % (x - 4, top, a))
    out += P.circle(x - 4, top, 11, fill='#d0d6dc', stroke_width=P.LW_DETAIL)
    return out


def blue_box(cx, cy, s):
    d = s * 0.32
    front = P.rect(cx - s / 2, cy - s / 2 + d / 2, s, s, fill='#2f6fd6')
    top = P.polygon([(cx - s / 2, cy - s / 2 + d / 2), (cx - s / 2 + d, cy - s / 2 - d / 2),
                     (cx + s / 2 + d, cy - s / 2 - d / 2), (cx + s / 2, cy - s / 2 + d / 2)], fill='#6a9ef0')
    side = P.polygon([(cx + s / 2, cy - s / 2 + d / 2), (cx + s / 2 + d, cy - s / 2 - d / 2),
                      (cx + s / 2 + d, cy + s / 2 - d / 2), (cx + s / 2, cy + s / 2 + d / 2)], fill='#1f4f9e')
    out = P.shadow(cx + d / 2, cy + s / 2 + d / 2 + 2, s * 0.7, 9) + side + top + front
    out += P.question_mark(cx, cy + s * 0.42, s * 0.95)
    return out


def pylon(x, base, top):
    out = P.rect(x - 8, top, 16, base - top, rx=4, fill=P.lin_grad([(0, '#c89a66'), (1, '#8a6038')], 0, 0, 1, 0))
    for y, w in ((top + 16, 64), (top + 58, 50)):
        out += P.rect(x - w, y, 2 * w, 11, rx=3, fill='#8a6038', stroke_width=P.LW_DETAIL)
        for k in (-1, 1):
            out += P.rect(x + k * (w - 10) - 6, y - 16, 12, 18, rx=4, fill='#e8f4f8', stroke_width=P.LW_DETAIL)
    return out


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'brick'))
    # the chain, as a framed picture of a landscape
    panel = 'M44,24 H666 Q688,24 688,46 V330 Q688,352 666,352 H44 Q22,352 22,330 V46 Q22,24 44,24 Z'
    doc.add(P.path(panel, fill='#dff0fb', stroke='none'))
    doc.add(P.clip(P.path('M0,300 Q200,270 400,296 T720,288 V400 H0 Z', fill='#a9d98a', stroke='none'), panel))
    doc.add(P.path(panel, fill='none'))
    for cx, cy in ((230, 80), (262, 70)):
        doc.add(P.ellipse(cx, cy, 34, 18, fill='#ffffff', stroke='none', fill_opacity=0.9))
    # wind lines blowing at the turbine
    for y in (96, 136):
        doc.add(P.path('M34,%d Q48,%d 62,%d' % (y, y - 10, y), stroke='#7ab0d8', stroke_width=4))
    doc.add(P.shadow(124, 306, 40, 7))
    doc.add(wind_turbine(126, 306, 122))
    doc.add(P.arrow(186, 220, 262, 220, colour=P.ORANGE, w=12, head=28))
    doc.add(blue_box(340, 220, 110))
    # two poles, the far one smaller, with the line between them
    px, ptop = 560, 118
    doc.add(P.shadow(560, 308, 30, 6))
    doc.add(P.path('M%d,%d Q%d,%d %d,%d' % (px - 54, ptop + 4, 610, ptop + 42, 646, ptop + 60),
                   stroke=P.INK, stroke_width=3))
    doc.add(P.path('M%d,%d Q%d,%d %d,%d' % (px + 54, ptop + 4, 620, ptop + 30, 660, ptop + 60),
                   stroke=P.INK, stroke_width=3))
    doc.add(P.g(pylon(0, 150, 0), transform='translate(652,130) scale(0.42)'))
    doc.add(pylon(px, 306, ptop))
    doc.add(P.arrow(420, 220, 494, 220, colour=P.ORANGE, w=12, head=28))
    # the schoolboy
    bpose = {'left': 'down', 'right': 'hold', 'legs': 'stand'}
    boy = P.figure(150, 632, 1.12, 'boy', pose=bpose, facing=0.5, gaze=(1, -0.2), mouth='open', backpack=True,
                   held=[('briefcase', 'left')], colours={'shirt': '#3f9ad0', 'trousers': '#35507a'})
    doc.add(boy)
    doc.add(P.bubble(452, 476, ['«… а в синем', 'ящике находится…»'], None, size=41, speaker=boy.pts))
    return doc.svg()
