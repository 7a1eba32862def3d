# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 8: the moving part of a generator is the rotor."""
import parts as P
import kit_med_b as K

WIDTH, HEIGHT = 710, 662


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'brick', base='#e4dccf'))
    doc.add(P.floor(WIDTH, HEIGHT, 560, 'plain', base='#bfc4c8'))
    # the machine, with a magnifier on its inside
    m = K.machine(462, 196, 236, 164, colour='#2f6fc4')
    doc.add(m)
    lx, ly, lr = 176, 190, 150
    doc.add(K.callout(lx, ly, lr, (430, 200)))
    doc.add(P.clip(K.rotor(lx + 20, ly, 130, 68), 'M%s,%s m-%s,0 a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 -%s,0'
                   % (lx, ly, lr, lr, lr, 2 * lr, lr, lr, 2 * lr)))
    doc.add(K.callout_rim(lx, ly, lr))
    # the worker with his spanner and toolbox
    pose = {'right': 'hold', 'left': ((-30, 44), (-54, 20)), 'legs': 'stand'}
    fx, fy, s = 584, 640, 0.96
    pts = P.figure_points(fx, fy, s, 'man', pose=pose, facing=-0.45)
    hx, hy = pts['hand_left']
    doc.add(K.toolbox(646, 642, 0.62))
    man = P.figure(fx, fy, s, 'man', pose=pose, facing=-0.45, gaze=(-1, -0.2), mouth='open', hat='cap',
                   hair='short', outfit='shirt',
                   colours={'shirt': '#4e8fa8', 'trousers': '#5a4a3a', 'hat': '#d0603a', 'hair': '#c08040',
                            'skin': '#f2c4a0'},
                   held=[K.wrench(hx, hy - 34, 0.8, -20)])
    doc.add(man)
    doc.add(P.bubble(226, 478, ['«…подвижная', 'часть генератора', 'называется…»'], None, size=40, speaker=man.pts))
    return doc.svg()
