# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 2: the direction of the current from the field lines around a rod.

The rod runs from its far end А (upper left) to its near end Б (lower right,
end face showing).  The field lines around it run clockwise as the viewer sees
them, so the current runs away from the viewer: from Б to А.
"""
import math
import parts as P
import kit_hard_a as K

WIDTH, HEIGHT = 710, 662


def label(x, y, s):
    return P.text(x, y, s, 64, 'serif-bold', P.RED, stroke='#fff', stroke_width=10)


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'plain', base='#e9e4da'))
    doc.add(P.floor(WIDTH, HEIGHT, 612, 'wood'))
    doc.add(K.blackboard(22, 22, 666, 470))
    # the board is full of formulas, written in chalk around the drawing
    for x, y, s, a in ((440, 84, ['B = μ', ('sub', '0'), 'I / 2πr'], -2), (456, 146, 'F = BIl sin α', 1),
                       (168, 76, 'Φ = BS', -3), (500, 208, 'ε = −ΔΦ/Δt', -1),
                       (50, 446, 'I = U/R', 2), (524, 268, 'F = qvB', 2),
                       (226, 452, 'R = ρl/S', -1)):
        doc.add(K.chalk(x, y, s, 30, a))
    far, near = (118, 118), (430, 392)
    cx, cy = K.rod_point(far, near, 0.47)
    ang = math.degrees(math.atan2(near[1] - far[1], near[0] - far[0]))
    rings = ((150, 128), (92, 80))
    for rx, ry in rings:
        doc.add(K.field_ring(cx, cy, ry, rx, ang, clockwise=True, w=5.5, head=28))
    doc.add(K.rod(far, near, 13, 31, face=0.55))
    # where the rod runs behind the ring plane (its far half) the rings pass in front of it
    for rx, ry in rings:
        doc.add(K.ring_arc(cx, cy, ry, rx, ang, math.pi - 0.5, math.pi + 0.5, w=5.5, overdraw=0.06))
    doc.add(label(far[0] - 42, far[1] - 16, 'А'))
    doc.add(label(near[0] + 64, near[1] + 22, 'Б'))
    # the boy at the board, chalk in his raised hand
    bx, by, s = 598, 640, 1.22
    pose = {'right': ((30, -34), (26, -86)), 'left': 'down'}
    boy = P.figure(bx, by, s, 'boy', pose=pose, facing=-0.5, gaze=(-1, -0.4), mouth='open', hair='short',
                   outfit='sweater', brows='raised',
                   colours={'shirt': '#e0a83a', 'trousers': '#4a5a7a', 'hair': '#3a2a1e', 'shoes': '#3a3030'})
    doc.add(boy)
    hx, hy = boy.pts['hand_right']
    doc.add(P.rect(hx - 5, hy - 30, 10, 24, rx=3, fill=K.CHALK, stroke_width=2.5))
    doc.add(P.bubble(226, 550, ['«…направление', 'тока?»'], None, size=40, speaker=boy.pts))
    return doc.svg()
