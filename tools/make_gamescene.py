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
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from route_geometry import Route, direction  # noqa: E402
from scene_tree import Node, Part, Ref, anim_states, binding, track, write_scene  # noqa: E402

MODES = (1, 2, 3)
LEVELS = (1, 2, 3, 4, 5)
MODE_NAMES = {1: "Outdoor", 2: "Indoor", 3: "Extradoor"}

# Keys of the on-screen controls (a Button's hotkey).
HOTKEYS = {"throttle": "W", "brake": "S", "left": "A", "right": "D", "horn": "H",
           "engine": "E", "door": "F", "pause": "Escape"}

# Objective texts by index: mode 1, mode 2, then mode 3 levels 1 to 5.
INSTRUCTIONS = [
    "Drive the night bus: pick up the passengers at the bus stop and take them home safely.",
    "Pick up the passengers waiting at the bus stop and drop them at their destination.",
    "Take the tourists along the dirt track to the hill camp.",
    "The tourists are waiting at the stop: open the door, let them in and drive to the lake.",
    "Drive the jeep to the farm, pick up the workers and bring them to the field.",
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

SEATED_ROWS = 6  # two seats a row; a group of 8 and the level-4 group of 4 fit
WALK_SPEED = 2.2  # m/s of the passenger walkers
PASSENGERS = {1: 4, 2: 4, 3: 8}


def k_index(mode, level):
    return 5 * (mode - 1) + (level - 1)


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
           color="#ffffffe0"):
    node = ui(name, r, active)
    node.add("Image", color=color)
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


def prop(name, mesh, position, scale, color, rotation=None):
    node = Node(name, position=list(position), scale=list(scale), rotation=rotation)
    node.add("MeshRenderer", mesh=mesh, color=color)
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

class World:
    """What tools/make_world.py made: the routes and the prefab files."""

    def __init__(self, content):
        with open(os.path.join(content, "levels", "routes.json"), encoding="utf-8") as f:
            doc = json.load(f)
        self.routes = {}
        for entry in doc["levels"]:
            key = (entry["mode"], entry["level"])
            start = entry["start"]
            self.routes[key] = {"start": (tuple(start["position"]), float(start["yaw"])),
                                "route": Route(entry["waypoints"])}
        missing = [k for k in ((m, l) for m in MODES for l in LEVELS) if k not in self.routes]
        if missing:
            raise SystemExit("routes.json has no route for %s" % missing)


# ---- passengers ----

def walker_states():
    return anim_states([
        {"name": "Walk", "duration": 0.8, "loop": True, "tracks": [
            track("localPosition", [[0, [0, 0, 0]], [0.4, [0, 0.08, 0]], [0.8, [0, 0, 0]]],
                  "Model")]},
        {"name": "Sit", "duration": 0.4, "tracks": [
            track("localPosition", [[0, [0, 0, 0]], [0.4, [0, -0.35, 0]]], "Model")]},
        {"name": "Idle", "duration": 0.4, "tracks": [
            track("localPosition", [[0, [0, 0, 0]], [0.4, [0, 0, 0]]], "Model")]},
    ])


def figure(name, position, yaw, tint):
    node = Node(name, position=list(position), rotation=[0, yaw, 0])
    node.child(Node("Model", prefab="prefabs/passenger.json",
                    overrides={"MeshRenderer.color": tint}))
    return node


TINTS = ["#d04040ff", "#4060d0ff", "#40a050ff", "#d0a030ff", "#8040b0ff", "#30a0a0ff",
         "#c06090ff", "#707070ff"]


class Seats:
    """The seat and door points of one vehicle, in its own space (they ride with it)."""

    def __init__(self, holder):
        self.holder = holder
        self.door_out = holder.child(Node("DoorOut", position=[2.3, 0, 4.6]))
        self.door_in = holder.child(Node("DoorIn", position=[0.5, 0.9, 4.3]))
        self.aisle, self.seat = [], []
        for i in range(2 * SEATED_ROWS):
            row, side = divmod(i, 2)
            z = 2.6 - 1.35 * row
            self.aisle.append(holder.child(Node("Aisle_%d" % i, position=[0, 0.9, z])))
            self.seat.append(holder.child(Node("Seat_%d" % i, position=[-0.75 if side == 0
                                                                           else 0.75, 0.9, z],
                                               rotation=[0, 0, 0])))


def board_spot(i):
    """Where waiting passenger i stands, in the stop marker's space (right of the door)."""
    row, col = divmod(i, 4)
    return (4.4 + 1.1 * row, 0, 6.0 - 1.2 * col)


