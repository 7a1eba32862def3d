# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 6: a magnet's north end pushed into an aluminium ring - which way does the ring go?"""
import parts as P
import kit_hard_b as K

WIDTH, HEIGHT = 710, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'tiles', base='#e9ecef'))
    doc.add(P.floor(WIDTH, HEIGHT, 560, 'wood', base='#d6b58c'))
    doc.add(P.heading(355, 64, 'Кольцо изготовлено из алюминия', size=35))
    # the experiment in a framed panel: the ring face-on, the magnet coming
    # from the viewer with its north (blue) end inside the ring, moving away
    px0, py0, px1, py1 = 26, 104, 350, 398
    doc.add(P.rect(px0, py0, px1 - px0, py1 - py0, rx=16, fill='#fbfaf6', stroke_width=10))
    doc.add(P.rect(px0, py0, px1 - px0, py1 - py0, rx=16, fill='none', stroke='#8a6a4a', stroke_width=5))
    cx, cy = 188, 214
    doc.add(K.ring_face_on(cx, cy, 92, 64))
    # One-point perspective: the magnet's edges, its axis through the ring's
    # centre and the arrow all run towards one vanishing point above the ring.
    vx, vy = cx + 12, 90
    near, t = (cx - 12, 318), 0.42

    def towards_vp(k):
        return near[0] + (vx - near[0]) * k, near[1] + (vy - near[1]) * k
    doc.add(K.receding_magnet(near, towards_vp(t), 46, 46 * (1 - t), 40, split=0.6))
    a, b = towards_vp(t + 0.02), towards_vp(t + 0.3)
    doc.add(K.taper_arrow(a[0], a[1], b[0], b[1], 14, 8, head=24, head_w=15))
    # two movers with a sofa; the right one asks
    s = 0.86
    ground = 640
    lpose = {'left': ((40, 34), (76, 36)), 'right': 'out', 'legs': 'apart'}
    rpose = {'left': 'out', 'right': ((-40, 34), (-76, 36)), 'legs': 'apart'}
    lx, rx = 96, 604
    lpts = P.figure_points(lx, ground, s, 'man', pose=lpose, facing=0.5)
    rpts = P.figure_points(rx, ground, s, 'man', pose=rpose, facing=-0.5)
    doc.add(P.figure(lx, ground, s, 'man', pose=lpose, facing=0.5, gaze=(1, 0), mouth='grin', hat='cap',
                     outfit='worker', colours={'shirt': '#8a5a9a', 'trousers': '#3c4a66', 'hat': '#2f8f6a',
                                              'hair': '#2e2a28'}))
    doc.add(P.figure(rx, ground, s, 'man', pose=rpose, facing=-0.5, gaze=(-1, -0.2), mouth='open',
                     hair='spiky', outfit='shirt', brows='raised',
                     colours={'shirt': '#e0b040', 'trousers': '#4a4e60', 'hair': '#b0602a', 'skin': '#eab48e'}))
    hy = lpts['hand_right'][1]
    sofa_x0 = lpts['hand_right'][0] - 14
    sofa_x1 = rpts['hand_left'][0] + 14
    doc.add(K.sofa(sofa_x0, hy + 58, sofa_x1 - sofa_x0, 136))
    for p, skin in ((lpts['hand_right'], P.SKIN), (lpts['hand_left'], P.SKIN),
                    (rpts['hand_left'], '#eab48e'), (rpts['hand_right'], '#eab48e')):
        doc.add(K.grip(p[0], p[1], s, skin))
    doc.add(P.bubble(526, 214, ['«…а куда будет', 'двигаться', 'кольцо?»'], None, size=40, speaker=rpts, clear=18))
    return doc.svg()
