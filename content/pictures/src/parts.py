# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: CC-BY-SA-4.0

"""Shared drawing parts for the test's pictures (standard library only).

A scene module (imageNN.py) defines WIDTH, HEIGHT and build(); build() makes a
Doc, adds parts to it and returns doc.svg().  Every part function returns an
SVG fragment as a `Part` (a str; some carry `.pts`, a dict of useful points).
Coordinates are pixels of the final picture, y downwards.  Scenes import this
module as `import parts as P` (the render tool puts this folder on sys.path).

Document
  Doc(width, height)               new picture; resets ids and shared defs
  doc.add(*parts); doc.svg()       collect parts; full self-contained SVG text
Style constants
  INK, LW (4, outlines), LW_DETAIL (3), RED, BLUE, GREEN, YELLOW, STEEL,
  N_COLOUR (blue, north pole), S_COLOUR (red, south pole), SKIN, HAIR
Primitives (extra keyword attrs: stroke_width -> stroke-width, ...)
  g(*parts, transform=None, **attrs)   path(d, **a)   rect(x,y,w,h, **a)
  circle(cx,cy,r, **a)   ellipse(cx,cy,rx,ry, **a)   line(x1,y1,x2,y2, **a)
  polyline(pts, **a)   polygon(pts, **a)   text(x,y,s, size=38, font='serif-bold', ...)
  shaded(d, fill, shade_d=None, ...)   outlined shape with a clipped shade tone
  lin_grad(stops, x1,y1,x2,y2) -> 'url(#..)'   rad_grad(stops, cx,cy,r) -> 'url(#..)'
  text_width(s, size, font='serif-bold')    measured with the font's own metrics
Backgrounds
  background(W, H, kind, base=None)  kind: tiles, paper, marble, brick, wood
  floor(W, H, y, kind='wood'|'tiles'|'plain', base=None)   band from y to bottom
  shadow(cx, cy, rx, ry=None)         soft ground shadow
Figures
  figure(x, y, scale=1, kind='man'|'woman'|'boy'|'girl', pose=None,
         facing=0, gaze=(0,0), mouth='smile'|'open'|'grin'|'flat'|'o',
         hat=None|'hardhat'|'cap', hair=None, beard=False, glasses=False,
         outfit=None|'shirt'|'suit'|'worker'|'dress'|'sweater',
         colours=None, held=None, backpack=False, brows='normal'|'raised'|'frown',
         shadow=True) -> Part with .pts
    (x, y) is the ground point between the feet (for sitting: the floor under
    the seat).  Adults are about 300 px tall at scale 1, children about 235.
    pose = {'left': arm, 'right': arm, 'legs': 'stand'|'apart'|'walk'|'sit',
            'hand_left'/'hand_right': 'fist'|'point'|'open'}
      "left"/"right" are the viewer's.  arm is a preset name (ARM_PRESETS:
      down, hip, up, point, forward, hold, chin, wave, out, write, cross,
      raise) or ((ex, ey), (hx, hy)): elbow and hand relative to the shoulder,
      in unscaled adult pixels, x towards the viewer's right (mirrored
      automatically for 'left' presets only).
    colours keys: skin, hair, shirt, jacket, trousers, shoes, hat, tie, dress
    held: list of ('clipboard'|'book'|'bag'|'briefcase'|'pen', 'left'|'right')
      or raw SVG strings drawn between the arms and the hands (so hands grip).
    .pts: head, mouth, hand_left, hand_right, shoulder_left, shoulder_right,
      top, hip  (all in picture coordinates); head_r: the head's (rx, ry)
  figure_points(...same arguments...) -> the .pts dict without drawing
  clipboard(x,y,s,angle)  book(x,y,s,angle,colour)  bag(x,y,s,colour)
  briefcase(x,y,s,colour)  pen(x,y,s,angle)   desk(x,y,w,h,colour)  chair(x,y,s,facing)
Bubbles
  bubble(cx, cy, lines, tail, size=38, pad=(26,16), w=None, h=None, gap=16, speaker=None, clear=14)
    (gap: how far short of the tail point the wedge stops; speaker: a figure's
    .pts: the tail then ends beside its mouth, clear of the head's outline)
  thought(cx, cy, lines, tail, size=38, pad=(40,34), w=None, h=None)
    both also take fill= (text colour, INK by default)
    box centred on (cx, cy), sized from the text unless w/h given; the tail
    (a point, usually figure.pts['mouth'] or ['head']) gets the wedge/dots.
    Returned Part has .box = (x0, y0, x1, y1).
  heading(cx, y, s, size=40)      dark bold serif title on a light ribbon
Physics
  horseshoe(x, y, scale=1, angle=0, style='poles'|'red', labels=False)
    (x, y) the bend's centre; limbs point along +y before rotation (angle in
    degrees, clockwise).  'poles': left limb blue (N), right limb red (S).
    .pts: pole_left, pole_right (limb ends, after rotation)
  bar_magnet(x, y, length, width, angle=0, first=N_COLOUR, second=S_COLOUR,
             labels=False)   centred on (x, y); 'first' half is at -x before rotation
  coil(x, y, length, radius, turns, angle=0, colour=GREEN, wire=7, core=None,
       tilt=0.35)  helix centred on (x,y); axis along x before rotation;
       .pts: end_a, end_b (wire ends, at the lower side)
  wire(pts, colour=RED, w=6, smooth=False)   cable with ink edge
  arrow(x1,y1,x2,y2, colour=RED, w=12, head=30, double=False)
  zigzag(x1,y1,x2,y2, amp=10, n=6, colour=..., w=4)
  field_line(pts, colour=INK, w=4, arrow_at=0.5, closed=False)
  meter(x, y, r, labels=('-10','0','+10'), deflect=0, letter='G') galvanometer (letter=None: none);
       .pts: terminal_left, terminal_right
  cell_symbol(x, y, gap=16, long=64, short=30, plus=True, lead=30)  upright plates on a
       horizontal line, the long (+) plate on the left; .pts: left, right (lead ends)
  key_symbol(x1, y, x2, open=True)   switch between two contacts on one line
  rheostat_symbol(x, y, w, h, slider=0.6)
  question_mark(x, y, size=200)   big red '?' with ink edge; (x,y) baseline centre
  sparks(x, y, r, n)               small burst of lines
"""

import math
import random
import subprocess

INK = '#2d2420'
LW = 4
LW_DETAIL = 3
RED = '#e0322c'
BLUE = '#2767d8'
N_COLOUR = BLUE
S_COLOUR = RED
GREEN = '#2fa84f'
YELLOW = '#f6c431'
ORANGE = '#f08c28'
STEEL = '#b9c2cc'
WHITE = '#ffffff'
SKIN = '#f6c9a2'
HAIR = '#6b4128'

SERIF_BOLD = "font-family=\"PT Serif\" font-weight=\"bold\""
FONTS = {
    'serif-bold': ('PT Serif', 'bold', 'normal', 'PT Serif:bold'),
    'serif-bold-italic': ('PT Serif', 'bold', 'italic', 'PT Serif:bold:italic'),
    'sans': ('PT Sans', 'normal', 'normal', 'PT Sans'),
    'sans-bold': ('PT Sans', 'bold', 'normal', 'PT Sans:bold'),
    'narrow-bold': ('PT Sans Narrow', 'bold', 'normal', 'PT Sans Narrow:bold'),
}


class Part(str):
    """An SVG fragment that may also carry named points (.pts) and a box."""
    pts = {}
    box = None


def _part(s, pts=None, box=None):
    p = Part(s)
    p.pts = pts or {}
    p.box = box
    return p


# ----------------------------------------------------------------- document

_state = {'n': 0, 'defs': {}, 'order': []}


def _new_id(prefix):
    _state['n'] += 1
    return '%s%d' % (prefix, _state['n'])


def _def(key, make):
    """Register a shared definition once per document; return its id."""
    if key not in _state['defs']:
        ident = _new_id('d')
        _state['defs'][key] = (ident, make(ident))
        _state['order'].append(key)
    return _state['defs'][key][0]


class Doc:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.parts = []
        _state['n'] = 0
        _state['defs'] = {}
        _state['order'] = []

    def add(self, *parts):
        for p in parts:
            self.parts.append(p)
        return self

    def svg(self):
        defs = ''.join(_state['defs'][k][1] for k in _state['order'])
        body = '\n'.join(self.parts)
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" '
                'width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (self.width, self.height, self.width, self.height, defs, body))


# --------------------------------------------------------------- primitives

def f(v):
    """Compact number formatting (keeps the SVG small and stable)."""
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def _attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        if k == 'xlink-href':
            k = 'xlink:href'
        if isinstance(v, float):
            v = f(v)
        out.append(' %s="%s"' % (k, v))
    return ''.join(out)


def esc(s):
    return s.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


def g(*parts, transform=None, **a):
    return _part('<g%s%s>%s</g>' % (
        ' transform="%s"' % transform if transform else '', _attrs(a),
        ''.join(parts)))


def _stroke_defaults(a, fill=None):
    a.setdefault('fill', fill)
    a.setdefault('stroke', INK)
    a.setdefault('stroke_width', LW)
    a.setdefault('stroke_linejoin', 'round')
    a.setdefault('stroke_linecap', 'round')
    return a


def path(d, **a):
    _stroke_defaults(a, 'none')
    return _part('<path d="%s"%s/>' % (d, _attrs(a)))


def rect(x, y, w, h, **a):
    _stroke_defaults(a, WHITE)
    return _part('<rect x="%s" y="%s" width="%s" height="%s"%s/>' % (
        f(x), f(y), f(w), f(h), _attrs(a)))


def circle(cx, cy, r, **a):
    _stroke_defaults(a, WHITE)
    return _part('<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), _attrs(a)))


def ellipse(cx, cy, rx, ry, **a):
    _stroke_defaults(a, WHITE)
    return _part('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
        f(cx), f(cy), f(rx), f(ry), _attrs(a)))


