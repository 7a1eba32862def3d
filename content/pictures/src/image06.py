# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Simple 2: the experiment with a current-carrying wire over a magnetic needle."""
import parts as P

WIDTH, HEIGHT = 710, 662


def shovel(x, top, ground):
    out = P.rect(x - 6, top + 10, 12, ground - top - 70, rx=5, fill=P.lin_grad([(0, '#e0b074'), (1, '#a8743e')], 0, 0, 1, 0))
    out += P.rect(x - 20, top, 40, 14, rx=7, fill='#3a3a3a')
    blade = 'M%d,%d H%d L%d,%d Q%d,%d %d,%d Q%d,%d %d,%d Z' % (
        x - 26, ground - 64, x + 26, x + 28, ground - 14, x + 4, ground + 2, x, ground + 2,
        x - 4, ground + 2, x - 28, ground - 14)
    out += P.shaded(blade, P.lin_grad([(0, '#dfe5ea'), (1, '#8e99a4')], 0, 0, 1, 1), 'M%d,%d h60 v90 h-60Z' % (x + 4, ground - 80))
    out += P.rect(x - 10, ground - 74, 20, 16, rx=3, fill='#8e99a4', stroke_width=3)
    return out


def needle(cx, cy, hw, hh):
    """Magnetic needle: an upright rhombus, north (blue) half up, south (red) half down."""
    out = P.polygon([(cx - 30, cy + hh + 40), (cx + 30, cy + hh + 40), (cx, cy + 8)], fill='#9aa4ae')
    out += P.rect(cx - 44, cy + hh + 34, 88, 14, rx=6, fill='#7a848e')
    out += P.polygon([(cx, cy - hh), (cx + hw, cy), (cx - hw, cy)], fill=P.N_COLOUR, stroke='none')
    out += P.polygon([(cx, cy + hh), (cx + hw, cy), (cx - hw, cy)], fill=P.S_COLOUR, stroke='none')
    out += P.polygon([(cx, cy - hh + 12), (cx - hw + 8, cy), (cx - 4, cy)], fill='#fff', stroke='none', fill_opacity=0.3)
    out += P.line(cx - hw, cy, cx + hw, cy, stroke_width=P.LW_DETAIL)
    out += P.polygon([(cx, cy - hh), (cx + hw, cy), (cx, cy + hh), (cx - hw, cy)], fill='none')
    out += P.circle(cx, cy, 6, fill='#f0f0f0', stroke_width=3)
    return out


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'paper'))
    doc.add(P.heading(355, 62, 'Кто первый провел опыт?', size=42))
    # the circuit diagram on a sheet
    doc.add(P.rect(28, 104, 654, 226, rx=18, fill='#ffffff', stroke_width=P.LW_DETAIL))
    L, R, T, B = 62, 404, 150, 280
    lw = 5
    # conductor (the top side) in green; the rest as ink lines
    doc.add(P.line(L, T, L + 40, T, stroke_width=lw), P.line(R - 40, T, R, T, stroke_width=lw))
    doc.add(P.line(L, T, L, B, stroke_width=lw), P.line(R, T, R, B, stroke_width=lw))
    doc.add(P.line(L + 40, T, R - 40, T, stroke=P.INK, stroke_width=18),
            P.line(L + 40, T, R - 40, T, stroke=P.GREEN, stroke_width=10))
    cell = P.cell_symbol(120, B, plus=True, lead=26)
    rh = P.rheostat_symbol(232, B, 84, 28, slider=0.65)
    doc.add(P.line(L, B, cell.pts['left'][0], B, stroke_width=lw), cell)
    doc.add(P.line(cell.pts['right'][0], B, rh.pts['left'][0], B, stroke_width=lw), rh)
    sl = rh.pts['slider']
    # the slider's lead joins the wire from the cell, before the rheostat
    jx = (cell.pts['right'][0] + rh.pts['left'][0]) / 2
    doc.add(P.line(sl[0], sl[1], jx, sl[1], stroke_width=lw),
            P.line(jx, sl[1], jx, B, stroke_width=lw),
            P.circle(jx, B, 6, fill=P.INK, stroke='none'))
    doc.add(P.line(rh.pts['right'][0], B, 300, B, stroke_width=lw))
    doc.add(P.key_symbol(300, B, 376, open=True))
    doc.add(P.line(376, B, R, B, stroke_width=lw))
    for x, y in ((L, T), (R, T), (L, B), (R, B)):
        doc.add(P.circle(x, y, 3, fill=P.INK, stroke='none'))
    # the needle, and two arrows from the conductor to it
    nx, ny = 574, 204
    doc.add(P.arrow(300, T + 14, nx - 48, ny - 44, colour=P.ORANGE, w=8, head=22))
    doc.add(P.arrow(340, T + 14, nx - 48, ny + 14, colour=P.ORANGE, w=8, head=22))
    doc.add(needle(nx, ny, 24, 62))
    # the worker with the shovel
    fx, fy, s = 606, 634, 0.93
    pose = {'right': ((30, 40), (30, -6)), 'left': 'hip', 'legs': 'stand'}
    pts = P.figure_points(fx, fy, s, 'man', pose=pose, facing=-0.5)
    gx, gy = pts['hand_right']
    doc.add(P.figure(fx, fy, s, 'man', pose=pose, facing=-0.5, gaze=(-1, 0), mouth='open', hat='cap',
                     outfit='worker', colours={'shirt': '#7a9a5a', 'trousers': '#4a5a78', 'hat': '#3f6fb0',
                                              'hair': '#3a2a20'},
                     held=[shovel(gx, gy - 10, fy - 6)]))
    doc.add(P.bubble(262, 478, ['«… проводник с током', 'и магнитная стрелка', 'взаимодействуют…»'],
                     None, size=37, speaker=pts))
    return doc.svg()
