# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Extra drawing parts for the hard questions 6 to 10 (standard library only).

Same conventions as parts.py: every function returns an SVG fragment (a
parts.Part, some with .pts), coordinates in picture pixels, y downwards, ink
outlines LW (4) and detail lines LW_DETAIL (3).  Import as `import kit_hard_b as K`.

  grip(x, y, scale=1, skin)        a fist drawn over a held object
  ring_face_on(cx, cy, R, r)       a metal ring seen face-on
  receding_magnet(near, far, near_hw, far_hw, face_h, split, near_col, far_col, face_col)
                                   bar magnet in perspective: near end face at the bottom
  taper_arrow(x1, y1, x2, y2, w1, w2, head, colour)   arrow whose shaft changes width
                                   (narrowing: going away; widening: coming closer)
  sofa(x, y, w, h, colour)         a sofa seen from the front; (x, y) its bottom left
  compass(cx, cy, r, case, tilt)   pocket compass, case 'copper' or 'plastic'
  crank_generator(x, y, s)         a hand-cranked generator on a board; .pts terminals
  oscilloscope(x, y, w, h)         a scope showing a sine wave; .pts input sockets
  typewriter(cx, y, s)             a typewriter standing on a desk top at height y
  battery(cx, cy, length, d)       a cylindrical cell lying on its side; .pts plus, minus
  transformer(cx, cy, w, h)        closed core with two windings; .pts lead ends
  folder(x, y, angle, colour)      a ring folder, for a figure to carry
  charge(x, y, r, sign)            a charged particle ball
  pole_block(x, y, w, h, back)     an unmarked magnet pole as a solid block in oblique projection
  arrow_out_of_picture(x1, y1, x2, y2, w1, w2, head_r, head_len)
                                   an arrow towards the viewer in that projection: its cone seen
                                   nearly end-on, a circle with the point in it
  trail(x1, y1, x2, y2)            shrinking, fading dots: the way a body came
"""

import math
import parts as P
from parts import INK, LW, LW_DETAIL, f

COPPER = '#c87a45'
PLASTIC = '#aab0b4'


def grip(x, y, scale=1.0, skin=P.SKIN):
    """A fist with the figure's outline, to lie over an object held by two people."""
    return P.circle(x, y, 11 * scale, fill=skin, stroke=INK, stroke_width=3.5)


# ------------------------------------------------------------ ring question

def ring_face_on(cx, cy, R, r, colour='#aab2bb'):
    d = ('M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0 Z M%s,%s a%s,%s 0 1 1 %s,0 a%s,%s 0 1 1 %s,0 Z'
         % (f(cx - R), f(cy), f(R), f(R), f(2 * R), f(R), f(R), f(-2 * R),
            f(cx - r), f(cy), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r)))
    grad = P.lin_grad([(0, P.lighter(colour, 0.45)), (0.5, colour), (1, P.darker(colour, 0.25))], 0, 0, 1, 1)
    out = P.path(d, fill=grad, stroke='none', fill_rule='evenodd')
    # shine on the upper left of the face, shade inside the hole's upper edge
    m = (R + r) / 2
    out += P.path('M%s,%s A%s,%s 0 0 1 %s,%s' % (
        f(cx - m * math.cos(math.radians(20))), f(cy - m * math.sin(math.radians(20))), f(m), f(m),
        f(cx - m * math.cos(math.radians(75))), f(cy - m * math.sin(math.radians(75)))),
        stroke='#fff', stroke_width=(R - r) * 0.28, stroke_opacity=0.55)
    out += P.path(d, fill='none', fill_rule='evenodd')
    return P._part(out, {'centre': (cx, cy)})


