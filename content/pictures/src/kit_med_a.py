# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Extra drawing parts for the medium-level question pictures 15-19.

Same conventions as parts.py: every function returns an SVG fragment (a
parts.Part, some with .pts), coordinates in picture pixels, y downwards, one
ink colour and the shared line widths.  Import as `import kit_med_a as K`.

  sweat(x, y, s=1, n=3)                  drops flying off a brow, fanned out
  hacksaw(x0, x1, y, frame_h=110, handle='right', blade_only=False)
        blade from x0 to x1 along y; the frame rises above it; .pts handle
  obl(p, t, depth)                        point p moved t of the way along depth
  block(...)  see oblique_bar: a bar receding into the picture, in halves
  needle(cx, cy, half_len, half_w, angle=0)  magnetic needle, north (blue) end
        towards angle (degrees, 0 = up, clockwise)
  needle_stand(cx, cy, base_y, w=90)      pin and foot under a needle at (cx, cy)
  post(x, y, sign=None, side='left', size=40)  binding post; sign '+' or '−'
  dividers(x, y, s=1, angle=0, spread=22) drawing compasses, hinge at (x, y),
        legs along +y before rotation; .pts tips
  callout(cx, cy, r, fx, fy, fw, fh)      magnifier circle tied to a box
"""

import math
import parts as P


def sweat(x, y, s=1.0, n=3, spread=50, start=-150):
    """Sweat drops fanning out from (x, y): teardrops with a highlight."""
    out = ''
    for k in range(n):
        a = math.radians(start + k * spread / max(1, n - 1))
        r = 24 * s + k * 6 * s
        px, py = x + math.cos(a) * r, y + math.sin(a) * r
        ang = math.degrees(a) + 90   # the point of the drop faces the brow
        d = 'M0,-13 Q9,0 9,5 A9,9 0 0 1 -9,5 Q-9,0 0,-13 Z'
        drop = P.path(d, fill='#8fd0f4', stroke=P.INK, stroke_width=P.LW_DETAIL)
        drop += P.ellipse(-3, 3, 2.4, 3.6, fill='#fff', stroke='none')
        out += P.g(drop, transform='translate(%s,%s) rotate(%s) scale(%s)' % (
            P.f(px), P.f(py), P.f(ang + 180), P.f(s)))
    return P._part(out)


def hacksaw(x0, x1, y, frame_h=110, handle='right', blade_only=False, frame_only=False):
    """A hacksaw in the picture plane: toothed blade along y from x0 to x1, a
    steel bow above it, a wooden pistol grip at the handle end."""
    sgn = 1 if handle == 'right' else -1
    hx = x1 if handle == 'right' else x0          # handle end of the blade
    fx = x0 if handle == 'right' else x1          # far (front) end
    out = ''
    if not frame_only:
        # blade: steel strip with teeth along its lower edge
        teeth = ['M%s,%s' % (P.f(x0), P.f(y + 5))]
        n = int(abs(x1 - x0) / 9)
        for i in range(n + 1):
            xx = x0 + (x1 - x0) * i / n
            teeth.append('L%s,%s L%s,%s' % (P.f(xx), P.f(y + 5), P.f(xx + 4.5), P.f(y + 11)))
        out += P.rect(x0, y - 7, x1 - x0, 13, fill='#dfe4e8', stroke_width=3)
        out += P.path(' '.join(teeth), fill='none', stroke=P.INK, stroke_width=2.5)
        for px in (x0 + 8, x1 - 8):
            out += P.circle(px, y - 1, 3.5, fill=P.STEEL, stroke_width=2)
    if blade_only:
        return P._part(out, {'handle': (hx + sgn * 40, y - 20)})
    # bow: a C-shaped steel tube from one blade end, over the top, to the other
    top = y - frame_h
    d = 'M%s,%s V%s Q%s,%s %s,%s H%s Q%s,%s %s,%s V%s' % (
        P.f(fx), P.f(y - 2), P.f(top + 20), P.f(fx), P.f(top), P.f(fx - sgn * -20), P.f(top),
        P.f(hx - sgn * 20), P.f(hx), P.f(top), P.f(hx), P.f(top + 20), P.f(y - 2))
    out += P.path(d, stroke=P.INK, stroke_width=16)
    out += P.path(d, stroke='#8c98a6', stroke_width=9)
    out += P.path(d, stroke='#fff', stroke_width=2.5, stroke_opacity=0.45, transform='translate(-1.5,-2)')
    # wing nut at the front end
    out += P.rect(fx - 9, y - 14, 18, 16, rx=3, fill=P.STEEL, stroke_width=3)
    # pistol grip: a slanted wooden handle below and behind the back post
    gx = hx
    top, bot = (gx + sgn * 10, y - 12), (gx + sgn * 50, y + 66)
    out += P.tube([top, bot], '#c07a3e', 26)
    out += P.path('M%s,%s L%s,%s' % (P.f(top[0] + sgn * 6), P.f(top[1] + 4), P.f(bot[0] + sgn * 4), P.f(bot[1] - 8)),
                  stroke='#e6aa6a', stroke_width=5)
    out += P.rect(gx - 9, y - 14, 18, 16, rx=3, fill=P.STEEL, stroke_width=3)
    return P._part(out, {'handle': (gx + sgn * 30, y + 28)})


def obl(p, t, depth):
    return (p[0] + depth[0] * t, p[1] + depth[1] * t)


def oblique_bar(x, y, w, h, depth, t0=0.0, t1=1.0, colour=P.N_COLOUR, end_face=True):
    """One stretch (t0..t1) of a bar whose axis recedes into the picture along
    `depth` (screen vector for the whole length).  (x, y) is the lower left
    corner of the near end face, w x h its size.  Top and right side show."""
    a = (x, y - h)       # near top left
    b = (x + w, y - h)   # near top right
    c = (x + w, y)       # near bottom right
    top = [obl(a, t0, depth), obl(b, t0, depth), obl(b, t1, depth), obl(a, t1, depth)]
    side = [obl(c, t0, depth), obl(b, t0, depth), obl(b, t1, depth), obl(c, t1, depth)]
    front = [obl((x, y), t0, depth), obl(c, t0, depth), obl(b, t0, depth), obl(a, t0, depth)]
    out = P.polygon(side, fill=P.darker(colour, 0.3), stroke_width=P.LW_DETAIL)
    out += P.polygon(top, fill=P.lighter(colour, 0.22), stroke_width=P.LW_DETAIL)
    if end_face:
        out += P.polygon(front, fill=colour, stroke_width=P.LW_DETAIL)
        # a shine along the upper edge of the end face
        out += P.line(front[3][0] + 8, front[3][1] + 8, front[2][0] - 8, front[2][1] + 8,
                      stroke='#fff', stroke_width=4, stroke_opacity=0.4)
    return P._part(out)


def needle(cx, cy, half_len, half_w, angle=0):
    """Magnetic needle: a rhombus, north half blue, south half red, pivot in the middle."""
    hl, hw = half_len, half_w
    out = P.polygon([(0, -hl), (hw, 0), (-hw, 0)], fill=P.N_COLOUR, stroke='none')
    out += P.polygon([(0, hl), (hw, 0), (-hw, 0)], fill=P.S_COLOUR, stroke='none')
    out += P.polygon([(0, -hl + 12), (-hw + 7, 0), (-3, 0)], fill='#fff', stroke='none', fill_opacity=0.3)
    out += P.polygon([(0, hl - 12), (-hw + 7, 0), (-3, 0)], fill='#fff', stroke='none', fill_opacity=0.2)
    out += P.line(-hw, 0, hw, 0, stroke_width=P.LW_DETAIL)
    out += P.polygon([(0, -hl), (hw, 0), (0, hl), (-hw, 0)], fill='none')
    out += P.circle(0, 0, 6, fill='#f0f0f0', stroke_width=3)
    return P.g(out, transform='translate(%s,%s) rotate(%s)' % (P.f(cx), P.f(cy), P.f(angle)))


def needle_stand(cx, cy, base_y, w=90):
    """A thin pin from a round foot up to the needle's pivot at (cx, cy)."""
    out = P.shadow(cx, base_y + 4, w * 0.6, 7)
    out += P.rect(cx - 4, cy, 8, base_y - cy - 10, rx=3, fill='#8e98a2', stroke_width=3)
    out += P.path('M%s,%s Q%s,%s %s,%s H%s Q%s,%s %s,%s Z' % (
        P.f(cx - w / 2), P.f(base_y), P.f(cx - w / 2 + 6), P.f(base_y - 18), P.f(cx - 12), P.f(base_y - 18),
        P.f(cx + 12), P.f(cx + w / 2 - 6), P.f(base_y - 18), P.f(cx + w / 2), P.f(base_y)),
        fill=P.lin_grad([(0, '#9aa4ae'), (1, '#6a747e')], 0, 0, 0, 1))
    return P._part(out)