def line(x1, y1, x2, y2, **a):
    _stroke_defaults(a)
    a.pop('fill', None)
    return _part('<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (
        f(x1), f(y1), f(x2), f(y2), _attrs(a)))


def _pts(pts):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in pts)


def polyline(pts, **a):
    _stroke_defaults(a, 'none')
    return _part('<polyline points="%s"%s/>' % (_pts(pts), _attrs(a)))


def polygon(pts, **a):
    _stroke_defaults(a, WHITE)
    return _part('<polygon points="%s"%s/>' % (_pts(pts), _attrs(a)))


def d_poly(pts, close=True):
    s = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in pts)
    return s + ('Z' if close else '')


def d_smooth(pts, close=False):
    """Catmull-Rom spline through the points, as cubic Beziers."""
    n = len(pts)
    if n < 3:
        return d_poly(pts, close)
    P = list(pts)
    out = ['M%s,%s' % (f(P[0][0]), f(P[0][1]))]
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = P[(i - 1) % n] if (close or i > 0) else P[i]
        p1 = P[i]
        p2 = P[(i + 1) % n]
        p3 = P[(i + 2) % n] if (close or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append('C%s,%s %s,%s %s,%s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]),
                                           f(p2[0]), f(p2[1])))
    return ' '.join(out) + ('Z' if close else '')


def lin_grad(stops, x1=0, y1=0, x2=0, y2=1):
    key = ('lin', tuple(stops), x1, y1, x2, y2)

    def make(i):
        st = ''.join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
        return ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                % (i, f(x1), f(y1), f(x2), f(y2), st))
    return 'url(#%s)' % _def(key, make)


def rad_grad(stops, cx=0.35, cy=0.3, r=0.8):
    key = ('rad', tuple(stops), cx, cy, r)

    def make(i):
        st = ''.join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
        return ('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                % (i, f(cx), f(cy), f(r), st))
    return 'url(#%s)' % _def(key, make)


def clip(content, clip_d):
    """Content clipped to a path (each call gets its own clipPath)."""
    cid = _new_id('c')
    return _part('<clipPath id="%s"><path d="%s"/></clipPath><g clip-path="url(#%s)">%s</g>'
                 % (cid, clip_d, cid, content))


def shaded(d, fill, shade_d=None, shade=0.13, sw=LW, highlight_d=None, **a):
    """Filled, ink-outlined shape with a shade tone clipped inside it."""
    out = path(d, fill=fill, stroke='none')
    if shade_d:
        out += clip(path(shade_d, fill='#000', stroke='none', fill_opacity=shade), d)
    if highlight_d:
        out += clip(path(highlight_d, fill='#fff', stroke='none', fill_opacity=0.35), d)
    a.setdefault('stroke_width', sw)
    out += path(d, fill='none', **a)
    return _part(out)


def shade_tone(d_shape, dx, dy):
    """A shade region: the shape itself shifted; clip it to the shape."""
    return '<path d="%s" transform="translate(%s,%s)"/>' % (d_shape, f(dx), f(dy))


# -------------------------------------------------------------------- fonts

_metrics = {}


def _load_metrics(font):
    """Advance widths from the TrueType file that fontconfig picks."""
    import struct
    try:
        fn = subprocess.run(['fc-match', '-f', '%{file}', FONTS[font][3]],
                            capture_output=True, text=True, check=True).stdout
        data = open(fn, 'rb').read()
    except Exception:
        return None
    num = struct.unpack('>H', data[4:6])[0]
    tables = {}
    for i in range(num):
        tag, _c, off, ln = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode('latin-1')] = (off, ln)
    upem = struct.unpack('>H', data[tables['head'][0] + 18:tables['head'][0] + 20])[0]
    nhm = struct.unpack('>H', data[tables['hhea'][0] + 34:tables['hhea'][0] + 36])[0]
    hoff = tables['hmtx'][0]
    adv = [struct.unpack('>H', data[hoff + 4 * i:hoff + 4 * i + 2])[0] for i in range(nhm)]
    coff = tables['cmap'][0]
    nsub = struct.unpack('>H', data[coff + 2:coff + 4])[0]
    cmap = {}
    for i in range(nsub):
        pid, eid, so = struct.unpack('>HHI', data[coff + 4 + 8 * i:coff + 12 + 8 * i])
        st = coff + so
        if struct.unpack('>H', data[st:st + 2])[0] != 4 or (pid, eid) not in ((3, 1), (0, 3)):
            continue
        segx2 = struct.unpack('>H', data[st + 6:st + 8])[0]
        seg = segx2 // 2
        ends = struct.unpack('>%dH' % seg, data[st + 14:st + 14 + segx2])
        starts = struct.unpack('>%dH' % seg, data[st + 16 + segx2:st + 16 + 2 * segx2])
        deltas = struct.unpack('>%dh' % seg, data[st + 16 + 2 * segx2:st + 16 + 3 * segx2])
        ro_pos = st + 16 + 3 * segx2
        ros = struct.unpack('>%dH' % seg, data[ro_pos:ro_pos + segx2])
        for k in range(seg):
            for c in range(starts[k], ends[k] + 1):
                if c == 0xFFFF:
                    continue
                if ros[k] == 0:
                    gid = (c + deltas[k]) & 0xFFFF
                else:
                    a = ro_pos + 2 * k + ros[k] + 2 * (c - starts[k])
                    gid = struct.unpack('>H', data[a:a + 2])[0]
                    if gid:
                        gid = (gid + deltas[k]) & 0xFFFF
                cmap[c] = gid
        break
    return upem, adv, cmap


def text_width(s, size, font='serif-bold'):
    if font not in _metrics:
        _metrics[font] = _load_metrics(font)
    m = _metrics[font]
    if m is None:
        return len(s) * size * 0.56
    upem, adv, cmap = m
    tot = 0
    for ch in s:
        gid = cmap.get(ord(ch), 0)
        tot += adv[min(gid, len(adv) - 1)]
    return tot * size / upem


def text(x, y, s, size=38, font='serif-bold', fill=INK, anchor='middle',
         stroke=None, stroke_width=None, **a):
    fam, weight, style, _q = FONTS[font]
    extra = ''
    if stroke:
        extra = (' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"'
                 % (stroke, f(stroke_width or 6)))
    return _part('<text x="%s" y="%s" font-family="%s" font-weight="%s" font-style="%s" '
                 'font-size="%s" fill="%s" text-anchor="%s"%s%s>%s</text>'
                 % (f(x), f(y), fam, weight, style, f(size), fill, anchor, extra,
                    _attrs(a), esc(s)))


# -------------------------------------------------------------- backgrounds

def _shift(hexcol, k):
    """Lighten (k>0) or darken (k<0) a #rrggbb colour by a fraction."""
    r, gg, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    if k >= 0:
        r, gg, b = (c + (255 - c) * k for c in (r, gg, b))
    else:
        r, gg, b = (c * (1 + k) for c in (r, gg, b))
    return '#%02x%02x%02x' % tuple(int(round(max(0, min(255, c)))) for c in (r, gg, b))


darker = lambda c, k=0.1: _shift(c, -k)
lighter = lambda c, k=0.1: _shift(c, k)

_BG_BASE = {'tiles': '#e6eef0', 'paper': '#f8f4e8', 'marble': '#eeebe6',
            'brick': '#ecd9c8', 'wood': '#ead7bb', 'plain': '#eef0f2'}


def _pattern(kind, base):
    def make(i):
        rnd = random.Random(kind)
        if kind == 'tiles':
            s = 88
            body = ('<rect width="88" height="88" fill="%s"/>'
                    '<rect x="3" y="3" width="82" height="82" fill="%s"/>'
                    '<rect x="3" y="3" width="82" height="30" fill="#fff" fill-opacity="0.12"/>'
                    % (darker(base, 0.11), base))
            w = h = s
        elif kind == 'paper':
            w = h = 36
            body = ('<rect width="36" height="36" fill="%s"/>'
                    '<path d="M0,0.75H36M0.75,0V36" stroke="%s" stroke-width="1.5"/>'
                    % (base, darker('#c8d8ea', 0.0)))
        elif kind == 'brick':
            w, h = 140, 64
            m = darker(base, 0.12)
            b1, b2 = base, darker(base, 0.04)
            body = ('<rect width="140" height="64" fill="%s"/>'
                    '<rect x="2" y="2" width="136" height="28" rx="3" fill="%s"/>'
                    '<rect x="-68" y="34" width="136" height="28" rx="3" fill="%s"/>'
                    '<rect x="72" y="34" width="136" height="28" rx="3" fill="%s"/>'
                    % (m, b1, b2, b2))
        elif kind == 'wood':
            w, h = 100, 400
            body = '<rect width="100" height="400" fill="%s"/>' % base
            for k in range(7):
                x = 10 + k * 13 + rnd.uniform(-3, 3)
                pts = [(x + rnd.uniform(-4, 4), y) for y in range(0, 401, 50)]
                pts[0] = (pts[-1][0], 0)
                body += '<path d="%s" fill="none" stroke="%s" stroke-width="1.6"/>' % (
                    d_smooth(pts), darker(base, 0.07))
            body += ('<rect x="0" y="0" width="2.5" height="400" fill="%s"/>'
                     '<rect x="0" y="%d" width="100" height="2.5" fill="%s"/>'
                     % (darker(base, 0.16), rnd.randint(120, 300), darker(base, 0.13)))
        elif kind == 'marble':
            w = h = 300
            body = '<rect width="300" height="300" fill="%s"/>' % base
            for k in range(14):   # soft clouds, repeated across the tile seams
                cx, cy, r = rnd.uniform(0, 300), rnd.uniform(0, 300), rnd.uniform(20, 50)
                col = lighter(base, 0.35) if k % 2 else darker(base, 0.02)
                for ox in (-300, 0, 300):
                    for oy in (-300, 0, 300):
                        body += '<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.6"/>' % (
                            f(cx + ox), f(cy + oy), f(r), col)
            for k in range(3):    # veins that meet themselves across the seam
                y0 = rnd.uniform(20, 280)
                pts = [(j * 50, y0 + (rnd.uniform(-30, 30) if 0 < j < 6 else 0)) for j in range(7)]
                for dy in (-300, 0, 300):
                    body += ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                             'transform="translate(0,%d)"/>'
                             % (d_smooth(pts), darker(base, 0.08 if k % 2 else 0.05),
                                f(rnd.uniform(1.5, 2.5)), dy))
        else:
            w = h = 10
            body = '<rect width="10" height="10" fill="%s"/>' % base
        return ('<pattern id="%s" patternUnits="userSpaceOnUse" width="%d" height="%d">%s</pattern>'
                % (i, w, h, body))
    return 'url(#%s)' % _def(('pattern', kind, base), make)


