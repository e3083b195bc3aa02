"""The shared town block: ground, streets, sidewalks with kerbs, road markings and buildings."""
from scenelib import Obj
from visuals import COLORS, box, marker, mesh, cylinder
import levels as L


def build_town():
    town = Obj("Town")
    ground = Obj("Ground", pos=[0, -0.5, 0], scale=[160, 1, 160], parent=town)
    mesh(ground, "Box", COLORS["grass"])
    ground.comp("BoxCollider")
    half = L.ROAD_HALF
    # Streets: the main street north-south and the cross street east-west, a hair above the grass.
    box(town, "Main Street", [0, 0.005, 0], [2 * half, 0.01, 100], COLORS["road"], collider=False)
    box(town, "Cross Street", [0, 0.006, L.CROSS_Z], [100, 0.01, 2 * half], COLORS["road"], collider=False)
    marker(town, "Map Main Street", [0, 0.2, 0], [2 * half, 100], COLORS["road"])
    marker(town, "Map Cross Street", [0, 0.21, L.CROSS_Z], [100, 2 * half], COLORS["road"])
    # Centre lines, dashed.
    for z in range(-46, 50, 6):
        if abs(z - L.CROSS_Z) > 6:
            box(town, "Line", [0, 0.012, z], [0.2, 0.01, 3], COLORS["line"], collider=False)
    for x in range(-46, 50, 6):
        if abs(x) > 6:
            box(town, "Line", [x, 0.012, L.CROSS_Z], [3, 0.01, 0.2], COLORS["line"], collider=False)
    # Sidewalks: raised slabs beside the streets, split at the junction.
    w = L.WALK
    kerb = 0.15
    cz = L.CROSS_Z
    for side in (-1, 1):
        x = side * (half + w / 2)
        box(town, "Sidewalk", [x, kerb / 2, (-50 + cz - half) / 2], [w, kerb, (cz - half) + 50], COLORS["walk"])
        box(town, "Sidewalk", [x, kerb / 2, (50 + cz + half) / 2], [w, kerb, 50 - (cz + half)], COLORS["walk"])
        z = cz + side * (half + w / 2)
        box(town, "Sidewalk", [(-50 - half) / 2, kerb / 2, z], [50 - half - w, kerb, w], COLORS["walk"])
        box(town, "Sidewalk", [(50 + half) / 2, kerb / 2, z], [50 - half - w, kerb, w], COLORS["walk"])
    # Buildings in the four blocks, set back behind the sidewalks.
    palette = COLORS["buildings"]
    k = 0
    for sx in (-1, 1):
        for z0, z1 in ((-48, cz - half - w - 1), (cz + half + w + 1, 48)):
            z = z0
            while z < z1 - 6:
                depth = min(10 + (k % 3) * 2, z1 - z)
                height = 6 + (k * 7) % 9
                x = sx * (half + w + 1 + 6)
                b = box(town, "Building", [x, height / 2, z + depth / 2], [12, height, depth - 1], palette[k % len(palette)])
                box(b, "Roof", [0, 0.5 + 0.02, 0], [1.02, 0.04, 1.02], COLORS["roof"], collider=False)
                z += depth + 1
                k += 1
    for sz in (-1, 1):
        for x0, x1 in ((-48, -23), (23, 48)):  # beyond the main street's blocks
            x = x0
            while x < x1 - 6:
                width = min(9 + (k % 3) * 2, x1 - x)
                height = 5 + (k * 5) % 8
                z = cz + sz * (half + w + 1 + 6)
                b = box(town, "Building", [x + width / 2, height / 2, z], [width - 1, height, 12], palette[k % len(palette)])
                box(b, "Roof", [0, 0.5 + 0.02, 0], [1.02, 0.04, 1.02], COLORS["roof"], collider=False)
                x += width + 1
                k += 1
    # Street lamps along the sidewalks.
    for side in (-1, 1):
        for z in range(-40, 48, 16):
            if abs(z - cz) < 8:
                continue
            cylinder(town, "Lamp Post", [side * (half + 0.5), 2.0, z], 0.08, 4.0, "#555B66")
    return town
