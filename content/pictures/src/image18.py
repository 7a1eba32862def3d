# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 4: what an ammeter works by - a frame with current between magnet poles."""
import parts as P
import kit_med_a as K

WIDTH, HEIGHT = 710, 662
COPPER = '#d9822b'


def pole(cx, cy, side, colour):
    """A pole piece entering the callout from its edge, its inner face hollowed."""
    sgn = -1 if side == 'left' else 1
    xi, xo = cx + sgn * 96, cx + sgn * 230
    d = 'M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z' % (
        P.f(xo), P.f(cy - 104), P.f(xi), P.f(cy - 104), P.f(xi - sgn * 34), P.f(cy), P.f(xi), P.f(cy + 104),
        P.f(xo), P.f(cy + 104))
    shade = 'M%s,%s H%s V%s H%s Z' % (P.f(min(xo, xi) - 50), P.f(cy + 46), P.f(max(xo, xi) + 50), P.f(cy + 140),
                                      P.f(min(xo, xi) - 50))
    return P.shaded(d, colour, shade, shade=0.16)


def frame(cx, cy, w, h, gap=22):
    """The moving frame: a rectangle of thick wire, open at the middle of its lower side."""
    x0, x1, y0, y1 = cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2
    d = 'M%s,%s H%s V%s H%s V%s H%s' % (P.f(cx - gap / 2), P.f(y1), P.f(x0), P.f(y0), P.f(x1), P.f(y1),
                                        P.f(cx + gap / 2))
    out = P.path(d, stroke=P.INK, stroke_width=17, stroke_linejoin='round')
    out += P.path(d, stroke=COPPER, stroke_width=10, stroke_linejoin='round')
    out += P.path(d, stroke='#fff', stroke_width=2.5, stroke_opacity=0.4, transform='translate(-1.5,-1.5)')
    return out


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'paper', base='#f6f1e4'))
    # the ammeter
    mx, my, mw, mh = 34, 318, 304, 280
    meter = K.dial_meter(mx, my, mw, mh, ('0', '0.5', '1', '1.5'), 'A', value=0.62)
    # the callout showing its inside
    cx, cy, r = 488, 226, 190
    wx, wy, ww, wh = meter.pts['window']
    under, ring = K.callout(cx, cy, r, wx + ww * 0.3, wy + wh * 0.62, ww * 0.4, wh * 0.34)
    doc.add(under)
    doc.add(meter)
    inside = pole(cx, cy, 'left', P.N_COLOUR) + pole(cx, cy, 'right', P.S_COLOUR)
    # field lines from the north (blue) face across to the south (red) face
    for dy in (-70, -26, 26, 70):
        e = 84 - abs(dy) * 0.12
        inside += P.field_line([(cx - e, cy + dy), (cx - 40, cy + dy), (cx, cy + dy), (cx + 60, cy + dy),
                                (cx + e, cy + dy)], colour='#5a6270', w=3.5, arrow_at=0.9)
    # spindle through the frame, and the frame itself
    fw, fh = 104, 150
    inside += P.line(cx, cy - fh / 2 - 48, cx, cy - fh / 2, stroke='#8e98a2', stroke_width=7)
    inside += P.line(cx, cy + fh / 2 + 6, cx, cy + fh / 2 + 40, stroke='#8e98a2', stroke_width=7)
    inside += frame(cx, cy, fw, fh)
    # current arrows on the frame: up the left side, across the top, down the right side
    x0, x1, y0, y1 = cx - fw / 2, cx + fw / 2, cy - fh / 2, cy + fh / 2
    inside += P.arrow(x0, cy + 24, x0, cy - 26, colour=P.YELLOW, w=7, head=17)
    inside += P.arrow(cx - 22, y0, cx + 24, y0, colour=P.YELLOW, w=7, head=17)
    inside += P.arrow(x1, cy - 24, x1, cy + 26, colour=P.YELLOW, w=7, head=17)
    # the two leads, "+" on the left, minus on the right
    yl = y1 + 58
    inside += P.wire([(cx - 11, y1), (cx - 11, y1 + 20), (cx - 42, yl)], COPPER, w=6)
    inside += P.wire([(cx + 11, y1), (cx + 11, y1 + 20), (cx + 42, yl)], COPPER, w=6)
    for sx, sign in ((cx - 72, '+'), (cx + 72, '−')):
        inside += P.circle(sx, yl + 4, 21, fill='#fff', stroke_width=3)
        inside += P.text(sx, yl + 4 + 42 * 0.33, sign, 42, 'sans-bold', P.INK)
    doc.add(P.clip(inside, under.pts['clip']))
    doc.add(ring)
    doc.add(P.question_mark(606, 628, 200))
    return doc.svg()