def background(W, H, kind='tiles', base=None):
    base = base or _BG_BASE.get(kind, '#eeeeee')
    out = '<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (W, H, _pattern(kind, base))
    # a soft light from the top left keeps the background quiet
    glow = rad_grad([(0, '#ffffff'), (1, '#ffffff')], 0.2, 0.1, 1.0)
    out += '<rect x="0" y="0" width="%d" height="%d" fill="%s" fill-opacity="0.18"/>' % (W, H, glow)
    return _part(out)


def floor(W, H, y, kind='wood', base=None):
    base = base or {'wood': '#d9b98f', 'tiles': '#d7dde0', 'plain': '#d9d2c6'}.get(kind, '#d9d2c6')
    fill = _pattern(kind if kind != 'wood' else 'wood', base) if kind != 'plain' else base
    tr = ''
    if kind == 'wood':   # planks run across the floor
        out = ('<g transform="translate(0,%s)"><rect x="0" y="0" width="%d" height="%d" '
               'fill="%s" transform="rotate(-90) translate(%d,0)"/></g>'
               % (f(y), W, H - y + 4, fill, -(H - y + 4)))
        out = ('<rect x="0" y="%s" width="%d" height="%d" fill="%s"/>' % (f(y), W, H - y, base)
               + ''.join('<rect x="0" y="%s" width="%d" height="2.5" fill="%s"/>'
                         % (f(yy), W, darker(base, 0.12)) for yy in
                         [y + 26 + k * 34 for k in range(int((H - y) / 34) + 1)]))
    else:
        out = '<rect x="0" y="%s" width="%d" height="%d" fill="%s"%s/>' % (f(y), W, H - y, fill, tr)
    out += '<rect x="0" y="%s" width="%d" height="5" fill="%s"/>' % (f(y - 2), W, darker(base, 0.25))
    return _part(out)


def shadow(cx, cy, rx, ry=None):
    return ellipse(cx, cy, rx, ry if ry is not None else max(6, rx * 0.18),
                   fill='#000', stroke='none', fill_opacity=0.15)


# ------------------------------------------------------------------ figures

ARM_PRESETS = {   # elbow, hand relative to the viewer's-right shoulder
    'down': ((10, 44), (12, 88)),
    'hip': ((36, 32), (8, 60)),
    'up': ((16, -42), (20, -88)),
    'point': ((44, -14), (86, -34)),
    'forward': ((16, 44), (-8, 78)),
    'hold': ((18, 48), (-16, 50)),
    'chin': ((6, 44), (-30, -20)),
    'wave': ((42, -8), (56, -58)),
    'out': ((40, 18), (84, 20)),
    'write': ((14, 48), (-26, 58)),
    'cross': ((20, 46), (-44, 44)),
    'raise': ((36, -30), (48, -76)),
}

_KINDS = {
    #        head ry, rx, head_cy, shoulder_y, shoulder_x, hip_y, hip_x, arm k, limb w
    'man':   dict(ry=41, rx=37, hy=-258, sy=-200, sx=36, hipy=-110, hipx=27, ak=1.0, lw=20),
    'woman': dict(ry=40, rx=35, hy=-252, sy=-196, sx=30, hipy=-112, hipx=27, ak=0.95, lw=16),
    'boy':   dict(ry=40, rx=36, hy=-196, sy=-142, sx=28, hipy=-80, hipx=22, ak=0.78, lw=17),
    'girl':  dict(ry=39, rx=35, hy=-194, sy=-140, sx=26, hipy=-80, hipx=22, ak=0.76, lw=14),
}

_DEFAULT_COLOURS = {
    'man': dict(skin=SKIN, hair=HAIR, shirt='#5b8fd0', jacket='#4a5a78', trousers='#3f4f6b',
                shoes='#4a3428', hat=YELLOW, tie='#c8423a', dress='#c05a8a'),
    'woman': dict(skin=SKIN, hair='#8a4a2a', shirt='#d97a6c', jacket='#7a5a9a', trousers='#4a4e68',
                  shoes='#5a3030', hat=YELLOW, tie='#c8423a', dress='#d9745f'),
    'boy': dict(skin=SKIN, hair='#a0612e', shirt='#4fa3d8', jacket='#4fa3d8', trousers='#35507a',
                shoes='#4a3428', hat='#d84a3a', tie='#c8423a', dress='#4fa3d8'),
    'girl': dict(skin=SKIN, hair='#e0a43c', shirt='#f08aa0', jacket='#f08aa0', trousers='#5560a0',
                 shoes='#b03a4a', hat='#d84a3a', tie='#c8423a', dress='#e86e8e'),
}


def _arm(pose, side, k):
    v = pose.get(side, 'down')
    if isinstance(v, str):
        (ex, ey), (hx, hy) = ARM_PRESETS[v]
    else:
        (ex, ey), (hx, hy) = v
        if side == 'left':   # explicit tuples are given for the viewer's right; mirror
            pass
    if side == 'left' and isinstance(v, str):
        ex, hx = -ex, -hx
    return (ex * k, ey * k), (hx * k, hy * k)


def _geometry(kind, pose, facing):
    K = dict(_KINDS[kind])
    pose = pose or {}
    legs = pose.get('legs', 'stand')
    lift = 0
    if legs == 'sit':
        lift = -(K['hipy'] + (78 if kind in ('man', 'woman') else 62))  # hips down to seat
    P = {'K': K, 'legs': legs, 'lift': lift}
    for side, sgn in (('left', -1), ('right', 1)):
        sh = (sgn * K['sx'], K['sy'] + 8 + lift)
        (ex, ey), (hx, hy) = _arm(pose, side, K['ak'])
        P['arm_' + side] = [sh, (sh[0] + ex, sh[1] + ey), (sh[0] + hx, sh[1] + hy)]
    P['head'] = (facing * 4, K['hy'] + lift)
    P['mouth'] = (facing * 11, K['hy'] + lift + 22)
    return P


def figure_points(x, y, scale=1.0, kind='man', pose=None, facing=0, **_ignored):
    P = _geometry(kind, pose, facing)
    K = P['K']

    def w(p):
        return (x + p[0] * scale, y + p[1] * scale)
    return {
        'head': w(P['head']), 'mouth': w(P['mouth']), 'head_r': (K['rx'] * scale, K['ry'] * scale),
        'top': w((P['head'][0], P['head'][1] - K['ry'])),
        'hand_left': w(P['arm_left'][2]), 'hand_right': w(P['arm_right'][2]),
        'elbow_left': w(P['arm_left'][1]), 'elbow_right': w(P['arm_right'][1]),
        'shoulder_left': w(P['arm_left'][0]), 'shoulder_right': w(P['arm_right'][0]),
        'hip': w((0, K['hipy'] + P['lift'])), 'feet': (x, y),
    }


def tube(pts, colour, width, ink_extra=8):
    d = d_poly(pts, close=False) if len(pts) < 3 else (
        'M%s,%s Q%s,%s %s,%s' % (f(pts[0][0]), f(pts[0][1]), f(pts[1][0]), f(pts[1][1]),
                                 f(pts[2][0]), f(pts[2][1])))
    if len(pts) == 3:   # pass through the elbow: a quadratic whose control is pushed out
        mx, my = (pts[0][0] + pts[2][0]) / 2, (pts[0][1] + pts[2][1]) / 2
        cx, cy = 2 * pts[1][0] - mx, 2 * pts[1][1] - my
        d = 'M%s,%s Q%s,%s %s,%s' % (f(pts[0][0]), f(pts[0][1]), f(cx), f(cy),
                                     f(pts[2][0]), f(pts[2][1]))
    return _part(path(d, stroke=INK, stroke_width=width + ink_extra)
                 + path(d, stroke=colour, stroke_width=width))


def _hand(p, skin, r, shape='fist', towards=None):
    out = ''
    if shape == 'point' and towards:
        dx, dy = p[0] - towards[0], p[1] - towards[1]
        L = math.hypot(dx, dy) or 1
        tip = (p[0] + dx / L * r * 2.1, p[1] + dy / L * r * 2.1)
        out += tube([p, tip], skin, r * 0.7, ink_extra=6)
    out += circle(p[0], p[1], r, fill=skin, stroke=INK, stroke_width=3.5)
    if shape == 'open':
        for a in (-40, 0, 40):
            pass
    return out


