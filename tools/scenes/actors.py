"""The town's living characters, added to each level by small hooks in the level generator:
skinned humanoids for the player and the pedestrians, guards that patrol on the navigation mesh
and turn on a player who comes near on foot, a delivery van looping its street, a van arriving
once in the in-level cut scene (with an attendant leaning on the waiting car, hands pinned by
inverse kinematics), and a ball pushed towards the camera of the completion cut scene."""
import math

from scenelib import Obj
from visuals import COLORS, mesh

# Levels whose guard patrols a sidewalk: level number -> (sidewalk x, route z from the far end
# towards the player's start, then a turning point).
GUARD_LEVELS = {1: (-9.5, (45.0, -10.0, 54.0)), 6: (-9.5, (45.0, -10.0, 54.0)), 9: (-6.5, (45.0, -5.0, 48.0))}
# Levels with a delivery van looping a stretch of road the player does not drive: centre, radii.
VAN_LEVELS = {9: (-34.0, 20.0, 10.0, 2.5)}
GUARD_SHIRT = "#2F3542"
# Levels with an advert column beside the road: level number -> (x, z, yaw facing the approach).
ADVERT_LEVELS = {3: (11.5, -8.0, 35)}

# An animator stays in its state while that state's parameter holds and then enters the first
# state in this list whose parameter is set: getting into the car comes before the gait, so it
# plays as soon as the stopped character's walk ends, whatever the gait says meanwhile.
WALKER_STATES = [
    {"name": "Die", "parameter": "IsDie", "clip": "Die"},
    {"name": "GetIn", "parameter": "GetIn", "clip": "GetIn"},
    {"name": "Jump", "parameter": "Jump", "clip": "Jump"},
    {"name": "Fall", "parameter": "Fall", "clip": "Fall"},
    {"name": "Run", "parameter": "Run", "clip": "Run"},
    {"name": "Walk", "parameter": "Walk", "clip": "Walk"},
]
# Guards are told "Run" and "Idle" by their patrol logic.
GUARD_STATES = [
    {"name": "Run", "parameter": "Run", "clip": "Run"},
    {"name": "Idle", "parameter": "Idle", "clip": "Idle"},
]


def humanoid(obj, shirt, states=None, gait=True, trousers=None, hair=None, look=None, skin=None):
    """Makes `obj` a skinned humanoid whose clips follow its bool parameters, in one of LOOKS
    (none: the humanoid's own, people/humanoid.glb)."""
    obj.comp("Animator", avatar="Humanoid", states=WALKER_STATES if states is None else states)
    fields = {"color": shirt, "skinColor": skin or COLORS["skin"], "trousersColor": trousers or COLORS["trousers"]}
    if hair:
        fields["hairColor"] = hair
    if look:
        fields["model"] = "people/%s.glb" % look
    obj.comp("SkinnedMeshRenderer", **fields)
    if gait:
        obj.comp("GaitParameters")
    return obj


def player_body(player, shirt):
    humanoid(player, shirt)


def wear_on_head(obj):
    """Keeps `obj` (a child of a humanoid: worn items) on the top of the head as it moves."""
    obj.comp("BoneAttachment", bone="HeadTop")
    return obj


# The pedestrians' looks (tools/art/people.py) with the trousers (or skirt) and skin each
# wears, chosen in turn so that neighbours differ.
PEDESTRIAN_LOOKS = [
    ("stocky", "#4B4B4B", "#C68642"), ("long_hair", "#8E44AD", "#F1C27D"),
    ("jacket", "#2D3436", "#E0AC69"), ("shorts", "#B8860B", "#8D5524"),
    ("ponytail", "#34495E", "#FFDBAC"), ("humanoid", "#5D4037", "#D9A066"),
]


def pedestrian_body(ped, shirt, hair, index=0):
    look, trousers, skin = PEDESTRIAN_LOOKS[index % len(PEDESTRIAN_LOOKS)]
    humanoid(ped, shirt, hair=hair, look=look, trousers=trousers, skin=skin)


def _guards(root, lv):
    if lv["number"] not in GUARD_LEVELS:
        return
    x, zs = GUARD_LEVELS[lv["number"]]
    guards = Obj("Guards", parent=root)
    route = Obj("Guard Route", parent=guards)
    # From the far end of the street towards the player's start and back; the last point only
    # turns the guard round (it is never walked to).
    pts = [Obj("G%d" % i, pos=[x, 0.15, z], parent=route) for i, z in enumerate(zs)]
    guard = Obj("Guard", pos=[x, 0.15, zs[0]], rot=[0, 180, 0], tag="Guard", parent=guards)
    guard.comp("NavMeshAgent", speed=3.5, acceleration=8, angularSpeed=300, radius=0.35, height=1.9)
    humanoid(guard, GUARD_SHIRT, states=GUARD_STATES, gait=False, trousers="#1E272E", look="jacket")
    guard.comp("AILook", TargetTag=["Player"], enabled=False)
    guard.comp("NavWayPoints", wayPoints=pts)


