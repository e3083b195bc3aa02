"""3D pieces: coloured primitives with or without colliders, the low-poly look of the town."""
from scenelib import Obj

MAP_LAYER = 1  # bit index of markers only the minimap camera shows

COLORS = {
    "grass": "#6FAF5A", "road": "#3C4047", "kerb": "#C9CCD1", "walk": "#A7ABB2", "line": "#F2F2F2",
    "bay": "#F5D33D", "zone": "#3A86D4", "complete": "#34B36A",
    "car": "#D8412F", "car_glass": "#9FD3F0", "tyre": "#1E1E1E",
    "skin": "#F1C27D", "shirt": "#2E86DE", "trousers": "#2D3436",
    "ped_shirts": ["#E17055", "#00B894", "#A29BFE", "#FDCB6E", "#6C5CE7", "#E84393"],
    "buildings": ["#E8D8C3", "#C7D3DD", "#E5B9A8", "#B8D4B0", "#D9C6E6", "#F0E2A8", "#BFC8CF"],
    "roof": "#6B5B53", "window": "#4A6A85", "cone": "#FF7F2A", "barrier": "#E9E9E9",
}


def mesh(obj, kind, color, unlit=False, layer=None):
    fields = {"mesh": kind, "color": color}
    if unlit:
        fields["unlit"] = True
    if layer is not None:
        fields["layer"] = layer
    obj.comp("MeshRenderer", **fields)
    return obj


def box(parent, name, pos, size, color, collider=True, tag=None, rot=None, active=True):
    o = Obj(name, pos=pos, rot=rot, scale=size, tag=tag, parent=parent, active=active)
    mesh(o, "Box", color)
    if collider:
        o.comp("BoxCollider")
    return o


def trigger(parent, name, pos, size, tag):
    o = Obj(name, pos=pos, tag=tag, parent=parent)
    o.comp("BoxCollider", isTrigger=True, size=list(size))
    return o


def cylinder(parent, name, pos, radius, height, color, collider=True, tag=None):
    # The primitive cylinder is 1 wide and 2 tall.
    o = Obj(name, pos=pos, scale=[radius * 2, height / 2, radius * 2], tag=tag, parent=parent)
    mesh(o, "Cylinder", color)
    if collider:
        o.comp("CapsuleCollider", radius=0.5, height=2)
    return o


def marker(parent, name, pos, size, color):
    """A flat, unlit tile seen only from above by the minimap."""
    o = Obj(name, pos=pos, scale=[size[0], 0.05, size[1]], parent=parent)
    mesh(o, "Box", color, unlit=True, layer=MAP_LAYER)
    return o


def beacon(parent, name, height, color):
    """A diamond that bobs over a place the player should go (the car's door, the bay)."""
    o = Obj(name, pos=[0, height, 0], parent=parent)
    o.comp("MovementController", moveY=True, speed=3.0, amplitude=[0, 0.25, 0])
    o.comp("Spinner", degreesPerSecond=90)
    gem = Obj("Gem", rot=[45, 0, 45], scale=[0.5, 0.5, 0.5], parent=o)
    mesh(gem, "Box", color, unlit=True)
    return o
