#!/usr/bin/env python3
"""Draws the demo game's emoji sheet, src/ui/emoji/demo_emoji.png (committed beside this
script; run it again after a change): seven 16 x 16 cells in a row, a smile, a heart, a
star, then the four frames of a blinking face. Only the standard library."""

import math
import os
import struct
import zlib

CELL = 16
CELLS = 7
WIDTH, HEIGHT = CELL * CELLS, CELL

YELLOW = (255, 204, 0, 255)
RED = (220, 30, 60, 255)
BLUE = (40, 120, 230, 255)
DARK = (40, 30, 20, 255)
CLEAR = (0, 0, 0, 0)


def face(x, y, eyes_open):
    d = math.hypot(x - 7.5, y - 7.5)
    if d > 7.5:
        return CLEAR
    if eyes_open and (x, y) in ((5, 5), (10, 5), (5, 6), (10, 6)):
        return DARK
    if not eyes_open and y == 6 and x in (4, 5, 6, 9, 10, 11):
        return DARK
    if y == 11 and 5 <= x <= 10 or y == 10 and x in (4, 11):
        return DARK
    return YELLOW


def heart(x, y):
    u, v = (x - 7.5) / 7.0, (7.5 - y) / 7.0 + 0.25
    return RED if (u * u + v * v - 0.5) ** 3 - u * u * v ** 3 <= 0 else CLEAR


def star(x, y):
    u, v = x - 7.5, y - 7.5
    return BLUE if abs(u) + abs(v) <= 7.5 and (abs(u) <= 2.5 or abs(v) <= 2.5) else CLEAR


def pixel(px, py):
    cell, x = divmod(px, CELL)
    if cell == 0:
        return face(x, py, True)
    if cell == 1:
        return heart(x, py)
    if cell == 2:
        return star(x, py)
    return face(x, py, cell != 5)  # the third frame blinks


def png(width, height, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for x in range(width) for c in rgba(x, y)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "src", "ui", "emoji", "demo_emoji.png")
    with open(out, "wb") as f:
        f.write(png(WIDTH, HEIGHT, pixel))
