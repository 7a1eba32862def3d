# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 10: a negative particle deflected between two unmarked poles - which pole is which?"""
import parts as P
import kit_hard_b as K

WIDTH, HEIGHT = 710, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'wood', base='#efe2cc'))
    # the two poles, one above the other
    x0, x1 = 196, 470
    doc.add(K.pole_box(x0, 34, x1 - x0, 96))
    doc.add(K.pole_box(x0, 512, x1 - x0, 96))
    # the particle: its velocity comes out of the picture towards the viewer
    # (the arrow widens as it comes closer), the force points to the right
    px, py = 296, 330
    doc.add(P.arrow(px + 34, py, 452, py, colour=P.RED, w=12, head=30))
    doc.add(K.arrow_to_viewer(px + 16, py - 22, 414, 200, 5, 24, head=52, head_r=30))
    doc.add(K.charge(px, py, 30, '-'))
    doc.add(P.text(460, 222, 'v', 60, 'serif-bold-italic', P.INK))
    doc.add(P.text(410, 392, 'Fл', 52, 'serif-bold-italic', P.INK))
    # which pole is which: N and S beside a two-headed arrow to the boxes
    doc.add(K.curved_arrow([(x1 + 14, 100), (548, 170), (574, 322), (548, 474), (x1 + 14, 544)]))
    doc.add(P.text(636, 300, 'N', 66, 'sans-bold', P.N_COLOUR, stroke=P.INK, stroke_width=5))
    doc.add(P.text(636, 392, 'S', 66, 'sans-bold', P.S_COLOUR, stroke=P.INK, stroke_width=5))
    # the man with folded arms looks on
    pose = {'left': 'cross', 'right': 'cross', 'legs': 'apart'}
    doc.add(P.figure(96, 640, 0.98, 'man', pose=pose, facing=0.4, gaze=(1, -0.2), mouth='flat', brows='frown',
                     outfit='suit', hair='short',
                     colours={'jacket': '#2f5f4f', 'trousers': '#2e3e3a', 'hair': '#5a5a5a', 'tie': '#e0a030',
                              'skin': '#c98e66'}))
    return doc.svg()
