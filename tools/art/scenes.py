"""Level backgrounds, the level map and the aquarium (tank, koi, seaweed, shells, fountain)."""
import math
import random

from svgkit import (circle, ellipse, rect, path, poly, line, group, outlined, tube, lighten, darken, mix, f,
                    ring_path, rounded_star_path, wedge_path)
from vfont import lettering
import fish
import items
import ui

W, H = 1080, 1920

# top water, deep water, far rocks, sand, plants, accent
BACKGROUNDS = [
    ('#7ae8ff', '#1a78c8', '#2a90c8', '#ffe0a0', '#2ab86a', '#ff7ab0'),   # 1 sunny lagoon
    ('#6ad8e8', '#0e5aa0', '#1f6fa8', '#f0d090', '#1fa070', '#ffb04a'),   # 2 reef
    ('#8af0d0', '#0e8a8a', '#1a9a90', '#f4e4a8', '#3ac850', '#ff8a5a'),   # 3 kelp forest
    ('#ffc0a0', '#c05a8a', '#a04a7a', '#ffd8b0', '#e05a7a', '#ffe14a'),   # 4 sunset shallows
    ('#a8b8ff', '#3a3aa8', '#4a4ab8', '#d8c8f0', '#7a6ae0', '#7af0ff'),   # 5 twilight
    ('#c8f8ff', '#3aa8d0', '#6ac0e0', '#ffffff', '#8ad8f0', '#ffffff'),   # 6 ice cave
    ('#ffd080', '#a04a2a', '#8a3a2a', '#e0a070', '#d8703a', '#ffe14a'),   # 7 volcanic vents
    ('#6a9ae8', '#102a70', '#1a3a88', '#b8a8d8', '#3a6ad0', '#7affd8'),   # 8 deep sea
    ('#3a5ab8', '#060e3a', '#0e1a5a', '#5a5a8a', '#2a3a8a', '#ff7af0'),   # 9 abyss with glowing life
]


