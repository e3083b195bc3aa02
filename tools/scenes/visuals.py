"""3D pieces: coloured primitives with or without colliders, the low-poly look of the town.

Materials: give box()/mesh() a `material` name from MATERIALS and the piece gets its texture
and UV mapping; the colour still tints it (a facade's walls take the colour, its windows keep
theirs). Textures tile by the metre, so a piece may be any size:
  "asphalt"  roads and car parks (tiles run on across pieces)    "paving"   sidewalk slabs
  "kerb"     kerb stones along a road edge                       "grass"    lawns, verges
  "facade"   building walls: shop front on the ground floor, windows on every floor above
  "roof"     roof tiles   "concrete"  posts, walls, bollards   "paint"  road markings
Road markings are painted on: use marking() (a flat, lit, shadow-receiving strip just above
the road) and bay_lines() for a parking bay, never raised or unlit boxes. street_lamp() puts
up a lamp; lit=True adds its point light, for night levels, with night_settings() for the sky.
"""
from scenelib import Obj

MAP_LAYER = 1  # bit index of markers only the minimap camera shows

COLORS = {
    "grass": "#6FA85A", "road": "#4A4E56", "kerb": "#C9CCD1", "walk": "#A7ABB2", "line": "#F2F2F2",
    "bay": "#F5D33D", "zone": "#3A86D4", "complete": "#34B36A",
    "car": "#D8412F", "car_glass": "#9FD3F0", "tyre": "#1E1E1E",
    "skin": "#F1C27D", "shirt": "#2E86DE", "trousers": "#2D3436",
    "ped_shirts": ["#E17055", "#00B894", "#A29BFE", "#FDCB6E", "#6C5CE7", "#E84393"],
    "buildings": ["#E8D8C3", "#C7D3DD", "#E5B9A8", "#B8D4B0", "#D9C6E6", "#F0E2A8", "#BFC8CF"],
    "roof": "#6B5B53", "window": "#4A6A85", "cone": "#FF7F2A", "barrier": "#E9E9E9",
}


# texture, UV mapping, repeats per metre (u, v)
MATERIALS = {
    "asphalt": ("asphalt", "Ground", [0.25, 0.25]),
    "paint": ("paint", "Ground", [0.5, 0.5]),
    "paving": ("paving", "Ground", [0.5, 0.5]),
    "kerb": ("kerb", "Box", [0.5, 6.0]),
    "grass": ("grass", "Ground", [0.2, 0.2]),
    "facade": ("facade", "Facade", [1.0 / 6.0, 1.0 / 3.0]),
    "roof": ("roof", "Box", [0.5, 0.5]),
    "concrete": ("concrete", "Box", [0.5, 0.5]),
}


def mesh(obj, kind, color, unlit=False, layer=None, material=None, shadows=True):
    fields = {"mesh": kind, "color": color}
    if material is not None:
        texture, uv_mode, scale = MATERIALS[material]
        fields.update(texture=texture, uvMode=uv_mode, textureScale=scale)
    if unlit:
        fields["unlit"] = True
    if not shadows:
        fields["castShadows"] = False
    if layer is not None:
        fields["layer"] = layer
    obj.comp("MeshRenderer", **fields)
    return obj


def box(parent, name, pos, size, color, collider=True, tag=None, rot=None, active=True, material=None, shadows=True):
    o = Obj(name, pos=pos, rot=rot, scale=size, tag=tag, parent=parent, active=active)
    mesh(o, "Box", color, material=material, shadows=shadows)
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


ROAD_TOP = 0.01  # the top of the asphalt; markings lie on it


def marking(parent, name, pos, size, color=None, rot=None):
    """A painted strip on the road: pos is its centre on the ground (x, z) or (x, y, z),
    size its (width, length) in metres. Lit and shadowed like the road under it."""
    x, z = (pos[0], pos[-1])
    y = pos[1] if len(pos) == 3 else ROAD_TOP
    o = Obj(name, pos=[x, y + 0.002, z], rot=rot, scale=[size[0], 0.004, size[1]], parent=parent)
    mesh(o, "Box", color or COLORS["line"], material="paint", shadows=False)
    return o


def bay_lines(parent, width=2.75, length=5.4, line=0.15, color=None):
    """The painted outline of a parking bay, open at the near end (-z), centred on the
    parent's origin; the parent stands on the road surface (y = 0 of the parent at ROAD_TOP)."""
    color = color or COLORS["bay"]
    half_w, half_l = width / 2, length / 2
    marking(parent, "Left", [-half_w + line / 2, 0, 0], [line, length], color)
    marking(parent, "Right", [half_w - line / 2, 0, 0], [line, length], color)
    marking(parent, "End", [0, 0, half_l - line / 2], [width, line], color)


def street_lamp(parent, name, pos, facing=1, lit=False, height=4.0):
    """A lamp post at pos (x, z) with its arm reaching over the road (+x when facing=1);
    lit adds the warm point light a night level needs."""
    x, z = pos
    post = Obj(name, pos=[x, 0, z], parent=parent)
    pole = Obj("Pole", pos=[0, height / 2, 0], scale=[0.16, height / 2, 0.16], parent=post)
    mesh(pole, "Cylinder", "#5A616C")
    post.comp("CapsuleCollider", radius=0.12, height=height, center=[0, height / 2, 0])
    arm = Obj("Arm", pos=[facing * 0.55, height - 0.05, 0], scale=[1.1, 0.08, 0.12], parent=post)
    mesh(arm, "Box", "#5A616C")
    head = Obj("Head", pos=[facing * 1.0, height - 0.14, 0], scale=[0.5, 0.12, 0.28], parent=post)
    mesh(head, "Box", "#FFF3C4" if lit else "#D9DCE0", unlit=lit)
    if lit:
        light = Obj("Light", pos=[facing * 1.0, height - 0.4, 0], parent=post)
        light.comp("Light", lightType="Point", color="#FFD89A", intensity=1.6, range=11, halo=1.0)
    return post


def day_settings():
    """Sky, ambient light and haze of the town by day."""
    o = Obj("Environment")
    o.comp("RenderSettings", ambientColor="#9AA8BC", groundColor="#6B6A58", skyColor="#A9D4F2",
           fogDensity=0.012, fogStart=25)
    return o


def night_settings(parent):
    """Put under a level's root: while the level runs it overrides the day (dark sky, dim
    moonlight); pair it with lit street lamps."""
    o = Obj("Night", parent=parent)
    o.comp("RenderSettings", ambientColor="#2A3350", groundColor="#15171F", skyColor="#1B2440",
           fogDensity=0.02, fogStart=15, sunIntensity=0.18, priority=1)
    return o


def beacon(parent, name, height, color):
    """A diamond that bobs over a place the player should go (the car's door, the bay)."""
    o = Obj(name, pos=[0, height, 0], parent=parent)
    o.comp("MovementController", moveY=True, speed=3.0, amplitude=[0, 0.25, 0])
    o.comp("Spinner", degreesPerSecond=90)
    gem = Obj("Gem", rot=[45, 0, 45], scale=[0.5, 0.5, 0.5], parent=o)
    mesh(gem, "Box", color, unlit=True)
    return o
