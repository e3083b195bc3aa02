# The humanoid the pedestrians, guards and the player wear: a low-poly body with a face looking
# forward (eyes, brows, nose, mouth), hair, hands with thumbs, a shirt with sleeves and collar,
# trousers with a belt, and shoes; rigged to the game's 18-bone skeleton (the bones and joint
# places of src/platform/anim/humanoid.cpp, whose boxes and clips are the fallback when the
# model is missing). Each piece follows one bone; its material names the colour slot a
# character's colours paint it with. Six looks (LOOKS); the first, humanoid.glb, also holds the
# clips of people_clips.py. Writes assets/models/people/<look>.glb and manifest.json.
#   blender -b --python tools/art/people.py -- <output folder>
import json
import math
import os
import sys

import bmesh
import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import people_clips  # noqa: E402
from common import b  # noqa: E402

# name, parent, joint place in the model (rest pose: standing, arms down), as in humanoid.cpp.
BONES = [("Hips", None, (0, 0.95, 0)), ("Spine", "Hips", (0, 1.08, 0)),
         ("Chest", "Spine", (0, 1.30, 0)), ("Neck", "Chest", (0, 1.60, 0)),
         ("Head", "Neck", (0, 1.68, 0)), ("HeadTop", "Head", (0, 1.95, 0))]
for tag, x in ((".L", -1), (".R", 1)):
    BONES += [("UpperArm" + tag, "Chest", (0.23 * x, 1.56, 0)),
              ("LowerArm" + tag, "UpperArm" + tag, (0.23 * x, 1.28, 0)),
              ("Hand" + tag, "LowerArm" + tag, (0.23 * x, 1.02, 0)),
              ("UpperLeg" + tag, "Hips", (0.1 * x, 0.90, 0)),
              ("LowerLeg" + tag, "UpperLeg" + tag, (0.1 * x, 0.48, 0)),
              ("Foot" + tag, "LowerLeg" + tag, (0.1 * x, 0.08, 0))]
SLOTS = ["Skin", "Shirt", "Trousers", "Shoes", "Hair"]  # HumanoidPart's order


class Body:
    def __init__(self):
        self.bm = bmesh.new()
        self.deform = self.bm.verts.layers.deform.verify()
        self.bones = [name for name, _, _ in BONES]

    def piece(self, bone, slot, verts, faces):
        vs = [self.bm.verts.new(b(*v)) for v in verts]
        for v in vs:
            v[self.deform][self.bones.index(bone)] = 1.0
        for f in faces:
            face = self.bm.faces.new([vs[i] for i in f])
            face.material_index = SLOTS.index(slot)

    def tube(self, bone, slot, centre, bottom, top, height, segments=8, depth_scale=1.0):
        """A tapered tube standing on its axis (y), radii (x, z) at its bottom and top."""
        cx, cy, cz = centre
        verts = []
        for y, (rx, rz) in ((cy - height / 2, bottom), (cy + height / 2, top)):
            for i in range(segments):
                a = 2 * math.pi * (i + 0.5) / segments
                verts.append((cx + rx * math.cos(a), y, cz + rz * depth_scale * math.sin(a)))
        n = segments
        faces = [list(range(n))[::-1], list(range(n, 2 * n))]
        faces += [[i, (i + 1) % n, n + (i + 1) % n, n + i] for i in range(n)]
        self.piece(bone, slot, verts, faces)

    def block(self, bone, slot, centre, size, top_scale=(1.0, 1.0)):
        """A box, its top face scaled by top_scale (x, z) for a taper."""
        cx, cy, cz = centre
        sx, sy, sz = (s / 2 for s in size)
        verts = []
        for y, (kx, kz) in ((cy - sy, (1, 1)), (cy + sy, top_scale)):
            for x, z in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                verts.append((cx + x * sx * kx, y, cz + z * sz * kz))
        faces = [[3, 2, 1, 0], [4, 5, 6, 7], [0, 1, 5, 4], [1, 2, 6, 5], [2, 3, 7, 6], [3, 0, 4, 7]]
        self.piece(bone, slot, verts, faces)

    def ball(self, bone, slot, centre, radii, rings=6, segments=10, cut=None):
        """A low-poly ellipsoid; `cut` keeps only rings above that height fraction (-1..1)."""
        cx, cy, cz = centre
        verts, faces = [], []
        ring_ts = [math.pi * r / rings for r in range(rings + 1)]
        if cut is not None:
            ring_ts = [t for t in ring_ts if math.cos(t) >= cut - 1e-6]
        for t in ring_ts:
            for s in range(segments):
                a = 2 * math.pi * s / segments
                verts.append((cx + radii[0] * math.sin(t) * math.cos(a), cy + radii[1] * math.cos(t),
                              cz + radii[2] * math.sin(t) * math.sin(a)))
        for r in range(len(ring_ts) - 1):
            for s in range(segments):
                i0, i1 = r * segments + s, r * segments + (s + 1) % segments
                faces.append([i0, i1, i1 + segments, i0 + segments])
        faces.append(list(range((len(ring_ts) - 1) * segments, len(ring_ts) * segments)))
        self.piece(bone, slot, verts, faces)


