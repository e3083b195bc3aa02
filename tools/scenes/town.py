"""The shared town block: ground, streets, sidewalks with kerbs, road markings and buildings."""
from scenelib import Obj
from visuals import COLORS, box, marker, mesh, marking, street_lamp
import levels as L


def lamp_positions():
    """(x, z, facing) of every street lamp along the sidewalks, for night levels that light them."""
    out = []
    for side in (-1, 1):
        for z in range(-40, 48, 16):
            if abs(z - L.CROSS_Z) >= 8:
                out.append((side * (L.ROAD_HALF + 0.5), z, -side))
    return out


def build_town():
    town = Obj("Town")
    ground = Obj("Ground", pos=[0, -0.5, 0], scale=[160, 1, 160], parent=town)
    mesh(ground, "Box", COLORS["grass"], material="grass", shadows=False)
    ground.comp("BoxCollider")
    half = L.ROAD_HALF
    # Streets: the main street north-south and the cross street east-west, a hair above the grass.
    box(town, "Main Street", [0, 0.005, 0], [2 * half, 0.01, 100], COLORS["road"], collider=False,
        material="asphalt", shadows=False)
    box(town, "Cross Street", [0, 0.005, L.CROSS_Z], [100, 0.01, 2 * half], COLORS["road"], collider=False,
        material="asphalt", shadows=False)
    marker(town, "Map Main Street", [0, 0.2, 0], [2 * half, 100], COLORS["road"])
    marker(town, "Map Cross Street", [0, 0.21, L.CROSS_Z], [100, 2 * half], COLORS["road"])
    # Centre lines, dashed, and stop lines before the junction, painted on.
    for z in range(-46, 50, 6):
        if abs(z - L.CROSS_Z) > 6:
            marking(town, "Line", [0, z], [0.15, 3])
    for x in range(-46, 50, 6):
        if abs(x) > 6:
            marking(town, "Line", [x, L.CROSS_Z], [3, 0.15])
    marking(town, "Stop Line", [half / 2, L.CROSS_Z - half - 0.6], [half - 0.3, 0.3])
    marking(town, "Stop Line", [-half / 2, L.CROSS_Z + half + 0.6], [half - 0.3, 0.3])
    marking(town, "Stop Line", [half + 0.6, L.CROSS_Z + half / 2], [0.3, half - 0.3])
    marking(town, "Stop Line", [-half - 0.6, L.CROSS_Z - half / 2], [0.3, half - 0.3])
    # Sidewalks: raised slabs beside the streets, split at the junction.
    w = L.WALK
    kerb = 0.15
    cz = L.CROSS_Z
    for side in (-1, 1):
        x = side * (half + w / 2)
        for z0, z1 in ((-50, cz - half), (cz + half, 50)):
            box(town, "Sidewalk", [x, kerb / 2, (z0 + z1) / 2], [w, kerb, z1 - z0], COLORS["walk"], material="paving", shadows=False)
            box(town, "Kerb", [side * (half + 0.12), kerb / 2 + 0.005, (z0 + z1) / 2], [0.24, kerb + 0.01, z1 - z0],
                COLORS["kerb"], collider=False, material="kerb", shadows=False)
        z = cz + side * (half + w / 2)
        for x0, x1 in ((-50, -half - w), (half + w, 50)):
            box(town, "Sidewalk", [(x0 + x1) / 2, kerb / 2, z], [x1 - x0, kerb, w], COLORS["walk"], material="paving", shadows=False)
            box(town, "Kerb", [(x0 + x1) / 2, kerb / 2 + 0.005, cz + side * (half + 0.12)], [x1 - x0, kerb + 0.01, 0.24],
                COLORS["kerb"], collider=False, material="kerb", shadows=False)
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
                b = box(town, "Building", [x, height / 2, z + depth / 2], [12, height, depth - 1], palette[k % len(palette)],
                        material="facade")
                box(b, "Roof", [0, 0.5 + 0.02, 0], [1.02, 0.04, 1.02], COLORS["roof"], collider=False, material="roof")
                z += depth + 1
                k += 1
    for sz in (-1, 1):
        for x0, x1 in ((-48, -23), (23, 48)):  # beyond the main street's blocks
            x = x0
            while x < x1 - 6:
                width = min(9 + (k % 3) * 2, x1 - x)
                height = 5 + (k * 5) % 8
                z = cz + sz * (half + w + 1 + 6)
                b = box(town, "Building", [x + width / 2, height / 2, z], [width - 1, height, 12], palette[k % len(palette)],
                        material="facade")
                box(b, "Roof", [0, 0.5 + 0.02, 0], [1.02, 0.04, 1.02], COLORS["roof"], collider=False, material="roof")
                x += width + 1
                k += 1
    for x, z, facing in lamp_positions():
        street_lamp(town, "Lamp Post", [x, z], facing=facing)
    return town