def receding_magnet(near, far, near_hw, far_hw, face_h, split=0.55,
                    near_col=P.S_COLOUR, far_col=P.N_COLOUR, face_col='#f4a0a4'):
    """A square bar going away from the viewer in one-point perspective, seen
    from above: its near end face shows at the bottom, its top face (and its
    right face, where the vanishing point lies to the right of it) narrows
    towards the far end. near and far are the middles of the top face's near
    and far edges; near_hw / far_hw their half-widths, which fix the
    vanishing point.  split: the share of the drawn length,
    from the near end, in the near pole's colour (perspective makes the far
    half look shorter)."""
    (nx, ny), (fx, fy) = near, far
    k = far_hw / near_hw
    far_h = face_h * k

    def at(t):
        return (nx + (fx - nx) * t, ny + (fy - ny) * t, near_hw + (far_hw - near_hw) * t,
                face_h + (far_h - face_h) * t)
    sx, sy, shw, sh = at(split)
    top = [(nx - near_hw, ny), (nx + near_hw, ny), (fx + far_hw, fy), (fx - far_hw, fy)]
    side = [(nx + near_hw, ny), (nx + near_hw, ny + face_h), (fx + far_hw, fy + far_h), (fx + far_hw, fy)]
    # the right side shows only where the far end lies further right than the near one
    faces = ((top, None), (side, 0.28)) if fx + far_hw > nx + near_hw else ((top, None),)
    out = ''
    for poly, shade in faces:
        if poly is top:
            near_part = [top[0], top[1], (sx + shw, sy), (sx - shw, sy)]
            far_part = [(sx - shw, sy), (sx + shw, sy), top[2], top[3]]
        else:
            near_part = [side[0], side[1], (sx + shw, sy + sh), (sx + shw, sy)]
            far_part = [(sx + shw, sy), (sx + shw, sy + sh), side[2], side[3]]
        out += P.path(P.d_poly(near_part), fill=near_col if not shade else P.darker(near_col, shade), stroke='none')
        out += P.path(P.d_poly(far_part), fill=far_col if not shade else P.darker(far_col, shade), stroke='none')
    d_top = P.d_poly(top)
    out += P.clip(P.path(P.d_poly([(nx - near_hw * 0.72, ny - 4), (nx - near_hw * 0.48, ny - 4),
                                   (fx - far_hw * 0.48, fy + 4), (fx - far_hw * 0.72, fy + 4)]),
                         fill='#fff', stroke='none', fill_opacity=0.35), d_top)
    out += P.line(sx - shw, sy, sx + shw, sy, stroke_width=LW_DETAIL)
    if len(faces) > 1:
        out += P.line(sx + shw, sy, sx + shw, sy + sh, stroke_width=LW_DETAIL)
        out += P.path(P.d_poly(side), fill='none')
    out += P.path(d_top, fill='none')
    face = P.d_poly([(nx - near_hw, ny), (nx + near_hw, ny), (nx + near_hw, ny + face_h), (nx - near_hw, ny + face_h)])
    out += P.shaded(face, face_col, P.d_poly([(nx - near_hw - 5, ny + face_h * 0.62), (nx + near_hw + 5, ny + face_h * 0.62),
                                              (nx + near_hw + 5, ny + face_h + 5), (nx - near_hw - 5, ny + face_h + 5)]),
                    shade=0.1)
    return P._part(out, {'far': far, 'near': near})


def taper_arrow(x1, y1, x2, y2, w1, w2, head=None, colour=P.RED, head_w=None):
    """A straight arrow whose shaft runs from width w1 at the tail to w2 at the head."""
    L = math.hypot(x2 - x1, y2 - y1) or 1
    ux, uy = (x2 - x1) / L, (y2 - y1) / L
    nx, ny = -uy, ux
    head = head or w2 * 2.4
    hw = head_w or w2 * 1.25 + 6

    def pt(s, n):
        return (x1 + ux * s + nx * n, y1 + uy * s + ny * n)
    pts = [pt(0, w1 / 2), pt(L - head, w2 / 2), pt(L - head, hw), pt(L, 0),
           pt(L - head, -hw), pt(L - head, -w2 / 2), pt(0, -w1 / 2)]
    return P.polygon(pts, fill=colour, stroke=INK, stroke_width=3.5)


# ------------------------------------------------------------------- movers

