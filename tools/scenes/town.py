"""Pieces the ten places are built from: ground, roads, kerbs, walls, buildings, parked cars,
ramps and decks, water, trees and street lights. Every solid piece has a collider, and every
place is closed by walls or buildings on all sides."""
from scenelib import Obj
from visuals import COLORS, box, marker, mesh, cylinder, marking


def ground(parent, size, color):
    g = Obj("Ground", pos=[0, -0.5, 0], scale=[size[0], 1, size[1]], parent=parent)
    mesh(g, "Box", color, material="grass", shadows=False)
    g.comp("BoxCollider")
    return g


def road(parent, name, x0, z0, x1, z1, color=None, y=0.005):
    """A flat strip between two corners (no collider: it lies on the ground)."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    box(parent, name, [cx, y, cz], [abs(x1 - x0), 0.01, abs(z1 - z0)], color or COLORS["road"], collider=False,
        material="asphalt", shadows=False)
    marker(parent, "Map " + name, [cx, 0.2, cz], [abs(x1 - x0), abs(z1 - z0)], color or COLORS["road"])


def dashes(parent, x0, z0, x1, z1, step=6.0):
    """A dashed centre line from one point to another, along x or along z."""
    along_z = abs(z1 - z0) >= abs(x1 - x0)
    n = int(abs((z1 - z0) if along_z else (x1 - x0)) // step)
    for i in range(n):
        t = (i + 0.5) / n
        x, z = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
        marking(parent, "Line", [x, z], [0.15, 3] if along_z else [3, 0.15])  # painted on


def sidewalk(parent, x0, z0, x1, z1, color=None):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    box(parent, "Sidewalk", [cx, 0.075, cz], [abs(x1 - x0), 0.15, abs(z1 - z0)], color or COLORS["walk"],
        material="paving", shadows=False)


def wall(parent, name, x0, z0, x1, z1, height=2.0, color=None, y0=0.0):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    return box(parent, name, [cx, y0 + height / 2, cz], [max(abs(x1 - x0), 0.4), height, max(abs(z1 - z0), 0.4)],
               color or COLORS["barrier"], material="concrete")


def enclose(parent, half_x, half_z, height=2.5, color=None):
    """Walls all round the place: nothing that drives or walks can leave it."""
    hx, hz = half_x, half_z
    wall(parent, "Boundary North", -hx, hz, hx, hz + 0.6, height, color)
    wall(parent, "Boundary South", -hx, -hz - 0.6, hx, -hz, height, color)
    wall(parent, "Boundary East", hx, -hz, hx + 0.6, hz, height, color)
    wall(parent, "Boundary West", -hx - 0.6, -hz, -hx, hz, height, color)


def building(parent, x, z, w, d, h, color, roof=True):
    b = box(parent, "Building", [x, h / 2, z], [w, h, d], color, material="facade")
    if roof:
        box(b, "Roof", [0, 0.5 + 0.02, 0], [1.02, 0.04, 1.02], COLORS["roof"], collider=False, material="roof")
    return b


def row_of_buildings(parent, x0, x1, z, depth, palette, seed, along="x", heights=(6, 14)):
    """Buildings side by side from x0 to x1 (or z0 to z1 with along="z"), centred on z (or x)."""
    k = seed
    pos = x0
    while pos < x1 - 3:
        width = min(7 + (k % 3) * 2, x1 - pos)
        h = heights[0] + (k * 7) % max(1, heights[1] - heights[0])
        c = pos + width / 2
        if along == "x":
            building(parent, c, z, width - 0.6, depth, h, palette[k % len(palette)])
        else:
            building(parent, z, c, depth, width - 0.6, h, palette[k % len(palette)])
        pos += width
        k += 1


# The car models parked cars take in turn: the two that fit a parking space's 4.2 m (the
# hatchback and the saloon, indices into the game's car models).
PARKED_MODELS = (0, 1)


def parked_car(parent, name, x, z, yaw, color, index=0):
    """A car that stands where it is: solid, and a contact with it is a hit. Drawn as one of
    the game's car models in its own paint."""
    car = Obj(name, pos=[x, 0.75, z], rot=[0, yaw, 0], parent=parent)
    car.comp("CarBody", model=PARKED_MODELS[index % len(PARKED_MODELS)], paint=color)
    car.comp("BoxCollider", size=[1.8, 1.5, 4.2])
    return car


