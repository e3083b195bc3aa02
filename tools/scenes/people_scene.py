"""The "People" scene: a stretch of town pavement where the pedestrians' six looks walk up and
down side by side in daylight, for a look at the people, their walk and their clothes
(./build/kerbside --scene People)."""
import actors
import levels
from scenelib import Obj
from town import building, dashes, ground, lamp, road, sidewalk, tree
from visuals import COLORS

HAIR = ["#4A3222", "#1B1B1B", "#C89F5D"]
# Each walker's stretch of the pavement (x from, x to), its lane (z) and where it starts along it,
# so the six are spread across the picture and pass one another.
WALKS = [(-7.0, 5.0, 5.2, 0.1), (-5.0, 7.0, 6.6, 0.7), (-6.5, 6.5, 5.9, 0.35),
         (-7.5, 4.5, 6.9, 0.9), (-4.5, 7.5, 5.0, 0.55), (-6.0, 6.0, 6.3, 0.2)]


def scene():
    place = Obj("Street")
    ground(place, (80, 60), COLORS["grass"])
    road(place, "Road", -40, -4, 40, 3.5)
    dashes(place, -40, 0, 40, 0)
    sidewalk(place, -40, 3.5, 40, 8.0)
    for i, x in enumerate(range(-24, 25, 8)):
        building(place, x, 12.5, 7.4, 8, 7 + (i * 5) % 8, ["#D9B99B", "#B5C7D3", "#E8D8B0", "#C9A27E"][i % 4])
    for x in (-10, 10):
        tree(place, x, 7.4)
    lamp(place, 0, 7.6)
    look = levels.DAY
    rot, colour, intensity = look["sun"]
    Obj("Sun", rot=rot, parent=place).comp("Light", lightType="Directional", color=colour, intensity=intensity)
    Obj("Look", parent=place).comp("RenderSettings", ambientColor=look["ambient"], skyColor=look["sky"],
                                   groundColor="#4A4840", fogDensity=0.012, fogStart=25)

    people = Obj("People")
    for i, (x0, x1, z, start) in enumerate(WALKS):
        route = Obj("Route %d" % i, parent=people)
        Obj("Point 0", pos=[x0, 0.15, z], parent=route)
        Obj("Point 1", pos=[x1, 0.15, z], parent=route)
        x = x0 + (x1 - x0) * start
        walker = Obj("Pedestrian %d" % i, pos=[x, 0.15, z], rot=[0, 90, 0], parent=people)
        walker.comp("WayPoints", wayPointsRoot=route, Stop=0.5, speed=1, wayPointIndex=1 if i % 2 else 0)
        actors.pedestrian_body(walker, COLORS["ped_shirts"][i % len(COLORS["ped_shirts"])], HAIR[i % 3], index=i)

    cam = Obj("Camera", pos=[-6.5, 1.9, -1.5], rot=[6, 32, 0])
    cam.comp("Camera", fieldOfView=45)
    cam.comp("FitViewWidth", verticalFov=45, minHorizontalFov=62)  # all six on a tall phone too
    return [place, people, cam]