# The pedestrian looks: body shape (shoulders, belly, hips, limbs), hair, top, legs and feet.
# Colours come from the character (its five slots); the first look also carries the clips.
LOOKS = [
    {"file": "humanoid", "hair": "short", "top": "tee", "legs": "trousers", "feet": "shoes"},
    {"file": "stocky", "shoulders": 1.12, "belly": 1.25, "hips": 1.1, "limbs": 1.15,
     "hair": "bald", "top": "sweater", "legs": "trousers", "feet": "shoes"},
    {"file": "long_hair", "shoulders": 0.9, "belly": 0.92, "hips": 1.05, "limbs": 0.88,
     "hair": "long", "top": "tee", "legs": "skirt", "feet": "shoes"},
    {"file": "jacket", "shoulders": 1.05, "hair": "quiff", "top": "jacket", "legs": "trousers",
     "feet": "boots"},
    {"file": "shorts", "shoulders": 0.97, "belly": 0.95, "limbs": 0.95, "hair": "cap",
     "top": "tee", "legs": "shorts", "feet": "shoes"},
    {"file": "ponytail", "shoulders": 0.92, "belly": 0.95, "limbs": 0.9, "hair": "ponytail",
     "top": "sweater", "legs": "trousers", "feet": "boots"},
]


def hair(body, style):
    """The hair (or cap) in the Hair slot, on the head."""
    if style == "bald":  # a fringe round the back and a beard
        body.block("Head", "Hair", (0, 1.77, -0.11), (0.22, 0.07, 0.05))
        body.block("Head", "Hair", (0, 1.715, 0.085), (0.17, 0.06, 0.07), (0.8, 0.8))
        return
    if style == "cap":  # a peaked cap
        body.ball("Head", "Hair", (0, 1.85, -0.005), (0.132, 0.12, 0.14), cut=0.2)
        body.block("Head", "Hair", (0, 1.88, 0.16), (0.2, 0.015, 0.1))
        return
    body.ball("Head", "Hair", (0, 1.83, -0.018), (0.128, 0.13, 0.135), cut=0.05)
    if style == "long":  # down to the shoulders
        body.block("Head", "Hair", (0, 1.72, -0.095), (0.27, 0.28, 0.09), (1.05, 1.0))
        for x in (-0.125, 0.125):
            body.block("Head", "Hair", (x, 1.75, -0.02), (0.03, 0.2, 0.12))
    else:
        body.block("Head", "Hair", (0, 1.79, -0.1), (0.25, 0.14, 0.08))  # the back of the hair
    if style == "quiff":
        body.block("Head", "Hair", (0, 1.955, 0.05), (0.16, 0.05, 0.12), (0.8, 0.7))
    if style == "ponytail":
        body.ball("Head", "Hair", (0, 1.86, -0.15), (0.045, 0.045, 0.045), rings=4, segments=8)
        body.tube("Head", "Hair", (0, 1.74, -0.17), (0.025, 0.025), (0.04, 0.04), 0.2)


