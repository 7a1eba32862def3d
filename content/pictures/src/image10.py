# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Simple 6: who discovered electromagnetic induction - a magnet moved over a coil."""
import parts as P

WIDTH, HEIGHT = 710, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'wood', base='#efdfc6'))
    # the experiment in a red frame
    fx0, fy0, fx1, fy1 = 362, 34, 688, 548
    doc.add(P.rect(fx0, fy0, fx1 - fx0, fy1 - fy0, rx=16, fill='#fbfaf6', stroke=P.INK, stroke_width=14))
    doc.add(P.rect(fx0, fy0, fx1 - fx0, fy1 - fy0, rx=16, fill='none', stroke=P.RED, stroke_width=7))
    mcx, mcy = 574, 150
    g = P.meter(mcx, mcy, 102, labels=('+10', '0', '-10'), deflect=-34, letter=None)
    # flat coil lying under the magnet, both leads leaving on its right
    ccx, ccy = 458, 464
    c = P.coil(ccx, ccy, 30, 70, 4, angle=90, colour='#d98a2a', wire=6, tilt=0.3, start=3.14159)
    a, b = c.pts['end_a'], c.pts['end_b']
    tl, tr = g.pts['terminal_left'], g.pts['terminal_right']
    doc.add(P.wire([a, (tl[0], a[1]), tl], '#d98a2a', w=5))
    doc.add(P.wire([b, (tr[0], b[1]), tr], '#d98a2a', w=5))
    doc.add(c)
    doc.add(g)
    for t in (tl, tr):
        doc.add(P.circle(t[0], t[1], 8, fill=P.STEEL, stroke_width=3))
    # the magnet (south, red, on top; north, blue, towards the coil) moves up and down
    doc.add(P.bar_magnet(ccx, 338, 136, 48, angle=90, first=P.S_COLOUR, second=P.N_COLOUR))
    doc.add(P.arrow(400, 282, 400, 398, colour=P.GREEN, w=10, head=24, double=True))
    doc.add(P.text((fx0 + fx1) / 2, 622, 'ЭМИ', 58, 'serif-bold', P.RED, stroke=P.INK, stroke_width=5))
    # the man in a suit, thinking it over
    pose = {'right': 'chin', 'left': 'hip'}
    man = P.figure(170, 632, 1.0, 'man', pose=pose, facing=0.4, gaze=(0.6, -1), mouth='grin', outfit='suit',
                   colours={'jacket': '#46546e', 'trousers': '#3a465e', 'hair': '#3a2a20', 'tie': '#c0392b'})
    doc.add(man)
    doc.add(P.thought(178, 168, ['Ампер?', 'Ом?', 'Вольта?', 'Фарадей?'], man.pts['top'], size=40,
                      pad=(34, 22), fill=P.RED))
    return doc.svg()