def walker(name, position, yaw, tint, seats, seat_index, drop_spot, drop_stand):
    """A passenger figure with its boarding walker (on) and its alighting walker (off)."""
    node = figure(name, position, yaw, tint)
    node.add("Animator", states=walker_states())
    node.add("PassengerPick", points=[seats.door_out, seats.door_in, seats.aisle[seat_index]],
             speed=WALK_SPEED, Passenger_Point=seats.seat[seat_index])
    node.add("PassengerDrop", enabled=False,
             points=[seats.door_in, seats.door_out, drop_spot], speed=WALK_SPEED,
             Passenger_Point=drop_stand)
    return node


def marker_point(marker_pose, local):
    """A point given in a stop marker's space, in world space."""
    (x, y, z), yaw = marker_pose
    fx, fz = direction(yaw)
    rx, rz = direction(yaw + 90.0)
    return (x + rx * local[0] + fx * local[2], y + local[1], z + rz * local[0] + fz * local[2])


# ---- one level ----

class LevelBuild:
    """The level object of one mode and level, and what the shared objects need from it."""

    def __init__(self, mode, level, world, seats, templates):
        self.mode, self.level = mode, level
        self.key = (mode, level)
        self.k = k_index(mode, level)
        info = world.routes[self.key]
        self.route = info["route"]
        self.start = info["start"]
        self.seats = seats
        self.templates = templates
        self.node = Node("Level%d" % level, active=False)
        self.taken = []
        self.volumes = self.node.child(Node("Route"))
        self.vehicle = None
        self.count = {}
        if self.key == (3, 3):
            self.build_vehicle()
        self.build_route()
        self.build_cut_scenes()
        self.build_autopilot_route()

    def name(self, base):
        n = self.count.get(base, 0)
        self.count[base] = n + 1
        return "%s%d" % (base, n)

    def spot(self, fraction, spacing=18.0, reach=14.0, limit=4.0):
        s = self.route.straight_spot(fraction * self.route.length, reach=reach, limit=limit,
                                     taken=self.taken, spacing=spacing)
        self.taken.append(s)
        return s

    # The vehicle of mode 3 level 3: no bus model is active there.
    def build_vehicle(self):
        (x, y, z), yaw = self.start
        v = Node("Jeep", prefab="prefabs/bus.json", tag="Player", position=[x, y, z],
                 rotation=[0, yaw, 0], overrides={"Body:MeshRenderer.color": "#507040ff"})
        self.node.child(v)
        self.vehicle = v
        self.vehicle_seats = Seats(v.child(Node("Seats")))
        self.vehicle_finish = v.child(Node("FinishParticles", position=[0, 3, 0], active=False)
                                      .add("ParticleEffect", kind="confetti", loop=False,
                                           duration=3))

    def seats_here(self):
        return self.vehicle_seats if self.vehicle else self.seats

    # Route volumes, in driving order.
    def build_route(self):
        m, L, r = self.mode, self.level, self.route
        ends_complete = self.key in COMPLETE_FINISH
        starts_at_stop = self.key == (3, 2)
        self.finish_s = r.length - 8.0
        self.taken.append(self.finish_s)
        self.taken.append(0.0)

        self.checkpoint(self.spot(0.14))
        self.voice("Comfortable", self.spot(0.07, spacing=12))
        if m != 3 and L in (2, 3, 5):
            self.street_light(self.spot(0.2))
        if (m != 3 and L in (1, 3, 5)) or (m == 3 and L in (2, 4)):
            self.gate(self.spot(0.26))
        if not starts_at_stop:
            self.pickup = self.stop("Pickup", self.spot(0.34, spacing=26, reach=18, limit=3))
        self.voice("SeatBelt", self.spot(0.44, spacing=12))
        self.hurdle(self.spot(0.4, spacing=10), -1)
        if self.key in MID_CUT_SCENE:
            self.mid_cut_scene(self.spot(0.55))
        self.checkpoint(self.spot(0.62))
        if L == 4:
            self.passenger_stop = self.stop("Passenger", self.spot(0.72, spacing=26, reach=18,
                                                                    limit=3))
        self.voice("PilotVoice", self.spot(0.8, spacing=12))
        self.hurdle(self.spot(0.68, spacing=10), -1)
        self.checkpoint(self.spot(0.88))
        self.final = self.stop("Complete___" if ends_complete else "Drop", self.finish_s)
        if starts_at_stop:
            self.pickup = ((self.start[0], self.start[1]), 0.0)
        self.build_passengers()

    def checkpoint(self, s):
        v = self.volumes.child(trigger(self.name("CheckPoint"), "CheckPoint", r_pose(self.route, s),
                                       (12, 2)))
        v.child(prop("PostL", "cylinder", (-6, 2.5, 0), (0.3, 5, 0.3), "#30c030ff"))
        v.child(prop("PostR", "cylinder", (6, 2.5, 0), (0.3, 5, 0.3), "#30c030ff"))
        v.child(prop("Banner", "box", (0, 5, 0), (12, 0.6, 0.2), "#30c030ff"))

    def voice(self, tag, s):
        self.volumes.child(trigger(self.name(tag), tag, r_pose(self.route, s), (12, 2)))

    def street_light(self, s):
        # The pole stands where the bus's right front corner passes, so the bus knocks it over.
        (x, y, z), yaw = self.route.offset(s, 1.0)
        v = Node(self.name("StreetLight"), tag="StreetLight", position=[x, y + 4.5, z],
                 rotation=[0, yaw, 0], scale=[0.3, 9, 0.3])
        v.add("BoxCollider", isTrigger=True, size=[10, 1, 10])
        v.add("MeshCollider")
        v.add("Rigidbody", isKinematic=True, mass=300)
        v.add("MeshRenderer", mesh="cylinder", color="#505050ff")
        self.volumes.child(v)

    def gate(self, s):
        v = self.volumes.child(trigger(self.name("Gate"), "Zoo_Door", r_pose(self.route, s),
                                       (14, 22)))
        states = []
        for name, a, b in (("ZooDoorOpen", 0, 85), ("ZooDoorClose", 85, 0)):
            states.append({"name": name, "duration": 1.2, "tracks": [
                track("localRotation", [[0, [0, -a, 0]], [1.2, [0, -b, 0]]], "HingeL"),
                track("localRotation", [[0, [0, a, 0]], [1.2, [0, b, 0]]], "HingeR")]})
        v.add("Animator", states=anim_states(states))
        for side, sign in (("HingeL", -1), ("HingeR", 1)):
            hinge = v.child(Node(side, position=[sign * 6.5, 0, 10]))
            hinge.child(prop("Leaf", "box", (-sign * 3.2, 1.4, 0), (6.4, 2.8, 0.15), "#8a6a40ff"))
        v.child(prop("PostL", "box", (-6.8, 2, 10), (0.5, 4, 0.5), "#6a5030ff"))
        v.child(prop("PostR", "box", (6.8, 2, 10), (0.5, 4, 0.5), "#6a5030ff"))

    def hurdle(self, s, side):
        # Road works on the other half of the road: a careless driver runs into them.
        pos, yaw = self.route.offset(s, side * 4.6)
        v = self.volumes.child(trigger(self.name("Hurdle"), "hurdle", (pos, yaw), (2.6, 1.2),
                                       height=1.4))
        v.child(prop("Barrier", "box", (0, 0.6, 0), (2.4, 1.0, 0.4), "#e04020ff"))
        v.child(prop("Cone", "cylinder", (0, 0.4, -1.0), (0.4, 0.8, 0.4), "#ff8000ff"))

    def mid_cut_scene(self, s):
        v = self.volumes.child(trigger("MidCutScene", "MidCutScene", r_pose(self.route, s),
                                       (12, 2)))
        for i in range(MID_SHOTS.get(self.key, 1)):
            side = 1 if i % 2 == 0 else -1
            v.child(fly_camera("Shot%d" % i, ((side * 12, 5, 24 + 8 * i), (12, 180 + side * 25, 0)),
                               ((side * 4, 3, 14 + 8 * i), (8, 180 + side * 10, 0)), 12))

    def stop(self, tag, s):
        # The volume on the road; its marker (child 0) a few metres back, where the bus's origin
        # is when its front enters, so the snap is small.
        pose = r_pose(self.route, s)
        v = self.volumes.child(trigger(tag, tag, pose, (10, 3)))
        back = 7.0
        marker_pose = r_pose(self.route, s - back)
        v.child(Node("StopMarker", position=[0, 0, -back], rotation=[0, 0, 0]))
        v.child(prop("Shelter", "box", (5.8, 1.4, -back + 1.5), (1.6, 2.8, 5), "#3070c0ff"))
        v.child(prop("Sign", "cylinder", (5.0, 1.5, -back + 5.5), (0.15, 3, 0.15), "#f0f0f0ff"))
        return marker_pose, s

    # Passengers: the boarding group at the pick-up stop, the standing group it replaces, the
    # drop points at the final stop.
    def build_passengers(self):
        n = PASSENGERS[self.mode]
        seats = self.seats_here()
        pick_pose = self.pickup[0]
        drop_pose = self.final[0]
        self.drop = self.node.child(Node("DropPoint", active=False))
        spots, stands = [], []
        for i in range(n):
            row, col = divmod(i, 4)
            spot = marker_point(drop_pose, (4.2 + 1.0 * row, 0, 5.5 - 1.3 * col))
            stand = marker_point(drop_pose, (6.0 + 1.0 * row, 0, 5.5 - 1.3 * col))
            spots.append(self.drop.child(Node("Spot_%d" % i, position=list(spot))))
            stands.append(self.drop.child(Node("Stand_%d" % i, position=list(stand),
                                               rotation=[0, drop_pose[1] + 90, 0])))
        self.group = self.node.child(Node("Passengers", active=False))
        self.dummy = self.node.child(Node("Waiting"))
        face = pick_pose[1] - 90
        for i in range(n):
            p = marker_point(pick_pose, board_spot(i))
            self.group.child(walker("Passenger_%d" % i, p, face, TINTS[i], seats, i, spots[i],
                                    stands[i]))
            self.dummy.child(figure("Passenger_%d" % i, p, face, TINTS[i]))

    def build_cut_scenes(self):
        (x, y, z), yaw = self.start
        cut = self.node.child(Node("CutScenes", position=[x, y, z], rotation=[0, yaw, 0]))
        cut.add("CutScenemanager")
        shots = OPENING_SHOTS.get(self.key, (15,))
        for i, seconds in enumerate(shots):
            if seconds is None:
                # Mode 3 level 2 begins at a stop: the second object is the stop scene itself,
                # seen through the boarding camera.
                stop = cut.child(Node("StopScene", active=False))
                stop.child(prop("Board", "box", (6.2, 2.2, 8), (0.2, 1.2, 2.0), "#f0d040ff"))
                continue
            side = 1 if i == 0 else -1
            cut.child(fly_camera("Shot%d" % i,
                                 ((side * 18, 9, 40), (18, 180 + side * 20, 0)),
                                 ((side * 6, 3.5, 15), (10, 180 + side * 8, 0)), seconds))

    def build_autopilot_route(self):
        holder = self.node.child(Node("AutopilotRoute"))
        for i, p in enumerate(self.route.resampled(5.0)):
            holder.child(Node("W%03d" % i, position=list(p)))


