#!/usr/bin/env python3
# Draws the perks' icons (perks/sprites/*.png) and writes their sprite files: a round badge in the
# perk's colour with a white glyph, a bubble with a crack (shield) or three spikes (spikes). Run it
# from anywhere; it rewrites the files.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_weapon_icons import badge  # noqa: E402

P = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'perks')


def near_segment(px, py, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) < width


def in_triangle(px, py, base_left, base_right, base_y, apex_y):
    # An upright triangle: its base from base_left to base_right at base_y, the apex above its middle.
    if not (apex_y <= py <= base_y):
        return False
    half = (base_right - base_left) / 2 * (py - apex_y) / (base_y - apex_y)
    mid = (base_left + base_right) / 2
    return abs(px - mid) <= half


def shield(cx, cy, d, a):
    crack = [(-0.18, -0.55), (-0.02, -0.3), (-0.16, -0.08), (0.08, 0.12), (-0.02, 0.3)]
    return 0.5 < math.hypot(cx, cy + 0.02) < 0.62 or any(
        near_segment(cx, cy, *crack[i], *crack[i + 1], 0.045) for i in range(len(crack) - 1))


def spikes(cx, cy, d, a):
    return (in_triangle(cx, cy, -0.62, -0.22, 0.45, -0.2) or in_triangle(cx, cy, -0.2, 0.2, 0.45, -0.6) or
            in_triangle(cx, cy, 0.22, 0.62, 0.45, -0.2) or (0.45 < cy < 0.56 and abs(cx) < 0.66))


badge('Shield', (0.2, 0.55, 0.95), shield, P, 'perks')
badge('Spikes', (0.85, 0.35, 0.15), spikes, P, 'perks')
