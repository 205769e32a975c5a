"""Interface pictures: HUD, buttons, popups, stars, boosters, banners, logo, cakes and tutorials."""
import json
import math
import os

from svgkit import (circle, ellipse, rect, path, poly, line, group, outlined, tube, lighten, darken, mix, f,
                    ring_path, rounded_star_path, star_points, wedge_path, arc_path)
from vfont import lettering, text_width
import fish
import items

NAVY = '#143a6b'
BTN = {
    'green': ('#8ef06a', '#3cc23a', '#1d7a24', '#0f4a14'),
    'orange': ('#ffd27a', '#ff9a2a', '#d8600c', '#7a3004'),
    'blue': ('#9fe4ff', '#38a4ff', '#1c62c4', '#0f3a78'),
    'red': ('#ffb0a8', '#ff5a5a', '#c8202e', '#6a0a14'),
    'purple': ('#e4c8ff', '#a762f2', '#6a2fc0', '#3e1480'),
    'grey': ('#e8eef4', '#a8b8c8', '#6a7a8c', '#36424e'),
}


def round_button(doc, colour, icon, r=46):
    light, base, dark, line_col = BTN[colour]
    paint = doc.rad([(0, light), (0.55, base), (1, dark)], 42, 34, 62)
    o = [circle(50, 53, r + 1, fill=darken(line_col, 0.2), fill_opacity=0.45),
         circle(50, 50, r, fill=line_col),
         circle(50, 50, r - 4.5, fill=paint),
         path('M%s 44 A%s %s 0 0 1 %s 44 Q50 30 %s 44 Z' % (f(50 - r + 10), f(r - 10), f(r - 10), f(50 + r - 10),
                                                        f(50 - r + 10)), fill='#ffffff', fill_opacity=0.3)]
    o += icon
    return o


def white_icon(d, line_col, w=9):
    return [path(d, fill='none', stroke=line_col, stroke_width=w + 7, stroke_linecap='round', stroke_linejoin='round'),
            path(d, fill='none', stroke='#ffffff', stroke_width=w, stroke_linecap='round', stroke_linejoin='round')]


def white_shape(d, line_col):
    return [path(d, fill=line_col, stroke=line_col, stroke_width=8, stroke_linejoin='round'),
            path(d, fill='#ffffff', stroke='#ffffff', stroke_width=1.5, stroke_linejoin='round')]


def gear_path(cx, cy, r_out, r_in, teeth=8):
    pts = []
    for k in range(teeth * 4):
        a = math.radians(k * 360 / (teeth * 4) - 90)
        r = r_out if (k % 4) in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in pts) + ' Z'


def speaker(line_col):
    return white_shape('M24 40 L36 40 L52 26 L52 74 L36 60 L24 60 Z', line_col)


def note(line_col):
    d = 'M40 68 L40 28 L70 22 L70 62'
    o = white_icon(d, line_col, 7)
    o += [ellipse(34, 68, 9, 7, fill=line_col, stroke=line_col, stroke_width=7),
          ellipse(64, 62, 9, 7, fill=line_col, stroke=line_col, stroke_width=7),
          ellipse(34, 68, 9, 7, fill='#ffffff'), ellipse(64, 62, 9, 7, fill='#ffffff')]
    return o


def coin(doc, cx=50, cy=50, r=40):
    G = items.GOLD
    return [circle(cx, cy + r * 0.08, r, fill=G['line']),
            circle(cx, cy, r, fill=G['line']),
            circle(cx, cy, r * 0.9, fill=doc.rad([(0, G['light']), (0.5, G['base']), (1, G['dark'])], cx - r * 0.3, cy - r * 0.4, r * 1.5)),
            circle(cx, cy, r * 0.66, fill='none', stroke=G['dark'], stroke_width=r * 0.07),
            path(rounded_star_path(cx, cy, r * 0.42, r * 0.18, 5, -90, 0.15), fill=G['light'], stroke=G['dark'],
                 stroke_width=r * 0.06),
            ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.25, r * 0.12, fill='#ffffff', fill_opacity=0.7,
                    transform='rotate(-35 %s %s)' % (f(cx - r * 0.35), f(cy - r * 0.45)))]


def star_pic(doc, gold=True, cx=50, cy=52, r=46):
    if gold:
        paint = doc.rad([(0, '#fffbd0'), (0.5, '#ffd21e'), (1, '#f08a00')], cx - r * 0.2, cy - r * 0.3, r * 1.2)
        line_col, shine = '#8a4a00', 0.7
    else:
        paint = doc.rad([(0, '#d8e4f0'), (1, '#6f84a0')], cx - r * 0.2, cy - r * 0.3, r * 1.2)
        line_col, shine = '#2e3f58', 0.3
    d = rounded_star_path(cx, cy, r, r * 0.5, 5, -90, 0.16)
    return [path(d, fill=line_col, stroke=line_col, stroke_width=r * 0.16, stroke_linejoin='round'),
            path(d, fill=paint),
            ellipse(cx - r * 0.22, cy - r * 0.2, r * 0.2, r * 0.1, fill='#ffffff', fill_opacity=shine,
                    transform='rotate(-30 %s %s)' % (f(cx - r * 0.22), f(cy - r * 0.2)))]


def panel(doc, x, y, w, h, r, fill_top='#fdfcff', fill_bot='#dff1ff', line_col=NAVY, lw=8, shadow=True):
    o = []
    if shadow:
        o.append(rect(x + 2, y + lw, w, h, r, fill='#000000', fill_opacity=0.25))
    o.append(rect(x, y, w, h, r, fill=line_col))
    o.append(rect(x + lw, y + lw, w - 2 * lw, h - 2 * lw, max(1, r - lw),
                  fill=doc.lin([(0, fill_top), (1, fill_bot)], 0, y, 0, y + h)))
    o.append(rect(x + lw * 2, y + lw * 1.6, w - 4 * lw, min(h * 0.18, 40), max(1, r - 2 * lw), fill='#ffffff', fill_opacity=0.55))
    return o