def post(x, y, sign=None, side='left', size=40, colour=P.STEEL):
    """Binding post seen from the front: a knurled cap on a dark base; the
    wire meets it at (x, y).  An optional '+' or '−' stands beside it."""
    out = P.rect(x - 15, y + 2, 30, 16, rx=4, fill='#4a4f56', stroke_width=3)
    out += P.rect(x - 12, y - 16, 24, 20, rx=5, fill=colour, stroke_width=3)
    for k in (-5, 0, 5):
        out += P.line(x + k, y - 13, x + k, y + 1, stroke='#6f7a86', stroke_width=2)
    if sign:   # on a white disc, so that the mark stays legible on any ground
        sx = x - 38 if side == 'left' else x + 38
        sy = y + 4
        out += P.circle(sx, sy, size * 0.5, fill='#fff', stroke_width=3)
        out += P.text(sx, sy + size * 0.33, sign, size, 'sans-bold', P.INK)
    return P._part(out)


def dividers(x, y, s=1.0, angle=0, spread=22, length=120):
    """Drawing compasses: a knurled handle and hinge at (x, y), two steel legs
    opening downwards (before rotation) with sharp points."""
    out = ''
    tips = []
    for sgn in (-1, 1):
        a = math.radians(sgn * spread / 2)
        ex, ey = math.sin(a) * length, math.cos(a) * length
        nx, ny = math.cos(a) * 7, -math.sin(a) * 7
        leg = [(-nx * 0.8 + sgn * 4, -ny * 0.8 + 6), (nx * 0.8 + sgn * 4, ny * 0.8 + 6),
               (ex + nx * 0.5, ey + ny * 0.5 - 12), (ex, ey), (ex - nx * 0.5, ey - ny * 0.5 - 12)]
        out += P.polygon(leg, fill=P.lin_grad([(0, '#eef2f5'), (1, '#8c98a4')], 0, 0, 1, 0), stroke_width=3)
        tips.append((ex, ey))
    out += P.circle(0, 4, 13, fill='#c9d1d8', stroke_width=3)
    out += P.circle(0, 4, 4, fill=P.INK, stroke='none')
    out += P.rect(-6, -34, 12, 26, rx=4, fill='#5a6470', stroke_width=3)
    for k in range(3):
        out += P.line(-6, -28 + k * 7, 6, -28 + k * 7, stroke='#9aa4ae', stroke_width=2)
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def w(px, py):
        return (x + s * (px * ca - py * sa), y + s * (px * sa + py * ca))
    return P._part(P.g(out, transform='translate(%s,%s) rotate(%s) scale(%s)' % (
        P.f(x), P.f(y), P.f(angle), P.f(s))), {'tips': [w(*t) for t in tips], 'top': w(0, -34)})


