"""A rounded stroke font, so captions, banners and the logo are paths (nanosvg draws no <text>).

Glyphs live on a grid 10 units tall (y down, baseline at 10) as polylines; curves are sampled.
Drawn with round caps and joins in two passes (fat dark outline, then the fill) they read as the
bubbly lettering of a casual game.
"""
import math

from svgkit import f


def _earc(cx, cy, rx, ry, a0, a1, n=None):
    if n is None:
        n = max(6, int(abs(a1 - a0) / 12))
    out = []
    for k in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * k / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def _cubic(p0, p1, p2, p3, n=10):
    out = []
    for k in range(n + 1):
        t = k / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def _dot(x, y):
    return [(x, y - 0.05), (x, y + 0.05)]


G = {}
G['A'] = [[(0, 10), (3, 0), (6, 10)], [(1.2, 6.6), (4.8, 6.6)]]
G['B'] = [[(0, 5), (0, 0), (3, 0)] + _earc(3, 2.5, 2.5, 2.5, -90, 90) + [(0, 5), (3.4, 5)]
          + _earc(3.4, 7.5, 2.6, 2.5, -90, 90) + [(0, 10), (0, 5)]]
G['C'] = [_earc(3.6, 5, 3.6, 5, -45, -315)]
G['D'] = [[(0, 0), (0, 10), (2, 10)] + _earc(2, 5, 4, 5, 90, -90) + [(0, 0)]]
G['E'] = [[(5, 0), (0, 0), (0, 10), (5, 10)], [(0, 5), (4, 5)]]
G['F'] = [[(5, 0), (0, 0), (0, 10)], [(0, 5), (4, 5)]]
G['G'] = [_earc(3.6, 5, 3.6, 5, -45, -340) + [(7.0, 6.2)], [(4.2, 6.0), (7.2, 6.0), (7.2, 9.4)]]
G['H'] = [[(0, 0), (0, 10)], [(5.6, 0), (5.6, 10)], [(0, 5), (5.6, 5)]]
G['I'] = [[(0, 0), (0, 10)]]
G['J'] = [[(4.2, 0), (4.2, 7)] + _earc(2.1, 7, 2.1, 3, 0, 180)]
G['K'] = [[(0, 0), (0, 10)], [(5.2, 0), (0, 6.2)], [(1.8, 4.3), (5.6, 10)]]
G['L'] = [[(0, 0), (0, 10), (4.8, 10)]]
G['M'] = [[(0, 10), (0, 0), (3.6, 6.4), (7.2, 0), (7.2, 10)]]
G['N'] = [[(0, 10), (0, 0), (5.6, 10), (5.6, 0)]]
G['O'] = [_earc(3.8, 5, 3.8, 5, 0, 360, 36)]
G['P'] = [[(0, 10), (0, 0), (3, 0)] + _earc(3, 2.8, 2.8, 2.8, -90, 90) + [(0, 5.6)]]
G['Q'] = [_earc(3.8, 5, 3.8, 5, 0, 360, 36), [(4.4, 7.2), (7.4, 10.4)]]
G['R'] = [[(0, 10), (0, 0), (3, 0)] + _earc(3, 2.8, 2.8, 2.8, -90, 90) + [(0, 5.6)], [(2.8, 5.6), (5.6, 10)]]
G['S'] = [_cubic((5.6, 1.8), (4.9, -0.5), (0.3, -0.5), (0.4, 2.6))
          + _cubic((0.4, 2.6), (0.5, 5.0), (5.7, 4.8), (5.7, 7.4))[1:]
          + _cubic((5.7, 7.4), (5.7, 10.7), (0.6, 10.8), (0, 8.3))[1:]]
