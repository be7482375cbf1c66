#!/usr/bin/env python3
"""Generates content/scenes/Bus_GameScene.json: every level of every mode in one scene.

    python3 tools/make_gamescene.py [--content DIR]

Reads the world content made by tools/make_world.py (content/levels/routes.json and the prefabs
town, offroad, bus and passenger) and lays the fifteen levels out along their routes: the start
markers, the route volumes (checkpoints, voice lines, gates, street lights, stops, hurdles,
mid-route cut scenes), the passengers of every stop, the opening cut scenes and the waypoints
the autopilot drives. Around them it builds the level flow controller with its canvas, the bus
loader with the three bus models and the camera rig, the level manager, the lighting and the
level timer. Python 3 standard library only; the same input gives the same file.
"""

import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene_tree import (Node, Part, Ref, anim_states, binding, person_colours, track,  # noqa: E402
                        write_scene)
from sight import Sight, choose_shot  # noqa: E402

MODES = (1, 2, 3)
LEVELS = (1, 2, 3, 4, 5)
MODE_NAMES = {1: "Outdoor", 2: "Indoor", 3: "Extradoor"}

# Hotkeys of the on-screen controls: the actions of the key bindings, so the player's bindings
# decide the keys (by default the arrows, H, E, F and Escape).
HOTKEYS = {a: a for a in ("throttle", "brake", "left", "right", "horn", "engine", "door",
                          "pause")}

# Objective texts by index: mode 1, mode 2, then mode 3 levels 1 to 5.
INSTRUCTIONS = [
    "Drive the night bus: pick up the passengers at the bus stop and take them home safely.",
    "Pick up the passengers waiting at the bus stop and drop them at their destination.",
    "Take the tourists along the dirt track to the hill camp.",
    "The tourists are waiting at the stop: open the door, let them in and drive to the lake.",
    "Take the farm bus to the farm, pick up the workers and bring them to the field.",
    "Collect the hikers, then pick up the second group on the way to the waterfall.",
    "The last trip of the day: take the campers down the mountain before dark.",
]

# Route messages, shown by the mid-route cut scenes.
MESSAGES = [
    "The road ahead is closed. Take the dirt track.",
    "Slowly over the river crossing.",
    "Nearly there: the camp is over the hill.",
    "The passengers want to see the waterfall.",
    "A herd is crossing the track. Wait for it.",
    "Roadworks ahead: follow the detour.",
    "The passengers are late for the match: hurry!",
]

# Levels that end at a "Complete___" finish instead of a "Drop" stop.
COMPLETE_FINISH = {(2, 5), (3, 3)}
# Levels whose mid-route table has a row, so their route has a "MidCutScene" volume.
MID_CUT_SCENE = {(m, l) for m in (1, 2) for l in LEVELS} | {(3, 1), (3, 2), (3, 4)}
# Mid-route cut-scene objects of a level's volume (mode 3 level 1 shows three).
MID_SHOTS = {(3, 1): 3}
# Opening cut-scene objects of each level, and their seconds on screen.
OPENING_SHOTS = {(3, 1): (8, 10), (3, 2): (20, None), (3, 3): (8,), (3, 4): (16,), (3, 5): (8, 10)}

WALK_SPEED = 2.2  # m/s of the passenger walkers
PASSENGERS = {1: 4, 2: 4, 3: 8}
# South-west corners of the town blocks that pedestrians walk round.
PEDESTRIAN_BLOCKS = [(-240, -240), (0, 80), (160, -160)]
PEDESTRIAN_STATES = "anim/walker.json"  # has "Walk" and "Death"


def direction(yaw):
    """The unit vector (x, z) of a heading: yaw degrees about +Y, 0 facing +Z, 90 facing +X, so
    the right of heading h is direction(h + 90)."""
    r = math.radians(yaw)
    return (math.sin(r), math.cos(r))


def fields_of(node, type_name):
    """The fields of a node's component of that type, to fill in once its targets exist."""
    for t, _, fields in node.components:
        if t == type_name:
            return fields
    raise KeyError("%s has no %s" % (node.path(), type_name))


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                "anchoredPosition": [0, 0], "pivot": [0.5, 0.5]}
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size),
            "anchoredPosition": list(pos), "pivot": list(pivot)}


def ui(name, r, active=True):
    node = Node(name, active=active)
    node.add("UiRect", **r)
    return node


def label(name, text, r, size=24, color="#ffffffff", align="MiddleCenter"):
    node = ui(name, r)
    node.add("Text", text=text, fontSize=size, color=color, alignment=align, raycastTarget=False)
    return node


def image(name, r, color="#000000b0", sprite="", active=True):
    node = ui(name, r, active)
    node.add("Image", sprite=sprite, color=color)
    return node


def button(name, text, r, on_click=(), on_press=(), on_release=(), hotkey=None, active=True,
           color="#ffffffe0", sprite=""):
    """A button: a plain box with its text, or, with a sprite (drawn by tools/make_hud_art.py),
    the image alone."""
    node = ui(name, r, active)
    node.add("Image", color="#ffffffff" if sprite else color, sprite=sprite,
             preserveAspect=bool(sprite))
    fields = {}
    if on_click:
        fields["onClick"] = list(on_click)
    if on_press:
        fields["onPress"] = list(on_press)
    if on_release:
        fields["onRelease"] = list(on_release)
    if hotkey:
        fields["hotkey"] = hotkey
    node.add("Button", **fields)
    if not sprite:
        node.child(label("Label", text, rect(stretch=True), size=22, color="#202020ff"))
    return node


def sound(name, clip, loop=False, volume=1.0, play_on_awake=False):
    return Node(name).add("AudioSource", clip=clip, loop=loop, volume=volume,
                          playOnAwake=play_on_awake)


def trigger(name, tag, pose, size, height=4.0):
    """A trigger volume standing on the road at pose = (position, yaw)."""
    (x, y, z), yaw = pose
    node = Node(name, position=[x, y, z], rotation=[0, yaw, 0], tag=tag)
    node.add("BoxCollider", isTrigger=True, size=[size[0], height, size[1]],
             center=[0, height / 2, 0])
    return node


def prop(name, mesh, position, scale, material, rotation=None):
    """A visual part without a collider."""
    node = Node(name, position=list(position), scale=list(scale), rotation=rotation)
    node.add("MeshRenderer", mesh=mesh, material=material, castShadows=False)
    return node


# Paints of the bus models by number (the model's own is bus 1's). Every bus stands still
# (kinematic, as if on its parking brake) until driving is handed to the player, so it does not
# roll away on a slope during the opening cut scene.
# Its engine is off until the player presses the engine button (which starts it).
PAINT = {n: {"Rigidbody.isKinematic": True, "CarController.engineRunning": False}
         for n in (1, 2, 3)}
