"""Textures of our own for surfaces whose texture scrolls (OffsetMaterial moves them along v):
harbour and sea water with bands of ripples across the flow, and an advert screen that shows a
column of adverts rolling down. Both tile along v, so the scroll never shows a seam."""
import math
import os

from pictures import _png

# A 5 x 7 pixel font for the adverts' words.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "2": ["01110", "10001", "00001", "00110", "01000", "10000", "11111"],
    "0": ["01110", "10011", "10101", "10101", "10101", "11001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "%": ["11001", "11010", "00010", "00100", "01000", "01011", "10011"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


class Image:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[list(colour) for _ in range(w)] for _ in range(h)]

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = list(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = list(colour)

    def text(self, s, cx, y, cell, colour):
        """Writes s centred on column cx, its top at row y, each font pixel cell x cell."""
        width = len(s) * 6 * cell - cell
        x = cx - width // 2
        for ch in s:
            for gy, row in enumerate(GLYPHS[ch]):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + gx * cell, y + gy * cell, x + (gx + 1) * cell, y + (gy + 1) * cell, colour)
            x += 6 * cell

    def save(self, path):
        _png(path, self.w, self.h, [[c for p in row for c in p] for row in self.px])


def water(size=128):
    """Deep blue with light crests in bands across v (the flow), broken up along u so the bands
    read as ripples. Every wave repeats a whole number of times across the tile."""
    img = Image(size, size, (46, 111, 168, 255))
    for y in range(size):
        v = y / size
        for x in range(size):
            u = x / size
            swell = math.sin(2 * math.pi * (3 * v + 0.15 * math.sin(2 * math.pi * 2 * u)))
            chop = math.sin(2 * math.pi * (7 * v + 2 * u)) * math.sin(2 * math.pi * (5 * v - 3 * u))
            h = 0.6 * swell + 0.4 * chop
            shade = 0.78 + 0.22 * h
            crest = max(0.0, h - 0.72) / 0.28  # foam on the highest crests
            r = 38 * shade + crest * 170
            g = 100 * shade + crest * 130
            b = 160 * shade + crest * 80
            img.px[y][x] = [min(255, int(r)), min(255, int(g)), min(255, int(b)), 255]
    return img


ADVERTS = [  # background, accent, lines
    ((232, 67, 67, 255), (255, 236, 120, 255), ["PARK", "SMART"]),
    ((36, 92, 168, 255), (255, 255, 255, 255), ["CAR WASH", "OPEN 24"]),
    ((40, 150, 90, 255), (255, 255, 255, 255), ["KERBSIDE", "TYRES"]),
    ((250, 190, 40, 255), (40, 40, 40, 255), ["SALE", "20% OFF!"]),
]


def advert_screen(w=128, panel=96):
    """Four adverts stacked in a column, each `panel` pixels tall with a dark rule between them;
    the screen shows the whole column, so the adverts roll down through it."""
    img = Image(w, panel * len(ADVERTS), (20, 20, 24, 255))
    for i, (back, accent, lines) in enumerate(ADVERTS):
        top = i * panel
        img.rect(0, top + 3, w, top + panel - 3, back)
        img.rect(6, top + 9, w - 6, top + 12, accent)
        img.rect(6, top + panel - 12, w - 6, top + panel - 9, accent)
        for k, line in enumerate(lines):
            cell = 3 if len(line) <= 6 else 2
            img.text(line, w // 2, top + 22 + k * 30, cell, accent if k == 0 else (255, 255, 255, 255))
    return img


def write_all(textures_dir):
    os.makedirs(textures_dir, exist_ok=True)
    water().save(os.path.join(textures_dir, "water.png"))
    advert_screen().save(os.path.join(textures_dir, "advert_screen.png"))
