# The humanoid's clips, keyed on the armature people.py builds: "Idle", "Walk", "Run", "Jump",
# "Fall", "Die" (knocked over backwards) and "GetIn" (stepping into a car and sitting down).
# Turns are written in the game's frame (degrees about x: legs swing forward with negative
# turns, upward bones lean forward with positive ones; about z: arms away from the body) and
# turned into the bones' own axes, which the exporter writes to glTF unchanged.
import math

import bpy
from mathutils import Quaternion

FPS = 30


def rot(x=0.0, z=0.0, y=0.0):
    """A bone's turn in the game's frame (about x, then z, then y), as Blender's bone-space
    quaternion: glTF's, mirrored in x as the game's loader mirrors it back."""
    qy = Quaternion((0, 1, 0), math.radians(y))
    qz = Quaternion((0, 0, 1), math.radians(z))
    qx = Quaternion((1, 0, 0), math.radians(x))
    q = qy @ qz @ qx
    return Quaternion((q.w, q.x, -q.y, -q.z))


def swing(duration, degrees, z=0.0):
    """Keys at evenly spaced times over the clip: a list of (time, quaternion)."""
    n = len(degrees)
    return [(duration * i / (n - 1) if n > 1 else 0.0, rot(d, z)) for i, d in enumerate(degrees)]


def hips_at(duration, heights, forward=None):
    """Hips places (game frame) at evenly spaced times: heights, and optionally forward offsets."""
    n = len(heights)
    forward = forward or [0.0] * n
    return [(duration * i / (n - 1), (0.0, h, f)) for i, (h, f) in enumerate(zip(heights, forward))]