VAN_MODEL = 4  # the game's van model


def _van_body(van):
    """The game's van model, in white."""
    van.comp("CarBody", model=VAN_MODEL, standOnOrigin=True, paint="#F4F1EA")


def _delivery_van(root, lv):
    """A van looping a stretch of road the player does not drive on."""
    if lv["number"] not in VAN_LEVELS:
        return
    cx, cz, rx, rz = VAN_LEVELS[lv["number"]]
    traffic = Obj("Traffic", parent=root)
    loop = Obj("Van Loop", parent=traffic)
    n = 20
    for i in range(n):
        a = 2 * math.pi * i / n
        Obj("V%d" % i, pos=[round(cx + rx * math.cos(a), 2), 0, round(cz - rz * math.sin(a), 2)], parent=loop)
    van = Obj("Delivery Van", pos=[cx + rx, 0, cz], rot=[0, 180, 0], parent=traffic)
    _van_body(van)
    van.comp("WayPoints", wayPointsRoot=loop, Stop=1.5, speed=6)


def _advert_column(root, lv):
    """A lit advert screen on a plinth whose adverts roll down through it (OffsetMaterial)."""
    if lv["number"] not in ADVERT_LEVELS:
        return
    x, z, yaw = ADVERT_LEVELS[lv["number"]]
    column = Obj("Advert Column", pos=[x, 0, z], rot=[0, yaw, 0], parent=root)
    mesh(Obj("Plinth", pos=[0, 0.2, 0], scale=[2.0, 0.4, 0.6], parent=column), "Box", "#555B66").comp("BoxCollider")
    mesh(Obj("Housing", pos=[0, 2.75, 0], scale=[1.8, 4.7, 0.4], parent=column), "Box", "#2D3436").comp("BoxCollider")
    # The texture is four adverts stacked; the screen shows the whole column at once, so each
    # advert stays readable for a couple of seconds as it rolls down.
    screen = Obj("Screen", pos=[0, 2.75, -0.205], scale=[1.5, 4.5, 1], parent=column)
    screen.comp("MeshRenderer", mesh="Quad", color="#FFFFFF", texture="advert_screen", unlit=True, castShadows=False)
    screen.comp("OffsetMaterial")


def level_actors(root, lv):
    """Hook: the guards, traffic and moving adverts of a level."""
    _guards(root, lv)
    _delivery_van(root, lv)
    _advert_column(root, lv)


def in_level_cut_scene(cs, car_pos):
    """Hook: a van arriving once across the street, and an attendant leaning on the waiting car."""
    cx, cz, _ = car_pos  # (x, z, yaw)
    lane = cx - 4.0  # the other side of the road from the waiting car
    arrival = Obj("Arrival", parent=cs)
    stops = [Obj("A%d" % i, pos=[lane, 0, z], parent=arrival) for i, z in enumerate((cz + 22.0, cz + 8.0))]
    van = Obj("Arriving Van", pos=[lane, 0, cz + 32.0], rot=[0, 180, 0], parent=arrival)
    _van_body(van)
    van.comp("moveToPoint", WayPoint=stops, Stop=1.0, speed=7)
    # Facing the car from the road side (where the circling camera passes), hands on the roof's edge.
    attendant = Obj("Attendant", pos=[cx - 1.2, 0, cz - 0.2], rot=[0, 90, 0], parent=cs)
    humanoid(attendant, "#00B894", gait=False, look="shorts", hair="#1E272E")
    hands = Obj("Roof Hands", pos=[cx, 0, cz], parent=cs)
    left = Obj("Left Hand Point", pos=[-0.72, 1.49, 0.05], parent=hands)
    right = Obj("Right Hand Point", pos=[-0.72, 1.49, -0.45], parent=hands)
    attendant.comp("IKControl", player=attendant, ikActive=True, IKPoints={"leftHand": left, "rightHand": right})


def completion_cut_scene(cs, bay, camera_obj):
    """Hook: a beach ball that rolls towards the circling camera."""
    bx, bz, by = bay[0], bay[1], bay[3]
    ball = Obj("Beach Ball", pos=[bx + 2.5, by + 0.6, bz + 1.5], scale=[0.9, 0.9, 0.9], parent=cs)
    mesh(ball, "Sphere", "#FF6B81")
    ball.comp("SphereCollider", radius=0.5, bounciness=0.4)
    ball.comp("Rigidbody", mass=0.5, drag=0.3)
    ball.comp("MoveTowards", force=1.2, mainCamera=camera_obj)