def sofa(x, y, w, h, colour='#6c9a8b'):
    """A sofa seen from the front, lifted off the floor: (x, y) is the bottom left of its base."""
    dark, light = P.darker(colour, 0.18), P.lighter(colour, 0.18)
    out = ''
    leg = '#6a4a32'
    for lx in (x + 26, x + w - 40):
        out += P.rect(lx, y - 4, 14, 20, rx=3, fill=leg, stroke_width=LW_DETAIL)
    arm = 46
    back_top = y - h
    seat_y = y - h * 0.42
    # backrest, then the two seat cushions, then the armrests
    out += P.shaded('M%s,%s Q%s,%s %s,%s H%s Q%s,%s %s,%s V%s H%s Z' % (
        f(x + arm - 6), f(back_top + 22), f(x + arm - 6), f(back_top), f(x + arm + 20), f(back_top),
        f(x + w - arm - 20), f(x + w - arm + 6), f(back_top), f(x + w - arm + 6), f(back_top + 22),
        f(seat_y + 4), f(x + arm - 6)), colour,
        P.d_poly([(x, back_top + h * 0.32), (x + w, back_top + h * 0.32), (x + w, y), (x, y)]), shade=0.1)
    out += P.line(x + w / 2, back_top + 12, x + w / 2, seat_y, stroke_width=LW_DETAIL, stroke=P.darker(colour, 0.4))
    out += P.rect(x + arm - 8, y - 30, w - 2 * arm + 16, 30, rx=6, fill=dark)
    half = (w - 2 * arm) / 2
    for k in range(2):
        cx0 = x + arm + k * half
        out += P.rect(cx0 - 2, seat_y, half + 4, h * 0.42 - 26, rx=12, fill=light)
    for ax in (x, x + w - arm):
        d = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s V%s H%s Z' % (
            f(ax), f(seat_y - 16), f(ax), f(seat_y - 42), f(ax + arm / 2), f(seat_y - 42),
            f(ax + arm), f(seat_y - 42), f(ax + arm), f(seat_y - 16), f(y), f(ax))
        out += P.shaded(d, colour, P.d_poly([(ax + arm * 0.6, seat_y - 60), (ax + arm + 5, seat_y - 60),
                                             (ax + arm + 5, y + 5), (ax + arm * 0.6, y + 5)]))
    return P._part(out, {'left': (x + 4, seat_y - 8), 'right': (x + w - 4, seat_y - 8)})


# ------------------------------------------------------------------ compass

def compass(cx, cy, r, case='copper', tilt=0, swing=True):
    """A pocket compass seen from above.  Dial letters N, O, S, W; the needle's
    blue end points to N (tilt in degrees, clockwise, for a swinging needle)."""
    if case == 'copper':
        base = COPPER
        grad = P.lin_grad([(0, '#f6c59a'), (0.45, COPPER), (1, '#8e4a22')], 0, 0, 1, 1)
    else:
        base = PLASTIC
        grad = base         # matte: one flat colour, no sheen
    out = P.shadow(cx + 6, cy + r + 10, r * 0.85, 11)
    # the bow on top (a metal ring, or a lug moulded with the plastic case),
    # the case, the bezel, the dial
    if case == 'copper':
        out += P.circle(cx, cy - r - 14, 16, fill='none', stroke=INK, stroke_width=14)
        out += P.circle(cx, cy - r - 14, 16, fill='none', stroke=base, stroke_width=7)
        out += P.rect(cx - 14, cy - r - 6, 28, 18, rx=5, fill=grad, stroke_width=LW_DETAIL)
    else:
        out += P.path('M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z' % (
            f(cx - 24), f(cy - r + 6), f(cy - r - 16), f(24), f(24), f(cx + 24), f(cy - r - 16), f(cy - r + 6)),
            fill=base, stroke_width=LW)
        out += P.circle(cx, cy - r - 16, 9, fill='#fbf8ef', stroke_width=LW_DETAIL)
    out += P.circle(cx, cy, r, fill=grad)
    if case == 'plastic':  # matte moulding: one soft shade, no sheen, no streak
        out += P.clip(P.circle(cx + r * 0.3, cy + r * 0.3, r, fill='#000', stroke='none', fill_opacity=0.09),
                      'M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0 Z' % (
                          f(cx - r), f(cy), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r)))
        out += P.circle(cx, cy, r, fill='none')
    if case == 'copper':   # polished rim: a bright streak
        out += P.path('M%s,%s A%s,%s 0 0 1 %s,%s' % (
            f(cx - (r - 8) * math.cos(math.radians(15))), f(cy - (r - 8) * math.sin(math.radians(15))),
            f(r - 8), f(r - 8), f(cx - (r - 8) * math.cos(math.radians(70))), f(cy - (r - 8) * math.sin(math.radians(70)))),
            stroke='#fff', stroke_width=6, stroke_opacity=0.6)
    else:
        out += P.circle(cx, cy, r - 11, fill=P.lighter(base, 0.1), stroke=P.darker(base, 0.18), stroke_width=5)
    rd = r * 0.8
    out += P.circle(cx, cy, rd, fill='#fbf8ef', stroke_width=LW_DETAIL)
    for i in range(16):
        if i % 4 == 0:      # the letters stand at the four main points
            continue
        a = math.radians(i * 22.5)
        l = 12 if i % 2 == 0 else 7
        out += P.line(cx + (rd - 4) * math.sin(a), cy - (rd - 4) * math.cos(a),
                      cx + (rd - 4 - l) * math.sin(a), cy - (rd - 4 - l) * math.cos(a),
                      stroke_width=3 if i % 2 == 0 else 2.5)
    fs = rd * 0.34
    rl = rd - fs * 0.6 - 4
    for lab, a in (('N', 0), ('O', 90), ('S', 180), ('W', 270)):
        t = math.radians(a)
        out += P.text(cx + rl * math.sin(t), cy - rl * math.cos(t) + fs * 0.36, lab, fs, 'sans-bold', INK)
    # needle: a long thin rhombus
    nl, nw = rd * 0.56, rd * 0.14
    needle = P.polygon([(0, -nl), (nw, 0), (-nw, 0)], fill=P.N_COLOUR, stroke='none')
    needle += P.polygon([(0, nl), (nw, 0), (-nw, 0)], fill=P.S_COLOUR, stroke='none')
    needle += P.polygon([(0, -nl), (nw, 0), (0, nl), (-nw, 0)], fill='none', stroke_width=LW_DETAIL)
    out += P.g(needle, transform='translate(%s,%s) rotate(%s)' % (f(cx), f(cy), f(tilt)))
    out += P.circle(cx, cy, 7, fill='#e8e8e8', stroke_width=3)
    if swing:   # short arcs either side of the north tip: the needle swings
        for sgn in (-1, 1):
            a0, a1 = tilt + sgn * 12, tilt + sgn * 32
            rr = nl - 6
            out += P.path('M%s,%s A%s,%s 0 0 %d %s,%s' % (
                f(cx + rr * math.sin(math.radians(a0))), f(cy - rr * math.cos(math.radians(a0))), f(rr), f(rr),
                1 if sgn > 0 else 0,
                f(cx + rr * math.sin(math.radians(a1))), f(cy - rr * math.cos(math.radians(a1)))),
                stroke=INK, stroke_width=3.5, stroke_opacity=0.6)
    return P._part(out)


