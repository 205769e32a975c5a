#!/usr/bin/env python3
"""Prints "I J DIR" for a swap that makes a run of three on a board dumped by --dump-state."""
import json
import sys

PLAIN = {f"COOKIE_{n}" for n in range(1, 7)}


def colour(items, i, j):
    if 0 <= i < len(items) and 0 <= j < len(items[0]):
        name = items[i][j]
        for n in range(1, 7):
            if name.startswith(f"COOKIE_{n}"):
                return n
    return None


def makes_run(items, i, j):
    c = colour(items, i, j)
    if c is None:
        return False
    for di, dj in ((0, 1), (1, 0)):
        count = 1
        for s in (1, -1):
            k = 1
            while colour(items, i + s * di * k, j + s * dj * k) == c:
                count += 1
                k += 1
        if count >= 3:
            return True
    return False


def main():
    board = json.load(open(sys.argv[1]))["board"]
    items = board["items"]
    cages = board.get("cages")
    rows, cols = len(items), len(items[0])
    for i in range(rows):
        for j in range(cols):
            for di, dj, name in ((0, 1, "RIGHT"), (1, 0, "BOTTOM")):
                a, b = (i, j), (i + di, j + dj)
                if b[0] >= rows or b[1] >= cols:
                    continue
                if items[a[0]][a[1]] not in PLAIN or items[b[0]][b[1]] not in PLAIN:
                    continue
                if cages and (cages[a[0]][a[1]] or cages[b[0]][b[1]]):
                    continue
                swapped = [row[:] for row in items]
                swapped[a[0]][a[1]], swapped[b[0]][b[1]] = swapped[b[0]][b[1]], swapped[a[0]][a[1]]
                if makes_run(swapped, *a) or makes_run(swapped, *b):
                    print(i, j, name)
                    return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
