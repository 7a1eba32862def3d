# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 2: a wire folded in two beside a magnetic needle - will the needle turn?"""
import parts as P
import kit_med_a as K

WIDTH, HEIGHT = 710, 662
COPPER = '#d98a2a'


def hairpin(xl, xr, y_bottom, y_top):
    """The doubled wire: two upright legs close together joined by a bend at the top."""
    r = (xr - xl) / 2
    d = 'M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s' % (P.f(xl), P.f(y_bottom), P.f(y_top + r), P.f(r), P.f(r),
                                              P.f(xr), P.f(y_top + r), P.f(y_bottom))
    out = P.path(d, stroke=P.INK, stroke_width=14)
    out += P.path(d, stroke=COPPER, stroke_width=8)
    out += P.path(d, stroke='#fff', stroke_width=2.5, stroke_opacity=0.45, transform='translate(-1.5,0)')
    return out


def current_mark(x, y, up):
    """A small current arrow beside a leg."""
    return P.arrow(x, y + (28 if up else -28), x, y - (28 if up else -28), colour=P.ORANGE, w=7, head=18)


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'tiles', base='#e3eee2'))
    doc.add(P.floor(WIDTH, HEIGHT, 548, 'wood', base='#d2b48a'))
    # the lab table with the apparatus on its board
    doc.add(P.desk(34, 476, 376, 160, colour='#9c7650'))
    doc.add(P.rect(64, 440, 318, 38, rx=6, fill=P.lin_grad([(0, '#e0b27a'), (1, '#b07e48')])))
    xl, xr, yb, yt = 150, 186, 446, 92
    doc.add(hairpin(xl, xr, yb, yt))
    doc.add(K.post(xl, yb, '+', 'left', size=46))
    doc.add(K.post(xr, yb, '−', 'right', size=46))
    # opposite currents in the two legs: up the "+" leg, down the "−" leg
    for y in (200, 330):
        doc.add(current_mark(xl - 30, y, True))
        doc.add(current_mark(xr + 30, y, False))
    # the needle beside the wire, at rest: north (blue) up
    nx, ny = 292, 312
    doc.add(K.needle_stand(nx, ny, 446, w=86))
    doc.add(K.needle(nx, ny, 70, 21, 0))
    # the girl and the boy with their bags; the boy asks
    gpose = {'left': 'down', 'right': 'hold'}
    doc.add(P.figure(622, 640, 1.12, 'girl', pose=gpose, facing=-0.45, gaze=(-1, 0), mouth='smile', hair='bun',
                     outfit='dress', held=[('bag', 'right')],
                     colours={'dress': '#4fae9a', 'hair': '#5a3422', 'shoes': '#7a3a4a'}))
    bpose = {'left': 'point', 'right': 'down', 'hand_left': 'point'}
    boy = P.figure(478, 640, 1.14, 'boy', pose=bpose, facing=-0.4, gaze=(-1, -0.3), mouth='open', backpack=True,
                   colours={'shirt': '#e07a3a', 'trousers': '#3e4f6e', 'hair': '#2f2a26'})
    doc.add(boy)
    bcx, bcy = 418, 124
    sc = 1.14
    mouth, head = boy.pts['mouth'], boy.pts['head']
    gap = K.tail_gap((bcx + 40, bcy + 66), mouth, (head[0], head[1] - 8 * sc), 40 * sc, 52 * sc)
    doc.add(P.bubble(bcx, bcy, ['«…отклонится', 'или нет?»'], mouth, size=42, gap=gap))
    return doc.svg()
