# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Hard 5: the working layer of magnetic tapes and disks is a ferromagnet."""
import parts as P
import kit_hard_a as K

WIDTH, HEIGHT = 710, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'marble', base='#e8e4ee'))
    doc.add(P.floor(WIDTH, HEIGHT, 610, 'tiles', base='#cfd0d8'))
    # a video cassette and a floppy disk, each led to the magnified cut of its coating
    doc.add(K.cassette(118, 86, 190, 106))
    doc.add(K.floppy(596, 102, 134))
    dcx, dcy, dr = 352, 192, 140
    doc.add(P.arrow(136, 156, dcx - dr + 8, dcy + 6, colour=P.RED, w=12, head=30))
    doc.add(P.arrow(580, 180, dcx + dr - 8, dcy + 10, colour=P.RED, w=12, head=30))
    doc.add(K.layers_disc(dcx, dcy, dr, 'рабочий слой', 'основа', split=0.02))
    # the disc jockey behind his console
    jx, jy = 530, 628
    pose = {'left': ((-28, 58), (-44, 114)), 'right': ((30, 56), (48, 110))}
    dj = P.figure(jx, jy, 1.0, 'man', pose=pose, facing=-0.35, gaze=(-1, -0.2), mouth='open', hair='spiky',
                  outfit='shirt', brows='raised', shadow=False,
                  colours={'shirt': '#f0a030', 'hair': '#2a1e1a', 'skin': '#c8906a'})
    doc.add(dj)
    doc.add(K.headphones(dj.pts['head']))
    doc.add(K.mixing_desk(384, 542, 292, 56, top=38))
    # forearms and hands again, over the console's top
    for side in ('left', 'right'):
        e, hnd = dj.pts['elbow_' + side], dj.pts['hand_' + side]
        ex, ey = e[0] + (hnd[0] - e[0]) * 0.55, e[1] + (hnd[1] - e[1]) * 0.55
        doc.add(P.tube([(ex, ey), hnd], '#f0a030', 20))
        doc.add(P.circle(hnd[0], hnd[1], 11, fill='#c8906a', stroke_width=3.5))
    doc.add(P.bubble(188, 480, ['«… в качестве', 'рабочего слоя', 'используют…»'], None, size=40, speaker=dj.pts, clear=30))
    return doc.svg()