def folder(x, y, angle=0, colour='#e0a23a'):
    out = P.rect(-34, -46, 68, 92, rx=5, fill=colour)
    out += P.rect(-24, -50, 50, 6, rx=2, fill='#ffffff', stroke_width=2.5)
    out += P.rect(-34, -46, 12, 92, rx=4, fill=P.darker(colour, 0.2), stroke_width=LW_DETAIL)
    out += P.rect(-6, -24, 30, 16, rx=3, fill='#fbf6e4', stroke_width=2.5)
    return P.g(out, transform='translate(%s,%s) rotate(%s)' % (f(x), f(y), f(angle)))


# ---------------------------------------------------------------- generator

def crank_generator(x, y, s=1.0, colour='#4f7fb0', crank_left=False):
    """A hand-cranked generator standing on a board; (x, y) the board's bottom
    centre.  The crank is on the right end, or on the left with crank_left."""
    out = P.shadow(0, 4, 150, 10)
    out += P.rect(-150, -26, 300, 26, rx=6, fill=P.lin_grad([(0, '#d8a870'), (1, '#a8743e')]))
    # the machine body: a ribbed cylinder on two feet
    out += P.rect(-96, -52, 26, 30, rx=4, fill='#5a6470')
    out += P.rect(40, -52, 26, 30, rx=4, fill='#5a6470')
    body = 'M-110,-150 H80 Q100,-150 100,-130 V-62 Q100,-42 80,-42 H-110 Q-130,-42 -130,-62 V-130 Q-130,-150 -110,-150 Z'
    out += P.shaded(body, P.lin_grad([(0, P.lighter(colour, 0.25)), (1, P.darker(colour, 0.15))]),
                    'M-140,-92 H110 V-30 H-140 Z', shade=0.12)
    for k in range(6):
        rx = -96 + k * 30
        out += P.line(rx, -146, rx, -46, stroke=P.darker(colour, 0.35), stroke_width=LW_DETAIL)
    out += P.rect(-106, -142, 180, 12, rx=5, fill='#fff', fill_opacity=0.28, stroke='none')
    # the terminal block on top
    out += P.rect(-60, -176, 100, 28, rx=5, fill='#3a3a3a')
    tl, tr = (-36, -184), (16, -184)
    out += P.rect(tl[0] - 7, tl[1] - 4, 14, 14, fill=P.STEEL, stroke_width=2.5)
    out += P.rect(tr[0] - 7, tr[1] - 4, 14, 14, fill=P.STEEL, stroke_width=2.5)
    # the shaft, the flywheel and the crank at the right end
    out += P.rect(96, -104, 34, 16, rx=4, fill=P.STEEL, stroke_width=LW_DETAIL)
    out += P.ellipse(138, -96, 16, 58, fill=P.lin_grad([(0, '#e0e4e8'), (1, '#7f8a96')], 0, 0, 1, 0))
    out += P.ellipse(138, -96, 6, 14, fill='#5a6470', stroke_width=LW_DETAIL)
    out += P.rect(146, -104, 14, 74, rx=6, fill='#7f8a96', stroke_width=LW_DETAIL, transform='rotate(-18 153 -96)')
    out += P.rect(158, -44, 34, 18, rx=8, fill='#c0392b', stroke_width=LW_DETAIL, transform='rotate(-18 153 -96)')
    m = -1 if crank_left else 1
    pts = {'terminal_a': (x + m * s * tl[0], y + s * tl[1]), 'terminal_b': (x + m * s * tr[0], y + s * tr[1]),
           'wheel': (x + m * s * 138, y + s * -96)}
    return P._part(P.g(out, transform='translate(%s,%s) scale(%s,%s)' % (f(x), f(y), f(m * s), f(s))), pts)


