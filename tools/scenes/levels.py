"""The ten places of the series. Each level is its own place: its layout and look, where the
player starts, the car, the bay (its lines, how it must be entered), the routes the game's own
driver follows, pedestrians, parked cars, obstacles, the light, and its time limit. Difficulty
rises: roomy bays and no timer first; then timers, tighter bays, reversing and people crossing.

Coordinates: x east, z north, metres; a yaw of 0 faces north (+z). A drive point marked "R" is
reached in reverse; one marked "P" is a space along the kerb that the car reverses into."""
import math

import town as T
from visuals import COLORS

ROOMY = (3.4, 6.8)   # a bay for the biggest car (4.8 m x 2.0 m) with room to spare
MEDIUM = (3.2, 6.4)
TIGHT = (2.8, 5.6)   # +0.8 m around the biggest car
PARALLEL = (2.9, 7.4)  # along the kerb: room to swing in behind the car in front

DAY = {"sun": ([50, 35, 0], "#FFF4E0", 1.0), "ambient": "#6B7385", "sky": "#8EC5E8"}
EVENING = {"sun": ([20, -60, 0], "#FFC58A", 0.8), "ambient": "#5E5A6E", "sky": "#E8A27A"}
NIGHT = {"sun": ([60, 20, 0], "#7F8FC8", 0.18), "ambient": "#1C2236", "sky": "#0B1026"}
INDOOR = {"sun": ([70, 10, 0], "#D8E0F0", 0.35), "ambient": "#30343C", "sky": "#1A1C20"}


def _corner(a, b, c, r=7.0, steps=4):
    """Points rounding the corner at b between the legs a-b and b-c."""
    def unit(p, q):
        dx, dz = q[0] - p[0], q[1] - p[1]
        n = math.hypot(dx, dz)
        return dx / n, dz / n
    u1, u2 = unit(a, b), unit(b, c)
    p1 = (b[0] - u1[0] * r, b[1] - u1[1] * r)
    p2 = (b[0] + u2[0] * r, b[1] + u2[1] * r)
    pts = []
    for i in range(steps + 1):
        t = i / steps
        x = (1 - t) ** 2 * p1[0] + 2 * (1 - t) * t * b[0] + t * t * p2[0]
        z = (1 - t) ** 2 * p1[1] + 2 * (1 - t) * t * b[1] + t * t * p2[1]
        pts.append((round(x, 2), round(z, 2)))
    return pts


def route(*points):
    """Forward driving points, the inner corners rounded."""
    out = [points[0]]
    for i in range(1, len(points) - 1):
        out += _corner(points[i - 1], points[i], points[i + 1])
    out.append(points[-1])
    return [(x, z, False) for x, z in out]


def reverse(*points):
    return [(x, z, True) for x, z in points]


def _door(car, side=1, gap=3.0):
    """The car-entry zone beside the car (side 1: its right)."""
    x, z, yaw = car
    a = math.radians(yaw)
    return (round(x + side * gap * math.cos(a), 2), round(z - side * gap * math.sin(a), 2))


def level(n, place, look, car, start, walk_via, bay, drive, bounds, build, timed=0, peds=(), parked=(), cones=(),
          cutscene=False, complete=None, door=1, how="", yaw_zone=0):
    zone = _door(car, door)
    return {
        "number": n, "place": place, "look": look, "car": car, "start": start, "drive_zone": zone,
        "walk": [start] + list(walk_via) + [zone], "bay": bay, "drive": drive, "bounds": bounds,
        "build": build, "timed": timed > 0, "time": float(timed), "peds": list(peds), "parked": list(parked),
        "cones": list(cones), "cutscene": cutscene, "complete": complete,
        "objective": _objective(n, place, how, timed, cutscene, complete, peds),
        "objective_line": _objective_line(n, how, timed),
    }


def _objective_line(n, how, timed):
    """The objective in one line, for a retried level."""
    line = "Level %d: %s%s" % (n, how[0].upper() + how[1:], "" if how.endswith(".") else ".")
    return line + (" You have %d seconds." % timed if timed else "")