def background(doc, k):
    top, deep, rock, sand, plant, accent = BACKGROUNDS[k]
    rnd = random.Random(1000 + k)
    o = [rect(0, 0, W, H, 0, fill=doc.lin([(0, top), (0.55, mix(top, deep, 0.6)), (1, deep)], 0, 0, 0, H))]
    # light rays from the surface
    for i in range(5):
        x = 80 + i * 240 + rnd.uniform(-40, 40)
        o.append(poly([(x, 0), (x + 110, 0), (x + 320, 1300), (x + 140, 1300)], fill='#ffffff', fill_opacity=0.07))
    # surface shimmer
    o.append(path('M0 60 Q135 30 270 60 Q405 90 540 60 Q675 30 810 60 Q945 90 1080 60 L1080 0 L0 0 Z', fill='#ffffff',
                  fill_opacity=0.18))
    # far rock silhouettes
    far = mix(rock, deep, 0.35)
    o.append(path('M0 1380 Q120 1200 260 1300 Q360 1140 520 1280 Q640 1180 760 1300 Q900 1160 1080 1320 L1080 1920 L0 1920 Z',
                  fill=far, fill_opacity=0.75))
    o.append(path('M0 1560 Q180 1420 340 1520 Q520 1400 700 1530 Q880 1440 1080 1540 L1080 1920 L0 1920 Z',
                  fill=mix(rock, deep, 0.1), fill_opacity=0.9))
    # plants
    for i in range(9):
        x = 40 + i * 125 + rnd.uniform(-30, 30)
        h = rnd.uniform(180, 380)
        sw = rnd.uniform(22, 34)
        d = 'M%s 1760 Q%s %s %s %s Q%s %s %s %s' % (f(x), f(x - 40), f(1760 - h * 0.4), f(x + 10), f(1760 - h * 0.65),
                                                  f(x + 50), f(1760 - h * 0.85), f(x + 5), f(1760 - h))
        o.append(path(d, fill='none', stroke=darken(plant, 0.35), stroke_width=sw + 8, stroke_linecap='round'))
        o.append(path(d, fill='none', stroke=plant, stroke_width=sw, stroke_linecap='round'))
    # sand
    o.append(path('M0 1740 Q270 1680 540 1730 Q810 1780 1080 1720 L1080 1920 L0 1920 Z',
                  fill=doc.lin([(0, sand), (1, darken(sand, 0.25))], 0, 1700, 0, 1920)))
    o.append(path('M0 1740 Q270 1680 540 1730 Q810 1780 1080 1720', fill='none', stroke='#ffffff', stroke_width=6,
                  stroke_opacity=0.4))
    for i in range(14):
        o.append(ellipse(rnd.uniform(20, 1060), rnd.uniform(1780, 1900), rnd.uniform(8, 18), rnd.uniform(4, 8),
                         fill=darken(sand, 0.2), fill_opacity=0.5))
    # corals and shells on the sand
    for i in range(4):
        x = 120 + i * 280 + rnd.uniform(-50, 50)
        o.append(fish.scaled(items._collectible(doc, [2, 12, 11, 2][i]), 0.9, 50, 50, x - 50, 1790 - 50))
    for i in range(3):
        x = 200 + i * 340
        for j in range(5):
            a = -90 + (j - 2) * 22
            L = rnd.uniform(70, 110)
            x2 = x + L * math.cos(math.radians(a))
            y2 = 1760 + L * math.sin(math.radians(a))
            o += tube('M%s 1760 L%s %s' % (f(x), f(x2), f(y2)), accent, darken(accent, 0.45), 16, 8)
    # bubbles
    for i in range(26):
        x, y, r = rnd.uniform(20, 1060), rnd.uniform(100, 1600), rnd.uniform(5, 22)
        o.append(circle(x, y, r, fill='#ffffff', fill_opacity=0.12, stroke='#ffffff', stroke_width=2.5, stroke_opacity=0.45))
        o.append(circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill='#ffffff', fill_opacity=0.6))
    if k == 8:  # glowing jellyfish in the abyss
        for (x, y, s) in [(200, 500, 1.0), (860, 800, 0.8), (540, 300, 0.6)]:
            o.append(circle(x, y, 120 * s, fill=doc.rad([(0, accent, 0.35), (1, accent, 0)], x, y, 120 * s)))
            o.append(path('M%s %s Q%s %s %s %s Z' % (f(x - 50 * s), f(y), f(x), f(y - 80 * s), f(x + 50 * s), f(y)),
                          fill=accent, fill_opacity=0.55, stroke='#ffffff', stroke_width=3, stroke_opacity=0.6))
            for t in range(4):
                xx = x - 36 * s + t * 24 * s
                o.append(path('M%s %s q-10 40 0 80 q10 40 0 80' % (f(xx), f(y)), fill='none', stroke=accent, stroke_width=5 * s,
                              stroke_opacity=0.6, stroke_linecap='round'))
    return o


# ---- map ---------------------------------------------------------------------------------------

def map_page(doc, k):
    top, deep = [('#7ae8ff', '#2a98d8'), ('#6ad8e8', '#1a6ab8'), ('#8ab8ff', '#2a3aa0')][k]
    rnd = random.Random(50 + k)
    o = [rect(0, 0, W, H, 0, fill=doc.lin([(0, top), (1, deep)], 0, 0, 0, H))]
    # sandbanks and reefs that the trail crosses
    for i in range(5):
        x, y = rnd.uniform(100, 980), 200 + i * 360 + rnd.uniform(-60, 60)
        o.append(ellipse(x, y, rnd.uniform(160, 260), rnd.uniform(70, 110), fill='#ffe6a8', fill_opacity=0.85,
                         stroke='#d8a860', stroke_width=6))
        for j in range(3):
            o.append(fish.scaled(items._collectible(doc, [2, 12, 11][j]), 0.6, 50, 50, x - 80 + j * 80 - 50, y - 10 - 50))
    for i in range(10):
        x, y = rnd.uniform(40, 1040), rnd.uniform(40, 1880)
        o += tube('M%s %s q-30 -60 0 -120 q30 -60 0 -120' % (f(x), f(y)), '#2ab86a', '#0f5a2a', 18, 8)
    for i in range(30):
        x, y, r = rnd.uniform(20, 1060), rnd.uniform(20, 1900), rnd.uniform(5, 16)
        o.append(circle(x, y, r, fill='#ffffff', fill_opacity=0.15, stroke='#ffffff', stroke_width=2, stroke_opacity=0.5))
    return o


