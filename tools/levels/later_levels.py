"""Compact designs of levels 21 to 83 (the notation is make_levels.py's).

Boards are built from a few shapes and placement helpers so that a level reads as one short
entry. Moves and star scores are not set here: they come from balance.json, which
tune_levels.py fills from simulator runs of the human-like bot.
"""

NAMES = {"b": "blue", "g": "green", "o": "orange", "p": "purple", "r": "red", "y": "yellow"}


# ---- board shapes: lists of rows of floor tokens (. playable, # no cell, v pass-through)

def shape(w, h, kind="rect"):
    f = [["."] * w for _ in range(h)]

    def off(i, j, t="#"):
        if 0 <= i < h and 0 <= j < w:
            f[i][j] = t

    if kind == "corners":
        for i, j in ((0, 0), (0, w - 1), (h - 1, 0), (h - 1, w - 1)):
            off(i, j)
    elif kind == "corners2":
        for i, j in ((0, 0), (0, 1), (1, 0), (0, w - 2), (0, w - 1), (1, w - 1),
                     (h - 1, 0), (h - 1, 1), (h - 2, 0), (h - 1, w - 2), (h - 1, w - 1), (h - 2, w - 1)):
            off(i, j)
    elif kind == "hole":
        ci, cj = h // 2 - 1, w // 2 - 1
        for i in (ci, ci + 1):
            for j in (cj, cj + 1) if w % 2 == 0 else (cj + 1,):
                off(i, j)
    elif kind == "pillars":
        for i in (h // 2 - 1, h // 2):
            off(i, 2)
            off(i, w - 3)
    elif kind == "diamond":
        mid = (w - 1) / 2
        for i in range(h):
            d = min(i, h - 1 - i)
            for j in range(w):
                if abs(j - mid) > d + 1.6:
                    off(i, j)
    elif kind == "hourglass":
        for i in (h // 2 - 1, h // 2):
            for j in (0, 1, w - 2, w - 1):
                off(i, j)
    elif kind == "split":
        for i in range(2, h - 2):
            off(i, w // 2)
    elif kind == "bridge":
        # a band of pass-through water across the middle: pieces fall through it
        for j in range(w):
            off(h // 2, j, "v")
    elif kind == "chutes":
        # pass-through cells at the top of every other column: new fish drop in lower down
        for j in range(0, w, 2):
            off(0, j, "v")
            off(1, j, "v")
    elif kind == "pools":
        # two pass-through pools inside the board
        for i in (2, 3):
            for j in (1, 2, w - 3, w - 2):
                off(i, j, "v")
    elif kind == "steps":
        for i in range(3):
            for j in range(3 - i):
                off(i, j)
                off(i, w - 1 - j)
    elif kind == "arch":
        for i in range(h // 2, h):
            for j in (w // 2 - 1, w // 2) if w % 2 == 0 else (w // 2,):
                off(i, j)
    elif kind == "ring":
        for i in range(h // 2 - 1, h // 2 + 1):
            for j in range(w // 2 - 1, w // 2 + 1 + (w % 2)):
                off(i, j, "v")
        for i, j in ((0, 0), (0, w - 1), (h - 1, 0), (h - 1, w - 1)):
            off(i, j)
    elif kind != "rect":
        raise ValueError("unknown shape " + kind)
    return f


def rows(g):
    return [" ".join(r) for r in g]


def blank(w, h, token="."):
    return [[token] * w for _ in range(h)]


# ---- placement helpers on a grid of tokens (list of lists), all returning the grid

def put(g, cells, token):
    for i, j in cells:
        if 0 <= i < len(g) and 0 <= j < len(g[0]):
            g[i][j] = token
    return g


def row_cells(i, js):
    return [(i, j) for j in js]


def block(i0, j0, h, w):
    return [(i, j) for i in range(i0, i0 + h) for j in range(j0, j0 + w)]


def frame(i0, j0, h, w):
    return [(i, j) for i in range(i0, i0 + h) for j in range(j0, j0 + w)
            if i in (i0, i0 + h - 1) or j in (j0, j0 + w - 1)]


def checker(i0, j0, h, w, parity=0):
    return [(i, j) for i, j in block(i0, j0, h, w) if (i + j) % 2 == parity]


def level(w, h, kind="rect", colours="bgopr", targets=(), items=None, waffles=None, cages=None, **extra):
    """One design; `items`, `waffles`, `cages` are functions that fill a blank grid."""
    floor = shape(w, h, kind)
    d = dict(floor=rows(floor), colours=colours, targets=list(targets))
    for name, fill, default in (("items", items, "."), ("waffles", waffles, "."), ("cages", cages, ".")):
        if fill:
            d[name] = rows(fill(blank(w, h, default)))
    d.update(extra)
    return d


def crystals(cells, colours):
    """Rock candies on `cells`, cycling through `colours` (? for a random colour)."""
    def fill(g):
        for k, (i, j) in enumerate(cells):
            g[i][j] = "k" + colours[k % len(colours)]
        return g
    return fill


def combine(*fills):
    def fill(g):
        for f in fills:
            g = f(g)
        return g
    return fill


def at(cells, token):
    return lambda g: put(g, cells, token)


def crabs(colours, columns, most=2):
    return dict(gingerbread=dict(colours=colours, max=most, columns=columns))


def treasure(columns="bottom", generate="", most=2, nodes=""):
    return dict(collect_columns=columns, generate_columns=generate, collectible_max_on_board=most,
                collect_nodes=nodes)


L = {}

# 21-25: nets and coral in new shapes; the first treasure; the swap booster.
L[21] = level(8, 8, "corners", targets=[("COOKIE", 25, "y"), ("WAFFLE", "all")], colours="bgopy",
              waffles=at(block(3, 2, 2, 4), "1"))
L[22] = level(8, 7, "rect", targets=[("COLLECTIBLE", 2, 1)],
              items=at([(2, 2), (2, 5)], "$1"), **treasure(most=2),
              intro="Treasure! Bring the pearls down to the chests at the bottom.")
L[23] = level(9, 9, "hole", targets=[("CAGE", "all"), ("COOKIE", 15, "o")],
              cages=at(frame(2, 2, 5, 5)[::2], "x"))
L[24] = level(8, 9, "pillars", targets=[("CHOCOLATE", "all"), ("MARSHMALLOW", "all")],
              items=combine(at(row_cells(8, range(8)), "c1"), at([(2, 1), (2, 6), (5, 3), (5, 4)], "m")))
# 25: the swap booster tutorial; the taught exchange is cell 51 with the one below it (a red
# fish into a red row).
L[25] = level(8, 9, "rect", colours="bgopr", targets=[("COOKIE", 30, "r"), ("COOKIE", 30, "b")],
              taught=[(6, 3, "r"), (7, 2, "r"), (7, 3, "g"), (7, 4, "r"), (7, 1, "p"), (7, 5, "o"),
                      (6, 2, "b"), (6, 4, "o"), (8, 2, "o"), (8, 3, "b"), (8, 4, "p"), (5, 3, "p")],
              intro="The swap booster swaps any two fish for free.")
L[26] = level(8, 8, "rect", targets=[("COLLECTIBLE", 2, 2), ("COOKIE", 15, "g")],
              items=at([(3, 1), (3, 6)], "$2"), **treasure(most=2))
L[27] = level(8, 9, "bridge", targets=[("WAFFLE", "all")],
              waffles=combine(at(block(5, 1, 3, 6), "1"), at(block(1, 2, 2, 4), "1")),
              intro="Fish fall through the open water in the middle.")
L[28] = level(9, 9, "diamond", targets=[("CAGE", "all"), ("WAFFLE", "all")],
              cages=at([(4, 1), (4, 7), (1, 4), (7, 4)], "x"), waffles=at(block(3, 3, 3, 3), "2"))
L[29] = level(8, 8, "corners2", targets=[("MARSHMALLOW", "all"), ("COOKIE", 22, "p")],
              items=at(checker(2, 1, 4, 6), "m"))
L[30] = level(9, 9, "rect", targets=[("CHOCOLATE", "all"), ("CAGE", "all")],
              items=at(block(6, 0, 3, 9), "c1"), cages=at(row_cells(4, range(0, 9, 2)), "x"))

# 31-40: crabs arrive.
# 31: the crab tutorial; the taught swap (cell 60 down) lines a blue crab up with two blue fish.
L[31] = level(8, 9, "rect", colours="bgopr", targets=[("GINGERBREAD", 4)],
              taught=[(8, 3, "jb"), (8, 4, "g"), (8, 5, "b"), (7, 4, "b"), (8, 2, "o"), (8, 6, "p"),
                      (7, 3, "p"), (7, 5, "r"), (6, 4, "o"), (8, 1, "r"), (7, 2, "g"), (7, 6, "g")],
              **crabs("bgopr", "1,3,5,6", most=1),
              intro="Crabs climb up one cell per move. Match them with fish of their colour before they escape.")
L[32] = level(8, 9, "corners", targets=[("GINGERBREAD", 5), ("COOKIE", 15, "o")], **crabs("bgopr", "1,2,4,6", most=2))
L[33] = level(8, 8, "split", targets=[("WAFFLE", "all"), ("COOKIE", 12, "b")],
              waffles=at(block(6, 0, 2, 8), "1"))
L[34] = level(9, 9, "hourglass", targets=[("CHOCOLATE", "all"), ("MARSHMALLOW", "all")],
              items=combine(at(block(7, 2, 2, 5), "c2"), at(row_cells(2, range(1, 8, 2)), "m")))
L[35] = level(8, 9, "rect", targets=[("GINGERBREAD", 6), ("CAGE", "all")],
              cages=at(block(3, 2, 2, 4), "x"), **crabs("bgopr", "0,1,2,3,4,5,6,7", most=2))
L[36] = level(8, 8, "rect", colours="bgopry", targets=[("COOKIE", 20, "y"), ("COOKIE", 20, "b")],
              intro="All six kinds of fish now.")
L[37] = level(9, 9, "chutes", targets=[("WAFFLE", "all"), ("COLUMN_ROW_BREAKER", 4)],
              waffles=at(block(4, 0, 5, 9), "1"))
L[38] = level(8, 9, "pools", targets=[("MARSHMALLOW", "all"), ("COLLECTIBLE", 2, 4)],
              items=combine(at([(6, 0), (6, 7), (7, 3), (7, 4)], "m"), at([(4, 2), (4, 5)], "$4")), **treasure(most=2))
L[39] = level(9, 9, "corners", targets=[("CAGE", "all"), ("CHOCOLATE", "all")],
              cages=at(checker(0, 0, 4, 9, 1), "x"), items=at(row_cells(8, range(1, 8)), "c1"))
L[40] = level(8, 9, "steps", targets=[("GINGERBREAD", 6), ("WAFFLE", "all")],
              waffles=at(block(5, 0, 4, 8), "1"), **crabs("bgopr", "0,2,5,7", most=2))

# 41-50
L[41] = level(8, 8, "rect", colours="bgop", targets=[("COOKIE", 30, "g"), ("RAINBOW", 1)])
L[42] = level(9, 9, "ring", targets=[("WAFFLE", "all"), ("CAGE", "all")],
              waffles=at(frame(1, 1, 7, 7), "1"), cages=at([(0, 4), (8, 4), (4, 0), (4, 8)], "x"))
L[43] = level(8, 9, "rect", targets=[("COLLECTIBLE", 2, 5)],
              items=combine(at([(1, 2), (1, 5)], "$5"), at(row_cells(5, range(8)), "c1")), **treasure(most=2))
L[44] = level(8, 8, "corners", targets=[("MARSHMALLOW", 24)],
              items=at(block(3, 2, 2, 4), "m"), marshmallow_more_than_target=2,
              intro="More foam balls keep floating in.")
L[45] = level(9, 9, "diamond", colours="bgopy", targets=[("CHOCOLATE", "all"), ("GINGERBREAD", 3)],
              items=at([(6, 2), (6, 6), (4, 1), (4, 7)], "c1"), **crabs("bgopy", "3,4,5", most=1))
L[46] = level(8, 9, "bridge", targets=[("CAGE", "all"), ("COOKIE", 15, "r")],
              cages=at(row_cells(6, range(1, 7)), "x"))
L[47] = level(9, 9, "hole", targets=[("WAFFLE", "all"), ("MARSHMALLOW", "all")],
              waffles=at(frame(1, 1, 7, 7), "1"), items=at([(0, 0), (0, 8), (8, 0), (8, 8)], "m"))
L[48] = level(8, 9, "chutes", targets=[("GINGERBREAD", 6), ("COLLECTIBLE", 2, 6)],
              items=at([(2, 3)], "$6"), **crabs("bgopr", "1,3,5,7", most=2), **treasure(most=1))
L[49] = level(9, 8, "split", targets=[("CHOCOLATE", "all"), ("CAGE", "all")],
              items=at(row_cells(7, range(9)), "c1"), cages=at(row_cells(3, [0, 2, 6, 8]), "x"))
L[50] = level(9, 9, "corners2", colours="bgopy", targets=[("WAFFLE", "all"), ("CAGE", "all"), ("MARSHMALLOW", "all")],
              waffles=at(block(2, 2, 5, 5), "2"), cages=at(frame(2, 2, 5, 5), "x"),
              items=at([(4, 4)], "m"))

# 51-60
L[51] = level(8, 8, "rect", targets=[("COOKIE", 25, "o"), ("COLUMN_ROW_BREAKER", 3)])
L[52] = level(8, 9, "pillars", targets=[("COLLECTIBLE", 2, 7), ("MARSHMALLOW", "all")],
              items=combine(at([(3, 1), (3, 6)], "$7"), at(row_cells(6, [0, 1, 6, 7]), "m")), **treasure(most=2))
L[53] = level(9, 9, "arch", targets=[("WAFFLE", "all"), ("GINGERBREAD", 5)],
              waffles=at(block(0, 0, 4, 9), "1"), **crabs("bgopr", "0,1,2,6,7,8", most=2))
L[54] = level(8, 9, "hourglass", targets=[("CHOCOLATE", "all")],
              items=at(block(0, 0, 2, 2) + block(0, 6, 2, 2) + block(7, 0, 2, 8), "c1"))
L[55] = level(9, 9, "pools", colours="bgopy", targets=[("CAGE", "all"), ("WAFFLE", "all"), ("COOKIE", 15, "y")],
              cages=at(row_cells(5, range(9)), "x"), waffles=at(block(7, 0, 2, 9), "1"))
L[56] = level(8, 8, "corners", colours="bgop", targets=[("MARSHMALLOW", "all"), ("CAGE", "all"), ("COOKIE", 20, "g")],
              items=at(frame(2, 2, 4, 4), "m"), cages=at([(0, 3), (0, 4), (7, 3), (7, 4)], "x"))
L[57] = level(8, 9, "steps", targets=[("GINGERBREAD", 7), ("CHOCOLATE", "all")],
              items=at(row_cells(4, [0, 1, 6, 7]), "c2"), **crabs("bgopr", "2,3,4,5", most=2))
L[58] = level(9, 9, "corners2", targets=[("COLLECTIBLE", 2, 8), ("WAFFLE", "all")],
              items=at([(3, 3), (3, 5)], "$8"), waffles=at(block(3, 3, 3, 3), "1"), **treasure(most=2))
L[59] = level(8, 9, "split", colours="bgopy", targets=[("COOKIE", 18, "g"), ("COOKIE", 18, "p"), ("COLUMN_ROW_BREAKER", 2)])
L[60] = level(9, 9, "ring", colours="bgopy", targets=[("CHOCOLATE", "all"), ("MARSHMALLOW", "all"), ("GINGERBREAD", 3)],
              items=combine(at(row_cells(7, range(2, 7)), "c1"), at([(2, 1), (2, 7)], "m")),
              **crabs("bgopy", "1,3,5,7", most=1))
# 61-70: crystals arrive.
# 61: the crystal tutorial; the taught swap (cell 59 down) makes a green row under a green crystal.
L[61] = level(8, 9, "rect", targets=[("ROCK_CANDY", "all")],
              items=crystals([(2, 1), (2, 6), (4, 2), (4, 5), (3, 0)], "bgopr"),
              taught=[(6, 3, "kg"), (7, 2, "g"), (7, 3, "o"), (7, 4, "g"), (8, 3, "g"), (7, 1, "r"),
                      (7, 5, "p"), (6, 2, "b"), (6, 4, "b"), (8, 2, "p"), (8, 4, "r"), (7, 6, "o"),
                      (5, 3, "r")],
              intro="Crystals break when fish of their colour are matched next to them.")
L[62] = level(8, 8, "corners", targets=[("ROCK_CANDY", "all"), ("COOKIE", 18, "b")],
              items=crystals(checker(3, 1, 2, 6), "b?"))
L[63] = level(9, 9, "hole", targets=[("ROCK_CANDY", "all"), ("WAFFLE", "all")],
              items=crystals(frame(2, 2, 5, 5)[::2], "gorp"), waffles=at(block(6, 0, 3, 9), "1"))
L[64] = level(8, 9, "chutes", targets=[("GINGERBREAD", 6), ("CAGE", "all")],
              cages=at(checker(4, 0, 3, 8), "x"), **crabs("bgopr", "0,3,4,7", most=2))
L[65] = level(9, 9, "corners2", colours="bgopy", targets=[("ROCK_CANDY", "all"), ("CHOCOLATE", "all"), ("COLLECTIBLE", 2, 9)],
              items=combine(crystals(row_cells(3, range(1, 8, 2)), "bgoy"), at(row_cells(7, range(2, 7)), "c2"),
                            at([(0, 4)], "$9")), **treasure(most=1))
L[66] = level(8, 8, "rect", colours="bgop", targets=[("ROCK_CANDY", "all"), ("MARSHMALLOW", "all"), ("COOKIE", 20, "o")],
              items=combine(crystals(row_cells(2, range(8)), "bgop"), at(row_cells(5, range(0, 8, 2)), "m")))
L[67] = level(8, 9, "bridge", targets=[("WAFFLE", "all"), ("GINGERBREAD", 4)],
              waffles=at(block(1, 1, 3, 6), "1"), **crabs("bgopr", "1,2,5,6", most=2))
L[68] = level(9, 9, "pillars", targets=[("CAGE", "all"), ("ROCK_CANDY", "all")],
              cages=at(block(1, 3, 3, 3), "x"), items=crystals([(6, 1), (6, 7), (8, 4), (7, 2), (7, 6)], "?"))
L[69] = level(8, 9, "diamond", targets=[("COLLECTIBLE", 2, 10), ("CHOCOLATE", "all")],
              items=combine(at([(3, 3), (3, 4)], "$10"), at([(4, 1), (4, 6), (6, 2), (6, 5)], "c1")), **treasure(most=2))
L[70] = level(9, 9, "steps", colours="bgopy", targets=[("ROCK_CANDY", "all"), ("WAFFLE", "all"), ("GINGERBREAD", 4)],
              items=crystals(row_cells(4, range(0, 9, 2)), "bgopy"), waffles=at(block(5, 0, 4, 9), "1"),
              **crabs("bgopy", "0,4,8", most=2))

# 71-83: everything, on ever stranger boards.
L[71] = level(8, 8, "corners", colours="bgop", targets=[("COOKIE", 50, "p"), ("ROCK_CANDY", "all")],
              items=crystals([(3, 3), (3, 4), (4, 3), (4, 4)], "p"))
L[72] = level(9, 9, "split", targets=[("MARSHMALLOW", 14), ("CAGE", "all")],
              items=at(block(2, 1, 2, 3) + block(2, 5, 2, 3), "m"), cages=at(row_cells(7, range(9)), "x"),
              marshmallow_more_than_target=2)
L[73] = level(8, 9, "hourglass", targets=[("GINGERBREAD", 4), ("COLLECTIBLE", 1, 11)],
              items=at([(1, 3)], "$11"), **crabs("bgopr", "2,3,4,5", most=2), **treasure(most=1))
L[74] = level(9, 9, "pools", targets=[("CHOCOLATE", "all"), ("WAFFLE", "all")],
              items=at(block(7, 3, 2, 3), "c3"), waffles=at(block(0, 0, 2, 9), "1"))
L[75] = level(9, 9, "ring", colours="bgopy", targets=[("CAGE", "all"), ("ROCK_CANDY", "all"), ("MARSHMALLOW", "all")],
              cages=at(frame(1, 1, 7, 7)[::2], "x"), items=combine(crystals([(8, 2), (8, 6), (0, 2), (0, 6)], "bgoy"),
                                                                    at([(2, 4), (6, 4)], "m")))
# 76: the thick coral tutorial; the taught swap (cell 59 down) makes an orange row under two
# four-layer blocks.
L[76] = level(8, 9, "rect", targets=[("CHOCOLATE", "all")],
              items=at([(1, 1), (1, 6), (4, 0), (4, 7)], "c3"),
              taught=[(6, 3, "c4"), (6, 4, "c4"), (7, 2, "o"), (7, 3, "b"), (7, 4, "o"), (8, 3, "o"),
                      (7, 1, "p"), (7, 5, "g"), (8, 2, "g"), (8, 4, "r"), (6, 2, "r"), (6, 5, "b")],
              intro="Thick coral takes one hit per layer.")
L[77] = level(8, 9, "corners2", targets=[("CHOCOLATE", "all"), ("GINGERBREAD", 5)],
              items=at([(4, 2), (4, 5)], "c5"), **crabs("bgopr", "2,3,4,5", most=2))
L[78] = level(9, 9, "chutes", colours="bgopy", targets=[("COLLECTIBLE", 2, 12), ("ROCK_CANDY", "all")],
              items=combine(at([(3, 2), (3, 6)], "$12"), crystals(row_cells(6, range(1, 9, 2)), "bgoy")), **treasure(most=2))
L[79] = level(8, 9, "diamond", targets=[("WAFFLE", "all"), ("CAGE", "all"), ("CHOCOLATE", "all")],
              waffles=at(block(2, 2, 5, 4), "3"), cages=at([(4, 1), (4, 6)], "x"), items=at([(7, 3), (7, 4)], "c4"))
L[80] = level(9, 9, "hole", colours="bgopy", targets=[("GINGERBREAD", 6), ("ROCK_CANDY", "all"), ("MARSHMALLOW", "all")],
              items=combine(crystals([(2, 2), (2, 6), (6, 2), (6, 6)], "bgoy"), at([(0, 4), (8, 4)], "m")),
              **crabs("bgopy", "0,2,6,8", most=2))
L[81] = level(8, 8, "rect", colours="bgopr", targets=[("CHOCOLATE", "all"), ("COLUMN_ROW_BREAKER", 3)],
              items=at(row_cells(7, range(8)), "c2"))
L[82] = level(9, 9, "arch", targets=[("COLLECTIBLE", 2, 20), ("WAFFLE", "all"), ("CAGE", "all")],
              items=at([(4, 1), (4, 7)], "$20"), waffles=at(block(0, 0, 2, 9), "1"),
              cages=at(row_cells(3, [0, 1, 2, 6, 7, 8]), "x"), **treasure(most=2))
L[83] = level(9, 9, "ring", colours="bgopy", targets=[("CHOCOLATE", "all"), ("ROCK_CANDY", "all"), ("GINGERBREAD", 3),
                                                     ("WAFFLE", "all")],
              items=combine(at([(8, 2), (8, 3), (8, 5), (8, 6)], "c2"), crystals([(3, 0), (3, 8), (5, 0), (5, 8)], "bgoy")),
              waffles=at(block(0, 1, 2, 7), "1"), **crabs("bgopy", "1,4,7", most=1))
# What each level brings that earlier ones did not (the table in docs/levels.md).
NEW = {
    21: "yellow fish, cut corners", 22: "treasure (collectibles)", 23: "a hole in the pond", 24: "pillars",
    25: "swap booster (tutorial)", 26: "treasure and fish", 27: "open water (pass-through)", 28: "diamond pond",
    29: "foam in a checker", 30: "coral bed", 31: "crabs (tutorial)", 32: "crabs and fish", 33: "split pond",
    34: "hourglass", 35: "crabs and nets", 36: "six colours", 37: "chutes (pass-through tops)", 38: "pools",
    40: "stepped edges", 41: "rainbow target again", 42: "ring of sand", 43: "treasure under coral",
    44: "foam keeps coming", 45: "crabs in a diamond", 47: "foam corners", 48: "crabs and treasure",
    50: "nets over thick sand", 53: "arch", 54: "coral lids", 56: "foam frame", 58: "treasure over sand",
    59: "split pond, yellow for red", 60: "coral, foam and crabs", 61: "crystals (tutorial)", 62: "random crystals",
    63: "crystal ring", 65: "crystals, coral, treasure", 68: "nets and crystals", 70: "crystals and crabs",
    72: "foam keeps coming, nets", 74: "three-layer coral", 75: "nets, crystals, foam", 76: "thick coral (tutorial)",
    77: "five-layer coral", 79: "three-layer sand", 80: "crabs, crystals, foam", 82: "golden fish treasure",
    83: "everything",
}
