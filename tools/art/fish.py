"""The six piece fish, each colour with its own silhouette, and their special forms.

All drawn in a 100 x 100 box facing right. A fish is a list of parts filled with one body
gradient under one union outline, then its markings, fins and face on top.
"""
import math

from svgkit import (Doc, circle, ellipse, rect, path, poly, line, group, outlined, tube, lighten, darken,
                    mix, f, wedge_path, ring_path, rounded_star_path)

COLOURS = ['blue', 'green', 'orange', 'purple', 'red', 'yellow']

PAL = {
    'blue':   dict(base='#38a4ff', light='#a8e2ff', dark='#1c62c4', line='#0f3a78', fin='#1f7ee0', belly='#d8f4ff'),
    'green':  dict(base='#3ccf56', light='#c0f79a', dark='#1d8f3a', line='#0c5222', fin='#23a843', belly='#e6ffc8'),
    'orange': dict(base='#ff9628', light='#ffd88a', dark='#e0610c', line='#8a3404', fin='#f07a12', belly='#fff0cc'),
    'purple': dict(base='#a762f2', light='#e4c8ff', dark='#6a2fc0', line='#3e1480', fin='#8a48de', belly='#f2e4ff'),
    'red':    dict(base='#ff4a5a', light='#ffb6b2', dark='#c81c3a', line='#760c22', fin='#e8324a', belly='#ffe0dc'),
    'yellow': dict(base='#ffd630', light='#fff6b0', dark='#e8a000', line='#8a5600', fin='#f5b800', belly='#fffbe0'),
}

OUT_W = 6.0  # outline width in the 100-unit box


def body_paint(doc, pal, cx=40, cy=34, r=72):
    return doc.rad([(0, pal['light']), (0.45, pal['base']), (1, pal['dark'])], cx, cy, r)


def eye(cx, cy, r, line_col):
    return [circle(cx, cy, r + 2.2, fill=line_col),
            circle(cx, cy, r, fill='#ffffff'),
            circle(cx + r * 0.22, cy + r * 0.08, r * 0.62, fill='#1a1630'),
            circle(cx + r * 0.02, cy - r * 0.22, r * 0.26, fill='#ffffff'),
            circle(cx + r * 0.48, cy + r * 0.36, r * 0.11, fill='#ffffff')]


def shine(cx, cy, rx, ry, rot=-25):
    return [ellipse(cx, cy, rx, ry, fill='#ffffff', fill_opacity=0.5, transform='rotate(%s %s %s)' % (rot, f(cx), f(cy))),
            ellipse(cx + rx * 0.9, cy + ry * 1.25, rx * 0.22, ry * 0.3, fill='#ffffff', fill_opacity=0.55)]


def smile(x, y, w, col, sw=2.6):
    return path('M%s %s Q%s %s %s %s' % (f(x - w / 2), f(y), f(x), f(y + w * 0.55), f(x + w / 2), f(y)),
                fill='none', stroke=col, stroke_width=sw, stroke_linecap='round')


def cheek(x, y, r=3.6):
    return ellipse(x, y, r * 1.3, r * 0.8, fill='#ff7a9a', fill_opacity=0.45)


# ---- the six silhouettes -----------------------------------------------------------------------

