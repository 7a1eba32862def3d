# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Extra parts for the hard-level question pictures (25 to 29).

Same ink, line widths and conventions as parts.py; scenes import it as
`import kit_hard_a as K` next to `import parts as P`.

  blackboard(x, y, w, h)              green board in a wooden frame with a chalk tray
  chalk(x, y, s, size, angle)         chalk-white formula text on a board
  rod(far, near, r_far, r_near)       metal rod in perspective; the near end face shows
  field_ring(cx, cy, rx, ry, angle)   closed field line with arrowheads on its left and
                                      right sides; clockwise=True runs up on the left
  ring_arc(...)                       a piece of such a ring (to redraw it in front)
  two_line_heading(cx, y, lines)      heading ribbon holding several lines
  filings_between(...)                iron filings tracing the field of two facing poles
  card(x, y, w, h, inner, angle)      a white card showing a small drawing
  iron_core(x, y, length, r)          grey cylinder seen slightly from the side
  headphones, mixing_desk, cassette, floppy, layers_disc   (the disc-jockey scene)
"""

import math
import parts as P

CHALK = '#f4f4ec'
BOARD = '#2f5a46'
COPPER = ('#f6c08a', '#c8733a', '#8a4520')
FIELD = '#6a3fb5'


def blackboard(x, y, w, h, colour=BOARD):
    """A school board: (x, y) the outer top-left corner of the frame."""
    fr = 14
    out = P.rect(x + 6, y + 8, w, h, rx=8, fill='#000', fill_opacity=0.12, stroke='none')
    out += P.rect(x, y, w, h, rx=8, fill=P.lin_grad([(0, '#c0895a'), (1, '#8e5a32')], 0, 0, 0, 1))
    out += P.rect(x + fr, y + fr, w - 2 * fr, h - 2 * fr, rx=3,
                  fill=P.lin_grad([(0, P.lighter(colour, 0.08)), (1, P.darker(colour, 0.12))], 0, 0, 1, 1),
                  stroke_width=P.LW_DETAIL)
    # faint smudges of wiped chalk keep the board from looking flat
    for k, (dx, dy, rw) in enumerate(((0.22, 0.3, 0.2), (0.66, 0.62, 0.26), (0.45, 0.85, 0.18))):
        out += P.ellipse(x + w * dx, y + h * dy, w * rw, h * 0.07, fill='#ffffff', fill_opacity=0.05,
                         stroke='none')
    # the chalk tray along the bottom edge
    out += P.rect(x + w * 0.1, y + h - 4, w * 0.8, 12, rx=4, fill='#8e5a32', stroke_width=P.LW_DETAIL)
    out += P.rect(x + w * 0.18, y + h - 10, 26, 8, rx=3, fill=CHALK, stroke_width=2.5)
    return P._part(out, box=(x + fr, y + fr, x + w - fr, y + h - fr))


def chalk(x, y, s, size=30, angle=0, opacity=0.85):
    """Formula text written in chalk. s is a string, or a list of pieces in
    which ('sub', text) is set as a real subscript: smaller and lowered."""
    if isinstance(s, str):
        t = P.text(0, 0, s, size, 'serif-bold-italic', CHALK, anchor='start', fill_opacity=opacity)
    else:
        body, low = '', False
        for piece in s:
            sub = isinstance(piece, tuple)
            text = P.esc(piece[1] if sub else piece)
            shift = (size * 0.25 if sub else 0) - (size * 0.25 if low else 0)
            attrs = (' dy="%s"' % P.f(shift) if shift else '') + (' font-size="%s"' % P.f(size * 0.65) if sub else '')
            body += '<tspan%s>%s</tspan>' % (attrs, text) if attrs else text
            low = sub
        t = P.text(0, 0, '\x00', size, 'serif-bold-italic', CHALK, anchor='start', fill_opacity=opacity)
        t = t.replace('\x00', body)
    return P.g(t, transform='translate(%s,%s) rotate(%s)' % (P.f(x), P.f(y), P.f(angle)))


def _unit(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    L = math.hypot(dx, dy) or 1
    return dx / L, dy / L, L


def rod(far, near, r_far, r_near, metal=COPPER, face=0.5):
    """A round rod running from a far end (thin) to a near end (thick) whose end face shows.

    face: the end face's depth as a share of its radius (how much of it the viewer sees).
    .pts: far, near, and at(t) is not offered; use rod_point()."""
    ux, uy, L = _unit(far, near)
    nx, ny = -uy, ux
    light, mid, dark = metal
    fa = (far[0] + nx * r_far, far[1] + ny * r_far)
    fb = (far[0] - nx * r_far, far[1] - ny * r_far)
    na = (near[0] + nx * r_near, near[1] + ny * r_near)
    nb = (near[0] - nx * r_near, near[1] - ny * r_near)
    ang = math.degrees(math.atan2(uy, ux))
    body = 'M%s,%s L%s,%s L%s,%s L%s,%s Z' % (P.f(fa[0]), P.f(fa[1]), P.f(na[0]), P.f(na[1]),
                                               P.f(nb[0]), P.f(nb[1]), P.f(fb[0]), P.f(fb[1]))
    # the gradient runs across the rod: lit on the upper side, shaded on the lower
    gx1, gy1 = 0.5 - nx * 0.5, 0.5 - ny * 0.5
    grad = P.lin_grad([(0, dark), (0.35, mid), (0.7, light), (1, mid)], 0.5 + nx * 0.5, 0.5 + ny * 0.5, gx1, gy1)
    out = P.ellipse(far[0], far[1], r_far * face, r_far, fill=mid, stroke_width=P.LW_DETAIL,
                    transform='rotate(%s %s %s)' % (P.f(ang), P.f(far[0]), P.f(far[1])))
    out += P.path(body, fill=grad, stroke='none')
    out += P.line(fa[0], fa[1], na[0], na[1])
    out += P.line(fb[0], fb[1], nb[0], nb[1])
    # a thin highlight streak along the lit side
    hl_a = (far[0] - nx * r_far * 0.45, far[1] - ny * r_far * 0.45)
    hl_b = (near[0] - nx * r_near * 0.45, near[1] - ny * r_near * 0.45)
    out += P.line(hl_a[0] + ux * 10, hl_a[1] + uy * 10, hl_b[0] - ux * 20, hl_b[1] - uy * 20,
                  stroke='#fff', stroke_width=max(3, r_near * 0.14), stroke_opacity=0.45)
    # the near end face, a disc seen at a slant
    out += P.ellipse(near[0], near[1], r_near * face, r_near,
                     fill=P.rad_grad([(0, light), (1, mid)], 0.4, 0.35, 0.8),
                     transform='rotate(%s %s %s)' % (P.f(ang), P.f(near[0]), P.f(near[1])))
    out += P.ellipse(near[0] - nx * r_near * 0.2, near[1] - ny * r_near * 0.2, r_near * face * 0.4,
                     r_near * 0.35, fill='#fff', fill_opacity=0.35, stroke='none',
                     transform='rotate(%s %s %s)' % (P.f(ang), P.f(near[0]), P.f(near[1])))
    return P._part(out, {'far': far, 'near': near})


def rod_point(far, near, t):
    return (far[0] + (near[0] - far[0]) * t, far[1] + (near[1] - far[1]) * t)


def _ellipse_pt(cx, cy, rx, ry, angle, t):
    a = math.radians(angle)
    x, y = rx * math.cos(t), ry * math.sin(t)
    return (cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a))


def ring_arc(cx, cy, rx, ry, angle, t0, t1, colour=FIELD, w=5, n=40, overdraw=0.0):
    """Part of an ellipse between parameters t0..t1 (radians, y down: t grows
    clockwise), with a white edge. overdraw (radians) carries the coloured
    line on beyond the white edge at both ends: an arc drawn again over its
    own ring then leaves no white tick across the ring where it ends."""
    def d_of(a, b):
        return P.d_poly([_ellipse_pt(cx, cy, rx, ry, angle, a + (b - a) * i / n) for i in range(n + 1)], close=False)
    return P._part(P.path(d_of(t0, t1), stroke='#fff', stroke_width=w + 5, stroke_opacity=0.9)
                   + P.path(d_of(t0 - overdraw, t1 + overdraw), stroke=colour, stroke_width=w))


def _arrowhead(x, y, dx, dy, size, colour):
    L = math.hypot(dx, dy) or 1
    ux, uy = dx / L, dy / L
    nx, ny = -uy, ux
    tip = (x + ux * size * 0.6, y + uy * size * 0.6)
    b1 = (x - ux * size * 0.6 + nx * size * 0.55, y - uy * size * 0.6 + ny * size * 0.55)
    b2 = (x - ux * size * 0.6 - nx * size * 0.55, y - uy * size * 0.6 - ny * size * 0.55)
    return P.polygon([tip, b1, b2], fill=colour, stroke=P.INK, stroke_width=2.5)


def field_ring(cx, cy, rx, ry, angle=0, clockwise=True, colour=FIELD, w=5, head=24):
    """A closed field line; arrowheads at its leftmost and rightmost points.

    clockwise (as the viewer sees it, y down): up on the left side, down on the right."""
    out = ring_arc(cx, cy, rx, ry, angle, 0, 2 * math.pi, colour, w, n=120)
    # the leftmost / rightmost points of the rotated ellipse
    a = math.radians(angle)
    tx = math.atan2(-ry * math.sin(a), rx * math.cos(a))
    for t in (tx, tx + math.pi):
        x, y = _ellipse_pt(cx, cy, rx, ry, angle, t)
        eps = 0.01
        x2, y2 = _ellipse_pt(cx, cy, rx, ry, angle, t + eps)
        dx, dy = x2 - x, y2 - y        # direction of growing t: clockwise on screen
        if not clockwise:
            dx, dy = -dx, -dy
        out += _arrowhead(x, y, dx, dy, head, colour)
    return P._part(out)


def two_line_heading(cx, y, lines, size=38, fill=P.INK, ribbon='#fff8e0'):
    """Heading ribbon with several centred lines; y is the first baseline."""
    lh = size * 1.18
    w = max(P.text_width(s, size) for s in lines) + 44
    h = size * 0.36 + lh * (len(lines) - 1) + size * 1.0
    out = P.rect(cx - w / 2, y - size * 0.98, w, h + 6, rx=14, fill=ribbon, stroke_width=P.LW_DETAIL)
    for i, s in enumerate(lines):
        out += P.text(cx, y + i * lh, s, size, fill=fill)
    return P._part(out, box=(cx - w / 2, y - size * 0.98, cx + w / 2, y - size * 0.98 + h + 6))


def iron_core(x, y, length, r, colour='#9aa3ad'):
    """A grey iron cylinder along x, centred on (x, y), its left end face showing a little."""
    hl = length / 2
    body = 'M%s,%s H%s A%s,%s 0 0 1 %s,%s H%s Z' % (
        P.f(x - hl), P.f(y - r), P.f(x + hl), P.f(r * 0.32), P.f(r), P.f(x + hl), P.f(y + r), P.f(x - hl))
    grad = P.lin_grad([(0, P.lighter(colour, 0.35)), (0.35, colour), (1, P.darker(colour, 0.3))], 0, 0, 0, 1)
    out = P.path(body, fill=grad)
    out += P.line(x - hl + 10, y - r * 0.55, x + hl - 6, y - r * 0.55, stroke='#fff', stroke_width=4,
                  stroke_opacity=0.5)
    out += P.ellipse(x - hl, y, r * 0.32, r, fill=P.lighter(colour, 0.15))
    return P._part(out)


def mirrored(part, cx):
    """The part mirrored about the vertical line x = cx (a helix then winds the other way)."""
    return P.g(part, transform='translate(%s,0) scale(-1,1) translate(%s,0)' % (P.f(cx), P.f(-cx)))


def pointer(x1, y1, x2, y2):
    """A teacher's wooden pointer from the hand (x1, y1) to its tip (x2, y2)."""
    out = P.line(x1, y1, x2, y2, stroke=P.INK, stroke_width=11)
    out += P.line(x1, y1, x2, y2, stroke='#c8955a', stroke_width=5)
    return P._part(out)


