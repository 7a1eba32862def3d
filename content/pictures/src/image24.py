# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 10: a loop round a magnet is attracted to it - the magnet is being pulled out."""
import math
import parts as P
import kit_med_b as K

WIDTH, HEIGHT = 710, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'wood', base='#eee2cc'))
    doc.add(K.heading_lines(355, 64, ['Как движется магнит, если', 'виток притягивается к нему?'], size=38))
    # The magnet's axis runs into the picture, up and to the right: its south
    # (red) half is near the viewer, its north (blue) half far.  The loop stands
    # across the axis round the far half, near the north end.
    ang, depth, t_loop = -30, 420, 0.72
    fx, fy, w, h = 104, 470, 112, 86
    mag = K.box_magnet(fx, fy, w, h, depth, ang=ang, near=P.S_COLOUR, far=P.N_COLOUR,
                       near_face='#f49ab0')
    back, front = mag.cut(t_loop)
    ux, uy = mag.pts['dir']
    ax, ay = mag.pts['axis_near']
    lcx, lcy = ax + ux * depth * t_loop, ay + uy * depth * t_loop
    doc.add(P.shadow(fx + 220, 622, 240, 14))
    doc.add(back)
    loop = K.wire_loop(lcx, lcy, w / 2 + 52, h / 2 + 46, w=9)
    doc.add(loop)
    doc.add(front)
    # the pull on the loop: along the axis, towards the viewer (down and out)
    L = 104
    for corner, off in (('tl', (-14, 6)), ('br', (4, 16))):
        x0, y0 = loop.pts[corner]
        x0, y0 = x0 + off[0], y0 + off[1]
        doc.add(P.arrow(x0, y0, x0 - ux * L, y0 - uy * L, colour=P.GREEN, w=11, head=26))
    return doc.svg()
