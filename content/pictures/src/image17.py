# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 3: a coil and a needle on its axis - which terminal is plus, which minus?

The needle's north (blue) end points at the coil, so the coil's right end is a
south pole and the field inside runs from right to left.  The helix is wound so
that a current entering at the right terminal runs upwards on the front of
every turn, which makes exactly that field: the right terminal is "+".
"""
import parts as P
import kit_med_a as K

WIDTH, HEIGHT = 710, 662
COPPER = '#d9822b'

CX, CY, LENGTH, RADIUS, TURNS = 420, 262, 210, 70, 6


def helix():
    """The coil, mirrored from parts.coil so that the winding is right-handed;
    returns the part and its wire ends (left, right), both at the lower side."""
    c = P.coil(0, 0, LENGTH, RADIUS, TURNS, colour=COPPER, wire=8, tilt=0.3)
    part = P.g(c, transform='translate(%s,%s) scale(-1,1)' % (CX, CY))
    (ax, ay), (bx, by) = c.pts['end_a'], c.pts['end_b']
    return part, (CX - bx, CY + by), (CX - ax, CY + ay)


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'marble', base='#ece6ee'))
    doc.add(P.floor(WIDTH, HEIGHT, 560, 'tiles', base='#d8d4dc'))
    # base board with the two terminals, the coil above it
    board_y = 392
    doc.add(P.desk(240, board_y + 26, 444, 136, colour='#8a9bb0'))
    doc.add(P.rect(CX - 160, board_y, 320, 26, rx=6, fill=P.lin_grad([(0, '#d9b07c'), (1, '#a87a48')])))
    coil, end_l, end_r = helix()
    tl, tr = (CX - 136, board_y - 2), (CX + 136, board_y - 2)
    # coil supports: two small blocks under its ends
    for x in (CX - 80, CX + 80):
        doc.add(P.rect(x - 12, CY + RADIUS - 6, 24, board_y - CY - RADIUS + 8, rx=3, fill='#b78a5a'))
    doc.add(P.wire([end_l, (end_l[0] - 16, end_l[1] + 30), (tl[0], tl[1] - 30), tl], COPPER, w=6, smooth=True))
    doc.add(P.wire([end_r, (end_r[0] + 16, end_r[1] + 30), (tr[0], tr[1] - 30), tr], COPPER, w=6, smooth=True))
    doc.add(coil)
    doc.add(K.post(tl[0], tl[1]))
    doc.add(K.post(tr[0], tr[1]))
    # the needle on the coil's axis, to its right: north (blue) end towards the coil
    nx = 624
    doc.add(K.needle_stand(nx, CY, board_y + 22, w=84))
    doc.add(K.needle(nx, CY, 60, 19, -90))
    # the question mark and its arrows to the two terminals
    qx, qy = CX, 634
    doc.add(P.question_mark(qx, qy, 190))
    doc.add(P.arrow(qx - 44, qy - 126, tl[0] + 8, tl[1] + 26, colour=P.RED, w=10, head=26))
    doc.add(P.arrow(qx + 50, qy - 126, tr[0] - 8, tr[1] + 26, colour=P.RED, w=10, head=26))
    # the woman and the boy hand in hand; the boy asks
    wx, bx = 92, 218
    ws, bs = 0.98, 1.1
    wp = P.figure_points(wx, 640, ws, 'woman', facing=0.3)
    bp = P.figure_points(bx, 640, bs, 'boy', facing=0.3)
    meet = ((wp['shoulder_right'][0] + bp['shoulder_left'][0]) / 2 + 6, bp['hip'][1] + 4)
    wpose = {'right': ((16, 46), ((meet[0] - wp['shoulder_right'][0]) / ws / 0.95,
                                  (meet[1] - wp['shoulder_right'][1]) / ws / 0.95)), 'left': 'down'}
    bpose = {'left': ((-12, 40), ((meet[0] + 6 - bp['shoulder_left'][0]) / bs / 0.78,
                                  (meet[1] - bp['shoulder_left'][1]) / bs / 0.78)), 'right': 'hip',
             'hand_right': 'fist'}
    doc.add(P.figure(wx, 640, ws, 'woman', pose=wpose, facing=0.3, gaze=(0.6, 0.4), mouth='smile', hair='bob',
                     outfit='dress', colours={'dress': '#c0586a', 'hair': '#2f2224', 'shoes': '#4a2a2a'}))
    boy = P.figure(bx, 640, bs, 'boy', pose=bpose, facing=0.3, gaze=(1, -0.4), mouth='open', hair='short',
                   outfit='sweater', colours={'shirt': '#5aa0a8', 'trousers': '#46506a', 'hair': '#c8862e'})
    doc.add(boy)
    bcx, bcy = 200, 112
    mouth, head = boy.pts['mouth'], boy.pts['head']
    gap = K.tail_gap((bcx + 10, bcy + 66), mouth, (head[0], head[1] - 6 * bs), 40 * bs, 50 * bs)
    doc.add(P.bubble(bcx, bcy, ['«…где «плюс»,', 'где «минус»?»'], mouth, size=42, gap=gap))
    return doc.svg()