def build(look):
    body = Body()
    sw, bw = look.get("shoulders", 1.0), look.get("belly", 1.0)
    hw, lw = look.get("hips", 1.0), look.get("limbs", 1.0)
    # Head and face: the face looks along +z.
    body.ball("Head", "Skin", (0, 1.80, 0.0), (0.12, 0.14, 0.13))
    hair(body, look["hair"])
    for x in (-0.045, 0.045):
        body.block("Head", "Skin", (x * 1.02, 1.83, 0.118), (0.05, 0.035, 0.02))  # eye whites
        body.block("Head", "Shoes", (x, 1.828, 0.128), (0.024, 0.028, 0.012))     # pupils
        body.block("Head", "Hair", (x, 1.868, 0.122), (0.055, 0.014, 0.02))       # brows
        body.block("Head", "Skin", (x * 2.75, 1.80, 0.0), (0.03, 0.06, 0.04))      # ears
    body.block("Head", "Skin", (0, 1.79, 0.135), (0.03, 0.05, 0.03), (0.7, 1.4))  # nose
    body.block("Head", "Shoes", (0, 1.742, 0.12), (0.06, 0.014, 0.02))           # mouth
    body.tube("Neck", "Skin", (0, 1.64, 0), (0.05, 0.05), (0.045, 0.045), 0.1)
    # Top: chest to the shoulders, a collar, the belly; sleeves on the upper (and lower) arms.
    top = look["top"]
    body.block("Chest", "Shirt", (0, 1.44, 0), (0.36 * sw, 0.30, 0.21 * bw ** 0.5), (1.22, 1.08))
    body.tube("Chest", "Shirt", (0, 1.595, 0), (0.07, 0.07), (0.065, 0.065), 0.03)
    body.block("Spine", "Shirt", (0, 1.19, 0), (0.33 * bw, 0.22, 0.19 * bw), (1.06 / bw ** 0.5, 1.05))
    if top == "jacket":  # hangs over the belt, open at the front over a skin-coloured shirt
        body.block("Hips", "Shirt", (0, 1.0, 0), (0.36 * hw, 0.14, 0.215), (1.0, 1.0))
        body.block("Chest", "Skin", (0, 1.5, 0.107), (0.09, 0.17, 0.01), (1.6, 1.0))
        body.block("Chest", "Shirt", (0, 1.6, -0.02), (0.2, 0.05, 0.17), (1.1, 1.1))
    else:
        body.block("Hips", "Shoes", (0, 1.065, 0), (0.345 * hw, 0.04, 0.2))  # the belt
    legs = look["legs"]
    body.block("Hips", "Trousers", (0, 0.96, 0), (0.34 * hw, 0.17, 0.2), (1.0, 1.0))
    if legs == "skirt":  # flared from the hips to above the knee
        body.tube("Hips", "Trousers", (0, 0.76, 0), (0.24 * hw, 0.17), (0.175 * hw, 0.11), 0.26,
                  segments=10)
    long_sleeves = top in ("sweater", "jacket")
    for tag, x in ((".L", -1), (".R", 1)):
        ax, lx = 0.23 * x * (0.5 + 0.5 * sw), 0.1 * x * hw
        body.ball("UpperArm" + tag, "Shirt", (ax, 1.55, 0), (0.065 * lw, 0.06, 0.065 * lw), rings=4,
                  segments=8)
        body.tube("UpperArm" + tag, "Shirt", (ax, 1.42, 0), (0.05 * lw, 0.052 * lw),
                  (0.06 * lw, 0.062 * lw), 0.28)
        body.tube("LowerArm" + tag, "Shirt" if long_sleeves else "Skin", (ax, 1.15, 0),
                  (0.038 * lw, 0.038 * lw), (0.047 * lw, 0.047 * lw), 0.27)
        body.block("Hand" + tag, "Skin", (ax, 0.975, 0.005), (0.05, 0.1, 0.075), (1.1, 1.0))
        body.block("Hand" + tag, "Skin", (ax - 0.012 * x, 0.99, 0.045), (0.025, 0.05, 0.025))  # thumb
        thigh = "Skin" if legs == "skirt" else "Trousers"
        if legs == "shorts":
            body.tube("UpperLeg" + tag, "Trousers", (lx, 0.74, 0), (0.072 * lw, 0.075 * lw),
                      (0.085 * lw, 0.088 * lw), 0.34)
            body.tube("UpperLeg" + tag, "Skin", (lx, 0.52, 0), (0.055 * lw, 0.058 * lw),
                      (0.065 * lw, 0.068 * lw), 0.12)
        else:
            body.tube("UpperLeg" + tag, thigh, (lx, 0.69, 0), (0.06 * lw, 0.065 * lw),
                      (0.08 * lw, 0.085 * lw), 0.44)
        shin = "Trousers" if legs == "trousers" else "Skin"
        body.tube("LowerLeg" + tag, shin, (lx, 0.3, 0), (0.052 * lw, 0.055 * lw),
                  (0.06 * lw, 0.065 * lw), 0.42)
        if look["feet"] == "boots":
            body.tube("LowerLeg" + tag, "Shoes", (lx, 0.17, 0), (0.062 * lw, 0.066 * lw),
                      (0.064 * lw, 0.068 * lw), 0.16)
        body.block("Foot" + tag, "Shoes", (lx, 0.045, 0.04), (0.11, 0.09, 0.26), (0.95, 0.85))

    me = bpy.data.meshes.new("Humanoid")
    bmesh.ops.recalc_face_normals(body.bm, faces=body.bm.faces)
    body.bm.normal_update()
    body.bm.to_mesh(me)
    body.bm.free()
    obj = bpy.data.objects.new("Humanoid", me)
    bpy.context.scene.collection.objects.link(obj)
    for slot, hex_colour in zip(SLOTS, (0xE8B894, 0x3F7CC4, 0x2E3440, 0x1C1C1C, 0x4A2E1A)):
        me.materials.append(common.material(slot, hex_colour))
    for name, _, _ in BONES:
        obj.vertex_groups.new(name=name)

    arm = bpy.data.armatures.new("Skeleton")
    rig = bpy.data.objects.new("Skeleton", arm)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    edit = {}
    for name, parent, place in BONES:
        e = arm.edit_bones.new(name)
        e.head = b(*place)
        e.tail = b(place[0], place[1] + 0.06, place[2])
        if parent:
            e.parent = edit[parent]
        edit[name] = e
    bpy.ops.object.mode_set(mode="OBJECT")
    obj.parent = rig
    mod = obj.modifiers.new("Skeleton", "ARMATURE")
    mod.object = rig
    return rig


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..", "..", "assets",
                                            "models", "people")
    os.makedirs(out, exist_ok=True)
    manifest = {"bones": [n for n, _, _ in BONES], "materials": SLOTS, "looks": []}
    for look in LOOKS:
        common.reset()
        rig = build(look)
        with_clips = look is LOOKS[0]
        if with_clips:
            manifest["clips"] = people_clips.add_clips(rig)
        common.export(os.path.join(out, look["file"] + ".glb"), animations=with_clips)
        manifest["looks"].append("people/" + look["file"] + ".glb")
    with open(os.path.join(out, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


main()
