# The item store's hats, worn on the humanoid's head: a cap, a beanie, a cowboy hat, a hard hat
# and a top hat. Each hat is a few objects named "<Hat> <Part>" (one material each, so the
# scene paints each part in its own colour), in metres about the hat's origin, which the
# scenes put 1.83 m up the humanoid (0.13 m under the top of its hair), facing +z.
# Writes assets/models/items/hats.glb and manifest.json.
#   blender -b --python tools/art/items.py -- <output folder>
import json
import math
import os
import sys

import bmesh
import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import b  # noqa: E402


def lathe(profile, segments=16, depth=1.0, lift=None, closed=True):
    """A surface turned about the y axis from a profile [(radius, height), ...] bottom to top;
    `depth` scales it front to back, `lift(angle)` raises a ring's points by its radius (a brim
    turned up at the sides). A radius of 0 closes the surface at that end."""
    def build(bm):
        rings = []
        for r, y in profile:
            ring = []
            for s in range(segments if r > 0 else 1):
                a = 2 * math.pi * s / segments
                up = lift(a) * r if lift else 0.0
                ring.append(bm.verts.new(b(r * math.cos(a), y + up, r * depth * math.sin(a))))
            rings.append(ring)
        for lo, hi in zip(rings, rings[1:]):
            if len(lo) == 1 and len(hi) == 1:
                continue
            if len(lo) == 1:
                for s in range(segments):
                    bm.faces.new([lo[0], hi[(s + 1) % segments], hi[s]])
            elif len(hi) == 1:
                for s in range(segments):
                    bm.faces.new([lo[s], lo[(s + 1) % segments], hi[0]])
            else:
                for s in range(segments):
                    t = (s + 1) % segments
                    bm.faces.new([lo[s], lo[t], hi[t], hi[s]])
        if closed:
            for ring in (rings[0], rings[-1]):
                if len(ring) > 2:
                    bm.faces.new(ring if ring is rings[-1] else list(reversed(ring)))
    return build


def dome(rx, ry, y0, rings=5, cut=0.0):
    """A half ellipsoid standing on y0 (`cut` > 0 starts it below the equator)."""
    profile = []
    for i in range(rings + 1):
        t = -cut + (math.pi / 2 + cut) * i / rings
        profile.append((rx * math.cos(t) if i < rings else 0.0, y0 + ry * math.sin(t)))
    return profile


HATS = {
    "Cap": [
        ("Crown", "#E2493B", lathe(dome(0.142, 0.125, -0.005), depth=1.06)),
        ("Peak", "#E2493B", None),
        ("Button", "#FFFFFF", lathe([(0.018, 0.115), (0.016, 0.128), (0, 0.13)], segments=8)),
    ],
    "Beanie": [
        ("Crown", "#34B36A", lathe(dome(0.148, 0.16, -0.0), depth=1.04)),
        ("Band", "#2A8C52", lathe([(0.152, -0.045), (0.156, 0.0), (0.153, 0.035)], depth=1.04)),
        ("Bobble", "#FFFFFF", lathe(dome(0.05, 0.05, 0.185, rings=4, cut=math.pi / 2), segments=10)),
    ],
    "Cowboy Hat": [
        ("Brim", "#8B5A2B", lathe([(0.0, 0.0), (0.16, 0.0), (0.31, 0.0), (0.32, 0.012)], segments=20,
                                  depth=1.15, lift=lambda a: 0.28 * abs(math.cos(a)) ** 3)),
        ("Crown", "#8B5A2B", lathe([(0.15, 0.0), (0.145, 0.12), (0.13, 0.185), (0.06, 0.17), (0, 0.175)],
                                   depth=1.12)),
        ("Band", "#3B2412", lathe([(0.152, 0.012), (0.15, 0.045)], depth=1.12)),
    ],
    "Hard Hat": [
        ("Shell", "#F5D33D", lathe(dome(0.165, 0.16, -0.01), depth=1.12)),
        ("Rim", "#F5D33D", lathe([(0.0, -0.02), (0.2, -0.02), (0.205, -0.005)], segments=20, depth=1.15)),
        ("Ridge", "#E0BC22", None),
    ],
    "Top Hat": [
        ("Brim", "#1E1F22", lathe([(0.0, 0.0), (0.22, 0.0), (0.225, 0.015)], segments=20, depth=1.1,
                                  lift=lambda a: 0.08 * abs(math.cos(a)) ** 2)),
        ("Crown", "#1E1F22", lathe([(0.138, 0.0), (0.132, 0.16), (0.142, 0.3), (0, 0.3)], depth=1.1)),
        ("Band", "#B03A48", lathe([(0.14, 0.012), (0.136, 0.06)], depth=1.1)),
    ],
}


def peak(bm):
    """The cap's peak: a curved plate reaching forward from the front of the crown."""
    rows = []
    for i, z in enumerate((0.1, 0.18, 0.25)):
        half = 0.13 - 0.03 * i
        row = []
        for s in range(5):
            x = -half + 2 * half * s / 4
            row.append((x, -0.005 - 0.012 * i - 0.03 * (x / 0.13) ** 2, z))
        rows.append(row)
    top = [[bm.verts.new(b(*p)) for p in row] for row in rows]
    bottom = [[bm.verts.new(b(x, y - 0.012, z)) for x, y, z in row] for row in rows]
    for r in range(2):
        for s in range(4):
            bm.faces.new([top[r][s], top[r][s + 1], top[r + 1][s + 1], top[r + 1][s]])
            bm.faces.new([bottom[r][s], bottom[r + 1][s], bottom[r + 1][s + 1], bottom[r][s + 1]])
    for r in range(2):
        for s in (0, 4):
            bm.faces.new([top[r][s], top[r + 1][s], bottom[r + 1][s], bottom[r][s]])
    for s in range(4):
        bm.faces.new([top[2][s], top[2][s + 1], bottom[2][s + 1], bottom[2][s]])
        bm.faces.new([top[0][s], bottom[0][s], bottom[0][s + 1], top[0][s + 1]])


SPECIAL = {("Cap", "Peak"): peak, ("Hard Hat", "Ridge"): common.box(0, 0.15, 0.0, 0.05, 0.04, 0.3)}


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..", "..", "assets",
                                            "models", "items")
    os.makedirs(out, exist_ok=True)
    common.reset()
    manifest = {"file": "items/hats.glb", "hats": {}}
    for hat, parts in HATS.items():
        manifest["hats"][hat] = []
        for part, colour, build in parts:
            name = hat + " " + part
            mat = common.material(name, int(colour[1:], 16))
            common.mesh_object(name, build or SPECIAL[(hat, part)], mat)
            manifest["hats"][hat].append({"node": name, "color": colour})
    common.export(os.path.join(out, "hats.glb"), animations=False)
    with open(os.path.join(out, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


main()
