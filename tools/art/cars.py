# The five showroom cars as low-poly models: a bevelled body (bonnet, sides, boot or load bed),
# a glass cabin framed by pillars and a roof, bumpers, grille, mirrors, lamps, number plates and
# four separate wheels. Writes assets/models/cars/<name>.glb and manifest.json (the nodes each
# car declares, which ./test checks). The sizes follow src/cars/car_shapes.cpp: change both.
#   blender -b --python tools/art/cars.py -- <output folder>
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import box, prism, cylinder_x, material, mesh_object, empty  # noqa: E402

# name, file, length, width, wheel radius, sill, bonnet/belt/boot tops, cabin rear/front, roof,
# rakes, open bed, panel sides, spoiler, paint, trim (as in car_shapes.cpp).
CARS = [
    ("Hatchback", "hatchback", 3.8, 1.70, 0.32, 0.30, 0.82, 0.92, 0.92, -1.80, 0.55, 1.48,
     0.55, 0.15, False, False, False, 0xD8412F, 0x2A2D33),
    ("Saloon", "saloon", 4.5, 1.80, 0.34, 0.30, 0.84, 0.92, 0.90, -1.25, 0.85, 1.45, 0.55,
     0.45, False, False, False, 0x3A86D4, 0x2A2D33),
    ("Pick-up", "pickup", 4.8, 1.90, 0.42, 0.45, 1.12, 1.18, 1.15, -0.45, 0.85, 1.85,
     0.45, 0.05, True, False, False, 0xF08A24, 0x33363C),
    ("Sports car", "sports", 4.3, 1.90, 0.34, 0.20, 0.60, 0.68, 0.72, -1.30, 0.45, 1.08,
     0.62, 0.60, False, False, True, 0xF5D33D, 0x1E1F22),
    ("Van", "van", 4.8, 1.94, 0.36, 0.34, 1.02, 1.06, 1.06, -2.35, 1.25, 2.15, 0.70,
     0.02, False, True, False, 0xEDEDED, 0x3C4047),
]

CHASSIS_EXTRA_WIDTH = 0.25  # car_shape.h: kChassisExtraWidth
WHEEL_WIDTH = 0.25          # car_shape.h: kWheelWidth
WHEELS = ["Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"]
LAMPS = ["Head Lamp L", "Head Lamp R", "Brake Lamp L", "Brake Lamp R",
         "Reverse Lamp L", "Reverse Lamp R"]
DECLARED = ["Body", "Cabin", "Roof", "Front Bumper", "Rear Bumper", "Front Plate", "Rear Plate",
            "Mirror L", "Mirror R"] + LAMPS + WHEELS


def wheel_places(length, width, r):
    half_track = (width + CHASSIS_EXTRA_WIDTH) * 0.5 - WHEEL_WIDTH * 0.6
    axle = length * 0.5 - 0.75
    return {"Wheel FL": (-half_track, r, axle), "Wheel FR": (half_track, r, axle),
            "Wheel RL": (-half_track, r, -axle), "Wheel RR": (half_track, r, -axle)}


