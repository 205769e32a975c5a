#!/usr/bin/env python3
"""Writes data/Levels/N.json (Tiled maps with the tileset embedded) from the compact designs below.

The shipped levels are made here so that they can be read and changed in one place; a designer
may as well open any of them in Tiled, edit and save (see docs/levels.md).

Grid notation, one row per string, cells separated by spaces:
  floor   .  playable (light and dark in a checker)   #  no cell   v  pass-through
  items   .  random piece   _  empty playable cell    b g o p r y  fish of that colour
          b| b- b* bx  column, row, bomb and X breaker of that colour    @  rainbow piece
          m  marshmallow   c1..c6  chocolate of 1..6 layers   k?  rock candy of random colour
          kb kg ...  rock candy of a colour   j? jb ...  gingerbread   $1..$20  collectible
  waffles 1 2 3 (layers), . none           cages  x  cage, . none
Targets: (type, amount) or (type, amount, colour), types by name as in TARGET_TYPE.

Moves and star scores come from balance.json (tune_levels.py fills it from simulator runs);
a design's own "moves" is only the first guess for a new level.

Run:  python3 tools/levels/make_levels.py [--out DIR] [--balance FILE] [N ...]
      (then: pondara-levels check data/Levels)
"""
import json
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import tiles  # noqa: E402
import later_levels  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "../.."))
OUT = os.path.join(ROOT, "data/Levels")
BALANCE = os.path.join(HERE, "balance.json")

TARGET = {"SCORE": 1, "COOKIE": 2, "MARSHMALLOW": 3, "WAFFLE": 4, "COLLECTIBLE": 5, "COLUMN_ROW_BREAKER": 6,
          "BOMB_BREAKER": 7, "X_BREAKER": 8, "CAGE": 9, "RAINBOW": 10, "GINGERBREAD": 11, "CHOCOLATE": 12,
          "ROCK_CANDY": 13}
COLOUR = {"b": "blue", "g": "green", "o": "orange", "p": "purple", "r": "red", "y": "yellow"}
COLOUR_NUMBER = {"b": 1, "g": 2, "o": 3, "p": 4, "r": 5, "y": 6}


def item_name(token):
    if token == ".":
        return "random_item"
    if token == "_":
        return None
    if token == "@":
        return "rainbow"
    if token == "m":
        return "marshmallow"
    if re.fullmatch(r"c[1-6]", token):
        return "chocolate_" + token[1]
    if re.fullmatch(r"\$([1-9]|1[0-9]|20)", token):
        return "collectible_" + token[1:]
    if token == "k?":
        return "generic_rock_candy"
    if token == "j?":
        return "generic_gingerbread"
    if len(token) == 2 and token[0] == "k" and token[1] in COLOUR:
        return COLOUR[token[1]] + "_rock_candy"
    if len(token) == 2 and token[0] == "j" and token[1] in COLOUR:
        return COLOUR[token[1]] + "_gingerbread"
    if token[0] in COLOUR:
        suffix = {"": "", "|": "_column_breaker", "-": "_row_breaker", "*": "_bomb_breaker", "x": "_x_breaker"}[token[1:]]
        return COLOUR[token[0]] + suffix
    raise ValueError("unknown item token " + token)


def grid(rows):
    return [r.split() for r in rows]