def level_button(doc, state):
    cols = {'locked': ('#e0e6ee', '#8a98a8', '#3a4654'), 'opened': ('#b8f0ff', '#38a4ff', '#0f3a78'),
            'current': ('#fff2a0', '#ffb020', '#7a3a00')}[state]
    light, base, line_col = cols
    o = [ellipse(60, 104, 46, 12, fill='#000000', fill_opacity=0.25)]
    if state == 'current':
        o.append(circle(60, 60, 58, fill=doc.rad([(0, '#ffffff', 0.8), (1, '#fff2a0', 0)], 60, 60, 58)))
    o += [circle(60, 60, 46, fill=line_col), circle(60, 57, 41, fill=doc.rad([(0, light), (0.6, base), (1, darken(base, 0.2))], 50, 44, 56)),
          ellipse(48, 38, 18, 8, fill='#ffffff', fill_opacity=0.5, transform='rotate(-20 48 38)')]
    return o


def path_dot(doc):
    return [circle(20, 22, 14, fill='#000000', fill_opacity=0.2), circle(20, 20, 14, fill='#7a4a1a'),
            circle(20, 19, 10, fill='#fff2c8')]


def cloud_cover(doc):
    """The clouds over map pages not reached yet: a soft bank with a scalloped rim."""
    rnd = random.Random(77)
    o = [rect(0, 120, W, H - 240, 0, fill='#e8f2fc', fill_opacity=0.94)]
    for x in range(-40, W + 80, 120):
        for y in (120, H - 120):
            o.append(circle(x + rnd.uniform(-20, 20), y, rnd.uniform(90, 130), fill='#e8f2fc', fill_opacity=0.94))
    for i in range(14):
        x, y, r = rnd.uniform(80, W - 80), rnd.uniform(300, H - 300), rnd.uniform(70, 140)
        o.append(circle(x, y, r, fill='#ffffff', fill_opacity=0.7))
    return o


def person(doc):
    """The 'you are here' marker: a pin with a smiling blue fish."""
    o = [path('M60 150 Q20 96 14 66 Q8 18 60 12 Q112 18 106 66 Q100 96 60 150 Z', fill='#ff4a5a', stroke='#6a0a14',
              stroke_width=7, stroke_linejoin='round'),
         circle(60, 64, 40, fill='#ffffff', stroke='#6a0a14', stroke_width=4)]
    o.append(fish.scaled(fish.fish_parts(doc, 'blue'), 0.62, 50, 50, 10, 14))
    return o


def open_effect(doc):
    return [circle(100, 100, 98, fill=doc.rad([(0, '#ffffff', 0), (0.6, '#fff6a0', 0.1), (0.8, '#fff6a0', 0.7), (1, '#fff6a0', 0)], 100, 100, 98))] + \
        [path(rounded_star_path(100 + 80 * math.cos(math.radians(a)), 100 + 80 * math.sin(math.radians(a)), 12, 4, 4, -90, 0.1),
              fill='#ffffff') for a in range(0, 360, 60)]


# ---- aquarium ----------------------------------------------------------------------------------