def _objective(n, place, how, timed, cutscene, complete, peds):
    # Short enough to fit the objective dialog whole: the picture beside it shows the way.
    text = "Level %d, %s: get in your car, then %s Stop inside the yellow lines." % (n, place, how)
    if complete:
        text += " The green zone counts too."
    if timed:
        text += " You have %d seconds." % int(timed)
    if any(p.get("crossing") for p in peds):
        text += " People cross here: let them."
    return text + " Three hits, or one person struck, lose the level."


def ped(*points, crossing=False):
    return {"points": list(points), "crossing": crossing}


def bay(x, z, yaw, size, y=0.02, reversed_in=False, parallel=False):
    """parallel: a space along the kerb, lined on all four sides, entered sideways in reverse."""
    return {"x": x, "z": z, "yaw": yaw, "width": size[0], "length": size[1], "y": y, "reversed": reversed_in,
            "parallel": parallel}


def park_parallel(space):
    """The last drive point of a space along the kerb (a bay made with parallel=True): the game's
    driver draws up beside it in the lane it arrives along and reverses in."""
    return [(space["x"], space["z"], "P")]


CAR_COLORS = ["#4A6FA5", "#E0E0E0", "#2D3436", "#6AB04C", "#F0932B", "#8E44AD", "#95A5A6", "#C0392B"]


def _cars(points):
    return [(x, z, yaw, CAR_COLORS[i % len(CAR_COLORS)]) for i, (x, z, yaw) in enumerate(points)]


# ---- 1: a kerbside street -------------------------------------------------------------------------
def _street(p, night=False):
    T.ground(p, (40, 120), "#6FAF5A")
    T.road(p, "Street", -7, -55, 7, 55)
    T.dashes(p, 0, -54, 0, 54)
    T.sidewalk(p, 7, -55, 10.5, 55)
    T.sidewalk(p, -10.5, -55, -7, 55)
    pal = COLORS["buildings"] if not night else ["#3B4252", "#434C5E", "#4C566A", "#2E3440"]
    T.row_of_buildings(p, -55, 55, 14.5, 7, pal, 1, along="z")
    T.row_of_buildings(p, -55, 55, -14.5, 7, pal, 4, along="z")
    T.enclose(p, 18, 55.5, color="#BFC5CC")
    for z in range(-48, 50, 16):
        # At night every lamp is lit: the renderer lights with the nearest and draws every glow.
        T.lamp(p, 8.0, z, lit=night)
        T.lamp(p, -8.0, z + 8, lit=night)
    if night:
        for z in range(-50, 52, 9):
            for side in (-1, 1):
                w = T.box(p, "Window", [side * 10.95, 3.5, z], [0.05, 1.2, 1.6], "#FFE08A", collider=False)
                w.components[0].set(unlit=True)


L1 = level(1, "a kerbside street", DAY, car=(1.5, -35, 0), start=(4.5, -43), walk_via=[],
           bay=bay(4.6, 21, 0, ROOMY), bounds=((-18, -55.5), (18, 55.5)), build=_street,
           drive=route((1.5, -32), (1.5, 8)) + route((4.6, 15), (4.6, 21)),
           parked=_cars([(4.6, 2, 0), (4.6, 36, 0), (4.6, 45, 0), (-4.6, -20, 180), (-4.6, 0, 180), (-4.6, 12, 180)]),
           peds=[ped((-8.8, -30), (-8.8, 20)), ped((8.8, 0), (8.8, 30))], cones=[(-2.5, 30), (-3.0, -5)],
           how="pull in to the bay at the kerb between the parked cars.")


# ---- 2: a supermarket car park --------------------------------------------------------------------
def _car_park(p):
    T.ground(p, (70, 70), "#6FAF5A")
    T.road(p, "Car Park", -30, -30, 30, 22, "#4A4E56")
    T.sidewalk(p, -30, 22, 30, 25)
    T.building(p, 0, 29.5, 50, 8, 7, "#E8D8C3")
    T.box(p, "Shop Sign", [0, 6.0, 25.4], [18, 1.6, 0.2], "#D8412F", collider=False)
    for x in range(-27, 28, 9):
        T.tree(p, x, -27.5)
    T.enclose(p, 31, 31, height=1.6, color="#D0D4D8")
    for i in range(-5, 6):
        x = 7.2 + 3.6 * i
        for z, length in ((16, 6.8), (-14, 6.8)):
            for sx in (-1.8, 1.8):
                T.box(p, "Bay Line", [x + sx, 0.012, z], [0.12, 0.01, length], COLORS["line"], collider=False)


