#!/usr/bin/env python3
"""Writes a player's progress file (cookie.dat) for scripted runs: progress_file.py DIR OPENED [COINS].

Levels below OPENED count as won with three stars. The JSON record is wrapped as one string
object of the binary format the game reads."""
import json
import struct
import sys


def wrap(text: bytes) -> bytes:
    out = bytearray([0]) + struct.pack('<iiii', 1, -1, 1, 0)
    out += bytes([6]) + struct.pack('<i', 1)
    n = len(text)
    while True:
        group = n & 0x7F
        n >>= 7
        out.append(group | (0x80 if n else 0))
        if not n:
            break
    return bytes(out) + text + bytes([11])


def main():
    folder, opened = sys.argv[1], int(sys.argv[2])
    coins = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    record = {'player_coin': coins, 'opened_level': opened,
              'single_breaker': 0, 'row_breaker': 0, 'column_breaker': 0, 'rainbow_breaker': 0, 'oven_breaker': 0,
              'begin_five_moves': 0, 'begin_rainbow': 0, 'begin_bomb_breaker': 0,
              'level_statistics': [{'level_number': k, 'level_score': 1000 + 50 * k, 'level_star': 3}
                                   for k in range(1, opened)]}
    with open(folder + '/cookie.dat', 'wb') as f:
        f.write(wrap(json.dumps(record, separators=(',', ':')).encode()))


if __name__ == '__main__':
    main()