def wide_button(doc, colour, label, w=300, h=110):
    light, base, dark, line_col = BTN[colour]
    o = [rect(0, 6, w, h - 6, (h - 6) / 2, fill='#000000', fill_opacity=0.25),
         rect(0, 0, w, h - 8, (h - 8) / 2, fill=line_col),
         rect(6, 6, w - 12, h - 20, (h - 20) / 2, fill=doc.lin([(0, light), (0.5, base), (1, dark)], 0, 6, 0, h - 14)),
         rect(20, 12, w - 40, (h - 20) * 0.3, (h - 20) * 0.15, fill='#ffffff', fill_opacity=0.35)]
    if label:
        o += lettering(label, w / 2, (h - 8) / 2, min(44, (h - 8) * 0.44), outline=line_col, shadow=None)
    return o


# ---- boosters ----------------------------------------------------------------------------------

def booster_icon(doc, kind):
    o = [circle(50, 50, 48, fill=doc.rad([(0, '#ffffff'), (0.7, '#d8f0ff'), (1, '#8ac8f0')], 44, 40, 56)),
         circle(50, 50, 48, fill='none', stroke=NAVY, stroke_width=4)]
    if kind == 'single':  # a mallet
        o += tube('M30 78 L58 46', '#c88a4a', '#4a2a10', 9, 6)
        o.append(rect(40, 18, 44, 28, 8, fill='#ff6a5a', stroke='#6a1010', stroke_width=5, transform='rotate(42 62 32)'))
        o.append(rect(44, 22, 36, 8, 4, fill='#ffffff', fill_opacity=0.45, transform='rotate(42 62 32)'))
    elif kind in ('row', 'column'):
        pal = fish.PAL['blue']
        if kind == 'row':
            o += fish.beam_bar(doc, pal, 18, 50, 82, 50, 11)
            o += fish.arrow_head(16, 50, 180, 10, '#ffffff', pal['line'])
            o += fish.arrow_head(84, 50, 0, 10, '#ffffff', pal['line'])
        else:
            o += fish.beam_bar(doc, pal, 50, 18, 50, 82, 11)
            o += fish.arrow_head(50, 16, -90, 10, '#ffffff', pal['line'])
            o += fish.arrow_head(50, 84, 90, 10, '#ffffff', pal['line'])
        o.append(circle(50, 50, 10, fill='#ffd630', stroke='#8a5600', stroke_width=3))
    elif kind == 'rainbow':
        o.append(fish.scaled(fish.rainbow_orb(doc), 0.78))
    elif kind == 'oven':  # swap two pieces: two fish and curved arrows
        o.append(fish.emblem(doc, 'red', 34, 36, 36))
        o.append(fish.emblem(doc, 'blue', 66, 66, 36))
        o += white_icon('M64 22 Q82 26 80 44', NAVY, 5)
        o += fish.arrow_head(80, 46, 90, 7, '#ffffff', NAVY)
        o += white_icon('M36 78 Q18 74 20 56', NAVY, 5)
        o += fish.arrow_head(20, 54, -90, 7, '#ffffff', NAVY)
    elif kind == 'five_moves':
        o += lettering('+5', 50, 52, 32, fill='#ffe14a', outline='#8a4a00', shadow=None, weight=9, outline_w=5)
    elif kind == 'begin_rainbow':
        o.append(fish.scaled(fish.rainbow_orb(doc), 0.78))
    elif kind == 'begin_bomb':
        o.append(fish.scaled(fish.bomb_breaker(doc, 'purple'), 0.9))
    return o


BOOSTERS = ['single', 'row', 'column', 'rainbow', 'oven', 'five_moves', 'begin_rainbow', 'begin_bomb']


# ---- banners, logo, guide ----------------------------------------------------------------------

def banner(doc, word, colours):
    top, bot, line_col = colours
    w = max(460, text_width(word, 96) + 120)
    o = []
    # ribbon tails behind
    for side in (-1, 1):
        x = w / 2 + side * (w / 2 - 30)
        o.append(poly([(x, 60), (x + side * 70, 70), (x + side * 48, 100), (x + side * 70, 130), (x, 126)],
                      fill=darken(top, 0.25), stroke=line_col, stroke_width=6, stroke_linejoin='round'))
    o += lettering(word, w / 2 + 20, 92, 96, fill=top,
                   outline=line_col, shadow='#000000', highlight='#ffffff', italic=0.12)
    # sparkles
    for (x, y, r) in [(40, 40, 18), (w - 30, 150, 14), (w - 60, 30, 10)]:
        o.append(path(rounded_star_path(x, y, r, r * 0.32, 4, -90, 0.08), fill='#ffffff', stroke=top, stroke_width=2))
    return o, w


BANNERS = {'good': ('GOOD!', ('#9af06a', '#3cc23a', '#0f4a14')),
           'great': ('GREAT!', ('#6ad0ff', '#2a8ae0', '#0f2a6a')),
           'excellent': ('EXCELLENT!', ('#ffb04a', '#ff7a1a', '#6a2404')),
           'amazing': ('AMAZING!', ('#ff7ad0', '#c040e0', '#4a0a5a'))}


def logo(doc):
    o = []
    w = 980
    # a wave plate behind the word
    o.append(path('M30 120 Q140 40 280 80 Q420 120 520 70 Q640 20 760 70 Q880 120 950 80 L950 260 Q490 320 30 260 Z',
                  fill=doc.lin([(0, '#5ad8ff'), (1, '#1a6ad0')], 0, 40, 0, 300), stroke=NAVY, stroke_width=10,
                  stroke_linejoin='round'))
    for (x, y, r) in [(80, 110, 14), (120, 70, 9), (900, 100, 12), (860, 60, 7), (940, 40, 6)]:
        o.append(circle(x, y, r, fill='#ffffff', fill_opacity=0.35, stroke='#ffffff', stroke_width=3))
    o += lettering('PONDARA', w / 2, 170, 124, fill='#ffe14a', outline='#0f2a5a', weight=36, outline_w=14,
                   shadow='#000000', highlight='#ffffff', wave=0.5)
    o.append(fish.scaled(fish.fish_parts(doc, 'orange'), 1.0, 50, 50, 880 - 50, 280 - 50))
    o.append(fish.scaled(fish.fish_parts(doc, 'blue'), 0.9, 50, 50, 100 - 50, 285 - 50))
    return o