def rotation_arrow(cx, cy, rx, ry, a0, a1, colour=P.GREEN, w=7):
    """An arc arrow around (cx, cy) from angle a0 to a1 (degrees, clockwise on screen)."""
    pts = [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
           for a in [a0 + (a1 - a0) * i / 16 for i in range(17)]]
    d = P.d_smooth(pts[:-2])
    out = P.path(d, stroke=INK, stroke_width=w + 7) + P.path(d, stroke=colour, stroke_width=w)
    (bx, by), (tx, ty) = pts[-3], pts[-1]
    L = math.hypot(tx - bx, ty - by) or 1
    ux, uy = (tx - bx) / L, (ty - by) / L
    hw = w * 1.6 + 3
    tip = (bx + ux * 26, by + uy * 26)
    out += P.polygon([(bx - uy * hw, by + ux * hw), tip, (bx + uy * hw, by - ux * hw)], fill=colour,
                     stroke=INK, stroke_width=3)
    return P._part(out)


def oscilloscope(x, y, w, h, colour='#d9d2c0'):
    """A scope box with (x, y) its top left: a screen with a green sine wave and
    two input sockets (blue and red) under it."""
    out = P.shadow(x + w / 2, y + h + 4, w * 0.55, 9)
    out += P.rect(x + 14, y + h - 4, 24, 12, rx=3, fill='#4a4a4a', stroke_width=LW_DETAIL)
    out += P.rect(x + w - 38, y + h - 4, 24, 12, rx=3, fill='#4a4a4a', stroke_width=LW_DETAIL)
    out += P.shaded(P.d_poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)]),
                    P.lin_grad([(0, P.lighter(colour, 0.3)), (1, P.darker(colour, 0.08))]),
                    P.d_poly([(x + w * 0.8, y - 5), (x + w + 5, y - 5), (x + w + 5, y + h + 5), (x + w * 0.8, y + h + 5)]))
    sw, sh = w * 0.64, h * 0.66
    sx, sy = x + 18, y + 18
    out += P.rect(sx - 6, sy - 6, sw + 12, sh + 12, rx=12, fill='#6a6a6a')
    out += P.rect(sx, sy, sw, sh, rx=8, fill='#10281a', stroke_width=LW_DETAIL)
    for i in range(1, 6):
        gx = sx + sw * i / 6
        out += P.line(gx, sy + 4, gx, sy + sh - 4, stroke='#2f6a45', stroke_width=1.5)
    for j in range(1, 4):
        gy = sy + sh * j / 4
        out += P.line(sx + 4, gy, sx + sw - 4, gy, stroke='#2f6a45', stroke_width=1.5)
    amp = sh * 0.32
    wave = [(sx + 8 + (sw - 16) * i / 60, sy + sh / 2 - amp * math.sin(2 * math.pi * 2 * i / 60))
            for i in range(61)]
    out += P.path(P.d_smooth(wave), stroke='#4dff7a', stroke_width=9, stroke_opacity=0.3)
    out += P.path(P.d_smooth(wave), stroke='#5cff84', stroke_width=4.5)
    # knobs on the right panel
    kx = sx + sw + (x + w - sx - sw) / 2 + 2
    for k, ky in enumerate((y + h * 0.22, y + h * 0.5)):
        out += P.circle(kx, ky, 15, fill='#4a4a4a')
        out += P.line(kx, ky, kx + 8 * math.sin(k + 1), ky - 8 * math.cos(k + 1), stroke='#fff', stroke_width=3)
    out += P.circle(kx, y + h * 0.76, 8, fill='#f0c040', stroke_width=3)
    # input sockets
    s1, s2 = (sx + sw * 0.3, y + h - 14), (sx + sw * 0.6, y + h - 14)
    for (px, py), col in ((s1, P.BLUE), (s2, P.RED)):
        out += P.circle(px, py, 10, fill=col, stroke_width=LW_DETAIL)
        out += P.circle(px, py, 4, fill=INK, stroke='none')
    return P._part(out, {'in_blue': s1, 'in_red': s2})