def _trace(charges, start, step, box, back_to, max_steps=900):
    """Follow the field of point poles from start; stop outside box or at a pole in back_to."""
    x0, y0, x1, y1 = box
    x, y = start
    pts = [(x, y)]
    for _ in range(max_steps):
        bx = by = 0.0
        for (qx, qy, q) in charges:
            dx, dy = x - qx, y - qy
            r3 = (dx * dx + dy * dy) ** 1.5 or 1e-9
            bx += q * dx / r3
            by += q * dy / r3
        L = math.hypot(bx, by) or 1e-9
        x += step * bx / L
        y += step * by / L
        pts.append((x, y))
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            break
        if any(math.hypot(x - qx, y - qy) < step * 1.5 for qx, qy in back_to):
            break
    return pts


def _dashes(pts, every=13, dash=8, colour='#3a3430', w=3.5):
    """Iron filings: short strokes laid along a traced line."""
    out = []
    acc = every / 2
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        seg = math.hypot(bx - ax, by - ay)
        while acc <= seg and seg > 0:
            t = acc / seg
            x, y = ax + (bx - ax) * t, ay + (by - ay) * t
            ux, uy = (bx - ax) / seg, (by - ay) / seg
            out.append('M%s,%s L%s,%s' % (P.f(x - ux * dash / 2), P.f(y - uy * dash / 2),
                                          P.f(x + ux * dash / 2), P.f(y + uy * dash / 2)))
            acc += every
        acc -= seg
    return P.path(' '.join(out), stroke=colour, stroke_width=w) if out else ''