def octopus(doc):
    """The tutorial guide: a friendly octopus with a sailor cap."""
    body = '#ff8ab0'
    line_col = '#8a1e4a'
    paint = doc.rad([(0, '#ffd0e0'), (0.5, body), (1, '#e0507e')], 80, 70, 110)
    o = []
    for k in range(6):
        x = 40 + k * 24
        d = 'M%s 150 Q%s 190 %s 206 Q%s 214 %s 200' % (f(x), f(x - 14 + (k % 2) * 28), f(x + (k - 2.5) * 6), f(x + 12), f(x + 14))
        o += tube(d, body, line_col, 16, 7)
    o += outlined([('ellipse', dict(cx=100, cy=100, rx=74, ry=66)), ('rect', dict(x=34, y=110, width=132, height=50, rx=24, ry=24))],
                  paint, line_col, 8)
    for (x, y) in [(52, 80), (150, 90), (140, 130)]:
        o.append(circle(x, y, 7, fill='#e0507e', fill_opacity=0.5))
    o.append(ellipse(70, 62, 20, 10, fill='#ffffff', fill_opacity=0.55, transform='rotate(-25 70 62)'))
    o += fish.eye(78, 100, 14, line_col)
    o += fish.eye(124, 100, 14, line_col)
    o.append(path('M86 132 Q101 146 116 132', fill='none', stroke=line_col, stroke_width=5, stroke_linecap='round'))
    o.append(ellipse(62, 126, 10, 6, fill='#ff5a8a', fill_opacity=0.5))
    o.append(ellipse(140, 126, 10, 6, fill='#ff5a8a', fill_opacity=0.5))
    # cap
    o.append(path('M56 50 Q100 10 144 50 Z', fill='#ffffff', stroke=NAVY, stroke_width=6, stroke_linejoin='round'))
    o.append(rect(50, 44, 100, 16, 8, fill='#2a6ad0', stroke=NAVY, stroke_width=5))
    o.append(circle(100, 26, 7, fill='#ff4a5a', stroke=NAVY, stroke_width=3))
    return o


def hand(doc):
    skin, line_col = '#ffe0c4', '#7a4a2a'
    d = ('M40 96 Q24 80 18 64 Q14 54 22 52 Q30 50 36 62 L38 18 Q38 8 46 8 Q54 8 54 18 L54 48 Q56 40 64 42 Q70 44 70 52 '
         'Q72 46 79 48 Q85 50 85 58 Q88 54 93 57 Q97 60 96 70 L92 86 Q88 96 78 98 Z')
    return [path(d, fill=line_col, stroke=line_col, stroke_width=8, stroke_linejoin='round'),
            path(d, fill=doc.lin([(0, '#fff4ea'), (1, skin)], 0, 8, 0, 98)),
            path('M54 54 L54 66 M70 56 L70 66 M85 60 L85 68', stroke=line_col, stroke_width=2.5, stroke_linecap='round',
                 fill='none', stroke_opacity=0.6),
            rect(38, 86, 56, 14, 5, fill='#38a4ff', stroke=line_col, stroke_width=4)]


def muiten(doc):
    """The tutorial arrow: a fat yellow arrow pointing down."""
    d = 'M34 6 L66 6 L66 54 L88 54 L50 96 L12 54 L34 54 Z'
    return [path(d, fill='#8a4a00', stroke='#8a4a00', stroke_width=10, stroke_linejoin='round'),
            path(d, fill=doc.lin([(0, '#fff6a0'), (1, '#ffb000')], 0, 6, 0, 96)),
            rect(40, 12, 8, 36, 4, fill='#ffffff', fill_opacity=0.6)]


def swap_arrows(doc):
    """Double-headed arrow shown between the two cells of a taught swap (drawn upright)."""
    o = white_icon('M50 26 L50 74', '#0f3a78', 10)
    o += fish.arrow_head(50, 22, -90, 16, '#ffffff', '#0f3a78')
    o += fish.arrow_head(50, 78, 90, 16, '#ffffff', '#0f3a78')
    return o


# ---- cakes -------------------------------------------------------------------------------------

CAKE_FLAVOURS = [
    ('#ffd0e6', '#ff7ab8', '#fff8fc'),   # strawberry
    ('#c8f0ff', '#38a4ff', '#ffffff'),   # sea blue
    ('#fff0b0', '#ffc21a', '#fffbe8'),   # lemon
    ('#d8ffd0', '#4ac85a', '#f6fff2'),   # mint
    ('#ead8ff', '#a762f2', '#fbf6ff'),   # grape
    ('#ffe0c8', '#ff8a3a', '#fff6ee'),   # peach
    ('#e8c8a8', '#8a5a3a', '#fff2e4'),   # chocolate
    ('#c8fff4', '#1ac8b0', '#f2fffc'),   # lagoon
    ('#ffd0d0', '#ff4a5a', '#fff4f4'),   # cherry
    ('#f4f4ff', '#6a7ae0', '#ffffff'),   # blueberry
]


