"""Obstacles, collectibles and the board itself (floors, borders, sand layers, net cage)."""
import math

from svgkit import (Doc, circle, ellipse, rect, path, poly, line, group, outlined, tube, lighten, darken, mix,
                    f, ring_path, rounded_star_path, star_points, wedge_path, arc_path)
import fish
from fish import PAL, COLOURS


def face(cx, cy, line_col, s=1.0):
    """Small sleepy face for the friendlier obstacles."""
    return [circle(cx - 9 * s, cy, 3.2 * s, fill=line_col), circle(cx + 9 * s, cy, 3.2 * s, fill=line_col),
            circle(cx - 8 * s, cy - 1.2 * s, 1.1 * s, fill='#ffffff'), circle(cx + 10 * s, cy - 1.2 * s, 1.1 * s, fill='#ffffff'),
            path('M%s %s Q%s %s %s %s' % (f(cx - 4 * s), f(cy + 5 * s), f(cx), f(cy + 9 * s), f(cx + 4 * s), f(cy + 5 * s)),
                 fill='none', stroke=line_col, stroke_width=2.4 * s, stroke_linecap='round')]


def marshmallow(doc):
    """A puffy pink sea sponge: soft, one hit and it pops."""
    line_col = '#9a3a6a'
    paint = doc.rad([(0, '#fff4fa'), (0.5, '#ffc4df'), (1, '#f27fb4')], 40, 34, 66)
    blobs = [('circle', dict(cx=32, cy=36, r=22)), ('circle', dict(cx=62, cy=32, r=22)),
             ('circle', dict(cx=72, cy=60, r=21)), ('circle', dict(cx=42, cy=68, r=22)),
             ('circle', dict(cx=50, cy=50, r=28))]
    out = outlined(blobs, paint, line_col, 6)
    for (x, y, r) in [(30, 44, 3.6), (44, 30, 3), (66, 44, 3.4), (58, 70, 3.6), (34, 64, 2.6), (74, 30, 2.4)]:
        out.append(circle(x, y, r, fill='#e06aa4', fill_opacity=0.55))
    out.append(ellipse(34, 28, 10, 5, fill='#ffffff', fill_opacity=0.75, transform='rotate(-30 34 28)'))
    out += face(52, 52, line_col, 0.9)
    out.append(ellipse(36, 58, 4.5, 2.8, fill='#ff6f9a', fill_opacity=0.45))
    out.append(ellipse(68, 58, 4.5, 2.8, fill='#ff6f9a', fill_opacity=0.45))
    return out


CRAB_GENERIC = dict(base='#e8a05c', light='#ffe0b0', dark='#b8652a', line='#6a3510', fin='#d0803e', belly='#fff0d8')


def crab(doc, pal, colour=None):
    """Gingerbread: a climbing crab; a coloured crab carries its colour's fish badge."""
    out = []
    line_col = pal['line']
    # legs
    for side in (-1, 1):
        for k in range(3):
            x0 = 50 + side * 24
            y0 = 56 + k * 8
            d = 'M%s %s Q%s %s %s %s' % (f(x0), f(y0), f(50 + side * 40), f(y0 - 4), f(50 + side * 44), f(y0 + 12))
            out += tube(d, pal['dark'], line_col, 5, 5)
    # claws
    for side in (-1, 1):
        arm = 'M%s 52 Q%s 40 %s 30' % (f(50 + side * 22), f(50 + side * 34), f(50 + side * 32))
        out += tube(arm, pal['base'], line_col, 6, 5)
        cx = 50 + side * 32
        claw = ('M%s 30 Q%s 8 %s 14 L%s 24 Q%s 18 %s 30 Z'
                % (f(cx - side * 6), f(cx - side * 2), f(cx + side * 10), f(cx + side * 3), f(cx + side * 10),
                   f(cx + side * 8)))
        out.append(path(claw, fill=pal['base'], stroke=line_col, stroke_width=4, stroke_linejoin='round'))
    paint = doc.rad([(0, pal['light']), (0.45, pal['base']), (1, pal['dark'])], 42, 44, 50)
    out += outlined([('ellipse', dict(cx=50, cy=58, rx=30, ry=22))], paint, line_col, 6)
    # eye stalks
    for side in (-1, 1):
        out.append(line(50 + side * 8, 42, 50 + side * 10, 32, stroke=line_col, stroke_width=4.5, stroke_linecap='round'))
        out.append(circle(50 + side * 10, 30, 6.5, fill='#ffffff', stroke=line_col, stroke_width=3))
        out.append(circle(50 + side * 10.8, 30.8, 3.2, fill='#1a1630'))
        out.append(circle(50 + side * 9.4, 28.6, 1.2, fill='#ffffff'))
    out.append(ellipse(40, 48, 9, 4.5, fill='#ffffff', fill_opacity=0.5, transform='rotate(-20 40 48)'))
    if colour:
        out.append(circle(50, 62, 13.5, fill='#ffffff', fill_opacity=0.85, stroke=line_col, stroke_width=2.4))
        out.append(fish.emblem(doc, colour, 50, 62, 24))
    else:
        out.append(path('M40 66 Q50 72 60 66', fill='none', stroke=line_col, stroke_width=3, stroke_linecap='round'))
        for (x, y) in [(36, 58), (64, 58), (50, 54)]:
            out.append(circle(x, y, 2.4, fill=pal['dark'], fill_opacity=0.6))
    return out


