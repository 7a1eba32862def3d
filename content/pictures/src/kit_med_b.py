# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Extra drawing parts for the medium-level pictures 20 to 24.

Same conventions as parts.py: every function returns an SVG fragment (a
parts.Part), coordinates are pixels of the final picture, y downwards, and the
ink colour and line widths come from parts.  Imported as `import kit_med_b as K`.

  drill(x, y, s=1, facing=1)          power drill; (x, y) the grip, bit along +x*facing
  wall_slab(x0, y0, x1, y1)           an upright plastered wall end, seen edge-on
  drill_hole(x, y)                    a small hole with dust puffs
  table(x, y, w, h)                   a table seen from the front; (x, y) top left
  transformer_symbol(cx, cy, ...)     two windings on a thick core bar, labels above
  box_magnet(...)                     bar magnet in perspective, axis going into the picture
  machine(cx, cy, w, h, colour)       an electric machine on feet, shaft on its right
  rotor(cx, cy, length, radius)       shaft carrying wound slots (the moving part)
  callout(cx, cy, r, anchor)          circular lens with a wedge to the detail it enlarges
"""

import math
import parts as P

f = P.f


def drill(x, y, s=1.0, facing=1):
    """Pistol-grip drill: the grip top at (x, y), the chuck and bit towards +x*facing."""
    body_col = '#2f8f8a'
    out = ''
    # bit first, so the chuck covers its root
    out += P.rect(118, -52, 78, 9, rx=3, fill=P.lin_grad([(0, '#eef2f5'), (1, '#8e99a4')]), stroke_width=3)
    for k in range(4):
        out += P.line(132 + k * 16, -52, 142 + k * 16, -43, stroke_width=2.5)
    out += P.rect(92, -62, 34, 28, rx=6, fill=P.lin_grad([(0, '#dfe5ea'), (1, '#7a848e')]), stroke_width=P.LW_DETAIL)
    body = 'M-30,-78 H84 Q100,-78 100,-62 V-34 Q100,-18 84,-18 H34 L30,-8 H-6 L-10,-18 H-30 Q-46,-18 -46,-34 V-62 Q-46,-78 -30,-78 Z'
    out += P.shaded(body, body_col, 'M-60,-44 H120 V0 H-60Z', shade=0.16,
                    highlight_d='M-34,-72 H80 V-66 H-34Z')
    grip = 'M-6,-20 H30 L26,62 Q24,72 14,72 H2 Q-8,72 -8,62 Z'
    out += P.shaded(grip, '#3a3f46', 'M12,-30 H40 V80 H12Z', shade=0.2)
    out += P.rect(-14, 60, 50, 22, rx=6, fill='#3a3f46')        # battery foot
    out += P.rect(28, -10, 12, 20, rx=4, fill='#e0322c', stroke_width=2.5)   # trigger
    for k in range(3):
        out += P.line(-30 + k * 10, -66, -30 + k * 10, -30, stroke=P.INK, stroke_width=2.5)
    return P.g(out, transform='translate(%s,%s) scale(%s,%s)' % (f(x), f(y), f(s * facing), f(s)))


def wall_slab(x0, y0, x1, y1, colour='#d9cdb8'):
    """The end of a plastered wall standing on the floor, with its front face lit."""
    out = P.shadow((x0 + x1) / 2 - 10, y1, (x1 - x0) * 0.7, 8)
    out += P.rect(x0, y0, x1 - x0, y1 - y0, rx=4, fill=P.lin_grad([(0, P.lighter(colour, 0.2)), (1, colour)], 0, 0, 1, 0))
    for k, yy in enumerate(range(int(y0) + 40, int(y1) - 10, 46)):
        xm = x0 + (18 if k % 2 else 34)
        out += P.line(x0 + 2, yy, x1 - 2, yy, stroke=P.darker(colour, 0.12), stroke_width=2.5)
        out += P.line(xm, yy, xm, yy + 46, stroke=P.darker(colour, 0.12), stroke_width=2.5)
    out += P.rect(x0, y0, x1 - x0, y1 - y0, rx=4, fill='none')
    return out


def drill_hole(x, y, dust=True):
    out = P.ellipse(x, y, 7, 9, fill='#5a4a3a', stroke_width=P.LW_DETAIL)
    if dust:
        for dx, dy, r in ((-14, 20, 9), (-26, 34, 7), (-8, 40, 6), (-30, 12, 5)):
            out += P.circle(x + dx, y + dy, r, fill='#f4efe6', stroke=P.darker('#d9cdb8', 0.2), stroke_width=2.5)
    return out


def table(x, y, w, h, colour='#9a6a44'):
    """A table seen from the front: top board at (x, y), four legs, a shadow."""
    out = P.shadow(x + w / 2, y + h, w * 0.56, 10)
    for lx in (x + 14, x + w - 38):
        out += P.rect(lx, y + 14, 24, h - 14, rx=3, fill=P.darker(colour, 0.12))
    out += P.rect(x + 6, y + 14, w - 12, 22, fill=P.darker(colour, 0.22))
    out += P.rect(x, y, w, 22, rx=6, fill=P.lin_grad([(0, P.lighter(colour, 0.15)), (1, colour)]))
    return out


def transformer_symbol(cx, cy, core_h=230, core_w=26, gap=70, turns=(5, 5), amp=34, lw=6,
                       colour=P.INK, core_colour=P.INK):
    """Circuit symbol of a transformer: a thick upright core bar between two
    windings drawn as rows of half loops; leads run out horizontally.
    .pts: left / right (winding centres), lead ends 'l_top', 'l_bot', 'r_top', 'r_bot'."""
    out = P.rect(cx - core_w / 2, cy - core_h / 2, core_w, core_h, rx=3, fill=core_colour, stroke='none')
    pts = {}
    for side, n in ((-1, turns[0]), (1, turns[1])):
        xw = cx + side * gap           # the straight line of the winding
        h = core_h * 0.78
        step = h / n
        top = cy - h / 2
        d = 'M%s,%s' % (f(xw), f(top))
        for i in range(n):
            y0 = top + i * step
            # half loops bulge away from the core
            d += ' C%s,%s %s,%s %s,%s' % (f(xw + side * amp * 1.3), f(y0), f(xw + side * amp * 1.3), f(y0 + step),
                                          f(xw), f(y0 + step))
        out += P.path(d, stroke=colour, stroke_width=lw)
        lead = xw + side * (amp + 60)
        out += P.path('M%s,%s V%s H%s' % (f(xw), f(top), f(top - 28), f(lead)), stroke=colour, stroke_width=lw)
        out += P.path('M%s,%s V%s H%s' % (f(xw), f(top + h), f(top + h + 28), f(lead)), stroke=colour, stroke_width=lw)
        for yy in (top - 28, top + h + 28):
            out += P.circle(lead, yy, 8, fill='#fff', stroke_width=3.5)
        key = 'l' if side < 0 else 'r'
        pts[key + '_top'] = (lead, top - 28)
        pts[key + '_bot'] = (lead, top + h + 28)
        pts['left' if side < 0 else 'right'] = (xw + side * amp * 0.5, cy)
    return P._part(out, pts)


def box_magnet(fx, fy, w, h, depth, ang=-35, near=P.S_COLOUR, far=P.N_COLOUR, split=0.5,
               near_face=None):
    """A bar magnet drawn in oblique perspective: its near end face is the
    rectangle (fx, fy, w, h), its axis goes into the picture along the screen
    angle `ang` (degrees; negative = up and to the right) for `depth` px.  The
    near half (up to the fraction `split`) has colour `near`, the rest `far`;
    the near face, the top face and the right side face show.
    .pts: axis_near, axis_far (centres of the end faces), dir (unit vector of
    the axis on screen, into the picture).  .cut(t) -> (back, front): the body
    beyond and before the fraction t of its depth, to draw a loop between."""
    a = math.radians(ang)
    dx, dy = math.cos(a) * depth, math.sin(a) * depth
    near_face = near_face or P.lighter(near, 0.45)

    def at(t):
        return fx + dx * t, fy + dy * t

    def faces(t0, t1, colour):
        (x0, y0), (x1, y1) = at(t0), at(t1)
        top = [(x0, y0), (x0 + w, y0), (x1 + w, y1), (x1, y1)]
        side = [(x0 + w, y0), (x1 + w, y1), (x1 + w, y1 + h), (x0 + w, y0 + h)]
        o = P.polygon(top, fill=P.lighter(colour, 0.12), stroke='none')
        o += P.polygon(side, fill=P.darker(colour, 0.22), stroke='none')
        # a soft highlight along the top face
        o += P.polygon([(x0 + w * 0.12, y0), (x0 + w * 0.3, y0), (x1 + w * 0.3, y1), (x1 + w * 0.12, y1)],
                       fill='#fff', fill_opacity=0.22, stroke='none')
        return o

    def edges(t0, t1):
        (x0, y0), (x1, y1) = at(t0), at(t1)
        o = P.line(x0, y0, x1, y1) + P.line(x0 + w, y0, x1 + w, y1)
        o += P.line(x0 + w, y0 + h, x1 + w, y1 + h)
        return o

    def slab(t0, t1):
        o = ''
        if t1 > split:
            o += faces(max(t0, split), t1, far)
        if t0 < split:
            o += faces(t0, min(t1, split), near)
        if t0 < split < t1:     # the line where the colours meet
            xs, ys = at(split)
            o += P.path(P.d_poly([(xs, ys), (xs + w, ys), (xs + w, ys + h)], False), stroke_width=P.LW_DETAIL)
        o += edges(t0, t1)
        if t1 == 1.0:           # the far end's outline
            xe, ye = at(1.0)
            o += P.path(P.d_poly([(xe, ye), (xe + w, ye), (xe + w, ye + h)], False))
        if t0 == 0.0:
            o += P.rect(fx, fy, w, h, fill=near_face, rx=1)
        return o

    def cut(t):
        # the back part starts a little early, under the front part: no seam shows
        return slab(t - 0.02, 1.0), slab(0.0, t)

    p = P._part(slab(0.0, 1.0), {'axis_near': (fx + w / 2, fy + h / 2),
                                 'axis_far': (fx + w / 2 + dx, fy + h / 2 + dy),
                                 'dir': (dx / depth, dy / depth)})
    p.cut = cut
    return p


def machine(cx, cy, w, h, colour='#2f6fc4'):
    """An electric machine seen from the side: a ribbed drum body on two feet,
    a terminal box on top and the shaft coming out on the right.
    .pts: shaft (end of the shaft), box (top of the terminal box)."""
    x0, y0, x1, y1 = cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
    out = P.shadow(cx, y1 + 30, w * 0.62, 10)
    for fxp in (x0 + w * 0.18, x1 - w * 0.18):     # feet
        out += P.path(P.d_poly([(fxp - 34, y1 + 30), (fxp + 34, y1 + 30), (fxp + 20, y1 - 10), (fxp - 20, y1 - 10)]),
                      fill=P.darker(colour, 0.3))
    out += P.rect(x0 - 20, y1 + 22, w + 40, 12, rx=4, fill='#6a7480')
    # shaft
    out += P.rect(x1 + 20, cy - 11, 70, 22, rx=4, fill=P.lin_grad([(0, '#eef2f5'), (1, '#8e99a4')]))
    out += P.rect(x1 + 58, cy - 6, 30, 6, fill='#5a646e', stroke='none')
    # end bells
    for ex, ew in ((x0 - 18, 26), (x1 - 8, 30)):
        out += P.rect(ex, y0 + 18, ew, h - 36, rx=12, fill=P.darker(colour, 0.15))
    out += P.ellipse(x1 + 22, cy, 10, 22, fill='#8e99a4', stroke_width=P.LW_DETAIL)
    grad = P.lin_grad([(0, P.lighter(colour, 0.3)), (0.45, colour), (1, P.darker(colour, 0.25))])
    out += P.rect(x0, y0, w, h, rx=18, fill=grad)
    for k in range(1, 8):                          # cooling ribs
        yy = y0 + h * k / 8
        out += P.line(x0 + 12, yy, x1 - 12, yy, stroke=P.darker(colour, 0.35), stroke_width=P.LW_DETAIL)
    out += P.rect(x0 + 10, y0 + 8, w - 20, 10, rx=5, fill='#fff', fill_opacity=0.3, stroke='none')
    # terminal box
    bx = cx - 50
    out += P.rect(bx, y0 - 44, 100, 48, rx=6, fill=P.darker(colour, 0.1))
    out += P.rect(bx + 14, y0 - 34, 72, 24, rx=3, fill='#e8ecf0', stroke_width=P.LW_DETAIL)
    return P._part(out, {'shaft': (x1 + 90, cy), 'box': (cx, y0 - 44), 'centre': (cx, cy)})


def rotor(cx, cy, length, radius, slots=5, winding='#f2c12e', iron='#9aa4ae'):
    """The rotating part seen from the side: a shaft through a laminated drum
    whose slots carry yellow windings, bunched end turns at both ends of the
    drum, and a commutator on the left."""
    out = P.rect(cx - length / 2 - 80, cy - 10, length + 170, 20, rx=5,
                 fill=P.lin_grad([(0, '#eef2f5'), (1, '#8e99a4')]))
    x0, x1 = cx - length / 2, cx + length / 2
    copper = P.lin_grad([(0, P.lighter(winding, 0.4)), (0.5, winding), (1, P.darker(winding, 0.25))])
    # commutator
    out += P.rect(x0 - 70, cy - radius * 0.42, 34, radius * 0.84, rx=5, fill='#d08a3a')
    for k in range(1, 4):
        xx = x0 - 70 + k * 8.5
        out += P.line(xx, cy - radius * 0.42 + 3, xx, cy + radius * 0.42 - 3, stroke_width=2.5)
    # end turns: the wire bunched round the drum's ends
    for ex in (x0 - 26, x1 - 4):
        out += P.rect(ex, cy - radius * 0.92, 30, radius * 1.84, rx=14, fill=copper)
        for k in range(1, 4):
            yy = cy - radius * 0.92 + radius * 1.84 * k / 4
            out += P.line(ex + 4, yy, ex + 26, yy, stroke=P.darker(winding, 0.4), stroke_width=2.5)
    drum = P.lin_grad([(0, P.lighter(iron, 0.35)), (0.5, iron), (1, P.darker(iron, 0.3))])
    out += P.rect(x0, cy - radius, length, 2 * radius, rx=6, fill=drum)
    # the windings lying in the drum's slots
    pitch = 2 * radius / slots
    for i in range(slots):
        yy = cy - radius + pitch * i + pitch * 0.16
        out += P.rect(x0 - 4, yy, length + 8, pitch * 0.68, rx=pitch * 0.3, fill=copper, stroke_width=P.LW_DETAIL)
    out += P.rect(x0, cy - radius, length, 2 * radius, rx=6, fill='none')
    return out


def callout(cx, cy, r, anchor, fill='#ffffff', ring='#2d2420'):
    """A round magnifier bubble centred on (cx, cy) with a wedge to `anchor`
    (drawn below the content; add the content, then `callout_rim`)."""
    ax, ay = anchor
    ang = math.atan2(ay - cy, ax - cx)
    spread = 0.32
    base = [(cx + r * math.cos(ang - spread), cy + r * math.sin(ang - spread)),
            (cx + r * math.cos(ang + spread), cy + r * math.sin(ang + spread))]
    out = P.polygon([base[0], (ax, ay), base[1]], fill='#ffffff', fill_opacity=0.75, stroke_width=P.LW)
    out += P.circle(cx, cy, r, fill=fill, stroke='none')
    return out


def callout_rim(cx, cy, r):
    return P.circle(cx, cy, r, fill='none', stroke_width=P.LW + 2)


def key_upright(x, y1, y2, open=True, lean=-1, w=5):
    """A key on an upright stretch of wire from y1 to y2 (y1 above); when open its
    blade, hinged at the lower contact, swings out to the side `lean` (-1 left)."""
    a = y1 + (y2 - y1) * 0.25
    b = y1 + (y2 - y1) * 0.75
    out = P.line(x, y1, x, a, stroke_width=w) + P.line(x, b, x, y2, stroke_width=w)
    if open:
        out += P.line(x, b, x + lean * (b - a) * 0.55, a + 4, stroke_width=w)
    else:
        out += P.line(x, b, x + lean * 3, a, stroke_width=w)
    out += P.circle(x, a, 6, fill='#fff', stroke_width=3.5) + P.circle(x, b, 6, fill='#fff', stroke_width=3.5)
    return P._part(out)


def wrench(x, y, s=1.0, angle=0):
    """Open-ended spanner: the handle's middle at (x, y), the jaw towards -y before rotation."""
    steel = P.lin_grad([(0, '#eef2f5'), (1, '#8e99a4')], 0, 0, 1, 0)
    d = ('M-8,60 L-8,-44 C-26,-50 -30,-76 -16,-90 L-8,-74 H8 L16,-90 C30,-76 26,-50 8,-44 L8,60 '
         'Q8,70 0,70 Q-8,70 -8,60 Z')
    out = P.path(d, fill=steel, stroke_width=P.LW_DETAIL)
    out += P.circle(0, 56, 4, fill='#5a646e', stroke='none')
    return P.g(out, transform='translate(%s,%s) rotate(%s) scale(%s)' % (f(x), f(y), f(angle), f(s)))


