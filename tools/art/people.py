# The humanoid the pedestrians, guards and the player wear: a low-poly body with a face looking
# forward (eyes, brows, nose, mouth), hair, hands with thumbs, a shirt with sleeves and collar,
# trousers with a belt, and shoes; rigged to the game's 18-bone skeleton (the bones and joint
# places of src/platform/anim/humanoid.cpp, which also holds the clips). Each piece follows one
# bone; its material names the colour slot a character's look paints it with.
# Writes assets/models/people/humanoid.glb and manifest.json.
#   blender -b --python tools/art/people.py -- <output folder>
import json
import math
import os
import sys

import bmesh
import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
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


def build():
    body = Body()
    # Head and face: the face looks along +z.
    body.ball("Head", "Skin", (0, 1.80, 0.0), (0.12, 0.14, 0.13))
    body.ball("Head", "Hair", (0, 1.83, -0.018), (0.128, 0.13, 0.135), cut=0.05)
    body.block("Head", "Hair", (0, 1.79, -0.1), (0.25, 0.14, 0.08))  # the back of the hair
    for x in (-0.045, 0.045):
        body.block("Head", "Skin", (x * 1.02, 1.83, 0.118), (0.05, 0.035, 0.02))  # eye whites
        body.block("Head", "Shoes", (x, 1.828, 0.128), (0.024, 0.028, 0.012))     # pupils
        body.block("Head", "Hair", (x, 1.868, 0.122), (0.055, 0.014, 0.02))       # brows
        body.block("Head", "Skin", (x * 2.75, 1.80, 0.0), (0.03, 0.06, 0.04))      # ears
    body.block("Head", "Skin", (0, 1.79, 0.135), (0.03, 0.05, 0.03), (0.7, 1.4))  # nose
    body.block("Head", "Shoes", (0, 1.742, 0.12), (0.06, 0.014, 0.02))           # mouth
    body.tube("Neck", "Skin", (0, 1.64, 0), (0.05, 0.05), (0.045, 0.045), 0.1)
    # Shirt: chest to the shoulders, a collar, the belly; sleeves on the upper arms.
    body.block("Chest", "Shirt", (0, 1.44, 0), (0.36, 0.30, 0.21), (1.22, 1.08))
    body.tube("Chest", "Shirt", (0, 1.595, 0), (0.07, 0.07), (0.065, 0.065), 0.03)
    body.block("Spine", "Shirt", (0, 1.19, 0), (0.33, 0.22, 0.19), (1.06, 1.05))
    body.block("Hips", "Shoes", (0, 1.065, 0), (0.345, 0.04, 0.2))  # the belt
    body.block("Hips", "Trousers", (0, 0.96, 0), (0.34, 0.17, 0.2), (1.0, 1.0))
    for tag, x in ((".L", -1), (".R", 1)):
        ax, lx = 0.23 * x, 0.1 * x
        body.ball("UpperArm" + tag, "Shirt", (ax, 1.55, 0), (0.065, 0.06, 0.065), rings=4, segments=8)
        body.tube("UpperArm" + tag, "Shirt", (ax, 1.42, 0), (0.05, 0.052), (0.06, 0.062), 0.28)
        body.tube("LowerArm" + tag, "Skin", (ax, 1.15, 0), (0.036, 0.036), (0.045, 0.045), 0.27)
        body.block("Hand" + tag, "Skin", (ax, 0.975, 0.005), (0.05, 0.1, 0.075), (1.1, 1.0))
        body.block("Hand" + tag, "Skin", (ax - 0.012 * x, 0.99, 0.045), (0.025, 0.05, 0.025))  # thumb
        body.tube("UpperLeg" + tag, "Trousers", (lx, 0.69, 0), (0.06, 0.065), (0.08, 0.085), 0.44)
        body.tube("LowerLeg" + tag, "Trousers", (lx, 0.3, 0), (0.052, 0.055), (0.06, 0.065), 0.42)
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
    return me


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..", "..", "assets",
                                            "models", "people")
    os.makedirs(out, exist_ok=True)
    common.reset()
    build()
    common.export(os.path.join(out, "humanoid.glb"))
    with open(os.path.join(out, "manifest.json"), "w") as f:
        json.dump({"file": "people/humanoid.glb", "bones": [n for n, _, _ in BONES],
                   "materials": SLOTS}, f, indent=2)
        f.write("\n")


main()