STONE = dict(top='#b58a6a', mid='#8a6048', dark='#5a3a2a', line='#3a2216')


def chocolate(doc, layers):
    """A block of layered sea rock; each layer is one more slab on the stack."""
    out = []
    n = layers
    step = 4.0
    for k in range(n - 1, -1, -1):
        off = k * step
        y = 16 + (n - 1 - k) * 0 - off + (n - 1) * step * 0.5
        shade = mix(STONE['mid'], STONE['dark'], k / 6.0)
        out.append(rect(10, y + 8, 80, 72, 14, fill=STONE['line']))
        out.append(rect(13, y + 11, 74, 66, 11, fill=shade))
    top_y = 16 + (n - 1) * step * 0.5
    paint = doc.lin([(0, STONE['top']), (1, STONE['mid'])], 0, top_y, 0, top_y + 70)
    out.append(rect(10, top_y, 80, 70, 14, fill=STONE['line']))
    out.append(rect(13.5, top_y + 3.5, 73, 63, 11, fill=paint))
    # cracks and pebbles
    out.append(path('M24 %s l10 8 l-4 10 l10 6' % f(top_y + 14), fill='none', stroke=STONE['dark'], stroke_width=2.6,
                    stroke_linecap='round', stroke_linejoin='round', stroke_opacity=0.7))
    out.append(path('M70 %s l-8 10 l6 8' % f(top_y + 40), fill='none', stroke=STONE['dark'], stroke_width=2.6,
                    stroke_linecap='round', stroke_linejoin='round', stroke_opacity=0.7))
    out.append(ellipse(34, top_y + 10, 14, 4, fill='#ffffff', fill_opacity=0.35))
    # layer pips along the bottom so the count reads at a glance
    w = 10
    x0 = 50 - (n - 1) * w / 2
    for k in range(n):
        out.append(circle(x0 + k * w, top_y + 56, 3.6, fill='#ffe6c8', stroke=STONE['line'], stroke_width=1.8))
    # a tuft of coral on top
    out.append(path('M62 %s q-2 -10 4 -14 q6 4 2 14 z' % f(top_y + 4), fill='#ff8aa8', stroke='#8a2a48',
                    stroke_width=2))
    return out