def _face(hx, hy, K, c, facing, gaze, mouth, brows, glasses):
    fx = facing * 9
    out = ''
    ex = 14
    ey = hy - 2
    gx, gy = gaze
    for sgn in (-1, 1):
        cx = hx + fx + sgn * ex * (1 - 0.15 * facing * sgn)
        out += ellipse(cx + gx * 2.5, ey + gy * 2.5, 5, 7, fill=INK, stroke='none')
        out += circle(cx + gx * 2.5 - 1.6, ey + gy * 2.5 - 2.6, 1.8, fill='#fff', stroke='none')
        by = ey - 15 - (4 if brows == 'raised' else 0)
        tilt = (3 * sgn if brows == 'frown' else 0)
        out += path('M%s,%s Q%s,%s %s,%s' % (f(cx - 8), f(by + 3 + tilt), f(cx), f(by - 4),
                                             f(cx + 8), f(by + 3 - tilt)),
                    stroke_width=LW_DETAIL, stroke=darker(c['hair'], 0.35))
        out += ellipse(cx + sgn * 5, hy + 13, 7, 4.5, fill='#f08080', stroke='none', fill_opacity=0.35)
    nx = hx + fx * 1.35
    out += path('M%s,%s Q%s,%s %s,%s' % (f(nx + 1), f(hy + 3), f(nx + 5 * (1 if facing >= 0 else -1)),
                                         f(hy + 10), f(nx - 1), f(hy + 12)),
                stroke_width=LW_DETAIL, stroke=darker(c['skin'], 0.45))
    mx, my = hx + fx * 1.2, hy + 22
    if mouth == 'open':
        d = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
            f(mx - 10), f(my - 3), f(mx), f(my - 6), f(mx + 10), f(my - 3),
            f(mx), f(my + 16), f(mx - 10), f(my - 3))
        out += path(d, fill='#8c2a2a', stroke=INK, stroke_width=LW_DETAIL)
        out += clip(ellipse(mx, my + 10, 7, 5, fill='#e86a6a', stroke='none'), d)
    elif mouth == 'o':
        out += ellipse(mx, my + 2, 5.5, 7, fill='#8c2a2a', stroke=INK, stroke_width=LW_DETAIL)
    elif mouth == 'grin':
        d = 'M%s,%s Q%s,%s %s,%s Z' % (f(mx - 14), f(my - 4), f(mx), f(my + 16), f(mx + 14), f(my - 4))
        out += path(d, fill='#fff', stroke=INK, stroke_width=LW_DETAIL)
    elif mouth == 'flat':
        out += path('M%s,%s Q%s,%s %s,%s' % (f(mx - 8), f(my + 1), f(mx), f(my - 1), f(mx + 8), f(my + 1)),
                    stroke_width=LW_DETAIL)
    else:
        out += path('M%s,%s Q%s,%s %s,%s' % (f(mx - 11), f(my - 3), f(mx), f(my + 8), f(mx + 11), f(my - 3)),
                    stroke_width=LW_DETAIL)
    if glasses:
        for sgn in (-1, 1):
            cx = hx + fx + sgn * ex
            out += circle(cx, ey, 11, fill='#ffffff', fill_opacity=0.25, stroke=INK, stroke_width=3)
        out += line(hx + fx - ex + 11, ey, hx + fx + ex - 11, ey, stroke_width=3)
    return out


def _hair_back(hx, hy, K, c, style):
    rx, ry = K['rx'], K['ry']
    col = c['hair']
    if style == 'long':
        d = ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
            f(hx - rx - 8), f(hy + 46), f(hx - rx - 16), f(hy - ry - 10), f(hx - 10), f(hy - ry - 16),
            f(hx), f(hy - ry - 10), f(hx + 10), f(hy - ry - 16), f(hx + rx + 16), f(hy - ry - 10),
            f(hx + rx + 8), f(hy + 46), f(hx + rx - 8), f(hy + 54), f(hx), f(hy + 60),
            f(hx - rx + 8), f(hy + 54)))
        return shaded(d, col, d_poly([(hx + 5, hy - 80), (hx + 80, hy - 80), (hx + 80, hy + 80), (hx + 5, hy + 80)]))
    if style == 'bun':
        return circle(hx + 6, hy - ry - 8, 18, fill=col)
    if style == 'pigtails':
        out = ''
        for sgn in (-1, 1):
            px, py = hx + sgn * (rx + 14), hy + 8
            out += ellipse(px, py, 14, 26, fill=col, transform='rotate(%d %s %s)' % (-sgn * 18, f(px), f(py)))
            out += circle(hx + sgn * (rx + 3), hy - 14, 7, fill='#e94b6b', stroke_width=3)
        return out
    return ''


def _hair_front(hx, hy, K, c, style, facing):
    rx, ry = K['rx'], K['ry']
    col = c['hair']
    fx = facing * 6
    if style in ('none', 'bald'):
        return ''
    if style == 'short':
        d = ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s '
             'C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
                 f(hx - rx - 2), f(hy + 2), f(hx - rx - 6), f(hy - ry - 12), f(hx - 12), f(hy - ry - 14),
                 f(hx + 4), f(hy - ry - 8), f(hx + 22), f(hy - ry - 12), f(hx + rx + 8), f(hy - ry), f(hx + rx + 1), f(hy + 2),
                 f(hx + rx - 4), f(hy - 14), f(hx + rx - 8), f(hy - 20), f(hx + 16 + fx), f(hy - 24),
                 f(hx + 6 + fx), f(hy - 18), f(hx - 8 + fx), f(hy - 20), f(hx - 16 + fx), f(hy - 26),
                 f(hx - 24), f(hy - 18), f(hx - rx + 2), f(hy - 14), f(hx - rx - 2), f(hy + 2)))
    elif style == 'spiky':
        pts = [(hx - rx - 2, hy + 0)]
        for i, a in enumerate(range(190, 351, 20)):
            r = ry + (10 if i % 2 == 0 else 1)
            pts.append((hx + math.cos(math.radians(a)) * (rx + 2) * (r / ry), hy - 4 + math.sin(math.radians(a)) * r))
        pts += [(hx + rx + 2, hy + 0), (hx + rx - 6, hy - 18), (hx + 10 + fx, hy - 24),
                (hx + 2 + fx, hy - 16), (hx - 14 + fx, hy - 24), (hx - rx + 4, hy - 14)]
        d = d_poly(pts)
    elif style in ('long', 'bob', 'pigtails', 'bun'):
        d = ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
            f(hx - rx - 3), f(hy + 12), f(hx - rx - 8), f(hy - ry - 16), f(hx + rx + 8), f(hy - ry - 16),
            f(hx + rx + 3), f(hy + 12),
            f(hx + rx - 6), f(hy - 6), f(hx + rx - 14), f(hy - 22), f(hx + 4 + fx), f(hy - 22),
            f(hx - 12 + fx), f(hy - 22), f(hx - rx + 2), f(hy - 14), f(hx - rx - 3), f(hy + 12)))
    else:
        return ''
    return shaded(d, col, d_poly([(hx + 8, hy - 90), (hx + 90, hy - 90), (hx + 90, hy + 40), (hx + 8, hy + 40)]),
                  sw=3.5)


def _hat(hx, hy, K, c, hat, facing):
    rx, ry = K['rx'], K['ry']
    if hat == 'hardhat':
        top = hy - ry - 14
        d = ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
            f(hx - rx - 6), f(hy - 12), f(hx - rx - 6), f(top - 10), f(hx - 20), f(top - 16), f(hx), f(top - 16),
            f(hx + 20), f(top - 16), f(hx + rx + 6), f(top - 10), f(hx + rx + 6), f(hy - 12)))
        grad = lin_grad([(0, lighter(c['hat'], 0.35)), (1, darker(c['hat'], 0.08))], 0, 0, 1, 1)
        out = shaded(d, grad, 'M%s,%s h200 v200 h-200Z' % (f(hx + 10), f(top - 40)), shade=0.12)
        out += path('M%s,%s Q%s,%s %s,%s' % (f(hx - 8), f(top - 14), f(hx - 4), f(top + 6), f(hx - 6), f(hy - 14)),
                    stroke_width=LW_DETAIL)
        out += path('M%s,%s Q%s,%s %s,%s Z' % (f(hx - rx - 16), f(hy - 12), f(hx), f(hy - 2),
                                               f(hx + rx + 16), f(hy - 12)),
                    fill=darker(c['hat'], 0.08), stroke_width=LW_DETAIL)
        out += rect(hx - rx - 18, hy - 18, 2 * rx + 36, 9, rx=4.5, fill=c['hat'], stroke_width=LW_DETAIL)
        return out
    if hat == 'cap':
        top = hy - ry - 8
        d = ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
            f(hx - rx - 4), f(hy - 10), f(hx - rx - 8), f(top - 16), f(hx - 10), f(top - 18), f(hx + 6), f(top - 16),
            f(hx + 28), f(top - 14), f(hx + rx + 8), f(top - 6), f(hx + rx + 4), f(hy - 10)))
        out = shaded(d, c['hat'], 'M%s,%s h200 v200 h-200Z' % (f(hx + 12), f(top - 40)))
        sgn = 1 if facing >= 0 else -1
        vx = hx + sgn * 8
        out += path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
            f(vx - 40), f(hy - 12), f(vx + sgn * 30), f(hy - 22), f(vx + sgn * 56), f(hy - 8),
            f(vx), f(hy - 2), f(vx - 40), f(hy - 12)), fill=darker(c['hat'], 0.15), stroke_width=LW_DETAIL)
        out += circle(hx + 6, top - 15, 5, fill=darker(c['hat'], 0.15), stroke_width=3)
        return out
    return ''


