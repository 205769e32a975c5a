#!/usr/bin/env python3
"""Writes every picture (SVG) and template (JSON) of Pondara into data/.

Run from anywhere: python3 tools/art/gen_art.py. The output is committed; the game never needs
python. Re-running rewrites the same files (the level files, when present, only move the
tutorial hands to the taught cells).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from svgkit import Doc, group  # noqa: E402
import fish  # noqa: E402
import items  # noqa: E402
import effects  # noqa: E402
import ui  # noqa: E402
import scenes  # noqa: E402
from fish import COLOURS  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, '..', '..', 'data'))
CAP = ['Blue', 'Green', 'Orange', 'Purple', 'Red', 'Yellow']
PIECE = 0.86
CELL = 0.96

written = {'svg': 0, 'json': 0}


def write(rel, text):
    full = os.path.join(DATA, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', encoding='utf-8') as fh:
        fh.write(text)


def svg(rel, parts, vb=(0, 0, 100, 100), px=None):
    """Writes data/<rel>.svg from a list of parts or a callable(doc) -> parts."""
    doc = Doc(vb, px or (vb[2], vb[3]))
    if callable(parts):
        parts = parts(doc)
    for p in parts:
        doc.add(p)
    write(rel + '.svg', doc.render())
    written['svg'] += 1
    return rel


def prefab(rel, obj):
    obj = dict(obj)
    obj.setdefault('name', rel.split('/')[-1])
    write(rel + '.json', json.dumps(obj, indent=1) + '\n')
    written['json'] += 1


def sprite(image, size, layer, order=0, enabled=True, color=None):
    s = {'image': image, 'size': list(size), 'layer': layer, 'order': order}
    if not enabled:
        s['enabled'] = False
    if color:
        s['color'] = color
    return s


# ---- pieces ------------------------------------------------------------------------------------

def gen_pieces():
    for c in COLOURS:
        svg('Art/Fish/' + c, lambda d, c=c: fish.fish_parts(d, c))
        for kind in ('column', 'row', 'x'):
            svg('Art/Fish/%s_%s_breaker' % (c, kind), lambda d, c=c, k=kind: fish.line_breaker(d, c, k))
        svg('Art/Fish/%s_bomb_breaker' % c, lambda d, c=c: fish.bomb_breaker(d, c))
    svg('Art/Fish/rainbow', fish.rainbow_orb)

    for idx, c in enumerate(COLOURS):
        children = []
        for k, cc in enumerate(COLOURS):
            children.append({'name': cc, 'active': k == idx,
                             'sprite': sprite('Art/Fish/' + cc, (PIECE, PIECE), 'Item'),
                             'components': [{'type': 'SkeletonAnimation'}]})
        prefab('Prefabs/Fish/' + c, {'sprite': sprite('Art/Fish/' + c, (PIECE, PIECE), 'Item', enabled=False),
                                     'children': children})
        for kind in ('column', 'row', 'bomb', 'x'):
            name = '%s_%s_breaker' % (c, kind)
            prefab('Prefabs/Fish/' + name, {'sprite': sprite('Art/Fish/' + name, (PIECE, PIECE), 'Item')})
    prefab('Prefabs/Fish/rainbow', {'sprite': sprite('Art/Fish/rainbow', (PIECE, PIECE), 'Item')})


def gen_items():
    svg('Art/Items/marshmallow', items.marshmallow)
    prefab('Prefabs/Items/marshmallow', {'sprite': sprite('Art/Items/marshmallow', (PIECE, PIECE), 'Item')})
    for n, c in enumerate(COLOURS, 1):
        svg('Art/Items/gingerbread_%d' % n, lambda d, c=c: items.crab(d, fish.PAL[c], c))
        prefab('Prefabs/Items/gingerbread_%d' % n, {'sprite': sprite('Art/Items/gingerbread_%d' % n, (PIECE, PIECE), 'Item')})
        svg('Art/Items/rock_candy_%d' % n, lambda d, c=c: items.crystal(d, fish.PAL[c], c))
        prefab('Prefabs/Items/rock_candy_%d' % n, {'sprite': sprite('Art/Items/rock_candy_%d' % n, (PIECE, PIECE), 'Item')})
        svg('Art/Items/chocolate_%d' % n, lambda d, n=n: items.chocolate(d, n))
        prefab('Prefabs/Items/chocolate_%d' % n, {'sprite': sprite('Art/Items/chocolate_%d' % n, (0.92, 0.92), 'Item')})
    svg('Art/Items/gingerbread_generic', lambda d: items.crab(d, items.CRAB_GENERIC))
    prefab('Prefabs/Items/gingerbread_generic', {'sprite': sprite('Art/Items/gingerbread_generic', (PIECE, PIECE), 'Item')})
    svg('Art/Items/rock_candy_generic', lambda d: items.crystal(d, items.CRYSTAL_GENERIC))
    prefab('Prefabs/Items/rock_candy_generic', {'sprite': sprite('Art/Items/rock_candy_generic', (PIECE, PIECE), 'Item')})
    for n in range(1, 21):
        svg('Art/Items/collectible_%d' % n, lambda d, n=n: items.collectible(d, n))
        prefab('Prefabs/Items/collectible_%d' % n, {'sprite': sprite('Art/Items/collectible_%d' % n, (PIECE, PIECE), 'Item')})
    svg('Art/Items/collectible_box', items.collectible_box)
    prefab('Prefabs/Items/collectible_box', {'sprite': sprite('Art/Items/collectible_box', (0.7, 0.7), 'Border', 1)})
    for n in (1, 2, 3):
        svg('Art/Items/waffle_%d' % n, lambda d, n=n: items.sand(d, n))
        prefab('Prefabs/Items/waffle_%d' % n, {'sprite': sprite('Art/Items/waffle_%d' % n, (CELL, CELL), 'Waffle')})
    svg('Art/Items/cage_1', items.net_cage)
    prefab('Prefabs/Items/cage_1', {'sprite': sprite('Art/Items/cage_1', (CELL, CELL), 'Cage')})
    svg('Art/Items/column_row_breaker', items.colrow_icon)
    prefab('Prefabs/Items/column_row_breaker', {'sprite': sprite('Art/Items/column_row_breaker', (PIECE, PIECE), 'Item')})


def gen_board():
    svg('Art/Board/tile_light', lambda d: items.floor(d, False))
    svg('Art/Board/tile_dark', lambda d: items.floor(d, True))
    svg('Art/Board/mask', lambda d: [items.rect(0, 0, 100, 100, 0, fill='#ffffff')])
    prefab('Prefabs/PlayScene/Node', {})
    prefab('Prefabs/PlayScene/TileLayer/LightTile', {'sprite': sprite('Art/Board/tile_light', (CELL, CELL), 'Tile')})
    prefab('Prefabs/PlayScene/TileLayer/DarkTile', {'sprite': sprite('Art/Board/tile_dark', (CELL, CELL), 'Tile')})
    # no floor is drawn on a hole or a pass-through cell
    prefab('Prefabs/PlayScene/TileLayer/NoneTile', {})
    # the mask marks the cell's visible area; it is never drawn itself
    prefab('Prefabs/PlayScene/Mask', {'sprite': sprite('Art/Board/mask', (CELL, CELL), 'Tile', enabled=False)})
    for folder, name, second, third in items.border_names():
        side = folder.lower()
        if side in ('top', 'bottom'):
            vb, size = (-64, -9, 128, 18), (1.28, 0.18)
        else:
            vb, size = (-9, -64, 18, 128), (0.18, 1.28)
        svg('Art/Board/Border/' + name, [items.border_piece(side, second, third)], vb)
        prefab('Prefabs/PlayScene/TileLayer/%s/%s' % (folder, name), {'sprite': sprite('Art/Board/Border/' + name, size, 'Border')})


# ---- effects -----------------------------------------------------------------------------------

def rgba(hexcol, a=1.0):
    h = hexcol.lstrip('#')
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


def particles(image, **kw):
    p = {'type': 'ParticleSystem', 'image': image, 'burst': 16, 'rate': 0, 'duration': 0.8, 'lifetime': [0.4, 0.8],
         'speed': [1.5, 3.5], 'angle': [0, 360], 'size': [0.15, 0.3], 'endSize': 0.0, 'colorStart': [1, 1, 1, 1],
         'colorEnd': [1, 1, 1, 0], 'gravity': 0, 'spin': [-180, 180], 'layer': 'Effect', 'order': 0}
    p.update(kw)
    return p


def flash(scale_from, scale_to, duration, alpha_from=1.0, destroy=False):
    return {'type': 'AutoTween', 'scaleFrom': list(scale_from), 'scaleTo': list(scale_to), 'alphaFrom': alpha_from,
            'alphaTo': 0, 'duration': duration, 'delay': 0, 'ease': 'OutCubic', 'destroyAfter': destroy}


def gen_effects():
    for name, fn in effects.PARTICLES.items():
        svg('Art/Effects/' + name, fn)
    for c in COLOURS:
        svg('Art/Effects/beam_' + c, lambda d, c=c: effects.beam(d, c), (0, 0, 100, 1000))
        svg('Art/Effects/beam_big_' + c, lambda d, c=c: effects.beam(d, c, True), (0, 0, 300, 1000))
    for idx, (c, cap) in enumerate(zip(COLOURS, CAP)):
        pal = fish.PAL[c]
        col, light = rgba(pal['base']), rgba(pal['light'])
        # a plain fish: a pop of scales and bubbles in its colour
        prefab('Effects/Cookie Explosion (%s)' % cap, {
            'sprite': sprite('Art/Effects/glow', (0.9, 0.9), 'Effect', 0, color=light),
            'components': [flash((0.4, 0.4), (1.3, 1.3), 0.3),
                           particles('Art/Effects/flake', burst=10, lifetime=[0.35, 0.6], speed=[1.6, 3.2],
                                     size=[0.14, 0.24], colorStart=col, colorEnd=col[:3] + [0], gravity=-4),
                           particles('Art/Effects/bubble', burst=6, lifetime=[0.5, 0.9], speed=[0.4, 1.2],
                                     size=[0.08, 0.18], endSize=0.05, gravity=1.5, order=1)]})
        # a bomb: a big flash, a ring and sparks
        prefab('Effects/Explosion (%s)' % cap, {
            'sprite': sprite('Art/Effects/glow', (2.9, 2.9), 'Effect', 0, color=light),
            'components': [flash((0.3, 0.3), (1.2, 1.2), 0.45),
                           particles('Art/Effects/ring', burst=1, lifetime=[0.45, 0.45], speed=[0, 0], size=[0.6, 0.6],
                                     endSize=3.2, spin=[0, 0], colorStart=light, colorEnd=light[:3] + [0], order=1),
                           particles('Art/Effects/spark', burst=24, lifetime=[0.4, 0.8], speed=[3, 6], size=[0.2, 0.4],
                                     colorStart=[1, 1, 1, 1], colorEnd=col[:3] + [0], order=2),
                           particles('Art/Effects/shard', burst=12, lifetime=[0.5, 0.8], speed=[2, 4.5],
                                     size=[0.12, 0.22], colorStart=col, colorEnd=col[:3] + [0], gravity=-6, order=2)]})
        # a line breaker: sparks that shoot off both ways
        prefab('Effects/Striped (%s)' % cap, {
            'sprite': sprite('Art/Effects/glow', (1.2, 1.2), 'Effect', 0, color=light),
            'components': [flash((0.5, 0.5), (1.5, 1.5), 0.3),
                           particles('Art/Effects/spark', burst=20, lifetime=[0.3, 0.6], speed=[4, 8], size=[0.15, 0.3],
                                     colorStart=[1, 1, 1, 1], colorEnd=col[:3] + [0], order=1)]})
    prefab('Effects/Rainbow', {
        'sprite': sprite('Art/Effects/glow', (1.4, 1.4), 'Effect', 0, color=[1, 0.97, 0.85, 1]),
        'components': [flash((0.3, 0.3), (1.4, 1.4), 0.4)] + [
            particles('Art/Effects/star', burst=6, lifetime=[0.4, 0.8], speed=[1.5, 3.5], size=[0.14, 0.26],
                      colorStart=rgba(col), colorEnd=rgba(col, 0), order=1)
            for col in ('#ff5a8a', '#38a4ff', '#ffd630', '#3ccf56')]})
    prefab('Effects/Moves Ring', {
        'sprite': sprite('Art/Effects/ring', (1.0, 1.0), 'Effect', 0, color=[1, 0.95, 0.6, 1]),
        'components': [flash((0.2, 0.2), (1.8, 1.8), 0.5),
                       particles('Art/Effects/star', burst=10, lifetime=[0.3, 0.6], speed=[1.5, 3], size=[0.1, 0.2],
                                 colorStart=[1, 0.9, 0.4, 1], colorEnd=[1, 0.9, 0.4, 0], order=1)]})
    pink = rgba('#ffb0d4')
    prefab('Effects/Marshmallow Explosion', {
        'components': [particles('Art/Effects/puff', burst=10, lifetime=[0.4, 0.7], speed=[0.8, 2.2], size=[0.3, 0.5],
                                 endSize=0.6, colorStart=pink, colorEnd=pink[:3] + [0], spin=[-60, 60]),
                       particles('Art/Effects/bubble', burst=8, lifetime=[0.5, 1.0], speed=[0.5, 1.5],
                                 size=[0.1, 0.2], gravity=1.5, order=1)]})
    brown = rgba('#8a6048')
    prefab('Effects/Chocolate Explosion', {
        'components': [particles('Art/Effects/crumb', burst=14, lifetime=[0.5, 0.9], speed=[1.5, 3.5], size=[0.12, 0.26],
                                 colorStart=brown, colorEnd=brown[:3] + [0], gravity=-9),
                       particles('Art/Effects/puff', burst=4, lifetime=[0.4, 0.6], speed=[0.3, 0.8], size=[0.4, 0.6],
                                 endSize=0.9, colorStart=rgba('#d8c0a8', 0.8), colorEnd=rgba('#d8c0a8', 0), order=1)]})
    prefab('Effects/Booster Active', {
        'sprite': sprite('Art/Effects/glow', (1.3, 1.3), 'Effect', 0, color=[1, 0.95, 0.55, 0.9]),
        'components': [particles('Art/Effects/spark', burst=0, rate=8, duration=3600, lifetime=[0.6, 1.0],
                                 speed=[0.3, 0.8], angle=[60, 120], size=[0.1, 0.2], colorStart=[1, 0.95, 0.6, 1],
                                 colorEnd=[1, 0.95, 0.6, 0], gravity=0.5)]})
    for k, c in enumerate(COLOURS, 1):
        # upright beams; the game turns them for rows and diagonals
        prefab('StripeAnim/StripeAnim%d' % k, {
            'sprite': sprite('Art/Effects/beam_' + c, (CELL, 16.0), 'Effect', 5),
            'components': [flash((0.5, 0.05), (1.0, 1.0), 0.6)]})
        prefab('StripeAnim/BigStripeAnim%d' % k, {
            'sprite': sprite('Art/Effects/beam_big_' + c, (3 * CELL, 16.0), 'Effect', 5),
            'components': [flash((0.5, 0.05), (1.0, 1.0), 0.7)]})


# ---- main --------------------------------------------------------------------------------------

def main():
    gen_pieces()
    gen_items()
    gen_board()
    gen_effects()
    ui.generate(svg, prefab, sprite, DATA)
    scenes.generate(svg, prefab, sprite, DATA)
    print('wrote %d SVG pictures and %d templates under %s' % (written['svg'], written['json'], DATA))


if __name__ == '__main__':
    main()