def ramp(parent, name, x, z0, z1, width, rise, color):
    """A straight ramp along +z from the ground at z0 up to `rise` at z1, with low side walls."""
    import math
    run = z1 - z0
    length = math.hypot(run, rise)
    angle = -math.degrees(math.atan2(rise, run))
    r = Obj(name, pos=[x, rise / 2 - 0.1, (z0 + z1) / 2], rot=[angle, 0, 0], scale=[width, 0.2, length + 0.4],
            parent=parent)
    mesh(r, "Box", color)
    r.comp("BoxCollider")
    for side in (-1, 1):
        s = Obj(name + " Side", pos=[x + side * (width / 2 + 0.2), rise / 2 + 0.5, (z0 + z1) / 2], rot=[angle, 0, 0],
                scale=[0.4, 1.2, length], parent=parent)
        mesh(s, "Box", COLORS["barrier"])
        s.comp("BoxCollider")
    return r


def deck(parent, name, x0, z0, x1, z1, height, color, open_side="south", opening=(0, 0)):
    """A raised floor with parapets on every edge except the gap where its ramp arrives."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    d = Obj(name, pos=[cx, height - 0.1, cz], scale=[x1 - x0, 0.2, z1 - z0], parent=parent)
    mesh(d, "Box", color)
    d.comp("BoxCollider")
    y = height
    wall(parent, name + " Parapet N", x0, z1 - 0.4, x1, z1, 1.1, COLORS["barrier"], y0=y)
    wall(parent, name + " Parapet E", x1 - 0.4, z0, x1, z1, 1.1, COLORS["barrier"], y0=y)
    wall(parent, name + " Parapet W", x0, z0, x0 + 0.4, z1, 1.1, COLORS["barrier"], y0=y)
    g0, g1 = opening
    if g0 > x0:
        wall(parent, name + " Parapet S1", x0, z0, g0, z0 + 0.4, 1.1, COLORS["barrier"], y0=y)
    if g1 < x1:
        wall(parent, name + " Parapet S2", g1, z0, x1, z0 + 0.4, 1.1, COLORS["barrier"], y0=y)
    # Pillars under it.
    for px in (x0 + 1, x1 - 1):
        for pz in (z0 + 2, cz, z1 - 2):
            box(parent, "Pillar", [px, height / 2 - 0.1, pz], [0.6, height - 0.2, 0.6], "#9AA0A6")
    return d


def water(parent, x0, z0, x1, z1):
    """Open water whose ripples drift along z (5 m a tile, scrolled by OffsetMaterial)."""
    w = Obj("Water", pos=[(x0 + x1) / 2, -0.3, (z0 + z1) / 2], scale=[abs(x1 - x0), 0.02, abs(z1 - z0)],
            parent=parent)
    w.comp("MeshRenderer", mesh="Box", color="#FFFFFF", texture="water", uvMode="Ground", textureScale=[0.2, 0.2],
           castShadows=False)
    w.comp("OffsetMaterial")
    return w


def tree(parent, x, z, trunk="#7A5230", crown="#3F8F3F"):
    cylinder(parent, "Trunk", [x, 1.5, z], 0.2, 3.0, trunk)
    c = Obj("Crown", pos=[x, 3.6, z], scale=[2.2, 2.2, 2.2], parent=parent)
    mesh(c, "Sphere", crown)


def lamp(parent, x, z, lit=False, color="#FFD98A"):
    cylinder(parent, "Lamp Post", [x, 2.0, z], 0.08, 4.0, "#555B66")
    head = Obj("Lamp", pos=[x, 4.1, z], scale=[0.5, 0.2, 0.5], parent=parent)
    mesh(head, "Box", color if lit else "#DDDDDD", unlit=lit)
    if lit:
        light = Obj("Lamp Light", pos=[x, 3.9, z], parent=parent)
        light.comp("Light", lightType="Point", color=color, intensity=1.6, range=14.0, halo=1.6)


def cone(parent, name, x, z):
    c = Obj(name, pos=[x, 0.4, z], parent=parent)
    mesh(Obj("Base", pos=[0, -0.38, 0], scale=[0.6, 0.04, 0.6], parent=c), "Box", COLORS["cone"])
    mesh(Obj("Top", scale=[0.35, 0.4, 0.35], parent=c), "Cylinder", COLORS["cone"])
    c.comp("BoxCollider", size=[0.5, 0.8, 0.5])
    return c


def crate(parent, name, x, z, size=(2.4, 2.6, 6.0), yaw=0, color="#B5533C"):
    """A shipping container or a stack of crates: a solid block."""
    return box(parent, name, [x, size[1] / 2, z], list(size), color, rot=[0, yaw, 0])