def like_poles(cx, cy, w, h, pole='N', mag_len=118, mag_w=44, gap=120, lines=14, spread=130,
               face_lines=(-0.3, -0.1, 0.1, 0.3), arrow_lines=(4, 9)):
    """Two bar magnets on one line, like poles facing across a gap, with iron filings.

    pole 'N': the facing ends are north (blue) and the filings' arrows leave them;
    'S': the facing ends are south (red) and the arrows enter them.  The field is
    traced from point poles at the magnets' ends; everything stays inside w x h."""
    inner, outer = gap / 2, gap / 2 + mag_len
    # the lines are traced as for north poles facing; for south poles only the arrows turn round
    charges = [(-inner + 6, 0, 1), (inner - 6, 0, 1), (-outer + 6, 0, -1), (outer - 6, 0, -1)]
    sinks = [(-outer + 6, 0), (outer - 6, 0)]
    box = (-w / 2, -h / 2, w / 2, h / 2)
    out = ''
    arrows = ''
    for side in (-1, 1):
        qx = side * (inner - 6)
        # Start points: fanning round the pole close to it, centred on the
        # gap, and a few more across the facing end itself, where the field
        # is strongest, so the filings fill the space in front of it too.
        starts = []
        for i in range(lines):
            a = math.radians(-spread + 2 * spread * (i + 0.5) / lines)
            starts.append((qx - side * 14 * math.cos(a), 14 * math.sin(a)))
        for fy in face_lines:
            starts.append((qx - side * 8, fy * mag_w))
        for i, (sx, sy) in enumerate(starts):
            pts = _trace(charges, (sx, sy), 3.0, box, sinks)
            out += _dashes(pts)
            if i in arrow_lines and len(pts) > 30:
                k = 14
                (ax, ay), (bx, by) = pts[k], pts[k + 2]
                if pole == 'S':
                    ax, ay, bx, by = bx, by, ax, ay
                arrows += _arrowhead((ax + bx) / 2, (ay + by) / 2, bx - ax, by - ay, 22, P.INK)
    # the magnets: facing halves in the pole's colour, outer halves the other
    face_c, back_c = (P.N_COLOUR, P.S_COLOUR) if pole == 'N' else (P.S_COLOUR, P.N_COLOUR)
    mags = P.bar_magnet(-(inner + mag_len / 2), 0, mag_len, mag_w, first=back_c, second=face_c)
    mags += P.bar_magnet(inner + mag_len / 2, 0, mag_len, mag_w, first=face_c, second=back_c)
    clip_d = 'M%s,%s H%s V%s H%s Z' % (P.f(-w / 2), P.f(-h / 2), P.f(w / 2), P.f(h / 2), P.f(-w / 2))
    body = P.clip(out + mags + arrows, clip_d)
    return P.g(body, transform='translate(%s,%s)' % (P.f(cx), P.f(cy)))


