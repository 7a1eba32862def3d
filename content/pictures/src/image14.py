# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Simple 10: a magnetised hammer holds nails; how to demagnetise it."""
import math
import parts as P

WIDTH, HEIGHT = 710, 662


def nail(x, y, angle, length=64):
    """A nail hanging from (x, y) (its head) along +y before rotation."""
    out = P.path('M-4,4 H4 V%d L0,%d L-4,%d Z' % (length - 10, length, length - 10),
                 fill=P.lin_grad([(0, '#e2e7ec'), (1, '#9aa4ae')], 0, 0, 1, 0), stroke_width=3)
    out += P.rect(-11, -2, 22, 7, rx=2.5, fill='#c4ccd4', stroke_width=3)
    return P.g(out, transform='translate(%s,%s) rotate(%s)' % (P.f(x), P.f(y), P.f(angle)))


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'marble'))
    hx, hy, rot, k = 296, 128, -20, 1.25
    ca, sa = math.cos(math.radians(rot)), math.sin(math.radians(rot))

    def at(px, py):
        return (hx + k * (px * ca - py * sa), hy + k * (px * sa + py * ca))
    # nails clinging under the head, most at its ends (the poles), hanging down
    for px, ang, ln in ((-98, 8, 78), (-82, -10, 74), (-62, 14, 70), (-36, -6, 64), (40, 6, 64), (62, -12, 72), (84, 10, 76)):
        x, y = at(px, 30)
        doc.add(nail(x, y - 4, ang, ln))
    # a nail hanging from a nail: the magnetism passes on
    x, y = at(-98, 30)
    doc.add(nail(x - 11, y + 72, -6, 68))
    # the hammer: wooden handle with a rubber grip, steel head with a claw
    handle = P.rect(-13, 20, 26, 250, rx=12, fill=P.lin_grad([(0, '#e6b87c'), (1, '#a8743e')], 0, 0, 1, 0))
    handle += P.rect(-16, 190, 32, 86, rx=14, fill='#c0392b')
    handle += P.path('M-6,40 V180', stroke='#fff', stroke_width=4, stroke_opacity=0.35)
    head = 'M-104,-30 Q-110,0 -104,30 H-60 Q-50,20 -30,22 H30 Q50,24 70,40 Q100,60 120,50 Q100,30 90,0 Q70,-28 30,-28 H-30 Q-50,-22 -60,-30 Z'
    head_svg = P.shaded(head, P.lin_grad([(0, '#eef1f4'), (1, '#8e99a4')], 0, 0, 0, 1), 'M-130,8 H130 V80 H-130Z',
                        shade=0.14, highlight_d='M-96,-24 H40 V-16 H-96Z')
    head_svg += P.rect(-116, -34, 16, 68, rx=5, fill='#b8c2cc')
    head_svg += P.rect(-20, -30, 40, 54, rx=4, fill='none', stroke_width=3, stroke_opacity=0.6)
    doc.add(P.g(handle + head_svg, transform='translate(%s,%s) rotate(%s) scale(%s)' % (hx, hy, rot, k)))
    # two nails falling away, with motion lines
    for x, y, a in ((150, 368, 34), (262, 398, -28)):
        doc.add(nail(x, y, a, 66))
        for dx in (-12, 6):
            doc.add(P.line(x + dx, y - 62, x + dx, y - 26, stroke=P.INK, stroke_width=3.5, stroke_opacity=0.5))
    # the girl with her book
    gpose = {'right': 'hold', 'left': 'wave'}
    girl = P.figure(602, 634, 1.2, 'girl', pose=gpose, facing=-0.5, gaze=(-1, -0.3), mouth='open',
                    held=[('book', 'right')], colours={'dress': '#e0607e', 'hair': '#d89a3a'})
    doc.add(girl)
    doc.add(P.bubble(272, 548, ['«…чтобы размагнитить', 'молоток, надо…»'], None, size=36, speaker=girl.pts))
    return doc.svg()
