#!/usr/bin/env python3
"""Writes the game's world content: the town, the off-road land, the bus, the passenger, the
traffic car, their materials and textures, the fifteen routes and a preview scene.

    python3 tools/make_world.py          (from anywhere; writes below <repo>/content)
    python3 tools/make_world.py --copies 2 --content DIR
                                         a bigger world for measuring: the town holds that many
                                         copies of its static content (everything but its
                                         traffic), the extra ones 1000 m apart to the west where
                                         no route goes; written below DIR (a copy of content/)

Standard library only and deterministic: the same script writes the same bytes, so the output is
committed and the game never runs Python. Re-run it after changing it and commit both.

Files written (paths relative to content/):
  prefabs/town.json         the town of modes 1 and 2 (roads, pavements, buildings, lamps, stops,
                            parks, night lights, traffic)
  prefabs/offroad.json      the off-road land of mode 3 (terrain, dirt track loop, rocks, trees,
                            fences, stop pads), no traffic
  prefabs/bus.json          the bus model (one prefab, three paints by override)
  prefabs/passenger.json    a low-poly person with an Animator (states below)
  prefabs/car.json          a traffic car (visual only: no collider, see the town's Traffic)
  prefabs/streetlight.json, prefabs/shelter.json, prefabs/tree.json   parts of the above
  anim/passenger.json, anim/walker.json, anim/bus_door.json           Animator states
  textures/bus{1,2,3}_paint{1..4}.png, textures/seats_paint{1..4}.png bus paints
  materials.json            every material of the world. Materials this script does not define
                            are kept (after its own, in their order), so other content may add
                            its own entries to the file.
  levels/routes.json        the fifteen routes (format below)
  scenes/WorldPreview.json  both environments side by side with the three buses, a camera and a
                            sun; not in the build order, loaded by name to look at the world

Conventions. +X right (east), +Y up, +Z forward (north); a yaw of Y degrees faces
(sin Y, 0, cos Y). Every primitive mesh fills the unit cube around its object's origin (box,
sphere, cylinder and capsule with their axis along local Y, plane in XZ) and is sized by the
object's scale; a BoxCollider with the default size 1 then matches its mesh exactly.
Traffic drives on the right. Road surfaces have their top at y = 0 (the off-road track rises and
falls: its top is the waypoints' y).

Placement. Positions in routes.json are world positions for the town placed at (0, 0, 0) and the
off-road land at (1000, 0, 0), both unrotated; the gameplay scene must place them there too
("placement" in the file says so again).

Town geometry: road centre lines on a 7 x 7 grid, x and z in {-240, -160, ..., 240} (grid node
(i, j) is at x = -240 + 80 i, z = -240 + 80 j); roads 11 m wide, one 5.5 m lane each way, lane
centres 2.75 m right of the centre line; junction squares 27 m wide (block corners are cut back
8 m so that a bus can make its turns); kerbs 0.15 m high, pavements 4 m wide (from 5.5 to 9.5 m
off the road's centre line, top at y = 0.18); buildings from 10 m off the centre line. Street
lamps stand 6.2 m off the centre line, one per side of each road section, at 22 % (left side of
the section, going from the lower to the higher grid index) and 78 % (right side). Bus-stop
shelters stand on the pavement at every stop of a route. The outermost roads have an 8 m
pavement on their outer side too; 4.5 m beyond it a fence closes the town all round, a ring of
trees stands behind it and the ground rises to a bank of earth from 275 m out (the road mouths
at the edge junctions end at the fence). Night lights: /Town/NightLights/Group0..2 (inactive; west,
middle and east thirds of the town) hold one point Light under each lamp's head.

Off-road geometry: a closed dirt track 10 m wide (about 1390 m round, bends of 27 m radius or
more, grades up to 8 %) made of one box per 10 m, its top 0.2-4 m above the meadow (an
embankment); guard fences on its bends and high stretches; at each stop a flat dirt pad beside
the track, level with it at the bus's door, carrying the shelter. A fence 340 m out from the
centre on each side closes the land, with a bank of earth rising behind it.

Sky materials ("SkyNight", "SkyDay", shader "Skybox"): drawn as a gradient over the view
direction d (unit vector):
  color                         the horizon colour
  _TopColorR/_TopColorG/_TopColorB          the colour straight up
  _GroundColorR/_GroundColorG/_GroundColorB the colour below the horizon
  _HorizonBlend                 exponent e of the blend above the horizon:
                                mix(horizon, top, pow(max(d.y, 0), e)); below the horizon
                                mix(horizon, ground, sqrt(min(-d.y, 1)))
  _SunSize                      angular radius (degrees) of the sun disc, drawn in the direction
                                the scene's first enabled directional light shines from (minus
                                its +Z); 0 = no disc
  _SunIntensity                 brightness factor of the sun disc (1 = white)
  _MoonSize, _MoonYaw, _MoonPitch   a moon disc: angular radius (degrees) and its direction as
                                a yaw and an elevation above the horizon (degrees); size 0 = none
  _Stars                        share (0..1) of the renderer's star field that shows
  _Exposure                     factor on the whole sky colour
  _AmbientR/_AmbientG/_AmbientB the light the sky throws on the whole scene while it shows (the
                                night's is dim: lamps and head lights light the streets); none
                                = the scene's ambient light
Water ("Water", shader "Water"): _Speed (waves per second) and _Amplitude (m) of the surface.
Lamp heads, head and tail lamps, and the bus's sign use shader "Unlit" (full colour, no lighting).

Bus model (prefabs/bus.json): origin at road level between the wheels, 12 m x 2.5 m x 3.3 m
(z -5.4 .. 6.6). Root "Bus", tag "Player": Rigidbody (mass 12000), BoxCollider (size 2.5 2.8 12,
centre 0 1.9 0.6) and CarController (wheels at x +-1.1, y 0.8, z 3.6 / -2.4, radius 0.5).
Children: the shell parts; "Door" (Animator moving its child "Leaf", front right side:
"DoorOpen" slides it open in 1 s, holds it open and closes it 9-10 s after the start;
"DoorClose" closes it in 1 s); "HeadLights" (inactive; two spot Lights); "DriverSeat"; "SeatPoints"
(Seat01..Seat15, on the floor at y 0.8, facing forward); "DropPoints" (Drop01..Drop05, on the
pavement right of the door, y 0.18); "DoorPath" (Outside, Step, Inside: the way in through the
door). Paint overrides for buses 2 and 3:
  "Body:MeshRenderer.material": "Bus2Body", "Interior/SeatsL:MeshRenderer.material": "Bus2Seats",
  "Interior/SeatsR:MeshRenderer.material": "Bus2Seats"  (and Bus3...)
The body materials Bus1Body, Bus2Body, Bus3Body are white with mainTexture busN_paint1.png;
the menu swaps mainTexture to busN_paintK.png. Bus{N}_Paint{K} are the same paints as materials
of their own (colour and texture) for swatches. Bus1Seats takes seats_paintK.png.

Passenger (prefabs/passenger.json): root "Passenger" (origin at the feet, Animator with "Walk"
(a stride: legs and arms swing), "Sit" (lowers the figure onto a seat point, legs forward),
"Idle", "death" and "Death" (falls over); default state "Idle"; a disabled trigger BoxCollider
for pedestrians) -> "Model" (what the clips move) -> "LegL", "LegR", "ArmL", "ArmR" (pivots at
the hips and shoulders, each holding its box "Leg" or "Arm"), "Body" (the torso, a box), "Head"
(sphere). anim/walker.json holds the same states for a walker that has the prefab as its child
"Model" (their paths one level down). Colours by override:
"Model/Body", "Model/ArmL/Arm", "Model/ArmR/Arm": "PassengerCloth3" (1-5),
"Model/Head": "PassengerSkin2" (1-3), "Model/LegL/Leg", "Model/LegR/Leg": "PassengerTrousers1"
(1-3), each as "<path>:MeshRenderer.material" (scene_tree.person_colours).

routes.json:
  { "format": 1,
    "placement": { "town": [0, 0, 0], "offroad": [1000, 0, 0] },
    "modes": [ { "mode": 1, "name": "Outdoor", "environment": "town",
                 "levels": [ level, ... five, level 1 first ] }, ... modes 1, 2, 3 ] }
  level:
  { "level": 1,
    "length": metres from the start to the last waypoint,
    "start": { "position": [x, y, z], "yaw": degrees },      the bus's start marker
    "waypoints": [[x, y, z], ...],   along the lane centre, 2.5-10 m apart (closer in turns),
                                     first = start position; round each stop they ease over
                                     to the kerb so that the route runs over the stop marker;
                                     the last lies 20 m past the drop marker so a driver
                                     reaches the drop volume at speed
    "pickup":    stop,   "passenger": stop (level 4 only, else absent),   "drop": stop,
    "checkpoints": [ place, ... 3 to 5 ],
    "streetLights": [ place, ... ],  free places for falling street lights beside the route
    "gate": place,                   across the road, centred on the road's centre line
    "hurdles": [ place, ... 2 ],     just off the route (the other lane; off-road: beside the
                                     route), for tests that drive into one on purpose
    "midCutScene": place,            on the route, after the pickup
    "voices": [ place, ... ]         on the route after the pickup (voice-line volumes), 30 m
                                     or more from each other and from the cut scene }
  place: { "distance": metres along the route from the start, "index": the first waypoint at or
           past that distance, "position": [x, y, z], "yaw": degrees (the direction of travel) }
           A street light's position is the foot of its pole (on the pavement, or at the track's
           edge), its yaw the way the bus passes, and "lanePoint" the point of the route beside
           it. A hurdle's "lateral" is its distance left of the route.
  stop: a place whose position/yaw is the stop marker (the bus's pose when snapped to it, in
        the lane nearer the kerb), plus "shelter" (the shelter's position and yaw, facing the
        road), "waitPoints" (4 points on the pavement by the shelter where passengers stand) and
        "dropPoints" (4 points on the pavement further from the door, where alighting
        passengers walk to).
  Mode 3 level 2 begins at its pickup stop (distance 0, start = stop marker).
"""

import argparse
import json
import math
import os
import random
import struct
import zlib

from scene_tree import person_colours

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

TOWN_AT = (0.0, 0.0, 0.0)
OFFROAD_AT = (1000.0, 0.0, 0.0)

# ---------------------------------------------------------------------------------------------
# Numbers and JSON text


def num(v):
    r = round(float(v), 3)
    if r == 0:
        return "0"
    if r == int(r):
        return str(int(r))
    return repr(r)


def enc(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, (int, float)):
        return num(v)
    if isinstance(v, str):
        return json.dumps(v)
    if isinstance(v, (list, tuple)):
        return "[" + ",".join(enc(x) for x in v) + "]"
    if isinstance(v, dict):
        return "{" + ",".join(json.dumps(k) + ":" + enc(x) for k, x in v.items()) + "}"
    if v is None:
        return "null"
    raise TypeError(type(v))


def tree_lines(o, depth=0):
    """One object per line; an object with children opens a line and closes on its own."""
    pad = " " * depth
    kids = o.get("children")
    if not kids:
        return [pad + enc(o)]
    head = {k: v for k, v in o.items() if k != "children"}
    lines = [pad + enc(head)[:-1] + ',"children":[']
    for i, c in enumerate(kids):
        sub = tree_lines(c, depth + 1)
        if i + 1 < len(kids):
            sub[-1] += ","
        lines += sub
    lines.append(pad + "]}")
    return lines


