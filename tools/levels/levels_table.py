#!/usr/bin/env python3
"""Writes the table of shipped levels into docs/levels.md, between its two table markers, from
the designs (make_levels.py) and a simulator CSV (curve.sh).

    python3 tools/levels/levels_table.py docs/levels.csv docs/levels.md
"""
import csv
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_levels  # noqa: E402
import tune_levels  # noqa: E402

BEGIN, END = "<!-- levels table: begin -->", "<!-- levels table: end -->"

# What levels 1-20 bring (their designs carry it as comments).
FIRST = {
    1: "matching three (tutorial)", 2: "two taught swaps", 3: "rows and columns", 4: "line of four: striped fish",
    5: "line of five: rainbow fish", 6: "L or T: bomb fish", 7: "single booster", 8: "fifth colour, cut corners",
    9: "sand (waffles)", 10: "begin booster: five more moves", 11: "foam balls (marshmallows)", 12: "row booster",
    13: "nets (cages)", 14: "nets over sand", 15: "column booster, thick sand", 16: "coral blocks (chocolate)",
    17: "coral and nets", 18: "rainbow booster", 19: "shaped pond", 20: "begin rainbow booster, everything",
}


def board_text(doc):
    tiles = make_levels.tiles.tile_names()
    floor = next(layer["data"] for layer in doc["layers"] if layer["name"] == "tile_layer")
    names = [tiles[g - 1] for g in floor]
    holes, water = names.count("none_tile"), names.count("pass_through_tile")
    text = "%d x %d" % (doc["width"], doc["height"])
    if holes:
        text += ", %d holes" % holes
    if water:
        text += ", %d open water" % water
    return text


def main():
    csv_path, md_path = sys.argv[1], sys.argv[2]
    rates = {}
    with open(csv_path) as f:
        for row in csv.DictReader(f):
            rates[(int(row["level"]), row["bot"])] = float(row["win_rate"])
    with open(make_levels.BALANCE) as f:
        balance = json.load(f)
    lines = ["| Level | New | Board | Colours | Moves | Targets | Human % (aim) | Greedy % | Random % |",
             "|---|---|---|---|---|---|---|---|---|"]
    for n in sorted(make_levels.LEVELS):
        d = make_levels.LEVELS[n]
        doc = make_levels.build(n, d, balance)
        colours = doc["properties"]["cookies"].count("1")
        goal = make_levels.target_text(dict(d, intro=None, targets=[
            (t[0], int(doc["properties"]["target_%d" % (k + 1)].split(",")[1])) + tuple(t[2:])
            for k, t in enumerate(d["targets"])]))
        new = FIRST.get(n) or make_levels.later_levels.NEW.get(n, "")
        cells = ["%d" % n, new, board_text(doc), str(colours), doc["properties"]["moves"], goal.rstrip(".")]
        cells.append("%.0f (%.0f)" % (100 * rates.get((n, "human"), float("nan")), 100 * tune_levels.target_rate(n)))
        cells += ["%.0f" % (100 * rates.get((n, bot), float("nan"))) for bot in ("greedy", "random")]
        lines.append("| " + " | ".join(cells) + " |")
    with open(md_path) as f:
        text = f.read()
    a, b = text.index(BEGIN) + len(BEGIN), text.index(END)
    with open(md_path, "w") as f:
        f.write(text[:a] + "\n" + "\n".join(lines) + "\n" + text[b:])
    print("wrote the table of %d levels into %s" % (len(make_levels.LEVELS), md_path))


if __name__ == "__main__":
    main()