def puffer(doc, pal):
    """Blue: a round pufferfish with soft spines."""
    out = []
    # spines behind the body
    spines = []
    for k in range(14):
        a = math.radians(-160 + k * 22)
        if -0.2 < math.cos(a) and math.sin(a) > 0.85:
            continue
        bx, by = 50 + 33 * math.cos(a), 52 + 31 * math.sin(a)
        tx, ty = 50 + 44 * math.cos(a), 52 + 42 * math.sin(a)
        nx, ny = -math.sin(a) * 5, math.cos(a) * 5
        spines.append([(bx - nx, by - ny), (tx, ty), (bx + nx, by + ny)])
    for s in spines:
        out.append(poly(s, fill=pal['fin'], stroke=pal['line'], stroke_width=3.2, stroke_linejoin='round'))
    paint = body_paint(doc, pal, 40, 36, 60)
    parts = [('ellipse', dict(cx=50, cy=52, rx=36, ry=34)),
             ('path', dict(d='M18 52 L4 38 Q2 52 4 66 Z'))]
    out += outlined(parts, paint, pal['line'], OUT_W)
    out.append(path('M18 52 L6 41 Q4.5 52 6 63 Z', fill=pal['fin']))
    # pale belly and dotted pattern
    out.append(ellipse(52, 70, 26, 14, fill=pal['belly'], fill_opacity=0.85))
    for (x, y) in [(34, 40), (42, 30), (30, 54), (54, 34), (40, 48)]:
        out.append(circle(x, y, 2.4, fill=pal['dark'], fill_opacity=0.45))
    out.append(path('M40 60 Q48 54 52 62 Q46 66 40 60 Z', fill=pal['fin'], stroke=pal['line'], stroke_width=2.2,
                    stroke_linejoin='round'))
    out += shine(36, 32, 12, 6.5)
    out += eye(66, 44, 10.5, pal['line'])
    out.append(ellipse(84, 58, 4.2, 3.6, fill='#ff6f86', stroke=pal['line'], stroke_width=2.2))
    out.append(cheek(70, 60))
    return out


def eel(doc, pal):
    """Green: a long wavy eel."""
    out = []
    paint = body_paint(doc, pal, 60, 30, 70)
    body = ('M95 44 C95 28 80 22 66 28 C54 33 46 27 34 30 C22 33 12 40 4 56 '
            'C14 58 22 56 30 53 C42 49 50 58 64 60 C80 62 95 58 95 44 Z')
    parts = [('path', dict(d=body))]
    out += outlined(parts, paint, pal['line'], OUT_W)
    # dorsal ridge and belly stripe
    out.append(path('M84 25 C72 20 60 30 48 27 C36 24 24 30 14 40', fill='none', stroke=pal['fin'],
                    stroke_width=5, stroke_linecap='round'))
    out.append(path('M88 56 C76 60 62 58 52 54 C42 50 34 52 24 55', fill='none', stroke=pal['belly'],
                    stroke_width=6, stroke_linecap='round', stroke_opacity=0.9))
    for (x, y) in [(30, 40), (42, 37), (54, 42), (66, 38)]:
        out.append(ellipse(x, y, 3.4, 2.4, fill=pal['dark'], fill_opacity=0.5))
    out += shine(70, 33, 9, 4.5, -10)
    out += eye(80, 39, 9, pal['line'])
    out.append(path('M86 51 Q92 53 95 49', fill='none', stroke=pal['line'], stroke_width=2.6,
                    stroke_linecap='round'))
    out.append(cheek(78, 51, 3))
    return out


def angelfish(doc, pal):
    """Orange: a tall angelfish with long trailing fins and white bands."""
    out = []
    paint = body_paint(doc, pal, 50, 34, 60)
    parts = [('path', dict(d='M50 18 L30 3 Q24 30 26 40 Z')),       # dorsal streamer
             ('path', dict(d='M50 82 L30 97 Q24 70 26 60 Z')),       # anal streamer
             ('path', dict(d='M26 50 L6 34 Q10 50 6 66 Z')),         # tail
             ('path', dict(d='M88 50 Q74 22 50 16 Q30 24 24 50 Q30 76 50 84 Q74 78 88 50 Z'))]
    out += outlined(parts, paint, pal['line'], OUT_W)
    out.append(path('M48 19 L31 8 Q27 28 28 38 Z', fill=pal['fin']))
    out.append(path('M48 81 L31 92 Q27 72 28 62 Z', fill=pal['fin']))
    out.append(path('M24 50 L9 38.5 Q12 50 9 61.5 Z', fill=pal['fin']))
    # white bands, ends tucked under a second outline pass
    for x0, top, bot in [(46, 18, 82), (64, 24, 76)]:
        out.append(path('M%s %s Q%s 50 %s %s' % (x0, top, x0 - 5, x0, bot), fill='none', stroke='#ffffff',
                        stroke_width=7, stroke_opacity=0.92))
        out.append(path('M%s %s Q%s 50 %s %s' % (x0, top, x0 - 5, x0, bot), fill='none', stroke=pal['line'],
                        stroke_width=1.6, stroke_opacity=0.35))
    out.append(path('M88 50 Q74 22 50 16 Q30 24 24 50 Q30 76 50 84 Q74 78 88 50 Z', fill='none',
                    stroke=pal['line'], stroke_width=OUT_W * 0.5, stroke_linejoin='round'))
    out += shine(58, 30, 9, 5)
    out += eye(72, 44, 8.5, pal['line'])
    out.append(smile(83, 55, 7, pal['line']))
    return out