def tank(doc):
    # Every band reaches a little past the picture's sides, so that its edge columns are as solid as
    # the rest: wide screens set mirrored copies against them.
    o = [rect(-20, 0, W + 40, H, 0, fill=doc.lin([(0, '#9af4ff'), (0.5, '#3ab0e8'), (1, '#14569e')], 0, 0, 0, H))]
    for i in range(6):
        x = -100 + i * 230
        o.append(poly([(x, 0), (x + 120, 0), (x + 380, 1500), (x + 200, 1500)], fill='#ffffff', fill_opacity=0.08))
    # glass frame and water line
    o.append(rect(-20, 150, W + 40, 24, 0, fill='#ffffff', fill_opacity=0.35))
    o.append(path('M-20 160 L0 160 Q135 130 270 160 Q405 190 540 160 Q675 130 810 160 Q945 190 1080 160 L1100 160 '
                  'L1100 0 L-20 0 Z', fill='#e8fbff', fill_opacity=0.9))
    o.append(rect(-20, 0, 50, H, 0, fill='#ffffff', fill_opacity=0.18))
    o.append(rect(W - 30, 0, 50, H, 0, fill='#ffffff', fill_opacity=0.12))
    # rocks and gravel bed
    o.append(path('M-20 1500 L0 1500 Q160 1400 320 1470 Q500 1380 700 1480 Q880 1400 1080 1470 L1100 1470 L1100 1940 '
                  'L-20 1940 Z', fill='#3a6a8a'))
    o.append(path('M-20 1620 L0 1620 Q270 1560 540 1610 Q810 1660 1080 1600 L1100 1600 L1100 1940 L-20 1940 Z',
                  fill=doc.lin([(0, '#ffe6a8'), (1, '#d8a860')], 0, 1580, 0, 1920)))
    rnd = random.Random(7)
    for i in range(60):
        o.append(ellipse(rnd.uniform(10, 1070), rnd.uniform(1650, 1910), rnd.uniform(8, 16), rnd.uniform(5, 9),
                         fill=rnd.choice(['#ffffff', '#ffb8a0', '#a8d8ff', '#d8a860']), fill_opacity=0.8))
    return o


KOI = [
    ('kohaku', '#ffffff', [('#ff4a2a', 46, 40, 18, 12), ('#ff4a2a', 24, 46, 14, 9)]),
    ('sanke', '#fffaf0', [('#ff5a2a', 48, 40, 16, 11), ('#222a3a', 30, 44, 8, 6), ('#222a3a', 58, 54, 6, 4)]),
    ('showa', '#2a2a3a', [('#ff5a2a', 50, 42, 16, 10), ('#ffffff', 32, 52, 12, 6)]),
    ('ogon', '#ffc830', [('#fff6b0', 46, 40, 22, 8)]),
    ('asagi', '#7a98c8', [('#ff7a4a', 44, 58, 26, 6), ('#c8d8f0', 40, 40, 20, 6)]),
    ('tancho', '#ffffff', [('#ff2a3a', 70, 44, 8, 8)]),
]


def koi_body(doc, k):
    name, base, spots = KOI[k]
    line_col = darken(base, 0.6) if base != '#ffffff' and base != '#fffaf0' else '#6a5a5a'
    paint = doc.rad([(0, lighten(base, 0.6)), (0.6, base), (1, darken(base, 0.2))], 48, 40, 50)
    # body in a 100 x 60 box, nose at the right; the tail joins at x = 4
    o = [path('M4 30 Q14 10 52 8 Q86 8 96 30 Q86 52 52 54 Q14 52 4 30 Z', fill=line_col, stroke=line_col, stroke_width=6,
              stroke_linejoin='round')]
    o.append(path('M56 12 Q44 -2 30 8 Z', fill=lighten(base, 0.3), stroke=line_col, stroke_width=3))  # dorsal
    o.append(path('M4 30 Q14 10 52 8 Q86 8 96 30 Q86 52 52 54 Q14 52 4 30 Z', fill=paint))
    for (c, x, y, rx, ry) in spots:
        o.append(ellipse(x, y, rx, ry, fill=c, fill_opacity=0.92))
    o.append(path('M56 46 Q50 60 40 58 Q44 50 50 44 Z', fill=lighten(base, 0.3), stroke=line_col, stroke_width=3))  # pectoral
    o.append(ellipse(60, 18, 18, 4, fill='#ffffff', fill_opacity=0.45))
    o += fish.eye(82, 26, 4.5, line_col)
    o.append(path('M92 36 Q98 40 96 44', fill='none', stroke=line_col, stroke_width=2))  # barbel
    return o