def crystal(doc, pal, colour=None):
    """Rock candy: a cluster of sea crystals; a coloured one carries its colour's badge."""
    out = []
    line_col = pal['line']
    shards = [[(50, 6), (64, 30), (58, 74), (42, 74), (36, 30)],
              [(22, 26), (36, 40), (40, 76), (24, 76), (14, 44)],
              [(80, 22), (88, 46), (78, 78), (60, 76), (66, 38)]]
    out.append(ellipse(50, 80, 40, 10, fill=darken(pal['dark'], 0.3), fill_opacity=0.5))
    for k, s in enumerate([shards[1], shards[2], shards[0]]):
        cx = sum(p[0] for p in s) / len(s)
        paint = doc.lin([(0, lighten(pal['light'], 0.4)), (0.5, pal['base']), (1, pal['dark'])],
                        cx - 14, 10, cx + 14, 80)
        out.append(poly(s, fill=paint, stroke=line_col, stroke_width=4.5, stroke_linejoin='round'))
        # facet
        top = s[0]
        out.append(poly([top, s[1], (cx, 70)], fill='#ffffff', fill_opacity=0.28))
        out.append(line(top[0], top[1] + 4, cx, 66, stroke='#ffffff', stroke_width=2, stroke_opacity=0.6))
    # rocky base
    out.append(path('M10 80 Q20 66 34 72 Q48 64 62 72 Q78 64 90 80 Q50 92 10 80 Z', fill='#7a8aa0', stroke='#2e3a4c',
                    stroke_width=3.5, stroke_linejoin='round'))
    if colour:
        out.append(circle(50, 46, 13, fill='#ffffff', fill_opacity=0.9, stroke=line_col, stroke_width=2.4))
        out.append(fish.emblem(doc, colour, 50, 46, 22))
    for (x, y, r) in [(30, 18, 5), (74, 12, 4)]:
        out.append(path(rounded_star_path(x, y, r, r * 0.35, 4, -90, 0.1), fill='#ffffff'))
    return out


CRYSTAL_GENERIC = dict(base='#9fd8f0', light='#f0fbff', dark='#5a9ac0', line='#23506e', fin='#7ab8d8',
                       belly='#ffffff')


# ---- collectibles ------------------------------------------------------------------------------

GOLD = dict(light='#fff6b8', base='#ffc830', dark='#d88a00', line='#7a4400')


def _gold(doc, cx=40, cy=34, r=60):
    return doc.rad([(0, GOLD['light']), (0.45, GOLD['base']), (1, GOLD['dark'])], cx, cy, r)


def _gem(doc, col, line_col, cx, cy, w, h):
    paint = doc.lin([(0, lighten(col, 0.6)), (0.5, col), (1, darken(col, 0.35))], cx - w, cy - h, cx + w, cy + h)
    top = cy - h * 0.45
    out = [poly([(cx - w, top), (cx - w * 0.55, cy - h), (cx + w * 0.55, cy - h), (cx + w, top), (cx, cy + h)],
                fill=paint, stroke=line_col, stroke_width=4, stroke_linejoin='round'),
           poly([(cx - w * 0.55, cy - h), (cx + w * 0.55, cy - h), (cx + w * 0.3, top), (cx - w * 0.3, top)],
                fill='#ffffff', fill_opacity=0.45),
           line(cx - w, top, cx + w, top, stroke=line_col, stroke_width=2.4, stroke_opacity=0.6),
           poly([(cx - w * 0.3, top), (cx + w * 0.3, top), (cx, cy + h)], fill='#ffffff', fill_opacity=0.18)]
    return out


