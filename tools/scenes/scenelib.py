"""Building blocks for Kerbside's scene files: objects, components, references, JSON output.

Scenes are data (assets/scenes/*.json); these scripts write the bigger ones so that a town block
or a dialog is described once and reused. Run `python3 tools/scenes/make_scenes.py`.
"""
import collections
import itertools
import json

_ids = itertools.count(1)


class Obj:
    def __init__(self, name, pos=None, rot=None, scale=None, tag=None, active=True, parent=None):
        self.name = name
        self.pos = pos
        self.rot = rot
        self.scale = scale
        self.tag = tag
        self.active = active
        self.components = []
        self.children = []
        self._id = None
        if parent is not None:
            parent.add(self)

    @property
    def id(self):
        if self._id is None:
            self._id = "o%d" % next(_ids)
        return self._id

    def add(self, *children):
        for c in children:
            self.children.append(c)
        return children[0] if len(children) == 1 else children

    def comp(self, type_, **fields):
        c = Comp(type_, fields)
        self.components.append(c)
        return c

    def child(self, name, **kw):
        return Obj(name, parent=self, **kw)

    def to_json(self):
        out = {"name": self.name}
        if self._id is not None:
            out["id"] = self._id
        if self.tag:
            out["tag"] = self.tag
        if not self.active:
            out["active"] = False
        if self.pos is not None:
            out["position"] = [round(v, 4) for v in self.pos]
        if self.rot is not None:
            out["rotation"] = [round(v, 4) for v in self.rot]
        if self.scale is not None:
            out["scale"] = [round(v, 4) for v in self.scale]
        if self.components:
            out["components"] = [c.to_json() for c in self.components]
        if self.children:
            out["children"] = [c.to_json() for c in self.children]
        return out


class Comp:
    def __init__(self, type_, fields):
        self.type = type_
        self.fields = fields
        self._id = None

    @property
    def id(self):
        if self._id is None:
            self._id = "c%d" % next(_ids)
        return self._id

    def set(self, **fields):
        self.fields.update(fields)
        return self

    def to_json(self):
        out = {"type": self.type}
        if self._id is not None:
            out["id"] = self._id
        for k, v in self.fields.items():
            out[k] = encode(v)
        return out


def encode(v):
    if isinstance(v, (Obj, Comp)):
        return v.id
    if isinstance(v, Call):
        return v.to_json()
    if isinstance(v, (list, tuple)):
        return [encode(x) for x in v]
    if isinstance(v, dict):
        return {k: encode(x) for k, x in v.items()}
    if isinstance(v, float):
        return round(v, 4)
    return v


class Call:
    """One bound call of a control's event: a target, an operation, an optional argument."""

    _none = object()

    def __init__(self, target, operation, argument=_none):
        self.target = target
        self.operation = operation
        self.argument = argument

    def to_json(self):
        out = {"target": encode(self.target), "operation": self.operation}
        if self.argument is not Call._none:
            out["argument"] = encode(self.argument)
        return out


def show(obj, on=True):
    return Call(obj, "SetActive", on)


def unique_names(objects):
    """Siblings that share a name are numbered in order ("Line 1", "Line 2", ...), skipping a
    number another sibling already has: sessions and code address objects by their path, and the
    loader refuses two siblings with one name."""
    counts = collections.Counter(o["name"] for o in objects)
    taken = set(counts)
    numbers = collections.Counter()
    for o in objects:
        name = o["name"]
        if counts[name] > 1:
            while True:
                numbers[name] += 1
                numbered = "%s %d" % (name, numbers[name])
                if numbered not in taken:
                    break
            taken.add(numbered)
            o["name"] = numbered
        unique_names(o.get("children", []))
    return objects


def write_scene(path, roots):
    # Ids are handed out when something refers to an object or component; the first pass hands
    # them all out, so the second writes every id beside its object.
    [r.to_json() for r in roots]
    doc = {"objects": unique_names([r.to_json() for r in roots])}
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
