#!/usr/bin/env python3
"""Draws the game's application icon: a yellow bus, side on, on a rounded road-blue tile.

    python3 tools/make_icons.py          (from anywhere; writes below <repo>/packaging/icons)

Standard library only and deterministic; the PNGs are committed and installed into the
freedesktop icon theme (share/icons/hicolor/NxN/apps/busgame.png). Re-run after changing it.
"""
import os
import struct
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
SAMPLES = 4  # per axis: 16 samples a pixel smooth the edges at every size

# Shapes in a 0..1 square, drawn in order (later ones cover earlier ones).
TILE = (0.12, 0.27, 0.48)
BODY = (0.98, 0.76, 0.10)
STRIPE = (0.80, 0.18, 0.12)
GLASS = (0.62, 0.84, 0.95)
TYRE = (0.10, 0.10, 0.12)
HUB = (0.70, 0.72, 0.75)


def rounded_box(x, y, x0, y0, x1, y1, r):
    """Inside a box with corners rounded by r."""
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    """The icon's colour and coverage at a point of the unit square (y down)."""
    if not rounded_box(x, y, 0.02, 0.02, 0.98, 0.98, 0.18):
        return None
    c = TILE
    if rounded_box(x, y, 0.10, 0.28, 0.90, 0.72, 0.07):
        c = BODY
        if 0.56 <= y <= 0.61:
            c = STRIPE
        # A row of side windows and the windscreen at the front (right).
        for k in range(4):
            if rounded_box(x, y, 0.15 + 0.145 * k, 0.34, 0.26 + 0.145 * k, 0.49, 0.02):
                c = GLASS
        if rounded_box(x, y, 0.74, 0.34, 0.86, 0.53, 0.02):
            c = GLASS
    for wx in (0.28, 0.72):
        if disc(x, y, wx, 0.72, 0.095):
            c = HUB if disc(x, y, wx, 0.72, 0.04) else TYRE
    return c


def render(size):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size,
                                  (py + (sy + 0.5) / SAMPLES) / size)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            alpha = hits / (SAMPLES * SAMPLES)
            rgb = [round(255 * a / hits) if hits else 0 for a in acc]
            row += bytes(rgb + [round(255 * alpha)])
        rows.append(bytes(row))
    return rows


def png_rgba(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + r for r in rows)
    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "icons")
    for size in SIZES:
        folder = os.path.join(top, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "busgame.png"), "wb") as f:
            f.write(png_rgba(size, render(size)))


if __name__ == "__main__":
    main()
