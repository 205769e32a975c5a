"""Small helpers for writing SVG that nanosvg (SDL_image) renders the same way rsvg does.

Rules kept here so every picture follows them: gradients only in userSpaceOnUse or percentages,
no <text>/<use>/clipPath/gradientTransform, colours as #rrggbb, opacity on single elements.
"""
import math


def hex2rgb(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    ca, cb = hex2rgb(a), hex2rgb(b)
    return rgb2hex([ca[i] + (cb[i] - ca[i]) * t for i in range(3)])


def lighten(c, t):
    return mix(c, '#ffffff', t)


def darken(c, t):
    return mix(c, '#000000', t)


def f(v):
    """Short number formatting."""
    if isinstance(v, str):
        return v
    s = '%.2f' % v
    s = s.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        out.append('%s="%s"' % (k, f(v)))
    return ' '.join(out)


class Doc:
    """One SVG file: a viewBox, gradient definitions and a body."""

    def __init__(self, vb, size=None):
        self.vb = vb  # (x, y, w, h)
        self.size = size  # pixel size written as width/height
        self.defs = []
        self.body = []
        self._n = 0

    def _id(self, kind):
        self._n += 1
        return '%s%d' % (kind, self._n)

    def lin(self, stops, x1, y1, x2, y2):
        """Linear gradient in user space (the numbers are drawing coordinates)."""
        gid = self._id('l')
        s = ''.join(self._stop(st) for st in stops)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" '
                         'x2="%s" y2="%s">%s</linearGradient>' % (gid, f(x1), f(y1), f(x2), f(y2), s))
        return 'url(#%s)' % gid

    def rad(self, stops, cx, cy, r, fx=None, fy=None):
        """Radial gradient in user space."""
        gid = self._id('r')
        s = ''.join(self._stop(st) for st in stops)
        extra = ''
        if fx is not None:
            extra = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" '
                         'r="%s"%s>%s</radialGradient>' % (gid, f(cx), f(cy), f(r), extra, s))
        return 'url(#%s)' % gid

    @staticmethod
    def _stop(st):
        off, col = st[0], st[1]
        op = st[2] if len(st) > 2 else 1
        o = ' stop-opacity="%s"' % f(op) if op != 1 else ''
        return '<stop offset="%s" stop-color="%s"%s/>' % (f(off), col, o)

    def add(self, s):
        self.body.append(s)
        return self

    def render(self):
        x, y, w, h = self.vb
        if self.size:
            pw, ph = self.size
        else:
            pw, ph = w, h
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s">'
                % (f(pw), f(ph), f(x), f(y), f(w), f(h)))
        defs = '<defs>%s</defs>' % ''.join(self.defs) if self.defs else ''
        return head + defs + '\n'.join(self.body) + '</svg>\n'


# ---- element builders --------------------------------------------------------------------------

def circle(cx, cy, r, **kw):
    return '<circle %s/>' % attrs(cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse %s/>' % attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def rect(x, y, w, h, rx=0, **kw):
    return '<rect %s/>' % attrs(x=x, y=y, width=w, height=h, rx=rx if rx else None,
                                ry=rx if rx else None, **kw)


def path(d, **kw):
    return '<path %s/>' % attrs(d=d, **kw)


def poly(points, **kw):
    return '<polygon %s/>' % attrs(points=pts(points), **kw)


def line(x1, y1, x2, y2, **kw):
    return '<line %s/>' % attrs(x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def polyline(points, **kw):
    return '<polyline %s/>' % attrs(points=pts(points), **kw)


def group(children, transform=None):
    t = ' transform="%s"' % transform if transform else ''
    return '<g%s>%s</g>' % (t, ''.join(children))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(rot + k * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_star_path(cx, cy, r_out, r_in, n=5, rot=-90, round_=0.18):
    """A star whose tips and valleys are softened with quadratic curves."""
    p = star_points(cx, cy, r_out, r_in, n, rot)
    m = len(p)
    d = []
    for k in range(m):
        a, b, c = p[k - 1], p[k], p[(k + 1) % m]
        p1 = (b[0] + (a[0] - b[0]) * round_, b[1] + (a[1] - b[1]) * round_)
        p2 = (b[0] + (c[0] - b[0]) * round_, b[1] + (c[1] - b[1]) * round_)
        d.append(('M' if k == 0 else 'L') + '%s %s Q%s %s %s %s' % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1]),
                                                                 f(p2[0]), f(p2[1])))
    return ' '.join(d) + ' Z'


def arc_path(cx, cy, r, a0, a1):
    """Open arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return 'M%s %s A%s %s 0 %d 1 %s %s' % (f(x0), f(y0), f(r), f(r), large, f(x1), f(y1))


def wedge_path(cx, cy, r, a0, a1):
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return 'M%s %s L%s %s A%s %s 0 %d 1 %s %s Z' % (f(cx), f(cy), f(x0), f(y0), f(r), f(r), large,
                                                     f(x1), f(y1))


def ring_path(cx, cy, r_out, r_in):
    """An annulus as one even-odd path."""
    def c(r):
        return ('M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s Z'
                % (f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy), f(r), f(r), f(cx - r), f(cy)))
    return c(r_out) + ' ' + c(r_in)


def outlined(parts, fill, outline, width):
    """Union outline trick: every part first drawn fat in the outline colour, then all filled.

    `parts` are (tag, attr-dict) pairs without paint; the result reads as one shape with one
    outline, whatever overlaps inside it."""
    under, over = [], []
    for tag, a in parts:
        under.append('<%s %s/>' % (tag, attrs(**a, fill=outline, stroke=outline, stroke_width=width,
                                               stroke_linejoin='round', stroke_linecap='round')))
        over.append('<%s %s/>' % (tag, attrs(**a, fill=fill)))
    return under + over


def tube(d, fill, outline, width, outline_w):
    """A stroked centre line drawn as an outlined tube (tails, tentacles, ropes)."""
    return [path(d, fill='none', stroke=outline, stroke_width=width + outline_w, stroke_linecap='round',
                 stroke_linejoin='round'),
            path(d, fill='none', stroke=fill, stroke_width=width, stroke_linecap='round',
                 stroke_linejoin='round')]
