# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 6: a magnet moved in and out of a coil drives a current through a meter."""
import parts as P
import kit_med_b as K

WIDTH, HEIGHT = 712, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'tiles', base='#e9ecde'))
    doc.add(P.floor(WIDTH, HEIGHT, 598, 'tiles', base='#cfd3c4'))
    # the experiment on a white board
    doc.add(P.rect(24, 22, 664, 280, rx=20, fill='#ffffff', stroke_width=P.LW_DETAIL))
    mx, my, mr = 140, 142, 92
    g = P.meter(mx, my, mr, labels=(), deflect=32, letter=None)
    ccx, ccy = 476, 146
    magnet = P.bar_magnet(-40, 0, 200, 54, first=P.N_COLOUR, second=P.S_COLOUR)
    c = P.coil(ccx, ccy, 170, 62, 7, colour=P.GREEN, wire=8, tilt=0.3, core=magnet)
    a, b = c.pts['end_a'], c.pts['end_b']
    tl, tr = g.pts['terminal_left'], g.pts['terminal_right']
    lead_y = 272
    doc.add(P.wire([a, (a[0], lead_y - 24), (tr[0], lead_y - 24), tr], '#c87a2a', w=5))
    doc.add(P.wire([b, (b[0], lead_y), (tl[0], lead_y), tl], '#c87a2a', w=5))
    doc.add(c, g)
    for t in (tl, tr):
        doc.add(P.circle(t[0], t[1], 8, fill=P.STEEL, stroke_width=3))
    # the magnet goes in and out: one arrow each way above it
    doc.add(P.arrow(420, 52, 300, 52, colour=P.GREEN, w=12, head=28))
    doc.add(P.arrow(500, 52, 620, 52, colour=P.GREEN, w=12, head=28))
    # the wall being drilled, on the right
    pose = {'right': ((40, 22), (84, 36)), 'left': 'hip', 'legs': 'apart'}
    fx, fy, s = 442, 632, 0.95
    pts = P.figure_points(fx, fy, s, 'man', pose=pose, facing=0.55)
    hx, hy = pts['hand_right']
    worker = P.figure(fx, fy, s, 'man', pose=pose, facing=0.55, gaze=(-0.6, 0), mouth='open', hat='hardhat',
                      outfit='worker', beard=True,
                      colours={'shirt': '#8a6aa8', 'trousers': '#3a4050', 'hat': '#e8e4da', 'hair': '#6a4a30',
                               'skin': '#eab890'},
                      held=[K.drill(hx, hy - 4, 0.58)])
    # the tip of the bit, in drill units from the grip: (196, -47.5)
    tip = (hx + 196 * 0.58, hy - 4 - 47.5 * 0.58)
    doc.add(K.wall_slab(tip[0] - 10, 340, 692, 604))
    doc.add(worker)
    doc.add(K.drill_hole(tip[0] - 2, tip[1] + 14))
    doc.add(P.bubble(192, 468, ['«…хорошее', 'это дело –', 'электрический', 'ток!»'], None,
                     size=39, pad=(20, 16), speaker=worker.pts))
    return doc.svg()
