# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Simple 9: which device raises or lowers a voltage - armature, generator, batteries, transformer."""
import math
import parts as P

WIDTH, HEIGHT = 710, 662
COPPER = '#d98a2a'


def armature(cx, cy):
    """Motor armature: shaft, slotted core with windings, commutator."""
    out = P.rect(cx - 112, cy - 6, 224, 12, rx=5, fill=P.STEEL, stroke_width=P.LW_DETAIL)
    out += P.rect(cx - 62, cy - 42, 104, 84, rx=12, fill='#8f9aa6')
    for k in range(5):
        x = cx - 52 + k * 21
        out += P.rect(x, cy - 42, 11, 84, fill=COPPER, stroke_width=2.5)
    out += P.rect(cx - 62, cy - 42, 104, 84, rx=12, fill='none')
    out += P.rect(cx + 54, cy - 22, 34, 44, rx=5, fill='#e0a050')
    for k in range(1, 4):
        out += P.line(cx + 54 + k * 8.5, cy - 22, cx + 54 + k * 8.5, cy + 22, stroke_width=2.5)
    return out


def generator(cx, cy):
    """A wire loop turning between two magnet blocks, and a screen with the alternating voltage."""
    out = P.rect(cx - 118, cy - 40, 44, 80, rx=4, fill=P.N_COLOUR)
    out += P.rect(cx + 10, cy - 40, 44, 80, rx=4, fill=P.S_COLOUR)
    # both ends of the loop lead to the screen
    out += P.wire([(cx - 48, cy + 30), (cx - 48, cy + 58), (cx + 108, cy + 58), (cx + 108, cy + 22)], '#5a6470', w=3)
    out += P.wire([(cx - 16, cy + 30), (cx - 16, cy + 44), (cx + 80, cy + 44), (cx + 80, cy + 22)], '#5a6470', w=3)
    out += P.path('M%d,%d V%d H%d V%d' % (cx - 48, cy + 30, cy - 28, cx - 16, cy + 30), stroke=P.INK, stroke_width=10)
    out += P.path('M%d,%d V%d H%d V%d' % (cx - 48, cy + 30, cy - 28, cx - 16, cy + 30), stroke=COPPER, stroke_width=5)
    out += P.rect(cx + 62, cy - 44, 62, 64, rx=6, fill='#1e2a30')
    pts = [(cx + 68 + i * 2.5, cy - 12 - 20 * math.sin(i * 2.5 / 50 * 2 * math.pi)) for i in range(21)]
    out += P.path(P.d_poly(pts, False), stroke='#5cf07a', stroke_width=3.5)
    return out


def batteries(x0, y0):
    """Four cells of different sizes (1-4) and an accumulator (5), each with its callout number."""
    out = ''
    tops = []
    for k, (w, h, col) in enumerate(((30, 70, '#e0b030'), (24, 54, '#3a9ad8'), (34, 84, '#d85a3a'), (22, 44, '#5ab05a'))):
        x = x0 + k * 42
        y = y0 + 100 - h
        out += P.rect(x, y, w, h, rx=4, fill=col)
        out += P.rect(x, y, w, h * 0.3, rx=4, fill='#3a3a3a')
        out += P.rect(x + w / 2 - 4, y - 7, 8, 8, rx=2, fill=P.STEEL, stroke_width=2.5)
        tops.append((x + w / 2, y - 12))
    ax = x0 + 172
    out += P.rect(ax, y0 + 30, 70, 70, rx=5, fill='#4a5058')
    for k in (0, 1):
        out += P.rect(ax + 10 + k * 38, y0 + 20, 14, 11, rx=2, fill=P.RED if k else P.STEEL, stroke_width=2.5)
    tops.append((ax + 35, y0 + 14))
    for n, (x, y) in enumerate(tops, 1):   # callouts: a short leader and a numbered disc
        out += P.circle(x, y - 20, 15, fill='#fff', stroke_width=3)
        out += P.text(x, y - 11.5, str(n), 25, 'sans-bold')
    return out


def transformer(cx, cy):
    core = 'M%d,%d H%d V%d H%d Z M%d,%d V%d H%d V%d Z' % (
        cx - 90, cy - 56, cx + 90, cy + 56, cx - 90, cx - 58, cy - 24, cy + 24, cx + 58, cy - 24)
    out = P.path(core, fill='#8a949e', fill_rule='evenodd')
    for sx in (-74, 74):
        out += P.coil(cx + sx, cy, 84, 22, 6, angle=90, colour=P.GREEN, wire=6, tilt=0.25,
                      core=P.rect(-42, -16, 84, 32, fill='#8a949e', stroke='none'))
    return out


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'paper'))
    doc.add(P.floor(WIDTH, HEIGHT, 560, 'tiles', base='#d8dfe4'))
    people = [
        ('woman', 150, 0.84, {'right': 'chin', 'left': 'hip'}, 0.4, {'dress': '#4aa08a', 'hair': '#3a2418'}, None),
        ('man', 355, 0.84, {'right': 'chin', 'left': 'cross'}, 0.0, {'shirt': '#c46a4a', 'hair': '#6a4a2a', 'hat': '#4a6a8a'}, 'cap'),
        ('boy', 560, 1.0, {'left': 'chin', 'right': 'down'}, -0.4, {'shirt': '#e0b030'}, None),
    ]
    heads = []
    for kind, x, s, pose, facing, col, hat in people:
        fig = P.figure(x, 634, s, kind, pose=pose, facing=facing, gaze=(0, -1), mouth='flat', hat=hat,
                       colours=col, brows='raised')
        doc.add(fig)
        heads.append(fig.pts['top'])
    cloud = P.thought(355, 198, [], (heads[1][0], heads[1][1] - 14), w=572, h=282, bump=24)
    doc.add(cloud)
    for hx, hy in (heads[0], heads[2]):   # the cloud's puffs rise from all three heads
        ex, ey = 355 + (hx - 355) * 0.55, 356
        for t, r in ((0.3, 12), (0.62, 9), (0.88, 6.5)):
            doc.add(P.circle(ex + (hx - ex) * t, ey + (hy - 14 - ey) * t, r))
    doc.add(armature(216, 132))
    doc.add(generator(498, 132))
    doc.add(batteries(104, 200))
    doc.add(transformer(490, 262))
    return doc.svg()