def toolbox(x, y, s=1.0, colour='#d8452e'):
    """A toolbox standing on the floor: (x, y) the middle of its bottom."""
    out = P.shadow(0, 2, 70, 8)
    out += P.path('M-30,-70 V-88 H30 V-70', stroke_width=7)
    out += P.shaded('M-64,-70 H64 L58,0 H-58 Z', colour, 'M10,-80 H80 V10 H10Z', shade=0.15)
    out += P.line(-62, -48, 62, -48, stroke_width=P.LW_DETAIL)
    out += P.rect(-10, -56, 20, 14, rx=3, fill=P.STEEL, stroke_width=2.5)
    # handles of tools showing over the rim
    out += P.rect(-46, -92, 12, 24, rx=4, fill='#f2c12e', stroke_width=3)
    out += P.rect(34, -98, 10, 30, rx=3, fill='#3a6fc4', stroke_width=3)
    return P.g(out, transform='translate(%s,%s) scale(%s)' % (f(x), f(y), f(s)))


def heading_lines(cx, y, lines, size=40, fill=P.INK, ribbon='#fff8e0'):
    """A title of several centred lines on one light rounded ribbon; y is the
    first line's baseline."""
    lh = size * 1.2
    w = max(P.text_width(s, size) for s in lines) + 48
    top = y - size * 0.98
    h = size * 1.36 + lh * (len(lines) - 1)
    out = P.rect(cx - w / 2, top, w, h, rx=16, fill=ribbon, stroke_width=P.LW_DETAIL)
    for i, s in enumerate(lines):
        out += P.text(cx, y + i * lh, s, size, fill=fill)
    return P._part(out, box=(cx - w / 2, top, cx + w / 2, top + h))


def wire_loop(cx, cy, hw, hh, colour='#d98a2a', w=8):
    """A closed rectangular loop of thick wire, seen face-on, with slightly rounded corners."""
    d = 'M%s,%s H%s V%s H%s Z' % (f(cx - hw), f(cy - hh), f(cx + hw), f(cy + hh), f(cx - hw))
    out = P.path(d, stroke=P.INK, stroke_width=w + 6, stroke_linejoin='round')
    out += P.path(d, stroke=colour, stroke_width=w, stroke_linejoin='round')
    out += P.path(d, stroke='#fff', stroke_width=w * 0.3, stroke_opacity=0.35, transform='translate(-1,-1.5)')
    return P._part(out, {'tl': (cx - hw, cy - hh), 'tr': (cx + hw, cy - hh),
                         'bl': (cx - hw, cy + hh), 'br': (cx + hw, cy + hh)})