def cake(doc, n, stage):
    light, base, cream = CAKE_FLAVOURS[(n - 1) % len(CAKE_FLAVOURS)]
    line_col = darken(base, 0.55)
    o = [ellipse(100, 178, 90, 16, fill='#000000', fill_opacity=0.18),
         ellipse(100, 170, 86, 18, fill='#ffffff', stroke='#4a6a8a', stroke_width=5),
         ellipse(100, 166, 70, 10, fill='#e8f4ff')]
    layers = min(stage, 3)
    tiers = [(100, 160, 72, 46), (100, 114, 56, 40), (100, 74, 40, 34)]
    for k in range(layers):
        cx, cy, rx, h = tiers[k]
        paint = doc.lin([(0, lighten(base, 0.2)), (1, darken(base, 0.15))], cx - rx, 0, cx + rx, 0)
        o.append(path('M%s %s L%s %s A%s %s 0 0 0 %s %s L%s %s A%s %s 0 0 1 %s %s Z'
                      % (f(cx - rx), f(cy - h), f(cx - rx), f(cy), f(rx), f(rx * 0.22), f(cx + rx), f(cy), f(cx + rx),
                         f(cy - h), f(rx), f(rx * 0.22), f(cx - rx), f(cy - h)),
                      fill=paint, stroke=line_col, stroke_width=5, stroke_linejoin='round'))
        o.append(path('M%s %s A%s %s 0 0 0 %s %s' % (f(cx - rx), f(cy - h * 0.45), f(rx), f(rx * 0.22), f(cx + rx), f(cy - h * 0.45)),
                      fill='none', stroke=light, stroke_width=6))
        # cream top with drips
        drips = []
        for i in range(7):
            x = cx - rx + (i + 0.5) * (2 * rx / 7)
            drips.append('L%s %s Q%s %s %s %s' % (f(x - 5), f(cy - h + 4), f(x), f(cy - h + 16 + (i % 2) * 6), f(x + 5), f(cy - h + 4)))
        o.append(path('M%s %s %s L%s %s A%s %s 0 0 0 %s %s Z' % (f(cx - rx), f(cy - h), ' '.join(drips), f(cx + rx), f(cy - h),
                                                               f(rx), f(rx * 0.22), f(cx - rx), f(cy - h)),
                      fill=cream, stroke=line_col, stroke_width=4, stroke_linejoin='round'))
        o.append(ellipse(cx, cy - h, rx, rx * 0.22, fill=cream, stroke=line_col, stroke_width=4))
        o.append(ellipse(cx - rx * 0.4, cy - h - 2, rx * 0.25, rx * 0.06, fill='#ffffff', fill_opacity=0.8))
    if stage >= 2:
        for (x, y) in [(52, 150), (148, 150)][:1 + (stage >= 3)]:
            o.append(circle(x, y - 20, 6, fill='#ffffff', stroke=line_col, stroke_width=2.5))
    if stage >= 4:
        # topping: a starfish, pearls and a candle
        o.append(rect(96, 14, 8, 28, 3, fill='#ffffff', stroke=line_col, stroke_width=3))
        o.append(path('M100 -6 Q110 6 100 14 Q90 6 100 -6 Z', fill='#ffd630', stroke='#d86a00', stroke_width=3))
        o.append(fish.scaled(items._collectible(doc, 2), 0.3, 50, 50, 130 - 50, 36 - 50))
        for x in (76, 90, 110, 124):
            o.append(circle(x, 44, 4.5, fill='#ffffff', stroke='#8a8ab8', stroke_width=2))
        for (x, y, r) in [(30, 40, 10), (176, 60, 8), (160, 20, 6)]:
            o.append(path(rounded_star_path(x, y, r, r * 0.33, 4, -90, 0.08), fill='#fff6a0', stroke='#ffb000', stroke_width=2))
    return o


# ---- tutorials ---------------------------------------------------------------------------------

# caption, and the taught swap (first cell order number, direction) where the step has one
HELP = {
    'Level1Step1': ('MATCH 3 FISH OF THE SAME KIND TO CLEAR THEM!', None),
    'Level1Step2': ('SWAP THESE TWO FISH', (5, 'BOTTOM')),
    'Level1Step3': ('GREAT! MEET THE TARGETS BEFORE THE MOVES RUN OUT', None),
    'Level2Step1': ('SWAP TO LINE UP THREE GREEN FISH', (10, 'BOTTOM')),
    'Level2Step2': ('NOW LINE UP THREE PURPLE FISH', (19, 'BOTTOM')),
    'Level2Step3': ('NOW CATCH THE GREEN AND PURPLE FISH', None),
    'Level3Step1': ('LINE UP THREE BLUE FISH', (14, 'BOTTOM')),
    'Level3Step2': ('LINES CAN STAND UP TOO: THREE ORANGE FISH', (38, 'BOTTOM')),
    'Level3Step3': ('THREE BLUE FISH IN A ROW AGAIN', (18, 'BOTTOM')),
    'Level3Step4': ('NOW THREE GREEN FISH', (26, 'BOTTOM')),
    'Level3Step5': ('A SWAP THAT MAKES NO LINE GOES BACK', None),
    'Level4Step1': ('MATCH THREE GREEN FISH', (36, 'RIGHT')),
    'Level4Step2': ('LINE UP FOUR FISH TO MAKE A STRIPED FISH', (52, 'RIGHT')),
    'Level4Step3': ('MATCH A STRIPED FISH TO CLEAR A LINE', None),
    'Level5Step1': ('LINE UP FIVE FISH TO MAKE A RAINBOW FISH', (42, 'RIGHT')),
    'Level5Step2': ('SWAP THE RAINBOW FISH TO CATCH ALL OF A KIND', None),
    'Level6Step1': ('MATCH IN AN L SHAPE TO MAKE A BOMB FISH', (45, 'RIGHT')),
    'Level7Step1': ('TAP THE HAMMER BOOSTER BELOW', None),
    'Level7Step2': ('NOW TAP ANY PIECE TO BREAK IT', None),
    'Level9Step1': ('MATCH FISH ON THE SAND TO SWEEP IT AWAY', None),
    'Level10BeginStep1': ('TAKE FIVE EXTRA MOVES BEFORE YOU START!', None),
    'Level12Step1': ('TRY THE ROW BOOSTER', None),
    'Level12Step2': ('TAP A PIECE TO CLEAR ITS WHOLE ROW', None),
    'Level13Step1': ('A FISH IN A NET CAN NOT MOVE', None),
    'Level13Step2': ('MATCH IT WITH TWO OF ITS KIND TO OPEN THE NET', None),
    'Level15Step1': ('TRY THE COLUMN BOOSTER', None),
    'Level15Step2': ('TAP A PIECE TO CLEAR ITS WHOLE COLUMN', None),
    'Level16Step1': ('BREAK THE CORAL BLOCKS BY MATCHING NEXT TO THEM', None),
    'Level18Step1': ('TRY THE RAINBOW BOOSTER', None),
    'Level18Step2': ('TAP A FISH TO CATCH EVERY FISH OF ITS KIND', None),
    'Level20BeginStep1': ('START WITH A RAINBOW FISH!', None),
    'Level23BeginStep1': ('START WITH A BOMB FISH!', None),
    'Level25Step1': ('TRY THE SWAP BOOSTER', None),
    'Level25Step2': ('TAP TWO PIECES TO SWAP THEM FOR FREE', None),
    'Level31Step1': ('CRABS CLIMB UP! MATCH THEM WITH FISH OF THEIR KIND', None),
    'Level61Step1': ('CRYSTALS BREAK WHEN THEIR OWN KIND IS MATCHED BESIDE THEM', None),
    'Level76Step1': ('THICK CORAL TAKES ONE HIT PER LAYER', None),
}

