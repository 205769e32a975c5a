"""Particle pictures (white, tinted by the particle colour) and the stripe beams."""
from svgkit import circle, ellipse, rect, path, poly, group, f, ring_path, rounded_star_path, lighten
from fish import PAL, COLOURS


def spark(doc):
    g = doc.rad([(0, '#ffffff', 1), (0.35, '#ffffff', 0.8), (1, '#ffffff', 0)], 50, 50, 50)
    return [circle(50, 50, 50, fill=g), path(rounded_star_path(50, 50, 48, 9, 4, -90, 0.05), fill='#ffffff')]


def glow(doc):
    g = doc.rad([(0, '#ffffff', 1), (0.4, '#ffffff', 0.55), (1, '#ffffff', 0)], 50, 50, 50)
    return [circle(50, 50, 50, fill=g)]


def bubble(doc):
    g = doc.rad([(0, '#ffffff', 0.05), (0.75, '#ffffff', 0.2), (1, '#ffffff', 0.75)], 50, 50, 46)
    return [circle(50, 50, 44, fill=g), circle(50, 50, 44, fill='none', stroke='#ffffff', stroke_width=5, stroke_opacity=0.9),
            ellipse(34, 32, 11, 7, fill='#ffffff', fill_opacity=0.9, transform='rotate(-35 34 32)'),
            circle(64, 68, 4, fill='#ffffff', fill_opacity=0.6)]


def ring(doc):
    g = doc.rad([(0, '#ffffff', 0), (0.72, '#ffffff', 0), (0.82, '#ffffff', 1), (0.92, '#ffffff', 0.6), (1, '#ffffff', 0)],
                50, 50, 50)
    return [circle(50, 50, 50, fill=g)]


def star(doc):
    return [path(rounded_star_path(50, 52, 46, 20, 5, -90, 0.16), fill='#ffffff')]


def drop(doc):
    return [path('M50 6 Q78 48 78 66 Q78 94 50 94 Q22 94 22 66 Q22 48 50 6 Z', fill='#ffffff'),
            ellipse(40, 64, 6, 10, fill='#ffffff', fill_opacity=0.5)]


def shard(doc):
    return [poly([(50, 4), (80, 40), (60, 96), (22, 70), (26, 26)], fill='#ffffff'),
            poly([(50, 4), (80, 40), (52, 50)], fill='#e8e8e8')]


def crumb(doc):
    return [path('M20 30 Q36 8 62 16 Q90 24 86 52 Q84 82 54 86 Q22 90 14 64 Q8 44 20 30 Z', fill='#ffffff'),
            circle(40, 40, 7, fill='#dcdcdc'), circle(62, 60, 5, fill='#dcdcdc')]


def puff(doc):
    g = doc.rad([(0, '#ffffff', 1), (0.7, '#ffffff', 0.8), (1, '#ffffff', 0)], 50, 50, 50)
    return [circle(36, 56, 28, fill=g), circle(62, 46, 30, fill=g), circle(50, 62, 26, fill=g)]


def scale_flake(doc):
    return [path('M50 8 Q90 30 80 70 Q70 92 50 92 Q30 92 20 70 Q10 30 50 8 Z', fill='#ffffff'),
            path('M50 20 Q70 40 64 70', fill='none', stroke='#e0e0e0', stroke_width=6, stroke_linecap='round')]


PARTICLES = {'spark': spark, 'glow': glow, 'bubble': bubble, 'ring': ring, 'star': star, 'drop': drop,
             'shard': shard, 'crumb': crumb, 'puff': puff, 'flake': scale_flake}


def beam(doc, colour, wide=False):
    """A vertical beam 1 x 10 (or 3 x 10) world units in a 100-per-unit box: white core, colour glow."""
    pal = PAL[colour]
    w = 300 if wide else 100
    h = 1000
    cx = w / 2
    glow = doc.lin([(0, pal['base'], 0), (0.5, pal['light'], 0.9), (1, pal['base'], 0)], 0, 0, w, 0)
    fade = doc.lin([(0, '#ffffff', 0), (0.08, '#ffffff', 1), (0.92, '#ffffff', 1), (1, '#ffffff', 0)], 0, 0, 0, h)
    out = [rect(0, 0, w, h, w / 2, fill=glow)]
    core_w = w * (0.34 if wide else 0.3)
    out.append(rect(cx - core_w / 2, 10, core_w, h - 20, core_w / 2, fill=fade))
    out.append(rect(cx - core_w / 6, 30, core_w / 3, h - 60, core_w / 6, fill='#ffffff'))
    # sparkles along the beam
    for k in range(8):
        y = 80 + k * 115
        x = cx + (18 if k % 2 else -18) * (3 if wide else 1)
        out.append(path(rounded_star_path(x, y, 16, 4, 4, -90, 0.05), fill='#ffffff'))
    return out