_north_row = [(7.2 + 3.6 * i, 16, 0) for i in range(-7, 6) if i not in (0, -3, 4) and -28 < 7.2 + 3.6 * i < 28]
_south_row = [(7.2 + 3.6 * i, -14, 180) for i in range(-7, 6) if i not in (-2, 2) and -28 < 7.2 + 3.6 * i < 28]
L2 = level(2, "the supermarket car park", DAY, car=(-22, -4, 90), start=(-26, -12), walk_via=[],
           bay=bay(7.2, 16, 0, ROOMY), bounds=((-31, -31), (31, 31)), build=_car_park, timed=120,
           drive=route((-19, -4), (7.2, -4), (7.2, 16)), parked=_cars(_north_row + _south_row),
           peds=[ped((-20, 22.5), (20, 22.5)), ped((-10, -24), (20, -24))], cones=[(-6, 6), (16, 4)],
           how="cross the car park to the free bay by the shop.")


# ---- 3: the harbour ------------------------------------------------------------------------------
def _harbour(p):
    # The quay ends at x = -12.5, where the water begins; its barrier stands on that edge, so the
    # water (whose ripples drift) lies open beside the road.
    quay = T.ground(p, (34.5, 96), "#9A9A94")
    quay.pos[0] = 4.75
    T.water(p, -60, -50, -12.5, 50)
    T.road(p, "Quay Road", -6, -46, 6, 46, "#5A5D63")
    T.enclose(p, 20, 46.5, height=1.2, color="#E0C040")
    edge = next(c for c in p.children if c.name == "Boundary West")
    edge.name, edge.pos[0] = "Quay Edge", -12.2
    for z in range(-44, 46, 4):
        T.cylinder(p, "Bollard", [-11.2, 0.5, z], 0.25, 1.0, "#333333")
    for i, z in enumerate(range(-40, 20, 7)):
        T.crate(p, "Container", 14.5, z, color=["#B5533C", "#2F6690", "#3A7D44", "#D9A21B"][i % 4])
        if i % 2 == 0:
            T.crate(p, "Container", 14.5, z, size=(2.4, 2.6, 6.0), color="#7E8C9A").pos[1] = 3.9
    T.building(p, 6, 41, 26, 9, 9, "#A9B4C2")
    T.cylinder(p, "Crane", [12, 6, 28], 0.4, 12, "#E0C040")


L3 = level(3, "the harbour", EVENING, car=(0, -35, 0), start=(4.5, -43), walk_via=[],
           bay=bay(-6.5, 30, 0, ROOMY), bounds=((-20, -46.5), (20, 46.5)), build=_harbour,
           drive=route((0, -32), (0, 12)) + route((-6.5, 21), (-6.5, 30)),
           parked=_cars([(-6.5, 20.0 - 9.5, 0), (-6.5, 39, 0)]), peds=[ped((9, -30), (9, 10))],
           cones=[(3.5, -10), (-3.5, 0)], cutscene=True, complete=(8, 30),
           how="drive along the quay to the bay by the water.")


# ---- 4: a multi-storey car park -------------------------------------------------------------------
def _multi_storey(p):
    T.ground(p, (36, 96), "#8C9096")
    T.road(p, "Entrance", -5, -46, 5, -12, "#5A5D63")
    T.enclose(p, 16, 46.5, height=3.0, color="#B0B4BA")
    T.ramp(p, "Ramp", 0, -12, 4, 6.0, 2.0, "#7A7E85")
    T.deck(p, "Upper Deck", -15.5, 4, 15.5, 46, 2.0, "#7A7E85", opening=(-3.2, 3.2))
    for x in (-9, 9):
        T.box(p, "Barrier Post", [x, 0.6, -20], [0.3, 1.2, 0.3], "#E9E9E9")