def seahorse(doc, pal):
    """Purple: an upright seahorse with a curled tail."""
    out = []
    paint = body_paint(doc, pal, 46, 30, 62)
    tail = 'M46 74 C44 88 30 94 24 86 C19 79 26 72 32 77'
    # crown and back fin behind the body
    out.append(path('M44 14 L48 3 L54 12 L60 5 L62 16 Z', fill=pal['fin'], stroke=pal['line'], stroke_width=3,
                    stroke_linejoin='round'))
    out.append(path('M36 40 Q20 44 24 56 Q30 62 36 58 Z', fill=pal['fin'], stroke=pal['line'], stroke_width=3,
                    stroke_linejoin='round'))
    out += tube(tail, pal['dark'], pal['line'], 10, OUT_W)
    parts = [('ellipse', dict(cx=54, cy=26, rx=15, ry=13)),
             ('path', dict(d='M62 22 L86 24 Q90 28 86 32 L62 33 Z')),  # snout
             ('path', dict(d='M42 30 Q36 50 40 64 Q44 78 50 76 Q68 72 66 52 Q64 38 56 34 Z'))]
    out += outlined(parts, paint, pal['line'], OUT_W)
    out += tube(tail, pal['base'], pal['base'], 10, 0)[1:]
    # belly plates
    for k in range(4):
        y = 44 + k * 7.5
        out.append(path('M%s %s Q%s %s %s %s' % (f(52 + k * 0.5), f(y), f(60 - k * 0.5), f(y + 2.5),
                                                  f(64 - k * 1.2), f(y)),
                        fill='none', stroke=pal['belly'], stroke_width=3, stroke_linecap='round',
                        stroke_opacity=0.85))
    out += shine(50, 20, 7, 4)
    out += eye(58, 25, 7.5, pal['line'])
    out.append(circle(87, 28, 2.2, fill=pal['line']))
    out.append(cheek(60, 36, 3))
    return out


def snapper(doc, pal):
    """Red: a classic fish with a big forked tail and a spiky dorsal fin."""
    out = []
    out.append(path('M34 30 L40 12 L48 24 L54 10 L60 24 L66 14 L70 30 Z', fill=pal['fin'], stroke=pal['line'],
                    stroke_width=3.4, stroke_linejoin='round'))
    paint = body_paint(doc, pal, 46, 36, 62)
    parts = [('ellipse', dict(cx=54, cy=52, rx=38, ry=26)),
             ('path', dict(d='M22 52 L3 26 Q12 52 3 78 Z'))]
    out += outlined(parts, paint, pal['line'], OUT_W)
    out.append(path('M22 52 L7 32 Q14 52 7 72 Z', fill=pal['fin']))
    out.append(path('M20 52 L10 40', stroke=pal['dark'], stroke_width=2, fill='none', stroke_opacity=0.6))
    out.append(path('M20 52 L10 64', stroke=pal['dark'], stroke_width=2, fill='none', stroke_opacity=0.6))
    out.append(ellipse(58, 66, 26, 9, fill=pal['belly'], fill_opacity=0.8))
    # scales
    for (x, y) in [(38, 44), (46, 40), (46, 52), (54, 46), (38, 56)]:
        out.append(path('M%s %s q4 4 8 0' % (x, y), fill='none', stroke=pal['dark'], stroke_width=2.2,
                        stroke_linecap='round', stroke_opacity=0.55))
    out.append(path('M58 58 Q66 52 70 62 Q62 66 58 58 Z', fill=pal['fin'], stroke=pal['line'], stroke_width=2.2,
                    stroke_linejoin='round'))
    out += shine(50, 38, 12, 5)
    out += eye(74, 46, 9.5, pal['line'])
    out.append(smile(86, 58, 7, pal['line']))
    out.append(cheek(76, 60, 3.2))
    return out


