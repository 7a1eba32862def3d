# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 1: a bar magnet sawn across the middle - what do the two pieces become?"""
import parts as P
import kit_med_a as K

WIDTH, HEIGHT = 710, 662


def bench(x0, x1, y, depth, leg_h):
    """Workbench seen from the front; its top recedes along depth; (x0..x1, y) the front edge."""
    top = [(x0, y), (x1, y), (x1 + depth[0], y + depth[1]), (x0 + depth[0], y + depth[1])]
    wood = '#c8955a'
    out = P.shadow((x0 + x1) / 2, y + leg_h + 22, (x1 - x0) * 0.55, 10)
    for lx in (x0 + 16, x1 - 46):
        out += P.rect(lx, y + 10, 30, leg_h + 12, fill=P.darker(wood, 0.2))
    for lx in (x0 + 16 + depth[0] * 0.8, x1 - 46 + depth[0] * 0.8):
        out += P.rect(lx, y + depth[1] * 0.8 + 6, 26, leg_h - depth[1] * 0.8, fill=P.darker(wood, 0.32))
    out += P.rect(x0 + 30, y + leg_h - 30, x1 - x0 - 60, 16, fill=P.darker(wood, 0.25))
    out += P.polygon(top, fill=P.lighter(wood, 0.18))
    for k in (1, 2, 3):    # planks along the depth
        a = (x0 + (x1 - x0) * k / 4, y)
        out += P.line(a[0], a[1], a[0] + depth[0], a[1] + depth[1], stroke=P.darker(wood, 0.15), stroke_width=2.5)
    out += P.rect(x0, y, x1 - x0, 24, rx=3, fill=wood)
    return out


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'wood', base='#eedfc8'))
    doc.add(P.floor(WIDTH, HEIGHT, 560, 'plain', base='#cfc6b8'))
    # the bench and the magnet lying on it, receding into the picture
    doc.add(bench(40, 400, 520, (226, -86), 104))
    bx, by, bw, bh = 92, 508, 76, 56          # near end face: lower left corner, size
    dm = (212, -80)
    cut = 0.5
    doc.add(K.oblique_bar(bx, by, bw, bh, dm, cut, 1.0, P.S_COLOUR))
    # the saw in the cut, its bow above the bar, the grip on the right
    cx, cy = bx + dm[0] * cut, by - bh + dm[1] * cut      # top left of the bar at the cut
    blade_y = cy + bh * 0.42
    saw_x0, saw_x1 = cx - 110, cx + bw + 150
    saw = K.hacksaw(saw_x0, saw_x1, blade_y, frame_h=120, handle='right')
    doc.add(saw)
    doc.add(K.oblique_bar(bx, by, bw, bh, dm, 0.0, cut, P.N_COLOUR))
    # the kerf: across the top and down the side face to the blade
    kx0, ky0 = cx, cy
    kx1, ky1 = cx + bw, cy
    doc.add(P.line(kx0, ky0, kx1, ky1, stroke=P.INK, stroke_width=5))
    doc.add(P.line(kx1, ky1, kx1, blade_y - 6, stroke=P.INK, stroke_width=5))
    # the sweating man at the grip
    hx, hy = saw.pts['handle']
    fx, fy, s = 590, 640, 1.0
    pts0 = P.figure_points(fx, fy, s, 'man', facing=-0.5)
    sh = pts0['shoulder_left']
    pose = {'left': ((-40, 22), ((hx - sh[0]) / s, (hy - sh[1]) / s)), 'right': 'hip', 'legs': 'apart'}
    man = P.figure(fx, fy, s, 'man', pose=pose, facing=-0.5, gaze=(-1, 0.2), mouth='open', brows='frown',
                   outfit='shirt', hair='spiky',
                   colours={'shirt': '#d9a441', 'trousers': '#5a4a3a', 'hair': '#2f2a26', 'shoes': '#3a2a20'})
    doc.add(man)
    head = man.pts['head']
    doc.add(K.sweat(head[0] + 34, head[1] - 28, 1.0, n=3, spread=70, start=-95))
    doc.add(P.bubble(236, 176, ['«…интересно, что', 'получится, если', 'распилить?»'], None, size=42, speaker=man.pts))
    return doc.svg()