def r_pose(route, s):
    return route.pose(s)


# ---- the scene ----

class Scene:
    def __init__(self, world):
        self.world = world
        self.roots = []

    def root(self, node):
        self.roots.append(node)
        return node

    def build(self):
        buses = self.root(Node("Buses"))
        self.buses = [buses.child(Node("Bus_%d" % c, prefab="prefabs/bus.json", tag="Player",
                                       active=False))
                      for c in (1, 2, 3)]
        levels_root = self.root(Node("Levels"))
        self.game = self.root(Node("GameManager"))
        loader = self.root(Node("BusLoader"))
        manager = self.root(Node("LevelManager"))
        rig = self.root(Node("CameraRig"))
        rig.add("CameraRig", distance=14, height=5)
        driving = rig.child(Node("Pivot")).child(Node("DrivingCamera"))
        driving.add("Camera", fieldOfView=60, depth=0)
        result = self.root(Node("ResultCamera", position=[0, 40, -60], rotation=[25, 0, 0],
                                active=False))
        result.add("Camera", depth=2)
        sit = self.root(Node("SitDropPoints"))
        self.seats = Seats(sit)
        finish = sit.child(Node("FinishParticles", position=[0, 3, 0], active=False))
        finish.add("ParticleEffect", kind="confetti", loop=False, duration=3)
        templates = self.root(Node("EffectTemplates", active=False))
        checkpoint_fx = templates.child(Node("CheckPointEffect"))
        checkpoint_fx.add("ParticleEffect", kind="checkpoint", loop=False, duration=1.5)
        hit_fx = templates.child(Node("HitEffect"))
        hit_fx.add("ParticleEffect", kind="hit", loop=False, duration=1.0)

        self.levels = {}
        for mode in MODES:
            holder = levels_root.child(Node(MODE_NAMES[mode]))
            for L in LEVELS:
                lb = LevelBuild(mode, L, self.world, self.seats, templates)
                holder.child(lb.node)
                self.levels[(mode, L)] = lb

        markers = self.root(Node("StartMarkers"))
        marker_nodes = {}
        for mode in MODES:
            holder = markers.child(Node(MODE_NAMES[mode]))
            for L in LEVELS:
                lb = self.levels[(mode, L)]
                (x, y, z), yaw = lb.start
                marker_nodes[(mode, L)] = holder.child(Node("Level%d" % L, position=[x, y, z],
                                                            rotation=[0, yaw, 0]))

        # The level-4 group that a "Passenger" stop lets in: it rides with the driven bus and
        # waits beside its door; the standing groups it replaces wait at each mode's stop.
        passengers2 = sit.child(Node("Passengers2", active=False))
        for i in range(4):
            seat = 2 * SEATED_ROWS - 4 + i
            p = board_spot(i)
            node = figure("Passenger_%d" % i, p, -90, TINTS[4 + i])
            node.add("Animator", states=walker_states())
            node.add("PassengerPick", points=[self.seats.door_out, self.seats.door_in,
                                              self.seats.aisle[seat]],
                     speed=WALK_SPEED, Passenger_Point=self.seats.seat[seat])
            passengers2.child(node)
        dummy2 = self.root(Node("DummyPassenger2"))
        for mode in MODES:
            lb = self.levels[(mode, 4)]
            pose = lb.passenger_stop[0]
            group = dummy2.child(Node(MODE_NAMES[mode]))
            for i in range(4):
                group.child(figure("Passenger_%d" % i, marker_point(pose, board_spot(i)),
                                   pose[1] - 90, TINTS[4 + i]))

        env = self.root(Node("Environment", prefab="prefabs/town.json", active=False))
        offroad = self.root(Node("Offroad_Environment", prefab="prefabs/offroad.json",
                                 active=False))
        traffic = self.root(self.build_traffic())
        self.build_pedestrians(env, (0, 0), "Town")
        self.build_pedestrians(offroad, (0, 0), "Offroad")

        lighting = self.build_lighting()
        audio = self.build_audio()
        voices = self.build_voices()
        canvas = self.build_canvas()
        es = self.root(Node("EventSystem"))
        es.add("EventSystem", firstSelected=self.ui["gas"])
        es.add("ChangeInput", firstInput=Ref(self.ui["gas"], "Button"))
        settings = self.root(Node("RenderSettings"))
        settings.add("SceneRenderSettings", skybox="Day", ambientLight=[0.35, 0.35, 0.4, 1])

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
            All_Messages=self.ui["messages"], Sit_Drop_Points=sit)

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
        arrays = {
            "Bus_ContollerScript.PassengerPickUp": [lb.group for lb in order],
            "Bus_ContollerScript.DummyPickUpPassenger": [lb.dummy for lb in order],
            "Bus_ContollerScript.DropPoint": [lb.drop for lb in order],
            "Bus_ContollerScript.Passengers2": [passengers2],
            "Bus_ContollerScript.DummyPassenger2": [dummy2],
            "Bus_ContollerScript.Check_PointEffect": checkpoint_fx,
            "Bus_ContollerScript.Hit_Effect": hit_fx,
        }
        for name in ("BusArrivedMessage", "AskingServicesMessage", "Hit_Sound", "ComfortbleVoice",
                     "SeatbeltVoice", "WelcomePassengerVoice", "DropVoice", "PilotMsgVoice"):
            arrays["Bus_ContollerScript." + name] = Ref(voices[name], "AudioSource")
        for bus in self.buses:
            bus.overrides.update(arrays)
            bus.overrides["Bus_ContollerScript.FinishParticles"] = finish
        jeep = self.levels[(3, 3)]
        jeep.vehicle.overrides.update(arrays)
        jeep.vehicle.overrides["Bus_ContollerScript.FinishParticles"] = jeep.vehicle_finish

        # The engine button also starts the engine of whichever vehicle the level drives.
        fields_of(self.ui["engine"], "Button")["onClick"].extend(
            [binding(Ref(v, "CarController"), "StartEngine") for v in self.buses + [jeep.vehicle]])

        fields_of(lighting.find("Sun"), "Night_Script")["Head_Light"] = [
            Part(b, "HeadLights") for b in self.buses]
        return self.roots

    def build_traffic(self):
        traffic = Node("TrafficAll_Components", active=False)
        lanes, cars = [], []
        for i, (x0, z0, x1, z1) in enumerate(((-520, -520, 520, 520), (-560, -560, 560, 560))):
            lane = traffic.child(Node("Lane%d" % i))
            corners = [(x0, z0), (x0, z1), (x1, z1), (x1, z0)] if i == 0 else \
                [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
            for j, (x, z) in enumerate(corners):
                lane.child(Node("P%d" % j, position=[x, 0, z]))
            lanes.append(lane)
        for i in range(6):
            car = traffic.child(prop("Car%d" % i, "box", (0, 0.8, 0), (1.9, 1.5, 4.4),
                                     TINTS[i % len(TINTS)]))
            cars.append(car)
        traffic.add("TrafficRoot", lanes=lanes, cars=cars, speed=9)
        return traffic

    def build_pedestrians(self, env, origin, name):
        """People walking round the blocks, away from the routes' lanes."""
        ox, oz = origin
        loops = [[(-530, -530), (-530, 530), (530, 530), (530, -530)],
                 [(-545, 545), (545, 545), (545, -545), (-545, -545)]]
        for i, loop in enumerate(loops):
            path = env.child(Node("PedestrianPath%d" % i))
            nodes = []
            for j, (x, z) in enumerate(loop):
                nodes.append(path.child(Node("Node%d" % j, position=[ox + x, 0, oz + z])))
            path.add("EditorPath", path_objs=nodes)
            for w in range(2):
                start = loop[w * 2 % len(loop)]
                ped = env.child(Node("Pedestrian%d_%d" % (i, w), position=[ox + start[0], 0,
                                                                           oz + start[1]]))
                ped.add("MovePathScript", PathFollow=Ref(path, "EditorPath"),
                        currentWayPointID=(w * 2 + 1) % len(loop), speed=1.3)
                ped.add("CharacterScript")
                ped.add("Animator", defaultState="Walk", states=anim_states([
                    {"name": "Walk", "duration": 0.8, "loop": True, "tracks": [track(
                        "localPosition", [[0, [0, 0, 0]], [0.4, [0, 0.08, 0]], [0.8, [0, 0, 0]]],
                        "Model")]},
                    {"name": "Death", "duration": 0.6, "tracks": [
                        track("localRotation", [[0, [0, 0, 0]], [0.6, [-88, 0, 0]]], "Model")]}]))
                ped.add("BoxCollider", isTrigger=True, size=[0.8, 1.8, 0.8], center=[0, 0.9, 0])
                ped.child(Node("Model", prefab="prefabs/passenger.json",
                               overrides={"MeshRenderer.color": TINTS[(i + w) % len(TINTS)]}))

    def build_lighting(self):
        sun = Node("Sun", rotation=[50, -30, 0])
        sun.add("Light", type="Directional", intensity=1.0)
        lighting = self.root(Node("Lighting"))
        lighting.child(sun)
        night = lighting.child(Node("NightLights"))
        night_lights = []
        for g in range(3):
            group = night.child(Node("Lamps%d" % g, active=False))
            for j in range(4):
                x = (g - 1) * 240 + (j - 1.5) * 60
                group.child(Node("Lamp%d" % j, position=[x, 8, (j % 2) * 120 - 60])
                            .add("Light", type="Point", range=40, intensity=1.2,
                                 color="#ffd9a0ff"))
            night_lights.append(group)
        rain = lighting.child(Node("Rain", active=False))
        rain.add("ParticleEffect", kind="rain", loop=True, rate=800)
        rain_sound = lighting.child(sound("RainSound", "rain.ogg", loop=True, volume=0.6))
        sun.add("Night_Script", Night="Night", Day="Day", rain=rain,
                RainSound=Ref(rain_sound, "AudioSource"),
                Head_LightOnButton=self.ui_later("headOn"),
                Head_LightOffButton=self.ui_later("headOff"),
                Head_Light=[], Night_Light=night_lights)
        return lighting

    def ui_later(self, key):
        """A canvas node made later in build(): resolved when the scene is written."""
        return _Later(self, key)

    def build_audio(self):
        audio = self.root(Node("Audio"))
        nodes = {
            "Music": sound("Music", "gameplay_music.ogg", loop=True, volume=0.2,
                           play_on_awake=True),
            "DoorbtnSound": sound("DoorbtnSound", "button_click.wav"),
            "DoorMusic": sound("DoorMusic", "door.wav"),
            "StartEngineMessage": sound("StartEngineMessage", "engine_start.wav"),
            "Horn": sound("Horn", "horn.wav"),
            "BrakeThus": sound("BrakeThus", "brake.wav"),
        }
        for n in nodes.values():
            audio.child(n)
        morv = audio.child(Node("MorvMusic"))
        morv.add("MusicPlayer", volume=0.2, tracks=["drive_1.ogg", "drive_2.ogg"])
        nodes["MorvMusic"] = morv
        return nodes

    def build_voices(self):
        voices = self.root(Node("Voices"))
        clips = {"BusArrivedMessage": "bus_arrived.wav", "AskingServicesMessage": "asking.wav",
                 "Hit_Sound": "hit.wav", "ComfortbleVoice": "comfortable.wav",
                 "SeatbeltVoice": "seatbelt.wav", "WelcomePassengerVoice": "welcome.wav",
                 "DropVoice": "drop.wav", "PilotMsgVoice": "pilot.wav"}
        return {name: voices.child(sound(name, clip)) for name, clip in clips.items()}

    def build_canvas(self):
        canvas = self.root(Node("Canvas"))
        canvas.add("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)
        game = Ref(self.game, "GameManagr_ForBus")
        drive = Ref(self.game, "OnScreenInput")
        u = {}
        self.ui = u

        # Driving controls.
        controls = canvas.child(ui("ControlBtns", rect(stretch=True), active=False))
        u["controls"] = controls
        steering = controls.child(image("SteeringBG", rect((0, 0), (300, 300), (190, 190)),
                                        color="#ffffff60", sprite="steering_wheel.png",
                                        active=False))
        u["steering"] = steering
        wheel = steering.child(ui("SteeringWheel", rect((0.5, 0.5), (280, 60))))
        wheel.add("Slider", minValue=-1, maxValue=1, value=0,
                  onValueChanged=[binding(drive, "SetSteer")])
        slider = Ref(wheel, "Slider")
        u["gas"] = controls.child(button(
            "Gas", "GAS", rect((1, 0), (150, 210), (-110, 150)),
            on_press=[binding(drive, "GasDown"), binding(game, "GasPress")],
            on_release=[binding(drive, "GasUp"), binding(game, "GasRelease")],
            hotkey=HOTKEYS["throttle"]))
        controls.child(button(
            "Brake", "BRAKE", rect((1, 0), (150, 150), (-280, 120)),
            on_press=[binding(drive, "BrakeDown"), binding(game, "Brake_Sound")],
            on_release=[binding(drive, "BrakeUp")], hotkey=HOTKEYS["brake"]))
        for name, text, x, down, up, value in (("Left", "<", 110, "LeftDown", "LeftUp", -1),
                                               ("Right", ">", 300, "RightDown", "RightUp", 1)):
            controls.child(button(
                name, text, rect((0, 0), (150, 150), (x, 420)),
                on_press=[binding(drive, down), binding(game, "ArrowButtonPress"),
                          binding(slider, "SetValue", float(value))],
                on_release=[binding(drive, up), binding(game, "ArrowButtonRelease"),
                            binding(slider, "SetValue", 0.0)],
                hotkey=HOTKEYS[name.lower()]))
        controls.child(button("Horn", "HORN", rect((1, 0), (120, 90), (-450, 80)),
                              on_press=[binding(game, "HornPlay")], hotkey=HOTKEYS["horn"]))
        controls.child(button("PauseButton", "II", rect((1, 1), (90, 90), (-70, -70)),
                              on_click=[binding(game, "Pause")], hotkey=HOTKEYS["pause"]))
        controls.child(button("ControlToggle", "WHEEL / ARROWS", rect((0, 1), (220, 70), (140, -60)),
                              on_click=[binding(game, "ChangeControl")]))
        u["headOn"] = controls.child(button("HeadLightOn", "LIGHTS", rect((0, 1), (160, 70),
                                                                         (380, -60)), active=False))
        u["headOff"] = controls.child(button("HeadLightOff", "LIGHTS OFF",
                                             rect((0, 1), (160, 70), (380, -60))))
        speedo = controls.child(image("Speedometer", rect((0.5, 0), (180, 80), (0, 60))))
        u["speed"] = speedo.child(label("Speed", "0", rect(stretch=True), size=40))

        # Timer.
        timer = canvas.child(image("Timer", rect((0.5, 1), (260, 70), (0, -50))))
        level_time = timer.child(label("LevelTime", "270", rect((0.65, 0.5), (150, 60)), size=36))
        level_no = timer.child(label("LevelNo", " 1", rect((0.15, 0.5), (80, 60)), size=30))
        timer.add("TimerTest", levelTime=Ref(level_time, "Text"), levelNo=Ref(level_no, "Text"))

        # Engine and door buttons.
        u["engine"] = canvas.child(button("EngineButton", "START ENGINE",
                                          rect((0.5, 0), (260, 110), (0, 190)), active=False,
                                          hotkey=HOTKEYS["engine"], color="#40c040ff"))
        engine_button = u["engine"]
        fields_of(engine_button, "Button")["onClick"] = [
            binding(game, "EngineStartCalling"), binding(game, "EngineSound"),
            binding(Ref(engine_button, "Button"), "SetInteractable", False),
            binding(Ref(engine_button, "Animator"), "Play", "Hide")]
        engine_button.add("Animator", states=anim_states([
            {"name": "Hide", "duration": 0.25, "tracks": [
                track("localScale", [[0, [1, 1, 1]], [0.25, [0, 0, 1]]])]}]))
        u["door"] = canvas.child(button("DoorButton", "DOOR", rect((1, 0.5), (180, 120), (-130, 60)),
                                        on_click=[binding(game, "DoorOpen")], active=False,
                                        hotkey=HOTKEYS["door"], color="#f0c030ff"))

        # Messages of the mid-route cut scenes.
        messages = canvas.child(ui("Messages", rect(stretch=True)))
        u["messages"] = []
        for i, text in enumerate(MESSAGES):
            box = messages.child(image("Message%d" % i, rect((0.5, 0.25), (900, 110)),
                                       active=False))
            box.child(label("Text", text, rect(stretch=True), size=30))
            u["messages"].append(box)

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

        # Pause, complete and failed panels.
        pause = canvas.child(image("PausePanel", rect((0.5, 0.5), (640, 520)), color="#000000d0",
                                   active=False))
        u["pause"] = pause
        pause.child(label("Title", "PAUSED", rect((0.5, 1), (400, 70), (0, -50)), size=44))
        pause.child(button("Resume", "RESUME", rect((0.5, 0.7), (300, 70)),
                           on_click=[binding(game, "Resume")]))
        pause.child(button("Restart", "RESTART", rect((0.5, 0.55), (300, 70)),
                           on_click=[binding(game, "Restart")]))
        pause.child(button("Menu", "MENU", rect((0.5, 0.4), (300, 70)),
                           on_click=[binding(game, "Menu")]))
        for name, op, y, value in (("MusicVolume", "SetVolume", 0.25, 0.2),
                                   ("SfxVolume", "SetSfx", 0.13, 1.0)):
            row = pause.child(ui(name, rect((0.5, y), (420, 40))))
            row.add("Slider", minValue=0, maxValue=1, value=value,
                    onValueChanged=[binding(game, op)])
        u["complete"] = self.result_panel(canvas, "LevelCompletePanel", "LEVEL COMPLETE", game,
                                          ("Next", "Restart", "Menu"), "coins")
        u["fail"] = self.result_panel(canvas, "LevelFailPanel", "LEVEL FAILED", game,
                                      ("Restart", "Menu"), "coinsF")
        u["black"] = canvas.child(image("BlackImage", rect(stretch=True), color="#000000ff",
                                        active=False))
        return canvas

    def result_panel(self, canvas, name, title, game, ops, coins_key):
        panel = canvas.child(image(name, rect((0.5, 0.5), (700, 480)), color="#000000d0",
                                   active=False))
        panel.child(label("Title", title, rect((0.5, 1), (600, 80), (0, -60)), size=46))
        self.ui[coins_key] = panel.child(label("TotalCoins", "0", rect((0.5, 0.65), (400, 70)),
                                               size=42, color="#ffd040ff"))
        for i, op in enumerate(ops):
            x = (i - (len(ops) - 1) / 2) * 210
            panel.child(button(op, op.upper(), rect((0.5, 0), (190, 80), (x, 80)),
                               on_click=[binding(game, op)]))
        return panel


class _Later:
    """A reference to a canvas node that exists only once the canvas is built."""

    def __init__(self, scene, key):
        self.scene, self.key = scene, key


def _resolve_later(node):
    for i, (type_name, enabled, fields) in enumerate(node.components):
        for k, v in fields.items():
            if isinstance(v, _Later):
                fields[k] = v.scene.ui[v.key]
    for c in node.children:
        _resolve_later(c)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--content", default=os.path.join(here, "content"))
    args = parser.parse_args()
    scene = Scene(World(args.content))
    roots = scene.build()
    for r in roots:
        _resolve_later(r)
    out = os.path.join(args.content, "scenes", "Bus_GameScene.json")
    write_scene(out, "Bus_GameScene", roots)
    print("wrote %s" % out)


if __name__ == "__main__":
    main()