def card(x, y, w, h, inner, angle=0):
    """A white card centred on (x, y) showing `inner` (drawn about the origin)."""
    out = P.rect(-w / 2 + 4, -h / 2 + 6, w, h, rx=8, fill='#000', fill_opacity=0.15, stroke='none')
    out += P.rect(-w / 2, -h / 2, w, h, rx=8, fill='#ffffff')
    out += inner
    return P.g(out, transform='translate(%s,%s) rotate(%s)' % (P.f(x), P.f(y), P.f(angle)))


def tail_short(cx, cy, w, h, mouth, stop=78, radius=24):
    """A tail point for P.bubble(..., gap=0) on a bubble above the speaker: the wedge
    still aims at the mouth but ends `stop` px short of it, above the head, so it does
    not cover the face.  Follows the bubble's own rule for where the wedge's base sits."""
    x0, x1, y1 = cx - w / 2, cx + w / 2, cy + h / 2
    tx, ty = mouth
    bx = max(x0 + radius + 22, min(x1 - radius - 22, tx + (cx - tx) * 0.35))
    ux, uy, L = _unit((bx, y1), mouth)
    return (tx - ux * stop, ty - uy * stop)


# ------------------------------------------------------ the disc-jockey scene

def headphones(head, scale=1.0, colour='#2e2e3a', cup='#e0483a'):
    """Headphones over a figure's head; head = figure.pts['head'] (man sized 37 x 41)."""
    hx, hy = head
    rx, ry = 37 * scale, 41 * scale
    band = 'M%s,%s C%s,%s %s,%s %s,%s' % (P.f(hx - rx - 6), P.f(hy - 2), P.f(hx - rx - 8), P.f(hy - ry - 34),
                                          P.f(hx + rx + 8), P.f(hy - ry - 34), P.f(hx + rx + 6), P.f(hy - 2))
    out = P.path(band, stroke=P.INK, stroke_width=15) + P.path(band, stroke=colour, stroke_width=8)
    for sgn in (-1, 1):
        cx = hx + sgn * (rx + 4)
        out += P.rect(cx - 11, hy - 24, 22, 44, rx=10, fill=cup)
        out += P.rect(cx - 6 + sgn * 4, hy - 16, 6, 28, rx=3, fill='#fff', fill_opacity=0.35, stroke='none')
    return P._part(out)


