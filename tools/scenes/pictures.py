"""Objective pictures: a small map of each level (streets, the start, the car and the bay) written
as PNG with nothing but the standard library."""
import struct
import zlib
import levels as L

SIZE = 256
HALF = 56.0  # every place fits in -56..56
SCALE = SIZE / (2 * HALF)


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
            z = HALF - (py + 0.5) / SCALE
            if not (min(z0, z1) <= z <= max(z0, z1)):
                continue
            for px in range(SIZE):
                x = (px + 0.5) / SCALE - HALF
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
    c = Canvas("#2D3436")
    (x0, z0), (x1, z1) = lv["bounds"]
    c.rect(x0, z0, x1, z1, "#A7ABB2")
    for (x, z, yaw, _) in lv["parked"]:
        w, l = (2.1, 0.9) if yaw in (90, 270) else (0.9, 2.1)
        c.rect(x - w, z - l, x + w, z + l, "#5F6670")
    c.path(lv["walk"], "#2E86DE", 0.7)
    c.path([(x, z) for x, z, _ in lv["drive"]], "#FFFFFF", 0.7)
    b = lv["bay"]
    hw, hl = b["width"] / 2, b["length"] / 2
    if b["yaw"] in (90, 270):
        hw, hl = hl, hw
    c.rect(b["x"] - hw, b["z"] - hl, b["x"] + hw, b["z"] + hl, "#F5D33D")
    if lv["complete"]:
        c.dot(lv["complete"][0], lv["complete"][1], 2.0, "#34B36A")
    cx, cz, _ = lv["car"]
    c.rect(cx - 0.9, cz - 2.1, cx + 0.9, cz + 2.1, "#D8412F")
    c.dot(lv["start"][0], lv["start"][1], 1.2, "#2E86DE")
    c.save(path)