def build_car(c):
    (name, _file, L, w, r, sill, bonnet, belt, boot, cab_rear, cab_front, roof,
     screen_rake, rear_rake, open_bed, panel_sides, spoiler, paint_hex, trim_hex) = c
    paint = material("Paint", paint_hex)
    trim = material("Trim", trim_hex)
    glass = material("Glass", 0x3D5C78)  # well darker than the sky, so sunlit glass reads as glass
    head = material("HeadLamp", 0xFFF4CC)
    brake = material("BrakeLamp", 0x6E1A16)
    reverse = material("ReverseLamp", 0x6A6F76)
    plate = material("Plate", 0xF2F2EA)
    tyre = material("Tyre", 0x1E1E1E)
    hub = material("Hub", 0xB8BEC6)
    front, rear = L / 2, -L / 2
    hw = w / 2

    # The body's side profile: boot (or bed wall), up to the waist under the cabin, bonnet.
    top_rear = boot if not open_bed else boot
    profile = [(rear, sill), (front, sill), (front, bonnet - 0.14), (front - 0.22, bonnet),
               (cab_front, belt), (cab_rear, belt)]
    if cab_rear - rear > 0.05:
        profile += [(rear + 0.18, top_rear), (rear, top_rear - 0.12)]
    mesh_object("Body", prism(profile, -hw, hw), paint, bevel=0.06)
    if open_bed:
        # The load bed: a dark floor sunk into the rear body between its walls.
        mesh_object("Bed", box(0, boot - 0.02, (rear + cab_rear) / 2, w - 0.18, 0.06,
                               cab_rear - rear - 0.18), trim)

    # The cabin: glass all round, then pillars and the roof over it.
    cw = w * 0.86
    glass_rear, glass_front = cab_rear + rear_rake, cab_front - screen_rake
    if panel_sides:
        window_rear = glass_front - 0.9
        mesh_object("Cabin", prism([(cab_rear, belt), (cab_front, belt), (glass_front, roof),
                                    (cab_rear, roof)], -cw / 2, cw / 2), paint, bevel=0.05)
        # Side windows and windscreen, standing a little proud of the cabin's panels.
        mesh_object("Windows", prism([(window_rear, belt + 0.08), (cab_front + 0.04, belt + 0.04),
                                      (glass_front + 0.04, roof - 0.06),
                                      (window_rear, roof - 0.06)], -cw / 2 - 0.01, cw / 2 + 0.01),
                    glass)
    else:
        mesh_object("Cabin", prism([(cab_rear, belt), (cab_front, belt), (glass_front, roof),
                                    (glass_rear, roof)], -cw / 2, cw / 2), glass, bevel=0.03)
        # Pillars: the windscreen's, the middle one and the rear ones, on both sides.
        mid = (glass_rear + glass_front) / 2
        for side, sx in (("L", -1), ("R", 1)):
            x0, x1 = sorted((sx * (cw / 2 - 0.07), sx * (cw / 2 + 0.012)))
            mesh_object("A Pillar " + side, prism([(cab_front - 0.12, belt), (cab_front, belt),
                                                   (glass_front + 0.02, roof),
                                                   (glass_front - 0.1, roof)], x0, x1), paint)
            mesh_object("B Pillar " + side, prism([(mid - 0.06, belt), (mid + 0.06, belt),
                                                   (mid + 0.06, roof), (mid - 0.06, roof)], x0, x1),
                        paint)
            mesh_object("C Pillar " + side, prism([(cab_rear, belt), (cab_rear + 0.16, belt),
                                                   (glass_rear + 0.1, roof),
                                                   (glass_rear - 0.02, roof)], x0, x1), paint)
    roof_rear = cab_rear if panel_sides else glass_rear - 0.03
    mesh_object("Roof", box(0, roof + 0.03, (roof_rear + glass_front + 0.03) / 2, cw + 0.05, 0.08,
                            glass_front + 0.03 - roof_rear), paint, bevel=0.03)

    # Mirrors at the foot of the windscreen.
    for side, sx in (("L", -1), ("R", 1)):
        mesh_object("Mirror " + side, box(sx * (hw + 0.08), belt + 0.08, cab_front - 0.15,
                                          0.16, 0.12, 0.08), paint, bevel=0.02)

    if spoiler:
        z = rear + 0.22
        for side, sx in (("L", -1), ("R", 1)):
            mesh_object("Spoiler Post " + side, box(sx * w * 0.32, boot + 0.1, z, 0.06, 0.2, 0.08),
                        trim)
        mesh_object("Spoiler", box(0, boot + 0.22, z - 0.04, w * 0.92, 0.05, 0.32), trim,
                    bevel=0.015)

    # Bumpers, grille and number plates.
    mesh_object("Front Bumper", box(0, sill + 0.12, front + 0.04, w + 0.04, 0.22, 0.16), trim,
                bevel=0.05)
    mesh_object("Rear Bumper", box(0, sill + 0.12, rear - 0.04, w + 0.04, 0.22, 0.16), trim,
                bevel=0.05)
    mesh_object("Grille", box(0, bonnet - 0.24, front + 0.012, w * 0.42, 0.14, 0.04), trim)
    mesh_object("Front Plate", box(0, sill + 0.14, front + 0.125, 0.52, 0.12, 0.02), plate)
    mesh_object("Rear Plate", box(0, sill + 0.14, rear - 0.125, 0.52, 0.12, 0.02), plate)

    # Lamps: head lamps lit, brake and reverse lamps switched by the game.
    head_y, tail_y = bonnet - 0.2, boot - 0.2
    for side, sx in (("L", -1), ("R", 1)):
        mesh_object("Head Lamp " + side, box(sx * (hw - 0.24), head_y, front + 0.01, 0.34, 0.12,
                                             0.05), head, bevel=0.015)
        mesh_object("Brake Lamp " + side, box(sx * (hw - 0.2), tail_y, rear - 0.01, 0.28, 0.14,
                                              0.05), brake, bevel=0.015)
        mesh_object("Reverse Lamp " + side, box(sx * (hw - 0.44), tail_y, rear - 0.01, 0.16, 0.1,
                                                0.05), reverse)

    # Wheels: a tyre, a hub and a cross of spokes (so the spin shows), round each centre.
    for wheel, place in wheel_places(L, w, r).items():
        e = empty(wheel, place)
        mesh_object(wheel + " Tyre", cylinder_x(r, WHEEL_WIDTH, 16), tyre, location=(0, 0, 0),
                    parent=e)
        mesh_object(wheel + " Hub", cylinder_x(r * 0.58, WHEEL_WIDTH + 0.02, 10), hub,
                    location=(0, 0, 0), parent=e)
        mesh_object(wheel + " Spokes", box(0, 0, 0, WHEEL_WIDTH + 0.05, r * 1.0, r * 0.16), trim,
                    location=(0, 0, 0), parent=e)


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..", "..", "assets",
                                            "models", "cars")
    os.makedirs(out, exist_ok=True)
    manifest = {"nodes": DECLARED, "cars": []}
    for c in CARS:
        common.reset()
        build_car(c)
        common.export(os.path.join(out, c[1] + ".glb"))
        manifest["cars"].append({"name": c[0], "file": "cars/" + c[1] + ".glb",
                                 "wheels": {k: list(v) for k, v in
                                            wheel_places(c[2], c[3], c[4]).items()}})
    with open(os.path.join(out, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


main()