# board sizes assumed for the taught swaps until the level files exist (columns follow from the
# cell numbers of each swap)
HELP_BOARD = {1: (9, 9), 2: (7, 9), 3: (8, 9), 4: (9, 9), 5: (9, 9), 6: (9, 9)}


def wrap(text, size, width):
    words = text.split()
    lines, cur = [], ''
    for w in words:
        t = (cur + ' ' + w).strip()
        if text_width(t, size) <= width or not cur:
            cur = t
        else:
            lines.append(cur)
            cur = w
    if cur:
        lines.append(cur)
    return lines


def caption(doc, text, begin=False):
    """Speech panel with the octopus guide; 640 x 230 drawing units."""
    o = panel(doc, 150, 20, 480, 200, 40)
    # speech tail
    o.append(poly([(160, 120), (128, 150), (166, 150)], fill='#dff1ff', stroke=NAVY, stroke_width=6, stroke_linejoin='round'))
    o.append(group(octopus(doc), 'translate(-6 10) scale(0.95)'))
    size = 40
    lines = wrap(text, size, 420)
    while len(lines) > 3:
        size -= 4
        lines = wrap(text, size, 420)
    y0 = 120 - (len(lines) - 1) * size * 0.75
    for k, ln in enumerate(lines):
        o += lettering(ln, 390, y0 + k * size * 1.5, size, fill='#ffffff', outline=NAVY, shadow=None,
                       weight=size * 0.2, outline_w=size * 0.13)
    return o


def level_size(data, level):
    p = os.path.join(data, 'Levels', '%d.json' % level)
    try:
        with open(p, encoding='utf-8') as fh:
            lv = json.load(fh)
        return int(lv['width']), int(lv['height'])
    except (OSError, ValueError, KeyError, TypeError):
        return HELP_BOARD.get(level, (9, 9))


def cell_pos(cols, rows, order):
    i, j = divmod(order, cols)
    x0 = -(cols - 1) * 0.96 * 0.5
    y0 = (rows - 1) * 0.96 * 0.5 - 1
    return round(x0 + j * 0.96, 3), round(y0 - i * 0.96, 3)


# ---- generate ----------------------------------------------------------------------------------

