#!/usr/bin/env python3
"""Draws the arena's round sprites and textures into content/sprites/ as PNG files.

Every image is shaded by distance from its centre (d: 0 at the centre, 1 at the rim, in radii; r: the
radius in pixels, for a one-pixel antialiased edge). Run it from anywhere; it rewrites the files.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sprites")


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def radial(size, shade):
    """Rows top to bottom of RGBA floats."""
    r = size * 0.5
    return [[shade(math.hypot(x + 0.5 - r, y + 0.5 - r) / r, r) for x in range(size)] for y in range(size)]


def write_png(name, rows):
    h, w = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for c in row:
            raw.extend(int(round(clamp(v) * 255)) for v in c)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


def disc(ring):
    """A white disc with a soft edge; with `ring`, a brighter rim of that width over a faint inside."""
    def shade(d, r):
        a = clamp((1 - d) * r)
        if ring > 0:
            a *= clamp((d - (1 - ring)) * r) + 0.35
        return (1, 1, 1, min(a, 1))
    return shade


def pulse_ring(d, _r):
    a = 0 if d > 1 else clamp(1 - abs(d - 0.9) * 9) + 0.12 * (1 - d)
    return (1, 1, 1, min(a, 1))


def vignette(d, _r):
    """Clear in the middle, darkening toward the edges and corners: the low-health overlay."""
    a = clamp((d - 0.5) / 0.75) ** 1.6
    return (1, 1, 1, a)


def icon(color, rings):
    """A coloured disc with `rings` light rings: one ring per item level."""
    def shade(d, r):
        light = 0.75 + 0.25 * (1 - d)
        for i in range(rings):
            if abs(d - (0.2 + 0.16 * i)) < 0.04:
                light = 1.6
        return (min(color[0] * light, 1), min(color[1] * light, 1), min(color[2] * light, 1), clamp((1 - d) * r))
    return shade


# The catalogue's items, one atlas row each from the bottom, levels 1-5 left to right.
ITEMS = [
    ("Pulse", (0.3, 0.8, 1.0)),
    ("Nova", (1.0, 0.55, 0.2)),
    ("Storm", (0.75, 0.45, 1.0)),
    ("Ember", (1.0, 0.3, 0.25)),
    ("Halo", (1.0, 0.95, 0.55)),
    ("Sun", (1.0, 0.8, 0.3)),
]
ICON = 64
LEVELS = 5


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("JoystickRing.png", radial(128, disc(0.14)))
    write_png("JoystickKnob.png", radial(96, disc(0)))
    write_png("JoystickMarker.png", radial(48, disc(0)))
    write_png("Coin.png", radial(48, disc(0)))
    write_png("PulseRing.png", radial(128, pulse_ring))
    write_png("WarningRing.png", radial(128, disc(0.1)))
    write_png("Vignette.png", radial(256, vignette))
    # The atlas: PNG rows run top to bottom, so the first item's row is the last one written.
    atlas = [[(0, 0, 0, 0)] * (ICON * LEVELS) for _ in range(ICON * len(ITEMS))]
    for row, (_name, color) in enumerate(ITEMS):
        top = (len(ITEMS) - 1 - row) * ICON
        for level in range(LEVELS):
            cell = radial(ICON, icon(color, level + 1))
            for y in range(ICON):
                atlas[top + y][level * ICON:(level + 1) * ICON] = cell[y]
    write_png("ItemIcons.png", atlas)


if __name__ == "__main__":
    main()