_deck_cars = [(6 + 3.6 * i, 30, 0) for i in (-4, -3, -1, 1, 2)] + [(6 + 3.6 * i, 40.5, 180) for i in (-5, -3, -2, 0, 1)]
L4 = level(4, "a multi-storey car park", DAY, car=(0, -36, 0), start=(4.5, -43), walk_via=[],
           bay=bay(6, 30, 0, MEDIUM, y=2.02), bounds=((-16, -46.5), (16, 46.5)), build=_multi_storey, timed=110,
           drive=route((0, -33), (0, 10)) + route((6, 18), (6, 30)),
           parked=[(x, z, yaw, c) for (x, z, yaw, c) in _cars(_deck_cars)],
           peds=[ped((-12, -40), (-12, -14))], cones=[(-3.5, -28), (3.5, -22)],
           how="drive up the ramp to the free bay on the upper deck.")


# ---- 5: a narrow old town ------------------------------------------------------------------------
def _old_town(p):
    T.ground(p, (30, 84), "#9B8D7A")
    T.road(p, "Lane", -3.6, -30, 3.6, 20, "#8A7F73")
    T.road(p, "Square", -11, 20, 11, 40, "#A39684")
    pal = ["#E5B9A8", "#F0E2A8", "#D9C6E6", "#C7D3DD", "#E8D8C3"]
    T.row_of_buildings(p, -30, 20, 7.5, 7.8, pal, 2, along="z", heights=(8, 14))
    T.row_of_buildings(p, -30, 20, -7.5, 7.8, pal, 5, along="z", heights=(8, 14))
    T.enclose(p, 12, 41, height=3.0, color="#A0907C")
    # The garage at the bottom of the lane: back wall and sides.
    T.wall(p, "Garage Back", -3.6, -30.6, 3.6, -30.0, 3.0, "#B8A48C")
    T.wall(p, "Garage Left", -3.6, -30, -3.2, -19, 3.0, "#B8A48C")
    T.wall(p, "Garage Right", 3.2, -30, 3.6, -19, 3.0, "#B8A48C")
    T.tree(p, -7, 32)
    T.tree(p, 7, 32)
    T.cylinder(p, "Fountain", [0, 0.5, 32], 1.6, 1.0, "#C9CCD1")


L5 = level(5, "a narrow old town", EVENING, car=(0, 8, 0), start=(0, 28), walk_via=[(2.4, 16)],
           bay=bay(0, -25, 0, MEDIUM, reversed_in=True), bounds=((-12, -41), (12, 41)), build=_old_town, timed=100,
           drive=reverse((0, 2), (0, -25)), door=1, yaw_zone=0,
           peds=[ped((-8, 24), (8, 24)), ped((-8, 37), (-8, 26))], cones=[(2.6, -8), (-2.6, -14)],
           how="reverse down the lane into the garage at its end.")


# ---- 6: a street at night ------------------------------------------------------------------------
def _night_street(p):
    _street(p, night=True)
    for i in range(-3, 4):
        T.box(p, "Zebra", [i * 2.0, 0.013, 0], [1.0, 0.01, 3.0], "#F2F2F2", collider=False)


_l6_space = bay(-5.55, 24, 0, PARALLEL, parallel=True)
L6 = level(6, "a street at night", NIGHT, car=(1.5, -35, 0), start=(8.8, -44), walk_via=[(8.8, -37)],
           bay=_l6_space, bounds=((-18, -55.5), (18, 55.5)), build=_night_street, timed=100,
           drive=route((1.5, -32), (1.5, 6)) + route((-3.0, 14), (-3.0, 22)) + park_parallel(_l6_space),
           parked=_cars([(-5.6, 17.5, 0), (-5.6, 30.5, 0), (-5.6, 42, 0), (-5.6, -20, 0), (4.6, -10, 0),
                         (4.6, 20, 0), (4.6, 40, 0)]),
           peds=[ped((-8.8, 0), (8.8, 0), crossing=True), ped((8.8, 30), (8.8, 50))], cones=[(3.0, 30)],
           how="cross over and reverse into the space at the far kerb, between the parked cars.")