def boxfish(doc, pal):
    """Yellow: a square boxfish with spots."""
    out = []
    paint = body_paint(doc, pal, 40, 34, 66)
    parts = [('rect', dict(x=18, y=22, width=66, height=60, rx=20, ry=20)),
             ('path', dict(d='M20 52 L4 40 Q2 52 4 64 Z'))]
    out += outlined(parts, paint, pal['line'], OUT_W)
    out.append(path('M20 52 L7 43 Q5.5 52 7 61 Z', fill=pal['fin']))
    out.append(rect(24, 62, 56, 16, 8, fill=pal['belly'], fill_opacity=0.8))
    for (x, y, r) in [(32, 34, 3.6), (44, 30, 2.8), (30, 50, 2.8), (42, 44, 3.6), (54, 38, 2.6), (36, 64, 2.4)]:
        out.append(circle(x, y, r, fill='#ffffff', fill_opacity=0.75))
        out.append(circle(x, y, r, fill='none', stroke=pal['dark'], stroke_width=1.6, stroke_opacity=0.6))
    out.append(path('M46 60 Q54 54 58 64 Q50 68 46 60 Z', fill=pal['fin'], stroke=pal['line'], stroke_width=2.2,
                    stroke_linejoin='round'))
    out += shine(34, 30, 11, 5)
    out += eye(68, 42, 10, pal['line'])
    out.append(ellipse(85, 60, 3.4, 4.2, fill='#ff7f66', stroke=pal['line'], stroke_width=2.2))
    out.append(cheek(70, 60))
    return out


def thick_eel(doc, pal):
    # stretched vertically so the eel fills its cell as much as the rounder fish do
    return [group(eel(doc, pal), 'translate(0 44) scale(1 1.3) translate(0 -44)')]


SHAPES = {'blue': puffer, 'green': thick_eel, 'orange': angelfish, 'purple': seahorse, 'red': snapper, 'yellow': boxfish}


def fish_parts(doc, colour):
    return SHAPES[colour](doc, PAL[colour])


def scaled(parts, s, cx=50, cy=50, dx=0, dy=0):
    return group(parts, 'translate(%s %s) scale(%s) translate(%s %s)' % (f(cx + dx), f(cy + dy), f(s), f(-cx), f(-cy)))


# ---- special pieces ----------------------------------------------------------------------------

def arrow_head(x, y, ang, size, fill, line_col):
    """A chunky rounded arrow head pointing at angle `ang` (degrees, 0 = right)."""
    a = math.radians(ang)
    ux, uy = math.cos(a), math.sin(a)
    px, py = -uy, ux
    tip = (x + ux * size, y + uy * size)
    l = (x + px * size * 0.9, y + py * size * 0.9)
    r = (x - px * size * 0.9, y - py * size * 0.9)
    d = 'M%s %s L%s %s L%s %s Z' % (f(tip[0]), f(tip[1]), f(l[0]), f(l[1]), f(r[0]), f(r[1]))
    return [path(d, fill=line_col, stroke=line_col, stroke_width=7, stroke_linejoin='round'),
            path(d, fill=fill, stroke=fill, stroke_width=2.4, stroke_linejoin='round')]