def _torso(K, c, outfit, kind, lift, shoulder_y):
    sx, sy, hipy, hipx = K['sx'], shoulder_y, K['hipy'] + lift, K['hipx']
    out = ''
    if outfit == 'dress':
        hem = hipy + (44 if kind == 'woman' else 32)
        d = ('M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
            f(-sx + 6), f(sy), f(-sx - 4), f(sy), f(-sx - 2), f(sy + 14),
            f(-hipx - 24), f(hem), f(0), f(hem + 10), f(hipx + 24), f(hem),
            f(sx + 2), f(sy + 14), f(sx + 4), f(sy), f(sx - 6), f(sy),
            f(6), f(sy - 2), f(0), f(sy + 10), f(-6), f(sy - 2)))
        out += shaded(d, c['dress'], d_poly([(8, sy - 10), (90, sy - 10), (90, hem + 20), (8, hem + 20)]))
        out += path('M%s,%s Q0,%s %s,%s' % (f(-hipx + 2), f(hipy - 14), f(hipy - 8), f(hipx - 2), f(hipy - 14)),
                    stroke_width=LW_DETAIL, stroke=darker(c['dress'], 0.35))
        return out
    body_col = c['jacket'] if outfit in ('suit',) else c['shirt']
    d = ('M%s,%s Q%s,%s %s,%s L%s,%s Q0,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
        f(-sx + 8), f(sy - 2), f(-sx - 4), f(sy - 2), f(-sx - 2), f(sy + 16),
        f(-hipx - 2), f(hipy + 6), f(hipy + 12), f(hipx + 2), f(hipy + 6),
        f(sx + 2), f(sy + 16), f(sx + 4), f(sy - 2), f(sx - 8), f(sy - 2)))
    shade = d_poly([(10, sy - 10), (90, sy - 10), (90, hipy + 20), (10, hipy + 20)])
    out += shaded(d, body_col, shade)
    if outfit == 'suit':
        out += path(d_poly([(-13, sy - 1), (13, sy - 1), (0, sy + 40)]), fill='#fbfbf6', stroke_width=LW_DETAIL)
        out += path(d_poly([(0, sy + 6), (-6, sy + 14), (0, sy + 44), (6, sy + 14)]), fill=c['tie'], stroke_width=3)
        out += path('M%s,%s L%s,%s L%s,%s' % (f(-14), f(sy), f(-6), f(sy + 46), f(-2), f(hipy + 8)),
                    stroke_width=LW_DETAIL)
        out += path('M%s,%s L%s,%s' % (f(14), f(sy), f(4), f(sy + 46)), stroke_width=LW_DETAIL)
        out += circle(4, sy + 62, 3.2, fill=INK, stroke='none')
    elif outfit == 'worker':
        vest = '#f28c28'
        dv = ('M%s,%s L%s,%s L%s,%s Q0,%s %s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z' % (
            f(-sx + 4), f(sy + 2), f(-hipx - 1), f(hipy + 6), f(-hipx - 1), f(hipy + 6), f(hipy + 12),
            f(hipx + 1), f(hipy + 6), f(sx - 4), f(sy + 2), f(12), f(sy), f(0), f(sy + 34), f(-12), f(sy)))
        out += shaded(dv, vest, shade, sw=LW_DETAIL)
        yb = (sy + hipy) / 2 + 8
        out += clip(rect(-60, yb, 120, 9, fill='#f4f4e8', stroke='none'), dv)
        out += path('M%s,%s H%s' % (f(-hipx - 1), f(yb), f(hipx + 1)), stroke_width=2.5)
        out += path('M%s,%s H%s' % (f(-hipx - 1), f(yb + 9), f(hipx + 1)), stroke_width=2.5)
    elif outfit == 'sweater':
        out += path('M%s,%s Q0,%s %s,%s' % (f(-12), f(sy), f(sy + 14), f(12), f(sy)), fill='#fbfbf6', stroke_width=LW_DETAIL)
        out += path('M%s,%s H%s' % (f(-hipx), f(hipy - 6), f(hipx)), stroke_width=LW_DETAIL, stroke=darker(body_col, 0.4))
    else:   # shirt with a collar
        out += path(d_poly([(-13, sy - 2), (0, sy + 12), (-4, sy + 18), (-16, sy + 6)]), fill=lighter(body_col, 0.3),
                    stroke_width=LW_DETAIL)
        out += path(d_poly([(13, sy - 2), (0, sy + 12), (4, sy + 18), (16, sy + 6)]), fill=lighter(body_col, 0.3),
                    stroke_width=LW_DETAIL)
        for k in range(3):
            out += circle(0, sy + 30 + k * 20, 2.6, fill=INK, stroke='none')
    return out


def figure(x, y, scale=1.0, kind='man', pose=None, facing=0, gaze=(0, 0), mouth='smile',
           hat=None, hair=None, beard=False, glasses=False, outfit=None, colours=None,
           held=None, backpack=False, brows='normal', shadow=True):
    pose = dict(pose or {})
    c = dict(_DEFAULT_COLOURS[kind])
    c.update(colours or {})
    P = _geometry(kind, pose, facing)
    K = P['K']
    lift = P['lift']
    legs = P['legs']
    if outfit is None:
        outfit = 'dress' if kind in ('woman', 'girl') else 'shirt'
    if hair is None:
        hair = {'man': 'short', 'woman': 'long', 'boy': 'spiky', 'girl': 'pigtails'}[kind]
    ak = K['ak']
    lw = K['lw']
    out = []
    if shadow:
        out.append('<ellipse cx="0" cy="0" rx="%s" ry="10" fill="#000" fill-opacity="0.15"/>'
                   % f(62 if legs == 'sit' else 48))
    # legs
    hipy = K['hipy'] + lift
    leg_col = c['trousers'] if outfit != 'dress' else c['skin']
    leg_w = lw + (2 if outfit != 'dress' else -4)
    if legs == 'sit':
        sgn = 1 if facing >= 0 else -1
        if abs(facing) < 0.3:
            lp = [[(-K['hipx'] + 8, hipy), (-K['hipx'] - 4, hipy + 6), (-K['hipx'] - 6, -10)],
                  [(K['hipx'] - 8, hipy), (K['hipx'] + 4, hipy + 6), (K['hipx'] + 6, -10)]]
        else:
            lp = [[(-8 * sgn, hipy), (sgn * 50, hipy + 2), (sgn * 54, -10)],
                  [(8 * sgn, hipy + 4), (sgn * 58, hipy + 8), (sgn * 64, -10)]]
    elif legs == 'walk':
        lp = [[(-10, hipy), (-24, hipy * 0.5), (-34, -10)], [(10, hipy), (18, hipy * 0.5), (26, -10)]]
    elif legs == 'apart':
        lp = [[(-12, hipy), (-22, hipy * 0.5), (-30, -10)], [(12, hipy), (22, hipy * 0.5), (30, -10)]]
    else:
        lp = [[(-12, hipy), (-13, hipy * 0.5), (-15, -10)], [(12, hipy), (13, hipy * 0.5), (15, -10)]]
    for i, pts in enumerate(lp):
        out.append(tube(pts, leg_col, leg_w))
    for i, pts in enumerate(lp):   # shoes point outwards (or forwards when sitting sideways)
        fx, fy = pts[2]
        sgn = (1 if fx > 0 else -1) if not (legs == 'sit' and abs(facing) >= 0.3) else (1 if facing > 0 else -1)
        sz = 1.0 if kind in ('man', 'woman') else 0.85
        d = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
            f(fx - sgn * 12 * sz), f(fy + 12), f(fx - sgn * 12 * sz), f(fy - 10 * sz),
            f(fx + sgn * 8 * sz), f(fy - 6 * sz), f(fx + sgn * 30 * sz), f(fy - 2), f(fx + sgn * 28 * sz), f(fy + 12))
        out.append(shaded(d, c['shoes'], 'M%s,%s h80 v30 h-80Z' % (f(fx - 40), f(fy + 5)), shade=0.2))
    if outfit != 'dress':   # pelvis / trousers top
        out.append(path('M%s,%s Q0,%s %s,%s L%s,%s Q%s,%s %s,%s Q0,%s %s,%s Q%s,%s %s,%s Z' % (
            f(-K['hipx'] - 2), f(hipy - 6), f(hipy - 10), f(K['hipx'] + 2), f(hipy - 6),
            f(K['hipx'] + 4), f(hipy + 16), f(K['hipx'] + 2), f(hipy + 24), f(10), f(hipy + 22),
            f(hipy + 12), f(-10), f(hipy + 22), f(-K['hipx'] - 2), f(hipy + 24), f(-K['hipx'] - 4), f(hipy + 16)),
            fill=leg_col))
    hx, hy = P['head']
    sy = K['sy'] + lift
    if backpack:
        out.append(rect(-K['sx'] - 10, sy + 6, 2 * K['sx'] + 20, 74, rx=16, fill='#d85a3a'))
    # neck and torso
    out.append(rect(hx * 0.5 - 9, sy - 26, 18, 30, rx=6, fill=c['skin'], stroke_width=LW_DETAIL))
    out.append(_torso(K, c, outfit, kind, lift, sy))
    if backpack:
        for sgn in (-1, 1):
            out.append(path('M%s,%s Q%s,%s %s,%s' % (f(sgn * (K['sx'] - 10)), f(sy), f(sgn * (K['sx'] - 4)),
                                                    f(sy + 40), f(sgn * (K['sx'] - 10)), f(sy + 70)),
                            stroke='#a8402a', stroke_width=8))
    # head
    out.append(_hair_back(hx, hy, K, c, hair))
    for sgn in (-1, 1):
        out.append(ellipse(hx + sgn * (K['rx'] - 2) - facing * 5, hy + 4, 9, 12, fill=c['skin'], stroke_width=LW_DETAIL))
    dface = 'M%s,%s A%s,%s 0 1 0 %s,%s A%s,%s 0 1 0 %s,%s Z' % (
        f(hx - K['rx']), f(hy), f(K['rx']), f(K['ry']), f(hx + K['rx']), f(hy),
        f(K['rx']), f(K['ry']), f(hx - K['rx']), f(hy))
    skin_grad = lin_grad([(0, lighter(c['skin'], 0.12)), (1, darker(c['skin'], 0.04))], 0, 0, 0.4, 1)
    out.append(shaded(dface, skin_grad, 'M%s,%s A%s,%s 0 1 0 %s,%s A%s,%s 0 1 0 %s,%s Z' % (
        f(hx - K['rx'] + 12), f(hy + 6), f(K['rx']), f(K['ry']), f(hx + K['rx'] + 12), f(hy + 6),
        f(K['rx']), f(K['ry']), f(hx - K['rx'] + 12), f(hy + 6)), shade=0.08))
    if beard:
        db = ('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
            f(hx - K['rx'] + 1), f(hy + 2), f(hx - K['rx'] + 2), f(hy + K['ry'] + 18), f(hx + facing * 8), f(hy + K['ry'] + 22),
            f(hx + K['rx'] - 2), f(hy + K['ry'] + 18), f(hx + K['rx'] - 1), f(hy + 2),
            f(hx + 16), f(hy + 14), f(hx + facing * 10), f(hy + 14),
            f(hx - 16), f(hy + 14), f(hx - K['rx'] + 1), f(hy + 2)))
        out.append(shaded(db, c['hair'], 'M%s,%s h90 v90 h-90Z' % (f(hx + 8), f(hy)), sw=3.5))
    out.append(_face(hx, hy, K, c, facing, gaze, mouth if not beard or mouth != 'smile' else 'flat',
                     brows, glasses))
    if beard:   # moustache above the mouth
        mx = hx + facing * 11
        out.append(path('M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
            f(mx - 16), f(hy + 19), f(mx - 8), f(hy + 10), f(mx), f(hy + 14), f(mx + 8), f(hy + 10),
            f(mx + 16), f(hy + 19), f(mx), f(hy + 17), f(mx - 16), f(hy + 19)), fill=c['hair'], stroke_width=3))
    out.append(_hair_front(hx, hy, K, c, hair if not hat else ('none' if hair in ('short', 'spiky') else hair), facing))
    out.append(_hat(hx, hy, K, c, hat, facing))
    # arms: the back-most first; sleeves in the torso colour
    sleeve = c['jacket'] if outfit == 'suit' else (c['dress'] if outfit == 'dress' else c['shirt'])
    arms = [P['arm_left'], P['arm_right']]
    for a in arms:
        out.append(tube(a, sleeve, lw))
    world = {}
    pts = figure_points(x, y, scale, kind, pose, facing)
    for item in (held or []):
        if isinstance(item, tuple):
            name, side = item
            hxp, hyp = P['arm_' + side][2]
            out.append(_held(name, hxp, hyp, side, c))
        else:   # raw SVG in picture coordinates: undo this group's transform
            out.append('<g transform="scale(%s) translate(%s,%s)">%s</g>'
                       % (f(1 / scale), f(-x), f(-y), item))
    for side in ('left', 'right'):
        a = P['arm_' + side]
        out.append(_hand(a[2], c['skin'], 11 * (1 if kind in ('man', 'woman') else 0.9),
                         pose.get('hand_' + side, 'fist'), a[1]))
    body = '<g transform="translate(%s,%s) scale(%s)">%s</g>' % (f(x), f(y), f(scale), ''.join(out))
    return _part(body, pts)


