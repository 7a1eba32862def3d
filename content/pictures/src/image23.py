# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 9: a transformer with 1200 turns on winding I and 2000 on winding II (step-up)."""
import parts as P
import kit_med_b as K

WIDTH, HEIGHT = 710, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'marble', base='#e8ebee'))
    doc.add(P.floor(WIDTH, HEIGHT, 590, 'wood', base='#cfae86'))
    # the symbol on a sheet: fewer turns on I, more on II, as the labels say
    doc.add(P.rect(92, 22, 526, 324, rx=18, fill='#fffdf6', stroke_width=P.LW_DETAIL))
    cx, cy = 355, 212
    tr = K.transformer_symbol(cx, cy, core_h=220, core_w=24, gap=62, turns=(3, 5), amp=30, lw=6)
    doc.add(tr)
    for side, label, roman in ((-1, 'N₁=1200', 'I'), (1, 'N₂=2000', 'II')):
        doc.add(P.text(cx + side * 122, 76, label, 40, 'serif-bold', P.INK))
        doc.add(P.text(cx + side * 132, cy + 16, roman, 46, 'serif-bold', P.RED))
    # the man at his desk
    pose = {'right': ((-10, 46), (-40, 40)), 'left': ((4, 46), (50, 40)), 'legs': 'sit'}
    gx = 566
    man = P.figure(gx, 640, 1.0, 'man', pose=pose, facing=-0.4, gaze=(-1, -0.1), mouth='open', outfit='suit',
                   glasses=True, hair='short',
                   colours={'jacket': '#6b7a4e', 'trousers': '#4a4a40', 'hair': '#9a9a9a', 'tie': '#3a5a9a',
                            'skin': '#f0c8a8'})
    doc.add(P.chair(gx + 8, 640, 1.0, facing=-1, colour='#5a6a7a'))
    doc.add(man)
    doc.add(P.desk(434, 532, 256, 108, colour='#8a5a3c'))
    doc.add(P.rect(470, 520, 74, 14, rx=2, fill='#ffffff', stroke_width=3, transform='rotate(-5 507 527)'))
    doc.add(P.bubble(240, 486, ['«… вид', 'трансформатора…»'], None, size=38, speaker=man.pts))
    return doc.svg()