for _n in (2, 3):
    PAINT[_n] = {"Rigidbody.isKinematic": True, "CarController.engineRunning": False,
                 "Body:MeshRenderer.material": "Bus%dBody" % _n,
                 "Interior/SeatsL:MeshRenderer.material": "Bus%dSeats" % _n,
                 "Interior/SeatsR:MeshRenderer.material": "Bus%dSeats" % _n}


def add_bus_parts(bus, world):
    """What the gameplay adds to a bus model: the bus controller on a copy of the hull's box
    (trigger reports of a collider reach the behaviours on its own object), the boarding and
    alighting cameras with their animations."""
    controller = bus.child(Node("Controller", tag="Player"))
    controller.add("BoxCollider", size=world.hull["size"], center=world.hull["center"])
    # (name, animation state, start and end pose in the bus's space: position, Euler angles),
    # placed where they see the door and the people at every stop (World.stop_cameras).
    cams = (("PassengerCam", "FrontCam") + world.stop_cameras()["pickup"],
            ("PassengerCam2", "Drop_Cam Ani") + world.stop_cameras()["drop"])
    parts = {"controller": controller}
    # The engine's hum, rising with speed and throttle while the engine runs.
    hum = bus.child(Node("EngineHum"))
    hum.add("AudioSource", clip="engine", loop=True, volume=0.25)
    hum.add("EngineSound", car=Ref(bus, "CarController"), source=Ref(hum, "AudioSource"))
    for name, state, a, b in cams:
        cam = bus.child(Node(name, position=list(a[0]), rotation=list(a[1]), active=False))
        parts[name] = cam
        cam.add("Camera", fieldOfView=55)
        cam.add("Animator", states=anim_states([{"name": state, "duration": 4, "tracks": [
            track("localPosition", [[0, list(a[0])], [4, list(b[0])]]),
            track("localRotation", [[0, list(a[1])], [4, list(b[1])]])]}]))
    return parts


def finish_particles():
    node = Node("FinishParticles", position=[0, 3.5, 0], active=False)
    node.add("ParticleEffect", kind="confetti", loop=False, duration=3)
    return node


def fly_camera(name, start, end, seconds, active=False):
    """A cut-scene camera that moves from start to end = (position, euler) in its parent's space."""
    node = Node(name, position=list(start[0]), rotation=list(start[1]), active=active)
    node.add("Camera", fieldOfView=55)
    states = [{"name": "Fly", "duration": seconds, "tracks": [
        track("localPosition", [[0, list(start[0])], [seconds, list(end[0])]]),
        track("localRotation", [[0, list(start[1])], [seconds, list(end[1])]])]}]
    node.add("Animator", states=anim_states(states), defaultState="Fly")
    return node


# ---- the world content ----

def point(v):
    return tuple(float(c) for c in v)


class World:
    """What tools/make_world.py made: the routes (levels/routes.json), where the environments
    stand, and the bus model's seat and door points."""

    def __init__(self, content):
        with open(os.path.join(content, "levels", "routes.json"), encoding="utf-8") as f:
            doc = json.load(f)
        if doc.get("format") != 1:
            raise SystemExit("levels/routes.json: format %r, this tool reads format 1"
                             % doc.get("format"))
        self.placement = {k: point(v) for k, v in doc["placement"].items()}
        self.levels = {}
        for mode in doc["modes"]:
            for level in mode["levels"]:
                self.levels[(mode["mode"], level["level"])] = level
        missing = [k for k in ((m, l) for m in MODES for l in LEVELS) if k not in self.levels]
        if missing:
            raise SystemExit("levels/routes.json has no route for %s" % missing)
        with open(os.path.join(content, "prefabs", "bus.json"), encoding="utf-8") as f:
            bus = json.load(f)["object"]
        parts = {c["name"]: c for c in bus["children"]}
        self.seat_points = [point(c["transform"]["position"])
                            for c in parts["SeatPoints"]["children"]]
        self.door_path = {c["name"]: point(c["transform"]["position"])
                          for c in parts["DoorPath"]["children"]}
        self.hull = next(c["fields"] for c in bus["components"] if c["type"] == "BoxCollider")
        self.sight = Sight(content, self.placement)
        self._stop_cameras = None
        # The minimaps drawn by tools/make_hud_art.py, with the world rectangles they show.
        with open(os.path.join(content, "levels", "minimaps.json"), encoding="utf-8") as f:
            self.minimaps = json.load(f)["maps"]


    def shot(self, frame, middle, side, index, key):
        """A cut-scene camera move (start, end) in the frame of pose `frame`, watching the bus
        whose middle stands `middle` metres ahead of the frame's origin: the first of a list of
        moves (ahead of the bus on the preferred side first, then over the road, then behind)
        from which nothing stands between the camera and the bus."""
        bus = [(0, 1.5, middle + 5.2), (0, 1.5, middle - 5.0), (0, 2.9, middle)]
        look = (0, 1.6, middle)
        moves = []
        for s in (side, -side):
            moves += [((s * 18, 9, 40), (s * 6, 3.5, 15)), ((s * 10, 8, 36), (s * 5, 3.5, 15))]
        moves += [((-5.5, 9, 38), (-4, 3.5, 16)), ((-2.75, 10, 34), (-2.75, 4.5, 15)),
                  ((3.5, 9, 34), (3, 3.5, 15)), ((-5.5, 9, -34), (-4, 3.5, -16)),
                  ((-2.75, 10, -30), (-2.75, 4.5, -14)), ((-4, 6, 22), (-3, 3.2, 11)),
                  ((-4, 14, 8), (-3, 9, 10))]
        moves = [((a[0], a[1], a[2] + middle), (b[0], b[1], b[2] + middle)) for a, b in moves]
        # A second shot of the same place starts from the next move on, for another view.
        moves = moves[index:] + moves[:index]
        found = choose_shot(self.sight, [frame], bus, look, moves)
        if found is None:
            raise SystemExit("mode %d level %d: no camera place sees the bus" % key)
        return found

    def stop_cameras(self):
        """The boarding and alighting cameras' moves in the bus's space: one each for every
        stop of every level, seeing the door and where the people stand (the waiting passengers;
        the drop points) from start to end, past the bus's own hull."""
        if self._stop_cameras is None:
            door = [(1.5, 1.2, 4.4), (1.5, 2.4, 4.4)]
            moves = {
                "pickup": [((4.5, 3.6, 17), (3.4, 2.8, 13)), ((3.2, 4.0, 18), (2.8, 3.0, 14)),
                           ((1.8, 4.5, 18), (2.0, 3.2, 14)), ((5.5, 4.0, 15), (4.5, 3.0, 12)),
                           ((0.5, 5.0, 19), (1.0, 3.5, 15))],
                "drop": [((2.2, 4.5, 24), (2.0, 3.5, 20)), ((1.2, 4.8, 24), (1.4, 3.6, 20)),
                         ((3.0, 4.5, 22), (2.6, 3.4, 19)), ((0.5, 5.5, 26), (0.8, 4.0, 21)),
                         ((4.0, 4.0, 21), (3.5, 3.2, 18))],
            }
            self._stop_cameras = {}
            for kind, points in (("pickup", "waitPoints"), ("drop", "dropPoints")):
                frames = []
                for level in self.levels.values():
                    for key in (("pickup", "passenger") if kind == "pickup" else ("drop",)):
                        if key in level:
                            frame = pose_of(level[key])
                            people = to_local(frame, [(p[0], p[1] + 1.0, p[2])
                                                      for p in level[key][points]])
                            frames.append(frame + (door + people,))
                look = (2.5, 1.3, 4.4 if kind == "pickup" else 8.0)
                found = choose_shot(self.sight, frames, None, look, moves[kind], hull=True)
                if found is None:
                    raise SystemExit("no %s camera place sees the door at every stop" % kind)
                self._stop_cameras[kind] = found
        return self._stop_cameras