# ---- 7: an industrial yard -----------------------------------------------------------------------
def _yard(p):
    T.ground(p, (64, 64), "#8E8A80")
    T.road(p, "Yard", -30, -30, 30, 30, "#6A6660")
    T.enclose(p, 31, 31, height=2.4, color="#7D8A70")
    T.building(p, 27.5, 10, 5, 30, 8, "#A9B4C2")
    for (x, z, c) in ((-22, 0, "#B5533C"), (-22, 8, "#2F6690"), (4, -12, "#3A7D44"), (4, -4, "#D9A21B"),
                      (0, 24, "#B5533C"), (12, 24, "#2F6690")):
        T.crate(p, "Container", x, z, color=c)
    for x in (-26, -18, 16):
        T.box(p, "Pallets", [x, 0.5, -24], [2.0, 1.0, 2.0], "#C8A165")


_vans = [(20, 10 + 3.4 * i, 90) for i in (-3, -2, -1, 1, 2, 3)]
L7 = level(7, "an industrial yard", DAY, car=(-10, -20, 0), start=(-16, -27), walk_via=[(-13.5, -22)],
           bay=bay(20, 10, 90, TIGHT), bounds=((-31, -31), (31, 31)), build=_yard, timed=85, door=-1,
           drive=route((-10, -17), (-10, 10), (20, 10)), parked=_cars(_vans), cutscene=True,
           peds=[ped((-26, -10), (-26, 20))], cones=[(-6, -6), (8, 14), (8, 6)],
           how="take the free loading bay between the vans.")


# ---- 8: the seaside promenade --------------------------------------------------------------------
def _seaside(p):
    T.ground(p, (64, 74), "#E8D9A8")
    T.water(p, 31, -40, 60, 40)
    T.road(p, "Promenade", -2, -35, 8, 35, "#4A4E56")
    T.road(p, "Beach Car Park", -30, 4, -2, 20, "#5A5D63")
    T.enclose(p, 31, 35.5, height=1.4, color="#FFFFFF")
    for z in range(-30, 32, 8):
        T.tree(p, 10.5, z, crown="#4CAF50")
    for i, z in enumerate(range(-28, 0, 7)):
        T.building(p, -18, z, 5, 4, 3, ["#FF7675", "#74B9FF", "#FFEAA7", "#55EFC4"][i % 4])
    T.building(p, -16, 30, 24, 8, 5, "#E5B9A8")


_beach = [(-18, 12 + 3.4 * i, 270) for i in (-2, -1, 1, 2)] + [(-26, 12 + 3.4 * i, 270) for i in (-2, 0, 1)]
L8 = level(8, "the seaside promenade", EVENING, car=(3, -25, 0), start=(9.5, -32), walk_via=[],
           bay=bay(-18, 12, 270, TIGHT), bounds=((-31, -35.5), (31, 35.5)), build=_seaside, timed=80,
           drive=route((3, -22), (3, 12), (-18, 12)), parked=_cars(_beach),
           peds=[ped((-3, -5), (12, -5), crossing=True), ped((14, -30), (14, 30))], cones=[(6.5, -12), (-0.5, 20)],
           how="turn off the promenade into the beach car park.")