def generate(svg, prefab, sprite, data):
    A = 'Art/UI/'
    # buttons
    svg(A + 'button_play', lambda d: round_button(d, 'green', white_shape('M40 28 L74 50 L40 72 Z', BTN['green'][3])))
    svg(A + 'button_close', lambda d: round_button(d, 'red', white_icon('M34 34 L66 66 M66 34 L34 66', BTN['red'][3], 10)))
    svg(A + 'button_settings', lambda d: round_button(d, 'blue', [
        path(gear_path(50, 50, 30, 22, 8), fill=BTN['blue'][3], stroke=BTN['blue'][3], stroke_width=8, stroke_linejoin='round'),
        path(gear_path(50, 50, 30, 22, 8), fill='#ffffff'), circle(50, 50, 9, fill=BTN['blue'][2])]))
    svg(A + 'button_music_on', lambda d: round_button(d, 'purple', note(BTN['purple'][3])))
    svg(A + 'button_music_off', lambda d: round_button(d, 'grey', note(BTN['grey'][3]) + white_icon('M26 26 L74 74', '#8a1020', 6)
                                                     + [path('M26 26 L74 74', stroke='#ff4a5a', stroke_width=6, stroke_linecap='round')]))
    svg(A + 'button_sound_on', lambda d: round_button(d, 'blue', speaker(BTN['blue'][3])
                                                      + white_icon('M62 38 Q70 50 62 62 M70 30 Q84 50 70 70', BTN['blue'][3], 5)))
    svg(A + 'button_sound_off', lambda d: round_button(d, 'grey', speaker(BTN['grey'][3])
                                                       + white_icon('M62 38 L80 62 M80 38 L62 62', '#8a1020', 5)))
    svg(A + 'button_coin', lambda d: round_button(d, 'orange', coin(d, 46, 50, 26) + white_icon('M72 66 L86 66 M79 59 L79 73', BTN['orange'][3], 5)))
    svg(A + 'button_pause', lambda d: round_button(d, 'blue', white_icon('M40 32 L40 68 M60 32 L60 68', BTN['blue'][3], 11)))
    svg(A + 'button_replay', lambda d: round_button(d, 'orange', white_icon(arc_path(50, 52, 20, -60, 220), BTN['orange'][3], 9)
                                                    + fish.arrow_head(35.5, 38.5, -50, 11, '#ffffff', BTN['orange'][3])))
    svg(A + 'button_next', lambda d: round_button(d, 'green', white_icon('M30 50 L64 50', BTN['green'][3], 10)
                                                  + fish.arrow_head(66, 50, 0, 14, '#ffffff', BTN['green'][3])))
    svg(A + 'button_home', lambda d: round_button(d, 'blue', white_shape('M50 24 L76 48 L70 48 L70 74 L30 74 L30 48 L24 48 Z', BTN['blue'][3])
                                                  + [rect(44, 56, 12, 18, 2, fill=BTN['blue'][2])]))
    svg(A + 'button_map', lambda d: round_button(d, 'green', white_shape('M24 30 L42 24 L58 32 L76 26 L76 70 L58 76 L42 68 L24 74 Z', BTN['green'][3])
                                                 + [path('M42 24 L42 68 M58 32 L58 76', stroke=BTN['green'][2], stroke_width=3)]))
    svg(A + 'button_plus', lambda d: round_button(d, 'green', white_icon('M50 30 L50 70 M30 50 L70 50', BTN['green'][3], 11)))
    svg(A + 'button_share', lambda d: round_button(d, 'blue', white_icon('M34 50 L66 32 M34 50 L66 68', BTN['blue'][3], 5)
                                                   + [circle(x, y, 12, fill=BTN['blue'][3]) for x, y in ((34, 50), (66, 32), (66, 68))]
                                                   + [circle(x, y, 8.5, fill='#ffffff') for x, y in ((34, 50), (66, 32), (66, 68))]))
    svg(A + 'button_video', lambda d: round_button(d, 'purple', [rect(24, 32, 40, 36, 8, fill='#ffffff', stroke=BTN['purple'][3], stroke_width=5)]
                                                   + white_shape('M64 44 L78 34 L78 66 L64 56 Z', BTN['purple'][3])))
    svg(A + 'button_skip', lambda d: round_button(d, 'grey', white_icon('M32 34 L50 50 L32 66 M52 34 L70 50 L52 66', BTN['grey'][3], 8)))
    for colour, label in [('green', 'PLAY'), ('green', 'NEXT'), ('orange', 'RETRY'), ('blue', 'OK'), ('green', 'BUY'),
                          ('purple', 'FREE'), ('orange', 'SPIN'), ('green', 'CLAIM')]:
        svg(A + 'button_wide_' + label.lower(), lambda d, c=colour, l=label: wide_button(d, c, l), (0, 0, 300, 110))
    svg(A + 'button_wide_green', lambda d: wide_button(d, 'green', None), (0, 0, 300, 110))
    svg(A + 'button_wide_orange', lambda d: wide_button(d, 'orange', None), (0, 0, 300, 110))

    # popups
    svg(A + 'popup_frame', lambda d: panel(d, 0, 0, 800, 900, 70, lw=12), (0, 0, 802, 912))
    svg(A + 'popup_ribbon', lambda d: [
        poly([(20, 40), (90, 40), (90, 130), (20, 130), (50, 85)], fill='#c8402a', stroke='#5a1008', stroke_width=8, stroke_linejoin='round'),
        poly([(680, 40), (610, 40), (610, 130), (680, 130), (650, 85)], fill='#c8402a', stroke='#5a1008', stroke_width=8, stroke_linejoin='round'),
        rect(70, 10, 560, 110, 30, fill='#5a1008'),
        rect(78, 18, 544, 94, 24, fill=d.lin([(0, '#ff9a7a'), (0.5, '#ff5a3a'), (1, '#d8301a')], 0, 18, 0, 112)),
        rect(100, 26, 500, 22, 11, fill='#ffffff', fill_opacity=0.35)], (0, 0, 700, 140))
    svg(A + 'panel_small', lambda d: panel(d, 0, 0, 600, 400, 50, lw=10), (0, 0, 602, 410))
    svg(A + 'panel_dark', lambda d: [rect(0, 0, 400, 120, 40, fill='#0b2a52', fill_opacity=0.7),
                                     rect(4, 4, 392, 112, 36, fill='none', stroke='#6ac8ff', stroke_width=3, stroke_opacity=0.6)],
        (0, 0, 400, 120))
    svg(A + 'loading_cover', lambda d: [rect(0, 0, 1080, 1920, 0, fill=d.lin([(0, '#2a8ad8'), (1, '#0b2a5a')], 0, 0, 0, 1920))]
, (0, 0, 1080, 1920), (540, 960))
    # drawn apart from the water, which stretches to any screen shape
    svg(A + 'loading_dots', lambda d: [circle(40 + k * 100, 30, 22, fill='#ffffff', fill_opacity=0.4 + k * 0.2)
                                       for k in range(3)], (0, 0, 280, 60))

    # top bar and HUD parts
    svg(A + 'top_bar', lambda d: [
        path('M0 0 L1080 0 L1080 200 Q1080 236 1044 236 L36 236 Q0 236 0 200 Z', fill=NAVY),
        path('M0 0 L1080 0 L1080 190 Q1080 222 1048 222 L32 222 Q0 222 0 190 Z',
             fill=d.lin([(0, '#3aa0f0'), (1, '#1d5ab0')], 0, 0, 0, 222)),
        rect(0, 0, 1080, 30, 0, fill='#ffffff', fill_opacity=0.15)],
        (0, 0, 1080, 240))
    # the moves box is a picture of its own, so that the bar can stretch across any screen
    svg(A + 'moves_panel', lambda d: [rect(0, 0, 280, 180, 40, fill=NAVY),
                                      rect(8, 8, 264, 164, 34, fill=d.lin([(0, '#fdfcff'), (1, '#cfeaff')], 0, 8, 0, 172))],
        (0, 0, 280, 180))
    # the HUD's cards beside the board on wide screens: the top bar's blue, rounded all round
    svg(A + 'hud_card', lambda d: [rect(0, 6, 440, 360, 44, fill=NAVY),
                                   rect(0, 0, 440, 352, 44, fill=NAVY),
                                   rect(6, 6, 428, 340, 38, fill=d.lin([(0, '#3aa0f0'), (1, '#1d5ab0')], 0, 6, 0, 346)),
                                   rect(24, 12, 392, 40, 20, fill='#ffffff', fill_opacity=0.15)],
        (0, 0, 440, 366))
    svg(A + 'panel_dark_block', lambda d: [rect(0, 0, 360, 250, 40, fill='#0b2a52', fill_opacity=0.7),
                                           rect(4, 4, 352, 242, 36, fill='none', stroke='#6ac8ff', stroke_width=3, stroke_opacity=0.6)],
        (0, 0, 360, 250))
    svg(A + 'target_slot', lambda d: [circle(60, 60, 56, fill='#0b2a52', fill_opacity=0.55),
                                      circle(60, 60, 56, fill='none', stroke='#9fe0ff', stroke_width=4, stroke_opacity=0.7)],
        (0, 0, 120, 120))
    svg(A + 'progress_bg', lambda d: [rect(0, 0, 600, 60, 30, fill=NAVY), rect(6, 6, 588, 48, 24, fill='#0b2446')], (0, 0, 600, 60))
    svg(A + 'progress_fill', lambda d: [rect(0, 0, 588, 48, 24, fill=d.lin([(0, '#b8ff7a'), (0.5, '#4ad04a'), (1, '#1d8a2a')], 0, 0, 0, 48)),
                                        rect(16, 6, 556, 12, 6, fill='#ffffff', fill_opacity=0.5)], (0, 0, 588, 48))
    svg(A + 'progress_star_off', lambda d: star_pic(d, False), (0, 0, 100, 100))
    svg(A + 'progress_star_on', lambda d: star_pic(d, True), (0, 0, 100, 100))
    svg(A + 'star_filled', lambda d: star_pic(d, True))
    svg(A + 'star_empty', lambda d: star_pic(d, False))
    svg(A + 'star_gold', lambda d: star_pic(d, True))
    svg(A + 'coin', lambda d: coin(d))
    svg(A + 'tick', lambda d: [circle(50, 50, 44, fill='#1d7a24'), circle(50, 50, 39, fill=d.rad([(0, '#b8ff8a'), (1, '#2ab03a')], 42, 36, 50))]
        + white_icon('M30 52 L44 66 L72 36', '#1d7a24', 10))
    svg(A + 'lock', lambda d: [path('M32 46 L32 32 Q32 12 50 12 Q68 12 68 32 L68 46', fill='none', stroke='#36424e', stroke_width=16),
                               path('M32 46 L32 32 Q32 12 50 12 Q68 12 68 32 L68 46', fill='none', stroke='#c8d4e0', stroke_width=8),
                               rect(20, 42, 60, 48, 12, fill='#36424e'), rect(25, 47, 50, 38, 8, fill=d.lin([(0, '#ffe07a'), (1, '#e0a000')], 0, 47, 0, 85)),
                               circle(50, 62, 6, fill='#5a3a00'), rect(47, 62, 6, 14, 3, fill='#5a3a00')])
    svg(A + 'add_badge', lambda d: [circle(50, 50, 44, fill='#0f4a14'), circle(50, 50, 39, fill='#3cc23a')]
        + white_icon('M50 30 L50 70 M30 50 L70 50', '#0f4a14', 10))
    svg(A + 'count_badge', lambda d: [circle(50, 50, 44, fill='#6a0a14'), circle(50, 50, 39, fill='#ff4a5a'),
                                      ellipse(40, 32, 14, 7, fill='#ffffff', fill_opacity=0.4)])
    for b in BOOSTERS:
        svg(A + 'booster_' + b, lambda d, b=b: booster_icon(d, b))
    for name, (word, cols) in BANNERS.items():
        def mk(d, word=word, cols=cols):
            o, _ = banner(d, word, cols)
            return o
        w = max(460, text_width(word, 96) + 120)
        svg(A + 'banner_' + name, mk, (-60, 0, w + 120, 190))
    svg(A + 'logo', logo, (0, 0, 980, 340))
    svg(A + 'guide', octopus, (0, 0, 200, 220))
    svg(A + 'arrow', muiten)
    svg(A + 'hand', hand)
    svg(A + 'swap_arrows', swap_arrows)
    # coin packs for the shop
    for k in range(1, 6):
        def pack(d, k=k):
            o = [ellipse(50, 84, 40, 10, fill='#000000', fill_opacity=0.2)]
            spots = [(50, 56)] + [(30, 64), (70, 64)] * (k >= 2) + [(50, 40)] * (k >= 3) + [(28, 44), (72, 44)] * (k >= 4) + [(50, 24)] * (k >= 5)
            if k == 5:
                o += [path('M14 78 L20 44 L80 44 L86 78 Z', fill='#b8743a', stroke='#4a2a10', stroke_width=5, stroke_linejoin='round')]
            for (x, y) in sorted(spots, key=lambda p: p[1]):
                o += coin(d, x, y, 18)
            return o
        svg(A + 'coin_pack_%d' % k, pack)

    # daily gift and wheel
    svg(A + 'gift_box', lambda d: [rect(14, 40, 72, 52, 8, fill='#ff4a7a', stroke='#6a0a2a', stroke_width=5),
                                   rect(8, 28, 84, 20, 6, fill='#ff7aa0', stroke='#6a0a2a', stroke_width=5),
                                   rect(43, 28, 14, 64, 0, fill='#ffd630', stroke='#8a5600', stroke_width=3),
                                   path('M50 28 Q30 4 22 18 Q18 28 50 28 Q70 4 78 18 Q82 28 50 28 Z', fill='#ffd630',
                                        stroke='#8a5600', stroke_width=4, stroke_linejoin='round')])
    svg(A + 'wheel', lambda d: wheel(d), (0, 0, 500, 500))
    svg(A + 'wheel_lucky', lambda d: wheel(d, 12), (0, 0, 500, 500))
    svg(A + 'wheel_pointer', lambda d: [path('M20 10 L80 10 L50 92 Z', fill='#8a1020', stroke='#8a1020', stroke_width=10, stroke_linejoin='round'),
                                        path('M20 10 L80 10 L50 92 Z', fill=d.lin([(0, '#ff8a8a'), (1, '#d8202e')], 0, 10, 0, 92)),
                                        circle(50, 28, 8, fill='#ffffff')])
    svg(A + 'day_panel', lambda d: panel(d, 0, 0, 200, 240, 30, fill_top='#fff8e0', fill_bot='#ffe0a0', line_col='#8a4a00', lw=7), (0, 0, 202, 250))
    svg(A + 'day_panel_taken', lambda d: panel(d, 0, 0, 200, 240, 30, fill_top='#eef2f6', fill_bot='#b8c4d0', line_col='#4a5a6a', lw=7), (0, 0, 202, 250))
    svg(A + 'settings_row', lambda d: panel(d, 0, 0, 560, 120, 40, lw=6, shadow=False), (0, 0, 560, 120))

    # cakes (HUD and popups show the four stages)
    for n in range(1, 11):
        for s in range(1, 5):
            svg('Cakes/cake_%d_%d' % (n, s), lambda d, n=n, s=s: cake(d, n, s), (0, -10, 200, 200))

    # StarGold: the star that flies to the bar when a star is earned
    prefab('Prefabs/PlayScene/UI/StarGold', {'sprite': sprite('Art/UI/star_gold', (0.7, 0.7), 'UI', 5),
                                             'components': [{'type': 'AutoTween', 'scaleFrom': [0.3, 0.3], 'scaleTo': [1, 1],
                                                             'alphaFrom': 1, 'alphaTo': 1, 'duration': 0.35, 'delay': 0,
                                                             'ease': 'OutBack', 'destroyAfter': False}]})

    # tutorial pictures: a caption panel, and for taught swaps a hand on the first cell and
    # arrows across the two cells
    for name, (text, swap) in HELP.items():
        begin = 'Begin' in name
        svg('Art/Help/' + name, lambda d, t=text, b=begin: caption(d, t, b), (0, 0, 640, 240))
        children = [{'name': 'Panel', 'position': [0, 5.6 if not begin else -3.4, 0],
                     'sprite': sprite('Art/Help/' + name, (6.4, 2.4), 'UILayer', 10)}]
        if swap:
            level = int(name[5:name.index('Step')])
            cols, rows = level_size(data, level)
            order, direction = swap
            other = order + cols if direction == 'BOTTOM' else order + 1
            x1, y1 = cell_pos(cols, rows, order)
            x2, y2 = cell_pos(cols, rows, other)
            children.append({'name': 'Arrow', 'position': [round((x1 + x2) / 2, 3), round((y1 + y2) / 2, 3), 0],
                             'rotation': 0 if direction == 'BOTTOM' else 90,
                             'sprite': sprite('Art/UI/swap_arrows', (0.9, 0.9), 'UILayer', 11)})
            children.append({'name': 'Hand', 'position': [round(x1 + 0.3, 3), round(y1 - 0.45, 3), 0],
                             'sprite': sprite('Art/UI/hand', (0.9, 0.9), 'UILayer', 12),
                             'components': [{'type': 'AutoTween', 'scaleFrom': [1.15, 1.15], 'scaleTo': [1, 1],
                                             'alphaFrom': 1, 'alphaTo': 1, 'duration': 0.6, 'delay': 0,
                                             'ease': 'OutBack', 'destroyAfter': False}]})
        children.append({'name': 'NextButton', 'position': [2.6, 4.3 if not begin else -4.7, 0],
                         'sprite': sprite('Art/UI/button_next', (0.8, 0.8), 'UILayer', 12)})
        children.append({'name': 'SkipButton', 'position': [-2.6, 4.3 if not begin else -4.7, 0],
                         'sprite': sprite('Art/UI/button_skip', (0.8, 0.8), 'UILayer', 12)})
        prefab('Prefabs/PlayScene/Help/' + name, {'children': children})


