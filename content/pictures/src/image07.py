# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Simple 3: a coil with current is called a solenoid."""
import parts as P

WIDTH, HEIGHT = 710, 662


def spool_on_stand(cx, base_y):
    """A spool wound with green wire, on an axle between two posts, leads to two terminals."""
    ay = base_y - 120           # axle height
    out = P.shadow(cx, base_y + 2, 140, 10)
    out += P.rect(cx - 130, base_y - 26, 260, 26, rx=6, fill=P.lin_grad([(0, '#d8a870'), (1, '#a8743e')]))
    for sgn in (-1, 1):
        out += P.rect(cx + sgn * 112 - 9, ay - 10, 18, base_y - 26 - ay + 12, rx=4, fill='#b88650')
        out += P.circle(cx + sgn * 112, ay, 8, fill=P.STEEL, stroke_width=3)
    out += P.rect(cx - 112, ay - 5, 224, 10, rx=4, fill=P.STEEL, stroke_width=3)
    # flanges, the wound coil between them
    out += P.ellipse(cx - 80, ay, 16, 66, fill='#e2c08e')
    c = P.coil(cx + 2, ay, 150, 52, 11, colour=P.GREEN, wire=9, tilt=0.12,
               core=P.rect(-80, -46, 160, 92, fill='#2b7a3e', stroke='none'))
    out += P.rect(cx - 78, ay - 52, 160, 104, fill='#2b7a3e', stroke='none')
    out += c
    out += P.ellipse(cx + 82, ay, 16, 66, fill='#e8c898')
    out += P.ellipse(cx + 82, ay, 5, 10, fill=P.STEEL, stroke_width=3)
    # leads to the terminals on the base: red from the left end, blue from the right
    ta, tb = (cx - 60, base_y - 30), (cx + 60, base_y - 30)
    a, b = c.pts['end_a'], c.pts['end_b']
    out += P.wire([a, (a[0] - 20, a[1] + 30), (ta[0] - 6, ta[1] - 40), ta], P.RED, w=6, smooth=True)
    out += P.wire([b, (b[0] + 26, b[1] + 26), (tb[0] + 8, tb[1] - 40), tb], P.BLUE, w=6, smooth=True)
    for t in (ta, tb):
        out += P.rect(t[0] - 10, t[1] - 4, 20, 12, rx=3, fill='#6a6a6a', stroke_width=3)
        out += P.circle(t[0], t[1] - 6, 8, fill=P.STEEL, stroke_width=3)
    return out


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'tiles'))
    doc.add(P.floor(WIDTH, HEIGHT, 540, 'wood'))
    doc.add(spool_on_stand(352, 600))
    wpose = {'left': 'up', 'right': 'hip', 'hand_left': 'point'}
    woman = P.figure(128, 632, 0.98, 'woman', pose=wpose, facing=0.5, gaze=(1, -0.2), mouth='open',
                     hair='long', colours={'dress': '#8a6ac0', 'hair': '#7a3e22'})
    doc.add(woman)
    mpose = {'right': 'hold', 'left': 'write'}
    doc.add(P.figure(584, 632, 1.0, 'man', pose=mpose, facing=-0.5, gaze=(-1, 0), mouth='smile',
                     glasses=True, outfit='sweater', colours={'shirt': '#4f8f7a', 'hair': '#4a3020'},
                     held=[('book', 'right')]))
    pts = P.figure_points(584, 632, 1.0, 'man', pose=mpose, facing=-0.5)
    hx, hy = pts['hand_left']
    doc.add(P.pen(hx + 4, hy - 14, 1, 25))
    doc.add(P.bubble(372, 118, ['«…запиши, катушка', 'с током, по-другому,', 'называется…»'],
                     None, size=42, speaker=woman.pts, clear=22))
    return doc.svg()
