"""Lines of sight through the world content, for placing cameras: the solid boxes of the town
and the off-road land (every BoxCollider that is not a trigger, and every mesh taller than half a
metre, such as the trees' crowns), and whether a straight line between two points meets one.

    sight = Sight(content_dir, {"town": (0, 0, 0), "offroad": (1000, 0, 0)})
    sight.clear((x, y, z), (x2, y2, z2))      True when nothing stands between the two points
    choose_shot(sight, frame, subject, candidates)   the first camera move that sees its subject

Frames are (position, yaw degrees); local points are (x right, y up, z forward) in that frame.
Python 3 standard library only.
"""

import json
import math
import os

CELL = 16.0
MARGIN = 0.4  # boxes grow by this much, so that a line of sight never grazes a wall


def euler_matrix(deg):
    """Rotation of Euler angles (degrees): roll (Z), then pitch (X), then yaw (Y); rows."""
    x, y, z = (math.radians(v) for v in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), \
        math.sin(z)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return mat_mul(ry, mat_mul(rx, rz))


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


class Affine:
    """x -> m x + t."""

    def __init__(self, m=None, t=(0.0, 0.0, 0.0)):
        self.m = m or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        self.t = tuple(t)

    def then_local(self, position, rotation, scale):
        """This transform followed, inside, by a child's local position, rotation and scale."""
        r = euler_matrix(rotation)
        rs = [[r[i][j] * scale[j] for j in range(3)] for i in range(3)]
        t = apply(self.m, position)
        return Affine(mat_mul(self.m, rs), tuple(self.t[i] + t[i] for i in range(3)))

    def point(self, v):
        p = apply(self.m, v)
        return tuple(p[i] + self.t[i] for i in range(3))


class Box:
    def __init__(self, affine, size, center, name, margin=MARGIN):
        self.centre = affine.point(center)
        self.axes, self.half = [], []
        for j in range(3):
            col = (affine.m[0][j], affine.m[1][j], affine.m[2][j])
            n = math.sqrt(sum(c * c for c in col)) or 1.0
            self.axes.append(tuple(c / n for c in col))
            self.half.append(size[j] * n / 2 + margin)
        self.radius = math.sqrt(sum(h * h for h in self.half))
        self.name = name

    def hits(self, p, q):
        """Whether the segment p -> q meets the box (a segment that starts inside does)."""
        t0, t1 = 0.0, 1.0
        for a, h in zip(self.axes, self.half):
            o = sum((p[i] - self.centre[i]) * a[i] for i in range(3))
            d = sum((q[i] - p[i]) * a[i] for i in range(3))
            if abs(d) < 1e-9:
                if abs(o) > h:
                    return False
                continue
            lo, hi = (-h - o) / d, (h - o) / d
            if lo > hi:
                lo, hi = hi, lo
            t0, t1 = max(t0, lo), min(t1, hi)
            if t0 > t1:
                return False
        return True


def transform_of(o):
    t = o.get("transform", {})
    return t.get("position", [0, 0, 0]), t.get("rotation", [0, 0, 0]), t.get("scale", [1, 1, 1])


class Sight:
    def __init__(self, content, placement):
        self.content = content
        self.boxes = []
        self.grid = {}
        for env, at in (("town", placement["town"]), ("offroad", placement["offroad"])):
            with open(os.path.join(content, "prefabs", env + ".json"), encoding="utf-8") as f:
                root = json.load(f)["object"]
            self._collect(root, Affine().then_local(at, (0, 0, 0), (1, 1, 1)), "")
        for k, b in enumerate(self.boxes):
            r = b.radius
            for i in range(math.floor((b.centre[0] - r) / CELL), math.floor((b.centre[0] + r)
                                                                              / CELL) + 1):
                for j in range(math.floor((b.centre[2] - r) / CELL),
                               math.floor((b.centre[2] + r) / CELL) + 1):
                    self.grid.setdefault((i, j), []).append(k)

    def _prefab(self, rel):
        with open(os.path.join(self.content, rel), encoding="utf-8") as f:
            return json.load(f)["object"]

    def _collect(self, o, parent, path):
        if o.get("active") is False:
            return
        pos, rot, scale = transform_of(o)
        here = parent.then_local(pos, rot, scale)
        if "prefab" in o:
            inner = self._prefab(o["prefab"])
            ipos, irot, iscale = transform_of(inner)
            here = here.then_local(ipos, irot, iscale)
            o = dict(inner, name=o["name"])
        path = path + "/" + o["name"]
        if o["name"] in ("Ground", "Traffic"):  # under everything; cars that move
            return
        for c in o.get("components", []):
            fields = c.get("fields", {})
            if c["type"] == "BoxCollider" and not fields.get("isTrigger"):
                self.boxes.append(Box(here, fields.get("size", [1, 1, 1]),
                                      fields.get("center", [0, 0, 0]), path))
            elif c["type"] == "MeshRenderer" and (scale[1] > 0.5 or pos[1] > 1.0) and \
                    not any(x.get("type") == "BoxCollider" for x in o.get("components", [])):
                self.boxes.append(Box(here, [1, 1, 1], [0, 0, 0], path))
        for child in o.get("children", []):
            self._collect(child, here, path)

    def blocking(self, p, q):
        """The first box the segment p -> q meets, or None."""
        i0, i1 = sorted((math.floor(p[0] / CELL), math.floor(q[0] / CELL)))
        j0, j1 = sorted((math.floor(p[2] / CELL), math.floor(q[2] / CELL)))
        seen = set()
        for i in range(i0, i1 + 1):
            for j in range(j0, j1 + 1):
                for k in self.grid.get((i, j), ()):
                    if k in seen:
                        continue
                    seen.add(k)
                    if self.boxes[k].hits(p, q):
                        return self.boxes[k]
        return None

    def clear(self, p, q):
        return self.blocking(p, q) is None


