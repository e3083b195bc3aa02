#!/usr/bin/env python3
"""Draws Kerbside's app icons: a car parked in a marked bay under a parking sign, in the game's
colours. Standard library only (PNG written with zlib and struct).

    tools/icons/make_icons.py [OUT_DIR]     (default: web/site/icons)

Writes icon-192.png and icon-512.png (rounded square, transparent corners) and
icon-maskable-512.png (full-bleed background, the drawing inside the central safe circle), and
the same drawing as the game's logo, assets/sprites/logo.png, which the splash screen shows.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
NIGHT = (26, 33, 43)       # the menus' background
ASPHALT = (38, 47, 59)
ORANGE = (245, 166, 35)    # title bars, bay markings
GREEN = (52, 179, 107)     # the car (the game's go colour)
BLUE = (47, 110, 200)      # parking sign
WHITE = (240, 244, 248)
GLASS = (22, 28, 36)
TYRE = (12, 15, 20)


def box(px, py, x0, y0, x1, y1, r=0.0):
    """Signed distance to a rounded box (negative inside), in the drawing's units."""
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


# Shapes from back to front: colour and distance function over the unit square (y down).
SHAPES = [
    (ASPHALT, lambda x, y: box(x, y, 0.10, 0.42, 0.90, 0.94, 0.05)),
    # the bay: two side lines and the kerb line
    (ORANGE, lambda x, y: box(x, y, 0.20, 0.46, 0.25, 0.90, 0.01)),
    (ORANGE, lambda x, y: box(x, y, 0.75, 0.46, 0.80, 0.90, 0.01)),
    (ORANGE, lambda x, y: box(x, y, 0.20, 0.85, 0.80, 0.90, 0.01)),
    # the car from above: tyres, body, windscreen, rear window
    (TYRE, lambda x, y: min(box(x, y, 0.31, 0.53, 0.69, 0.60, 0.02), box(x, y, 0.31, 0.72, 0.69, 0.79, 0.02))),
    (GREEN, lambda x, y: box(x, y, 0.34, 0.47, 0.66, 0.83, 0.07)),
    (GLASS, lambda x, y: box(x, y, 0.38, 0.56, 0.62, 0.63, 0.025)),
    (GLASS, lambda x, y: box(x, y, 0.39, 0.74, 0.61, 0.78, 0.02)),
    # the parking sign with its letter
    (BLUE, lambda x, y: box(x, y, 0.33, 0.06, 0.67, 0.38, 0.06)),
    (WHITE, lambda x, y: min(box(x, y, 0.43, 0.11, 0.48, 0.33, 0.006),
                             max(box(x, y, 0.43, 0.11, 0.60, 0.25, 0.07), -box(x, y, 0.48, 0.155, 0.55, 0.205, 0.025)))),
]


def draw(size, maskable):
    scale = 0.72 if maskable else 0.86  # maskable: keep inside the central 80 % circle
    px = 1.0 / (size * scale)           # one pixel in the drawing's units
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            u, v = (i + 0.5) / size, (j + 0.5) / size
            # the background: full bleed when maskable, else a rounded square
            a = 1.0 if maskable else min(max(0.5 - box(u, v, 0.0, 0.0, 1.0, 1.0, 0.19) * size, 0.0), 1.0)
            col = list(NIGHT)
            x, y = (u - 0.5) / scale + 0.5, (v - 0.5) / scale + 0.5
            for colour, dist in SHAPES:
                cover = min(max(0.5 - dist(x, y) / px, 0.0), 1.0)
                if cover > 0.0:
                    col = [c + (s - c) * cover for c, s in zip(col, colour)]
            row += bytes((round(col[0]), round(col[1]), round(col[2]), round(a * 255)))
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "web", "site", "icons")
    os.makedirs(out, exist_ok=True)
    for name, size, maskable in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(draw(size, maskable), size))
        print("wrote", os.path.join(out, name))
    logo = os.path.join(HERE, "..", "..", "assets", "sprites", "logo.png")
    with open(logo, "wb") as f:
        f.write(png(draw(256, False), 256))
    print("wrote", logo)


if __name__ == "__main__":
    main()
