#!/usr/bin/env python3
"""Builds the Tiled tileset for level designers: PNGs of every tile in data/Tiled/images/
(rasterised with rsvg-convert from the game's SVG art) and data/Tiled/pondara.tsx.

Run again after the art changes:  python3 tools/levels/make_tileset.py
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import tiles  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "../.."))
ART = os.path.join(ROOT, "data/Art")
TILED = os.path.join(ROOT, "data/Tiled")


def source_svg(name):
    """The SVG a tile's picture is made from."""
    own = os.path.join(TILED, "src", name + ".svg")
    if os.path.exists(own):
        return own
    colour_index = {c: i + 1 for i, c in enumerate(tiles.COLOURS)}
    if name == "light_tile":
        return os.path.join(ART, "Board/tile_light.svg")
    if name == "dark_tile":
        return os.path.join(ART, "Board/tile_dark.svg")
    if name == "rainbow" or name.split("_")[0] in colour_index and not name.endswith(("_gingerbread", "_rock_candy")):
        return os.path.join(ART, "Fish", name + ".svg")
    if name == "generic_gingerbread":
        return os.path.join(ART, "Items/gingerbread_generic.svg")
    if name == "generic_rock_candy":
        return os.path.join(ART, "Items/rock_candy_generic.svg")
    if name.endswith("_gingerbread"):
        return os.path.join(ART, "Items/gingerbread_%d.svg" % colour_index[name.split("_")[0]])
    if name.endswith("_rock_candy"):
        return os.path.join(ART, "Items/rock_candy_%d.svg" % colour_index[name.split("_")[0]])
    return os.path.join(ART, "Items", name + ".svg")


def main():
    os.makedirs(os.path.join(TILED, "images"), exist_ok=True)
    size = tiles.TILE_SIZE
    names = tiles.tile_names()
    missing = []
    for name in names:
        svg = source_svg(name)
        png = os.path.join(TILED, "images", name + ".png")
        if not os.path.exists(svg):
            missing.append(name)
            continue
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "--keep-aspect-ratio", "-o", png, svg], check=True)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<tileset version="1.8" tiledversion="1.8.2" name="pondara" tilewidth="%d" tileheight="%d" tilecount="%d" columns="0">'
             % (size, size, len(names)),
             ' <grid orientation="orthogonal" width="1" height="1"/>']
    for i, name in enumerate(names):
        lines.append(' <tile id="%d">' % i)
        lines.append('  <image width="%d" height="%d" source="images/%s.png"/>' % (size, size, name))
        lines.append(' </tile>')
    lines.append('</tileset>')
    with open(os.path.join(TILED, "pondara.tsx"), "w") as f:
        f.write("\n".join(lines) + "\n")
    if missing:
        print("no art for: " + ", ".join(missing), file=sys.stderr)
        return 1
    print("wrote %d tiles to %s" % (len(names), TILED))
    return 0


if __name__ == "__main__":
    sys.exit(main())
