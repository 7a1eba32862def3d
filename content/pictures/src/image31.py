# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 7: two compasses, one in a copper case and one in a plastic case - where does the needle settle sooner?"""
import parts as P
import kit_hard_b as K

WIDTH, HEIGHT = 710, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'marble'))
    # the two compasses lie on a sheet: copper case on the left, plastic on the right
    doc.add(P.rect(30, 30, 650, 300, rx=20, fill='#f4efe2', stroke_width=P.LW_DETAIL))
    doc.add(K.compass(190, 190, 112, 'copper', tilt=14))
    doc.add(K.compass(520, 190, 112, 'plastic', tilt=-12))
    # a man walking by with a folder asks
    fx, fy, s = 566, 640, 0.98
    pose = {'left': ((-28, 44), (10, 64)), 'right': ((18, 44), (30, 84)), 'legs': 'walk'}
    pts = P.figure_points(fx, fy, s, 'man', pose=pose, facing=-0.5)
    hx, hy = pts['hand_left']
    doc.add(P.figure(fx, fy, s, 'man', pose=pose, facing=-0.5, gaze=(-1, -0.4), mouth='open', glasses=True,
                     outfit='suit', hair='bald', beard=True,
                     colours={'jacket': '#7a6a52', 'trousers': '#4e463c', 'hair': '#8a8078', 'tie': '#2f6f9a',
                              'skin': '#f0c098'},
                     held=[K.folder(hx + 14, hy - 22, -12, colour='#3f8fcf')]))
    doc.add(P.bubble(236, 486, ['«…где быстрее:', 'в медном или', 'пластмассовом?»'], None, size=42, speaker=pts, clear=14))
    return doc.svg()