def _held(name, hx, hy, side, c):
    sgn = 1 if side == 'right' else -1
    if name == 'clipboard':
        return clipboard(hx - sgn * 30, hy - 6, 1, -sgn * 8)
    if name == 'book':
        return book(hx - sgn * 22, hy - 4, 1, -sgn * 10)
    if name == 'bag':
        return bag(hx, hy + 36, 1)
    if name == 'briefcase':
        return briefcase(hx, hy + 34, 0.9)
    if name == 'pen':
        return pen(hx + 2, hy - 6, 1, 30 * sgn)
    return ''


def clipboard(x, y, s=1.0, angle=0):
    out = rect(-34, -44, 68, 88, rx=6, fill='#b07a48')
    out += rect(-27, -34, 54, 72, rx=2, fill='#ffffff', stroke_width=LW_DETAIL)
    for k in range(4):
        out += line(-19, -20 + k * 14, 19 - (12 if k == 3 else 0), -20 + k * 14, stroke='#8aa0c0', stroke_width=3)
    out += rect(-16, -50, 32, 14, rx=4, fill=STEEL, stroke_width=LW_DETAIL)
    return g(out, transform='translate(%s,%s) rotate(%s) scale(%s)' % (f(x), f(y), f(angle), f(s)))


def book(x, y, s=1.0, angle=0, colour='#3f7fc4'):
    out = rect(-30, -40, 60, 80, rx=5, fill=colour)
    out += rect(-22, -40, 8, 80, fill=darker(colour, 0.2), stroke_width=LW_DETAIL)
    out += rect(-6, -22, 28, 12, rx=2, fill='#f5efd8', stroke_width=2.5)
    return g(out, transform='translate(%s,%s) rotate(%s) scale(%s)' % (f(x), f(y), f(angle), f(s)))


def bag(x, y, s=1.0, colour='#7a5a3a'):
    out = path('M-16,-30 Q0,-56 16,-30', stroke_width=6)
    out += shaded('M-34,-30 H34 L30,30 Q0,36 -30,30 Z', colour, 'M5,-40 h60 v90 h-60Z')
    out += rect(-10, -16, 20, 10, rx=2, fill=YELLOW, stroke_width=2.5)
    return g(out, transform='translate(%s,%s) scale(%s)' % (f(x), f(y), f(s)))


def briefcase(x, y, s=1.0, colour='#6a4a32'):
    out = path('M-14,-22 V-32 H14 V-22', stroke_width=6)
    out += shaded('M-44,-22 H44 Q48,-22 48,-18 V26 Q48,30 44,30 H-44 Q-48,30 -48,26 V-18 Q-48,-22 -44,-22Z',
                  colour, 'M0,-30 h60 v70 h-60Z')
    out += line(-48, -2, 48, -2, stroke_width=LW_DETAIL)
    out += rect(-7, -8, 14, 12, rx=2, fill=YELLOW, stroke_width=2.5)
    return g(out, transform='translate(%s,%s) scale(%s)' % (f(x), f(y), f(s)))


def pen(x, y, s=1.0, angle=30):
    out = rect(-4, -30, 8, 40, rx=2, fill='#3060b0', stroke_width=2.5)
    out += path('M-4,10 L0,20 L4,10Z', fill='#f0d0a0', stroke_width=2.5)
    return g(out, transform='translate(%s,%s) rotate(%s) scale(%s)' % (f(x), f(y), f(angle), f(s)))


def desk(x, y, w, h, colour='#b98654'):
    """A desk seen from the front; (x, y) is the top left of its top board."""
    grad = lin_grad([(0, lighter(colour, 0.1)), (1, darker(colour, 0.05))])
    out = rect(x + 10, y + 16, 26, h - 16, fill=darker(colour, 0.1))
    out += rect(x + w - 36, y + 16, 26, h - 16, fill=darker(colour, 0.1))
    out += rect(x + 30, y + 16, w - 60, h * 0.45, fill=darker(colour, 0.18))
    out += rect(x, y, w, 20, rx=5, fill=grad)
    out += shadow(x + w / 2, y + h, w * 0.55, 10)
    return _part(out)


def chair(x, y, s=1.0, facing=1, colour='#8a6a4a'):
    sgn = 1 if facing >= 0 else -1
    out = rect(-sgn * 44 - 6, -170, 12, 170, rx=4, fill=colour)
    out += rect(-40, -84, 80, 12, rx=4, fill=lighter(colour, 0.1))
    out += rect(sgn * 34 - 5, -74, 10, 74, rx=3, fill=colour)
    out += rect(-sgn * 34 - 5, -74, 10, 74, rx=3, fill=colour)
    return g(out, transform='translate(%s,%s) scale(%s)' % (f(x), f(y), f(s)))


# ------------------------------------------------------------------ bubbles

def _text_block(cx, cy, lines, size, fill=INK, font='serif-bold'):
    lh = size * 1.2
    n = len(lines)
    top = cy - n * lh / 2
    out = ''
    for i, s in enumerate(lines):
        out += text(cx, top + i * lh + lh / 2 + size * 0.34, s, size, font, fill)
    return out


def _box_for(cx, cy, lines, size, pad, w, h, font='serif-bold'):
    tw = max([text_width(s, size, font) for s in lines] or [0])
    w = w or tw + 2 * pad[0]
    h = h or len(lines) * size * 1.2 + 2 * pad[1]
    return cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2


def bubble(cx, cy, lines, tail, size=38, pad=(26, 16), w=None, h=None, radius=24, font='serif-bold', gap=16,
           fill=INK, speaker=None, clear=14):
    """A speech bubble. With speaker (a figure's .pts) the tail ends beside
    the speaker's mouth, `clear` px outside the head's outline on the
    bubble's side, so it never lies over the face or the hair; tail and gap
    are then ignored."""
    if isinstance(lines, str):
        lines = [lines]
    if speaker:
        # beside the mouth, just outside the head on the bubble's side
        (hx, hy), (rx, ry) = speaker['head'], speaker['head_r']
        mx_, my_ = speaker['mouth']
        side = 1 if cx > hx else -1
        half = rx * math.sqrt(max(0.0, 1 - ((my_ - hy) / ry) ** 2))
        tail = (hx + side * (half + clear), my_)
        gap = 0
    x0, y0, x1, y1 = _box_for(cx, cy, lines, size, pad, w, h, font)
    tx, ty = tail
    # base of the wedge on the edge facing the tail
    vertical = abs(ty - cy) / max(1, (y1 - y0) / 2) >= abs(tx - cx) / max(1, (x1 - x0) / 2)
    if ty > y1 and vertical:
        bx = max(x0 + radius + 22, min(x1 - radius - 22, tx + (cx - tx) * 0.35))
        base = [(bx - 20, y1 - 2), (bx + 20, y1 - 2)]
    elif ty < y0 and vertical:
        bx = max(x0 + radius + 22, min(x1 - radius - 22, tx + (cx - tx) * 0.35))
        base = [(bx - 20, y0 + 2), (bx + 20, y0 + 2)]
    elif tx < x0:
        by = max(y0 + radius + 22, min(y1 - radius - 22, ty))
        base = [(x0 + 2, by - 20), (x0 + 2, by + 20)]
    else:
        by = max(y0 + radius + 22, min(y1 - radius - 22, ty))
        base = [(x1 - 2, by - 20), (x1 - 2, by + 20)]
    mx, my = (base[0][0] + base[1][0]) / 2, (base[0][1] + base[1][1]) / 2
    L = math.hypot(tx - mx, ty - my) or 1
    gap = min(gap, L * 0.4)
    tip = (tx - (tx - mx) / L * gap, ty - (ty - my) / L * gap)
    wedge = [base[0], tip, base[1]]
    out = ''
    out += '<g fill="#fff" stroke="%s" stroke-width="%d" stroke-linejoin="round">' % (INK, 2 * LW)
    out += '<rect x="%s" y="%s" width="%s" height="%s" rx="%d"/>' % (f(x0), f(y0), f(x1 - x0), f(y1 - y0), radius)
    out += '<polygon points="%s"/></g>' % _pts(wedge)
    out += '<g fill="#fff" stroke="none">'
    out += '<rect x="%s" y="%s" width="%s" height="%s" rx="%d"/>' % (f(x0), f(y0), f(x1 - x0), f(y1 - y0), radius)
    out += '<polygon points="%s"/></g>' % _pts(wedge)
    out += _text_block(cx, cy, lines, size, fill=fill, font=font)
    return _part(out, box=(x0 - LW, y0 - LW, x1 + LW, y1 + LW))