def _collectible(doc, n):
    o = []
    L = GOLD['line']
    if n == 1:  # pearl in a clam
        o.append(path('M8 58 Q50 96 92 58 Z', fill='#f4b6c8', stroke='#8a3a58', stroke_width=5, stroke_linejoin='round'))
        o.append(path('M8 56 Q12 12 50 14 Q88 12 92 56 Q50 40 8 56 Z', fill='#ffd0dc', stroke='#8a3a58', stroke_width=5,
                      stroke_linejoin='round'))
        for x in (30, 50, 70):
            o.append(path('M50 18 L%s 50' % x, stroke='#e68aa8', stroke_width=2.5, fill='none'))
        o.append(circle(50, 58, 17, fill=doc.rad([(0, '#ffffff'), (0.6, '#eef0ff'), (1, '#b8b8e0')], 44, 52, 22),
                        stroke='#6a6a9a', stroke_width=3))
        o.append(circle(44, 52, 4.5, fill='#ffffff'))
    elif n == 2:  # starfish
        o.append(path(rounded_star_path(50, 52, 46, 20, 5, -90, 0.22), fill=doc.rad([(0, '#ffe0a8'), (1, '#ff8a3c')], 46, 44, 46),
                      stroke='#8a3a10', stroke_width=5, stroke_linejoin='round'))
        for (x, y) in star_points(50, 52, 26, 12, 5, -90)[::2]:
            o.append(circle(x, y, 3, fill='#ffffff', fill_opacity=0.75))
        o += face(50, 54, '#8a3a10', 0.7)
    elif n == 3:  # gold coin
        o.append(circle(50, 50, 42, fill=L))
        o.append(circle(50, 50, 38, fill=_gold(doc)))
        o.append(circle(50, 50, 28, fill='none', stroke=GOLD['dark'], stroke_width=3))
        o.append(path(rounded_star_path(50, 50, 18, 8, 5, -90, 0.15), fill=GOLD['light'], stroke=GOLD['dark'], stroke_width=2.5))
        o.append(ellipse(36, 30, 10, 5, fill='#ffffff', fill_opacity=0.6, transform='rotate(-35 36 30)'))
    elif n in (4, 5, 6):  # ruby, emerald, sapphire
        col, lc = {4: ('#ff3a5a', '#7a0a22'), 5: ('#2ed47a', '#0a5a30'), 6: ('#3a7aff', '#0a2a7a')}[n]
        o += _gem(doc, col, lc, 50, 52, 40, 36)
    elif n == 7:  # anchor
        d = 'M50 22 L50 84 M30 40 L70 40 M16 60 Q20 88 50 86 Q80 88 84 60'
        o.append(path(d, fill='none', stroke='#23303f', stroke_width=17, stroke_linecap='round', stroke_linejoin='round'))
        o.append(path(d, fill='none', stroke='#8ea4bc', stroke_width=9, stroke_linecap='round', stroke_linejoin='round'))
        o.append(circle(50, 16, 9, fill='none', stroke='#23303f', stroke_width=11))
        o.append(circle(50, 16, 9, fill='none', stroke='#8ea4bc', stroke_width=5))
        o += fish.arrow_head(16, 60, -100, 8, '#8ea4bc', '#23303f')
        o += fish.arrow_head(84, 60, -80, 8, '#8ea4bc', '#23303f')
    elif n == 8:  # golden key
        d = 'M40 50 L88 50 M76 50 L76 64 M86 50 L86 60'
        o.append(path(d, fill='none', stroke=L, stroke_width=15, stroke_linecap='round'))
        o.append(path(d, fill='none', stroke=GOLD['base'], stroke_width=8, stroke_linecap='round'))
        o.append(circle(28, 50, 18, fill=L))
        o.append(circle(28, 50, 14, fill=_gold(doc, 22, 42, 24)))
        o.append(circle(28, 50, 6, fill='#3a6aa0'))
    elif n == 9:  # ring
        o.append(path(ring_path(50, 58, 32, 22), fill=L, fill_rule='evenodd'))
        o.append(path(ring_path(50, 58, 29, 25), fill=_gold(doc, 40, 40, 50), fill_rule='evenodd'))
        o += _gem(doc, '#ff5ad0', '#6a0a50', 50, 24, 16, 14)
    elif n == 10:  # crown
        d = 'M14 78 L10 30 L32 50 L50 18 L68 50 L90 30 L86 78 Z'
        o.append(path(d, fill=_gold(doc), stroke=L, stroke_width=5, stroke_linejoin='round'))
        o.append(rect(14, 66, 72, 12, 4, fill=GOLD['dark'], stroke=L, stroke_width=3))
        for x, c in [(30, '#ff3a5a'), (50, '#3a7aff'), (70, '#2ed47a')]:
            o.append(circle(x, 72, 4.5, fill=c, stroke=L, stroke_width=2))
        for (x, y) in [(10, 30), (50, 18), (90, 30)]:
            o.append(circle(x, y, 5, fill=GOLD['light'], stroke=L, stroke_width=3))
    elif n == 11:  # conch shell
        d = 'M20 70 Q10 40 40 20 Q70 6 86 30 Q70 34 72 50 Q74 70 50 84 Q32 90 20 70 Z'
        o.append(path(d, fill=doc.rad([(0, '#fff4e8'), (1, '#f0b48a')], 40, 40, 60), stroke='#8a4a2a', stroke_width=5,
                      stroke_linejoin='round'))
        for k in range(4):
            o.append(path('M%s %s Q%s %s %s %s' % (f(30 + k * 10), f(28 + k * 4), f(44 + k * 8), f(50), f(34 + k * 8), f(76 - k * 4)),
                          fill='none', stroke='#d8885a', stroke_width=3, stroke_linecap='round'))
        o.append(path('M72 50 Q84 56 88 70 Q76 66 66 70', fill='#ffc4b0', stroke='#8a4a2a', stroke_width=4,
                      stroke_linejoin='round'))
    elif n == 12:  # scallop shell
        fan = 'M50 86 L10 44 Q14 10 50 8 Q86 10 90 44 Z'
        o.append(path(fan, fill=doc.rad([(0, '#fff0f8'), (1, '#c89aff')], 50, 70, 80), stroke='#5a2a8a', stroke_width=5,
                      stroke_linejoin='round'))
        for x in (18, 30, 42, 58, 70, 82):
            o.append(path('M50 82 L%s 18' % x, stroke='#8a5ac8', stroke_width=3, fill='none', stroke_linecap='round'))
        o.append(path('M38 86 L62 86 L56 76 L44 76 Z', fill='#e8c8ff', stroke='#5a2a8a', stroke_width=3.5, stroke_linejoin='round'))
    elif n == 13:  # sea urchin
        for k in range(16):
            a = math.radians(k * 22.5)
            o.append(line(50 + 20 * math.cos(a), 52 + 20 * math.sin(a), 50 + 44 * math.cos(a), 52 + 44 * math.sin(a),
                          stroke='#3a1a5a', stroke_width=6, stroke_linecap='round'))
            o.append(line(50 + 20 * math.cos(a), 52 + 20 * math.sin(a), 50 + 42 * math.cos(a), 52 + 42 * math.sin(a),
                          stroke='#b06ae8', stroke_width=2.5, stroke_linecap='round'))
        o.append(circle(50, 52, 24, fill=doc.rad([(0, '#e8b8ff'), (1, '#6a2aa0')], 44, 44, 30), stroke='#3a1a5a', stroke_width=4))
        o.append(ellipse(42, 44, 7, 4, fill='#ffffff', fill_opacity=0.6))
    elif n == 14:  # message in a bottle
        g = '#7ad8c0'
        o.append(path('M26 84 Q14 84 14 70 L14 44 Q14 30 34 26 L40 24 L40 10 L60 10 L60 24 L66 26 Q86 30 86 44 '
                      'L86 70 Q86 84 74 84 Z', fill=g, fill_opacity=0.85, stroke='#1a5a4a', stroke_width=5,
                      stroke_linejoin='round', transform='rotate(35 50 50)'))
        o.append(rect(30, 44, 40, 22, 4, fill='#fff4d0', stroke='#8a6a3a', stroke_width=3, transform='rotate(35 50 50)'))
        o.append(rect(41, 4, 18, 12, 3, fill='#b8845a', stroke='#5a3a1a', stroke_width=3, transform='rotate(35 50 50)'))
        o.append(ellipse(36, 40, 5, 12, fill='#ffffff', fill_opacity=0.6, transform='rotate(35 50 50)'))
    elif n == 15:  # compass
        o.append(circle(50, 50, 42, fill=L))
        o.append(circle(50, 50, 38, fill=_gold(doc)))
        o.append(circle(50, 50, 30, fill='#fffaf0', stroke=GOLD['dark'], stroke_width=3))
        o.append(poly([(50, 22), (58, 50), (50, 78), (42, 50)], fill='#e83a4a', stroke='#5a0a1a', stroke_width=2.5,
                      stroke_linejoin='round'))
        o.append(poly([(50, 50), (58, 50), (50, 78), (42, 50)], fill='#5a6a8a'))
        o.append(circle(50, 50, 4, fill=GOLD['line']))
    elif n == 16:  # trident
        d = 'M50 92 L50 24 M26 18 L26 38 Q26 50 50 50 Q74 50 74 38 L74 18'
        o.append(path(d, fill='none', stroke=L, stroke_width=14, stroke_linecap='round', stroke_linejoin='round'))
        o.append(path(d, fill='none', stroke=GOLD['base'], stroke_width=7, stroke_linecap='round', stroke_linejoin='round'))
        for x in (26, 50, 74):
            o += fish.arrow_head(x, 20, -90, 9, GOLD['light'], L)
    elif n == 17:  # amphora
        d = ('M38 10 L62 10 L60 20 Q82 30 80 56 Q78 80 58 88 L42 88 Q22 80 20 56 Q18 30 40 20 Z')
        o.append(path(d, fill=doc.rad([(0, '#ffc89a'), (1, '#c0602a')], 40, 36, 56), stroke='#5a2a10', stroke_width=5,
                      stroke_linejoin='round'))
        o.append(path('M24 50 Q50 58 76 50', fill='none', stroke='#3a1a08', stroke_width=5))
        o.append(path('M26 62 Q50 70 74 62', fill='none', stroke='#ffe0b8', stroke_width=3))
        o += tube('M38 22 Q22 20 24 36', '#d8804a', '#5a2a10', 4, 4)
        o += tube('M62 22 Q78 20 76 36', '#d8804a', '#5a2a10', 4, 4)
    elif n == 18:  # crystal ball
        o.append(path('M26 84 L74 84 L66 70 L34 70 Z', fill='#8a5a3a', stroke='#3a2010', stroke_width=4, stroke_linejoin='round'))
        o.append(circle(50, 44, 34, fill=doc.rad([(0, '#ffffff'), (0.4, '#b8f0ff'), (1, '#3a8ad8')], 40, 32, 44),
                        stroke='#1a3a6a', stroke_width=4.5))
        o.append(path(rounded_star_path(56, 48, 12, 4.5, 4, -90, 0.1), fill='#ffffff'))
        o.append(ellipse(38, 30, 9, 5, fill='#ffffff', fill_opacity=0.75, transform='rotate(-35 38 30)'))
    elif n == 19:  # treasure map scroll
        o.append(rect(14, 22, 72, 58, 6, fill='#f8e6b8', stroke='#6a4a1a', stroke_width=5))
        o.append(path('M26 66 Q40 50 52 56 Q64 62 70 38', fill='none', stroke='#b8482a', stroke_width=3.5,
                      stroke_dasharray='5 5', stroke_linecap='round'))
        o.append(path('M64 32 L76 44 M76 32 L64 44', stroke='#d8282a', stroke_width=5, stroke_linecap='round', fill='none'))
        for y in (22, 80):
            o.append(rect(8, y - 7, 84, 14, 7, fill='#d8a860', stroke='#6a4a1a', stroke_width=4))
    elif n == 20:  # golden fish idol
        o.append(fish.scaled(fish.fish_parts(doc, 'yellow'), 0.9))
        o.append(path(rounded_star_path(80, 18, 10, 3.6, 4, -90, 0.1), fill='#ffffff', stroke='#ffb000', stroke_width=1.5))
    return o