def pose_of(place):
    return point(place["position"]), float(place["yaw"])


def ahead(pose, metres):
    """The point `metres` ahead of a pose, in world space."""
    (x, y, z), yaw = pose
    fx, fz = direction(yaw)
    return (x + fx * metres, y, z + fz * metres)


# ---- passengers ----

CLOTHES = ["PassengerCloth%d" % i for i in range(1, 6)]
SKINS = ["PassengerSkin%d" % i for i in range(1, 4)]
TROUSERS = ["PassengerTrousers%d" % i for i in range(1, 4)]


def figure(name, position, yaw, i, active=True):
    """A standing passenger: the passenger model with its own animator (idle)."""
    return Node(name, prefab="prefabs/passenger.json", position=list(position),
                rotation=[0, yaw, 0], active=active,
                overrides=person_colours(CLOTHES[i % len(CLOTHES)], SKINS[i % len(SKINS)],
                                         TROUSERS[i // 2 % len(TROUSERS)]))


def walking_figure(name, position, yaw, i, states):
    """A passenger that walks: its own animator plays `states` on the model below it (the
    model's animator is switched off so the two do not fight)."""
    node = Node(name, position=list(position), rotation=[0, yaw, 0])
    model = figure("Model", (0, 0, 0), 0, i)
    model.position = model.rotation = None
    model.overrides["Animator.enabled"] = False
    node.child(model)
    node.add("Animator", states=states, defaultState="Idle")
    return node


class Seats:
    """The seat and door points of one vehicle, in its own space (they ride with it): the bus
    model's seats in order, an aisle point beside each, and the way in through the door."""

    def __init__(self, holder, world):
        self.holder = holder
        door = world.door_path
        self.door = [holder.child(Node("Door" + name, position=list(door[name])))
                     for name in ("Outside", "Step", "Inside")]
        self.aisle, self.seat = [], []
        for i, (x, y, z) in enumerate(world.seat_points):
            self.seat.append(holder.child(Node("Seat%02d" % (i + 1), position=[x, y, z])))
            self.aisle.append(holder.child(Node("Aisle%02d" % (i + 1), position=[0, y, z])))


def walker(name, position, yaw, i, seats, seat, drop_spot, drop_stand):
    """A passenger figure with its boarding walker (on) and its alighting walker (off)."""
    node = walking_figure(name, position, yaw, i, "anim/walker.json")
    node.add("PassengerPick", points=seats.door + [seats.aisle[seat]], speed=WALK_SPEED,
             Passenger_Point=seats.seat[seat])
    node.add("PassengerDrop", enabled=False,
             points=list(reversed(seats.door)) + [drop_spot], speed=WALK_SPEED,
             Passenger_Point=drop_stand)
    return node


def to_local(pose, points):
    """World points in a pose's space."""
    (x, y, z), yaw = pose
    fx, fz = direction(yaw)
    rx, rz = direction(yaw + 90.0)
    return [((p[0] - x) * rx + (p[2] - z) * rz, p[1] - y, (p[0] - x) * fx + (p[2] - z) * fz)
            for p in points]


def stop_points(stop, key, n, further):
    """n points of a stop: the 4 given, then rows `further` metres further from the road."""
    given = [point(p) for p in stop[key]]
    _, yaw = pose_of(stop)
    rx, rz = direction(yaw + 90.0)
    out = []
    for i in range(n):
        row, col = divmod(i, len(given))
        x, y, z = given[col]
        out.append((x + rx * further * row, y, z + rz * further * row))
    return out


# ---- one level ----

VOICE_TAGS = ("SeatBelt", "Comfortable", "PilotVoice")


class LevelBuild:
    """The level object of one mode and level, and what the shared objects need from it."""

    def __init__(self, mode, level, world, seats):
        self.mode, self.level = mode, level
        self.key = (mode, level)
        self.world = world
        self.data = world.levels[self.key]
        self.start = pose_of(self.data["start"])
        self.seats = seats
        self.node = Node("Level%d" % level, active=False)
        self.volumes = self.node.child(Node("Route"))
        self.vehicle = None
        self.count = {}
        if self.key == (3, 3):
            self.build_vehicle()
        self.build_route()
        self.build_passengers()
        self.build_cut_scenes()
        self.build_autopilot_route()

    def name(self, base):
        n = self.count.get(base, 0)
        self.count[base] = n + 1
        return "%s%d" % (base, n)

    # The vehicle of mode 3 level 3, where no bus model is active: the level brings its own.
    def build_vehicle(self):
        (x, y, z), yaw = self.start
        v = Node("FarmBus", prefab="prefabs/bus.json", tag="Player", position=[x, y, z],
                 rotation=[0, yaw, 0], overrides=dict(PAINT[1]))
        self.node.child(v)
        self.vehicle_parts = add_bus_parts(v, self.world)
        self.vehicle = v
        self.vehicle_seats = Seats(v.child(Node("Seats")), self.world)
        self.vehicle_finish = v.child(finish_particles())

    # Route volumes, from the places the world gives each route.
    def build_route(self):
        d = self.data
        # The targets the player's guidance leads to, by their distance along the route.
        self.targets = []
        for place in d["checkpoints"]:
            self.targets.append((place["distance"], self.checkpoint(pose_of(place))))
        for i, place in enumerate(d["voices"]):
            tag = VOICE_TAGS[(i + self.level - 1) % len(VOICE_TAGS)]
            self.volumes.child(trigger(self.name(tag), tag, pose_of(place), (12, 2)))
        for place in d["streetLights"]:
            self.street_light(place)
        self.targets.append((d["gate"]["distance"], self.gate(pose_of(d["gate"]))))
        for place in d["hurdles"]:
            self.hurdle(pose_of(place))
        if self.key in MID_CUT_SCENE:
            self.mid_cut_scene(pose_of(d["midCutScene"]))
        stops = []
        if self.key != (3, 2):  # mode 3 level 2 begins at its pick-up stop
            stops.append(("Pickup", d["pickup"]))
        if "passenger" in d:
            stops.append(("Passenger", d["passenger"]))
        stops.append(("Complete___" if self.key in COMPLETE_FINISH else "Drop", d["drop"]))
        for tag, place in stops:
            self.targets.append((place["distance"], self.stop(tag, place)))
        self.targets.sort(key=lambda t: t[0])

    def checkpoint(self, pose):
        v = self.volumes.child(trigger(self.name("CheckPoint"), "CheckPoint", pose, (12, 2)))
        v.child(prop("PostL", "cylinder", (-5.8, 2.5, 0), (0.25, 5, 0.25), "CheckPointGlow"))
        v.child(prop("PostR", "cylinder", (5.8, 2.5, 0), (0.25, 5, 0.25), "CheckPointGlow"))
        v.child(prop("Banner", "box", (0, 5, 0), (11.8, 0.5, 0.15), "CheckPointGlow"))
        return v

    def street_light(self, place):
        # The light is its own pole: the trigger reaches into the lane beside it, and the pole
        # leans a little away from the road so that, once physics takes it, it falls that way.
        foot, yaw = pose_of(place)
        lane = point(place["lanePoint"])
        rx, rz = direction(yaw + 90.0)
        side = 1.0 if (foot[0] - lane[0]) * rx + (foot[2] - lane[2]) * rz >= 0 else -1.0
        gap = abs((foot[0] - lane[0]) * rx + (foot[2] - lane[2]) * rz)
        pole = (0.18, 7.0, 0.18)
        v = Node(self.name("StreetLight"), tag="StreetLight",
                 position=[foot[0], foot[1] + pole[1] / 2, foot[2]],
                 rotation=[0, yaw, -3 * side], scale=list(pole))
        reach = gap + 2.5  # from the pole to past the bus's far side of the lane
        width = reach + 1.0
        v.add("BoxCollider", isTrigger=True,
              size=[width / pole[0], 3.0 / pole[1], 5.0 / pole[2]],
              center=[-side * (width / 2 - 1.0) / pole[0], (1.5 - pole[1] / 2) / pole[1], 0])
        v.add("MeshCollider")
        v.add("Rigidbody", isKinematic=True, mass=300)
        v.add("MeshRenderer", mesh="cylinder", material="LampPole")
        # The lamp head reaches out over the road (sizes divided by the pole's scale).
        v.child(prop("Head", "box", (-side * 0.8 / pole[0], 6.98 / pole[1] - 0.5, 0),
                     (1.7 / pole[0], 0.14 / pole[1], 0.32 / pole[2]), "Lamp"))
        self.volumes.child(v)

    def gate(self, pose):
        # The volume reaches well before and after the gate, so it opens in time and closes
        # behind the bus.
        v = self.volumes.child(trigger(self.name("Gate"), "Zoo_Door", pose, (14, 36)))
        states = []
        for name, a, b in (("ZooDoorOpen", 0, 88), ("ZooDoorClose", 88, 0)):
            states.append({"name": name, "duration": 1.2, "tracks": [
                track("localRotation", [[0, [0, -a, 0]], [1.2, [0, -b, 0]]], "HingeL"),
                track("localRotation", [[0, [0, a, 0]], [1.2, [0, b, 0]]], "HingeR")]})
        v.add("Animator", states=anim_states(states))
        for side, sign in (("HingeL", -1), ("HingeR", 1)):
            hinge = v.child(Node(side, position=[sign * 6.2, 0, 0]))
            hinge.child(prop("Leaf", "box", (-sign * 3.0, 1.2, 0), (6.0, 2.2, 0.12), "Gate"))
        v.child(prop("PostL", "box", (-6.5, 1.5, 0), (0.4, 3, 0.4), "Gate"))
        v.child(prop("PostR", "box", (6.5, 1.5, 0), (0.4, 3, 0.4), "Gate"))
        return v

    def hurdle(self, pose):
        # Road works off the route: a careless driver runs into them and the level fails.
        v = self.volumes.child(trigger(self.name("Hurdle"), "hurdle", pose, (2.0, 1.2),
                                       height=1.4))
        v.child(prop("Barrier", "box", (0, 0.6, 0), (1.9, 0.9, 0.3), "Hurdle"))
        v.child(prop("Stripe", "box", (0, 0.75, -0.16), (1.9, 0.2, 0.02), "HurdleStripe"))

    def mid_cut_scene(self, pose):
        v = self.volumes.child(trigger("MidCutScene", "MidCutScene", pose, (12, 2)))
        # The bus stops with its nose at the volume: its middle stands 7 m before the volume.
        for i in range(MID_SHOTS.get(self.key, 1)):
            start, end = self.world.shot(pose, -7.0, 1 if i % 2 == 0 else -1, i, self.key)
            v.child(fly_camera("Shot%d" % i, start, end, 12))

    def stop(self, tag, place):
        # The marker (child 0) is the bus's pose at the stop. The volume lies just ahead of it,
        # where the bus's front is when its origin stands on the marker, so the snap is small.
        marker = pose_of(place)
        front = self.world.hull["center"][2] + self.world.hull["size"][2] / 2
        depth = 3.0
        centre = ahead(marker, front + depth / 2)
        # 6 m wide: the bus's lane only, so a bus on the other half of the road passes by.
        v = self.volumes.child(trigger(tag, tag, (centre, marker[1]), (6, depth)))
        v.child(Node("StopMarker", position=[0, 0, -(front + depth / 2)]))
        return v

    # Passengers: the boarding group at the pick-up stop, the standing passengers it replaces,
    # the drop points at the final stop.
    def build_passengers(self):
        n = PASSENGERS[self.mode]
        seats = self.vehicle_seats if self.vehicle else self.seats
        pickup = self.data["pickup"]
        final = self.data["drop"]
        waits = stop_points(pickup, "waitPoints", n, 1.1)
        drops = stop_points(final, "dropPoints", n, 1.2)
        face = pose_of(pickup)[1] - 90  # toward the road
        self.drop = self.node.child(Node("DropPoint", active=False))
        self.group = self.node.child(Node("Passengers", active=False))
        self.dummy = self.node.child(Node("Waiting"))
        _, yaw = pose_of(final)
        rx, rz = direction(yaw + 90.0)
        for i in range(n):
            x, y, z = drops[i]
            spot = self.drop.child(Node("Spot%d" % i, position=[x, y, z]))
            stand = self.drop.child(Node("Stand%d" % i, position=[x + rx * 0.7, y, z + rz * 0.7],
                                         rotation=[0, yaw - 90, 0]))
            self.group.child(walker("Passenger%d" % i, waits[i], face, i, seats, i, spot, stand))
            self.dummy.child(figure("Passenger%d" % i, waits[i], face, i))

    def build_cut_scenes(self):
        (x, y, z), yaw = self.start
        cut = self.node.child(Node("CutScenes", position=[x, y, z], rotation=[0, yaw, 0]))
        cut.add("CutScenemanager")
        for i, seconds in enumerate(OPENING_SHOTS.get(self.key, (15,))):
            if seconds is None:
                # Mode 3 level 2 begins at a stop: the second object is the stop scene, seen
                # through the boarding camera.
                stop = cut.child(Node("StopScene", active=False))
                stop.child(prop("Board", "box", (6.2, 2.2, 8), (0.2, 1.2, 2.0), "BusSign"))
                continue
            start, end = self.world.shot(self.start, 0.0, 1 if i == 0 else -1, i, self.key)
            cut.child(fly_camera("Shot%d" % i, start, end, seconds))

    def build_autopilot_route(self):
        holder = self.node.child(Node("AutopilotRoute"))
        points = [holder.child(Node("W%03d" % i, position=list(p)))
                  for i, p in enumerate(self.data["waypoints"])]
        # The player's guidance follows the same line to the same targets.
        self.node.add("RouteGuide", waypoints=points, targets=[v for _, v in self.targets])


# ---- the scene ----

class Scene:
    def __init__(self, world):
        self.world = world
        self.roots = []

    def root(self, node):
        self.roots.append(node)
        return node

    def build(self):
        world = self.world
        buses = self.root(Node("Buses"))
        self.buses, self.bus_parts = [], []
        for c in (1, 2, 3):
            bus = buses.child(Node("Bus_%d" % c, prefab="prefabs/bus.json", active=False,
                                   overrides=dict(PAINT[c])))
            self.bus_parts.append(add_bus_parts(bus, world))
            self.buses.append(bus)
        levels_root = self.root(Node("Levels"))
        self.game = self.root(Node("GameManager"))
        loader = self.root(Node("BusLoader"))
        manager = self.root(Node("LevelManager"))
        rig = self.root(Node("CameraRig"))
        rig.add("CameraRig", distance=14, height=5)
        driving = rig.child(Node("Pivot")).child(Node("DrivingCamera"))
        driving.add("Camera", fieldOfView=60, depth=0)
        result = self.root(Node("ResultCamera", position=[0, 60, -80], rotation=[30, 0, 0],
                                active=False))
        result.add("Camera", depth=2)
        sit = self.root(Node("SitDropPoints"))
        self.seats = Seats(sit, world)
        finish = sit.child(finish_particles())
        templates = self.root(Node("EffectTemplates", active=False))
        checkpoint_fx = templates.child(Node("CheckPointEffect"))
        checkpoint_fx.add("ParticleEffect", kind="checkpoint", loop=False, duration=1.5)
        checkpoint_fx.add("AudioSource", clip="checkpoint", playOnAwake=True)
        hit_fx = templates.child(Node("HitEffect"))
        hit_fx.add("ParticleEffect", kind="hit", loop=False, duration=1.0)

        self.levels = {}
        for mode in MODES:
            holder = levels_root.child(Node(MODE_NAMES[mode]))
            for L in LEVELS:
                lb = LevelBuild(mode, L, world, self.seats)
                holder.child(lb.node)
                self.levels[(mode, L)] = lb

        markers = self.root(Node("StartMarkers"))
        marker_nodes = {}
        for mode in MODES:
            holder = markers.child(Node(MODE_NAMES[mode]))
            for L in LEVELS:
                (x, y, z), yaw = self.levels[(mode, L)].start
                marker_nodes[(mode, L)] = holder.child(Node("Level%d" % L, position=[x, y, z],
                                                            rotation=[0, yaw, 0]))

        # The level-4 group that a "Passenger" stop lets in is one group for every mode: it
        # rides with the driven bus, waiting where a stop's passengers wait beside its door,
        # and takes the seats behind the eight of the largest boarding group. The standing
        # passengers it replaces wait at each mode's level-4 stop.
        passengers2 = sit.child(Node("Passengers2", active=False))
        sample = world.levels[(1, 4)]["passenger"]
        for i, p in enumerate(to_local(pose_of(sample), stop_points(sample, "waitPoints", 4, 0))):
            seat = 8 + i
            node = walking_figure("Passenger%d" % i, p, -90, i + 2, "anim/walker.json")
            node.add("PassengerPick", points=self.seats.door + [self.seats.aisle[seat]],
                     speed=WALK_SPEED, Passenger_Point=self.seats.seat[seat])
            passengers2.child(node)
        dummy2 = self.root(Node("DummyPassenger2"))
        for mode in MODES:
            stop = world.levels[(mode, 4)]["passenger"]
            group = dummy2.child(Node(MODE_NAMES[mode]))
            face = pose_of(stop)[1] - 90
            for i, p in enumerate(stop_points(stop, "waitPoints", 4, 0)):
                group.child(figure("Passenger%d" % i, p, face, i + 2))

        (tx, ty, tz), (ox, oy, oz) = world.placement["town"], world.placement["offroad"]
        env = self.root(Node("Environment", prefab="prefabs/town.json", active=False,
                             position=[tx, ty, tz]))
        offroad = self.root(Node("Offroad_Environment", prefab="prefabs/offroad.json",
                                 active=False, position=[ox, oy, oz]))
        traffic = Part(env, "Traffic")
        self.build_pedestrians(env)

        audio = self.build_audio()
        voices = self.build_voices()
        self.build_canvas()
        maps = world.minimaps
        self.add_guidance([self.levels[(m, L)] for m in MODES for L in LEVELS],
                          [(env, maps["town"]), (offroad, maps["offroad"])])
        self.build_lighting(env)
        es = self.root(Node("EventSystem"))
        es.add("EventSystem", firstSelected=self.ui["gas"])
        es.add("ChangeInput", firstInput=Ref(self.ui["gas"], "Button"))
        settings = self.root(Node("RenderSettings"))
        settings.add("SceneRenderSettings", skybox="SkyDay", ambientLight=[0.35, 0.35, 0.4, 1])

        # The level flow controller, with the on-screen input and the dashboard on its object.
        self.game.add("OnScreenInput")
        self.game.add("Dashboard", speedDisplay=Ref(self.ui["speed"], "Text"))
        self.game.add(
            "GameManagr_ForBus",
            pausePanel=self.ui["pause"], levelFailPanel=self.ui["fail"],
            levelCompletePanel=self.ui["complete"], ControlBtns=self.ui["controls"],
            ResultCamera=result, ObjectivePanel=self.ui["objective"], VehicleCanvas=self.game,
            Music=Ref(audio["Music"], "AudioSource"),
            DoorbtnSound=Ref(audio["DoorbtnSound"], "AudioSource"),
            DoorMusic=Ref(audio["DoorMusic"], "AudioSource"),
            StartEngineMessage=Ref(audio["StartEngineMessage"], "AudioSource"),
            horn=Ref(audio["Horn"], "AudioSource"),
            Brake_Thus=Ref(audio["BrakeThus"], "AudioSource"),
            BlackImage=self.ui["black"], SteeringBG=self.ui["steering"],
            DoorButton=self.ui["door"], Total_Coins=Ref(self.ui["coins"], "Text"),
            Total_CoinsF=Ref(self.ui["coinsF"], "Text"), Morv_Music=audio["MorvMusic"],
            All_Messages=self.ui["messages"], Sit_Drop_Points=sit,
            FailReason=Ref(self.ui["failReason"], "Text"))

        loader.add("Bus_Load", Bus_1=self.buses[0], Bus_2=self.buses[1], Bus_3=self.buses[2],
                   Cam=Ref(rig, "CameraRig"))
        manager.add(
            "Level_Manager",
            levels=[self.levels[(1, L)].node for L in LEVELS],
            levelsTwo=[self.levels[(2, L)].node for L in LEVELS],
            levelsThree=[self.levels[(3, L)].node for L in LEVELS],
            PlayerPos=[marker_nodes[(1, L)] for L in LEVELS],
            PlayerPosTwo=[marker_nodes[(2, L)] for L in LEVELS],
            PlayerPosThree=[marker_nodes[(3, L)] for L in LEVELS],
            Environment=env, Offroad_Environment=offroad, TrafficAll_Components=traffic)

        order = [self.levels[(m, L)] for m in MODES for L in LEVELS]
        jeep = self.levels[(3, 3)]
        vehicles = [(bus, parts, finish) for bus, parts in zip(self.buses, self.bus_parts)]
        vehicles.append((jeep.vehicle, jeep.vehicle_parts, jeep.vehicle_finish))
        for vehicle, parts, finish_fx in vehicles:
            fields = {
                "Player": vehicle, "Door": Part(vehicle, "Door"),
                "PassengerCam": parts["PassengerCam"], "PassengerCam2": parts["PassengerCam2"],
                "PassengerPickUp": [lb.group for lb in order],
                "DummyPickUpPassenger": [lb.dummy for lb in order],
                "DropPoint": [lb.drop for lb in order], "FinishParticles": finish_fx,
                "Passengers2": [passengers2], "DummyPassenger2": [dummy2],
                "Check_PointEffect": checkpoint_fx, "Hit_Effect": hit_fx}
            for name in ("BusArrivedMessage", "AskingServicesMessage", "Hit_Sound",
                         "ComfortbleVoice", "SeatbeltVoice", "WelcomePassengerVoice", "DropVoice",
                         "PilotMsgVoice"):
                fields[name] = Ref(voices[name], "AudioSource")
            parts["controller"].add("Bus_ContollerScript", **fields)

        # The engine button also starts the engine of whichever vehicle the level drives.
        # (before the button hides itself, its last binding).
        clicks = fields_of(self.ui["engine"], "Button")["onClick"]
        clicks[-1:-1] = [binding(Ref(v, "CarController"), "StartEngine")
                         for v in self.buses + [jeep.vehicle]]

        return self.roots

    def build_pedestrians(self, town):
        """People walking round town blocks on the pavements (7.5 m in from the roads' centre
        lines, the corners cut like the kerbs)."""
        for i, (x0, z0) in enumerate(PEDESTRIAN_BLOCKS):
            x1, z1 = x0 + 80, z0 + 80
            a, b, c, d = x0 + 7.5, x1 - 7.5, z0 + 7.5, z1 - 7.5
            loop = [(a + 6, c), (b - 6, c), (b, c + 6), (b, d - 6), (b - 6, d), (a + 6, d),
                    (a, d - 6), (a, c + 6)]
            path = town.child(Node("PedestrianPath%d" % i))
            nodes = [path.child(Node("Node%d" % j, position=[x, 0.16, z]))
                     for j, (x, z) in enumerate(loop)]
            path.add("EditorPath", path_objs=nodes)
            for w in range(2):
                x, z = loop[4 * w]
                ped = town.child(walking_figure("Pedestrian%d_%d" % (i, w), (x, 0.16, z), 0,
                                                i + w, PEDESTRIAN_STATES))
                fields_of(ped, "Animator")["defaultState"] = "Walk"
                ped.add("MovePathScript", PathFollow=Ref(path, "EditorPath"),
                        currentWayPointID=(4 * w + 1) % len(loop), speed=1.3)
                if w == 1:
                    ped.add("CharacterScript")
                ped.add("BoxCollider", isTrigger=True, size=[0.7, 1.8, 0.7], center=[0, 0.9, 0])

    def build_lighting(self, town):
        """The main light with the night, day and rain set-up; the night lights are the town's."""
        sun = Node("Sun", rotation=[50, -30, 0])
        sun.add("Light", type="Directional", intensity=1.0)
        lighting = self.root(Node("Lighting"))
        lighting.child(sun)
        rain = lighting.child(Node("Rain", active=False))
        rain.add("ParticleEffect", kind="rain", loop=True, rate=800)
        rain_sound = lighting.child(sound("RainSound", "rain", loop=True, volume=0.6))
        sun.add("Night_Script", Night="SkyNight", Day="SkyDay", rain=rain,
                RainSound=Ref(rain_sound, "AudioSource"),
                Head_LightOnButton=self.ui["headOn"], Head_LightOffButton=self.ui["headOff"],
                Head_Light=[Part(b, "HeadLights") for b in self.buses],
                Night_Light=[Part(town, "NightLights/Group%d" % g) for g in range(3)])
        return lighting

    def build_audio(self):
        audio = self.root(Node("Audio"))
        nodes = {
            "Music": sound("Music", "game_music", loop=True, volume=0.2,
                           play_on_awake=True),
            "DoorbtnSound": sound("DoorbtnSound", "door_button"),
            "DoorMusic": sound("DoorMusic", "door"),
            "StartEngineMessage": sound("StartEngineMessage", "start_engine"),
            "Horn": sound("Horn", "horn"),
            "BrakeThus": sound("BrakeThus", "brake"),
        }
        for n in nodes.values():
            audio.child(n)
        morv = audio.child(Node("MorvMusic"))
        morv.add("MusicPlayer", volume=0.2, tracks=["game_music"])
        nodes["MorvMusic"] = morv
        return nodes

    def build_voices(self):
        voices = self.root(Node("Voices"))
        clips = {"BusArrivedMessage": "bus_arrived", "AskingServicesMessage": "asking_services",
                 "Hit_Sound": "hit", "ComfortbleVoice": "comfortable",
                 "SeatbeltVoice": "seatbelt", "WelcomePassengerVoice": "welcome_passenger",
                 "DropVoice": "drop", "PilotMsgVoice": "pilot_message"}
        return {name: voices.child(sound(name, clip)) for name, clip in clips.items()}

    def build_canvas(self):
        canvas = self.root(Node("Canvas"))
        canvas.add("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)
        game = Ref(self.game, "GameManagr_ForBus")
        drive = Ref(self.game, "OnScreenInput")
        u = {}
        self.ui = u

        # Driving controls, clear of every banner anchor (320 x 50 screen pixels at the top
        # and bottom edges, left, centre and right, and in the middle of the screen): nothing of
        # the HUD lies within 90 canvas units of the top or bottom edge or in the middle band.
        controls = canvas.child(ui("ControlBtns", rect(stretch=True), active=False))
        u["controls"] = controls
        steering = controls.child(image("SteeringBG", rect((0, 0), (300, 300), (200, 250)),
                                        color="#ffffffff", sprite="steering_wheel.png",
                                        active=False))
        fields_of(steering, "Image")["preserveAspect"] = True
        u["steering"] = steering
        wheel = steering.child(ui("SteeringWheel", rect((0.5, 0.5), (280, 60))))
        wheel.add("Slider", minValue=-1, maxValue=1, value=0,
                  onValueChanged=[binding(drive, "SetSteer")])
        slider = Ref(wheel, "Slider")
        u["gas"] = controls.child(button(
            "Gas", "GAS", rect((1, 0), (120, 190), (-100, 205)),
            on_press=[binding(drive, "GasDown"), binding(game, "GasPress")],
            on_release=[binding(drive, "GasUp"), binding(game, "GasRelease")],
            hotkey=HOTKEYS["throttle"], sprite="pedal_gas.png"))
        controls.child(button(
            "Brake", "BRAKE", rect((1, 0), (150, 130), (-250, 175)),
            on_press=[binding(drive, "BrakeDown"), binding(game, "Brake_Sound")],
            on_release=[binding(drive, "BrakeUp")], hotkey=HOTKEYS["brake"],
            sprite="pedal_brake.png"))
        # The arrow buttons show only in the arrow scheme, the wheel only in its own.
        arrows = controls.child(ui("ArrowBtns", rect(stretch=True)))
        arrows.add("ControlSchemeGroup", scheme=0)
        for name, text, x, down, up, value in (("Left", "<", 110, "LeftDown", "LeftUp", -1),
                                               ("Right", ">", 270, "RightDown", "RightUp", 1)):
            arrows.child(button(
                name, text, rect((0, 0), (140, 140), (x, 190)),
                on_press=[binding(drive, down), binding(game, "ArrowButtonPress"),
                          binding(slider, "SetValue", float(value))],
                on_release=[binding(drive, up), binding(game, "ArrowButtonRelease"),
                            binding(slider, "SetValue", 0.0)],
                hotkey=HOTKEYS[name.lower()], sprite="button_%s.png" % name.lower()))
        controls.child(button("Horn", "HORN", rect((1, 0), (100, 100), (-400, 200)),
                              on_press=[binding(game, "HornPlay")], hotkey=HOTKEYS["horn"],
                              sprite="button_horn.png"))
        controls.child(button("PauseButton", "II", rect((1, 1), (80, 80), (-290, -140)),
                              on_click=[binding(game, "Pause")], hotkey=HOTKEYS["pause"],
                              sprite="button_pause.png"))
        controls.child(button("ControlToggle", "WHEEL / ARROWS",
                              rect((0, 1), (200, 56), (120, -210)),
                              on_click=[binding(game, "ChangeControl")]))
        u["headOn"] = controls.child(button("HeadLightOn", "LIGHTS",
                                            rect((0, 1), (200, 56), (120, -276)), active=False))
        u["headOff"] = controls.child(button("HeadLightOff", "LIGHTS OFF",
                                             rect((0, 1), (200, 56), (120, -276))))
        self.build_guidance(controls)
        speedo = controls.child(image("Speedometer", rect((1, 0), (200, 64), (-160, 360)),
                                      color="#101418d0"))
        u["speed"] = speedo.child(label("Speed", "0 km/h", rect(stretch=True), size=34))

        # Timer, below the top banners' band at the top left.
        timer = canvas.child(image("Timer", rect((0, 1), (200, 60), (120, -140)),
                                   color="#101418d0"))
        level_time = timer.child(label("LevelTime", "270", rect((0.64, 0.5), (120, 56)), size=32))
        level_no = timer.child(label("LevelNo", " 1", rect((0.15, 0.5), (60, 56)), size=26))
        timer.add("TimerTest", levelTime=Ref(level_time, "Text"), levelNo=Ref(level_no, "Text"))

        # Engine and door buttons.
        u["engine"] = canvas.child(button("EngineButton", "START ENGINE",
                                          rect((0.5, 0), (150, 150), (0, 200)), active=False,
                                          hotkey=HOTKEYS["engine"], sprite="button_engine.png"))
        engine_button = u["engine"]
        engine_button.add("ActiveSwitch")
        fields_of(engine_button, "Button")["onClick"] = [
            binding(game, "EngineStartCalling"), binding(game, "EngineSound"),
            binding(Ref(engine_button, "ActiveSwitch"), "SetActive", False)]
        u["door"] = canvas.child(button("DoorButton", "DOOR", rect((1, 0.5), (130, 130), (-110, 90)),
                                        on_click=[binding(game, "DoorOpen")], active=False,
                                        hotkey=HOTKEYS["door"], sprite="button_door.png"))

        # Messages of the mid-route cut scenes.
        messages = canvas.child(ui("Messages", rect(stretch=True)))
        u["messages"] = []
        for i, text in enumerate(MESSAGES):
            box = messages.child(image("Message%d" % i, rect((0.5, 0.25), (900, 110)),
                                       active=False))
            box.child(label("Text", text, rect(stretch=True), size=30))
            u["messages"].append(box)

        # The words of the voice line that plays, at the bottom of the screen.
        subtitles = canvas.child(ui("Subtitles", rect(stretch=True)))
        box = subtitles.child(image("Box", rect((0.5, 0), (640, 64), (0, 85)), color="#000000b8",
                                    active=False))
        line = box.child(label("Line", "", rect(stretch=True), size=24))
        u["subtitles"] = subtitles

        # Objective panel.
        objective = canvas.child(image("ObjectivePanel", rect((0.5, 0.5), (820, 420)),
                                       color="#102040e0", active=False))
        u["objective"] = objective
        objective.child(label("Title", "OBJECTIVE", rect((0.5, 1), (600, 70), (0, -50)), size=40))
        text = objective.child(label("ObjectiveText", "", rect((0.5, 0.55), (740, 200)), size=28))
        text.add("TextTypeWritter", m_characterInterval=0.03)
        close = objective.child(button("CloseButton", "OK", rect((0.5, 0), (220, 80), (0, 70)),
                                       hotkey="Return"))
        fields_of(close, "Button")["onClick"] = [binding(Ref(objective, "Objective"),
                                                     "DisableObjective")]
        objective.add("Objective", ObjectiveText=Ref(text, "Text"), Instructions=INSTRUCTIONS,
                      EngineBtn=engine_button)
        # Each panel takes the keyboard and gamepad focus while it is up (first: its default).
        objective.add("FocusScope", firstSelected=Ref(close, "Button"))

        # Pause, complete and failed panels.
        pause = canvas.child(image("PausePanel", rect((0.5, 0.5), (640, 600)), color="#000000d0",
                                   active=False))
        u["pause"] = pause
        pause.child(label("Title", "PAUSED", rect((0.5, 1), (400, 70), (0, -50)), size=44))
        # The pause key resumes too (the pause button behind the panel takes no key then).
        resume = pause.child(button("Resume", "RESUME", rect((0.5, 0.74), (300, 64)),
                                    on_click=[binding(game, "Resume")], hotkey=HOTKEYS["pause"]))
        pause.add("FocusScope", firstSelected=Ref(resume, "Button"))
        pause.child(button("Restart", "RESTART", rect((0.5, 0.62), (300, 64)),
                           on_click=[binding(game, "Restart")]))
        pause.child(button("Menu", "MENU", rect((0.5, 0.50), (300, 64)),
                           on_click=[binding(game, "Menu")]))
        # The subtitles switch: its label says the setting.
        toggle = pause.child(button("SubtitlesToggle", "SUBTITLES ON", rect((0.5, 0.38), (300, 64)),
                                    on_click=[binding(Ref(subtitles, "Subtitles"), "Toggle")]))
        subtitles.add("Subtitles", text=Ref(line, "Text"), box=box,
                      toggleLabel=Ref(toggle.children[0], "Text"))
        for name, op, y, value in (("MusicVolume", "SetVolume", 0.24, 0.2),
                                   ("SfxVolume", "SetSfx", 0.12, 1.0)):
            row = pause.child(ui(name, rect((0.5, y), (420, 40))))
            row.add("Slider", minValue=0, maxValue=1, value=value,
                    onValueChanged=[binding(game, op)])
        u["complete"] = self.result_panel(canvas, "LevelCompletePanel", "LEVEL COMPLETE", game,
                                          ("Next", "Restart", "Menu"), "coins")
        u["complete"].add("AudioSource", clip="coin", playOnAwake=True)
        # A small line while progress can't be saved (empty while saves work).
        notice = u["complete"].child(label("SaveNotice", "", rect((0.5, 0), (680, 30), (0, 145)),
                                           size=18, color="#ffb0a0ff"))
        notice.add("SaveNotice")
        u["fail"] = self.result_panel(canvas, "LevelFailPanel", "LEVEL FAILED", game,
                                      ("Restart", "Menu"), "coinsF")
        u["black"] = canvas.child(image("BlackImage", rect(stretch=True), color="#000000ff",
                                        active=False))
        # The cut scenes' Skip control, over the black image, at the top right where no banner
        # and no route message lies; it shows only while a cut scene plays.
        skip = canvas.child(ui("CutSceneSkip", rect(stretch=True)))
        skip_button = skip.child(button("SkipButton", "Skip", rect((1, 1), (180, 64), (-130, -140)),
                                        active=False))
        fields_of(skip_button, "Button")["onClick"] = [binding(Ref(skip, "CutSceneSkip"), "Skip")]
        skip.add("CutSceneSkip", button=skip_button)
        return canvas

    def build_guidance(self, controls):
        """The guidance HUD (its behaviour is added once the levels and environments exist):
        the arrow at the top, the distance under it, the marker over the target, the "back to
        the route" hint and the minimap at the top right."""
        g = controls.child(ui("Guidance", rect(stretch=True)))
        self.guidance = g
        u = self.ui
        u["guideArrow"] = g.child(image("Arrow", rect((0.5, 1), (84, 84), (0, -150)),
                                        color="#ffffffff", sprite="guide_arrow.png"))
        dist = g.child(image("DistanceBox", rect((0.5, 1), (130, 44), (120, -150)),
                             color="#101418c0"))
        u["guideDistance"] = dist.child(label("Distance", "", rect(stretch=True), size=26))
        # The target's own mark: pinned by the behaviour at the target's point on the screen.
        u["guideMarker"] = g.child(image("TargetMarker", rect((0.5, 0.5), (40, 40)),
                                         color="#ffffffe0", sprite="map_stop.png", active=False))
        hint = g.child(image("BackToRoute", rect((0.5, 1), (620, 54), (0, -230)),
                             color="#b02020d8", active=False))
        hint.child(label("Text", "Back to the route: follow the arrow", rect(stretch=True),
                         size=28))
        u["guideHint"] = hint
        frame = g.child(image("Minimap", rect((1, 1), (220, 220), (-20, -100), pivot=(1, 1)),
                              color="#101418d0"))
        shown = frame.child(image("Map", rect(stretch=True), color="#ffffffff",
                                  sprite="minimap_town.png"))
        fields_of(shown, "UiRect")["sizeDelta"] = [-12, -12]  # a 6-unit frame round the map
        u["guideMap"] = shown
        route = shown.child(ui("Route", rect(stretch=True)))
        route.add("UiPolyline", color="#ffb000ff", width=4, raycastTarget=False)
        u["guideRoute"] = route
        u["guideStop"] = shown.child(image("NextStop", rect((0.5, 0.5), (22, 22)),
                                           color="#ffffffff", sprite="map_stop.png"))
        u["guideBus"] = shown.child(image("Bus", rect((0.5, 0.5), (26, 26)), color="#ffffffff",
                                          sprite="map_bus.png"))

    def add_guidance(self, levels, areas):
        u = self.ui
        self.guidance.add(
            "GuidanceHud", guides=[Ref(lb.node, "RouteGuide") for lb in levels],
            arrow=Ref(u["guideArrow"], "Image"), distance=Ref(u["guideDistance"], "Text"),
            marker=u["guideMarker"], hint=u["guideHint"], map=Ref(u["guideMap"], "Image"),
            mapRoute=Ref(u["guideRoute"], "UiPolyline"), mapBus=Ref(u["guideBus"], "Image"),
            mapStop=u["guideStop"],
            maps=[{"environment": env, "texture": a["texture"], "min": a["min"], "max": a["max"]}
                  for env, a in areas])

    def result_panel(self, canvas, name, title, game, ops, coins_key):
        panel = canvas.child(image(name, rect((0.5, 0.5), (700, 480)), color="#000000d0",
                                   active=False))
        panel.child(label("Title", title, rect((0.5, 1), (600, 80), (0, -60)), size=46))
        # The counter stands clear of a banner in the middle of the screen.
        self.ui[coins_key] = panel.child(label("TotalCoins", "0", rect((0.5, 0.72), (400, 70)),
                                               size=42, color="#ffd040ff"))
        if coins_key == "coinsF":
            # Why the level failed: the flow controller writes it when the level fails.
            self.ui["failReason"] = panel.child(label("Reason", "", rect((0.5, 0.32), (640, 50)),
                                                      size=28, color="#ff9080ff"))
        buttons = [panel.child(button(op, op.upper(), rect((0.5, 0), (190, 80),
                                                       ((i - (len(ops) - 1) / 2) * 210, 80)),
                                      on_click=[binding(game, op)]))
                   for i, op in enumerate(ops)]
        panel.add("FocusScope", firstSelected=Ref(buttons[0], "Button"))  # Next, or Restart
        return panel


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--content", default=os.path.join(here, "content"))
    args = parser.parse_args()
    scene = Scene(World(args.content))
    roots = scene.build()
    out = os.path.join(args.content, "scenes", "Bus_GameScene.json")
    write_scene(out, "Bus_GameScene", roots)
    print("wrote %s" % out)


if __name__ == "__main__":
    main()