def thought(cx, cy, lines, tail, size=38, pad=(40, 34), w=None, h=None, font='serif-bold', bump=26,
            fill=INK):
    if isinstance(lines, str):
        lines = [lines]
    x0, y0, x1, y1 = _box_for(cx, cy, lines, size, pad, w, h, font)
    a, b = (x1 - x0) / 2, (y1 - y0) / 2
    # Bumps spaced evenly along the box's rounded outline, one on the middle
    # of each side, so that neighbours always overlap and the cloud's edge is
    # closed all round.
    rr = min(a, b) * 0.6
    sides = ((x1 - x0) - 2 * rr, (y1 - y0) - 2 * rr)
    arc = math.pi * rr / 2
    per = 2 * (sides[0] + sides[1]) + 4 * arc
    n = max(10, int(per / (bump * 1.45)))
    n += n % 2   # even: the top and bottom middles both get a bump

    def on_outline(d):
        """Point at arc length d along the outline, clockwise from the top middle."""
        d %= per
        runs = ((sides[0] / 2, 'line', (cx, y0), (1, 0)), (arc, 'arc', (x1 - rr, y0 + rr), -math.pi / 2),
                (sides[1], 'line', (x1, y0 + rr), (0, 1)), (arc, 'arc', (x1 - rr, y1 - rr), 0.0),
                (sides[0], 'line', (x1 - rr, y1), (-1, 0)), (arc, 'arc', (x0 + rr, y1 - rr), math.pi / 2),
                (sides[1], 'line', (x0, y1 - rr), (0, -1)), (arc, 'arc', (x0 + rr, y0 + rr), math.pi),
                (sides[0] / 2, 'line', (x0 + rr, y0), (1, 0)))
        for length, kind, start, how in runs:
            if d <= length:
                if kind == 'line':
                    return start[0] + how[0] * d, start[1] + how[1] * d
                t = how + d / rr
                return start[0] + rr * math.cos(t), start[1] + rr * math.sin(t)
            d -= length
        return cx, y0
    circles = []
    for i in range(n):
        px, py = on_outline(per * i / n)
        r = bump * (1.0 + 0.18 * math.sin(i * 2.3))
        circles.append((px, py, r))
    tx, ty = tail
    # trailing puffs towards the thinker
    ang = math.atan2(ty - cy, tx - cx)
    ex = cx + a * math.cos(ang) * 0.95
    ey = cy + b * math.sin(ang) * 0.95
    puffs = []
    L = math.hypot(tx - ex, ty - ey)
    for k, (t, r) in enumerate(((0.38, 13), (0.66, 9.5), (0.88, 7))):
        puffs.append((ex + (tx - ex) * t, ey + (ty - ey) * t, r))
    out = '<g fill="#fff" stroke="%s" stroke-width="%d">' % (INK, 2 * LW)
    out += ''.join('<circle cx="%s" cy="%s" r="%s"/>' % (f(px), f(py), f(r)) for px, py, r in circles)
    out += '</g><g fill="#fff" stroke="none">'
    out += ''.join('<circle cx="%s" cy="%s" r="%s"/>' % (f(px), f(py), f(r)) for px, py, r in circles)
    out += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>' % (
        f(x0), f(y0), f(x1 - x0), f(y1 - y0), f(min(a, b) * 0.6))
    out += '</g>'
    out += ''.join(circle(px, py, r, stroke_width=LW) for px, py, r in puffs)
    out += _text_block(cx, cy, lines, size, fill=fill, font=font)
    return _part(out, box=(x0 - bump * 1.2, y0 - bump * 1.2, x1 + bump * 1.2, y1 + bump * 1.2))


def heading(cx, y, s, size=40, fill=INK, ribbon='#fff8e0'):
    """A title line whose baseline is at y, on a light rounded ribbon."""
    w = text_width(s, size) + 44
    out = rect(cx - w / 2, y - size * 0.98, w, size * 1.36, rx=14, fill=ribbon, stroke_width=LW_DETAIL)
    out += text(cx, y, s, size, fill=fill)
    return _part(out, box=(cx - w / 2, y - size, cx + w / 2, y + size * 0.4))


# ------------------------------------------------------------------ physics

def horseshoe(x, y, scale=1.0, angle=0, style='poles', labels=False, R=70, r=34, L=80):
    """U magnet: the bend centred at (x, y), limbs along +y before rotation."""
    tip = 30
    d_u = ('M%s,%s V0 A%s,%s 0 0 1 %s,0 V%s H%s V0 A%s,%s 0 0 0 %s,0 V%s Z' % (
        f(-R), f(L), f(R), f(R), f(R), f(L), f(r), f(r), f(r), f(-r), f(L)))
    half_l = 'M0,%s A%s,%s 0 0 0 %s,0 V%s H%s V0 A%s,%s 0 0 1 0,%s Z' % (
        f(-R), f(R), f(R), f(-R), f(L), f(-r), f(r), f(r), f(-r))
    half_r = 'M0,%s A%s,%s 0 0 1 %s,0 V%s H%s V0 A%s,%s 0 0 0 0,%s Z' % (
        f(-R), f(R), f(R), f(R), f(L), f(r), f(r), f(r), f(-r))
    out = ''
    if style == 'poles':
        out += path(half_l, fill=N_COLOUR, stroke='none') + path(half_r, fill=S_COLOUR, stroke='none')
    else:
        out += path(d_u, fill=RED, stroke='none')
        for sgn in (-1, 1):
            out += path(d_poly([(sgn * R, L - tip), (sgn * r, L - tip), (sgn * r, L), (sgn * R, L)]),
                        fill=STEEL, stroke='none')
    shade = 'M%s,%s H%s V%s H%s Z' % (f(r + (R - r) * 0.45), f(-R - 5), f(R + 5), f(L + 5), f(r + (R - r) * 0.45))
    shade += ' M%s,%s H%s V%s H%s Z' % (f(-R + (R - r) * 0.55), f(-2), f(-r), f(L + 5), f(-R + (R - r) * 0.55))
    out += clip(path(shade, fill='#000', stroke='none', fill_opacity=0.13), d_u)
    out += clip(path('M%s,0 A%s,%s 0 0 1 %s,%s' % (f(-R + 11), f(R - 11), f(R - 11), f(-6), f(-R + 11.5)),
                     stroke='#fff', stroke_width=7, stroke_opacity=0.5), d_u)
    if style == 'poles':
        out += line(0, -R, 0, -r, stroke_width=LW_DETAIL)
    else:
        for sgn in (-1, 1):
            out += line(sgn * R, L - tip, sgn * r, L - tip, stroke_width=LW_DETAIL)
    out += path(d_u, fill='none')
    if labels:
        fs = (R - r) * 0.8
        out += text(-(R + r) / 2, L - 10, 'N', fs, 'sans-bold', '#fff')
        out += text((R + r) / 2, L - 10, 'S', fs, 'sans-bold', '#fff')
    tr = 'translate(%s,%s) rotate(%s) scale(%s)' % (f(x), f(y), f(angle), f(scale))
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def w(px, py):
        return (x + scale * (px * ca - py * sa), y + scale * (px * sa + py * ca))
    return _part(g(out, transform=tr), {'pole_left': w(-(R + r) / 2, L), 'pole_right': w((R + r) / 2, L),
                                        'bend': w(0, -R)})


def bar_magnet(x, y, length, width, angle=0, first=N_COLOUR, second=S_COLOUR, labels=False):
    hl, hw = length / 2, width / 2
    out = rect(-hl, -hw, hl, width, fill=first, stroke='none')
    out += rect(0, -hw, hl, width, fill=second, stroke='none')
    out += rect(-hl, hw * 0.35, length, hw * 0.65, fill='#000', fill_opacity=0.15, stroke='none')
    out += rect(-hl + 8, -hw + 6, length - 16, max(3, hw * 0.22), rx=3, fill='#fff', fill_opacity=0.35, stroke='none')
    out += line(0, -hw, 0, hw, stroke_width=LW_DETAIL)
    out += rect(-hl, -hw, length, width, rx=3, fill='none')
    if labels:
        fs = min(width * 0.7, 40)
        out += text(-hl / 2, fs * 0.36, 'N', fs, 'sans-bold', '#fff')
        out += text(hl / 2, fs * 0.36, 'S', fs, 'sans-bold', '#fff')
    return g(out, transform='translate(%s,%s) rotate(%s)' % (f(x), f(y), f(angle)))