COLLECTIBLE_NAMES = ['pearl', 'starfish', 'coin', 'ruby', 'emerald', 'sapphire', 'anchor', 'key', 'ring', 'crown',
                     'conch', 'scallop', 'urchin', 'bottle', 'compass', 'trident', 'amphora', 'crystal ball',
                     'map', 'golden fish']


def collectible(doc, n):
    # a soft bubble behind every treasure so they read as "things to bring down"
    glow = doc.rad([(0, '#ffffff', 0.7), (0.7, '#fff7c0', 0.3), (1, '#ffffff', 0)], 50, 50, 50)
    return [circle(50, 50, 49, fill=glow)] + _collectible(doc, n)


def collectible_box(doc):
    """Where collectibles leave the board: an open treasure chest under a down arrow."""
    o = []
    wood = doc.lin([(0, '#c07a3a'), (1, '#7a4018')], 0, 40, 0, 92)
    o.append(path('M10 40 L90 40 L84 92 L16 92 Z', fill=wood, stroke='#3a1a08', stroke_width=5, stroke_linejoin='round'))
    o.append(path('M8 40 L92 40 L92 50 L8 50 Z', fill=GOLD['base'], stroke=GOLD['line'], stroke_width=4, stroke_linejoin='round'))
    o.append(rect(42, 56, 16, 16, 3, fill=GOLD['base'], stroke=GOLD['line'], stroke_width=3))
    o.append(circle(50, 63, 2.5, fill=GOLD['line']))
    o.append(path('M16 62 L84 62', stroke='#5a2a10', stroke_width=3, stroke_opacity=0.5))
    o.append(path('M18 78 L82 78', stroke='#5a2a10', stroke_width=3, stroke_opacity=0.5))
    o += tube('M50 6 L50 24', '#ffffff', '#1d5a8a', 9, 6)
    o += fish.arrow_head(50, 26, 90, 10, '#ffffff', '#1d5a8a')
    return o