# ------------------------------------------------------------- transformer

def typewriter(cx, y, s=1.0, colour='#3d5a6e'):
    """A typewriter on a desk top at height y, centred at cx, seen from the front."""
    out = P.shadow(0, 2, 120, 8)
    # the sheet of paper rising out of the platen
    out += P.path('M-62,-86 L-56,-160 H58 L62,-86 Z', fill='#ffffff', stroke_width=LW_DETAIL)
    for k in range(4):
        out += P.line(-44, -146 + k * 14, 40 - (26 if k == 3 else 0), -146 + k * 14, stroke='#a0aec0', stroke_width=3)
    out += P.rect(-100, -98, 200, 22, rx=11, fill='#2e2e2e')
    for sgn in (-1, 1):
        out += P.circle(sgn * 108, -87, 11, fill='#cfd4d8', stroke_width=LW_DETAIL)
    body = 'M-92,-78 H92 L118,-8 Q120,0 112,0 H-112 Q-120,0 -118,-8 Z'
    out += P.shaded(body, P.lin_grad([(0, P.lighter(colour, 0.2)), (1, P.darker(colour, 0.1))]),
                    'M40,-90 H130 V10 H40 Z', shade=0.12)
    for row, (yy, n, w0) in enumerate(((-60, 9, 140), (-42, 10, 168), (-24, 11, 196))):
        for i in range(n):
            kx = -w0 / 2 + w0 * i / (n - 1)
            out += P.circle(kx, yy, 6.5, fill='#f4f1e8', stroke_width=2.5)
    out += P.rect(-54, -14, 108, 10, rx=5, fill='#f4f1e8', stroke_width=2.5)
    return P._part(P.g(out, transform='translate(%s,%s) scale(%s)' % (f(cx), f(y), f(s))),
                   {'keys_left': (cx - 50 * s, y - 40 * s), 'keys_right': (cx + 50 * s, y - 40 * s)})


def battery(cx, cy, length, d, colour='#2f4f8f', band='#e8a23a', shadow=True):
    """A cylindrical cell lying on its side, its plus end (the nub) on the right."""
    hl, r = length / 2, d / 2
    out = P.shadow(cx, cy + r + 8, hl * 1.05, 8) if shadow else ''
    out += P.rect(cx + hl - 2, cy - r * 0.32, 14, r * 0.64, rx=3, fill=P.STEEL, stroke_width=LW_DETAIL)
    body = P.d_poly([(cx - hl, cy - r), (cx + hl, cy - r), (cx + hl, cy + r), (cx - hl, cy + r)])
    out += P.path(body, fill=P.lin_grad([(0, P.lighter(colour, 0.3)), (0.5, colour), (1, P.darker(colour, 0.25))]),
                  stroke='none')
    out += P.clip(P.rect(cx + hl * 0.45, cy - r, hl * 0.55, d, fill=P.lin_grad(
        [(0, P.lighter(band, 0.3)), (0.5, band), (1, P.darker(band, 0.25))]), stroke='none'), body)
    out += P.line(cx + hl * 0.45, cy - r, cx + hl * 0.45, cy + r, stroke_width=LW_DETAIL)
    out += P.rect(cx - hl + 10, cy - r + 7, length - 20, r * 0.22, rx=3, fill='#fff', fill_opacity=0.35, stroke='none')
    out += P.rect(cx - hl, cy - r, length, d, rx=8, fill='none')
    return P._part(out, {'plus': (cx + hl + 12, cy), 'minus': (cx - hl, cy)})


def winding(x, y, h, loops, width, colour='#c8702a', side=-1):
    """Wire wound round a vertical core limb at x, from y to y + h: the turns
    show as sloping bands across the limb."""
    out = ''
    pitch = h / loops
    for i in range(loops):
        y0 = y + i * pitch + pitch / 2
        d = 'M%s,%s Q%s,%s %s,%s' % (f(x - width / 2 - 8), f(y0 + 6), f(x), f(y0 + 12),
                                      f(x + width / 2 + 8), f(y0 - 6))
        out += P.path(d, stroke=INK, stroke_width=pitch * 0.72 + 6)
        out += P.path(d, stroke=colour, stroke_width=pitch * 0.72)
        out += P.path(d, stroke='#fff', stroke_width=2.5, stroke_opacity=0.45, transform='translate(0,-3)')
    top = (x + side * (width / 2 + 8), y + pitch / 2 + 6 * -side)
    bot = (x + side * (width / 2 + 8), y + h - pitch / 2 + 6 * -side)
    return P._part(out, {'top': top, 'bottom': bot})


