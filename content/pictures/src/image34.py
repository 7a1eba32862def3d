# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 10: a negative particle deflected between two unmarked poles - which pole is which?"""
import parts as P
import kit_hard_b as K

WIDTH, HEIGHT = 710, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'wood', base='#efe2cc'))
    # One oblique projection for the whole drawing: what lies nearer the
    # viewer is drawn further up and to the right, so each pole block shows
    # its near face whole and its underside and left side running back down
    # and to the left.
    back = (-96, 96)
    x0, x1 = 300, 556
    doc.add(K.pole_block(x0, 34, x1 - x0, 78, back))
    doc.add(K.pole_block(x0, 416, x1 - x0, 78, back))
    # The particle halfway back between the faces. It came from further back
    # (its trail of dots recedes along the blocks' edges) and its velocity
    # points along the same depth axis, out of the picture; the force points
    # to the right.
    px, py = 376, 318
    doc.add(K.trail(px - 40, py + 40, px - 112, py + 112))
    doc.add(P.arrow(px + 34, py, 540, py, colour=P.RED, w=12, head=30))
    doc.add(K.charge(px, py, 30, '-'))
    doc.add(K.arrow_out_of_picture(px + 18, py - 18, 490, 204, 10, 18, head_r=28, head_len=14))
    doc.add(P.text(546, 236, 'v', 60, 'serif-bold-italic', P.INK))
    doc.add(P.text(478, 382, 'Fл', 52, 'serif-bold-italic', P.INK))
    # which pole is which: N and S beside a two-headed arrow to the blocks
    doc.add(K.curved_arrow([(x1 + 14, 80), (594, 150), (612, 266), (594, 382), (x1 + 14, 452)]))
    doc.add(P.text(660, 238, 'N', 66, 'sans-bold', P.N_COLOUR, stroke=P.INK, stroke_width=5))
    doc.add(P.text(660, 330, 'S', 66, 'sans-bold', P.S_COLOUR, stroke=P.INK, stroke_width=5))
    # the man with folded arms looks on
    pose = {'left': 'cross', 'right': 'cross', 'legs': 'apart'}
    doc.add(P.figure(96, 640, 0.98, 'man', pose=pose, facing=0.4, gaze=(1, -0.2), mouth='flat', brows='frown',
                     outfit='suit', hair='short',
                     colours={'jacket': '#2f5f4f', 'trousers': '#2e3e3a', 'hair': '#5a5a5a', 'tie': '#e0a030',
                              'skin': '#c98e66'}))
    return doc.svg()