def write(rel, text):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = text.encode() if isinstance(text, str) else text
    with open(path, "wb") as f:
        f.write(data)


def write_prefab(rel, root):
    lines = tree_lines(root, 1)
    write(rel, '{"object":\n' + "\n".join(lines) + "\n}\n")
    return count_objects(root)


def count_objects(o):
    return 1 + sum(count_objects(c) for c in o.get("children", []))


# ---------------------------------------------------------------------------------------------
# Scene objects


def is_zero(v):
    return all(abs(c) < 1e-9 for c in v)


def O(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if pos is not None and not is_zero(pos):
        t["position"] = list(pos)
    if rot is not None and not is_zero(rot):
        t["rotation"] = list(rot)
    if scale is not None and not all(abs(c - 1) < 1e-9 for c in scale):
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def MR(material, mesh="box", shadows=True):
    f = {}
    if mesh != "box":
        f["mesh"] = mesh
    f["material"] = material
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def BC(size=None, center=None, trigger=False):
    f = {}
    if trigger:
        f["isTrigger"] = True
    if size is not None:
        f["size"] = list(size)
    if center is not None:
        f["center"] = list(center)
    c = {"type": "BoxCollider"}
    if f:
        c["fields"] = f
    return c


def LIGHT(kind, color, intensity, rng, angle=None):
    f = {"type": kind, "color": color, "intensity": intensity, "range": rng}
    if angle is not None:
        f["spotAngle"] = angle
    return {"type": "Light", "fields": f}


def part(name, material, center, size, rot=None, solid=False, mesh="box", shadows=True):
    comps = [MR(material, mesh, shadows)]
    if solid:
        comps.append(BC())
    return O(name, pos=center, rot=rot, scale=size, comps=comps)


def instance(prefab, name, pos=None, rot=None, scale=None, overrides=None, active=True):
    o = {"prefab": prefab, "name": name}
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = list(pos)
    if rot is not None and not is_zero(rot):
        t["rotation"] = list(rot)
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if overrides:
        o["overrides"] = overrides
    return o


# ---------------------------------------------------------------------------------------------
# Plane geometry (x, z)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, k):
    return (a[0] * k, a[1] * k)


def length(a):
    return math.hypot(a[0], a[1])


def unit(a):
    n = length(a)
    return (a[0] / n, a[1] / n)


def right_of(d):
    """The right-hand side of heading d (x, z)."""
    return (d[1], -d[0])


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[1])) % 360.0


def heading(yaw):
    r = math.radians(yaw)
    return (math.sin(r), math.cos(r))


def rotate_local(yaw, x, z):
    """A local (x, z) offset of an object with this yaw, in world axes."""
    r = math.radians(yaw)
    return (x * math.cos(r) + z * math.sin(r), -x * math.sin(r) + z * math.cos(r))


def angle_between(a, b):
    """Signed angle (radians) from direction a to direction b in the plane."""
    return math.atan2(a[0] * b[1] - a[1] * b[0], a[0] * b[0] + a[1] * b[1])


def P3(p, y=0.0):
    return [p[0], y, p[1]]


# ---------------------------------------------------------------------------------------------
# Materials and textures



def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


BUS_PAINTS = {
    1: ["#f2c318", "#d93a2b", "#2f7fd1", "#3aa05a"],
    2: ["#f4f4f0", "#e87f1e", "#7a3fb0", "#2b2b2b"],
    3: ["#c9d3dc", "#1f4e8c", "#b5122a", "#5fb8b0"],
}
SEAT_PAINTS = ["#2c4f8c", "#8c2c2c", "#2f6e3e", "#5a5a5a"]
BUILDING_COLOURS = ["#c8b79a", "#a9754f", "#d9d4c7", "#8e9aa3", "#b9a27c", "#7d6f63",
                    "#c9c0a9", "#9c5b46"]
CAR_PAINTS = ["#b3261e", "#1d4e89", "#e0e0e0", "#2d2d2d", "#3d7a3a", "#d9a21b"]
CLOTH = ["#3b5ba5", "#a33b3b", "#3b8f5a", "#d0a23a", "#6a4a8f"]
SKIN = ["#f1c9a5", "#c68a5e", "#8d5a3b"]
TROUSERS = ["#2b3340", "#5b4a3a", "#3c3c3c"]


def materials():
    m = {}

    def mat(name, color, shader=None, texture=None, floats=None):
        d = {}
        if shader:
            d["shader"] = shader
        d["color"] = color
        if texture:
            d["mainTexture"] = texture
        if floats:
            d["floats"] = floats
        m[name] = d

    def sky(name, horizon, top, ground, blend, sun, sun_int, moon, moon_yaw, moon_pitch, stars,
            exposure, ambient=None):
        fl = {}
        for key, col in (("_TopColor", top), ("_GroundColor", ground)):
            for ch, v in zip("RGB", col):
                fl[key + ch] = v
        fl.update({"_HorizonBlend": blend, "_SunSize": sun, "_SunIntensity": sun_int,
                   "_MoonSize": moon, "_MoonYaw": moon_yaw, "_MoonPitch": moon_pitch,
                   "_Stars": stars, "_Exposure": exposure})
        for ch, v in zip("RGB", ambient or ()):
            fl["_Ambient" + ch] = v
        mat(name, horizon, "Skybox", floats=fl)

    sky("SkyNight", "#111830", (0.005, 0.008, 0.03), (0.015, 0.015, 0.02), 0.6, 0, 0, 1.6, 140, 35,
        0.45, 1.0, ambient=(0.05, 0.055, 0.09))
    sky("SkyDay", "#c4dcee", (0.22, 0.46, 0.80), (0.42, 0.40, 0.36), 0.45, 2.2, 1.6, 0, 0, 0, 0,
        1.0)
    for name, col in (("Asphalt", "#38393d"), ("LaneMark", "#e6e4dc"), ("Kerb", "#b9b5ab"),
                      ("Pavement", "#8f8b84"), ("Grass", "#527a36"), ("Meadow", "#6b8a3e"),
                      ("Dirt", "#7a5c3a"), ("DirtTrack", "#8d6b46"), ("Rock", "#6e6c68"),
                      ("RockDark", "#55534f"), ("TreeTrunk", "#5a3d25"),
                      ("TreeLeaves", "#2f6b2a"), ("TreeLeavesDark", "#265227"),
                      ("LampPole", "#55595e"), ("ShelterRoof", "#2d5d8f"),
                      ("ShelterFrame", "#6f7378"), ("Bench", "#6b4a2f"), ("Fence", "#8a6a44"),
                      ("CarGlass", "#1f2b35"), ("Tyre", "#1b1b1b"),
                      ("BusTrim", "#2a2a2c"), ("BusFloor", "#3a3a3a"), ("Gate", "#3f4a52"),
                      ("Hurdle", "#e0662b"), ("HurdleStripe", "#f2f2f2")):
        mat(name, col)
    for i, col in enumerate(BUILDING_COLOURS):
        mat("Building%d" % (i + 1), col)
    mat("ShelterGlass", "#a9cde0" + "80")
    mat("BusGlass", "#1c2731" + "8c")  # tinted, but the road shows through from the seat
    mat("CheckPointGlow", "#3cff8a" + "60", "Unlit")
    mat("Lamp", "#fff1c2", "Unlit")
    mat("HeadLamp", "#fffbe8", "Unlit")
    mat("TailLamp", "#c0181a", "Unlit")
    mat("BusSign", "#ffb21a", "Unlit")
    mat("Water", "#2e6f8e" + "d0", "Water", floats={"_Speed": 0.4, "_Amplitude": 0.04})
    for i, col in enumerate(CAR_PAINTS):
        mat("CarPaint%d" % (i + 1), col)
    for i, col in enumerate(CLOTH):
        mat("PassengerCloth%d" % (i + 1), col)
    for i, col in enumerate(SKIN):
        mat("PassengerSkin%d" % (i + 1), col)
    for i, col in enumerate(TROUSERS):
        mat("PassengerTrousers%d" % (i + 1), col)
    for b in (1, 2, 3):
        mat("Bus%dBody" % b, "#ffffff", texture="bus%d_paint1.png" % b)
        for k, col in enumerate(BUS_PAINTS[b]):
            mat("Bus%d_Paint%d" % (b, k + 1), col, texture="bus%d_paint%d.png" % (b, k + 1))
    mat("Bus1Seats", "#ffffff", texture="seats_paint1.png")
    mat("Bus2Seats", "#7a2630")
    mat("Bus3Seats", "#2b3f5c")
    return m


def png(width, height, pixel):
    raw = b""
    for y in range(height):
        raw += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    head = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def shade(c, k):
    return tuple(max(0, min(255, int(round(v * k)))) for v in c)


