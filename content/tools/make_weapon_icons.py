#!/usr/bin/env python3
# Draws the weapons' icons (weapons/sprites/*.png) and writes their sprite files: a round
# badge in the weapon's colour with a white glyph. Run it from anywhere; it rewrites the files.
import json
import math
import os
import struct
import zlib

W = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'weapons')


def dump(path, obj, root=W):
    with open(os.path.join(root, path), 'w') as f:
        json.dump(obj, f, indent=2)
        f.write('\n')


def png(path, size, shade, root=W):
    rows = b''
    for y in range(size):
        row = b'\x00'
        for x in range(size):
            row += bytes(max(0, min(255, int(round(c * 255)))) for c in shade(x, y))
        rows += row
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) + \
        chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    with open(os.path.join(root, path), 'wb') as f:
        f.write(data)

def badge(name, color, glyph, root=W, folder='weapons'):
    # A round badge in the item's colour with a white rim and a white glyph (glyph(cx, cy, d, a) is
    # true on the glyph; cx, cy in [-1, 1] with cy growing downward, d and a their polar form).
    S = 64
    def shade(x, y):
        cx, cy = (x + 0.5 - S / 2) / (S / 2), (y + 0.5 - S / 2) / (S / 2)
        d = math.hypot(cx, cy)
        edge = max(0.0, min(1.0, (1 - d) * S / 2))
        if edge <= 0:
            return (0, 0, 0, 0)
        ring = d > 0.84
        g = glyph(cx, cy, d, math.atan2(cy, cx))
        k = 0.55 + 0.45 * (1 - d)
        c = (1, 1, 1) if (g or ring) else tuple(v * k for v in color)
        return (c[0], c[1], c[2], edge)
    png('sprites/%s.png' % name, S, shade, root)
    dump('sprites/%s.json' % name, {"kind": "sprite", "name": name,
                                    "texture": {"asset": "%s/sprites/%s.png" % (folder, name)}}, root)


def icon(name, color, shape):
    # The weapons' glyphs: one dot (pistol), a fan (shotgun), a line (rifle), a star (blaster), three
    # curved arms (blades), an arc onto a dot (mortar),
    # drops over a pool (toxin), a zigzag bolt (wand); the crafted ones: a bent glaive (boomerang), a
    # crescent (reaper), a cloud of three puffs (miasma), a dot in two rings (quake).
    def glyph(cx, cy, d, a):
        if shape == 'dot':
            return math.hypot(cx, cy + 0.05) < 0.3
        if shape == 'fan':
            return 0.25 < d < 0.68 and abs(a - math.pi / 2) < 0.55 and (int((a - math.pi / 2 + 0.55) / 0.22) % 2 == 0)
        if shape == 'line':
            return abs(cx) < 0.12 and -0.65 < cy < 0.65
        if shape == 'drops':  # three drops over a pool
            return abs(cy - 0.45) < 0.1 and abs(cx) < 0.6 or any(math.hypot(cx - x, cy - y) < 0.15 for x, y in ((-0.35, 0.0), (0.0, -0.35), (0.35, 0.0)))
        if shape == 'arc':  # a shell's arc onto a blast dot
            return abs(cy - (-0.55 + 1.3 * cx * cx)) < 0.09 and -0.75 < cx < 0.35 or math.hypot(cx - 0.5, cy - 0.42) < 0.2
        if shape == 'blades':  # three curved arms about a hub
            return d < 0.16 or (0.16 <= d < 0.7 and (a - 2.2 * d) % (2 * math.pi / 3) < 0.42)
        if shape == 'zigzag':  # a lightning bolt from the top right to the bottom left
            pts = ((0.35, -0.7), (-0.2, -0.05), (0.2, 0.05), (-0.35, 0.7))
            for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                dx, dy = x1 - x0, y1 - y0
                t = max(0.0, min(1.0, ((cx - x0) * dx + (cy - y0) * dy) / (dx * dx + dy * dy)))
                if math.hypot(cx - x0 - t * dx, cy - y0 - t * dy) < 0.1:
                    return True
            return False
        if shape == 'glaive':  # two arms meeting at a bend
            return any(abs((cx - x) * dy - (cy - y) * dx) < 0.12 * math.hypot(dx, dy) and
                       0 <= (cx - x) * dx + (cy - y) * dy <= dx * dx + dy * dy
                       for x, y, dx, dy in ((-0.55, -0.45, 0.55, 0.85), (0.0, 0.4, 0.55, -0.85)))
        if shape == 'crescent':
            return d < 0.62 and math.hypot(cx - 0.28, cy - 0.18) > 0.5
        if shape == 'cloud':
            return any(math.hypot(cx - x, cy - y) < r for x, y, r in ((-0.3, 0.1, 0.28), (0.05, -0.12, 0.34), (0.35, 0.12, 0.26))) \
                and cy < 0.35
        if shape == 'rings':
            return d < 0.16 or 0.32 < d < 0.42 or 0.56 < d < 0.66
        r = 0.62 * (0.55 + 0.45 * math.cos(5 * a))  # star
        return d < max(r, 0.22)
    badge(name, color, glyph)


if __name__ == '__main__':
    icon('Pistol', (0.95, 0.75, 0.2), 'dot')
    icon('Shotgun', (0.95, 0.45, 0.15), 'fan')
    icon('Rifle', (0.25, 0.65, 0.95), 'line')
    icon('Blaster', (0.75, 0.35, 0.95), 'star')
    icon('Blades', (0.2, 0.8, 0.85), 'blades')
    icon('Mortar', (0.9, 0.3, 0.2), 'arc')
    icon('Toxin', (0.35, 0.75, 0.2), 'drops')
    icon('Wand', (0.95, 0.3, 0.7), 'zigzag')
    icon('Boomerang', (0.95, 0.7, 0.1), 'glaive')
    icon('Reaper', (0.75, 0.1, 0.15), 'crescent')
    icon('Miasma', (0.55, 0.25, 0.9), 'cloud')
    icon('Quake', (0.3, 0.4, 0.95), 'rings')
