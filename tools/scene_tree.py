"""Scene-file building blocks for the content tools: objects, components, references.

Objects are built as a tree of Node values; a field that holds a Node (or Ref(node, "Type"))
becomes that object's absolute path when the scene is written, so a reference cannot name a
path that does not exist. Python 3 standard library only; the output is deterministic.
"""

import json


class Node:
    """One scene object (or prefab instance) with its components and children."""

    def __init__(self, name, position=None, rotation=None, scale=None, tag=None, active=True,
                 prefab=None, overrides=None):
        self.name = name
        self.position = position
        self.rotation = rotation
        self.scale = scale
        self.tag = tag
        self.active = active
        self.prefab = prefab
        self.overrides = overrides if overrides is not None else {}
        self.components = []
        self.children = []
        self.parent = None

    def add(self, type_name, enabled=True, **fields):
        """Adds a component; returns the node for chaining."""
        self.components.append((type_name, enabled, fields))
        return self

    def child(self, node):
        """Appends a child (a Node) and returns it."""
        if any(c.name == node.name for c in self.children):
            raise ValueError("two children named %r below %s" % (node.name, self.path()))
        node.parent = self
        self.children.append(node)
        return node

    def path(self):
        parts = []
        node = self
        while node is not None:
            parts.append(node.name)
            node = node.parent
        return "/" + "/".join(reversed(parts))


class Ref:
    """A reference to a component of a node: written as "/Path:Type"."""

    def __init__(self, node, type_name):
        self.node = node
        self.type_name = type_name


class Part:
    """A reference to an object inside a prefab instance, by its path below the instance, and
    optionally to one of its components."""

    def __init__(self, node, relative, type_name=None):
        self.node = node
        self.relative = relative
        self.type_name = type_name


def binding(target, op, arg=None):
    """One button or slider binding; target is a Ref. arg None: no fixed argument."""
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def person_colours(cloth, skin, trousers):
    """Overrides of the passenger prefab that dress it: shirt and sleeves, skin, trousers (the
    materials' names)."""
    out = {"Model/" + p + ":MeshRenderer.material": cloth
           for p in ("Body", "ArmL/Arm", "ArmR/Arm")}
    out["Model/Head:MeshRenderer.material"] = skin
    for p in ("LegL/Leg", "LegR/Leg"):
        out["Model/" + p + ":MeshRenderer.material"] = trousers
    return out


def anim_states(states):
    """An Animator's states field: a list of {name, duration, loop, tracks} as JSON text."""
    return json.dumps(states, separators=(",", ":"))


def track(prop, keys, path=""):
    return {"path": path, "property": prop, "keys": keys}


def _value(v):
    if isinstance(v, Node):
        return v.path()
    if isinstance(v, Ref):
        return v.node.path() + ":" + v.type_name
    if isinstance(v, Part):
        text = v.node.path() + "/" + v.relative
        return text + ":" + v.type_name if v.type_name else text
    if isinstance(v, float):
        return round(v, 4)
    if isinstance(v, (list, tuple)):
        return [_value(x) for x in v]
    if isinstance(v, dict):
        return {k: _value(x) for k, x in v.items()}
    return v


def _transform(node):
    t = {}
    if node.position is not None:
        t["position"] = _value(list(node.position))
    if node.rotation is not None:
        t["rotation"] = _value(list(node.rotation))
    if node.scale is not None:
        t["scale"] = _value(list(node.scale))
    return t


def to_json(node):
    out = {}
    if node.prefab:
        out["prefab"] = node.prefab
    out["name"] = node.name
    if node.tag is not None:
        out["tag"] = node.tag
    if not node.active:
        out["active"] = False
    t = _transform(node)
    if t:
        out["transform"] = t
    if node.prefab:
        if node.overrides:
            out["overrides"] = {k: _value(v) for k, v in node.overrides.items()}
        if node.components:
            raise ValueError("a prefab instance takes overrides, not components: " + node.path())
    elif node.components:
        comps = []
        for type_name, enabled, fields in node.components:
            c = {"type": type_name}
            if not enabled:
                c["enabled"] = False
            if fields:
                c["fields"] = {k: _value(v) for k, v in fields.items()}
            comps.append(c)
        out["components"] = comps
    if node.children:
        out["children"] = [to_json(c) for c in node.children]
    return out


def write_scene(path, name, roots):
    """Writes the scene file: one object per line block, keys in a fixed order."""
    doc = {"scene": name, "objects": [to_json(r) for r in roots]}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
