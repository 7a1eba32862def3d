# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Medium 5: a plate that weakens a magnet's field - the compasses drop off."""
import parts as P
import kit_med_a as K

WIDTH, HEIGHT = 710, 662
PY0, PY1 = 22, 364          # panels: top and bottom
ML, MW = 150, 52            # magnet length and width


def panel(x0, x1):
    out = P.rect(x0, PY0, x1 - x0, PY1 - PY0, rx=18, fill='#fbfaf6', stroke_width=P.LW)
    out += P.rect(x0 + 8, PY1 - 34, x1 - x0 - 16, 26, rx=8, fill='#e4ded2', stroke='none')
    return out


def stand(x, top, base, arm_y, arm_x1):
    """A lab stand: a foot, an upright rod and a clamp arm reaching to arm_x1."""
    out = P.rect(x - 34, base - 14, 80, 16, rx=5, fill='#5a6270')
    out += P.rect(x - 5, top, 10, base - top - 12, rx=4, fill='#9aa4ae', stroke_width=3)
    out += P.rect(x - 10, arm_y - 10, 20, 20, rx=4, fill='#5a6270', stroke_width=3)
    out += P.rect(x + 8, arm_y - 5, arm_x1 - x - 8, 10, rx=4, fill='#9aa4ae', stroke_width=3)
    return out


def plate(cx, y, w, h):
    """A dark slab of the substance, its top face seen a little from above."""
    d = 10
    out = P.polygon([(cx - w / 2, y), (cx + w / 2, y), (cx + w / 2 - d, y - d), (cx - w / 2 + d, y - d)],
                    fill='#5c5a6a', stroke_width=P.LW_DETAIL)
    out += P.rect(cx - w / 2, y, w, h, rx=3, fill='#34323e', stroke_width=P.LW_DETAIL)
    out += P.line(cx - w / 2 + 10, y + 6, cx + w / 2 - 40, y + 6, stroke='#fff', stroke_width=3, stroke_opacity=0.25)
    return out


def build():
    doc = P.Doc(WIDTH, HEIGHT)
    doc.add(P.background(WIDTH, HEIGHT, 'brick', base='#e9dccf'))
    doc.add(P.floor(WIDTH, HEIGHT, 566, 'plain', base='#cdbfae'))
    # left panel: the magnet holds the compasses at its lower (south, red) end
    doc.add(panel(22, 344))
    lx, mtop = 196, 52
    doc.add(stand(66, 44, PY1 - 12, mtop + 40, lx))
    doc.add(P.bar_magnet(lx, mtop + ML / 2, ML, MW, angle=90))
    doc.add(P.rect(lx - MW / 2 - 6, mtop + 30, MW + 12, 20, rx=4, fill='#5a6270', stroke_width=3))
    s = 0.86
    doc.add(K.dividers(lx, mtop + ML + 34 * s, s, 0, spread=24, length=112))
    # right panel: the same magnet stands on a dark plate; the compasses fall away
    doc.add(panel(366, 688))
    rx = 540
    doc.add(stand(410, 44, PY1 - 12, mtop + ML + 12, rx - 60))
    doc.add(plate(rx, mtop + ML + 2, 170, 22))
    doc.add(P.bar_magnet(rx, mtop + ML / 2, ML, MW, angle=90))
    fall = K.dividers(rx - 20, mtop + ML + 66, s, 34, spread=30, length=108)
    for k, dx in enumerate((-44, -24, -4)):    # motion lines above the falling compasses
        doc.add(P.line(rx + dx - 10, mtop + ML + 36 + k * 6, rx + dx - 10, mtop + ML + 54 + k * 6,
                       stroke=P.INK, stroke_width=3.5, stroke_opacity=0.5))
    doc.add(fall)
    doc.add(P.arrow(rx + 80, mtop + ML + 44, rx + 80, mtop + ML + 146, colour=P.RED, w=12, head=28))
    # the two girls; the one nearer the bubble asks
    doc.add(P.figure(94, 640, 1.05, 'girl', pose={'left': 'down', 'right': 'hold'}, facing=0.4, gaze=(1, -0.2),
                     mouth='smile', hair='pigtails', held=[('book', 'right')],
                     colours={'dress': '#e0a23a', 'hair': '#e8b84a', 'shoes': '#8a4a2a'}))
    girl = P.figure(226, 640, 1.08, 'girl', pose={'left': 'hip', 'right': 'forward'},
                    facing=0.5, gaze=(1, -0.3), mouth='open', hair='long', glasses=True,
                    colours={'dress': '#7a62b8', 'hair': '#2e2228', 'shoes': '#3a2a3a'})
    doc.add(girl)
    doc.add(P.bubble(492, 470, ['«…как называется', 'это вещество?»'], None, size=38, speaker=girl.pts))
    return doc.svg()
