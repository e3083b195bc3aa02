"""The ten levels of the series: where the player starts, the car, the bay, the routes the
autoplay driver follows, the pedestrians and the obstacles. Town coordinates: the main street
runs along z at x = 0 (10 m wide), the cross street along x at z = 20; sidewalks are 3 m wide."""
import math

ROAD_HALF = 5.0
WALK = 3.0
CROSS_Z = 20.0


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
        # quadratic Bezier with b as control point
        x = (1 - t) ** 2 * p1[0] + 2 * (1 - t) * t * b[0] + t * t * p2[0]
        z = (1 - t) ** 2 * p1[1] + 2 * (1 - t) * t * b[1] + t * t * p2[1]
        pts.append((round(x, 2), round(z, 2)))
    return pts


def _route(points):
    out = [points[0]]
    for i in range(1, len(points) - 1):
        out += _corner(points[i - 1], points[i], points[i + 1])
    out.append(points[-1])
    return out


def _objective(n, turn, timed, time_limit, cutscene, complete):
    where = {"straight": "straight on over the junction", "right": "right at the junction",
             "left": "left at the junction"}[turn]
    text = "Level %d. Walk to your car and get in. Drive %s to the yellow bay and park in it." % (n, where)
    if cutscene:
        text += " Watch the street for a moment before you drive."
    if complete:
        text += " The green zone at the end of the main street counts as well."
    if timed:
        text += " You have %d seconds." % int(time_limit)
    return text + " Mind the pedestrians, and hit nothing three times!"


def _level(n, turn, bay_dist, timed, time_limit, peds, cones, cutscene=False, complete=None):
    # The car waits in the right-hand lane of the main street; the player walks to it from the
    # east sidewalk; the bay is past the junction, straight on, to the right or to the left.
    lane = 2.5
    car = (lane, -30.0, 0.0)
    start = (7.5, -38.0)
    drive_zone = (6.3, -30.0)
    walk = [start, (7.5, -33.0), (6.3, -30.0)]
    if turn == "straight":
        bay = (lane, CROSS_Z + bay_dist, 0.0)
        drive = [(lane, -27.0), (lane, bay[1])]
    elif turn == "right":
        bay = (bay_dist, CROSS_Z - lane, 90.0)
        drive = _route([(lane, -27.0), (lane, CROSS_Z - lane), (bay[0], CROSS_Z - lane)])
    else:
        bay = (-bay_dist, CROSS_Z + lane, 270.0)
        drive = _route([(lane, -27.0), (lane, CROSS_Z + lane), (-bay_dist, CROSS_Z + lane)])
    return {
        "number": n, "start": start, "car": car, "drive_zone": drive_zone, "walk": walk,
        "bay": bay, "drive": drive, "timed": timed, "time": time_limit, "peds": peds,
        "cones": cones, "cutscene": cutscene, "complete": complete,
        "objective": _objective(n, turn, timed, time_limit, cutscene, complete),
    }


# Pedestrians walk loops along the sidewalks, away from the routes.
_PEDS_WEST = [(-7.5, -20.0), (-7.5, 10.0)]
_PEDS_EAST_FAR = [(7.5, 0.0), (7.5, 12.0)]
_PEDS_CROSS_N = [(-25.0, CROSS_Z + 7.5), (-10.0, CROSS_Z + 7.5)]
_PEDS_CROSS_S = [(12.0, CROSS_Z - 7.5), (28.0, CROSS_Z - 7.5)]

LEVELS = [
    _level(1, "straight", 16.0, False, 0, [_PEDS_WEST], [(-2.0, 0.0), (-2.5, 6.0)]),
    _level(2, "right", 30.0, True, 75.0, [_PEDS_WEST, _PEDS_CROSS_N], [(-2.5, -8.0), (-2.0, 10.0)]),
    _level(3, "left", 30.0, False, 0, [_PEDS_EAST_FAR, _PEDS_CROSS_S], [(-2.0, -5.0)], cutscene=True,
           complete=(0.0, 38.0)),
    _level(4, "right", 22.0, True, 70.0, [_PEDS_WEST, _PEDS_CROSS_N], [(-2.5, -15.0), (-2.5, 5.0)]),
    _level(5, "left", 22.0, True, 65.0, [_PEDS_EAST_FAR, _PEDS_CROSS_S], [(-2.0, -12.0), (-2.5, 2.0)]),
    _level(6, "straight", 12.0, True, 50.0, [_PEDS_WEST, _PEDS_CROSS_S], [(-2.5, -18.0), (-2.0, -2.0), (-2.5, 12.0)]),
    _level(7, "right", 34.0, True, 70.0, [_PEDS_WEST, _PEDS_CROSS_N], [(-2.5, -10.0), (-2.0, 8.0)], cutscene=True),
    _level(8, "left", 34.0, True, 70.0, [_PEDS_EAST_FAR, _PEDS_CROSS_S], [(-2.5, -20.0), (-2.0, 0.0)]),
    _level(9, "right", 16.0, True, 55.0, [_PEDS_WEST, _PEDS_CROSS_N, _PEDS_EAST_FAR], [(-2.5, -5.0)]),
    _level(10, "left", 16.0, True, 55.0, [_PEDS_EAST_FAR, _PEDS_CROSS_S, _PEDS_WEST], [(-2.0, -25.0), (-2.5, 5.0)],
           complete=(0.0, 38.0)),
]
