# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 4: the force on a current-carrying rod in a field that enters the picture.

The cell's long (+) plate is at the bottom and is wired to the rod's lower
end, so the current runs up the rod; with the field into the picture,
F = I·L × B points to the left.
"""
import parts as P
import kit_hard_a as K

WIDTH, HEIGHT = 710, 662
LW = 5


def cross(x, y, r=9, colour=K.FIELD):
    return P._part(P.line(x - r, y - r, x + r, y + r, stroke=colour, stroke_width=4)
                   + P.line(x - r, y + r, x + r, y - r, stroke=colour, stroke_width=4))


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'wood', base='#eadcc4'))
    doc.add(K.two_line_heading(355, 62, ['Линии магнитного поля входят', 'в плоскость рисунка'], size=38))
    # the field region with the circuit
    px0, py0, px1, py1 = 26, 146, 526, 536
    doc.add(P.rect(px0, py0, px1 - px0, py1 - py0, rx=18, fill='#fbfaf4', stroke_width=P.LW_DETAIL))
    L, R, T, B = 92, 420, 206, 470
    cell_y = (T + B) / 2
    rod_top, rod_bot = T, B
    mid = (rod_top + rod_bot) / 2
    # field crosses on a grid, left out where wires, the cell and the arrows are
    cols = [50, 148, 204, 260, 316, 372, 486]
    rows = [178, 254, 310, 366, 422, 506]
    for gx in cols:
        for gy in rows:
            by_cell = gx < L + 20 and abs(gy - cell_y) < 40
            by_arrows = (abs(gy - mid) < 40 and gx > R - 120) or gx > R + 40 and abs(gy - mid) < 60
            if not (by_cell or by_arrows):
                doc.add(cross(gx, gy))
    ink = dict(stroke_width=LW)
    # left side: the cell, long (+) plate at the bottom, short plate on top
    doc.add(P.line(L, T, L, cell_y - 10, **ink), P.line(L, cell_y + 10, L, B, **ink))
    doc.add(P.line(L - 16, cell_y - 10, L + 16, cell_y - 10, stroke_width=LW * 2.4, stroke_linecap='butt'))
    doc.add(P.line(L - 36, cell_y + 10, L + 36, cell_y + 10, stroke_width=LW))
    # top and bottom wires to the rod's ends
    doc.add(P.line(L, T, R, T, **ink), P.line(L, B, R, B, **ink))
    # the metal rod
    doc.add(P.rect(R - 13, rod_top - 6, 26, rod_bot - rod_top + 12, rx=8,
                   fill=P.lin_grad([(0, '#8a96a2'), (0.35, '#eef2f5'), (1, '#7a8692')], 0, 0, 1, 0)))
    for y in (T, B):
        doc.add(P.circle(R, y, 7, fill=P.INK, stroke='none'), P.circle(L, y, 4, fill=P.INK, stroke='none'))
    # four candidate directions of the force
    n = 96
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        doc.add(P.arrow(R + dx * 16, mid + dy * 16, R + dx * n, mid + dy * n, colour=P.RED, w=12, head=30))
    doc.add(P.circle(R, mid, 9, fill=P.RED, stroke_width=3))
    # the seated man, arms folded, looking at the rod
    mx, my = 612, 540
    doc.add(P.chair(mx + 8, my, 1.0, facing=-1, colour='#6a8aa8'))
    pose = {'right': 'cross', 'left': 'cross', 'legs': 'sit'}
    doc.add(P.figure(mx, my, 0.98, 'man', pose=pose, facing=-0.5, gaze=(-1, 0.2), mouth='flat',
                     brows='frown', hair='none', beard=True, glasses=True, outfit='shirt',
                     colours={'shirt': '#b5564a', 'trousers': '#3e4656', 'hair': '#7a6a5a',
                              'skin': '#e9bd98', 'shoes': '#2e2a2a'}))
    doc.add(K.two_line_heading(355, 590, ['Куда действует сила', 'со стороны магнитного поля?'], size=36,
                               ribbon='#eef6ff'))
    return doc.svg()