def beam_bar(doc, pal, x1, y1, x2, y2, w):
    """The glowing bar behind a line breaker."""
    out = [path('M%s %s L%s %s' % (f(x1), f(y1), f(x2), f(y2)), stroke=pal['light'], stroke_width=w + 10,
                stroke_linecap='round', stroke_opacity=0.45, fill='none'),
           path('M%s %s L%s %s' % (f(x1), f(y1), f(x2), f(y2)), stroke=pal['line'], stroke_width=w + 5,
                stroke_linecap='round', fill='none'),
           path('M%s %s L%s %s' % (f(x1), f(y1), f(x2), f(y2)), stroke='#ffffff', stroke_width=w,
                stroke_linecap='round', fill='none'),
           path('M%s %s L%s %s' % (f(x1), f(y1), f(x2), f(y2)), stroke=pal['light'], stroke_width=w * 0.35,
                stroke_linecap='round', fill='none')]
    return out


def capsule(pal, length, width):
    """An upright striped capsule centred in the box: the body of a line breaker, bold enough to read
    at phone size and in greyscale (the fish sits on its middle; the stripes show at its ends)."""
    r = width / 2.0
    top, bottom = 50 - length / 2.0, 50 + length / 2.0
    out = [rect(50 - r - 3, top - 3, width + 6, length + 6, r + 3, fill=pal['line']),
           rect(50 - r, top, width, length, r, fill=pal['dark']),
           rect(50 - r * 0.55, top + 3, width * 0.55, length - 6, r * 0.55, fill=pal['base'])]
    # white bands across both ends, each as wide as the rounded end allows
    band, gap = 5.0, 4.0
    for k in range(3):
        for sign in (1, -1):
            y0 = top + 4 + k * (band + gap) if sign > 0 else bottom - 4 - (k + 1) * band - k * gap
            y1 = y0 + band
            inner = max(abs(50 - y0), abs(50 - y1))  # the edge nearer the tip is the narrower one
            depth = inner - (length / 2.0 - r)
            half = r - 2.5 if depth <= 0 else math.sqrt(max(0.0, r * r - depth * depth)) - 2.5
            if half > 2:
                out.append(rect(50 - half, y0, 2 * half, band, 1.5, fill='#ffffff', fill_opacity=0.9))
    return out


def chevrons(pal, y, up):
    """Two stacked arrow heads at an end of an upright capsule, pointing out of it."""
    d = -1 if up else 1
    ang = -90 if up else 90
    return arrow_head(50, y, ang, 11, '#ffffff', pal['line']) + arrow_head(50, y - d * 9, ang, 8, '#ffffff',
                                                                             pal['line'])


def upright_breaker(doc, colour, length=96, width=46, fish_scale=0.78):
    pal = PAL[colour]
    out = capsule(pal, length, width)
    out.append(scaled(fish_parts(doc, colour), fish_scale))
    out += chevrons(pal, 50 - length / 2.0 + 1, True)
    out += chevrons(pal, 50 + length / 2.0 - 1, False)
    return out


def line_breaker(doc, colour, kind):
    pal = PAL[colour]
    if kind == 'column':
        return upright_breaker(doc, colour)
    if kind == 'row':
        # the capsule turned; the fish itself stays upright
        body = capsule(pal, 96, 46) + chevrons(pal, 3, True) + chevrons(pal, 97, False)
        return [group(body, 'rotate(90 50 50)'), scaled(fish_parts(doc, colour), 0.78)]
    # x: two crossed capsules
    out = []
    for ang in (45, -45):
        out.append(group(capsule(pal, 106, 30), 'rotate(%d 50 50)' % ang))
    for ang in (45, -45):
        out.append(group(chevrons(pal, -1, True) + chevrons(pal, 101, False), 'rotate(%d 50 50)' % ang))
    out.append(scaled(fish_parts(doc, colour), 0.72))
    return out


