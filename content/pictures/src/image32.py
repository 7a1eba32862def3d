# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 8: a generator feeding an oscilloscope - what sets the frequency of the current?"""
import parts as P
import kit_hard_b as K

WIDTH, HEIGHT = 710, 662


def open_book(x, y, colour='#c0503a'):
    """An open book held up for reading, centred at (x, y)."""
    out = P.path('M-58,-30 Q-30,-40 0,-30 Q30,-40 58,-30 V34 Q30,24 0,34 Q-30,24 -58,34 Z', fill=colour)
    out += P.path('M-52,-34 Q-26,-44 0,-34 V28 Q-26,18 -52,28 Z', fill='#fbf8ef', stroke_width=P.LW_DETAIL)
    out += P.path('M52,-34 Q26,-44 0,-34 V28 Q26,18 52,28 Z', fill='#fbf8ef', stroke_width=P.LW_DETAIL)
    for k in range(4):
        yy = -22 + k * 11
        out += P.line(-44, yy, -8, yy - 2, stroke='#a0aec0', stroke_width=2.5)
        out += P.line(8, yy - 2, 44, yy, stroke='#a0aec0', stroke_width=2.5)
    return P.g(out, transform='translate(%s,%s)' % (P.f(x), P.f(y)))


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'brick', base='#e8dccf'))
    doc.add(P.floor(WIDTH, HEIGHT, 600, 'tiles'))
    # the lab bench with the generator and the scope
    bench_y = 452
    doc.add(P.desk(20, bench_y, 458, 180, colour='#9a7a5a'))
    gen = K.crank_generator(196, bench_y, 0.8, crank_left=True)
    scope = K.oscilloscope(326, bench_y - 150, 150, 150)
    doc.add(gen, scope)
    wx, wy = gen.pts['wheel']
    doc.add(K.rotation_arrow(wx, wy, 44, 66, 120, 330, colour=P.GREEN, w=6))
    ta, tb = gen.pts['terminal_a'], gen.pts['terminal_b']
    ib, ir = scope.pts['in_blue'], scope.pts['in_red']
    # the leads leave the terminals upwards, drop past the machine's end and
    # sag along the bench front to the scope's sockets
    doc.add(P.wire([tb, (tb[0] + 4, tb[1] - 50), (292, 262), (310, 330), (312, 440), (ib[0] - 20, ib[1] + 30), ib],
                   P.BLUE, w=6, smooth=True))
    doc.add(P.wire([ta, (ta[0] + 10, ta[1] - 62), (300, 250), (322, 320), (328, 448), (ir[0] - 30, ir[1] + 40), ir],
                   P.RED, w=6, smooth=True))
    for p, col in ((ib, P.BLUE), (ir, P.RED)):
        doc.add(P.circle(p[0], p[1], 8, fill=col, stroke_width=3))
    # the reader perched on his desk
    doc.add(P.desk(496, 500, 190, 132, colour='#b98654'))
    s = 1.04
    fx, fy = 590, 500 + 78 * s
    pose = {'left': ((-6, 48), (24, 40)), 'right': ((6, 48), (-24, 40)), 'legs': 'sit'}
    pts = P.figure_points(fx, fy, s, 'man', pose=pose, facing=-0.6)
    bx = (pts['hand_left'][0] + pts['hand_right'][0]) / 2
    by = pts['hand_left'][1] - 14
    doc.add(P.figure(fx, fy, s, 'man', pose=pose, facing=-0.6, gaze=(-0.3, 1), mouth='open', shadow=False,
                     hair='short', outfit='sweater', brows='raised',
                     colours={'shirt': '#3f8f8a', 'trousers': '#5a4a6a', 'hair': '#1e1a18', 'skin': '#d9a07a',
                              'shoes': '#2e2a28'},
                     held=[open_book(bx, by)]))
    doc.add(P.bubble(272, 122, ['«…от чего же зависит', 'частота тока?»'], None, size=38, speaker=pts, clear=14))
    return doc.svg()