G['T'] = [[(0, 0), (6, 0)], [(3, 0), (3, 10)]]
G['U'] = [[(0, 0), (0, 7)] + _earc(2.9, 7, 2.9, 3, 180, 0) + [(5.8, 0)]]
G['V'] = [[(0, 0), (3, 10), (6, 0)]]
G['W'] = [[(0, 0), (2.1, 10), (4.2, 2.6), (6.3, 10), (8.4, 0)]]
G['X'] = [[(0, 0), (5.6, 10)], [(5.6, 0), (0, 10)]]
G['Y'] = [[(0, 0), (3, 5), (6, 0)], [(3, 5), (3, 10)]]
G['Z'] = [[(0, 0), (5.6, 0), (0, 10), (5.6, 10)]]
G['0'] = [_earc(3.1, 5, 3.1, 5, 0, 360, 36)]
G['1'] = [[(0.4, 2.2), (2.6, 0), (2.6, 10)]]
G['2'] = [_earc(3, 3, 3, 3, 190, 395) + [(0, 10), (6, 10)]]
G['3'] = [_earc(2.9, 2.6, 2.6, 2.6, 200, 450) + _earc(2.9, 7.5, 2.8, 2.5, 270, 520)]
G['4'] = [[(4.6, 10), (4.6, 0), (0, 7), (6.2, 7)]]
G['5'] = [[(5.6, 0), (1.1, 0), (0.6, 4.6)] + _earc(3, 6.9, 3, 3.1, 220, 495)]
G['6'] = [_cubic((4.9, 0.2), (1.3, 0.8), (0, 4), (0.05, 6.9)), _earc(3, 7, 2.95, 3, 0, 360, 30)]
G['7'] = [[(0, 0), (6, 0), (2.2, 10)]]
G['8'] = [_earc(3, 2.5, 2.4, 2.5, 0, 360, 28), _earc(3, 7.45, 2.8, 2.55, 0, 360, 30)]
G['9'] = [_earc(3, 3, 2.95, 3, 0, 360, 30), _cubic((5.95, 3), (6, 7.2), (4.7, 9.8), (1.1, 9.8))]
G['!'] = [[(0, 0), (0, 6.4)], _dot(0, 9.6)]
G['?'] = [_earc(3, 2.9, 2.9, 2.9, 190, 400) + [(3, 6.7)], _dot(3, 9.6)]
G['.'] = [_dot(0, 9.6)]
G[','] = [[(0.4, 9.2), (-0.4, 11.2)]]
G["'"] = [[(0, 0), (0, 2.6)]]
G['-'] = [[(0, 5.6), (3.6, 5.6)]]
G['+'] = [[(0, 5.4), (5, 5.4)], [(2.5, 2.9), (2.5, 7.9)]]
G[':'] = [_dot(0, 3.6), _dot(0, 9.6)]
G['/'] = [[(0, 10), (4.2, 0)]]
G['%'] = [[(0, 10), (6, 0)], _earc(1.2, 1.7, 1.2, 1.5, 0, 360, 16), _earc(4.8, 8.3, 1.2, 1.5, 0, 360, 16)]

SPACE = 6.5
GAP = 3.0


def _glyph(ch):
    strokes = G.get(ch.upper())
    if strokes is None:
        return None, SPACE
    minx = min(x for s in strokes for x, _ in s)
    maxx = max(x for s in strokes for x, _ in s)
    shifted = [[(x - minx, y) for x, y in s] for s in strokes]
    return shifted, maxx - minx


def layout(text):
    """Strokes of a line of text in font units, and its width."""
    out = []
    x = 0.0
    first = True
    for ch in text:
        strokes, w = _glyph(ch)
        if strokes is None:
            x += SPACE
            continue
        if not first:
            x += GAP
        first = False
        out.extend([[(px + x, py) for px, py in s] for s in strokes])
        x += w
    return out, x


def text_d(text, cx, cy, size, anchor='middle', italic=0.0, wave=0.0):
    """Path data of the text's centre lines; `size` is the cap height in drawing units."""
    strokes, w = layout(text)
    k = size / 10.0
    if anchor == 'middle':
        x0 = cx - w * k / 2
    elif anchor == 'end':
        x0 = cx - w * k
    else:
        x0 = cx
    y0 = cy - size / 2
    ds = []
    for s in strokes:
        p = []
        for x, y in s:
            yy = y
            if wave:
                yy += wave * math.sin(x / max(w, 1) * math.pi * 2)
            X = x0 + (x + (10 - yy) * italic) * k
            Y = y0 + yy * k
            p.append('%s %s' % (f(X), f(Y)))
        ds.append('M' + ' L'.join(p))
    return ' '.join(ds), w * k


def text_width(text, size):
    return layout(text)[1] * size / 10.0


def lettering(text, cx, cy, size, fill='#ffffff', outline='#1b3f73', weight=None, outline_w=None,
              shadow='#0b2240', highlight=None, anchor='middle', italic=0.0, wave=0.0):
    """Bubbly lettering: a drop shadow, a fat outline, the fill and an optional inner shine."""
    from svgkit import path
    weight = weight if weight is not None else size * 0.26
    outline_w = outline_w if outline_w is not None else size * 0.2
    d, _ = text_d(text, cx, cy, size, anchor, italic, wave)
    out = []
    common = dict(fill='none', stroke_linecap='round', stroke_linejoin='round')
    if shadow:
        ds, _ = text_d(text, cx, cy + size * 0.09, size, anchor, italic, wave)
        out.append(path(ds, stroke=shadow, stroke_width=weight + outline_w * 2, stroke_opacity=0.45, **common))
    out.append(path(d, stroke=outline, stroke_width=weight + outline_w * 2, **common))
    out.append(path(d, stroke=fill, stroke_width=weight, **common))
    if highlight:
        dh, _ = text_d(text, cx - size * 0.02, cy - size * 0.03, size, anchor, italic, wave)
        out.append(path(dh, stroke=highlight, stroke_width=weight * 0.35, stroke_opacity=0.8, **common))
    return out