def koi_tail(doc, k):
    name, base, spots = KOI[k]
    line_col = darken(base, 0.6) if base != '#ffffff' and base != '#fffaf0' else '#6a5a5a'
    col = spots[0][0] if name in ('kohaku', 'sanke', 'showa') else base
    # tail in a 50 x 60 box; the joint is the middle of the right edge (50, 30)
    d = 'M50 30 Q34 20 18 4 Q8 14 10 30 Q8 46 18 56 Q34 40 50 30 Z'
    return [path(d, fill=line_col, stroke=line_col, stroke_width=5, stroke_linejoin='round'),
            path(d, fill=doc.lin([(0, lighten(col, 0.5)), (1, col)], 50, 30, 8, 30), fill_opacity=0.95),
            path('M46 30 L16 12 M46 30 L14 30 M46 30 L16 48', stroke=line_col, stroke_width=1.5, stroke_opacity=0.5, fill='none')]


SEAWEED = [('#3ac850', 'ribbon'), ('#1fa070', 'kelp'), ('#ff7ab0', 'coral'), ('#a762f2', 'fan'), ('#ffb04a', 'tube'),
           ('#7ad8ff', 'bubble')]


def seaweed(doc, k):
    col, kind = SEAWEED[k]
    line_col = darken(col, 0.5)
    o = []
    if kind in ('ribbon', 'kelp'):
        for j, (x, h, bend) in enumerate([(80, 300, 30), (110, 360, -30), (140, 260, 24)]):
            d = 'M%s 390 Q%s %s %s %s Q%s %s %s %s' % (x, x - bend, 390 - h * 0.35, x + bend * 0.5, 390 - h * 0.65,
                                                    x + bend, 390 - h * 0.85, x, 390 - h)
            o += tube(d, lighten(col, 0.1 * j), line_col, 26 if kind == 'ribbon' else 18, 8)
            if kind == 'kelp':
                for t in range(4):
                    y = 390 - h * (0.3 + t * 0.18)
                    o.append(ellipse(x + (14 if t % 2 else -14), y, 16, 8, fill=col, stroke=line_col, stroke_width=3))
    elif kind == 'coral':
        def branch(x, y, a, L, depth):
            x2, y2 = x + L * math.cos(math.radians(a)), y + L * math.sin(math.radians(a))
            res = tube('M%s %s L%s %s' % (f(x), f(y), f(x2), f(y2)), col, line_col, 22 - depth * 4, 8)
            if depth < 3:
                res += branch(x2, y2, a - 28, L * 0.72, depth + 1) + branch(x2, y2, a + 28, L * 0.72, depth + 1)
            else:
                res.append(circle(x2, y2, 8, fill=lighten(col, 0.4), stroke=line_col, stroke_width=3))
            return res
        o += branch(110, 390, -90, 110, 0)
    elif kind == 'fan':
        o.append(path('M110 390 L30 150 Q110 40 190 150 Z', fill=col, fill_opacity=0.9, stroke=line_col, stroke_width=8,
                      stroke_linejoin='round'))
        for a in range(-60, 61, 15):
            o.append(line(110, 390, 110 + 240 * math.sin(math.radians(a)), 390 - 240 * math.cos(math.radians(a)) * 0.95,
                          stroke=lighten(col, 0.4), stroke_width=4))
        o.append(rect(100, 330, 20, 64, 8, fill=line_col))
    elif kind == 'tube':
        for j, (x, h) in enumerate([(70, 200), (110, 290), (150, 160)]):
            o.append(rect(x - 18, 390 - h, 36, h, 16, fill=col, stroke=line_col, stroke_width=7))
            o.append(ellipse(x, 390 - h + 4, 15, 7, fill=darken(col, 0.45)))
    elif kind == 'bubble':
        for j, (x, y, r) in enumerate([(110, 330, 50), (70, 250, 36), (150, 230, 40), (110, 150, 30), (90, 80, 20)]):
            o.append(circle(x, y, r, fill=doc.rad([(0, '#ffffff'), (1, col)], x - r * 0.3, y - r * 0.3, r * 1.2),
                            stroke=line_col, stroke_width=6))
            o.append(circle(x - r * 0.35, y - r * 0.35, r * 0.2, fill='#ffffff', fill_opacity=0.8))
    o.append(ellipse(110, 392, 90, 10, fill='#000000', fill_opacity=0.2))
    return o


