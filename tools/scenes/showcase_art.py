"""Sprites of the showcase scene: a jumping figure, a power-up, a game-over sign, a laser shot,
an eight-frame coin spin and a ten-frame explosion, drawn with the standard library only.

Each picture is drawn at four times its size and averaged down, so edges are smooth."""
import math
import os

from pictures import _png

SS = 4  # supersampling


class Art:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.W, self.H = w * SS, h * SS
        self.px = [[(0, 0, 0, 0)] * self.W for _ in range(self.H)]

    def _blend(self, x, y, c):
        r, g, b, a = c
        if a <= 0:
            return
        dr, dg, db, da = self.px[y][x]
        out_a = a + da * (1 - a)
        if out_a <= 0:
            return
        mix = lambda s, d: (s * a + d * da * (1 - a)) / out_a
        self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), out_a)

    def shape(self, inside, colour, box=None):
        """Fills the points (in picture units, 0..w, 0..h, y down) where inside(x, y) holds."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for py in range(max(0, int(y0 * SS)), min(self.H, int(math.ceil(y1 * SS)))):
            y = (py + 0.5) / SS
            for px in range(max(0, int(x0 * SS)), min(self.W, int(math.ceil(x1 * SS)))):
                x = (px + 0.5) / SS
                c = colour(x, y) if callable(colour) else colour
                if c is not None and inside(x, y):
                    self._blend(px, py, c)

    def circle(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                   (cx - r, cy - r, cx + r + 1, cy + r + 1))

    def ellipse(self, cx, cy, rx, ry, colour):
        if rx <= 0 or ry <= 0:
            return
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, colour,
                   (cx - rx, cy - ry, cx + rx + 1, cy + ry + 1))

    def rect(self, x0, y0, x1, y1, colour):
        self.shape(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour, (x0, y0, x1 + 1, y1 + 1))

    def line(self, ax, ay, bx, by, width, colour):
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy or 1

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
            return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2
        pad = width
        self.shape(inside, colour, (min(ax, bx) - pad, min(ay, by) - pad, max(ax, bx) + pad, max(ay, by) + pad))

    def polygon(self, points, colour):
        def inside(x, y):
            n, ok = len(points), False
            for i in range(n):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
                if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                    ok = not ok
            return ok
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(inside, colour, (min(xs), min(ys), max(xs) + 1, max(ys) + 1))

    def save(self, path):
        rows = []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        r, g, b, a = self.px[y * SS + sy][x * SS + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                a = acc[3] / (SS * SS)
                if acc[3] > 0:
                    row += [int(acc[0] / acc[3] * 255 + 0.5), int(acc[1] / acc[3] * 255 + 0.5),
                            int(acc[2] / acc[3] * 255 + 0.5), int(a * 255 + 0.5)]
                else:
                    row += [0, 0, 0, 0]
            rows.append(row)
        _png(path, self.w, self.h, rows)


def rgb(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


# A 5x7 pixel font for the sign's letters.
GLYPHS = {
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    " ": ["00000"] * 7,
}


def text(art, s, x, y, cell, colour):
    for i, ch in enumerate(s):
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    art.rect(x + (i * 6 + col) * cell, y + row * cell, x + (i * 6 + col + 1) * cell - 0.2,
                             y + (row + 1) * cell - 0.2, colour)


def figure(airborne):
    a = Art(64, 64)
    skin, shirt, trousers, shoe = rgb("#F2C8A0"), rgb("#2E86DE"), rgb("#34495E"), rgb("#222222")
    if airborne:
        a.line(24, 40, 16, 50, 6, trousers)
        a.line(40, 40, 48, 50, 6, trousers)
        a.circle(15, 52, 3.5, shoe)
        a.circle(49, 52, 3.5, shoe)
        a.line(23, 24, 12, 10, 5, shirt)
        a.line(41, 24, 52, 10, 5, shirt)
        a.circle(12, 9, 3, skin)
        a.circle(52, 9, 3, skin)
    else:
        a.line(27, 40, 26, 58, 6, trousers)
        a.line(37, 40, 38, 58, 6, trousers)
        a.ellipse(25, 60, 5, 2.5, shoe)
        a.ellipse(39, 60, 5, 2.5, shoe)
        a.line(23, 24, 19, 40, 5, shirt)
        a.line(41, 24, 45, 40, 5, shirt)
        a.circle(19, 41, 3, skin)
        a.circle(45, 41, 3, skin)
    a.rect(22, 21, 42, 42, shirt)
    a.circle(32, 13, 8.5, skin)
    a.rect(24, 4, 40, 9, rgb("#6B3E26"))
    a.circle(29, 13, 1.3, rgb("#1B1B1B"))
    a.circle(35, 13, 1.3, rgb("#1B1B1B"))
    return a


def star(cx, cy, r_out, r_in, n=5, turn=-math.pi / 2):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        ang = turn + i * math.pi / n
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return pts


def power_up(lit):
    a = Art(64, 64)
    if lit:
        for r, al in ((31, 0.15), (27, 0.25), (23, 0.4)):
            a.circle(32, 32, r, rgb("#FFF59D", al))
    a.circle(32, 32, 21, rgb("#8E44AD") if not lit else rgb("#C39BD3"))
    a.circle(32, 32, 17, rgb("#5B2C6F") if not lit else rgb("#F4ECF7"))
    a.polygon(star(32, 33, 14, 6), rgb("#F1C40F") if not lit else rgb("#FFD54F"))
    return a


def game_over_sign(falling):
    a = Art(128, 64)
    board = rgb("#C0392B") if not falling else rgb("#E74C3C")
    a.rect(4, 8, 124, 56, rgb("#1B1B1B"))
    a.rect(7, 11, 121, 53, board)
    text(a, "GAME", 34, 14, 2.2, rgb("#FFFFFF"))
    text(a, "OVER", 34, 34, 2.2, rgb("#FFFFFF"))
    if falling:
        for x in (14, 114):
            a.line(x, 2, x, 8, 3, rgb("#7F8C8D"))
    return a


def laser():
    a = Art(16, 48)
    a.ellipse(8, 24, 7, 23, rgb("#FF5252", 0.35))
    a.ellipse(8, 24, 4, 20, rgb("#FF8A80"))
    a.ellipse(8, 24, 2, 16, rgb("#FFFFFF"))
    return a


COIN_FRAMES = 8
EXPLOSION_FRAMES = 10


def coin(frame):
    a = Art(64, 64)
    w = abs(math.cos(frame * math.pi / COIN_FRAMES))
    rx = max(2.0, 26 * w)
    a.ellipse(32, 32, rx + 2, 28, rgb("#B7950B"))
    a.ellipse(32, 32, rx, 26, rgb("#F4D03F"))
    if w > 0.35:
        a.ellipse(32, 32, rx * 0.7, 18, rgb("#F7DC6F"))
        a.rect(32 - rx * 0.12, 20, 32 + rx * 0.12, 44, rgb("#B7950B"))
    a.ellipse(32 - rx * 0.4, 22, max(1.0, rx * 0.15), 4, rgb("#FFFFFF", 0.8))
    return a


def explosion(frame):
    a = Art(96, 96)
    t = frame / (EXPLOSION_FRAMES - 1)
    r = 8 + 38 * math.sqrt(t)
    fade = 1.0 - t * 0.85
    smoke = rgb("#7F8C8D", 0.55 * fade)
    if t > 0.3:
        for i in range(7):
            ang = i * 2 * math.pi / 7 + 0.4
            a.circle(48 + r * 0.55 * math.cos(ang), 48 + r * 0.55 * math.sin(ang), r * 0.45, smoke)
    a.circle(48, 48, r, rgb("#E67E22", 0.85 * fade))
    a.circle(48, 48, r * 0.72, rgb("#F39C12", 0.9 * fade))
    if t < 0.75:
        a.circle(48, 48, r * 0.45 * (1 - t), rgb("#FFF3B0", fade))
    for i in range(9):
        ang = i * 2 * math.pi / 9
        d = r * (1.05 + 0.25 * t)
        a.circle(48 + d * math.cos(ang), 48 + d * math.sin(ang), 2.5 * (1 - t) + 0.8, rgb("#D35400", fade))
    return a


def write_all(sprites_dir):
    """Writes every showcase sprite into sprites_dir; returns the names by effect."""
    made = {}

    def put(name, art):
        art.save(os.path.join(sprites_dir, name + ".png"))
        return name

    made["player"] = [put("fx_player_stand", figure(False)), put("fx_player_jump", figure(True))]
    made["powerUp"] = [put("fx_powerup", power_up(False)), put("fx_powerup_lit", power_up(True))]
    made["gameOver"] = [put("fx_gameover", game_over_sign(False)), put("fx_gameover_falling", game_over_sign(True))]
    made["laser"] = put("fx_laser", laser())
    made["coin"] = [put("fx_coin_%d" % i, coin(i)) for i in range(COIN_FRAMES)]
    made["explosion"] = [put("fx_explosion_%d" % i, explosion(i)) for i in range(EXPLOSION_FRAMES)]
    return made
