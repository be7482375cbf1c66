#!/usr/bin/env python3
"""Draws the HUD's images into content/textures: the driving controls (steering wheel, pedals,
arrow, horn, door, engine and pause buttons), the guidance arrow, the minimap's markers and the
two minimaps, drawn from the road network of the town and the track of the off-road land.

    python3 tools/make_hud_art.py [--content DIR]

The minimaps' world bounds go to content/levels/minimaps.json, where tools/make_gamescene.py
reads them. Python 3 standard library only; the same input gives the same files.
"""

import argparse
import json
import math
import os
import struct
import zlib


# ---- a small anti-aliased rasteriser: shapes are signed distance functions (negative inside,
# in pixels), painted over an RGBA float canvas with one pixel of soft edge ----

class Canvas:
    def __init__(self, w, h, background=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(background) for _ in range(w * h)]

    def paint(self, sdf, color, box=None):
        """Paints colour (r, g, b, a in 0..1) where sdf(x, y) < 0, within box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(x1) + 2), min(self.h, int(y1) + 2)
        r, g, b, a = color
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                cover = 0.5 - sdf(x + 0.5, y + 0.5)
                if cover <= 0:
                    continue
                k = a * min(1.0, cover)
                p = self.px[row + x]
                out_a = k + p[3] * (1 - k)
                if out_a > 0:
                    for i, c in enumerate((r, g, b)):
                        p[i] = (c * k + p[i] * p[3] * (1 - k)) / out_a
                p[3] = out_a

    def write(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for p in self.px[y * self.w:(y + 1) * self.w]:
                raw.extend(int(round(max(0.0, min(1.0, c)) * 255)) for c in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6,
                                                                 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def hexcolor(s, alpha=1.0):
    return (int(s[0:2], 16) / 255, int(s[2:4], 16) / 255, int(s[4:6], 16) / 255, alpha)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: max(math.hypot(x - cx, y - cy) - r_out, r_in - math.hypot(x - cx, y - cy))


def rounded_box(cx, cy, hw, hh, radius):
    def sdf(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return sdf


def segment(ax, ay, bx, by, r):
    def sdf(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - r
    return sdf


def polygon(points):
    """Signed distance to a closed polygon (any simple polygon)."""
    n = len(points)

    def sdf(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return sdf


def union(*sdfs):
    return lambda x, y: min(s(x, y) for s in sdfs)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def grown(sdf, r):
    return lambda x, y: sdf(x, y) - r


# ---- the controls ----

DARK = hexcolor("23272e")
RIM = hexcolor("3a404a")
LIGHT = hexcolor("f4f4f0")
SHADOW = (0, 0, 0, 0.45)


def round_button(size, face, icon, icon_color=LIGHT):
    """A round button: shadow, coloured face with a lighter rim, and an icon (an sdf in the
    button's own 0..1 space scaled to pixels)."""
    c = Canvas(size, size)
    h = size / 2
    c.paint(circle(h, h + size * 0.025, h * 0.94), SHADOW)
    c.paint(circle(h, h, h * 0.92), hexcolor("ffffff", 0.85))
    c.paint(circle(h, h, h * 0.86), face)
    c.paint(circle(h, h - size * 0.02, h * 0.74), tuple(min(1, v * 1.12) for v in face[:3]) + (0.5,))
    c.paint(lambda x, y: icon(x / size, y / size) * size, icon_color)
    return c


def icon_pause(u, v):
    return union(rounded_box(0.40, 0.5, 0.055, 0.17, 0.02), rounded_box(0.60, 0.5, 0.055, 0.17,
                                                                         0.02))(u, v)


def icon_arrow(direction):
    s = 1 if direction == "right" else -1
    tri = polygon([(0.5 - 0.16 * s, 0.30), (0.5 + 0.2 * s, 0.5), (0.5 - 0.16 * s, 0.70)])
    return grown(tri, 0.02)


def icon_horn(u, v):
    bell = polygon([(0.26, 0.42), (0.38, 0.42), (0.58, 0.28), (0.58, 0.72), (0.38, 0.58),
                    (0.26, 0.58)])
    waves = union(minus(ring(0.58, 0.5, 0.16, 0.12), polygon([(0.58, 0.5), (0.3, 0.0), (0.3, 1.0)])),
                  minus(ring(0.58, 0.5, 0.25, 0.21), polygon([(0.58, 0.5), (0.3, 0.0), (0.3, 1.0)])))
    return union(grown(bell, 0.01), waves)(u, v)


def icon_door(u, v):
    frame = minus(rounded_box(0.5, 0.5, 0.17, 0.24, 0.02), rounded_box(0.5, 0.52, 0.12, 0.20, 0.0))
    split = rounded_box(0.5, 0.52, 0.012, 0.20, 0.0)
    arrows = union(polygon([(0.40, 0.50), (0.46, 0.44), (0.46, 0.56)]),
                   polygon([(0.60, 0.50), (0.54, 0.44), (0.54, 0.56)]))
    return union(frame, split, arrows)(u, v)


def icon_engine(u, v):
    # The power sign: an open ring and a bar through its gap.
    arc = minus(ring(0.5, 0.53, 0.2, 0.145), polygon([(0.5, 0.53), (0.36, 0.0), (0.64, 0.0)]))
    bar = segment(0.5, 0.24, 0.5, 0.50, 0.04)
    return union(arc, bar)(u, v)


def steering_wheel(size=256):
    c = Canvas(size, size)
    h = size / 2
    c.paint(ring(h, h + 4, h * 0.97, h * 0.72), SHADOW)
    c.paint(ring(h, h, h * 0.96, h * 0.74), hexcolor("1b1d22"))
    c.paint(ring(h, h - 1.5, h * 0.93, h * 0.80), hexcolor("3b3f47"))
    # A red mark at the top of the rim, so a turn reads at a glance.
    c.paint(lambda x, y: max(ring(h, h, h * 0.965, h * 0.735)(x, y),
                             abs(x - h) - size * 0.035, y - h * 0.3), hexcolor("d03030"))
    spokes = union(segment(h, h, h * 0.22, h * 1.08, size * 0.055),
                   segment(h, h, h * 1.78, h * 1.08, size * 0.055),
                   segment(h, h, h, h * 1.8, size * 0.05))
    c.paint(spokes, hexcolor("2c3037"))
    c.paint(circle(h, h, h * 0.30), hexcolor("1b1d22"))
    c.paint(circle(h, h - 1, h * 0.25), hexcolor("474c55"))
    c.paint(circle(h, h, h * 0.1), hexcolor("9aa0aa"))
    return c


def pedal(w, h, accent, ridges):
    c = Canvas(w, h)
    c.paint(rounded_box(w / 2, h / 2 + 4, w * 0.46, h * 0.46, w * 0.12), SHADOW)
    c.paint(rounded_box(w / 2, h / 2, w * 0.45, h * 0.45, w * 0.12), hexcolor("1f2227"))
    c.paint(rounded_box(w / 2, h / 2, w * 0.40, h * 0.41, w * 0.09), hexcolor("8b929c"))
    c.paint(rounded_box(w / 2, h / 2 - 2, w * 0.38, h * 0.39, w * 0.08), hexcolor("b7bec8"))
    step = h * 0.78 / ridges
    for i in range(ridges):
        y = h * 0.11 + step * (i + 0.5)
        c.paint(rounded_box(w / 2, y, w * 0.30, step * 0.18, step * 0.09), hexcolor("5d636c"))
    c.paint(rounded_box(w / 2, h * 0.08, w * 0.3, h * 0.025, h * 0.02), accent)
    return c


def guide_arrow(size=128):
    """An arrow pointing up (the HUD turns it toward the route's next target)."""
    c = Canvas(size, size)
    pts = [(0.5, 0.06), (0.9, 0.52), (0.66, 0.52), (0.66, 0.92), (0.34, 0.92), (0.34, 0.52),
           (0.1, 0.52)]
    shape = polygon([(x * size, y * size) for x, y in pts])
    c.paint(grown(shape, size * 0.05), (0, 0, 0, 0.6))
    c.paint(shape, hexcolor("ffc21a"))
    inner = polygon([(x * size, y * size) for x, y in [(0.5, 0.16), (0.76, 0.47), (0.5, 0.40)]])
    c.paint(inner, hexcolor("fff1a8", 0.8))
    return c


def map_bus(size=48):
    """The bus on the minimap: an arrowhead pointing up (its heading)."""
    c = Canvas(size, size)
    shape = polygon([(x * size, y * size) for x, y in [(0.5, 0.08), (0.86, 0.9), (0.5, 0.7),
                                                      (0.14, 0.9)]])
    c.paint(grown(shape, size * 0.07), (1, 1, 1, 1))
    c.paint(shape, hexcolor("1e7bff"))
    return c


def map_stop(size=40):
    c = Canvas(size, size)
    h = size / 2
    c.paint(circle(h, h, h * 0.9), (1, 1, 1, 1))
    c.paint(circle(h, h, h * 0.68), hexcolor("e8382b"))
    c.paint(circle(h, h, h * 0.28), (1, 1, 1, 1))
    return c


# ---- the minimaps ----

def boxes(prefab, parts, material):
    """(x, z, half width, half depth, yaw) of the prefab's boxes with that material under the
    named top-level parts."""
    with open(prefab, encoding="utf-8") as f:
        root = json.load(f)["object"]
    out = []

    def walk(o):
        t = o.get("transform", {})
        for comp in o.get("components", []):
            if comp["type"] == "MeshRenderer" and comp["fields"].get("material") == material:
                x, _, z = t.get("position", [0, 0, 0])
                sx, _, sz = t.get("scale", [1, 1, 1])
                yaw = t.get("rotation", [0, 0, 0])[1]
                out.append((x, z, sx / 2, sz / 2, yaw))
        for ch in o.get("children", []):
            walk(ch)

    for ch in root["children"]:
        if ch["name"] in parts:
            walk(ch)
    return out


def minimap(road_boxes, size, at, ground, road):
    """A top-down map, north (+Z) up and +X to the right, of the boxes; returns the canvas and
    the world rectangle it covers ([min x, min z], [max x, max z]), in world space (at is the
    prefab's placement)."""
    def reach(b):
        r = math.radians(b[4])
        return (abs(math.cos(r)) * b[2] + abs(math.sin(r)) * b[3],
                abs(math.sin(r)) * b[2] + abs(math.cos(r)) * b[3])

    xs = [b[0] + s * reach(b)[0] for b in road_boxes for s in (-1, 1)]
    zs = [b[1] + s * reach(b)[1] for b in road_boxes for s in (-1, 1)]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    half = max(max(xs) - min(xs), max(zs) - min(zs)) / 2 + 20
    scale = size / (2 * half)
    c = Canvas(size, size, ground)
    for x, z, hw, hd, yaw in road_boxes:
        r = math.radians(yaw)
        ca, sa = math.cos(r), math.sin(r)
        px, py = (x - cx + half) * scale, (half - (z - cz)) * scale
        # The box's own axes on the map: +X (right) and +Z (up the page, so -y in pixels).
        ax, ay = ca * scale, -(-sa) * scale
        bx, by = sa * scale, -ca * scale

        def sdf(u, v, px=px, py=py, ax=ax, ay=ay, bx=bx, by=by, hw=hw, hd=hd):
            du, dv = u - px, v - py
            lx = (du * ax + dv * ay) / (scale * scale)
            lz = (du * bx + dv * by) / (scale * scale)
            qx, qz = abs(lx) - hw, abs(lz) - hd
            return (math.hypot(max(qx, 0), max(qz, 0)) + min(max(qx, qz), 0)) * scale - 0.4

        reach = (hw + hd) * scale + 2
        c.paint(sdf, road, (px - reach, py - reach, px + reach, py + reach))
    lo = [round(cx - half + at[0], 3), round(cz - half + at[2], 3)]
    hi = [round(cx + half + at[0], 3), round(cz + half + at[2], 3)]
    return c, lo, hi


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--content", default=os.path.join(here, "content"))
    args = parser.parse_args()
    tex = os.path.join(args.content, "textures")
    os.makedirs(tex, exist_ok=True)
    images = {
        "steering_wheel.png": steering_wheel(),
        "pedal_gas.png": pedal(128, 200, hexcolor("3cc850"), 6),
        "pedal_brake.png": pedal(160, 140, hexcolor("e04030"), 4),
        "button_left.png": round_button(128, hexcolor("2d6fd0"), icon_arrow("left")),
        "button_right.png": round_button(128, hexcolor("2d6fd0"), icon_arrow("right")),
        "button_horn.png": round_button(128, hexcolor("e09a18"), icon_horn),
        "button_door.png": round_button(128, hexcolor("2f9f66"), icon_door),
        "button_engine.png": round_button(128, hexcolor("c83a2e"), icon_engine),
        "button_pause.png": round_button(96, hexcolor("4a5260"), icon_pause),
        "guide_arrow.png": guide_arrow(),
        "map_bus.png": map_bus(),
        "map_stop.png": map_stop(),
    }
    with open(os.path.join(args.content, "levels", "routes.json"), encoding="utf-8") as f:
        placement = json.load(f)["placement"]
    maps = {}
    prefabs = os.path.join(args.content, "prefabs")
    for env, prefab, parts, material, ground, road in (
            ("town", "town.json", ("Roads",), "Asphalt", hexcolor("3f6b3a"), hexcolor("d8d8d0")),
            ("offroad", "offroad.json", ("Track",), "DirtTrack", hexcolor("4f7a3c"),
             hexcolor("e0c890"))):
        found = boxes(os.path.join(prefabs, prefab), parts, material)
        canvas, lo, hi = minimap(found, 256, placement[env], ground, road)
        name = "minimap_%s.png" % env
        images[name] = canvas
        maps[env] = {"texture": name, "min": lo, "max": hi}
    for name, canvas in images.items():
        canvas.write(os.path.join(tex, name))
        print("wrote %s" % os.path.join(tex, name))
    out = os.path.join(args.content, "levels", "minimaps.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump({"format": 1, "maps": maps}, f, indent=1, sort_keys=True)
        f.write("\n")
    print("wrote %s" % out)


if __name__ == "__main__":
    main()
