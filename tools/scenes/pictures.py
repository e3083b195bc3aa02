"""Objective pictures: a small map of each level (streets, the start, the car and the bay) written
as PNG with nothing but the standard library."""
import struct
import zlib
import levels as L

SIZE = 256
SCALE = SIZE / 100.0  # the town spans -50..50


def _png(path, w, h, rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def _hex(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)] + [255]


class Canvas:
    def __init__(self, color):
        self.px = [[list(_hex(color)) for _ in range(SIZE)] for _ in range(SIZE)]

    def rect(self, x0, z0, x1, z1, color):
        # world x to the right, world z up the picture
        c = _hex(color)
        for py in range(SIZE):
            z = 50 - (py + 0.5) / SCALE
            if not (min(z0, z1) <= z <= max(z0, z1)):
                continue
            for px in range(SIZE):
                x = (px + 0.5) / SCALE - 50
                if min(x0, x1) <= x <= max(x0, x1):
                    self.px[py][px] = list(c)

    def dot(self, x, z, r, color):
        self.rect(x - r, z - r, x + r, z + r, color)

    def path(self, points, color, r=0.8):
        for (ax, az), (bx, bz) in zip(points, points[1:]):
            n = int(max(abs(bx - ax), abs(bz - az)) * 2) + 1
            for i in range(n + 1):
                t = i / n
                self.dot(ax + (bx - ax) * t, az + (bz - az) * t, r, color)

    def save(self, path):
        _png(path, SIZE, SIZE, [sum(row, []) for row in self.px])


def objective_picture(lv, path):
    c = Canvas("#6FAF5A")
    c.rect(-L.ROAD_HALF - L.WALK, -50, L.ROAD_HALF + L.WALK, 50, "#A7ABB2")
    c.rect(-50, L.CROSS_Z - L.ROAD_HALF - L.WALK, 50, L.CROSS_Z + L.ROAD_HALF + L.WALK, "#A7ABB2")
    c.rect(-L.ROAD_HALF, -50, L.ROAD_HALF, 50, "#3C4047")
    c.rect(-50, L.CROSS_Z - L.ROAD_HALF, 50, L.CROSS_Z + L.ROAD_HALF, "#3C4047")
    c.path(lv["walk"], "#2E86DE", 0.6)
    c.path(lv["drive"], "#FFFFFF", 0.6)
    bx, bz, yaw = lv["bay"]
    if yaw in (90.0, 270.0):
        c.rect(bx - 2.7, bz - 1.3, bx + 2.7, bz + 1.3, "#F5D33D")
    else:
        c.rect(bx - 1.3, bz - 2.7, bx + 1.3, bz + 2.7, "#F5D33D")
    if lv["complete"]:
        c.dot(lv["complete"][0], lv["complete"][1], 2.0, "#34B36A")
    cx, cz, _ = lv["car"]
    c.rect(cx - 0.9, cz - 2.1, cx + 0.9, cz + 2.1, "#D8412F")
    c.dot(lv["start"][0], lv["start"][1], 1.2, "#2E86DE")
    c.save(path)