def write_textures():
    for b, paints in BUS_PAINTS.items():
        for k, col in enumerate(paints):
            c = rgb(col)
            stripe = (245, 245, 240) if sum(c) < 600 else (40, 60, 110)

            # Rows from the top: roof band, body, a stripe under the windows, body, dark skirt.
            def pixel(x, y, c=c, stripe=stripe):
                if y < 2:
                    return shade(c, 1.1)
                if 9 <= y <= 10:
                    return stripe
                if y >= 14:
                    return shade(c, 0.55)
                return c

            write("textures/bus%d_paint%d.png" % (b, k + 1), png(16, 16, pixel))
    for k, col in enumerate(SEAT_PAINTS):
        c = rgb(col)
        write("textures/seats_paint%d.png" % (k + 1),
              png(8, 8, lambda x, y, c=c: c if (x // 2 + y // 2) % 2 == 0 else shade(c, 0.75)))


def write_materials(defs):
    path = os.path.join(CONTENT, "materials.json")
    kept = {}
    if os.path.exists(path):
        with open(path) as f:
            old = json.load(f)
        kept = {k: v for k, v in old.items() if k not in defs}
    every = dict(defs)
    every.update(kept)
    names = list(every)
    lines = ["{"]
    for i, name in enumerate(names):
        comma = "," if i + 1 < len(names) else ""
        lines.append(" " + json.dumps(name) + ":" + enc(every[name]) + comma)
    lines.append("}")
    write("materials.json", "\n".join(lines) + "\n")
    return len(names)


# ---------------------------------------------------------------------------------------------
# Animations


def clip(name, duration, loop, tracks):
    return {"name": name, "duration": duration, "loop": loop, "tracks": tracks}


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


LIMBS = ("ArmL", "ArmR", "LegL", "LegR")


def passenger_clips(model):
    """The person's states, moving the object at path `model` (the figure) and its limbs
    (`model`/ArmL, ...: pivots at the shoulders and hips, turned about X; positive swings the
    limb back)."""
    def limbs(keys):
        """Tracks for the four limbs; keys: {limb: [[time, degrees], ...]}."""
        return [track(model + "/" + n, "localRotation", [[t, [a, 0, 0]] for t, a in keys[n]])
                for n in LIMBS]

    rest = {n: [[0, 0]] for n in LIMBS}
    swing, arm = 28, 22
    # A stride: each leg forward then back over 0.6 s, each arm against its leg.
    stride = {"LegL": [[0, -swing], [0.3, swing], [0.6, -swing]],
              "LegR": [[0, swing], [0.3, -swing], [0.6, swing]],
              "ArmL": [[0, arm], [0.3, -arm], [0.6, arm]],
              "ArmR": [[0, -arm], [0.3, arm], [0.6, -arm]]}
    seated = {"LegL": [[0, 0], [0.5, -85]], "LegR": [[0, 0], [0.5, -85]],
              "ArmL": [[0, 0], [0.5, -20]], "ArmR": [[0, 0], [0.5, -20]]}
    out = [
        clip("Idle", 2.0, True, [
            track(model, "localPosition", [[0, [0, 0, 0]], [1, [0, 0.02, 0]], [2, [0, 0, 0]]]),
            track(model, "localRotation", [[0, [0, 0, 0]]])] + limbs(rest)),
        clip("Walk", 0.6, True, [
            track(model, "localPosition", [[0, [0, 0, 0]], [0.15, [0, 0.05, 0]],
                                           [0.3, [0, 0, 0]], [0.45, [0, 0.05, 0]],
                                           [0.6, [0, 0, 0]]]),
            track(model, "localRotation", [[0, [0, 0, -2]], [0.3, [0, 0, 2]],
                                           [0.6, [0, 0, -2]]])] + limbs(stride)),
        clip("Sit", 0.5, False, [
            track(model, "localPosition", [[0, [0, 0, 0]], [0.5, [0, -0.4, -0.1]]]),
            track(model, "localRotation", [[0, [0, 0, 0]], [0.5, [0, 0, 0]]])] + limbs(seated)),
    ]
    # Falling over forward: "death" for passengers, "Death" for pedestrians on their paths.
    for name in ("death", "Death"):
        out.append(clip(name, 0.8, False, [
            track(model, "localRotation", [[0, [0, 0, 0]], [0.8, [90, 0, 0]]]),
            track(model, "localPosition", [[0, [0, 0, 0]], [0.8, [0, 0.15, 0]]])] + limbs(rest)))
    return out


def write_anims():
    write("anim/passenger.json",
          "[\n" + ",\n".join(enc(c) for c in passenger_clips("Model")) + "\n]\n")
    # A walker holds the passenger prefab as its child "Model": the same states one level down.
    write("anim/walker.json",
          "[\n" + ",\n".join(enc(c) for c in passenger_clips("Model/Model")) + "\n]\n")
    shut, out, back = [0.02, 1.8, 0], [0.2, 1.8, 0], [0.2, 1.8, -1.15]
    # Nobody plays a closing state in the game, so "DoorOpen" closes the door again itself once
    # the boarding or alighting has had its time; "DoorClose" closes an open door at once.
    door = [
        clip("DoorOpen", 10.0, False, [
            track("Leaf", "localPosition", [[0, shut], [0.3, out], [1.0, back], [9.0, back],
                                            [9.7, out], [10.0, shut]])]),
        clip("DoorClose", 1.0, False, [
            track("Leaf", "localPosition", [[0, back], [0.7, out], [1.0, shut]])]),
    ]
    write("anim/bus_door.json", "[\n" + ",\n".join(enc(c) for c in door) + "\n]\n")


# ---------------------------------------------------------------------------------------------
# Small prefabs

LAMP_HEAD = (0.0, 6.9, 1.5)  # local: where the lamp's light shines from


def streetlight():
    """A pole with its head reaching 1.7 m out over the kerb (+Z faces the road)."""
    return O("StreetLight", children=[
        part("Pole", "LampPole", (0, 3.5, 0), (0.18, 7, 0.18), mesh="cylinder", solid=True),
        part("Head", "Lamp", (0, 6.98, 0.8), (0.32, 0.14, 1.7), shadows=False),
    ])


def shelter():
    """Faces +Z (the road); 4 m wide, 1.8 m deep, origin at the middle of its floor. The roof
    rests on the glass back wall."""
    return O("Shelter", children=[
        part("Roof", "ShelterRoof", (0, 2.6, -0.05), (4.2, 0.1, 1.9)),
        part("Back", "ShelterGlass", (0, 1.3, -0.85), (4.0, 2.5, 0.06), solid=True),
        part("Bench", "Bench", (0, 0.48, -0.55), (2.6, 0.08, 0.45)),
        part("Sign", "ShelterRoof", (2.1, 2.0, -0.85), (0.12, 0.6, 0.5)),
    ])


def tree():
    return O("Tree", children=[
        part("Trunk", "TreeTrunk", (0, 1.5, 0), (0.35, 3, 0.35), mesh="cylinder", solid=True),
        part("Crown", "TreeLeaves", (0, 4.2, 0), (3.2, 3.2, 3.2), mesh="sphere"),
    ])


def car():
    """Visual only: traffic cars pass through the bus rather than shove it off its route."""
    wheels = [part("Wheel" + n, "Tyre", (x, 0.33, z), (0.66, 0.22, 0.66), rot=(0, 0, 90),
                   mesh="cylinder")
              for n, x, z in (("FL", -0.8, 1.35), ("FR", 0.8, 1.35), ("RL", -0.8, -1.3),
                              ("RR", 0.8, -1.3))]
    return O("Car", children=[
        part("Body", "CarPaint1", (0, 0.62, 0), (1.8, 0.62, 4.2)),
        part("Cabin", "CarGlass", (0, 1.2, -0.2), (1.6, 0.55, 2.1)),
        part("LampL", "HeadLamp", (-0.6, 0.7, 2.11), (0.3, 0.12, 0.02), shadows=False),
        part("LampR", "HeadLamp", (0.6, 0.7, 2.11), (0.3, 0.12, 0.02), shadows=False),
    ] + wheels)


BUS_WHEELS = {"frontLeftWheel": [-1.1, 0.8, 3.6], "frontRightWheel": [1.1, 0.8, 3.6],
              "rearLeftWheel": [-1.1, 0.8, -2.4], "rearRightWheel": [1.1, 0.8, -2.4]}
BUS_DOOR_Z = 4.4
BUS_SEATS = [(-0.75, 3.0 - k) for k in range(8)] + [(0.75, 2.0 - k) for k in range(7)]
BUS_DROPS = [(3.4, 4.9), (4.1, 6.6), (3.9, 2.8), (5.0, 5.4), (4.8, 3.6)]


def bus():
    chassis = [
        {"type": "Rigidbody", "fields": {"mass": 12000}},
        BC(size=[2.5, 2.8, 12], center=[0, 1.9, 0.6]),
        {"type": "CarController", "fields": dict(BUS_WHEELS, wheelRadius=0.5, mass=12000)},
    ]
    shell = [
        part("Body", "Bus1Body", (0, 1.9, 0.6), (2.5, 2.8, 12)),
        part("Roof", "BusTrim", (0, 3.34, 0.6), (2.3, 0.08, 11.4)),
        part("WindowsL", "BusGlass", (-1.26, 2.45, 0.8), (0.02, 1.0, 11.2), shadows=False),
        part("WindowsR", "BusGlass", (1.26, 2.45, -0.6), (0.02, 1.0, 8.4), shadows=False),
        part("WindowsRF", "BusGlass", (1.26, 2.45, 5.8), (0.02, 1.0, 1.4), shadows=False),
        part("Windscreen", "BusGlass", (0, 2.2, 6.61), (2.3, 1.6, 0.02), shadows=False),
        part("RearWindow", "BusGlass", (0, 2.5, -5.41), (2.2, 0.9, 0.02), shadows=False),
        part("Sign", "BusSign", (0, 3.12, 6.62), (1.8, 0.28, 0.02), shadows=False),
        part("BumperF", "BusTrim", (0, 0.72, 6.66), (2.5, 0.35, 0.14)),
        part("BumperR", "BusTrim", (0, 0.72, -5.46), (2.5, 0.35, 0.14)),
        part("HeadLampL", "HeadLamp", (-0.85, 1.0, 6.62), (0.4, 0.22, 0.03), shadows=False),
        part("HeadLampR", "HeadLamp", (0.85, 1.0, 6.62), (0.4, 0.22, 0.03), shadows=False),
        part("TailLampL", "TailLamp", (-0.95, 1.1, -5.42), (0.3, 0.3, 0.03), shadows=False),
        part("TailLampR", "TailLamp", (0.95, 1.1, -5.42), (0.3, 0.3, 0.03), shadows=False),
    ]
    for n, (x, _, z) in zip(("FL", "FR", "RL", "RR"), BUS_WHEELS.values()):
        shell.append(part("Wheel" + n, "Tyre", (x, 0.5, z), (1.0, 0.36, 1.0), rot=(0, 0, 90),
                          mesh="cylinder"))
    door = O("Door", pos=(1.26, 0, BUS_DOOR_Z),
             comps=[{"type": "Animator", "fields": {"states": "anim/bus_door.json"}}],
             children=[part("Leaf", "BusGlass", (0.02, 1.8, 0), (0.04, 2.4, 1.2))])
    lights = O("HeadLights", active=False, children=[
        O("HeadLightL", pos=(-0.85, 1.0, 6.7), rot=(6, 0, 0),
          comps=[LIGHT("Spot", "#fff6e0", 2.0, 45, 55)]),
        O("HeadLightR", pos=(0.85, 1.0, 6.7), rot=(6, 0, 0),
          comps=[LIGHT("Spot", "#fff6e0", 2.0, 45, 55)]),
    ])
    interior = O("Interior", children=[
        part("Floor", "BusFloor", (0, 0.78, 0.6), (2.4, 0.04, 11.8), shadows=False),
        part("SeatsL", "Bus1Seats", (-0.75, 1.05, -0.5), (0.9, 0.5, 8.0)),
        part("SeatsR", "Bus1Seats", (0.75, 1.05, -1.0), (0.9, 0.5, 7.0)),
        part("DriverSeatBox", "Bus1Seats", (-0.7, 1.05, 5.3), (0.7, 0.5, 0.6)),
    ])
    seats = O("SeatPoints", children=[O("Seat%02d" % (i + 1), pos=(x, 0.8, z))
                                      for i, (x, z) in enumerate(BUS_SEATS)])
    drops = O("DropPoints", children=[O("Drop%02d" % (i + 1), pos=(x, PAVE_TOP, z))
                                      for i, (x, z) in enumerate(BUS_DROPS)])
    path = O("DoorPath", children=[O("Outside", pos=(2.3, PAVE_TOP, BUS_DOOR_Z)),
                                   O("Step", pos=(1.0, 0.5, BUS_DOOR_Z)),
                                   O("Inside", pos=(0.3, 0.8, BUS_DOOR_Z - 0.4))])
    driver = O("DriverSeat", pos=(-0.7, 1.3, 5.3))
    return O("Bus", tag="Player", comps=chassis,
             children=shell + [door, lights, interior, driver, seats, drops, path])


def passenger():
    """A low-poly person, 1.75 m tall: legs and arms hang from pivots at the hips and shoulders
    (the walk cycle swings them), a box torso and a round head. A trigger box round the figure
    comes disabled: a pedestrian whose path crosses the road enables it
    ("BoxCollider.enabled": true) to feel the bus; walkers at the stops leave it off."""
    touch = BC(size=[0.6, 1.8, 0.5], center=[0, 0.9, 0], trigger=True)
    touch["enabled"] = False

    def limb(name, part_name, material, pivot, size):
        return O(name, pos=pivot, children=[
            part(part_name, material, (0, -size[1] / 2, 0), size)])

    return O("Passenger",
             comps=[{"type": "Animator", "fields": {"states": "anim/passenger.json",
                                                    "defaultState": "Idle"}}, touch],
             children=[O("Model", children=[
                 limb("LegL", "Leg", "PassengerTrousers1", (-0.11, 0.9, 0), (0.16, 0.9, 0.18)),
                 limb("LegR", "Leg", "PassengerTrousers1", (0.11, 0.9, 0), (0.16, 0.9, 0.18)),
                 part("Body", "PassengerCloth1", (0, 1.2, 0), (0.42, 0.62, 0.24)),
                 limb("ArmL", "Arm", "PassengerCloth1", (-0.27, 1.48, 0), (0.12, 0.64, 0.14)),
                 limb("ArmR", "Arm", "PassengerCloth1", (0.27, 1.48, 0), (0.12, 0.64, 0.14)),
                 part("Head", "PassengerSkin1", (0, 1.66, 0), (0.24, 0.28, 0.25), mesh="sphere"),
             ])])


def bus_overrides(b):
    if b == 1:
        return None
    return {"Body:MeshRenderer.material": "Bus%dBody" % b,
            "Interior/SeatsL:MeshRenderer.material": "Bus%dSeats" % b,
            "Interior/SeatsR:MeshRenderer.material": "Bus%dSeats" % b,
            "Interior/DriverSeatBox:MeshRenderer.material": "Bus%dSeats" % b}


def passenger_overrides(k):
    return person_colours("PassengerCloth%d" % (k % len(CLOTH) + 1),
                          "PassengerSkin%d" % (k % len(SKIN) + 1),
                          "PassengerTrousers%d" % (k % len(TROUSERS) + 1))


# ---------------------------------------------------------------------------------------------
# Lane paths: lines and arcs, sampled into waypoints

STEP_STRAIGHT = 10.0
STEP_ARC_DEG = 15.0


class Path:
    """A chain of pieces in the plane: ("line", a, b) and ("arc", centre, radius, a0, sweep)."""

    def __init__(self):
        self.pieces = []

    def line(self, a, b):
        if length(sub(b, a)) > 1e-6:
            self.pieces.append(("line", a, b))

    def arc(self, centre, radius, a0, sweep):
        self.pieces.append(("arc", centre, radius, a0, sweep))

    @staticmethod
    def piece_length(p):
        return length(sub(p[2], p[1])) if p[0] == "line" else abs(p[4]) * p[2]

    @staticmethod
    def piece_point(p, t):
        if p[0] == "line":
            return add(p[1], mul(sub(p[2], p[1]), t))
        a = p[3] + p[4] * t
        return add(p[1], (p[2] * math.cos(a), p[2] * math.sin(a)))

    def samples(self):
        """Waypoints: every piece split evenly, lines <= 10 m, arcs <= 15 degrees a step."""
        pts = [self.piece_point(self.pieces[0], 0)]
        for p in self.pieces:
            if p[0] == "line":
                n = max(1, math.ceil(self.piece_length(p) / STEP_STRAIGHT - 1e-9))
            else:
                n = max(1, math.ceil(math.degrees(abs(p[4])) / STEP_ARC_DEG - 1e-9))
            pts += [self.piece_point(p, k / n) for k in range(1, n + 1)]
        return pts


# ---------------------------------------------------------------------------------------------
# World edges: a fence round the whole land, and the ground rising to a bank beyond it

FENCE_TALL = 1.4
FENCE_POST_STEP = 8.0
FENCE_DEPTH = 4.0  # the collider reaches this far out behind the rails, so nothing slips past
# The collider stands taller than the rails and than a bus, so a bus that meets the fence at speed
# cannot ride up over its top edge.
FENCE_WALL = 4.5
BANK_HEIGHT = 22.0
BANK_RUN = 70.0
BANK_THICK = 8.0


def bounds(fence_at, bank_at):
    """A square fence fence_at metres out from the land's centre on each side (posts and two
    rails, one collider per side), and banks of earth rising from bank_at outward, so that the
    land ends at something a player sees and a bus cannot pass."""
    sides = []
    slope = math.atan2(BANK_HEIGHT + 0.3, BANK_RUN)
    run = math.hypot(BANK_RUN, BANK_HEIGHT + 0.3)
    outer = bank_at + BANK_RUN
    for side, yaw in (("N", 0), ("E", 90), ("S", 180), ("W", 270)):
        span = 2 * fence_at
        posts = [part("Post%d" % k, "Fence", (-fence_at + k * FENCE_POST_STEP, FENCE_TALL / 2, 0),
                      (0.16, FENCE_TALL, 0.16))
                 for k in range(int(round(span / FENCE_POST_STEP)) + 1)]
        rails = [part("RailTop", "Fence", (0, FENCE_TALL - 0.15, 0), (span, 0.14, 0.08)),
                 part("RailLow", "Fence", (0, FENCE_TALL / 2, 0), (span, 0.14, 0.08))]
        fx, fz = rotate_local(yaw, 0, fence_at)
        sides.append(O("Fence" + side, pos=(fx, 0, fz), rot=(0, yaw, 0),
                       comps=[BC(size=[span + FENCE_DEPTH, FENCE_WALL, FENCE_DEPTH],
                                 center=[0, FENCE_WALL / 2, FENCE_DEPTH / 2])],
                       children=rails + posts))
        # The bank's top face runs from 0.3 m under the ground at bank_at up to BANK_HEIGHT at
        # its outer edge; the box hangs below that face.
        mid_d, mid_y = bank_at + BANK_RUN / 2, (BANK_HEIGHT - 0.3) / 2
        up_z, up_y = -math.sin(slope), math.cos(slope)
        bx, bz = rotate_local(yaw, 0, mid_d - up_z * BANK_THICK / 2)
        sides.append(part("Bank" + side, "Meadow", (bx, mid_y - up_y * BANK_THICK / 2, bz),
                          (2 * outer, BANK_THICK, run), rot=(-math.degrees(slope), yaw, 0),
                          solid=True, shadows=False))
    return O("Bounds", children=sides)


# ---------------------------------------------------------------------------------------------
# The town

GRID = 7
SPACING = 80.0
ORIGIN = -240.0
ROAD_HALF = 5.5
LANE = 2.75
NOTCH = 8.0
JUNCTION_HALF = ROAD_HALF + NOTCH  # 13.5
PAVE_OUT = 9.5
KERB_TOP = 0.15
PAVE_TOP = 0.18  # 3 cm over the kerb's top, so that the two never fight in the depth buffer
LAWN_TOP = 0.21
KERB_RIM = 0.3
LAMP_OFF = 6.2
STOP_OFF = 3.5  # stop marker off the road's centre line
SHELTER_OFF = 7.6
TURN_RIGHT_R = 12.0
TURN_LEFT_R = 10.0
TOWN_EDGE = ORIGIN - ROAD_HALF  # -245.5
OUTER_PAVE = 8.0
TOWN_FENCE = -TOWN_EDGE + OUTER_PAVE + 4.5  # 258: beyond the outer pavements, before the trees


def node_xz(n):
    return (ORIGIN + SPACING * n[0], ORIGIN + SPACING * n[1])


def leg_dir(a, b):
    return unit(sub(node_xz(b), node_xz(a)))


def lane_point(a, b, f, off=LANE):
    """The point at fraction f along road section a->b, off metres right of its centre line."""
    d = leg_dir(a, b)
    return add(add(node_xz(a), mul(d, SPACING * f)), mul(right_of(d), off))


def town_path(nodes, f0, f1, closed=False):
    """Lane-centre path through grid nodes, from fraction f0 of the first section to fraction f1
    of the last; closed paths turn at nodes[0] again (nodes[-1] == nodes[0])."""
    legs = list(zip(nodes[:-1], nodes[1:]))

    def turn(k_in, k_out):
        a, n = legs[k_in]
        _, b = legs[k_out]
        d1, d2 = leg_dir(a, n), leg_dir(n, b)
        if abs(d1[0] - d2[0]) < 1e-9 and abs(d1[1] - d2[1]) < 1e-9:
            return None
        r1 = right_of(d1)
        right = abs(d2[0] - r1[0]) < 1e-9 and abs(d2[1] - r1[1]) < 1e-9
        if not right and not (abs(d2[0] + r1[0]) < 1e-9 and abs(d2[1] + r1[1]) < 1e-9):
            raise ValueError("U-turn at %s" % (n,))
        c = node_xz(n)
        # Where the two lane lines cross.
        p = add(c, add(mul(r1, LANE), mul(d1, -LANE if right else LANE)))
        rad = TURN_RIGHT_R if right else TURN_LEFT_R
        t1, t2 = sub(p, mul(d1, rad)), add(p, mul(d2, rad))
        centre = add(t1, mul(r1, rad if right else -rad))
        a0 = math.atan2(t1[1] - centre[1], t1[0] - centre[0])
        a1 = math.atan2(t2[1] - centre[1], t2[0] - centre[0])
        sweep = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
        return t1, t2, centre, rad, a0, sweep

    path = Path()
    if closed:
        first = turn(len(legs) - 1, 0)
        cur = first[1] if first else lane_point(*legs[0], 0)
    else:
        cur = lane_point(legs[0][0], legs[0][1], f0)
    for k in range(1, len(legs)):
        t = turn(k - 1, k)
        if t is None:
            continue
        path.line(cur, t[0])
        path.arc(t[2], t[3], t[4], t[5])
        cur = t[1]
    if closed:
        if first:
            path.line(cur, first[0])
            path.arc(first[2], first[3], first[4], first[5])
        else:
            path.line(cur, lane_point(*legs[0], 0))
    else:
        path.line(cur, lane_point(legs[-1][0], legs[-1][1], f1))
    return path


# The ten town routes: grid nodes, the start fraction on the first section, the sections (by
# index) of the pickup and, in level 4, the passenger stop. The drop is at the middle of the last
# section; the route ends 20 m past it.
TOWN_ROUTES = {
    (1, 1): dict(nodes=[(1, 1), (1, 2), (1, 3), (1, 4), (2, 4), (3, 4)], pickup=1),
    (1, 2): dict(nodes=[(4, 1), (3, 1), (2, 1), (2, 2), (3, 2), (4, 2), (4, 3)], pickup=1),
    (1, 3): dict(nodes=[(5, 1), (5, 2), (5, 3), (5, 4), (4, 4), (4, 5), (3, 5), (2, 5)],
                 pickup=1),
    (1, 4): dict(nodes=[(3, 0), (3, 1), (3, 2), (3, 3), (2, 3), (1, 3), (0, 3), (0, 4), (0, 5),
                        (1, 5), (1, 6)], pickup=1, passenger=5),
    (1, 5): dict(nodes=[(6, 0), (5, 0), (4, 0), (4, 1), (5, 1), (6, 1), (6, 2), (6, 3), (5, 3),
                        (4, 3), (4, 4), (3, 4)], pickup=2),
    (2, 1): dict(nodes=[(2, 3), (3, 3), (3, 4), (3, 5), (4, 5), (5, 5)], pickup=1),
    (2, 2): dict(nodes=[(1, 0), (2, 0), (2, 1), (1, 1), (0, 1), (0, 2), (1, 2)], pickup=1),
    (2, 3): dict(nodes=[(5, 6), (4, 6), (3, 6), (3, 5), (2, 5), (2, 4), (2, 3), (2, 2), (3, 2)],
                 pickup=1),
    (2, 4): dict(nodes=[(0, 6), (1, 6), (2, 6), (2, 5), (1, 5), (1, 4), (1, 3), (1, 2), (2, 2),
                        (3, 2), (3, 1)], pickup=1, passenger=6),
    (2, 5): dict(nodes=[(6, 6), (6, 5), (6, 4), (5, 4), (5, 3), (5, 2), (4, 2), (4, 1), (3, 1),
                        (2, 1), (2, 0), (1, 0)], pickup=1),
}
START_FRACTION = 0.25
STOP_FRACTION = 0.5
END_PAST_DROP = 20.0


class Route:
    """A route's waypoints with distances: from a plane point to its distance, and back."""

    def __init__(self, pts3, yaw0):
        self.pts = pts3
        self.dist = [0.0]
        for p, q in zip(pts3[:-1], pts3[1:]):
            self.dist.append(self.dist[-1] + math.dist(p, q))
        self.yaw0 = yaw0

    def length(self):
        return self.dist[-1]

    def locate(self, xz):
        """Distance along the route of the point nearest to xz."""
        best = None
        for k in range(len(self.pts) - 1):
            a = (self.pts[k][0], self.pts[k][2])
            b = (self.pts[k + 1][0], self.pts[k + 1][2])
            ab = sub(b, a)
            t = max(0.0, min(1.0, ((xz[0] - a[0]) * ab[0] + (xz[1] - a[1]) * ab[1])
                             / (ab[0] ** 2 + ab[1] ** 2)))
            dd = length(sub(xz, add(a, mul(ab, t))))
            if best is None or dd < best[0] - 1e-9:
                best = (dd, self.dist[k] + t * (self.dist[k + 1] - self.dist[k]))
        return best[1]

    def pose(self, d):
        """The route's point (x, y, z) and heading at distance d."""
        k = max(0, min(len(self.pts) - 2, self.index_at(d) - 1))
        a, b = self.pts[k], self.pts[k + 1]
        t = (d - self.dist[k]) / (self.dist[k + 1] - self.dist[k])
        p = [a[i] + (b[i] - a[i]) * t for i in range(3)]
        return p, yaw_of((b[0] - a[0], b[2] - a[2]))

    def index_at(self, d):
        for k, dk in enumerate(self.dist):
            if dk >= d - 1e-6:
                return k
        return len(self.dist) - 1

    def place(self, d, position=None, yaw=None, extra=None):
        """A place at distance d: on the route, or at the given position (beside it)."""
        p, h = self.pose(d)
        out = {"distance": d, "index": self.index_at(d),
               "position": p if position is None else position,
               "yaw": h if yaw is None else yaw}
        if extra:
            out.update(extra)
        return out


PULL_FULL, PULL_RAMP = 8.0, 14.0


def pull_over(pts, stops):
    """Moves waypoints toward the kerb round stops, so that the route runs over each stop marker.
    stops: (distance, metres to the right); full within PULL_FULL of the stop, easing back over
    the next PULL_RAMP metres; a stop at the route's start or end keeps its offset to that end."""
    r = Route(pts, 0)
    end = r.length()
    out = []
    for k, p in enumerate(pts):
        d = r.dist[k]
        off = 0.0
        for ds, e in stops:
            x = abs(d - ds)
            if (ds <= 0 and d <= ds) or (ds >= end - END_PAST_DROP - 1e-6 and d >= ds):
                x = 0
            w = max(0.0, min(1.0, (PULL_FULL + PULL_RAMP - x) / PULL_RAMP))
            off = max(off, e * w * w * (3 - 2 * w))
        a, b = pts[max(0, k - 1)], pts[min(len(pts) - 1, k + 1)]
        rt = right_of(unit((b[0] - a[0], b[2] - a[2])))
        out.append([p[0] + rt[0] * off, p[1], p[2] + rt[1] * off])
    return out


def spread(slots, distance, length, count=4):
    """Takes `count` slots nearest to even shares of the route (none in its first 30 m), in
    route order."""
    chosen = []
    for i in range(count):
        target = length * (i + 1) / (count + 1)
        free = [s for s in slots if distance(s) >= 30]
        if not free:
            break
        best = min(free, key=lambda s: abs(distance(s) - target))
        slots.remove(best)
        chosen.append(best)
    return sorted(chosen, key=distance)


VOICE_GAP = 30.0


def apart(d, taken):
    """Voice volumes keep VOICE_GAP metres from each other and from the mid-route cut scene, so
    that one line ends before the next begins."""
    return all(abs(d - t) >= VOICE_GAP for t in taken)


def town_routes():
    """Routes of modes 1 and 2, and the shelters and the directed road sections they use."""
    out, shelters, used = {}, {}, set()
    for (mode, level), plan in TOWN_ROUTES.items():
        nodes = plan["nodes"]
        legs = list(zip(nodes[:-1], nodes[1:]))
        last = len(legs) - 1
        used.update(legs)
        pick_leg = plan["pickup"]
        stop_legs = [pick_leg] + ([plan["passenger"]] if "passenger" in plan else []) + [last]
        f_end = STOP_FRACTION + END_PAST_DROP / SPACING
        pts = [P3(p) for p in town_path(nodes, START_FRACTION, f_end).samples()]
        lane = Route(pts, 0)
        pts = pull_over(pts, [(lane.locate(lane_point(*legs[k], STOP_FRACTION)), STOP_OFF - LANE)
                              for k in stop_legs])
        r = Route(pts, yaw_of(leg_dir(*legs[0])))

        def stop(k):
            a, b = legs[k]
            yaw = yaw_of(leg_dir(a, b))
            marker = lane_point(a, b, STOP_FRACTION, STOP_OFF)
            along = STOP_FRACTION + BUS_DOOR_Z / SPACING  # the shelter faces the bus's door
            sh = lane_point(a, b, along, SHELTER_OFF)
            shelters[(a, b)] = (sh, (yaw - 90) % 360)  # +Z of the shelter faces the road
            wait = [lane_point(a, b, along + k / SPACING, 6.4) for k in (-1.5, -0.5, 0.5, 1.5)]
            drops = [lane_point(a, b, along + k / SPACING, 8.8) for k in (4, 6, 8, 10)]
            return r.place(r.locate(marker), P3(marker), yaw, {
                "shelter": {"position": P3(sh, PAVE_TOP), "yaw": (yaw - 90) % 360},
                "waitPoints": [P3(w, PAVE_TOP) for w in wait],
                "dropPoints": [P3(w, PAVE_TOP) for w in drops]})

        lv = {"start": {"position": pts[0], "yaw": r.yaw0}, "pickup": stop(pick_leg)}
        if "passenger" in plan:
            lv["passenger"] = stop(plan["passenger"])
        lv["drop"] = stop(last)

        # Free slots on the route: (section, fraction), in route order, away from the stops.
        slots = []
        for k in range(len(legs)):
            for f in (0.25, 0.4, 0.5, 0.6, 0.75):
                if k == 0 and f < START_FRACTION + 0.14:
                    continue
                if k == last and f >= STOP_FRACTION:
                    continue
                if k in stop_legs and abs(f - STOP_FRACTION) < 0.2:
                    continue
                slots.append((k, f))

        def at(k, f):
            return r.locate(lane_point(*legs[k], f))

        def on_route(k, f, extra=None):
            return r.place(at(k, f), extra=extra)

        def beside(k, f, off, extra=None, y=0.0):
            a, b = legs[k]
            return r.place(at(k, f), P3(lane_point(a, b, f, off), y), yaw_of(leg_dir(a, b)),
                           extra)

        def take(pred):
            for s in slots:
                if pred(s):
                    slots.remove(s)
                    return s
            return None

        middle = [k for k in range(1, last) if k not in stop_legs]
        lights, light_legs = [], middle[: len(middle) // 2][-1:] + middle[len(middle) // 2:][-1:]
        for k in light_legs:
            if take(lambda s, k=k: s == (k, 0.4)):
                lights.append(beside(k, 0.4, ROAD_HALF + 0.5,
                                     {"lanePoint": r.pose(at(k, 0.4))[0]}, PAVE_TOP))
        lv["streetLights"] = lights
        # The gate: on a section after the pickup, away from a falling light's section if it can.
        gate_legs = [k for k in middle if k > pick_leg] or middle
        free_legs = [k for k in gate_legs if k not in light_legs]
        g = (free_legs or gate_legs)[len(free_legs or gate_legs) // 2]
        g_at = 0.5 if g not in light_legs else 0.75
        take(lambda s: s == (g, g_at))
        lv["gate"] = beside(g, g_at, 0.0)
        lv["checkpoints"] = [on_route(*c) for c in spread(slots, lambda s: at(*s), r.length())]
        mid = take(lambda s: s[0] > pick_leg and s[1] in (0.6, 0.75))
        lv["midCutScene"] = on_route(*mid)
        taken = [at(*mid)]
        for _ in range(3):
            v = take(lambda s: pick_leg < s[0] < last and apart(at(*s), taken))
            if v:
                taken.append(at(*v))
        lv["voices"] = [r.place(d) for d in sorted(taken[1:])]
        hurdle_legs = [k for k in range(1, last) if k != g][:1] + [last - 1]
        lv["hurdles"] = [beside(k, 0.7, -LANE, {"lateral": 2 * LANE})
                         for k in dict.fromkeys(hurdle_legs)]
        lv["waypoints"] = pts
        lv["length"] = r.length()
        out[(mode, level)] = lv
    return out, shelters, used


def traffic_loops(used):
    """Clockwise loops round rectangles of blocks (right turns, inner lane), on directed road
    sections no route drives, each section taken by one loop at most."""
    loops, taken = [], set(used)
    cands = []
    for w in range(1, GRID):
        for h in range(1, GRID):
            for i0 in range(0, GRID - w):
                for j0 in range(0, GRID - h):
                    cands.append((w + h, i0, j0, w, h))
    cands.sort(key=lambda c: (-c[0], c[1], c[2], c[3]))
    for _, i0, j0, w, h in cands:
        ring = ([(i0, j) for j in range(j0, j0 + h)] + [(i, j0 + h) for i in range(i0, i0 + w)]
                + [(i0 + w, j) for j in range(j0 + h, j0, -1)]
                + [(i, j0) for i in range(i0 + w, i0, -1)])
        ring.append(ring[0])
        legs = set(zip(ring[:-1], ring[1:]))
        if legs & taken:
            continue
        taken |= legs
        loops.append(ring)
        if len(loops) == 6:
            break
    return loops


def block_buildings(rng, x0, x1, z0, z1, centre_dist):
    """Buildings round the edge of a block's inner area [x0, x1] x [z0, z1]."""
    out = []

    def height():
        tall = max(0.0, 1.0 - centre_dist / 260.0)
        h = rng.uniform(7, 20) + tall * rng.uniform(5, 32)
        return round(h, 1)

    def split(a0, a1, parts):
        cuts = sorted(rng.uniform(0.3, 0.7) for _ in range(parts - 1))
        edges = [a0] + [a0 + (a1 - a0) * c for c in cuts] + [a1]
        return [(edges[i] + (0.8 if i else 0), edges[i + 1] - (0.8 if i < parts - 1 else 0))
                for i in range(parts)]

    depth_n, depth_s = [], []
    for side in ("N", "S"):
        for a, b in split(x0, x1, rng.choice((2, 2, 3))):
            dpt = rng.uniform(12, 19)
            (depth_n if side == "N" else depth_s).append(dpt)
            zc = z1 - dpt / 2 if side == "N" else z0 + dpt / 2
            out.append(((a + b) / 2, zc, b - a, dpt))
    za, zb = z0 + max(depth_s) + 1.5, z1 - max(depth_n) - 1.5
    for side in ("E", "W"):
        for a, b in split(za, zb, rng.choice((1, 2))):
            dpt = rng.uniform(11, 17)
            xc = x1 - dpt / 2 if side == "E" else x0 + dpt / 2
            out.append((xc, (a + b) / 2, dpt, b - a))
    return [(x, z, w, d, height()) for x, z, w, d in out]


PARKS = {(1, 4), (3, 2), (4, 5), (0, 1), (5, 3)}


COPY_SPACING = 1000.0


def town(shelters, loops, copies=1):
    rng = random.Random(8)
    lo, hi = ORIGIN, ORIGIN + SPACING * (GRID - 1)
    span = hi - lo + 2 * ROAD_HALF
    roads = []
    for j in range(GRID):
        z = ORIGIN + SPACING * j
        roads.append(part("RoadX%d" % j, "Asphalt", (0, -0.15, z), (span, 0.3, 2 * ROAD_HALF),
                          solid=True, shadows=False))
    for i in range(GRID):
        x = ORIGIN + SPACING * i
        roads.append(part("RoadZ%d" % i, "Asphalt", (x, -0.15, 0), (2 * ROAD_HALF, 0.3, span),
                          solid=True, shadows=False))
    for i in range(GRID):
        for j in range(GRID):
            x, z = node_xz((i, j))
            roads.append(part("Junction%d_%d" % (i, j), "Asphalt", (x, -0.15, z),
                              (2 * JUNCTION_HALF, 0.3, 2 * JUNCTION_HALF), solid=True,
                              shadows=False))

    marks = []
    straight = SPACING - 2 * JUNCTION_HALF
    for j in range(GRID):
        for i in range(GRID - 1):
            x, z = node_xz((i, j))
            marks.append(part("MarkX%d_%d" % (i, j), "LaneMark", (x + SPACING / 2, 0.005, z),
                              (straight, 0.01, 0.15), shadows=False))
    for i in range(GRID):
        for j in range(GRID - 1):
            x, z = node_xz((i, j))
            marks.append(part("MarkZ%d_%d" % (i, j), "LaneMark", (x, 0.005, z + SPACING / 2),
                              (0.15, 0.01, straight), shadows=False))

    def slab(name, xa, xb, za, zb, top, material, solid):
        return part(name, material, ((xa + xb) / 2, top / 2, (za + zb) / 2),
                    (xb - xa, top, zb - za), solid=solid, shadows=False)

    def pavement(name, xa, xb, za, zb, cut):
        """A raised pavement: kerb-coloured slab with a paving top inset by the kerb's rim; cut
        is the corner square left out at each corner (a plus shape) or 0."""
        parts = []
        boxes = ([(xa + cut, xb - cut, za, zb), (xa, xb, za + cut, zb - cut)] if cut
                 else [(xa, xb, za, zb)])
        for k, (a, b, c, d) in enumerate(boxes):
            parts.append(slab("%sKerb%d" % (name, k), a, b, c, d, KERB_TOP, "Kerb", True))
            parts.append(slab("%sTop%d" % (name, k), a + KERB_RIM, b - KERB_RIM, c + KERB_RIM,
                              d - KERB_RIM, PAVE_TOP, "Pavement", False))
        return parts

    pavements, buildings, parks = [], [], []
    for bi in range(GRID - 1):
        for bj in range(GRID - 1):
            xa, za = node_xz((bi, bj))
            xb, zb = node_xz((bi + 1, bj + 1))
            pavements += pavement("B%d_%d" % (bi, bj), xa + ROAD_HALF, xb - ROAD_HALF,
                                  za + ROAD_HALF, zb - ROAD_HALF, NOTCH)
            ix0, ix1, iz0, iz1 = xa + PAVE_OUT + 0.5, xb - PAVE_OUT - 0.5, za + PAVE_OUT + 0.5, \
                zb - PAVE_OUT - 0.5
            cx, cz = (xa + xb) / 2, (za + zb) / 2
            if (bi, bj) in PARKS:
                parks.append(part("Lawn%d_%d" % (bi, bj), "Grass", (cx, LAWN_TOP / 2, cz),
                                  (ix1 - ix0, LAWN_TOP, iz1 - iz0), shadows=False))
                for t in range(7):
                    tx = rng.uniform(ix0 + 4, ix1 - 4)
                    tz = rng.uniform(iz0 + 4, iz1 - 4)
                    s = round(rng.uniform(0.8, 1.3), 2)
                    parks.append(instance("prefabs/tree.json", "Tree%d_%d_%d" % (bi, bj, t),
                                          (tx, LAWN_TOP, tz), scale=[s, s, s]))
                parks.append(part("Bench%d_%d" % (bi, bj), "Bench", (cx, 0.45, cz - 6),
                                  (2.4, 0.5, 0.6), solid=True))
                continue
            for k, (x, z, w, d, h) in enumerate(block_buildings(
                    rng, ix0, ix1, iz0, iz1, math.hypot(cx, cz))):
                buildings.append(part("H%d_%d_%d" % (bi, bj, k),
                                      "Building%d" % rng.randint(1, len(BUILDING_COLOURS)),
                                      (x, h / 2, z), (w, h, d), solid=True))

    # Outer pavements: pieces between the road mouths on the outside of the edge roads.
    edge_lo, edge_hi = TOWN_EDGE, -TOWN_EDGE
    for k in range(GRID - 1):
        a = ORIGIN + SPACING * k + JUNCTION_HALF
        b = ORIGIN + SPACING * (k + 1) - JUNCTION_HALF
        pavements += pavement("OutS%d" % k, a, b, edge_lo - OUTER_PAVE, edge_lo, 0)
        pavements += pavement("OutN%d" % k, a, b, edge_hi, edge_hi + OUTER_PAVE, 0)
        pavements += pavement("OutW%d" % k, edge_lo - OUTER_PAVE, edge_lo, a, b, 0)
        pavements += pavement("OutE%d" % k, edge_hi, edge_hi + OUTER_PAVE, a, b, 0)

    # Street lamps and their night lights (three groups by thirds of the town, west to east).
    lamps, night = [], [[], [], []]

    def lamp(a, b, f, side):
        d = leg_dir(a, b)
        xz = lane_point(a, b, f, side * LAMP_OFF)
        yaw = yaw_of(mul(right_of(d), -side))
        n = len(lamps)
        lamps.append(instance("prefabs/streetlight.json", "Lamp%03d" % n, (xz[0], PAVE_TOP, xz[1]),
                              rot=(0, yaw, 0)))
        hx, hz = rotate_local(yaw, LAMP_HEAD[0], LAMP_HEAD[2])
        g = min(2, int((xz[0] - TOWN_EDGE) / ((2 * -TOWN_EDGE) / 3)))
        night[g].append(O("L%03d" % n, pos=(xz[0] + hx, PAVE_TOP + LAMP_HEAD[1] - 0.2, xz[1] + hz),
                          comps=[LIGHT("Point", "#ffd9a0", 1.6, 18)]))

    for j in range(GRID):
        for i in range(GRID - 1):
            lamp((i, j), (i + 1, j), 0.22, -1)
            lamp((i, j), (i + 1, j), 0.78, 1)
    for i in range(GRID):
        for j in range(GRID - 1):
            lamp((i, j), (i, j + 1), 0.22, -1)
            lamp((i, j), (i, j + 1), 0.78, 1)

    stops = [instance("prefabs/shelter.json", "Shelter%d" % k, (xz[0], PAVE_TOP, xz[1]),
                      rot=(0, yaw, 0))
             for k, (xz, yaw) in enumerate(shelters[key] for key in sorted(shelters))]

    # Trees on the grass round the town.
    border = []
    ring = -TOWN_EDGE + OUTER_PAVE + 14
    t = 0
    for k in range(-6, 7):
        for x, z in ((k * 40, -ring), (k * 40, ring), (-ring, k * 40), (ring, k * 40)):
            if abs(k) == 6 and abs(x) == abs(z):
                continue
            s = round(rng.uniform(0.9, 1.4), 2)
            border.append(instance("prefabs/tree.json", "Tree%d" % t,
                                   (x + rng.uniform(-6, 6), 0, z + rng.uniform(-6, 6)),
                                   scale=[s, s, s]))
            t += 1

    # Traffic: looped lanes (children are waypoints) and two cars each.
    lanes, cars = [], []
    for k, ring_nodes in enumerate(loops):
        pts = town_path(ring_nodes, 0, 0, closed=True).samples()[:-1]
        lanes.append(O("Lane%d" % k, children=[O("W%03d" % n, pos=P3(p))
                                               for n, p in enumerate(pts)]))
    for k in range(2 * len(loops)):
        cars.append(instance("prefabs/car.json", "Car%d" % k, overrides={
            "Body:MeshRenderer.material": "CarPaint%d" % (k % len(CAR_PAINTS) + 1)}))
    traffic = O("Traffic", comps=[{"type": "TrafficRoot", "fields": {
        "lanes": ["./Traffic/Lanes/Lane%d" % k for k in range(len(lanes))],
        "cars": ["./Traffic/Cars/Car%d" % k for k in range(len(cars))],
        "speed": 8}}], children=[O("Lanes", children=lanes), O("Cars", children=cars)])

    ground = part("Ground", "Grass", (0, -0.55, 0), (900, 1, 900), solid=True, shadows=False)
    static = [
        ground,
        O("Roads", children=roads),
        O("LaneMarks", children=marks),
        O("Pavements", children=pavements),
        O("Buildings", children=buildings),
        O("Parks", children=parks),
        O("StreetLights", children=lamps),
        O("NightLights", children=[O("Group%d" % g, active=False, children=night[g])
                                   for g in range(3)]),
        O("Shelters", children=stops),
        O("Trees", children=border),
        bounds(TOWN_FENCE, TOWN_FENCE + 17),
    ]
    extra = [O("TownCopy%d" % k, pos=(-COPY_SPACING * k, 0, 0), children=static)
             for k in range(1, copies)]
    return O("Town", children=static + [traffic] + extra)


# ---------------------------------------------------------------------------------------------
# The off-road land: a dirt track loop through rough ground

TRACK_HALF = 5.0
TRACK_STEP = 10.0
TRACK_CTRL = [(0, -190), (110, -185), (195, -130), (235, -30), (220, 70), (160, 140), (80, 160),
              (20, 120), (-50, 150), (-140, 175), (-210, 115), (-230, 10), (-195, -95),
              (-110, -170)]
OFF_STOP_OFF = 2.0
OFFROAD_FENCE = 340.0  # clear of every mound, terrace and tree (all within 330 m)
OFF_SHELTER_OFF = 8.6
# A stop's pad: a flat dirt apron beside the track, from 0.3 m inside its edge outward, running
# from 6 m before the stop marker to 16 m past it (door, shelter and drop points all on it).
PAD_WIDTH, PAD_LENGTH, PAD_ALONG = 7.3, 22.0, 5.0


def pad_top(track, s):
    """The pad's top: the track's height at the bus's door."""
    return track.point(s + BUS_DOOR_Z)[1]


def catmull(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * (2 * p1[i] + (-p0[i] + p2[i]) * t + (2 * p0[i] - 5 * p1[i] + 4 * p2[i]
                                                               - p3[i]) * t2
                        + (-p0[i] + 3 * p1[i] - 3 * p2[i] + p3[i]) * t3) for i in range(2))


class Track:
    """The loop's centre line, sampled every ~10 m (closed: sample n == sample 0), with heights."""

    def __init__(self):
        dense = []
        n = len(TRACK_CTRL)
        for k in range(n):
            p = [TRACK_CTRL[(k + i - 1) % n] for i in range(4)]
            for s in range(400):
                dense.append(catmull(*p, s / 400))
        dense.append(dense[0])
        cum = [0.0]
        for a, b in zip(dense[:-1], dense[1:]):
            cum.append(cum[-1] + length(sub(b, a)))
        self.L = cum[-1]
        self.n = round(self.L / TRACK_STEP)
        self.step = self.L / self.n
        self.xz = []
        j = 0
        for k in range(self.n):
            s = k * self.step
            while cum[j + 1] < s:
                j += 1
            t = (s - cum[j]) / (cum[j + 1] - cum[j])
            self.xz.append(add(dense[j], mul(sub(dense[j + 1], dense[j]), t)))
        self.h = [self.height(k * self.step) for k in range(self.n)]

    def height(self, s):
        u = 2 * math.pi * s / self.L
        h = 0.8 + 0.45 * math.sin(3 * u) + 0.2 * math.sin(7 * u + 1)
        for centre, top, width in ((0.3, 3.2, 38), (0.72, 2.4, 32)):
            dd = (s - centre * self.L + self.L / 2) % self.L - self.L / 2
            h += top * math.exp(-(dd / width) ** 2)
        return h

    def point(self, s):
        """Centre-line point, height and heading at arc length s (wraps)."""
        s %= self.L
        k = int(s / self.step) % self.n
        t = s / self.step - int(s / self.step)
        a, b = self.xz[k], self.xz[(k + 1) % self.n]
        ha, hb = self.h[k], self.h[(k + 1) % self.n]
        return add(a, mul(sub(b, a), t)), ha + (hb - ha) * t, unit(sub(b, a))

    def offset(self, s, off):
        xz, y, d = self.point(s)
        return add(xz, mul(right_of(d), off)), y, d

    def distance_to(self, xz):
        return min(length(sub(xz, p)) for p in self.xz)


# Mode 3 routes: start (metres along the loop), length, pickup and passenger distances from the
# start; the drop lies END_PAST_DROP before the end.
OFF_ROUTES = {
    1: dict(start=0, length=460, pickup=90),
    2: dict(start=360, length=560, pickup=0),
    3: dict(start=640, length=520, pickup=100),
    4: dict(start=930, length=760, pickup=90, passenger=400),
    5: dict(start=200, length=880, pickup=110),
}


def offroad_routes(track):
    out, stops = {}, []
    for level, plan in OFF_ROUTES.items():
        s0 = plan["start"]
        count = round(plan["length"] / track.step)
        pts = []
        for k in range(count + 1):
            xz, y, _ = track.point(s0 + k * track.step)
            pts.append(P3(xz, y))
        length_ = Route(pts, 0).length()
        drop_d = length_ - END_PAST_DROP
        stop_at = [plan["pickup"]] + ([plan["passenger"]] if "passenger" in plan else []) + [drop_d]
        pts = pull_over(pts, [(d, OFF_STOP_OFF) for d in stop_at])
        r = Route(pts, yaw_of(track.point(s0)[2]))

        def beside(dist, off, extra=None):
            xz, y, d = track.offset(s0 + dist, off)
            return r.place(dist, P3(xz, y), yaw_of(d), extra)

        def stop(dist):
            door = dist + BUS_DOOR_Z
            top = pad_top(track, s0 + dist)
            sh, _, d = track.offset(s0 + door, OFF_SHELTER_OFF)
            stops.append(round((s0 + dist) % track.L, 3))
            wait = [track.offset(s0 + door + k, 6.4)[0] for k in (-1.5, -0.5, 0.5, 1.5)]
            drops = [track.offset(s0 + door + k, 8.2)[0] for k in (4, 5.5, 7, 8.5)]
            return beside(dist, OFF_STOP_OFF, {
                "shelter": {"position": P3(sh, top), "yaw": (yaw_of(d) - 90) % 360},
                "waitPoints": [P3(w, top) for w in wait],
                "dropPoints": [P3(w, top) for w in drops]})

        lv = {"pickup": stop(plan["pickup"])}
        if plan["pickup"] == 0:  # the level begins at the stop
            lv["start"] = {"position": lv["pickup"]["position"], "yaw": lv["pickup"]["yaw"]}
        else:
            lv["start"] = {"position": pts[0], "yaw": r.yaw0}
        if "passenger" in plan:
            lv["passenger"] = stop(plan["passenger"])
        lv["drop"] = stop(drop_d)

        # Free slots every 25 m, clear of the stops.
        slots = [d for d in range(40, int(drop_d) - 24, 25)
                 if all(abs(d - b) >= 22 for b in stop_at)]

        def take(pred):
            for d in slots:
                if pred(d):
                    slots.remove(d)
                    return d
            return None

        after = plan["pickup"] + 40
        lights = []
        for frac in (0.35, 0.7):
            d = take(lambda d, frac=frac: d >= frac * drop_d)
            if d is not None:
                lights.append(beside(d, TRACK_HALF - 0.4, {"lanePoint": r.pose(d)[0]}))
        lv["streetLights"] = lights
        lv["gate"] = r.place(take(lambda d: d >= 0.5 * drop_d))
        lv["checkpoints"] = [r.place(d) for d in spread(slots, float, r.length())]
        taken = [take(lambda d: d > after)]
        for _ in range(3):
            v = take(lambda d: d > after and apart(d, taken))
            if v is not None:
                taken.append(v)
        lv["midCutScene"] = r.place(taken[0])
        lv["voices"] = [r.place(d) for d in sorted(taken[1:])]
        lv["hurdles"] = [beside(d, -3.8, {"lateral": 3.8}) for d in (0.3 * drop_d, 0.8 * drop_d)]
        lv["waypoints"] = pts
        lv["length"] = r.length()
        out[(3, level)] = lv
    return out, stops


SHOULDER_RUN, SHOULDER_MIN, SHOULDER_THICK = 2.5, 2.0, 1.0


def offroad(track, stops):
    rng = random.Random(3)
    segs, banks = [], []
    for k in range(track.n):
        a, b = track.xz[k], track.xz[(k + 1) % track.n]
        ha, hb = track.h[k], track.h[(k + 1) % track.n]
        d = sub(b, a)
        run = length(d)
        yaw = yaw_of(d)
        pitch = -math.degrees(math.atan2(hb - ha, run))
        # Lengthen each piece so its outer edge closes the gap to the next piece in a bend.
        d_prev = sub(a, track.xz[k - 1])
        d_next = sub(track.xz[(k + 2) % track.n], b)
        bend = max(abs(angle_between(d_prev, d)), abs(angle_between(d, d_next)))
        extra = TRACK_HALF * math.tan(bend / 2) + 0.3
        thick = max(ha, hb) + 1.0
        slope_len = math.hypot(run, hb - ha) + 2 * extra
        # The box's top passes through both centre-line points.
        mid = mul(add(a, b), 0.5)
        hm = (ha + hb) / 2
        pr = math.radians(pitch)
        # Local up of a box pitched by pr about X, yawed by yaw: (sin pr * fwd, cos pr).
        fwd = heading(yaw)
        ux, uy, uz = fwd[0] * math.sin(pr), math.cos(pr), fwd[1] * math.sin(pr)
        c = (mid[0] - ux * thick / 2, hm - uy * thick / 2, mid[1] - uz * thick / 2)
        segs.append(part("Track%03d" % k, "DirtTrack", c, (2 * TRACK_HALF, thick, slope_len),
                         rot=(pitch, yaw, 0), solid=True, shadows=False))
        # The ground rises to the track on both sides: a shoulder from each edge down to the
        # meadow, as wide as SHOULDER_RUN times the track's height (never steeper than 1 in 2),
        # so that the track lies on an embankment rather than standing on the grass as a slab.
        for side in (-1, 1):
            run_ = max(SHOULDER_MIN, SHOULDER_RUN * hm)
            drop = hm + 0.3  # down to 0.3 m under the meadow's top
            roll = side * -math.atan2(drop, run_)
            width = math.hypot(run_, drop)
            # The shoulder's top face, in the segment's frame: from the edge (at the track's
            # height) out to the meadow; its box hangs under that face.
            ox = side * (TRACK_HALF + run_ / 2)
            oy = hm - drop / 2
            nx, ny = -math.sin(roll), math.cos(roll)  # the face's normal after the roll
            lx, ly = ox - nx * SHOULDER_THICK / 2, oy - ny * SHOULDER_THICK / 2
            # Pitched with the segment about its middle on the centre line.
            ry, rz = hm + (ly - hm) * math.cos(pr), (ly - hm) * math.sin(pr)
            wx, wz = rotate_local(yaw, lx, rz)
            banks.append(part("Shoulder%03d%s" % (k, "L" if side < 0 else "R"), "Dirt",
                              (mid[0] + wx, ry, mid[1] + wz),
                              (width, SHOULDER_THICK, slope_len),
                              rot=(pitch, yaw, math.degrees(roll)), solid=True, shadows=False))

    # Stop pads beside the track, with shelters.
    pads, huts, stop_xz = [], [], []
    for s in sorted(set(stops)):
        centre, _, d = track.offset(s + PAD_ALONG, TRACK_HALF + PAD_WIDTH / 2 - 0.3)
        top = pad_top(track, s)
        # Level with the track at the door, reaching half a metre into the ground.
        pads.append(part("Pad%d" % len(pads), "Dirt", (centre[0], (top - 0.5) / 2, centre[1]),
                         (PAD_WIDTH, top + 0.5, PAD_LENGTH), rot=(0, yaw_of(d), 0), solid=True,
                         shadows=False))
        sh, _, d = track.offset(s + BUS_DOOR_Z, OFF_SHELTER_OFF)
        huts.append(instance("prefabs/shelter.json", "Shelter%d" % len(huts), (sh[0], top, sh[1]),
                             rot=(0, (yaw_of(d) - 90) % 360, 0)))
        stop_xz.append(centre)

    def clear(xz, margin):
        if track.distance_to(xz) < margin:
            return False
        return all(length(sub(xz, c)) > margin + PAD_LENGTH / 2 for c in stop_xz)

    def spot(margin, radius=300):
        for _ in range(200):
            xz = (rng.uniform(-radius, radius), rng.uniform(-radius, radius))
            if clear(xz, margin):
                return xz
        raise RuntimeError("no room")

    def near(margin, far):
        """A point between margin and far metres to either side of the track."""
        for _ in range(200):
            xz = track.offset(rng.uniform(0, track.L),
                              rng.choice((-1, 1)) * rng.uniform(margin, far))[0]
            if clear(xz, margin):
                return xz
        raise RuntimeError("no room")

    terrain = []
    for k in range(40):
        xz = near(17, 50) if k < 28 else spot(18)
        sx, sz = rng.uniform(8, 20), rng.uniform(8, 20)
        terrain.append(part("Mound%d" % k, rng.choice(("Meadow", "Dirt")),
                            (xz[0], rng.uniform(-0.5, 0.3), xz[1]), (sx, rng.uniform(2, 4), sz),
                            rot=(rng.uniform(-14, 14), rng.uniform(0, 360), rng.uniform(-14, 14)),
                            solid=True))
    for k in range(7):
        xz = near(32, 70) if k < 4 else spot(30)
        yaw = rng.uniform(0, 360)
        size = rng.uniform(24, 34)
        for step in range(3):
            w = size * (1 - 0.3 * step)
            terrain.append(part("Terrace%d_%d" % (k, step), "Meadow" if step < 2 else "Dirt",
                                (xz[0], 0.9 * step + 0.45, xz[1]), (w, 0.9, w * 0.8),
                                rot=(0, yaw, 0), solid=True))
    for k in range(14):
        xz = near(12, 40)
        terrain.append(part("Patch%d" % k, "Dirt", (xz[0], 0.01, xz[1]),
                            (rng.uniform(6, 14), 0.02, rng.uniform(6, 14)),
                            rot=(0, rng.uniform(0, 360), 0), shadows=False))
    rocks = []
    for k in range(48):
        xz = near(9, 35)
        s = rng.uniform(0.8, 2.6)
        rocks.append(part("Rock%d" % k, rng.choice(("Rock", "RockDark")),
                          (xz[0], s * 0.3, xz[1]),
                          (s * rng.uniform(1, 1.6), s, s * rng.uniform(1, 1.4)),
                          rot=(rng.uniform(-20, 20), rng.uniform(0, 360), rng.uniform(-20, 20)),
                          mesh=rng.choice(("box", "sphere")), solid=True))
    trees = []
    for k in range(56):
        xz = near(11, 70) if k < 40 else spot(11)
        s = round(rng.uniform(0.8, 1.5), 2)
        trees.append(instance("prefabs/tree.json", "Tree%d" % k, (xz[0], 0, xz[1]),
                              scale=[s, s, s]))
    lake = part("Lake", "Water", (5, 0.03, 20), (70, 0.06, 45), shadows=False)

    # Guard fences on the outer edge of the track's bends and along its embankments.
    fences = []
    for k in range(track.n):
        a, b = track.xz[k], track.xz[(k + 1) % track.n]
        c_ = track.xz[(k + 2) % track.n]
        turn = (b[0] - a[0]) * (c_[1] - b[1]) - (b[1] - a[1]) * (c_[0] - b[0])
        s = (k + 0.5) * track.step
        if track.height(s) < 1.6 and abs(turn) < 4:
            continue
        if any(min(abs(s - st), track.L - abs(s - st)) < 30 for st in stops):
            continue
        side = -1 if turn < 0 else 1  # the outer side of a bend
        if abs(turn) < 4:
            side = 1
        xz, y, d = track.offset(s, side * (TRACK_HALF - 0.3))
        yaw = yaw_of(d)
        pitch = -math.degrees(math.atan2(track.h[(k + 1) % track.n] - track.h[k], track.step))
        L = track.step
        fences.append(O("Fence%03d" % k, pos=(xz[0], y, xz[1]), rot=(pitch, yaw, 0),
                        comps=[BC(size=[0.15, 1.1, L], center=[0, 0.55, 0])], children=[
                            part("RailTop", "Fence", (0, 1.0, 0), (0.08, 0.12, L)),
                            part("RailLow", "Fence", (0, 0.55, 0), (0.08, 0.12, L)),
                            part("Post", "Fence", (0, 0.55, -L / 2 + 0.1), (0.14, 1.1, 0.14))]))

    ground = part("Ground", "Meadow", (0, -0.5, 0), (800, 1, 800), solid=True, shadows=False)
    return O("Offroad", children=[
        ground,
        O("Track", children=segs),
        O("Shoulders", children=banks),
        O("StopPads", children=pads),
        O("Shelters", children=huts),
        O("Terrain", children=terrain + [lake]),
        O("Rocks", children=rocks),
        O("Trees", children=trees),
        O("Fences", children=fences),
        bounds(OFFROAD_FENCE, OFFROAD_FENCE + 8),
    ])


# ---------------------------------------------------------------------------------------------
# Output


def shifted(p, at):
    return [p[0] + at[0], p[1] + at[1], p[2] + at[2]]


def to_world(level, at):
    """Moves every position of a level's record by the environment's placement."""
    def fix(v):
        if isinstance(v, dict):
            return {k: (shifted(x, at) if k in ("position", "lanePoint") else fix(x))
                    for k, x in v.items()}
        if isinstance(v, list):
            return [fix(x) for x in v]
        return v

    out = fix(level)
    out["waypoints"] = [shifted(p, at) for p in level["waypoints"]]
    for key in ("pickup", "passenger", "drop"):
        if key in out:
            out[key]["waitPoints"] = [shifted(p, at) for p in level[key]["waitPoints"]]
            out[key]["dropPoints"] = [shifted(p, at) for p in level[key]["dropPoints"]]
    return out


LEVEL_KEYS = ("level", "length", "start", "pickup", "passenger", "drop", "checkpoints",
              "streetLights", "gate", "hurdles", "midCutScene", "voices", "waypoints")


def write_routes(levels):
    names = {1: "Outdoor", 2: "Indoor", 3: "Extradoor"}
    lines = ['{"format":1,',
             '"placement":{"town":%s,"offroad":%s},' % (enc(TOWN_AT), enc(OFFROAD_AT)),
             '"modes":[']
    for mode in (1, 2, 3):
        env = "offroad" if mode == 3 else "town"
        lines.append(' {"mode":%d,"name":%s,"environment":"%s","levels":[' % (
            mode, json.dumps(names[mode]), env))
        for level in range(1, 6):
            lv = dict(levels[(mode, level)], level=level)
            lv = to_world(lv, OFFROAD_AT if mode == 3 else TOWN_AT)
            keys = [k for k in LEVEL_KEYS if k in lv]
            lines.append("  {")
            for i, k in enumerate(keys):
                comma = "," if i + 1 < len(keys) else ""
                lines.append("   " + json.dumps(k) + ":" + enc(lv[k]) + comma)
            lines.append("  }" + ("," if level < 5 else ""))
        lines.append(" ]}" + ("," if mode < 3 else ""))
    lines.append("]}")
    write("levels/routes.json", "\n".join(lines) + "\n")


def preview(levels):
    objs = [
        O("Settings", comps=[{"type": "SceneRenderSettings", "fields": {
            "skybox": "SkyDay", "ambientLight": "#6d7682"}}]),
        O("Sun", rot=(50, -30, 0), comps=[LIGHT("Directional", "#fff4d6", 1.1, 10)]),
        O("PreviewCamera", pos=(500, 650, -820), rot=(38, 0, 0),
          comps=[{"type": "Camera", "fields": {"fieldOfView": 55, "farClipPlane": 3000}}]),
        # Disabled: a driver's-eye view down a town street, to enable when checking frame time.
        O("StreetCamera", pos=(-157.25, 3.2, -152), rot=(4, 0, 0),
          comps=[{"type": "Camera", "enabled": False, "fields": {"fieldOfView": 60}}]),
        instance("prefabs/town.json", "Town", list(TOWN_AT)),
        instance("prefabs/offroad.json", "Offroad", list(OFFROAD_AT)),
    ]
    for b, key in ((1, (1, 1)), (2, (2, 1)), (3, (3, 1))):
        lv = to_world(levels[key], OFFROAD_AT if key[0] == 3 else TOWN_AT)
        objs.append(instance("prefabs/bus.json", "Bus_%d" % b, lv["start"]["position"],
                             rot=(0, lv["start"]["yaw"], 0), overrides=bus_overrides(b)))
    first = levels[(1, 1)]["pickup"]
    for k, w in enumerate(first["waitPoints"]):
        objs.append(instance("prefabs/passenger.json", "Passenger%d" % (k + 1), w,
                             rot=(0, first["shelter"]["yaw"], 0), overrides=passenger_overrides(k)))
    lines = ['{"scene":"WorldPreview","objects":[']
    for i, o in enumerate(objs):
        sub_ = tree_lines(o, 1)
        if i + 1 < len(objs):
            sub_[-1] += ","
        lines += sub_
    lines.append("]}")
    write("scenes/WorldPreview.json", "\n".join(lines) + "\n")
    return sum(count_objects(o) if "prefab" not in o else 1 for o in objs)


def main():
    global CONTENT
    args = argparse.ArgumentParser(description="Writes the game's world content.")
    args.add_argument("--copies", type=int, default=1,
                      help="copies of the town's static content (default 1, the game's world)")
    args.add_argument("--content", default=CONTENT,
                      help="the content folder to write below (default <repo>/content)")
    opts = args.parse_args()
    if opts.copies < 1:
        args.error("--copies wants 1 or more")
    CONTENT = opts.content
    mats = materials()
    n_mat = write_materials(mats)
    write_textures()
    write_anims()
    counts = {}
    counts["streetlight"] = write_prefab("prefabs/streetlight.json", streetlight())
    counts["shelter"] = write_prefab("prefabs/shelter.json", shelter())
    counts["tree"] = write_prefab("prefabs/tree.json", tree())
    counts["car"] = write_prefab("prefabs/car.json", car())
    counts["bus"] = write_prefab("prefabs/bus.json", bus())
    counts["passenger"] = write_prefab("prefabs/passenger.json", passenger())

    levels, shelters, used = town_routes()
    loops = traffic_loops(used)
    t = town(shelters, loops, opts.copies)
    counts["town (own objects)"] = write_prefab("prefabs/town.json", t)
    track = Track()
    off_levels, off_stops = offroad_routes(track)
    levels.update(off_levels)
    land = offroad(track, off_stops)
    counts["offroad (own objects)"] = write_prefab("prefabs/offroad.json", land)
    write_routes(levels)
    preview(levels)

    # Expanded object counts (each prefab instance counts its prefab's objects).
    def expanded(o):
        if "prefab" in o:
            name = os.path.basename(o["prefab"])[:-5]
            return counts[name] + sum(expanded(c) for c in o.get("children", []))
        return 1 + sum(expanded(c) for c in o.get("children", []))

    print("materials: %d" % n_mat)
    for k, v in counts.items():
        print("%-24s %5d objects" % (k, v))
    print("town expanded: %d, offroad expanded: %d, traffic lanes: %d, track length: %.0f m"
          % (expanded(t), expanded(land), len(loops), track.L))
    for key in sorted(levels):
        lv = levels[key]
        print("mode %d level %d: %4.0f m, %3d waypoints" % (key[0], key[1], lv["length"],
                                                             len(lv["waypoints"])))


if __name__ == "__main__":
    main()