def mixing_desk(x, y, w, h, top=34):
    """A console seen from the front and a little above: (x, y) the back edge's left end.

    Two turntables at the ends and a mixer with faders and knobs between them."""
    out = P.shadow(x + w / 2, y + top + h, w * 0.52, 10)
    # top surface (a slanted band) and the front panel
    surf = 'M%s,%s H%s L%s,%s H%s Z' % (P.f(x + 10), P.f(y), P.f(x + w - 10), P.f(x + w), P.f(y + top), P.f(x))
    out += P.path(surf, fill='#4a4658')
    out += P.shaded('M%s,%s H%s V%s H%s Z' % (P.f(x), P.f(y + top), P.f(x + w), P.f(y + top + h), P.f(x)),
                    '#34313f', 'M%s,%s h%s v%s h-%s Z' % (P.f(x + w * 0.6), P.f(y + top - 4), P.f(w), P.f(h + 10),
                                                           P.f(w)), shade=0.18)
    # a row of lights along the front
    for k in range(9):
        lx = x + 30 + k * (w - 60) / 8
        out += P.circle(lx, y + top + 18, 5, fill=('#5ad0f0', '#f0d050', '#f07ab0')[k % 3], stroke_width=2.5)
    # turntables on the top
    for tx in (x + 62, x + w - 62):
        out += P.ellipse(tx, y + top / 2, 46, 14, fill='#1e1c24', stroke_width=P.LW_DETAIL)
        out += P.ellipse(tx, y + top / 2, 16, 5, fill='#e0483a', stroke_width=2.5)
    # the mixer: faders and knobs
    mx0, mx1 = x + 118, x + w - 118
    for k in range(3):
        fx = mx0 + 12 + k * (mx1 - mx0 - 24) / 2
        out += P.line(fx - 4, y + 8, fx + 4, y + top - 8, stroke='#1e1c24', stroke_width=4)
        out += P.rect(fx - 7, y + 10 + 6 * k, 14, 8, rx=2, fill='#e8e8ee', stroke_width=2.5)
    return P._part(out)