def transformer(cx, cy, w, h, limb=44, loops=(8, 8), colour='#c8702a'):
    """A closed iron core (a frame) with a winding on each upright limb."""
    x0, y0 = cx - w / 2, cy - h / 2
    outer = P.d_poly([(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)])
    inner = P.d_poly([(x0 + limb, y0 + limb), (x0 + w - limb, y0 + limb), (x0 + w - limb, y0 + h - limb),
                      (x0 + limb, y0 + h - limb)])
    grad = P.lin_grad([(0, '#c4cbd2'), (1, '#858f99')], 0, 0, 1, 1)
    out = P.shadow(cx, y0 + h + 10, w * 0.55, 9)
    out += P.path(outer + ' ' + inner, fill=grad, fill_rule='evenodd')
    for k in range(1, 4):   # laminations
        o = limb * k / 4
        out += P.path(P.d_poly([(x0 + o, y0 + o), (x0 + w - o, y0 + o), (x0 + w - o, y0 + h - o),
                                (x0 + o, y0 + h - o)]), stroke='#6d7780', stroke_width=1.5)
    wl = winding(x0 + limb / 2, y0 + limb * 0.7, h - limb * 1.4, loops[0], limb, colour, side=-1)
    wr = winding(x0 + w - limb / 2, y0 + limb * 0.7, h - limb * 1.4, loops[1], limb, colour, side=1)
    out += wl + wr
    return P._part(out, {'left_top': wl.pts['top'], 'left_bottom': wl.pts['bottom'],
                         'right_top': wr.pts['top'], 'right_bottom': wr.pts['bottom']})


# ---------------------------------------------------------------- particles

def charge(x, y, r, sign='-', colour='#3b7be0'):
    out = P.circle(x, y, r, fill=P.rad_grad([(0, P.lighter(colour, 0.45)), (1, colour)], 0.35, 0.3, 0.8))
    out += P.circle(x - r * 0.35, y - r * 0.38, r * 0.24, fill='#fff', stroke='none', fill_opacity=0.6)
    out += P.line(x - r * 0.45, y, x + r * 0.45, y, stroke='#fff', stroke_width=max(5, r * 0.18))
    if sign == '+':
        out += P.line(x, y - r * 0.45, x, y + r * 0.45, stroke='#fff', stroke_width=max(5, r * 0.18))
    return P._part(out)


def curved_arrow(pts, colour=P.GREEN, w=8, head=26, double=True):
    """A smooth arrow through pts, with a head at the last point (and at the
    first one too when double)."""
    def head_at(tip, before):
        L = math.hypot(tip[0] - before[0], tip[1] - before[1]) or 1
        ux, uy = (tip[0] - before[0]) / L, (tip[1] - before[1]) / L
        bx, by = tip[0] - ux * head, tip[1] - uy * head
        hw = w * 1.3 + 6
        return P.polygon([(bx - uy * hw, by + ux * hw), tip, (bx + uy * hw, by - ux * hw)], fill=colour,
                         stroke=INK, stroke_width=3.5)

    def trim(a, b):   # stop the shaft inside the head
        L = math.hypot(a[0] - b[0], a[1] - b[1]) or 1
        return (a[0] + (b[0] - a[0]) / L * head * 0.8, a[1] + (b[1] - a[1]) / L * head * 0.8)
    body = list(pts)
    body[-1] = trim(pts[-1], pts[-2])
    if double:
        body[0] = trim(pts[0], pts[1])
    d = P.d_smooth(body)
    out = P.path(d, stroke=INK, stroke_width=w + 7) + P.path(d, stroke=colour, stroke_width=w)
    out += head_at(pts[-1], pts[-2])
    if double:
        out += head_at(pts[0], pts[1])
    return P._part(out)


