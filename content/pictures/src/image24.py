# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 10: a loop round a magnet is attracted to it - the magnet is being pulled out."""
import math
import parts as P
import kit_med_b as K

WIDTH, HEIGHT = 710, 662


def flat_arrow(x, y, along, length, width, head, head_w, colour=P.GREEN, thick=9):
    """An arrow lying in an upright plane of the oblique drawing, like the
    magnet's side face: its tail at (x, y), running `length` px along the
    screen direction `along` (the drawing's depth axis), its width across it
    upright, so the whole arrow is sheared like that face; a darker edge on
    its right gives it thickness."""
    ax, ay = along

    def pt(s, n):
        return (x + ax * s, y + ay * s + n)
    outline = [pt(0, -width / 2), pt(length - head, -width / 2), pt(length - head, -head_w / 2),
               pt(length, 0), pt(length - head, head_w / 2), pt(length - head, width / 2), pt(0, width / 2)]
    under = [(px + thick, py) for px, py in outline]
    out = P.polygon(under, fill=P.darker(colour, 0.35), stroke_width=3.5)
    # the sides between the top and the thickness below
    for a, b in zip(outline, outline[1:] + outline[:1]):
        out += P.polygon([a, b, (b[0] + thick, b[1]), (a[0] + thick, a[1])], fill=P.darker(colour, 0.3),
                         stroke='none')
    out += P.polygon(outline, fill=colour, stroke_width=3.5)
    out += P.polygon([pt(6, -width / 2 + 3), pt(length - head - 4, -width / 2 + 3), pt(length - head - 4, -1),
                      pt(6, -1)], fill='#fff', fill_opacity=0.3, stroke='none')
    return P._part(out)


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
    # The pull on the loop: two arrows lying flat in the magnet's own
    # perspective, parallel to its edges and pointing along its axis towards
    # the viewer, each with the thickness of a slab, so that they read as
    # "out of the picture" and not as "to the left".
    for corner, off in (('tl', (-10, -8)), ('br', (12, 10))):
        x0, y0 = loop.pts[corner]
        doc.add(flat_arrow(x0 + off[0], y0 + off[1], (-ux, -uy), 150, 16, 46, 50))
    return doc.svg()
