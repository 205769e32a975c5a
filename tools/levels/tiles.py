"""The Pondara tileset: tile ids in a fixed order shared by every level file.

Every level embeds this tileset; the game keeps the first name it reads for each id, so the
numbering must never change. New tiles go at the end.
"""

COLOURS = ["blue", "green", "orange", "purple", "red", "yellow"]


def tile_names():
    names = ["none_tile", "pass_through_tile", "light_tile", "dark_tile",
             "waffle_1", "waffle_2", "waffle_3", "cage_1",
             "random_item", "rainbow", "marshmallow", "generic_gingerbread", "generic_rock_candy"]
    for c in COLOURS:
        names += [c, c + "_column_breaker", c + "_row_breaker", c + "_bomb_breaker", c + "_x_breaker",
                  c + "_gingerbread", c + "_rock_candy"]
    names += ["chocolate_%d" % n for n in range(1, 7)]
    names += ["collectible_%d" % n for n in range(1, 21)]
    return names


TILE_SIZE = 64


def gid(name):
    """Global tile number of a tile in a map (firstgid 1)."""
    return tile_names().index(name) + 1


def tileset_object_form(image_dir="../Tiled/images"):
    """The embedded tileset in the object-keyed form the game documents use."""
    names = tile_names()
    return {
        "firstgid": 1,
        "name": "pondara",
        "tilewidth": TILE_SIZE,
        "tileheight": TILE_SIZE,
        "tilecount": len(names),
        "columns": 0,
        "margin": 0,
        "spacing": 0,
        "tiles": {str(i): {"image": "%s/%s.png" % (image_dir, n), "imagewidth": TILE_SIZE, "imageheight": TILE_SIZE}
                  for i, n in enumerate(names)},
    }


def tileset_array_form(image_dir="../Tiled/images"):
    """The same tileset as current Tiled writes it."""
    names = tile_names()
    return {
        "firstgid": 1,
        "name": "pondara",
        "tilewidth": TILE_SIZE,
        "tileheight": TILE_SIZE,
        "tilecount": len(names),
        "columns": 0,
        "margin": 0,
        "spacing": 0,
        "grid": {"orientation": "orthogonal", "width": 1, "height": 1},
        "tiles": [{"id": i, "image": "%s/%s.png" % (image_dir, n), "imagewidth": TILE_SIZE, "imageheight": TILE_SIZE}
                  for i, n in enumerate(names)],
    }
