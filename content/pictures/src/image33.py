# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 9: a transformer wired to a battery - what happens on direct current?"""
import math
import parts as P
import kit_hard_b as K

WIDTH, HEIGHT = 710, 662
MAGENTA = '#d23c9c'


def lead(pts, arrows):
    """A magenta lead along pts; arrows: (segment index, position 0..1) where an
    arrowhead shows the way the current goes."""
    out = P.wire(pts, MAGENTA, w=6)
    for i, t in arrows:
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        mx, my = ax + (bx - ax) * t, ay + (by - ay) * t
        ang = math.degrees(math.atan2(by - ay, bx - ax))
        out += P.polygon([(14, 0), (-10, 12), (-10, -12)], fill=MAGENTA, stroke_width=3,
                         transform='translate(%s,%s) rotate(%s)' % (P.f(mx), P.f(my), P.f(ang)))
    return out


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'paper'))
    doc.add(P.floor(WIDTH, HEIGHT, 590, 'wood', base='#cfae86'))
    # the circuit: a battery standing upright, its plus end on top, wired to
    # the left winding of the transformer
    doc.add(P.rect(28, 28, 654, 286, rx=18, fill='#ffffff', stroke_width=P.LW_DETAIL))
    bx, by = 120, 176
    bat = K.battery(0, 0, 150, 62, shadow=False)
    doc.add(P.g(bat, transform='translate(%d,%d) rotate(-90)' % (bx, by)))
    plus, minus = (bx, by - 75 - 12), (bx, by + 75)
    tr = K.transformer(440, 172, 290, 236, limb=46, loops=(7, 9))
    lt, lb = tr.pts['left_top'], tr.pts['left_bottom']
    doc.add(lead([plus, (bx, 58), (246, 58), (246, lt[1]), lt], [(1, 0.5)]))
    doc.add(lead([lb, (246, lb[1]), (246, 290), (bx, 290), minus], [(2, 0.5)]))
    rt, rb = tr.pts['right_top'], tr.pts['right_bottom']
    doc.add(P.wire([rt, (rt[0] + 44, rt[1])], '#c8702a', w=6), P.wire([rb, (rb[0] + 44, rb[1])], '#c8702a', w=6))
    doc.add(tr)
    for p in ((rt[0] + 48, rt[1]), (rb[0] + 48, rb[1])):
        doc.add(P.terminal(p[0], p[1]))
    # the man at his typewriter
    s = 1.05
    mx = 556
    pose = {'left': ((-4, 50), (30, 84)), 'right': ((4, 50), (-30, 84)), 'legs': 'sit'}
    man = P.figure(mx, 640, s, 'man', pose=pose, facing=-0.4, gaze=(-0.8, 0.2), mouth='open', hair='short',
                   outfit='shirt', beard=False, glasses=True,
                   colours={'shirt': '#d07a5a', 'trousers': '#3f4f6b', 'hair': '#c9a060', 'skin': '#f3c6a0'})
    pts = man.pts
    doc.add(P.chair(mx + 4, 640, 1.05, facing=-1, colour='#6a5a8a'))
    doc.add(man)
    doc.add(P.desk(396, 566, 292, 74, colour='#a87848'))
    tw = K.typewriter(mx, 566, 0.6)
    doc.add(tw)
    for side in ('hand_left', 'hand_right'):
        hx, hy = pts[side]
        doc.add(K.grip(hx, min(hy, 546), s, '#f3c6a0'))
    doc.add(P.bubble(214, 470, ['«…если', 'трансформатор', 'подключить', 'к батарейке?»'], None,
                     size=40, speaker=pts))
    return doc.svg()