def cassette(x, y, w=200, h=118):
    """A video cassette seen from above, centred on (x, y): a wide black shell,
    a broad window onto two big, widely spaced tape packs on spoked white
    hubs, and the hinged flap along its front edge."""
    out = P.rect(x - w / 2 + 5, y - h / 2 + 7, w, h, rx=6, fill='#000', fill_opacity=0.15, stroke='none')
    out += P.shaded('M%s,%s H%s V%s H%s Z' % (P.f(x - w / 2), P.f(y - h / 2), P.f(x + w / 2), P.f(y + h / 2),
                                             P.f(x - w / 2)), '#2a2830',
                    'M%s,%s h%s v%s h-%s Z' % (P.f(x - w / 2), P.f(y + h * 0.25), P.f(w), P.f(h), P.f(w)))
    # the flap along the front edge, with its grip ridges
    fy = y + h / 2 - 22
    out += P.rect(x - w / 2, fy, w, 22, rx=4, fill='#3a3842', stroke_width=P.LW_DETAIL)
    for k in range(7):
        rx_ = x - w * 0.3 + k * w * 0.1
        out += P.line(rx_, fy + 6, rx_, fy + 16, stroke='#55525e', stroke_width=3)
    # the window, the width of the shell
    wy0, wy1 = y - h / 2 + 10, fy - 6
    out += P.rect(x - w * 0.44, wy0, w * 0.88, wy1 - wy0, rx=8, fill='#6a6676', stroke_width=P.LW_DETAIL)
    r_pack = min(w * 0.2, (wy1 - wy0) * 0.46)
    for sgn, pack in ((-1, 1.0), (1, 0.7)):
        cx, cy = x + sgn * w * 0.22, (wy0 + wy1) / 2
        out += P.circle(cx, cy, r_pack * pack, fill='#4a3224', stroke_width=2.5)
        out += P.circle(cx, cy, r_pack * 0.45, fill='#f0f0f0', stroke_width=2.5)
        for k in range(6):
            a = math.pi * k / 3
            out += P.line(cx + r_pack * 0.12 * math.cos(a), cy + r_pack * 0.12 * math.sin(a),
                          cx + r_pack * 0.4 * math.cos(a), cy + r_pack * 0.4 * math.sin(a),
                          stroke='#8a8a92', stroke_width=2.5)
    out += P.rect(x - w / 2 + 10, y - h / 2 + 3, w - 20, 3, fill='#fff', fill_opacity=0.25, stroke='none')
    return P._part(out)