def clips():
    """name -> (duration, loops, {bone: [(t, quaternion)]}, [(t, hips place)])."""
    out = {}
    d = 3.0
    out["Idle"] = (d, True, {
        "Chest": swing(d, [0, 2.5, 0]), "Head": swing(d, [0, -2, 0]),
        "Spine": swing(d, [1, 0, 1]),
        "UpperArm.L": swing(d, [2, -2, 2], -6), "UpperArm.R": swing(d, [2, -2, 2], 6),
        "LowerArm.L": swing(d, [-8, -12, -8]), "LowerArm.R": swing(d, [-8, -12, -8]),
    }, hips_at(d, [0.95, 0.945, 0.95]))
    d = 1.0
    out["Walk"] = (d, True, {
        "Spine": swing(d, [3, 4, 3, 4, 3]), "Head": swing(d, [-2, -3, -2, -3, -2]),
        "Chest": [(t, rot(y=a)) for t, a in ((0, 4), (0.5, -4), (1.0, 4))],
        "UpperLeg.L": swing(d, [-25, 0, 25, 0, -25]), "UpperLeg.R": swing(d, [25, 0, -25, 0, 25]),
        "LowerLeg.L": swing(d, [5, 5, 10, 40, 5]), "LowerLeg.R": swing(d, [10, 40, 5, 5, 10]),
        "Foot.L": swing(d, [-10, 0, 15, 0, -10]), "Foot.R": swing(d, [15, 0, -10, 0, 15]),
        "UpperArm.L": swing(d, [20, 0, -20, 0, 20], -6), "UpperArm.R": swing(d, [-20, 0, 20, 0, -20], 6),
        "LowerArm.L": swing(d, [-10, -20, -30, -20, -10]), "LowerArm.R": swing(d, [-30, -20, -10, -20, -30]),
    }, hips_at(d, [0.95, 0.975, 0.95, 0.975, 0.95]))
    d = 0.6
    out["Run"] = (d, True, {
        "Spine": swing(d, [12, 10, 12, 10, 12]), "Head": swing(d, [-8, -6, -8, -6, -8]),
        "UpperLeg.L": swing(d, [-45, 0, 35, 0, -45]), "UpperLeg.R": swing(d, [35, 0, -45, 0, 35]),
        "LowerLeg.L": swing(d, [15, 20, 30, 90, 15]), "LowerLeg.R": swing(d, [30, 90, 15, 20, 30]),
        "Foot.L": swing(d, [-15, 0, 25, 10, -15]), "Foot.R": swing(d, [25, 10, -15, 0, 25]),
        "UpperArm.L": swing(d, [40, 0, -40, 0, 40], -8), "UpperArm.R": swing(d, [-40, 0, 40, 0, -40], 8),
        "LowerArm.L": swing(d, [-70, -80, -90, -80, -70]), "LowerArm.R": swing(d, [-90, -80, -70, -80, -90]),
    }, hips_at(d, [0.9, 0.98, 0.9, 0.98, 0.9]))
    d = 0.4
    out["Jump"] = (d, False, {
        "Spine": swing(d, [0, 8]),
        "UpperLeg.L": swing(d, [0, -55]), "UpperLeg.R": swing(d, [0, -40]),
        "LowerLeg.L": swing(d, [0, 85]), "LowerLeg.R": swing(d, [0, 60]),
        "Foot.L": swing(d, [0, 20]), "Foot.R": swing(d, [0, 15]),
        "UpperArm.L": swing(d, [0, -150], -15), "UpperArm.R": swing(d, [0, -150], 15),
        "LowerArm.L": swing(d, [0, -20]), "LowerArm.R": swing(d, [0, -20]),
    }, [])
    d = 0.8
    out["Fall"] = (d, True, {
        "Spine": swing(d, [-4, 0, -4]), "Head": swing(d, [-10, -4, -10]),
        "UpperLeg.L": swing(d, [-25, -10, -25]), "UpperLeg.R": swing(d, [-10, -25, -10]),
        "LowerLeg.L": swing(d, [35, 20, 35]), "LowerLeg.R": swing(d, [20, 35, 20]),
        "UpperArm.L": swing(d, [0, 10, 0], -75), "UpperArm.R": swing(d, [10, 0, 10], 75),
        "LowerArm.L": swing(d, [-10, -40, -10]), "LowerArm.R": swing(d, [-40, -10, -40]),
    }, [])
    # Knocked backwards: the hips tip over and drop until the body lies on the ground.
    d = 1.0
    times = [0.0, 0.25, 0.6, 0.8, 1.0]
    out["Die"] = (d, False, {
        "Hips": [(t, rot(a)) for t, a in zip(times, (0, -20, -70, -88, -86))],
        "Spine": swing(d, [0, -10, -5, 0, 0]), "Head": swing(d, [0, 25, 10, -5, 0]),
        "UpperArm.L": swing(d, [0, -60, -100, -120, -120], -40),
        "UpperArm.R": swing(d, [0, -50, -90, -110, -110], 40),
        "LowerArm.L": swing(d, [0, -30, -20, 0, 0]), "LowerArm.R": swing(d, [0, -40, -20, 0, 0]),
        "UpperLeg.L": swing(d, [0, -30, -10, 0, 0]), "UpperLeg.R": swing(d, [0, -10, 0, 5, 5]),
        "LowerLeg.L": swing(d, [0, 40, 20, 5, 5]), "LowerLeg.R": swing(d, [0, 20, 10, 0, 0]),
    }, list(zip(times, [(0, 0.95, 0), (0, 0.9, -0.1), (0, 0.45, -0.35), (0, 0.14, -0.5),
                        (0, 0.13, -0.5)])))
    # Getting into a car on its left: a step in with the right leg, a duck of the head and
    # chest under the roof, and down onto the seat (hips low, knees bent forward).
    d = 1.2
    times = [0.0, 0.3, 0.6, 0.9, 1.2]
    out["GetIn"] = (d, False, {
        "Hips": [(t, rot(y=a)) for t, a in zip(times, (0, 20, 60, 85, 90))],
        "Spine": swing(d, [0, 15, 25, 15, 5]), "Chest": swing(d, [0, 10, 15, 5, 0]),
        "Head": swing(d, [0, 10, 20, 0, -5]),
        "UpperLeg.R": swing(d, [0, -50, -70, -80, -85]), "LowerLeg.R": swing(d, [0, 60, 70, 85, 90]),
        "UpperLeg.L": swing(d, [0, -10, -40, -75, -85]), "LowerLeg.L": swing(d, [0, 15, 50, 80, 90]),
        "UpperArm.L": swing(d, [0, -30, -20, 10, 15], -10), "UpperArm.R": swing(d, [0, -40, -60, -30, -10], 10),
        "LowerArm.L": swing(d, [0, -20, -30, -40, -45]), "LowerArm.R": swing(d, [0, -30, -20, -40, -45]),
    }, list(zip(times, [(0, 0.95, 0), (0, 0.93, 0.1), (0, 0.8, 0.2), (0, 0.6, 0.2),
                        (0, 0.55, 0.15)])))
    return out


def key(rig, name, duration, tracks, hips):
    """One action on `rig` holding these keys, pushed into its own NLA track for the exporter."""
    act = bpy.data.actions.new(name)
    rig.animation_data.action = act
    rest_hips = rig.data.bones["Hips"].head_local
    for bone, keys in sorted(tracks.items()):
        pb = rig.pose.bones[bone]
        pb.rotation_mode = "QUATERNION"
        for t, q in keys:
            pb.rotation_quaternion = q
            pb.keyframe_insert("rotation_quaternion", frame=round(t * FPS), group=bone)
    pb = rig.pose.bones["Hips"]
    for t, (x, y, z) in hips:
        # The bone's own axes are glTF's: x mirrored from the game's, y up, z forward.
        pb.location = (-x, y - rest_hips[2], z)
        pb.keyframe_insert("location", frame=round(t * FPS), group="Hips")
    for fc in act.fcurves:
        for k in fc.keyframe_points:
            k.interpolation = "LINEAR"
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, act)
    rig.animation_data.action = None
    for pb in rig.pose.bones:
        pb.rotation_quaternion = (1, 0, 0, 0)
        pb.location = (0, 0, 0)


def add_clips(rig):
    bpy.context.scene.render.fps = FPS
    rig.animation_data_create()
    out = clips()
    for name, (duration, _, tracks, hips) in out.items():
        key(rig, name, duration, tracks, hips)
    return {name: {"duration": c[0], "loop": c[1], "bones": sorted(set(c[2]) | ({"Hips"} if c[3] else set()))}
            for name, c in out.items()}