def sand(doc, level):
    """Waffle: a sand layer under the piece; more layers are darker and ridged."""
    cols = {1: ('#ffe9b0', '#d8b060'), 2: ('#f5cf80', '#b88a3a'), 3: ('#e0a858', '#8a5a20')}[level]
    paint = doc.lin([(0, cols[0]), (1, mix(cols[0], cols[1], 0.5))], 0, 2, 0, 98)
    o = [rect(2, 2, 96, 96, 14, fill=paint, fill_opacity=0.92, stroke=cols[1], stroke_width=4)]
    for k in range(level + 1):
        y = 26 + k * (50 / (level + 1))
        o.append(path('M12 %s Q31 %s 50 %s Q69 %s 88 %s' % (f(y), f(y - 7), f(y), f(y + 7), f(y)), fill='none',
                      stroke=cols[1], stroke_width=3, stroke_linecap='round', stroke_opacity=0.7))
    for (x, y) in [(20, 16), (78, 84), (82, 20), (16, 80)][:level + 1]:
        o.append(circle(x, y, 2.6, fill='#ffffff', fill_opacity=0.7))
    return o


def net_cage(doc):
    """Cage: a fishing net with a rope frame over the piece."""
    o = []
    rope = '#c8a064'
    dark = '#4a3418'
    for k in range(1, 5):
        t = 10 + k * 16
        o.append(path('M%s 8 L%s 92' % (f(t - 10), f(t + 10)), stroke=dark, stroke_width=5.5, stroke_linecap='round', fill='none'))
        o.append(path('M8 %s L92 %s' % (f(t + 10), f(t - 10)), stroke=dark, stroke_width=5.5, stroke_linecap='round', fill='none'))
    for k in range(1, 5):
        t = 10 + k * 16
        o.append(path('M%s 8 L%s 92' % (f(t - 10), f(t + 10)), stroke=rope, stroke_width=2.6, stroke_linecap='round', fill='none'))
        o.append(path('M8 %s L92 %s' % (f(t + 10), f(t - 10)), stroke=rope, stroke_width=2.6, stroke_linecap='round', fill='none'))
    o.append(rect(5, 5, 90, 90, 16, fill='none', stroke=dark, stroke_width=10))
    o.append(rect(5, 5, 90, 90, 16, fill='none', stroke=rope, stroke_width=5))
    for (x, y) in [(5, 50), (95, 50), (50, 5), (50, 95)]:
        o.append(circle(x, y, 6, fill=rope, stroke=dark, stroke_width=3))
    o.append(path('M16 10 Q30 6 44 8', stroke='#fff2d0', stroke_width=2, fill='none', stroke_linecap='round'))
    return o