def floppy(x, y, s=132, colour='#2f5fb0'):
    """A floppy disk centred on (x, y): metal shutter on top, blank label below."""
    h = s / 2
    body = 'M%s,%s H%s L%s,%s V%s H%s Z' % (P.f(x - h), P.f(y - h), P.f(x + h - 16), P.f(x + h), P.f(y - h + 16),
                                           P.f(y + h), P.f(x - h))
    out = P.path(body, fill='#000', fill_opacity=0.15, stroke='none', transform='translate(5,7)')
    out += P.shaded(body, colour, 'M%s,%s h%s v%s h-%s Z' % (P.f(x + 6), P.f(y - h - 4), P.f(s), P.f(s + 8), P.f(s)))
    out += P.rect(x - s * 0.24, y - h, s * 0.5, s * 0.36, rx=3,
                  fill=P.lin_grad([(0, '#eef2f5'), (1, '#9aa6b0')], 0, 0, 1, 1), stroke_width=P.LW_DETAIL)
    out += P.rect(x + s * 0.06, y - h + 8, s * 0.1, s * 0.2, rx=2, fill='#3a3f48', stroke='none')
    out += P.rect(x - s * 0.36, y - s * 0.02, s * 0.72, s * 0.46, rx=4, fill='#f6f4ec', stroke_width=P.LW_DETAIL)
    for k in range(3):
        ly = y + s * 0.08 + k * s * 0.11
        out += P.line(x - s * 0.28, ly, x + s * 0.28, ly, stroke='#9ab0d0', stroke_width=2.5)
    return P._part(out)


def layers_disc(cx, cy, r, top_label, bottom_label, split=-0.12):
    """A round magnified cut: a brown working layer over a turquoise base, each labelled.

    split: where the layers meet, as a share of r below (+) or above (-) the centre."""
    ys = cy + r * split
    circ = 'M%s,%s A%s,%s 0 1 0 %s,%s A%s,%s 0 1 0 %s,%s Z' % (
        P.f(cx - r), P.f(cy), P.f(r), P.f(r), P.f(cx + r), P.f(cy), P.f(r), P.f(r), P.f(cx - r), P.f(cy))
    brown, turq = '#7a4a2a', '#3cc2c0'
    inner = P.rect(cx - r, cy - r, 2 * r, ys - (cy - r), fill=brown, stroke='none')
    inner += P.rect(cx - r, ys, 2 * r, cy + r - ys, fill=turq, stroke='none')
    # magnetic grains in the working layer
    import random
    rnd = random.Random(29)
    grains = ''
    for _ in range(70):
        gx, gy = rnd.uniform(cx - r, cx + r), rnd.uniform(cy - r, ys - 6)
        grains += P.ellipse(gx, gy, 6, 2.5, fill='#4e2c16', stroke='none',
                            transform='rotate(%d %s %s)' % (rnd.randint(-20, 20), P.f(gx), P.f(gy)))
    inner += grains
    inner += P.rect(cx - r, ys - 3, 2 * r, 6, fill='#000', fill_opacity=0.2, stroke='none')
    inner += P.line(cx - r, ys, cx + r, ys, stroke_width=P.LW_DETAIL)
    out = P.circle(cx + 5, cy + 7, r, fill='#000', fill_opacity=0.15, stroke='none')
    out += P.clip(inner, circ)
    out += P.path(circ, fill='none', stroke='#fff', stroke_width=14)
    out += P.path(circ, fill='none', stroke=P.INK, stroke_width=P.LW + 1)
    top_y = ys - 20
    bot_y = ys + (cy + r - ys) * 0.5
    out += P.text(cx, top_y, top_label, 34, 'serif-bold', '#ffffff', stroke=P.INK, stroke_width=7)
    out += P.text(cx, bot_y + 12, bottom_label, 34, 'serif-bold', P.INK)
    return P._part(out)