def bomb_breaker(doc, colour):
    pal = PAL[colour]
    out = []
    glow = doc.rad([(0, '#ffffff', 0.95), (0.55, pal['light'], 0.8), (1, pal['base'], 0)], 50, 54, 48)
    out.append(circle(50, 54, 47, fill=glow))
    orb = doc.rad([(0, lighten(pal['base'], 0.55)), (0.5, pal['base']), (1, darken(pal['dark'], 0.25))], 40, 42, 44)
    # fuse
    out += tube('M64 24 Q70 12 80 12', '#c99a5e', '#5a3a1a', 4.5, 4)
    out.append(rect(56, 19, 14, 10, 3, fill='#6b7a8f', stroke='#2b3444', stroke_width=3,
                    transform='rotate(35 63 24)'))
    out.append(circle(50, 56, 34, fill=pal['line']))
    out.append(circle(50, 56, 31, fill=orb))
    out.append(path(ring_path(50, 56, 25, 22), fill='#ffffff', fill_opacity=0.55, fill_rule='evenodd'))
    out.append(scaled(fish_parts(doc, colour), 0.44, 50, 50, 0, 6))
    out.append(ellipse(38, 38, 10, 5.5, fill='#ffffff', fill_opacity=0.55, transform='rotate(-35 38 38)'))
    # spark
    out.append(path(rounded_star_path(82, 11, 11, 4.4, 4, -90, 0.12), fill='#fff38a', stroke='#ff9a1a',
                    stroke_width=2))
    out.append(circle(82, 11, 3, fill='#ffffff'))
    return out


RAINBOW = ['#38a4ff', '#3ccf56', '#ffd630', '#ff9628', '#ff4a5a', '#a762f2']


def rainbow_orb(doc):
    out = []
    glow = doc.rad([(0, '#ffffff', 0.9), (0.6, '#fff3c4', 0.6), (1, '#ffffff', 0)], 50, 50, 50)
    out.append(circle(50, 50, 49, fill=glow))
    # a burst of rays in the six colours, so it shines out from any board
    for k in range(12):
        a = math.radians(-90 + k * 30)
        b1, b2 = a - math.radians(7), a + math.radians(7)
        d = 'M%s %s L%s %s L%s %s Z' % (f(50 + 30 * math.cos(b1)), f(50 + 30 * math.sin(b1)),
                                         f(50 + 50 * math.cos(a)), f(50 + 50 * math.sin(a)),
                                         f(50 + 30 * math.cos(b2)), f(50 + 30 * math.sin(b2)))
        out.append(path(d, fill=RAINBOW[k % 6], stroke='#ffffff', stroke_width=1.6, stroke_linejoin='round'))
    out.append(circle(50, 50, 40, fill='#ffffff'))
    out.append(circle(50, 50, 38, fill='#3a2a6a'))
    for k, col in enumerate(RAINBOW):
        a0 = -90 + k * 60
        out.append(path(wedge_path(50, 50, 35, a0, a0 + 60), fill=col))
    # swirl shading: a soft white centre and rim shadow make it read as a pearl
    pearl = doc.rad([(0, '#ffffff', 0.95), (0.35, '#ffffff', 0.35), (0.75, '#ffffff', 0), (1, '#1a1040', 0.45)],
                    44, 42, 38)
    out.append(circle(50, 50, 35, fill=pearl))
    out.append(circle(50, 50, 35, fill='none', stroke='#ffffff', stroke_width=2.5, stroke_opacity=0.8))
    out.append(ellipse(38, 34, 11, 6, fill='#ffffff', fill_opacity=0.75, transform='rotate(-35 38 34)'))
    out.append(circle(62, 66, 3, fill='#ffffff', fill_opacity=0.7))
    for (x, y, r) in [(84, 18, 7), (14, 76, 5.5), (88, 80, 4.5)]:
        out.append(path(rounded_star_path(x, y, r, r * 0.36, 4, -90, 0.1), fill='#ffffff', stroke='#ffd630',
                        stroke_width=1.4))
    return out


def emblem(doc, colour, cx, cy, size):
    """The fish silhouette of a colour as a small badge, used on obstacles that carry a colour."""
    return scaled(fish_parts(doc, colour), size / 100.0, 50, 50, cx - 50, cy - 50)