def coil(x, y, length, radius, turns, angle=0, colour=GREEN, wire=7, core=None, tilt=0.35,
         back=None, start=0.0):
    """A helix along the x axis (before rotation), seen slightly from the side."""
    back = back or darker(colour, 0.3)
    pitch = length / turns
    steps = int(turns * 48)
    x0 = -length / 2
    front, backs = [], []
    cur, cur_front = [], None
    for i in range(steps + 1):
        t = start + 2 * math.pi * turns * i / steps
        px = x0 + pitch * (t - start) / (2 * math.pi) + tilt * radius * math.sin(t)
        py = radius * math.cos(t)
        is_front = math.sin(t) > 0
        if cur_front is None or is_front == cur_front:
            cur.append((px, py))
        else:
            cur.append((px, py))
            (front if cur_front else backs).append(cur)
            cur = [(px, py)]
        cur_front = is_front
    (front if cur_front else backs).append(cur)
    out = ''
    for seg in backs:
        out += path(d_poly(seg, False), stroke=INK, stroke_width=wire + 6)
        out += path(d_poly(seg, False), stroke=back, stroke_width=wire)
    if core:
        out += core
    for seg in front:
        out += path(d_poly(seg, False), stroke=INK, stroke_width=wire + 6)
        out += path(d_poly(seg, False), stroke=colour, stroke_width=wire)
        out += path(d_poly(seg, False), stroke='#fff', stroke_width=wire * 0.3, stroke_opacity=0.35,
                    transform='translate(-1,-1.5)')
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def w(px, py):
        return (x + px * ca - py * sa, y + px * sa + py * ca)
    t0, t1 = start, start + 2 * math.pi * turns
    a = (x0 + tilt * radius * math.sin(t0), radius * math.cos(t0))
    b = (x0 + length + tilt * radius * math.sin(t1), radius * math.cos(t1))
    return _part(g(out, transform='translate(%s,%s) rotate(%s)' % (f(x), f(y), f(angle))),
                 {'end_a': w(*a), 'end_b': w(*b)})


def wire(pts, colour=RED, w=6, smooth=False):
    d = d_smooth(pts) if smooth else d_poly(pts, False)
    return _part(path(d, stroke=INK, stroke_width=w + 6) + path(d, stroke=colour, stroke_width=w))


def arrow(x1, y1, x2, y2, colour=RED, w=12, head=30, double=False, outline=True):
    L = math.hypot(x2 - x1, y2 - y1) or 1
    ux, uy = (x2 - x1) / L, (y2 - y1) / L
    nx, ny = -uy, ux
    hw = w * 1.25 + 6

    def pt(s, n):
        return (x1 + ux * s + nx * n, y1 + uy * s + ny * n)
    s0 = head if double else 0
    pts = []
    if double:
        pts += [pt(0, 0), pt(head, hw), pt(head, w / 2)]
    else:
        pts += [pt(0, w / 2)]
    pts += [pt(L - head, w / 2), pt(L - head, hw), pt(L, 0), pt(L - head, -hw), pt(L - head, -w / 2)]
    if double:
        pts += [pt(head, -w / 2), pt(head, -hw)]
    else:
        pts += [pt(0, -w / 2)]
    return polygon(pts, fill=colour, stroke=INK if outline else 'none', stroke_width=3.5)


def zigzag(x1, y1, x2, y2, amp=10, n=6, colour='#f2b01e', w=4.5):
    L = math.hypot(x2 - x1, y2 - y1) or 1
    ux, uy = (x2 - x1) / L, (y2 - y1) / L
    nx, ny = -uy, ux
    pts = [(x1, y1)]
    for i in range(1, 2 * n):
        s = L * i / (2 * n)
        a = amp if i % 2 else -amp
        pts.append((x1 + ux * s + nx * a, y1 + uy * s + ny * a))
    pts.append((x2, y2))
    return _part(path(d_poly(pts, False), stroke=INK, stroke_width=w + 4)
                 + path(d_poly(pts, False), stroke=colour, stroke_width=w))


def field_line(pts, colour=INK, w=4, arrow_at=0.5, closed=False, reverse=False):
    d = d_smooth(pts, close=closed)
    out = path(d, stroke=colour, stroke_width=w)
    if arrow_at is not None:
        n = len(pts)
        k = min(n - 2, int(arrow_at * (n - 1)))
        a, b = pts[k], pts[(k + 1) % n]
        if reverse:
            a, b = b, a
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        ang = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        out += polygon([(8, 0), (-8, 8), (-8, -8)], fill=colour, stroke=colour, stroke_width=2,
                       transform='translate(%s,%s) rotate(%s)' % (f(mx), f(my), f(ang)))
    return _part(out)


def meter(x, y, r, labels=('-10', '0', '+10'), deflect=0, letter='G', case='#e8edf2', span=100):
    """Round dial meter; deflect in degrees from the vertical (positive: clockwise).
    .pts: terminal_left, terminal_right (on the rim, lower left and right)."""
    out = circle(x, y, r, fill=lin_grad([(0, '#f4f6f8'), (1, '#b8c0c8')], 0, 0, 1, 1), stroke_width=LW)
    out += circle(x, y, r - 12, fill=case, stroke_width=LW_DETAIL)
    cy = y + r * 0.3
    rs = r * 0.48
    fs = max(18, r * 0.25)
    a0, a1 = -span / 2, span / 2
    out += path('M%s,%s A%s,%s 0 0 1 %s,%s' % (
        f(x + rs * math.sin(math.radians(a0))), f(cy - rs * math.cos(math.radians(a0))), f(rs), f(rs),
        f(x + rs * math.sin(math.radians(a1))), f(cy - rs * math.cos(math.radians(a1)))), stroke_width=3)
    for i in range(11):
        a = math.radians(a0 + (a1 - a0) * i / 10)
        l = 10 if i % 5 == 0 else 6
        out += line(x + rs * math.sin(a), cy - rs * math.cos(a), x + (rs + l) * math.sin(a),
                    cy - (rs + l) * math.cos(a), stroke_width=3 if i % 5 == 0 else 2.5)
    for i, lab in enumerate(labels):
        deg = a0 + (a1 - a0) * i / max(1, len(labels) - 1)
        a = math.radians(deg)
        if abs(deg) < 40:
            rr = rs + 10 + fs * 0.62
            out += text(x + rr * math.sin(a), cy - rr * math.cos(a) + fs * 0.35, lab, fs, 'sans-bold', INK)
        else:
            # a steep end of the scale: the label stands below the end, clear
            # of the end tick and of the needle's way, inside the dial's face
            w = text_width(lab, fs, 'sans-bold')
            side = 1 if deg > 0 else -1
            lx = x + side * (rs * math.sin(abs(a)) + 2 + w / 2)
            top = cy - rs * math.cos(a) + 6
            out += text(lx, top + fs * 0.72, lab, fs, 'sans-bold', INK)
    if letter:
        out += text(x, cy + fs * 1.3, letter, fs * 1.1, 'serif-bold', INK)
    # the needle ends on the scale's arc and never beyond its ends
    a = math.radians(max(a0, min(a1, deflect)))
    out += line(x, cy, x + (rs - 3) * math.sin(a), cy - (rs - 3) * math.cos(a), stroke=RED, stroke_width=4.5)
    out += circle(x, cy, 7, fill=INK, stroke='none')
    return _part(out, {'terminal_left': (x - r * 0.55, y + r * 0.83), 'terminal_right': (x + r * 0.55, y + r * 0.83)})


def terminal(x, y, r=9, colour=STEEL):
    return circle(x, y, r, fill=colour, stroke_width=LW_DETAIL)


def cell_symbol(x, y, gap=16, long=64, short=30, plus=True, lead=30, w=5):
    """Cell symbol with the plates upright: long (+) plate on the left."""
    out = line(x - gap / 2 - lead, y, x - gap / 2, y, stroke_width=w)
    out += line(x + gap / 2, y, x + gap / 2 + lead, y, stroke_width=w)
    out += line(x - gap / 2, y - long / 2, x - gap / 2, y + long / 2, stroke_width=w)
    out += line(x + gap / 2, y - short / 2, x + gap / 2, y + short / 2, stroke_width=w * 2.2, stroke_linecap='butt')
    if plus:
        out += text(x - gap / 2 - 20, y - long / 2 + 4, '+', 36, 'sans-bold', INK)
    return _part(out, {'left': (x - gap / 2 - lead, y), 'right': (x + gap / 2 + lead, y)})


def key_symbol(x1, y, x2, open=True, w=5):
    out = line(x1, y, x1 + (x2 - x1) * 0.25, y, stroke_width=w)
    out += line(x1 + (x2 - x1) * 0.75, y, x2, y, stroke_width=w)
    a = x1 + (x2 - x1) * 0.25
    b = x1 + (x2 - x1) * 0.75
    if open:
        out += line(a, y, b - 4, y - (b - a) * 0.55, stroke_width=w)
    else:
        out += line(a, y, b, y - 3, stroke_width=w)
    out += circle(a, y, 6, fill='#fff', stroke_width=3.5) + circle(b, y, 6, fill='#fff', stroke_width=3.5)
    return _part(out)


def rheostat_symbol(x, y, w, h, slider=0.6, lw=5):
    out = rect(x - w / 2, y - h / 2, w, h, fill='#fff', stroke_width=lw)
    sx = x - w / 2 + w * slider
    out += line(sx, y - h / 2 - 34, sx, y - h / 2 - 4, stroke_width=lw)
    out += polygon([(sx, y - h / 2 - 2), (sx - 9, y - h / 2 - 18), (sx + 9, y - h / 2 - 18)], fill=INK, stroke_width=2)
    return _part(out, {'left': (x - w / 2, y), 'right': (x + w / 2, y), 'slider': (sx, y - h / 2 - 34)})


def question_mark(x, y, size=200, colour=RED):
    return text(x, y, '?', size, 'serif-bold', colour, stroke=INK, stroke_width=8)


def sparks(x, y, r=20, n=6, colour='#f2b01e', w=4.5):
    out = ''
    for i in range(n):
        a = 2 * math.pi * i / n
        out += line(x + math.cos(a) * r * 0.5, y + math.sin(a) * r * 0.5,
                    x + math.cos(a) * r, y + math.sin(a) * r, stroke=colour, stroke_width=w)
    return _part(out)
