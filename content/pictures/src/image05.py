# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Simple 1: permanent magnets - a worker's horseshoe magnet pulls an axe."""
import parts as P

WIDTH, HEIGHT = 710, 662


def axe(x, y, angle):
    """An axe seen from the side: the eye at (x, y), the handle along +x, the blade hanging down."""
    out = P.rect(-26, -12, 186, 20, rx=10, fill=P.lin_grad([(0, '#e6b87c'), (1, '#a8743e')]))
    out += P.path('M20,-6 Q100,-9 154,-6', stroke='#fff', stroke_width=3, stroke_opacity=0.4)
    head = 'M-20,-24 H20 V10 Q26,40 44,70 Q0,86 -44,70 Q-26,40 -20,10 Z'
    out += P.shaded(head, P.lin_grad([(0, '#e6ebef'), (1, '#98a3ae')], 0, 0, 1, 1),
                    'M6,-40 H60 V100 H6Z', shade=0.12)
    out += P.path('M-36,66 Q0,78 36,66', stroke='#fff', stroke_width=4, stroke_opacity=0.8)
    out += P.circle(0, -8, 5, fill='#7a848e', stroke_width=2.5)
    return P.g(out, transform='translate(%s,%s) rotate(%s)' % (x, y, angle))


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'brick'))
    # upper row: the worker with the magnet, the axe flying to it
    w1 = P.figure_points(150, 318, 0.98, 'man', pose={'right': 'out', 'left': 'hip'})
    hx, hy = w1['hand_right']
    magnet = P.horseshoe(hx + 56, hy - 2, 0.62, angle=-90, style='red')
    doc.add(P.figure(150, 318, 0.98, 'man', pose={'right': 'out', 'left': 'hip', 'legs': 'apart'},
                     hat='hardhat', outfit='worker', facing=0.5, gaze=(1, 0), mouth='smile',
                     colours={'shirt': '#5a86b8', 'trousers': '#3c4a66'},
                     held=[magnet]))
    pl = magnet.pts['pole_left']
    axe_x, axe_y = 520, hy - 30
    for dy in (-24, 0, 24):
        doc.add(P.zigzag(pl[0] + 14, hy + dy, axe_x - 50, hy + 8 + dy * 1.3, amp=8, n=4))
    doc.add(axe(axe_x, axe_y, 0))
    for (x0, y0, x1, y1) in ((610, axe_y - 40, 680, axe_y - 40), (630, axe_y + 30, 690, axe_y + 30),
                             (590, axe_y + 62, 650, axe_y + 62)):
        doc.add(P.line(x0, y0, x1, y1, stroke=P.INK, stroke_width=4, stroke_opacity=0.55))
    # lower row: the second worker writes it down and speaks
    doc.add(P.figure(560, 632, 0.98, 'man', pose={'right': 'write', 'left': 'hold'}, hat='hardhat',
                     outfit='worker', facing=-0.55, gaze=(-1, 0.3), mouth='open', held=[('clipboard', 'left')],
                     colours={'shirt': '#6aa06a', 'trousers': '#4a4a5a', 'hat': '#f08a30',
                              'skin': '#e8b48c', 'hair': '#2e2a28'}))
    w2 = P.figure_points(560, 632, 0.98, 'man', facing=-0.55)
    doc.add(P.bubble(236, 468, ['«… вещества', 'называются…»'], None, size=42, speaker=w2))
    return doc.svg()
