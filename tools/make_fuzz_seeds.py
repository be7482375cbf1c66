#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (tests/fuzz/corpus/<Target>/) and dictionaries
(tests/fuzz/<Target>.dict) from the real content and the readers' own key lists.

Run from the repository root after the content or a reader's format changes:
    python3 tools/make_fuzz_seeds.py
Seeds are small on purpose (libFuzzer mutates small inputs faster): the big scenes are cut into
one scene per root object, with references to the other roots set to null.
"""
import glob
import json
import os
import re
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FUZZ = os.path.join(ROOT, "tests", "fuzz")
MAX_SEED = 48 * 1024  # bytes

SCENE_KEYS = ["scene", "objects", "name", "tag", "active", "transform", "position", "rotation",
              "scale", "components", "type", "enabled", "fields", "children", "prefab",
              "overrides", "target", "op", "arg", "object"]


def read_json(path):
    with open(path) as f:
        return json.load(f)


def dump(value):
    return json.dumps(value, separators=(",", ":"))


def write_corpus(target, seeds):
    folder = os.path.join(FUZZ, "corpus", target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    kept = 0
    for name, text in seeds:
        if len(text.encode()) > MAX_SEED:
            continue
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
        kept += 1
    print(f"{target}: {kept} seeds")


def write_dict(target, words):
    with open(os.path.join(FUZZ, target + ".dict"), "w") as f:
        f.write(f"# {target}: the format's keys and names (tools/make_fuzz_seeds.py)\n")
        for w in sorted(set(words)):
            f.write(json.dumps(json.dumps(w)) + "\n")
        for token in ["{", "}", "[", "]", ":", ",", "true", "false", "null", "0", "-1", "1e400",
                      "0.5"]:
            f.write(json.dumps(token) + "\n")


def detach(value, root):
    """A copy of value with references outside the root object /root set to null and bindings
    to other roots dropped, so a root object read alone still resolves."""
    if isinstance(value, dict):
        if "target" in value and isinstance(value["target"], str) and not inside(value["target"], root):
            return None
        out = {}
        for k, v in value.items():
            d = detach(v, root)
            if d is None and isinstance(v, dict) and "target" in v:
                continue
            out[k] = d
        return out
    if isinstance(value, list):
        items = [detach(v, root) for v in value]
        return [i for i, v in zip(items, value) if not (i is None and isinstance(v, dict))]
    if isinstance(value, str) and value.startswith("/") and not inside(value, root):
        return None
    return value


def inside(ref, root):
    first = ref.lstrip("/").split("/")[0].split(":")[0]
    return first == root


def scene_seeds():
    seeds = []
    for path in sorted(glob.glob(os.path.join(ROOT, "content", "prefabs", "*.json"))):
        stem = os.path.splitext(os.path.basename(path))[0]
        top = read_json(path)
        obj = top.get("object", top) if isinstance(top, dict) and len(top) == 1 else top
        seeds.append((f"prefab_{stem}.json", dump({"scene": "Seed", "objects": [obj]})))
        seeds.append((f"instance_{stem}.json", dump({"scene": "Seed", "objects": [
            {"prefab": f"prefabs/{stem}.json", "name": "P", "transform": {"position": [1, 0, 2]}}]})))
    for path in sorted(glob.glob(os.path.join(ROOT, "content", "scenes", "*.json"))):
        stem = os.path.splitext(os.path.basename(path))[0]
        scene = read_json(path)
        if "objects" not in scene:
            continue
        for i, root in enumerate(scene["objects"]):
            name = root.get("name", "")
            part = detach(root, name) if name else root
            seeds.append((f"{stem}_{i:03d}.json", dump({"scene": "Seed", "objects": [part]})))
    return seeds


def scene_words():
    words = list(SCENE_KEYS)

    def walk(v):
        if isinstance(v, dict):
            for k, x in v.items():
                if k not in ("name",):
                    words.append(k)
                if k == "type" and isinstance(x, str):
                    words.append(x)
                if k == "op" and isinstance(x, str):
                    words.append(x)
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)

    for path in glob.glob(os.path.join(ROOT, "content", "**", "*.json"), recursive=True):
        if "/scenes/" in path or "/prefabs/" in path:
            walk(read_json(path))
    words += [f"prefabs/{os.path.basename(p)}" for p in glob.glob(os.path.join(ROOT, "content", "prefabs", "*.json"))]
    return [w for w in words if len(w) < 64]


def source(path):
    with open(os.path.join(ROOT, path)) as f:
        return f.read()


def quoted_names(text):
    return re.findall(r'"([A-Za-z][A-Za-z0-9_]*)"', text)


def main():
    seeds = scene_seeds()
    # SceneBuild reads the same files as SceneParse (the CMake file points it there).
    write_corpus("SceneParse", seeds)
    write_dict("SceneParse", scene_words())

    ads = source("src/platform/adsdk/SandboxSettings.cpp")
    # Every one-word string of the reader: its keys (the lists each part allows) and the names
    # its choices take.
    ads_words = quoted_names(ads)
    write_dict("AdsSettings", ads_words)
    ads_seeds = [
        ("every_section.json", dump({
            "seed": 99,
            "initialization": {"latency": 2, "fails": True,
                               "adapters": [{"name": "x", "ready": False, "description": "d"}]},
            "banner": {"fillRate": 0.25, "latency": 0.1,
                       "revenue": {"currencyCode": "JPY", "valueMicros": 3000000000,
                                   "precision": "precise"}},
            "interstitial": {"loadError": {"code": 2, "message": "Network error."},
                             "showError": {"code": 0, "message": "Internal."}, "openSeconds": 8},
            "rewarded": {"loadError": None},
            "reward": {"earned": False, "type": "gems", "amount": 5},
            "consent": {"status": "obtained", "required": True, "form": "dialog",
                        "formError": {"code": 1, "message": "Form failed."}},
            "analytics": {"dependencyStatus": "UnavailableMissing", "latency": 0.3}})),
        ("slow_start.json", dump({"initialization": {"latency": 6}})),
        ("app_open.json", dump({"appOpen": {"latency": 0.5, "revenue": {
            "currencyCode": "USD", "valueMicros": 5000000000}}})),
        ("no_fill.json", dump({"banner": {"fillRate": 0}, "interstitial": {"fillRate": 0},
                               "rewarded": {"fillRate": 0}})),
        ("empty.json", "{}"),
    ]
    write_corpus("AdsSettings", ads_seeds)

    keys = quoted_names(" ".join(re.findall(r"set\(Key::\w+, \"[^\"]*\"\)", source("src/platform/input/Key.cpp"))))
    pads = quoted_names(source("src/platform/input/GamepadControl.cpp").split("kNames")[1].split(";")[0])
    actions = ["throttle", "brake", "left", "right", "horn", "engine", "door", "pause"]
    write_dict("KeyBindings", ["keys", "gamepad"] + actions + keys + pads)
    defaults = {"keys": {"throttle": "UpArrow", "brake": "DownArrow", "left": "LeftArrow",
                         "right": "RightArrow", "horn": "H", "engine": "E", "door": "F",
                         "pause": "Escape"},
                "gamepad": {"RightTrigger": "throttle", "LeftTrigger": "brake",
                            "LeftStickLeft": "left", "LeftStickRight": "right",
                            "DpadLeft": "left", "DpadRight": "right", "West": "horn",
                            "North": "engine", "East": "door", "Start": "pause",
                            "South": "Return", "DpadDown": "Tab"}}
    write_corpus("KeyBindings", [
        ("defaults.json", json.dumps(defaults, indent=2)),
        ("partial.json", dump({"keys": {"Horn": "Space", "door": ""}, "gamepad": {"South": "door"}})),
    ])

    materials = read_json(os.path.join(ROOT, "content", "materials.json"))
    mat_seeds = [("materials.json", dump(materials))]
    for name, m in list(materials.items())[:12]:
        mat_seeds.append((f"material_{name}.json", dump({name: m})))
    write_corpus("Materials", mat_seeds)
    mat_words = ["shader", "color", "mainTexture", "floats"] + list(materials)
    for m in materials.values():
        mat_words += list(m.get("floats", {}))
        if isinstance(m.get("shader"), str):
            mat_words.append(m["shader"])
    write_dict("Materials", mat_words)

    anim_seeds = []
    anim_words = ["name", "loop", "duration", "tracks", "path", "property", "keys",
                  "localPosition", "localRotation", "localScale", "alpha", "color", "Door_L"]
    for path in sorted(glob.glob(os.path.join(ROOT, "content", "anim", "*.json"))):
        with open(path) as f:
            anim_seeds.append((os.path.basename(path), f.read()))
    write_corpus("Animations", anim_seeds)
    write_dict("Animations", anim_words)


if __name__ == "__main__":
    main()
