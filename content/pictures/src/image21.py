# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 7: two magnets fall through two coils; only the right coil's circuit is closed."""
import parts as P
import kit_med_b as K

WIDTH, HEIGHT = 712, 662
MAGENTA = '#d23c9c'
COPPER = '#d98a2a'


def rig(cx, yb, side, key):
    """A coil with its axis upright and its loop of wire on `side` (-1 left, +1 right),
    broken by an open key when `key`, the loop's bottom at yb; a magnet above the
    coil falling (arrow down)."""
    r, length = 50, 60
    cy = yb - 72
    c = P.coil(cx, cy, length, r, 3, angle=90 if side < 0 else -90, colour=COPPER, wire=7, tilt=0.28,
               start=0.0)
    a, b = c.pts['end_a'], c.pts['end_b']
    top, bot = (a, b) if a[1] < b[1] else (b, a)
    xo = cx + side * (r + 38)      # the far side of the loop
    out = ''
    if key:
        ky0, ky1 = top[1] + 12, yb - 10
        out += P.line(top[0], top[1], xo, top[1], stroke_width=5)
        out += P.line(xo, top[1], xo, ky0, stroke_width=5)
        # the key upright on the loop's far side, open
        out += K.key_upright(xo, ky0, ky1, open=True, lean=side)
        out += P.line(xo, ky1, xo, yb, stroke_width=5)
    else:
        out += P.path('M%s,%s H%s V%s' % (P.f(top[0]), P.f(top[1]), P.f(xo), P.f(yb)), stroke_width=5)
    out += P.path('M%s,%s H%s V%s' % (P.f(xo), P.f(yb), P.f(bot[0]), P.f(bot[1])), stroke_width=5)
    for p in (top, bot):
        out += P.circle(p[0], p[1], 4, fill=P.INK, stroke='none')
    out += c
    # the magnet above, south (magenta) up, north (blue) down, and its fall
    my = cy - 132
    out += P.bar_magnet(cx, my, 104, 38, angle=90, first=MAGENTA, second=P.N_COLOUR)
    ax = cx - side * 48
    out += P.arrow(ax, my - 40, ax, my + 46, colour=P.YELLOW, w=11, head=26)
    return out


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'paper'))
    doc.add(P.heading(356, 52, 'Магниты падают через катушки', size=37))
    # two men at a table with the two rigs on it, each man for his own magnet
    fy = 646
    lpose = {'right': ((36, -34), (56, -84)), 'left': 'hip', 'legs': 'stand', 'hand_right': 'point'}
    rpose = {'left': ((-36, -34), (-56, -84)), 'right': 'hip', 'legs': 'stand', 'hand_left': 'point'}
    left = P.figure(96, fy, 0.92, 'man', pose=lpose, facing=0.5, gaze=(0.8, -0.5), mouth='open', brows='frown',
                    outfit='shirt', glasses=True,
                    colours={'shirt': '#5aa07a', 'trousers': '#4a4458', 'hair': '#2e2622'})
    right = P.figure(616, fy, 0.92, 'man', pose=rpose, facing=-0.5, gaze=(-0.8, -0.5), mouth='open', brows='frown',
                     outfit='sweater', hair='bald', beard=True,
                     colours={'shirt': '#c9783e', 'trousers': '#3e5270', 'hair': '#8a8a8a', 'skin': '#e2ae86'})
    doc.add(left, right)
    doc.add(K.table(176, 560, 360, 88, colour='#a8764c'))
    doc.add(rig(258, 548, -1, key=True))
    doc.add(rig(454, 548, 1, key=False))
    # tails come down between face and raised hand, ending beside the mouth
    doc.add(P.bubble(168, 176, ['«… я говорю', 'левый!»'], None, size=38, speaker=left.pts))
    doc.add(P.bubble(540, 176, ['«… нет,', 'правый!»'], None, size=38, speaker=right.pts, clear=20))
    return doc.svg()