def to_world(frame, local):
    (x, y, z), yaw = frame
    r = math.radians(yaw)
    lx, ly, lz = local
    return (x + lx * math.cos(r) + lz * math.sin(r), y + ly, z - lx * math.sin(r) + lz * math.cos(r))


def look_angles(eye, target):
    """Euler angles (pitch down, yaw, 0) that look from eye to target, in the same axes."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw % 360, 2), 0]


def unwrap(a, b):
    """b's yaw moved by whole turns to lie within half a turn of a's, so keys blend the short
    way round."""
    out = list(b)
    while out[1] - a[1] > 180:
        out[1] -= 360
    while out[1] - a[1] < -180:
        out[1] += 360
    return out


# The bus's hull in its own frame: a camera at a stop must not look at the door through the bus.
BUS_HULL = Box(Affine(), (2.5, 2.8, 12.0), (0, 1.9, 0.6), "bus", margin=0.0)


def sees(sight, frames, eye, subject, hull):
    """Whether the local camera point sees every local subject point, in every frame (frames:
    (position, yaw) or (position, yaw, subject points) when the subject differs per frame)."""
    if hull and BUS_HULL.hits(eye, eye):
        return False
    for frame in frames:
        points = frame[2] if len(frame) > 2 else subject
        e = to_world(frame[:2], eye)
        for s in points:
            if hull and BUS_HULL.hits(eye, s):
                return False
            if not sight.clear(e, to_world(frame[:2], s)):
                return False
    return True


# Half the cameras' field of view (55 degrees high) up and down, and across a 16:9 picture,
# less a margin so that what a camera shows does not sit on the picture's edge.
HALF_HIGH = math.tan(math.radians(23))
HALF_WIDE = math.tan(math.radians(36))


def frames_all(eye, angles, points):
    """Whether every local point is inside the picture of a camera at eye with these angles."""
    m = euler_matrix(angles)
    for p in points:
        d = [p[i] - eye[i] for i in range(3)]
        x, y, z = (sum(m[r][c] * d[r] for r in range(3)) for c in range(3))
        if z <= 0.5 or abs(x) > z * HALF_WIDE or abs(y) > z * HALF_HIGH:
            return False
    return True


def choose_shot(sight, frames, subject, look, candidates, steps=4, hull=False):
    """The first candidate camera move (start, end local points) that sees every subject point
    from its start, its end and the points between, in every frame, and has them all in its
    picture; with its Euler angles that look at the local point `look`. hull: the bus stands in
    the frame and may hide the subject too. None when no candidate does."""
    for start, end in candidates:
        a = look_angles(start, look)
        b = unwrap(a, look_angles(end, look))
        ok = True
        for k in range(steps + 1):
            t = k / steps
            eye = tuple(start[i] + (end[i] - start[i]) * t for i in range(3))
            angles = [a[i] + (b[i] - a[i]) * t for i in range(3)]
            ok = sees(sight, frames, eye, subject, hull) and all(
                frames_all(eye, angles, frame[2] if len(frame) > 2 else subject)
                for frame in frames)
            if not ok:
                break
        if ok:
            return (list(start), a), (list(end), b)
    return None
