# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 3: two coils on one axis, in parallel on a cell through an open key.

The right coil is wound the other way round from the left one, and each coil
takes its current in at its outer end.  With the key closed both currents
circle the axis in the same sense (upwards on the visible front of every
turn), so the facing ends are opposite poles and the coils attract.
"""
import parts as P
import kit_hard_a as K

WIDTH, HEIGHT = 710, 662

# Few, thick turns with a steep slant, so that the sense of winding reads
# even at the window's size.
AXIS_Y = 122
COIL_LEN, COIL_R, TURNS, WIRE, TILT = 176, 50, 4, 10, 0.55
LEFT_X, RIGHT_X = 190, 474
LW = 5


def junction(x, y):
    return P.circle(x, y, 7, fill=P.INK, stroke='none')


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'tiles', base='#e3e9dd'))
    doc.add(P.floor(WIDTH, HEIGHT, 612, 'tiles'))
    doc.add(K.blackboard(22, 22, 666, 430))
    # the set-up, drawn on a sheet pinned to the board
    doc.add(P.rect(50, 44, 610, 300, rx=16, fill='#fffdf6', stroke_width=P.LW_DETAIL))
    for x, y in ((62, 50), (648, 50)):
        doc.add(P.rect(x - 22, y - 10, 44, 20, rx=3, fill='#f2e3a8', stroke='none', fill_opacity=0.9,
                       transform='rotate(%d %d %d)' % (-20 if x < 300 else 20, x, y)))
    core_len, core_r = COIL_LEN + 44, 26
    left = P.coil(LEFT_X, AXIS_Y, COIL_LEN, COIL_R, TURNS, colour=P.ORANGE, wire=WIRE, tilt=TILT,
                  back='#7a4a1e', core=K.iron_core(0, 0, core_len, core_r))
    # the right coil winds the other way: its mirror image (its core mirrored back, so both show
    # the same end face)
    right_raw = P.coil(RIGHT_X, AXIS_Y, COIL_LEN, COIL_R, TURNS, colour=P.ORANGE, wire=WIRE, tilt=TILT,
                       back='#7a4a1e', core=K.mirrored(K.iron_core(0, 0, core_len, core_r), 0))
    right = K.mirrored(right_raw, RIGHT_X)
    doc.add(left, right)
    l_out, l_in = left.pts['end_a'], left.pts['end_b']
    r_in = (2 * RIGHT_X - right_raw.pts['end_b'][0], right_raw.pts['end_b'][1])
    r_out = (2 * RIGHT_X - right_raw.pts['end_a'][0], right_raw.pts['end_a'][1])
    # inner ends joined to one node, outer ends to the other; the cell and the open key between them
    ny = 198
    mx = (l_in[0] + r_in[0]) / 2
    bottom = 318
    ink = dict(stroke_width=LW)
    doc.add(P.polyline([l_in, (l_in[0], ny), (r_in[0], ny), r_in], **ink))
    doc.add(P.polyline([l_out, (l_out[0], bottom), (r_out[0], bottom), r_out], **ink))
    cell_y, key_top, key_bot = 226, 254, 300
    doc.add(P.line(mx, ny, mx, cell_y - 8, **ink))
    doc.add(P.line(mx - 30, cell_y - 8, mx + 30, cell_y - 8, stroke_width=LW))          # long plate
    doc.add(P.line(mx - 15, cell_y + 8, mx + 15, cell_y + 8, stroke_width=LW * 2.2,     # short plate
                   stroke_linecap='butt'))
    doc.add(P.line(mx, cell_y + 8, mx, key_top, **ink))
    doc.add(P.g(P.key_symbol(0, 0, key_bot - key_top + 24, open=True),
                transform='translate(%s,%s) rotate(90)' % (mx, key_top - 12)))
    doc.add(P.line(mx, key_bot + 12, mx, bottom, **ink))
    doc.add(junction(mx, ny), junction(mx, bottom))
    for p in (l_in, l_out, r_in, r_out):
        doc.add(P.circle(p[0], p[1], 5, fill=P.INK, stroke='none'))
    # the teacher, pointer in hand
    # below the sheet, clear of the circuit
    tx, ty, s = 120, 644, 0.9
    # the pointer in her far hand, so that the bubble's tail meets no hand
    pose = {'left': ((-30, -34), (-34, -84)), 'right': 'hip'}
    pts = P.figure_points(tx, ty, s, 'woman', pose=pose, facing=0.5)
    hx, hy = pts['hand_left']
    stick = K.pointer(hx + 2, hy + 8, hx + 44, hy - 62)
    teacher = P.figure(tx, ty, s, 'woman', pose=pose, facing=0.5, gaze=(1, -0.3), mouth='open',
                       hair='bun', glasses=True, outfit='suit',
                       colours={'jacket': '#3f7f7a', 'trousers': '#34454f', 'hair': '#4a2f24',
                                'tie': '#e8d8b0', 'shoes': '#3a2a2a'},
                       held=[stick])
    doc.add(teacher)
    doc.add(P.bubble(452, 540, ['«…что произойдет', 'с соленоидами?»'], None, size=40, speaker=teacher.pts))
    return doc.svg()