def shell(doc, k):
    n = [12, 11, 1, 2, 13, 3][k]
    if k == 5:  # sand dollar
        return [circle(50, 50, 42, fill='#f0e0c0', stroke='#8a6a3a', stroke_width=5),
                path(rounded_star_path(50, 50, 26, 8, 5, -90, 0.2), fill='none', stroke='#b89a6a', stroke_width=4)]
    return items._collectible(doc, n)


def fountain(doc):
    """The splash shown where the player touches the tank."""
    o = []
    for a in range(-70, 71, 20):
        x2 = 100 + 80 * math.sin(math.radians(a))
        y2 = 120 - 100 * math.cos(math.radians(a))
        o += tube('M100 180 Q%s %s %s %s' % (f(100 + 30 * math.sin(math.radians(a))), f(90), f(x2), f(y2)), '#e8fbff', '#3a9ad8', 10, 5)
        o.append(circle(x2, y2 - 6, 8, fill='#ffffff', stroke='#3a9ad8', stroke_width=3))
    o.append(ellipse(100, 184, 60, 14, fill='#ffffff', fill_opacity=0.8, stroke='#3a9ad8', stroke_width=4))
    return o


def generate(svg, prefab, sprite, data):
    for k in range(9):
        svg('Art/Backgrounds/bg_%d' % (k + 1), lambda d, k=k: background(d, k), (0, 0, W, H), (540, 960))
    # map
    for k in range(3):
        svg('Art/Map/map_page_%d' % (k + 1), lambda d, k=k: map_page(d, k), (0, 0, W, H), (540, 960))
    for st in ('locked', 'opened', 'current'):
        def btn(d, st=st):
            o = level_button(d, st)
            if st == 'locked':
                # a small padlock low on the right, so the level's number stays readable
                o.append(group(lock(d), 'translate(66 64) scale(0.44)'))
            return o
        svg('Art/Map/level_%s' % st, btn, (0, 0, 120, 120))
    svg('Art/Map/path_dot', path_dot, (0, 0, 40, 40))
    svg('Art/Map/cloud_cover', cloud_cover, (0, 0, W, H), (540, 960))
    svg('Art/Map/person', person, (0, 0, 120, 160))
    svg('Art/Map/open_level_effect', open_effect, (0, 0, 200, 200))
    # aquarium
    svg('Art/Aquarium/tank', tank, (0, 0, W, H), (540, 960))
    for k in range(6):
        svg('Art/Aquarium/koi_%d_body' % (k + 1), lambda d, k=k: koi_body(d, k), (0, 0, 100, 60))
        svg('Art/Aquarium/koi_%d_tail' % (k + 1), lambda d, k=k: koi_tail(d, k), (0, 0, 50, 60))
        svg('Art/Aquarium/seaweed_%d' % (k + 1), lambda d, k=k: seaweed(d, k), (0, 0, 220, 400))
        svg('Art/Aquarium/shell_%d' % (k + 1), lambda d, k=k: shell(d, k))
        # whole koi for shop icons
        svg('Art/Aquarium/koi_%d_icon' % (k + 1), lambda d, k=k: [group(koi_tail(d, k), 'translate(2 20)'),
                                                                  group(koi_body(d, k), 'translate(48 20)')], (0, 0, 150, 100))
    svg('Art/Aquarium/fountain', fountain, (0, 0, 200, 200))
    svg('Art/Aquarium/bubble', lambda d: [circle(50, 50, 44, fill='#ffffff', fill_opacity=0.15, stroke='#ffffff', stroke_width=5),
                                          ellipse(34, 32, 11, 7, fill='#ffffff', fill_opacity=0.9, transform='rotate(-35 34 32)')])
    svg('Art/Aquarium/light_rays', lambda d: [poly([(x, 0), (x + 60, 0), (x + 220, 800), (x + 120, 800)], fill='#ffffff',
                                                   fill_opacity=0.1) for x in range(0, 1080, 200)], (0, 0, 1080, 800))
    svg('Art/Aquarium/store_panel', lambda d: ui.panel(d, 0, 0, 1000, 560, 60, lw=10), (0, 0, 1002, 572))
    for name, pic in [('tab_fish', lambda d: [group(koi_body(d, 0), 'translate(0 20)')]),
                      ('tab_seaweed', lambda d: [group(seaweed(d, 0), 'scale(0.25) translate(90 0)')]),
                      ('tab_shell', lambda d: items._collectible(d, 12))]:
        svg('Art/Aquarium/' + name, pic)
    svg('Art/Aquarium/panel_lose_coin', lambda d: ui.panel(d, 0, 0, 700, 400, 50, lw=10) + ui.coin(d, 350, 170, 80)
        + lettering('NOT ENOUGH COINS', 350, 320, 44, outline=ui.NAVY, shadow=None), (0, 0, 702, 410))
    # the fountain template the tank spawns at a touch
    prefab('Prefabs/Aquarium/VonNuoc', {
        'sprite': sprite('Art/Aquarium/fountain', (1.2, 1.2), 'Effect', 2),
        'components': [{'type': 'AutoTween', 'scaleFrom': [0.3, 0.3], 'scaleTo': [1.1, 1.1], 'alphaFrom': 1, 'alphaTo': 0,
                        'duration': 1.0, 'delay': 0, 'ease': 'OutCubic', 'destroyAfter': False},
                       {'type': 'ParticleSystem', 'image': 'Art/Effects/bubble', 'burst': 14, 'rate': 0, 'duration': 0.8,
                        'lifetime': [0.6, 1.2], 'speed': [0.6, 1.8], 'angle': [45, 135], 'size': [0.08, 0.2], 'endSize': 0.05,
                        'colorStart': [1, 1, 1, 0.9], 'colorEnd': [1, 1, 1, 0], 'gravity': 1.2, 'spin': [0, 0],
                        'layer': 'Effect', 'order': 3}]})


def lock(doc):
    return [path('M32 46 L32 32 Q32 12 50 12 Q68 12 68 32 L68 46', fill='none', stroke='#36424e', stroke_width=16),
            path('M32 46 L32 32 Q32 12 50 12 Q68 12 68 32 L68 46', fill='none', stroke='#c8d4e0', stroke_width=8),
            rect(20, 42, 60, 48, 12, fill='#36424e'),
            rect(25, 47, 50, 38, 8, fill=doc.lin([(0, '#ffe07a'), (1, '#e0a000')], 0, 47, 0, 85)),
            circle(50, 62, 6, fill='#5a3a00'), rect(47, 62, 6, 14, 3, fill='#5a3a00')]
