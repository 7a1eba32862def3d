# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 1: field lines between like poles: they leave north poles and enter south poles.

Each bubble holds an iron-filings picture of two bar magnets with like poles
facing: north (blue) in the left bubble, the arrows leaving the poles; south
(red) in the right bubble, the arrows entering them.
"""
import parts as P
import kit_hard_a as K

WIDTH, HEIGHT = 710, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'brick', base='#e4e2dc'))
    doc.add(P.floor(WIDTH, HEIGHT, 600, 'wood', base='#c9a27a'))
    # the standing man holds up two cards: a bar magnet and a horseshoe magnet
    sx, sy, ss = 196, 642, 1.0
    spose = {'left': ((-40, -18), (-62, -70)), 'right': ((40, -18), (62, -70)), 'legs': 'apart'}
    sp = P.figure_points(sx, sy, ss, 'man', pose=spose, facing=0.4)
    (lx, ly), (rx, ry) = sp['hand_left'], sp['hand_right']
    bar_card = K.card(lx - 6, ly - 40, 108, 74, P.bar_magnet(0, 0, 82, 30), angle=-8)
    shoe_card = K.card(rx + 6, ry - 44, 96, 96, P.horseshoe(0, -10, 0.42, angle=0, style='poles'), angle=8)
    standing = P.figure(sx, sy, ss, 'man', pose=spose, facing=0.4, gaze=(1, 0), mouth='open', hair='short',
                        outfit='suit', colours={'jacket': '#5a5f8a', 'trousers': '#3a3d58', 'tie': '#e0a030',
                                                'hair': '#2a2220'},
                        held=[bar_card, shoe_card])
    # the seated man at his desk
    dx, dy = 566, 640
    spose2 = {'right': 'chin', 'left': ((-14, 50), (30, 56)), 'legs': 'sit'}
    seated = P.figure(dx, dy, 1.0, 'man', pose=spose2, facing=-0.5, gaze=(-1, -0.2), mouth='open',
                      hair='short', glasses=True, outfit='sweater', brows='raised',
                      colours={'shirt': '#6a9a78', 'hair': '#b0b0b0', 'skin': '#f0c8a8'})
    doc.add(P.chair(dx + 6, dy, 1.0, facing=-1))
    doc.add(seated)
    doc.add(P.desk(432, 534, 260, 108, colour='#a87a50'))
    doc.add(standing)
    # the two bubbles, each with its iron-filings picture
    bw, bh, by = 322, 236, 150
    for cx, who, pole in ((186, standing, 'N'), (526, seated, 'S')):
        tail = K.tail_short(cx, by, bw, bh, who.pts['mouth'], stop=98)
        b = P.bubble(cx, by, [''], tail, w=bw, h=bh, gap=0)
        doc.add(b)
        doc.add(K.like_poles(cx, by, bw - 28, bh - 28, pole=pole, mag_len=96, mag_w=38, gap=96))
    return doc.svg()