def build(n, d, balance):
    floor = grid(d["floor"])
    height, width = len(floor), len(floor[0])
    items = grid(d.get("items", [" ".join(["."] * width)] * height))
    waffles = grid(d.get("waffles", [" ".join(["."] * width)] * height))
    cages = grid(d.get("cages", [" ".join(["."] * width)] * height))
    for name, g in (("items", items), ("waffles", waffles), ("cages", cages)):
        if len(g) != height or any(len(r) != width for r in g):
            raise ValueError("level %d: %s grid is not %dx%d" % (n, name, width, height))
    # The fixed pieces of a taught move (see the tutorial table in docs/levels.md).
    for i, j, token in d.get("taught", []):
        items[i][j] = token
    if d.get("fill"):
        # Tutorial boards may be fixed in full (no random piece), so that what the taught swaps
        # leave behind is known; the fill never lines up three.
        rng = random.Random(d["fill"])
        for i in range(height):
            for j in range(width):
                if items[i][j] != "." or floor[i][j] != ".":
                    continue
                def lines_up(c):
                    for di, dj in ((0, 1), (1, 0)):
                        for start in (-2, -1, 0):
                            cells = [(i + (start + k) * di, j + (start + k) * dj) for k in range(3)]
                            if all(0 <= a < height and 0 <= b < width and
                                   (items[a][b] == c or (a, b) == (i, j)) for a, b in cells):
                                return True
                    return False
                choices = [c for c in d.get("colours", "bgop") if not lines_up(c)]
                items[i][j] = rng.choice(choices)
    tile_data, item_data, waffle_data, cage_data = [], [], [], []
    for i in range(height):
        for j in range(width):
            f = floor[i][j]
            if f == ".":
                tile_data.append(tiles.gid("light_tile" if (i + j) % 2 == 0 else "dark_tile"))
            elif f == "#":
                tile_data.append(tiles.gid("none_tile"))
            elif f == "v":
                tile_data.append(tiles.gid("pass_through_tile"))
            else:
                raise ValueError("level %d: floor token %s" % (n, f))
            playable = f == "."
            name = item_name(items[i][j]) if playable else None
            item_data.append(tiles.gid(name) if name else 0)
            w = waffles[i][j]
            waffle_data.append(tiles.gid("waffle_" + w) if w in "123" and playable else 0)
            cage_data.append(tiles.gid("cage_1") if cages[i][j] == "x" and playable else 0)

    colours = d.get("colours", "bgop")
    weights = d.get("weights", {})
    playable = [(i, j) for i in range(height) for j in range(width) if floor[i][j] == "."]
    on_board = {
        "WAFFLE": sum(int(waffles[i][j]) for i, j in playable if waffles[i][j] in "123"),
        "CAGE": sum(1 for i, j in playable if cages[i][j] == "x"),
        "CHOCOLATE": sum(int(items[i][j][1]) for i, j in playable if re.fullmatch(r"c[1-6]", items[i][j])),
        "ROCK_CANDY": sum(1 for i, j in playable if items[i][j].startswith("k")),
        "MARSHMALLOW": sum(1 for i, j in playable if items[i][j] == "m"),
    }
    d = dict(d, targets=[(t[0], on_board[t[0]] if t[1] == "all" else t[1]) + tuple(t[2:]) for t in d["targets"]])
    collect_columns = d.get("collect_columns", "")
    if collect_columns == "bottom":
        collect_columns = ",".join(str(j) for j in range(width) if floor[height - 1][j] == ".")
    ginger = d.get("gingerbread")
    cookies = ",".join("1" if c in colours else "0" for c in "bgopry")
    cookies_weight = ",".join(str(weights.get(c, 10) if c in colours else 0) for c in "bgopry")
    targets = d["targets"] + [None] * (4 - len(d["targets"]))
    moves = balance["moves"].get(str(n), d.get("moves", 20))
    s1, s2, s3 = balance["stars"].get(str(n), (50 * moves, 120 * moves, 200 * moves))
    props = {
        "cookies": cookies,
        "cookies_weight": cookies_weight,
        "moves": str(moves),
        "score_1_star": str(s1),
        "score_2_star": str(s2),
        "score_3_star": str(s3),
        "cake": str(d.get("cake", (n - 1) // 2 % 10 + 1)),
        "target_text": d.get("text") or target_text(d),
        "marshmallow_more_than_target": str(d.get("marshmallow_more_than_target", 0)),
        "gingerbread": ",".join("1" if ginger and c in ginger["colours"] else "0" for c in "bgopry") if ginger else "",
        "gingerbread_weight": ",".join("10" if c in ginger["colours"] else "0" for c in "bgopry") if ginger else "",
        "gingerbread_max_on_board": str(ginger["max"]) if ginger else "",
        "gingerbread_generate_marker": ginger["columns"] if ginger else "",
        "collectible_collect_marker": collect_columns,
        "collectible_collect_node_marker": d.get("collect_nodes", ""),
        "collectible_generate_marker": d.get("generate_columns", ""),
        "collectible_max_on_board": str(d.get("collectible_max_on_board", "")),
    }
    for k, t in enumerate(targets, start=1):
        if t is None:
            props["target_%d" % k] = "0"
            continue
        kind, amount = t[0], t[1]
        colour = t[2] if len(t) > 2 else None
        if isinstance(colour, str):
            colour = COLOUR_NUMBER[colour]
        props["target_%d" % k] = "%d,%d" % (TARGET[kind], amount) + ("" if colour is None else ",%d" % colour)

    def layer(name, data, lid):
        return {"data": data, "height": height, "id": lid, "name": name, "opacity": 1, "type": "tilelayer",
                "visible": True, "width": width, "x": 0, "y": 0}

    return {
        "compressionlevel": -1,
        "height": height,
        "infinite": False,
        "layers": [layer("tile_layer", tile_data, 1), layer("waffle_layer", waffle_data, 2),
                   layer("item_layer", item_data, 3), layer("cage_layer", cage_data, 4)],
        "nextlayerid": 5,
        "nextobjectid": 1,
        "orientation": "orthogonal",
        "properties": props,
        "renderorder": "right-down",
        "tiledversion": "1.8.2",
        "tileheight": tiles.TILE_SIZE,
        "tilesets": [tiles.tileset_object_form("../Tiled/images")],
        "tilewidth": tiles.TILE_SIZE,
        "type": "map",
        "version": "1.8",
        "width": width,
    }


WORDS = {"WAFFLE": "sand layers", "CAGE": "nets", "MARSHMALLOW": "foam balls", "CHOCOLATE": "coral layers",
         "ROCK_CANDY": "crystals", "GINGERBREAD": "crabs", "COLUMN_ROW_BREAKER": "striped fish",
         "RAINBOW": "rainbow fish"}
VERBS = {"WAFFLE": "clear", "CAGE": "open", "MARSHMALLOW": "pop", "CHOCOLATE": "break", "ROCK_CANDY": "break",
         "GINGERBREAD": "catch", "COLUMN_ROW_BREAKER": "set off", "RAINBOW": "use", "COOKIE": "catch",
         "COLLECTIBLE": "bring down"}


def target_text(d):
    """The goal as the level popups show it, from the targets (and the design's intro line)."""
    parts = []
    for t in d["targets"]:
        kind, amount = t[0], t[1]
        if kind == "COOKIE":
            what = "%d %s fish" % (amount, COLOUR[t[2]] if isinstance(t[2], str) else t[2])
        elif kind == "COLLECTIBLE":
            what = "%d treasure%s" % (amount, "" if amount == 1 else "s")
        else:
            what = "%d %s" % (amount, WORDS[kind])
        parts.append("%s %s" % (VERBS[kind], what))
    goal = ", ".join(parts[:-1]) + (" and " if len(parts) > 1 else "") + parts[-1]
    goal = goal[0].upper() + goal[1:] + "."
    return (d["intro"] + " " + goal) if d.get("intro") else goal


def rect(w, h, token="."):
    return [" ".join([token] * w)] * h


def board(w, h, fixed=None, default="."):
    """A w x h item grid of `default` with some cells fixed: {(i, j): token}."""
    rows = [[default] * w for _ in range(h)]
    for (i, j), t in (fixed or {}).items():
        rows[i][j] = t
    return [" ".join(r) for r in rows]


LEVELS = {}

# 1: the first match. Taught swap: cell 5 down (with 14): blue drops into a row of three.
LEVELS[1] = dict(
    floor=rect(9, 7), moves=15, targets=[("COOKIE", 20, "b")],
    items=board(9, 7, {(0, 5): "b", (1, 5): "g", (1, 3): "b", (1, 4): "b", (1, 2): "o", (1, 6): "p", (0, 4): "o", (0, 6): "g", (0, 7): "o", (2, 5): "o"}),
    text="Swap two fish to line up three blue ones. Catch 20 blue fish.")

# 2: two taught swaps, rows of three.
LEVELS[2] = dict(
    floor=rect(7, 8), moves=18, targets=[("COOKIE", 24, "g"), ("COOKIE", 24, "p")],
    items=board(7, 8, {(3, 2): "b", (1, 3): "g", (2, 3): "b", (1, 2): "o", (1, 4): "o", (2, 0): "p", (2, 1): "g", (2, 2): "g", (2, 4): "o",
                       (2, 5): "p", (3, 5): "g", (3, 3): "p", (3, 4): "p", (3, 6): "b", (4, 5): "b"}),
    text="Catch 24 green and 24 purple fish.")

# 3: four taught swaps, rows and columns.
LEVELS[3] = dict(
    floor=rect(8, 8), moves=20, targets=[("COOKIE", 22, "b"), ("COOKIE", 22, "g"), ("COOKIE", 22, "o")],
    items=board(8, 8, {(4, 1): "b", (1, 2): "o", (5, 5): "g", (3, 6): "b", (2, 7): "o", (1, 4): "p", (1, 5): "g", 
        # step 1: 14 down, blue closes a row at (2, 4..6)
        (1, 6): "b", (2, 6): "g", (2, 4): "b", (2, 5): "b", (2, 3): "o",
        # step 2: 38 down, orange closes a column at (5..7, 6)
        (4, 6): "o", (5, 6): "p", (6, 6): "o", (7, 6): "o",
        # step 3: 18 down, blue closes a row at (2, 0..2); green comes down to 26
        (2, 2): "g", (3, 2): "b", (2, 0): "b", (2, 1): "b", (3, 1): "o", (3, 3): "p", (3, 4): "o",
        # step 4: 26 down, the green closes a row at (4, 2..4)
        (4, 2): "p", (4, 3): "g", (4, 4): "g", (4, 5): "b"}),
    fill=3, text="Catch 22 blue, 22 green and 22 orange fish.")

# 4: a line of four leaves a striped fish.
LEVELS[4] = dict(
    floor=rect(8, 8), moves=20, targets=[("COLUMN_ROW_BREAKER", 3), ("COOKIE", 30, "g")],
    items=board(8, 8, {
        # step 1: 36 right, green closes a column of three at (3..5, 5); purple goes to (4, 4)
        (4, 4): "g", (4, 5): "p", (3, 5): "g", (5, 5): "g", (2, 5): "o", (4, 3): "p", (4, 6): "o", (3, 4): "o",
        # step 2: 52 right, purple closes a column of four at (4..7, 4): a striped fish
        (5, 4): "p", (6, 4): "o", (6, 5): "p", (7, 4): "p", (6, 3): "g", (6, 6): "b", (7, 5): "b"}),
    text="Line up four fish to make a striped fish. Set off 3 striped fish and catch 30 green ones.")

# 5: a line of five leaves a rainbow fish.
LEVELS[5] = dict(
    floor=rect(8, 8), moves=20, targets=[("RAINBOW", 1), ("COOKIE", 24, "b")],
    items=board(8, 8, {(2, 3): "g", 
        # step 1: 42 right, blue closes a column of five at (3..7, 3)
        (5, 2): "b", (5, 3): "g", (3, 3): "b", (4, 3): "b", (6, 3): "b", (7, 3): "b",
        (5, 4): "o", (5, 1): "p", (4, 2): "o", (6, 2): "p"}),
    text="Line up five fish for a rainbow fish and use it. Catch 24 blue fish.")

# 6: an L of five leaves a bomb fish.
LEVELS[6] = dict(
    floor=rect(8, 8), moves=18, targets=[("COOKIE", 45, "g")],
    items=board(8, 8, {(5, 2): "b", 
        # step 1: 45 right, green moves left into (5, 5): a row (5, 3..5) and a column (5..7, 5)
        (5, 5): "b", (5, 6): "g", (5, 3): "g", (5, 4): "g", (6, 5): "g", (7, 5): "g",
        (5, 7): "o", (4, 6): "p", (6, 6): "o", (4, 5): "o"}),
    text="Make an L of five fish for a bomb fish. Catch 45 green fish.")

# 7: the single booster (one fish, one tap).
LEVELS[7] = dict(
    floor=rect(8, 8), moves=18, targets=[("COOKIE", 36, "o"), ("COOKIE", 36, "p")],
    text="Tap the hammer, then a fish, to remove it. Catch 36 orange and 36 purple fish.")

# 8: five colours.
LEVELS[8] = dict(
    floor=["# . . . . . . #", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
           ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", "# . . . . . . #"],
    colours="bgopr", moves=20, targets=[("COOKIE", 22, "r"), ("COOKIE", 22, "b")],
    text="Five colours now! Catch 22 red and 22 blue fish.")

# 9: waffles under the fish.
LEVELS[9] = dict(
    floor=rect(8, 8), moves=16, targets=[("WAFFLE", 24)],
    waffles=rect(8, 1, ".") + [". . 1 1 1 1 . ."] * 6 + rect(8, 1, "."),
    text="Clear the sand under the fish: match fish on the sand squares.")

# 10: the begin-of-level five-moves booster is offered on the map.
LEVELS[10] = dict(
    floor=rect(8, 9), colours="bgopr", moves=28, targets=[("WAFFLE", 16), ("COOKIE", 8, "o")],
    waffles=[". . . . . . . ."] * 3 + ["1 1 . . . . 1 1"] * 4 + [". . . . . . . ."] * 2,
    text="Clear 16 sand squares and catch 8 orange fish.")

# 11: marshmallows, removed by matches next to them.
LEVELS[11] = dict(
    floor=rect(8, 8), moves=15, targets=[("MARSHMALLOW", 14)],
    items=board(8, 8, {(3, 2): "m", (3, 3): "m", (3, 4): "m", (3, 5): "m", (4, 2): "m", (4, 5): "m",
                       (5, 2): "m", (5, 3): "m", (5, 4): "m", (5, 5): "m",
                       (1, 0): "m", (1, 7): "m", (7, 0): "m", (7, 7): "m"}),
    text="Match fish next to the foam balls to pop all 14.")

# 12: the row booster.
LEVELS[12] = dict(
    floor=rect(8, 9), colours="bgopr", moves=20, targets=[("MARSHMALLOW", 8), ("COOKIE", 22, "r")],
    items=board(8, 9, {(6, j): "m" for j in range(8)}),
    text="Clear the row of foam balls and catch 22 red fish.")

# 13: cages lock fish in place.
LEVELS[13] = dict(
    floor=rect(8, 8), moves=18, targets=[("CAGE", 14)],
    cages=[". . . . . . . .", ". . . x x . . .", ". x . . . . x .", ". . x . . x . .",
           ". . x . . x . .", ". x . . . . x .", ". . . x x . . .", ". . x . . x . ."],
    text="A caged fish can not move. Match it to open its net: open 14 nets.")

# 14: cages over sand.
LEVELS[14] = dict(
    floor=["# . . . . . . #", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
           ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", "# . . . . . . #"],
    moves=16, targets=[("CAGE", 8), ("WAFFLE", 12)],
    cages=[". . . . . . . .", ". . . . . . . .", ". . . x x . . .", ". . x . . x . .",
           ". . x . . x . .", ". . . x x . . .", ". . . . . . . .", ". . . . . . . ."],
    waffles=[". . . . . . . .", ". . . . . . . .", ". 1 . . . . 1 .", ". 1 . 1 1 . 1 .",
             ". 1 . 1 1 . 1 .", ". 1 . . . . 1 .", ". . . . . . . .", ". . . . . . . ."],
    text="Open 8 nets and clear 12 sand squares.")

# 15: the column booster; two-layer sand.
LEVELS[15] = dict(
    floor=rect(8, 9), colours="bgopr", moves=24, targets=[("WAFFLE", 24)],
    waffles=[". . . . . . . ."] * 2 + [". . . 2 2 . . ."] * 6 + [". . . . . . . ."],
    text="Thick sand needs two matches. Clear it all.")

# 16: coral blocks (chocolates), broken by matches next to them.
LEVELS[16] = dict(
    floor=rect(8, 8), moves=18, targets=[("CHOCOLATE", 16)],
    items=board(8, 8, {(7, 0): "c1", (7, 1): "c1", (7, 2): "c2", (7, 3): "c1", (7, 4): "c1", (7, 5): "c2",
                       (7, 6): "c1", (7, 7): "c1", (6, 0): "c1", (6, 1): "c1", (6, 6): "c1", (6, 7): "c1",
                       (4, 3): "c1", (4, 4): "c1"}),
    text="Break the coral blocks with matches next to them.")

# 17: coral and nets.
LEVELS[17] = dict(
    floor=rect(8, 9), colours="bgopr", moves=28, targets=[("CHOCOLATE", 14), ("CAGE", 6)],
    items=board(8, 9, {(8, j): "c1" for j in range(8)} | {(7, 0): "c2", (7, 7): "c2", (4, 3): "c1", (4, 4): "c1"}),
    cages=[". . . . . . . ."] * 2 + [". x . . . . x .", ". . . x x . . .", ". . . . . . . .", ". x . . . . x ."] +
          [". . . . . . . ."] * 3,
    text="Break 14 coral layers and open 6 nets.")

# 18: the rainbow booster.
LEVELS[18] = dict(
    floor=rect(9, 9), colours="bgopr", moves=22, targets=[("COOKIE", 20, "p"), ("COOKIE", 20, "g"), ("MARSHMALLOW", 6)],
    items=board(9, 9, {(0, 0): "m", (0, 8): "m", (4, 0): "m", (4, 8): "m", (8, 0): "m", (8, 8): "m"}),
    text="Catch 20 purple and 20 green fish and pop the 6 foam balls.")

# 19: a shaped pond.
LEVELS[19] = dict(
    floor=["# # . . . . # #", "# . . . . . . #", ". . . . . . . .", ". . . . . . . .",
           ". . . . . . . .", ". . . . . . . .", "# . . . . . . #", "# # . . . . # #"],
    colours="bgopr", moves=32, targets=[("WAFFLE", 24)],
    waffles=[". . 1 1 1 1 . .", ". . . . . . . .", "1 . . 1 1 . . 1", "1 . 1 . . 1 . 1",
             "1 . 1 . . 1 . 1", "1 . . 1 1 . . 1", ". . . . . . . .", ". . 1 1 1 1 . ."],
    text="Clear the sand around the pond.")

# 20: a bit of everything.
LEVELS[20] = dict(
    floor=rect(9, 9), colours="bgopr", moves=24,
    targets=[("WAFFLE", 9), ("CAGE", 6), ("CHOCOLATE", 6), ("MARSHMALLOW", 4)],
    items=board(9, 9, {(8, 0): "c1", (8, 1): "c1", (8, 7): "c1", (8, 8): "c1", (7, 0): "c1", (7, 8): "c1",
                       (0, 4): "m", (2, 4): "m", (4, 0): "m", (4, 8): "m"}),
    cages=[". . . . . . . . ."] * 3 + [". . x . . . x . .", ". . . x . x . . .", ". . x . . . x . ."] +
          [". . . . . . . . ."] * 3,
    waffles=[". . . . . . . . ."] * 3 + [". . . 1 1 1 . . ."] * 3 + [". . . . . . . . ."] * 3,
    text="Sand, nets, coral and foam: clear them all.")

LEVELS.update(later_levels.L)


def main():
    args = sys.argv[1:]
    out, balance_path = OUT, BALANCE
    while args and args[0].startswith("--"):
        if args[0] == "--out":
            out = args[1]
        elif args[0] == "--balance":
            balance_path = args[1]
        else:
            raise SystemExit("unknown option " + args[0])
        args = args[2:]
    with open(balance_path) as f:
        balance = json.load(f)
    os.makedirs(out, exist_ok=True)
    only = {int(a) for a in args}
    for n, d in sorted(LEVELS.items()):
        if only and n not in only:
            continue
        doc = build(n, d, balance)
        with open(os.path.join(out, "%d.json" % n), "w") as f:
            text = json.dumps(doc, indent=1)
            # Rows of tile numbers on one line each keep the files short and diffable.
            text = re.sub(r"\[\s*([-0-9,\s]+?)\s*\]",
                          lambda m: "[" + ",".join(x.strip() for x in m.group(1).split(",")) + "]", text)
            f.write(text + "\n")
    print("wrote %d levels to %s" % (len(only) or len(LEVELS), out))


if __name__ == "__main__":
    main()