def colrow_icon(doc):
    """Target icon for 'column or row breakers': the two striped pieces themselves, overlapping."""
    return [fish.scaled(fish.line_breaker(doc, 'blue', 'column'), 0.7, 50, 50, -14, -6),
            fish.scaled(fish.line_breaker(doc, 'orange', 'row'), 0.7, 50, 50, 13, 14)]


# ---- board -------------------------------------------------------------------------------------

def floor(doc, dark):
    base = '#1a4a82' if dark else '#3282c8'
    top = '#225a96' if dark else '#4596d8'
    paint = doc.lin([(0, top), (1, base)], 0, 0, 0, 100)
    o = [rect(0, 0, 100, 100, 0, fill=paint, fill_opacity=0.82)]
    o.append(rect(0, 0, 100, 3, 0, fill='#ffffff', fill_opacity=0.08))
    return o


BORDER_FILL = '#e9fbff'
BORDER_LINE = '#123d6e'
BORDER_SHINE = '#9fe0ff'


def border_piece(side, second, third):
    """One border piece, drawn for the top side and turned for the others.

    Coordinates: 100 units per world unit, origin at the piece's anchor (0.55 out from the cell
    centre). The band runs from 0.47 to 0.63 out (8 units either side of the anchor); straight
    ends stop at the cell edge, corners round outwards, bevels (a diagonal floor neighbour) keep
    the band but start the outer line one band-width in, where the neighbour's band meets it."""
    half = 48.0
    t_in, t_out = 8.0, -8.0    # y of inner (towards floor) and outer edge; y up is negative
    r = 15.0                    # corner radius from the cell corner
    cy = 7.0                    # y of the cell corner line (0.48 out) in piece coordinates
    # normalise: (left end kind, right end kind) in the frame where the band is a top border
    left = {'left_bevel_': 'bevel', 'top_bevel_': 'bevel', 'left_corner_': 'corner', 'top_corner_': 'corner'}.get(second, 'straight')
    right = {'right_bevel': 'bevel', 'bottom_bevel': 'bevel', 'right_corner': 'corner', 'bottom_corner': 'corner'}.get(third, 'straight')
    ext = 0.6  # a hair of overlap so neighbouring pieces never show a seam

    xl, xr = -(half + ext), half + ext
    body = []
    # band fill
    body.append(rect(xl, t_out, xr - xl, t_in - t_out, 0, fill=BORDER_FILL))
    # outer line and inner shine
    ol = -half + 16 if left == 'bevel' else xl
    orr = half - 16 if right == 'bevel' else xr
    body.append(line(ol, t_out + 1.6, orr, t_out + 1.6, stroke=BORDER_LINE, stroke_width=3.6))
    sl = -half + 16 if left == 'bevel' else xl
    sr = half - 16 if right == 'bevel' else xr
    body.append(line(sl, t_out + 5, sr, t_out + 5, stroke=BORDER_SHINE, stroke_width=2.2))
    for kind, sign in ((left, -1), (right, 1)):
        if kind != 'corner':
            continue
        ccx = sign * half
        # quarter disc around the cell corner, outwards
        a0, a1 = (180, 270) if sign < 0 else (270, 360)
        body.append(path(wedge_path(ccx, cy, r, a0, a1), fill=BORDER_FILL))
        body.append(path(arc_path(ccx, cy, r - 1.6, a0, a1), fill='none', stroke=BORDER_LINE, stroke_width=3.6))
        body.append(path(arc_path(ccx, cy, r - 5, a0, a1), fill='none', stroke=BORDER_SHINE, stroke_width=2.2))
    rot = {'top': 0, 'right': 90, 'bottom': 180, 'left': 270}[side]
    # for bottom/left the name lists the ends in the opposite order of the turned top frame
    if side in ('bottom', 'left'):
        body = [group(body, 'scale(-1 1)')]
    return group(body, 'rotate(%s)' % rot)


def border_names():
    """Every name the border rules can produce, per side folder."""
    rules = {
        'Top': ('top_', ['left_bevel_', 'top_', 'left_corner_'], ['right_bevel', 'top', 'right_corner']),
        'Bottom': ('bottom_', ['left_bevel_', 'bottom_', 'left_corner_'], ['right_bevel', 'bottom', 'right_corner']),
        'Left': ('left_', ['top_bevel_', 'left_', 'top_corner_'], ['bottom_bevel', 'left', 'bottom_corner']),
        'Right': ('right_', ['top_bevel_', 'right_', 'top_corner_'], ['bottom_bevel', 'right', 'bottom_corner']),
    }
    out = []
    for folder, (first, seconds, thirds) in rules.items():
        for s in seconds:
            for t in thirds:
                out.append((folder, first + s + t, s, t))
    return out