def callout(cx, cy, r, fx, fy, fw, fh, fill='#fbfaf6'):
    """A magnifier circle at (cx, cy) joined to the box (fx, fy, fw, fh) it
    enlarges by two tangent-ish lines; returns (underlay, ring) so that the
    content can be drawn between them, clipped with P.clip to .pts['clip']."""
    bx, by = fx + fw / 2, fy + fh / 2
    ang = math.atan2(cy - by, cx - bx)
    nx, ny = -math.sin(ang), math.cos(ang)
    lines = ''
    for sgn in (-1, 1):
        lines += P.line(bx + sgn * nx * fw * 0.45, by + sgn * ny * fh * 0.45,
                        cx + sgn * nx * r, cy + sgn * ny * r, stroke=P.INK, stroke_width=3,
                        stroke_dasharray='10 8')
    under = lines + P.rect(fx, fy, fw, fh, rx=8, fill='none', stroke=P.INK, stroke_width=3,
                           stroke_dasharray='10 8')
    under += P.circle(cx, cy, r, fill=fill, stroke='none')
    ring = P.circle(cx, cy, r, fill='none', stroke=P.INK, stroke_width=14)
    ring += P.circle(cx, cy, r, fill='none', stroke='#9aa4ae', stroke_width=7)
    clip_d = 'M%s,%s A%s,%s 0 1 0 %s,%s A%s,%s 0 1 0 %s,%s Z' % (
        P.f(cx - r), P.f(cy), P.f(r), P.f(r), P.f(cx + r), P.f(cy), P.f(r), P.f(r), P.f(cx - r), P.f(cy))
    return P._part(under, {'clip': clip_d}), P._part(ring)


