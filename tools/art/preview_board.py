#!/usr/bin/env python3
"""Composes a sample board from the generated pictures, placing floors, border pieces and pieces
the way the board does, so the border rules can be checked by eye (rsvg-convert the output).

    python3 tools/art/preview_board.py OUT.svg
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, '..', '..', 'data'))

# '.' hole, 'L' light, 'D' dark; a shape with notches, a diagonal touch and an island
SHAPE = [
    'LDLDLDL..',
    'DLDLDLDL.',
    'LD.DLDLDL',
    'DL.LD.DLD',
    'LDLDLDLDL',
    '..LDL.LD.',
    '.LDLD..DL',
    'LDLD...LD',
    '.L..L...L',
]
PIECES = ['blue', 'green', 'orange', 'purple', 'red', 'yellow']
PX = 100  # pixels per world unit


def inner(rel):
    text = open(os.path.join(DATA, rel + '.svg'), encoding='utf-8').read()
    vb = re.search(r'viewBox="([^"]+)"', text).group(1)
    body = text[text.index('>', text.index('<svg')) + 1:text.rindex('</svg>')]
    return vb, body


def place(rel, cx, cy, w, h, uid):
    vb, body = inner(rel)
    # keep gradient ids unique across the embedded files
    body = re.sub(r'id="([lr]\d+)"', lambda m: 'id="%s_%s"' % (uid, m.group(1)), body)
    body = re.sub(r'url\(#([lr]\d+)\)', lambda m: 'url(#%s_%s)' % (uid, m.group(1)), body)
    return '<svg x="%g" y="%g" width="%g" height="%g" viewBox="%s">%s</svg>' % (
        cx - w / 2, cy - h / 2, w, h, vb, body)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '/tmp/board_preview.svg'
    rows, cols = len(SHAPE), len(SHAPE[0])

    def floor(i, j):
        return 0 <= i < rows and 0 <= j < cols and SHAPE[i][j] in 'LD'

    x0 = -(cols - 1) * 0.96 * 0.5
    y0 = (rows - 1) * 0.96 * 0.5 - 1
    W, H = 10.0, 10.0
    parts = []
    uid = [0]

    def put(rel, wx, wy, w, h):
        uid[0] += 1
        parts.append(place(rel, (wx + W / 2) * PX, (H / 2 - 1 - wy) * PX, w * PX, h * PX, 'u%d' % uid[0]))

    bg = place('Art/Backgrounds/bg_2', W * PX / 2, H * PX / 2, W * PX, W * PX * 16 / 9, 'bg')
    parts.append(bg)
    borders = []
    for i in range(rows):
        for j in range(cols):
            if not floor(i, j):
                continue
            wx, wy = x0 + j * 0.96, y0 - i * 0.96
            put('Art/Board/tile_' + ('light' if SHAPE[i][j] == 'L' else 'dark'), wx, wy, 0.96, 0.96)
            t, b, l, r = floor(i - 1, j), floor(i + 1, j), floor(i, j - 1), floor(i, j + 1)
            tl, tr, bl, br = floor(i - 1, j - 1), floor(i - 1, j + 1), floor(i + 1, j - 1), floor(i + 1, j + 1)
            if not t:
                n = 'top_' + ('left_bevel_' if tl else 'top_' if l else 'left_corner_') + \
                    ('right_bevel' if tr else 'top' if r else 'right_corner')
                borders.append((n, wx, wy + 0.55, 1.28, 0.18))
            if not b:
                n = 'bottom_' + ('left_bevel_' if bl else 'bottom_' if l else 'left_corner_') + \
                    ('right_bevel' if br else 'bottom' if r else 'right_corner')
                borders.append((n, wx, wy - 0.55, 1.28, 0.18))
            if not l:
                n = 'left_' + ('top_bevel_' if tl else 'left_' if t else 'top_corner_') + \
                    ('bottom_bevel' if bl else 'left' if b else 'bottom_corner')
                borders.append((n, wx - 0.55, wy, 0.18, 1.28))
            if not r:
                n = 'right_' + ('top_bevel_' if tr else 'right_' if t else 'top_corner_') + \
                    ('bottom_bevel' if br else 'right' if b else 'bottom_corner')
                borders.append((n, wx + 0.55, wy, 0.18, 1.28))
    for n, wx, wy, w, h in borders:
        put('Art/Board/Border/' + n, wx, wy, w, h)
    k = 0
    for i in range(rows):
        for j in range(cols):
            if floor(i, j):
                wx, wy = x0 + j * 0.96, y0 - i * 0.96
                kinds = ['Art/Fish/' + PIECES[(i * 7 + j * 3) % 6]]
                if (i + j) % 11 == 3:
                    kinds = ['Art/Fish/%s_column_breaker' % PIECES[j % 6]]
                if (i * 3 + j) % 13 == 5:
                    kinds = ['Art/Items/marshmallow']
                if i == 4 and j == 4:
                    kinds = ['Art/Fish/rainbow']
                if (i, j) in ((1, 1), (1, 2)):
                    kinds = ['Art/Items/waffle_2', kinds[0]]
                if (i, j) == (3, 4):
                    kinds = [kinds[0], 'Art/Items/cage_1']
                for kd in kinds:
                    size = 0.96 if 'waffle' in kd or 'cage' in kd else 0.86
                    put(kd, wx, wy, size, size)
                k += 1
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>'
           % (W * PX, H * PX, W * PX, H * PX, ''.join(parts)))
    open(out, 'w', encoding='utf-8').write(svg)
    print(out, len(borders), 'border pieces')


if __name__ == '__main__':
    main()