# ---- 9: downtown ---------------------------------------------------------------------------------
def _downtown(p):
    T.ground(p, (110, 110), "#6FAF5A")
    T.road(p, "Main Street", -5, -50, 5, 50)
    T.road(p, "Cross Street", -50, 15, 50, 25)
    T.dashes(p, 0, -49, 0, 13)
    T.dashes(p, 0, 27, 0, 49)
    T.dashes(p, 7, 20, 49, 20)
    T.dashes(p, -49, 20, -7, 20)
    for sx in (-1, 1):
        T.sidewalk(p, sx * 5, -50, sx * 8, 15)
        T.sidewalk(p, sx * 5, 25, sx * 8, 50)
        T.sidewalk(p, sx * 8, 12, sx * 50, 15)
        T.sidewalk(p, sx * 8, 25, sx * 50, 28)
    pal = COLORS["buildings"]
    for sx in (-1, 1):
        T.row_of_buildings(p, -50, 11, sx * 14, 11, pal, 3 if sx > 0 else 6, along="z")
        T.row_of_buildings(p, 29, 50, sx * 14, 11, pal, 1, along="z")
        T.row_of_buildings(p, 20, 50, 34, 11, pal, 2) if sx > 0 else T.row_of_buildings(p, -50, -20, 34, 11, pal, 5)
        T.row_of_buildings(p, 20, 50, 6, 11, pal, 4) if sx > 0 else T.row_of_buildings(p, -50, -20, 6, 11, pal, 7)
    T.enclose(p, 50, 50, color="#BFC5CC")
    for z in range(-40, 48, 16):
        if abs(z - 20) > 8:
            T.lamp(p, 5.5, z)
            T.lamp(p, -5.5, z)


L9 = level(9, "downtown", DAY, car=(2.5, -30, 0), start=(6.5, -38), walk_via=[(6.5, -33)],
           bay=bay(26, 17.5, 90, TIGHT), bounds=((-50, -50), (50, 50)), build=_downtown, timed=70,
           drive=route((2.5, -27), (2.5, 17.5), (26, 17.5)),
           parked=_cars([(34, 17.5, 90), (-20, 22.5, 270), (-2.5, -42, 180), (-2.5, 35, 180)]),
           peds=[ped((-6.5, -5), (6.5, -5), crossing=True), ped((-6.5, 30), (-6.5, 45)), ped((30, 13.5), (45, 13.5))],
           cones=[(-2.5, 0), (14, 22.5), (-2.0, 8)],
           how="turn right at the junction to the bay at the kerb.")


# ---- 10: the underground garage ------------------------------------------------------------------
def _garage(p):
    T.ground(p, (40, 64), "#5B5F66")
    T.road(p, "Garage Floor", -18, -30, 18, 30, "#4A4D52")
    T.enclose(p, 18, 30.5, height=3.5, color="#8A8F96")
    T.wall(p, "Bay Back Wall", -9, -29.4, 9, -28.6, 3.5, "#9EA3AA")
    for x in (-10.2, 10.2):
        for z in range(-24, 28, 8):
            T.box(p, "Pillar", [x, 1.75, z], [0.7, 3.5, 0.7], "#B8BCC2")
    for x, z in ((-10, -10), (10, 10), (0, 24)):
        light = T.Obj("Ceiling Light", pos=[x, 3.4, z], parent=p)
        light.comp("Light", lightType="Point", color="#E6F0FF", intensity=1.4, range=16.0, halo=0.9)
        T.box(p, "Lamp", [x, 3.45, z], [1.4, 0.08, 0.3], "#FFFFFF", collider=False).components[0].set(unlit=True)
    for i in range(-4, 5):
        T.box(p, "Bay Line", [i * 3.4 + 1.7, 0.012, -25], [0.12, 0.01, 5.6], COLORS["line"], collider=False)


_garage_cars = [(3.4 * i, -25, 0 if i % 2 else 180) for i in (-4, -3, -2, -1, 1, 2, 3, 4)]
_garage_cars += [(-14.5, z, 90) for z in (-14, 0, 8)] + [(14.5, z, 270) for z in (-6, 14)]
L10 = level(10, "the underground garage", INDOOR, car=(0, -4, 0), start=(-6, 20), walk_via=[(-3, -2)],
            bay=bay(0, -25, 0, TIGHT, reversed_in=True), bounds=((-18, -30.5), (18, 30.5)), build=_garage, timed=75,
            drive=route((0, -1), (0, 13)) + reverse((0, 4), (0, -25)), door=-1, parked=_cars(_garage_cars),
            peds=[ped((-6, 27), (6, 27)), ped((-16, -28), (-16, 20))], cones=[(-5, 6), (5, -10)],
            complete=(12, 22),
            how="drive forward, then reverse into the tight bay.")

LEVELS = [L1, L2, L3, L4, L5, L6, L7, L8, L9, L10]