def pole_block(x, y, w, h, back):
    """A magnet pole as a plain solid block, its pole left for the pupil to
    find. (x, y, w, h) is its near face, parallel to the picture; back =
    (dx, dy) carries that face to the far one. The faces on the far side's
    side of the near face show: with back pointing down and to the left the
    block is seen from below and from the left, its underside and left side
    in shade."""
    dx, dy = back
    near = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    far = [(px + dx, py + dy) for px, py in near]
    out = ''
    if dy > 0:   # underside
        out += P.polygon([near[3], near[2], far[2], far[3]], fill='#b9b4a8', stroke_width=5)
    if dx < 0:   # left side
        out += P.polygon([near[0], near[3], far[3], far[0]], fill='#dcd8ce', stroke_width=5)
    out += P.rect(x, y, w, h, fill='#fbfbf8', stroke_width=5)
    return P._part(out)


def arrow_out_of_picture(x1, y1, x2, y2, w1, w2, head_r, head_len, colour=P.RED):
    """An arrow coming out of the picture towards the viewer, drawn in the
    oblique projection whose depth axis is its own direction: a round shaft
    that widens a little as it comes nearer, ending in a cone seen nearly
    end-on from in front. Its round base is parallel to the picture, so its
    rim is a circle; its point, nearer the viewer, stands inside the rim a
    little further along, the cone's rulings running to it: the circle with a
    point in it that marks a vector towards the viewer. (x2, y2) is the
    centre of the cone's base; head_len how far along its point is drawn
    (less than head_r)."""
    L = math.hypot(x2 - x1, y2 - y1) or 1
    ux, uy = (x2 - x1) / L, (y2 - y1) / L
    nx, ny = -uy, ux

    def pt(s, n):
        return (x1 + ux * s + nx * n, y1 + uy * s + ny * n)
    shaft = [pt(0, w1 / 2), pt(L, w2 / 2), pt(L, -w2 / 2), pt(0, -w1 / 2)]
    out = P.path(P.d_poly(shaft), fill=colour, stroke='none')
    out += P.path(P.d_poly([pt(0, -w1 / 6), pt(L, -w2 / 6), pt(L, -w2 / 2), pt(0, -w1 / 2)]),
                  fill='#fff', stroke='none', fill_opacity=0.35)
    out += P.path(P.d_poly(shaft), fill='none', stroke_width=3.5)
    r = head_r
    tip = (x2 + ux * head_len, y2 + uy * head_len)
    # The outline: the rim and, where the point stands out of it, the two
    # tangents from the point.
    if head_len > r:
        a = math.acos(r / head_len)
        ang = math.atan2(uy, ux)
        t1 = (x2 + r * math.cos(ang + a), y2 + r * math.sin(ang + a))
        t2 = (x2 + r * math.cos(ang - a), y2 + r * math.sin(ang - a))
        cone = 'M%s,%s L%s,%s A%s,%s 0 1 1 %s,%s Z' % (f(tip[0]), f(tip[1]), f(t1[0]), f(t1[1]), f(r), f(r),
                                                      f(t2[0]), f(t2[1]))
    else:
        cone = 'M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0 Z' % (f(x2 - r), f(y2), f(r), f(r), f(2 * r), f(r),
                                                                f(r), f(-2 * r))
    out += P.path(cone, fill=P.lighter(colour, 0.25), stroke='none')
    # shade on the lower right of the cone's side, light on the upper left
    out += P.clip(P.path(P.d_poly([(tip[0] + 60 * nx, tip[1] + 60 * ny), tip,
                                   (x2 + 60 * nx - 60 * ux, y2 + 60 * ny - 60 * uy)]),
                         fill='#000', stroke='none', fill_opacity=0.22), cone)
    # rulings of the cone's side, from the rim to the point
    for k in range(8):
        a = 2 * math.pi * (k + 0.5) / 8
        rx, ry = x2 + r * math.cos(a), y2 + r * math.sin(a)
        out += P.line(rx + (tip[0] - rx) * 0.1, ry + (tip[1] - ry) * 0.1, tip[0], tip[1],
                      stroke=P.darker(colour, 0.5), stroke_width=2.5, stroke_opacity=0.6)
    out += P.path(cone, fill='none', stroke_width=4)
    out += P.circle(tip[0], tip[1], 7.5, fill=INK, stroke='none')
    return P._part(out)


def trail(x1, y1, x2, y2, n=6, r1=6, r2=2.5, colour='#8a3a30'):
    """The way a body came, as dots that shrink and fade from (x1, y1) to (x2, y2)."""
    out = ''
    for i in range(n):
        t = i / (n - 1)
        out += P.circle(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, r1 + (r2 - r1) * t, fill=colour,
                        stroke='none', fill_opacity=0.8 - 0.5 * t)
    return P._part(out)
