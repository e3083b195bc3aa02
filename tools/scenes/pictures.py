"""Objective pictures: a small map of each level (streets, the start, the car and the bay) written
as PNG with nothing but the standard library."""
import struct
import zlib
import levels as L

SIZE = 224  # the objective dialog shows it at this size, clear of its button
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


# ---- interface icons: drawn from distance functions, four samples a pixel ---------------------
import math


def _icon(path, size, shade):
    """shade(x, y) -> (r, g, b, a) 0..255 or None, with x, y in -1..1 (y down)."""
    rows = []
    offs = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for ox, oy in offs:
                c = shade((px + ox) / size * 2 - 1, (py + oy) / size * 2 - 1)
                if c:
                    a = c[3] / 255.0
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            a = acc[3] / 4.0
            if a > 0:
                row += [int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(a * 255)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    _png(path, size, size, rows)


def _rgba(c, alpha=255):
    return tuple(_hex(c)[:3]) + (alpha,)


def _box(x, y, cx, cy, hw, hh, r=0.0):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def _segment(x, y, ax, ay, bx, by):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t)


def lock_icon(path):
    gold, dark = _rgba("#F5C542"), _rgba("#6B4E16")

    def shade(x, y):
        if _box(x, y, 0, 0.3, 0.6, 0.45, 0.12) < 0:
            if math.hypot(x, y - 0.18) < 0.12 or _box(x, y, 0, 0.38, 0.05, 0.18) < 0:
                return dark
            return gold
        ring = abs(math.hypot(x, y + 0.2) - 0.38)
        if ring < 0.1 and y < -0.1:
            return gold
        if ring < 0.1 and y < 0.0 and abs(x) > 0.28:
            return gold
        return None
    _icon(path, 64, shade)


def tick_icon(path):
    green, white = _rgba("#34B36A"), _rgba("#FFFFFF")

    def shade(x, y):
        if math.hypot(x, y) > 0.95:
            return None
        d = min(_segment(x, y, -0.45, 0.02, -0.12, 0.38), _segment(x, y, -0.12, 0.38, 0.5, -0.35))
        return white if d < 0.12 else green
    _icon(path, 64, shade)


def star_icon(path, fill, edge):
    """A five-pointed star: the earned one gold, the one still to earn a dark outline."""
    outer, inner = 0.95, 0.42
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        pts.append((r * math.cos(a), r * math.sin(a) + 0.06))

    def inside(x, y):
        c = False
        for i in range(10):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % 10]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                c = not c
        return c

    def shade(x, y):
        if not inside(x, y):
            return None
        d = min(_segment(x, y, *pts[i], *pts[(i + 1) % 10]) for i in range(10))
        return edge if d < 0.09 else fill
    _icon(path, 64, shade)


def wheel_icon(path):
    rim, hub, mark = _rgba("#1E242C", 235), _rgba("#3A4350", 235), _rgba("#F5A623")

    def shade(u, v):
        r = math.hypot(u, v)
        if r > 0.97:
            return None
        if r > 0.78:
            return mark if abs(u) < 0.1 and v < 0 else rim
        if r < 0.22:
            return hub
        if abs(v) < 0.09 and abs(u) > 0.1:  # the two side spokes
            return hub
        if abs(u) < 0.09 and v > 0.1:  # the lower spoke
            return hub
        return None
    _icon(path, 160, shade)


def pedal_icon(path, color):
    body, rib = _rgba(color, 235), _rgba("#0D131B", 150)

    def shade(x, y):
        if _box(x, y, 0, 0, 0.62, 0.92, 0.18) >= 0:
            return None
        if abs(x) < 0.45 and abs(y) < 0.75 and (int((y + 1) * 6) % 2 == 0):
            return rib
        return body
    _icon(path, 96, shade)


def stick_base_icon(path):
    ring, inner = _rgba("#FFFFFF", 120), _rgba("#FFFFFF", 40)

    def shade(x, y):
        r = math.hypot(x, y)
        if r > 0.97:
            return None
        return ring if r > 0.88 else inner
    _icon(path, 160, shade)


def stick_knob_icon(path):
    knob, edge = _rgba("#E8ECF2", 230), _rgba("#9AA6B8", 230)

    def shade(x, y):
        r = math.hypot(x, y)
        if r > 0.95:
            return None
        return edge if r > 0.8 else knob
    _icon(path, 96, shade)


def arrow_icon(path):
    """Points up (v < 0 is up): the HUD turns it towards an objective off the screen."""
    fill, edge = _rgba("#F5D33D", 240), _rgba("#1E242C", 240)

    def shade(x, y):
        # A head from the tip at y = -0.9 down to y = 0.2, then a stem.
        inside_head = -0.9 <= y <= 0.2 and abs(x) <= (y + 0.9) * 0.75
        inside_stem = 0.2 <= y <= 0.85 and abs(x) <= 0.22
        if not (inside_head or inside_stem):
            return None
        near_edge = (inside_head and (abs(x) > (y + 0.9) * 0.75 - 0.12 or y > 0.1 and abs(x) > 0.22)) or \
                    (inside_stem and (abs(x) > 0.12 or y > 0.75))
        return edge if near_edge else fill
    _icon(path, 96, shade)


def interface_pictures(folder):
    import os
    lock_icon(os.path.join(folder, "icon_lock.png"))
    tick_icon(os.path.join(folder, "icon_tick.png"))
    star_icon(os.path.join(folder, "icon_star.png"), _rgba("#F5C542"), _rgba("#B8860B"))
    star_icon(os.path.join(folder, "icon_star_empty.png"), _rgba("#2A3646"), _rgba("#5C6B80"))
    wheel_icon(os.path.join(folder, "wheel.png"))  # the interface turns it as it is dragged
    pedal_icon(os.path.join(folder, "pedal_gas.png"), "#34B36A")
    pedal_icon(os.path.join(folder, "pedal_brake.png"), "#E2493B")
    stick_base_icon(os.path.join(folder, "stick_base.png"))
    stick_knob_icon(os.path.join(folder, "stick_knob.png"))
    arrow_icon(os.path.join(folder, "arrow.png"))