def wheel(doc, sectors=8):
    cols = ['#ff5a5a', '#ffd630', '#3ccf56', '#38a4ff', '#a762f2', '#ff9628', '#ff7ab8', '#1ac8b0']
    if sectors != 8:
        cols = (cols * 2)[:sectors]
    o = [circle(250, 254, 246, fill='#000000', fill_opacity=0.2), circle(250, 250, 244, fill='#8a4a00'),
         circle(250, 250, 232, fill=doc.rad([(0, '#fff6b0'), (1, '#e0a000')], 200, 180, 300))]
    step = 360.0 / sectors
    for k, c in enumerate(cols):
        a0 = -90 - step / 2 + k * step
        o.append(path(wedge_path(250, 250, 212, a0, a0 + step), fill=c, stroke='#ffffff', stroke_width=4))
        o.append(path(wedge_path(250, 250, 212, a0, a0 + step / 2), fill='#ffffff', fill_opacity=0.12))
    for k in range(sectors * 2):
        a = math.radians(k * step / 2)
        o.append(circle(250 + 222 * math.cos(a), 250 + 222 * math.sin(a), 7, fill='#ffffff', stroke='#8a4a00', stroke_width=2))
    o += [circle(250, 250, 44, fill='#8a4a00'), circle(250, 250, 38, fill=doc.rad([(0, '#fff6b0'), (1, '#ffb000')], 240, 236, 50))]
    return o