def tail_gap(bubble_xy, mouth, head, rx, ry, margin=6):
    """How far short of the mouth a bubble's tail must stop so that it ends at
    the outline of the head (an ellipse rx x ry round `head`) instead of
    running across the face; bubble_xy is where the tail leaves the bubble."""
    bx, by = bubble_xy
    mx, my = mouth
    L = math.hypot(mx - bx, my - by) or 1
    ux, uy = (mx - bx) / L, (my - by) / L
    # walk from the bubble towards the mouth until inside the enlarged ellipse
    for k in range(int(L)):
        px, py = bx + ux * k, by + uy * k
        if ((px - head[0]) / (rx + margin)) ** 2 + ((py - head[1]) / (ry + margin)) ** 2 <= 1:
            return L - k
    return 4


def dial_meter(x, y, w, h, labels, unit, value=0.5, span=96, case='#46566e'):
    """A box-shaped pointer instrument: (x, y) top left; a white window with an
    arc scale carrying `labels` evenly, `unit` under the arc, the pointer at
    `value` (0..1 of the scale).  .pts: window box, pivot."""
    out = P.shadow(x + w / 2, y + h + 6, w * 0.55, 10)
    out += P.rect(x, y, w, h, rx=22, fill=P.lin_grad([(0, P.lighter(case, 0.18)), (1, P.darker(case, 0.12))]))
    wx, wy, ww, wh = x + 20, y + 20, w - 40, h * 0.72
    out += P.rect(wx, wy, ww, wh, rx=12, fill='#fbfaf4', stroke_width=P.LW_DETAIL)
    px, py = x + w / 2, wy + wh - 16            # pivot
    rs = min(ww * 0.5, wh) * 0.72
    a0, a1 = -span / 2, span / 2

    def at(a, r):
        a = math.radians(a)
        return px + r * math.sin(a), py - r * math.cos(a)
    s0, s1 = at(a0, rs), at(a1, rs)
    out += P.path('M%s,%s A%s,%s 0 0 1 %s,%s' % (P.f(s0[0]), P.f(s0[1]), P.f(rs), P.f(rs), P.f(s1[0]), P.f(s1[1])),
                  stroke_width=3)
    n = (len(labels) - 1) * 5
    for i in range(n + 1):
        a = a0 + (a1 - a0) * i / n
        big = i % 5 == 0
        p0, p1 = at(a, rs), at(a, rs - (14 if big else 8))
        out += P.line(p0[0], p0[1], p1[0], p1[1], stroke_width=3 if big else 2.5)
    fs = 34
    for i, lab in enumerate(labels):
        a = a0 + (a1 - a0) * i / (len(labels) - 1)
        if abs(a) < 40:
            lx, ly = at(a, rs + 26)
            out += P.text(lx, ly + fs * 0.36, lab, fs, 'sans-bold', P.INK)
        else:
            # a steep end: the label stands below the scale's end, clear of
            # its end tick and inside the window
            tw = P.text_width(lab, fs, 'sans-bold')
            ex, ey = at(a, rs)
            lx = ex + (1 if a > 0 else -1) * (4 + tw / 2)
            out += P.text(lx, ey + 6 + fs * 0.72, lab, fs, 'sans-bold', P.INK)
    out += P.text(px - rs * 0.42, py - 4, unit, 46, 'serif-bold', P.INK)
    a = a0 + (a1 - a0) * value
    tip = at(a, rs - 4)
    out += P.line(px, py, tip[0], tip[1], stroke=P.RED, stroke_width=4.5)
    out += P.circle(px, py, 8, fill=P.INK, stroke='none')
    # terminals on the lower edge of the case
    for sgn in (-1, 1):
        out += P.circle(x + w / 2 + sgn * w * 0.3, y + h - 20, 11, fill=P.STEEL, stroke_width=3)
    return P._part(out, {'window': (wx, wy, ww, wh), 'pivot': (px, py)})
