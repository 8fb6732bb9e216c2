#!/usr/bin/env python3
"""Writes the city scene and its scenery: the scene file, the ground and surroundings of the seven cities
(each its own coast, river, hills and palette, and surf on the coasts), the seven ambient cars, the bird,
the clouds, the area fireworks, the scissors and balloons of a ribbon cutting, and the city HUD, picker,
loading and cover screens. Built from primitives; deterministic.

    python3 scripts/make_city_scene_art.py            # rewrite under assets/
    python3 scripts/make_city_scene_art.py --check    # exit 1 when a file differs from what would be written
"""
import json
import math
import os
import random
import struct
import sys
import zlib

from ui_templates import rect, at, fill, image, text, node

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
RES = "Quillon/GameRes/NormaleRes"
BUILD = f"{RES}/Build"
UI = f"{RES}/UI/Build"
SCENE = "Quillon/Scenes/BuildScene.json"
IRIS = f"{UI}/BuildIris.png"
TOAST = f"Assets/{RES}/UI/Common/Toast.json"

# The plots lie in three columns (x 11, 25, 45, as the city catalogue places them) from z 8 upwards; the
# avenues the ambient cars use run north-south at these x (northbound lane, southbound lane) from z -58 to
# 128, and each city's water keeps to x 54..63 or beyond the third avenue.
AVENUES = [(1.3, 2.72), (34.29, 35.73), (67.35, 68.85)]
ROAD_Z = (-64.0, 134.0)
ROAD_TOP = 0.06
CROSS_Z = [1.0, 15.0, 29.0, 43.0, 57.0, 71.0, 85.0, 99.0]
# Corner markers of the rectangle the camera's focus keeps to at its nearest.
LB = (0.0, 0.0, 0.0)
RT = (52.0, 0.0, 96.0)
FOCUS = (28.0, 0.0, 20.0)
CAMERA_ROT = [58.0, -15.0, 0.0]

written = []


# ---------------------------------------------------------------- pieces

def hexc(rgb):
    if isinstance(rgb, str):
        return rgb
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c * 255)))) for c in rgb)


def shade(rgb, f):
    return tuple(min(1.0, c * f) for c in rgb)


def r3(v):
    return [round(float(x), 3) for x in v]


def mesh(name, prim, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, shadows=True):
    node = {"name": name, "position": r3(pos), "scale": r3(scale),
            "components": [{"type": "MeshFilter", "fields": {"mesh": prim}},
                           {"type": "MeshRenderer", "fields": {"color": hexc(color)}}]}
    if rot:
        node["rotation"] = r3(rot)
    if not shadows:
        node["components"][1]["fields"]["castShadows"] = False
    return node


def group(name, children, pos=(0, 0, 0), rot=None, scale=None):
    node = {"name": name, "position": r3(pos), "children": children}
    if rot:
        node["rotation"] = r3(rot)
    if scale:
        node["scale"] = r3(scale)
    return node


def flat(name, color, x0, z0, x1, z1, y=0.0):
    """A flat slab covering x0..x1, z0..z1 at height y (thin box, so it shades like the ground)."""
    return mesh(name, "Box", color, ((x0 + x1) / 2, y - 0.05, (z0 + z1) / 2), (abs(x1 - x0), 0.1, abs(z1 - z0)),
                shadows=False)


def write(rel, doc, compact=False):
    if compact:
        text = json.dumps(doc, ensure_ascii=False, separators=(",", ":")) + "\n"
    else:
        text = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    written.append((rel, text.encode("utf-8")))


def template(rel, root, compact=False):
    doc = {"kind": "template"}
    doc.update(root)
    write(rel, doc, compact)


# ---------------------------------------------------------------- the seven cities

# Each city: palette and which landscape features surround the plots.
CITIES = {
    1: {"name": "上海", "grass": (0.55, 0.78, 0.42), "road": (0.32, 0.34, 0.38), "walk": (0.86, 0.84, 0.80),
        "water": (0.30, 0.62, 0.88), "accent": (0.95, 0.45, 0.35), "coast": "east", "river": "ns", "hills": []},
    2: {"name": "北京", "grass": (0.66, 0.74, 0.44), "road": (0.36, 0.34, 0.33), "walk": (0.82, 0.76, 0.68),
        "water": (0.36, 0.66, 0.78), "accent": (0.80, 0.20, 0.18), "coast": None, "river": "lake",
        "hills": [(-20, 80, 14), (-14, 118, 12), (86, 120, 12)]},
    3: {"name": "广州", "grass": (0.40, 0.76, 0.46), "road": (0.30, 0.33, 0.36), "walk": (0.88, 0.86, 0.78),
        "water": (0.28, 0.58, 0.70), "accent": (0.98, 0.62, 0.22), "coast": None, "river": "ew", "hills": [(100, 110, 14)]},
    4: {"name": "深圳", "grass": (0.46, 0.80, 0.56), "road": (0.28, 0.30, 0.36), "walk": (0.90, 0.90, 0.88),
        "water": (0.18, 0.64, 0.86), "accent": (0.20, 0.70, 0.90), "coast": "south", "river": None,
        "hills": [(-20, 60, 12), (-22, 100, 15), (86, 70, 12)]},
    5: {"name": "武汉", "grass": (0.58, 0.80, 0.40), "road": (0.34, 0.34, 0.36), "walk": (0.84, 0.82, 0.76),
        "water": (0.34, 0.56, 0.80), "accent": (0.95, 0.80, 0.25), "coast": None, "river": "diagonal", "hills": []},
    6: {"name": "成都", "grass": (0.44, 0.70, 0.36), "road": (0.33, 0.32, 0.30), "walk": (0.80, 0.78, 0.70),
        "water": (0.36, 0.62, 0.62), "accent": (0.40, 0.78, 0.30), "coast": None, "river": "ns",
        "hills": [(-18, 10, 12), (-20, 50, 15), (-18, 95, 13), (86, 30, 12), (84, 80, 14), (20, 122, 14), (55, 125, 12)]},
    7: {"name": "西安", "grass": (0.78, 0.72, 0.46), "road": (0.42, 0.36, 0.30), "walk": (0.86, 0.78, 0.62),
        "water": (0.40, 0.62, 0.74), "accent": (0.72, 0.42, 0.22), "coast": None, "river": None,
        "hills": [(-40, 140, 20), (100, 150, 22)], "wall": True},
}


def ground(n):
    """The city floor: grass, the three avenues with their lane marks, the cross streets and pavements."""
    c = CITIES[n]
    parts = [flat("Grass", shade(c["grass"], 0.82), -60, -70, 130, 170, y=0.0)]
    for i, (up, down) in enumerate(AVENUES):
        mid = (up + down) / 2
        parts.append(flat(f"Walk{i}", c["walk"], mid - 3.2, ROAD_Z[0], mid + 3.2, ROAD_Z[1], y=0.03))
        parts.append(flat(f"Avenue{i}", c["road"], mid - 2.3, ROAD_Z[0], mid + 2.3, ROAD_Z[1], y=ROAD_TOP))
        for k in range(int((ROAD_Z[1] - ROAD_Z[0]) / 6)):
            z = ROAD_Z[0] + 3 + k * 6
            parts.append(flat(f"Mark{i}_{k}", "#f4f1e8", mid - 0.08, z - 1.2, mid + 0.08, z + 1.2, y=0.08))
    for j, z in enumerate(CROSS_Z):
        parts.append(flat(f"Street{j}", shade(c["road"], 1.08), -2, z - 1.3, 72, z + 1.3, y=0.05))
    # The plots' own lawns, a shade lighter than the park grass around them.
    for col, x in enumerate((11.0, 25.0, 45.0)):
        for row in range(7):
            z = 8.0 + 14.0 * row
            parts.append(flat(f"Lot{col}_{row}", shade(c["grass"], 0.92), x - 5.5, z - 5.2, x + 5.5, z + 5.2, y=0.02))
    return {"name": f"BuildInScene{n}", "children": parts}


def tree(name, pos, rng, leaf):
    h = rng.uniform(1.4, 2.4)
    return group(name, [
        mesh("Trunk", "Cylinder", (0.45, 0.32, 0.22), (0, h / 2, 0), (0.35, h, 0.35)),
        mesh("Crown", "Sphere", shade(leaf, rng.uniform(0.85, 1.1)), (0, h + 0.9, 0), (2.0, 2.0, 2.0)),
    ], pos=pos)


def palm(name, pos, rng, leaf):
    h = rng.uniform(3.0, 4.2)
    leaves = [mesh(f"Leaf{i}", "Box", leaf, (0.9 * math.sin(a), h, 0.9 * math.cos(a)), (0.35, 0.08, 1.9),
                   rot=(12, math.degrees(a), 0)) for i, a in enumerate([k * math.pi / 3 for k in range(6)])]
    return group(name, [mesh("Trunk", "Cylinder", (0.62, 0.48, 0.30), (0, h / 2, 0), (0.3, h, 0.3))] + leaves, pos=pos)


def hill(name, x, z, r, color):
    return group(name, [
        mesh("Slope", "Sphere", color, (0, 0, 0), (r * 2, r * 0.9, r * 2)),
        mesh("Top", "Sphere", shade(color, 1.12), (r * 0.2, r * 0.3, -r * 0.1), (r * 1.1, r * 0.6, r * 1.1)),
    ], pos=(x, 0, z))


def environment(n):
    """What surrounds the plots: water, hills, trees and a landmark or two, by city."""
    c = CITIES[n]
    rng = random.Random(100 + n)
    parts = []
    leaf = shade(c["grass"], 0.78)
    if c["coast"] == "east":
        parts.append(flat("Sea", c["water"], 78, -70, 150, 170, y=0.1))
        parts.append(flat("Beach", (0.93, 0.86, 0.64), 72.5, -70, 78.5, 170, y=0.09))
        for i in range(6):
            parts.append(mesh(f"Pier{i}", "Box", (0.70, 0.62, 0.52), (82, 0.3, -20 + 28 * i), (8, 0.3, 1.2)))
        for i in range(3):
            parts.append(group(f"Boat{i}", [mesh("Hull", "Box", (0.95, 0.95, 0.95), (0, 0.4, 0), (2, 0.6, 5)),
                                             mesh("Cabin", "Box", c["accent"], (0, 1.0, -0.6), (1.4, 0.7, 1.8))],
                               pos=(90 + 6 * i, 0, 10 + 34 * i)))
    if c["coast"] == "south":
        parts.append(flat("Sea", c["water"], -60, -140, 130, -16, y=0.1))
        parts.append(flat("Beach", (0.95, 0.88, 0.66), -60, -16.5, 130, -9, y=0.09))
        for i in range(8):
            parts.append(palm(f"Palm{i}", (-12 + 11 * i, 0, -7.5), rng, leaf))
    if c["river"] == "ns":
        parts.append(flat("River", c["water"], 54, -70, 63, 170, y=0.1))
        for i, z in enumerate((15.0, 57.0, 99.0)):
            parts.append(mesh(f"Bridge{i}", "Box", (0.78, 0.74, 0.70), (58.5, 0.35, z), (11, 0.4, 3.2)))
    if c["river"] == "ew":
        parts.append(flat("River", c["water"], -60, -20, 130, -9, y=0.1))
        for i, (up, down) in enumerate(AVENUES):
            parts.append(mesh(f"Bridge{i}", "Box", (0.78, 0.74, 0.70), ((up + down) / 2, 0.35, -14.5), (5.2, 0.4, 13)))
        parts.append(group("Tower", [mesh("Waist", "Cylinder", (0.85, 0.55, 0.75), (0, 9, 0), (2.2, 18, 2.2)),
                                     mesh("Spire", "Cone", (0.95, 0.85, 0.90), (0, 19.5, 0), (1.2, 3, 1.2))],
                           pos=(58, 0, 20)))
    if c["river"] == "diagonal":
        parts.append(mesh("River", "Box", c["water"], (58.5, 0.06, 40), (9, 0.1, 220), rot=(0, 1.5, 0), shadows=False))
        parts.append(mesh("Lake", "Cylinder", c["water"], (-20, 0.05, 50), (24, 0.1, 40), shadows=False))
        for i, z in enumerate((15.0, 57.0, 99.0)):
            parts.append(mesh(f"Bridge{i}", "Box", (0.85, 0.35, 0.30), (58.5 + (z - 40) * 0.026, 0.5, z), (13, 0.5, 3.4),
                              rot=(0, 1.5, 0)))
    if c["river"] == "lake":
        parts.append(mesh("Lake", "Cylinder", c["water"], (58.5, 0.05, 40), (11, 0.1, 36), shadows=False))
        parts.append(mesh("Island", "Cylinder", shade(c["grass"], 1.05), (58.5, 0.12, 40), (5, 0.1, 5)))
        parts.append(group("Pavilion", [mesh("Base", "Box", (0.9, 0.85, 0.75), (0, 0.5, 0), (3, 1, 3)),
                                        mesh("Roof", "Cone", c["accent"], (0, 2.2, 0), (4.4, 2, 4.4))],
                           pos=(58.5, 0, 40)))
        parts.append(mesh("Gate", "Box", c["accent"], (28, 2, -12), (14, 4, 2.5)))
        parts.append(mesh("GateRoof", "Box", (0.95, 0.75, 0.25), (28, 4.4, -12), (16, 0.8, 3.5)))
    parts += surf(n)
    parts += causeways(n)
    for i, (x, z, r) in enumerate(c["hills"]):
        parts.append(hill(f"Hill{i}", x, z, r, shade(c["grass"], 0.82)))
    if c.get("wall"):
        wall = (0.66, 0.52, 0.36)
        for i, (x0, z0, x1, z1) in enumerate([(-8, -8, 76, -6), (-8, 110, 76, 112), (-8, -8, -6, 112), (74, -8, 76, 112)]):
            parts.append(mesh(f"Wall{i}", "Box", wall, ((x0 + x1) / 2, 1.5, (z0 + z1) / 2), (abs(x1 - x0), 3, abs(z1 - z0))))
        for i, (x, z) in enumerate([(-7, -7), (75, -7), (-7, 111), (75, 111)]):
            parts.append(mesh(f"Tower{i}", "Box", shade(wall, 0.9), (x, 2.5, z), (4, 5, 4)))
    # Rows of trees along the avenues' pavements, leaving the crossings clear.
    k = 0
    for up, down in AVENUES:
        mid = (up + down) / 2
        for z in range(-50, 128, 9):
            if any(abs(z - cz) < 3 for cz in CROSS_Z):
                continue
            for side in (-3.8, 3.8):
                x = mid + side
                if 1 < x < 52 and 0 < z < 104 or wet(n, z):
                    continue
                parts.append(tree(f"Tree{k}", (x, 0, z), rng, leaf) if n != 3 else palm(f"Tree{k}", (x, 0, z), rng, leaf))
                k += 1
    # Flower beds in the city's accent colour.
    for i in range(8):
        x, z = rng.uniform(53, 63), rng.uniform(-4, 110)
        if c["river"] in ("ns", "lake", "diagonal"):
            x = 52.3
        parts.append(mesh(f"Bed{i}", "Cylinder", c["accent"], (x, 0.12, z), (2.2, 0.2, 2.2)))
    return {"name": f"CitySceneEnv{n}", "children": parts}


# ---------------------------------------------------------------- ambient things

FOAM = "#eef8ff"


def wet(n, z):
    """True where water crosses the avenues at z: the south coast's sea, the east-west river."""
    c = CITIES[n]
    return (c["coast"] == "south" and z < -8.0) or (c["river"] == "ew" and -21.0 < z < -8.0)


def causeways(n):
    """The avenues run on over the south coast's sea, where the northbound cars start."""
    c = CITIES[n]
    if c["coast"] != "south":
        return []
    parts = []
    for i, (up, down) in enumerate(AVENUES):
        mid = (up + down) / 2
        parts.append(flat(f"Causeway{i}", c["road"], mid - 2.3, ROAD_Z[0], mid + 2.3, -9.0, y=0.13))
        for side, x in (("L", mid - 2.6), ("R", mid + 2.6)):
            parts.append(mesh(f"Kerb{i}{side}", "Box", c["walk"], (x, 0.18, (ROAD_Z[0] - 9.0) / 2),
                              (0.6, 0.2, -9.0 - ROAD_Z[0]), shadows=False))
        for k in range(int((-9.0 - ROAD_Z[0]) / 6)):
            z = ROAD_Z[0] + 3 + k * 6
            parts.append(flat(f"CausewayMark{i}_{k}", "#f4f1e8", mid - 0.08, z - 1.2, mid + 0.08, z + 1.2, y=0.15))
    return parts


def surf(n):
    """Two rows of foam off the city's beach. Each strip slides 4 units out to sea and back along its
    parent's x, so the rows sit in a group turned to make that x point away from the shore."""
    coast = CITIES[n]["coast"]
    if coast is None:
        return []
    rng = random.Random(300 + n)
    if coast == "east":
        # The beach runs along z at x 78.5; the piers stand out from it every 28 units from z -20.
        shore, span, turn = 78.5, (-68.0, 168.0), None
        gaps = [-20 + 28 * i for i in range(6)]
    else:
        # The beach runs along x at z -16.5; turned +90° about y the group's x points to -z, out to sea.
        shore, span, turn = 16.5, (-58.0, 128.0), (0, 90, 0)
        gaps = []
    # Every row breaks where an avenue's causeway crosses the water.
    roads = [(up + down) / 2 for up, down in AVENUES] if coast == "south" else []
    rows = []
    for row, (kind, out, length) in enumerate((("SeaWave", 1.2, 14.0), ("SeaWave1", 8.0, 22.0))):
        strips, k = [], 0
        along = span[0]
        while along < span[1] - length / 2:
            size = length * rng.uniform(0.7, 1.0)
            mid = along + size / 2
            # The near row breaks at the piers.
            if (row == 0 and any(abs(mid - g) < size / 2 + 1.0 for g in gaps)
                    or any(abs(mid - r) < size / 2 + 3.5 for r in roads)):
                along += 3.0
                continue
            strips.append(group(f"Strip{k}", [
                mesh("Foam", "Box", FOAM, (0, 0.14, 0), (0.45, 0.05, size), shadows=False),
                mesh("Trail", "Box", shade((0.72, 0.88, 0.98), 1.0), (0.7, 0.125, 0), (0.9, 0.04, size * 0.92),
                     shadows=False)],
                pos=(out + rng.uniform(-0.4, 0.4), 0, mid)))
            strips[-1]["components"] = [{"type": kind}]
            along += size + rng.uniform(2.0, 5.0)
            k += 1
        rows.append(group(f"Surf{row}", strips))
    return [group("Surf", rows, pos=(shore, 0, 0) if coast == "east" else (0, 0, -shore), rot=turn)]

CAR_STYLES = [
    # name, body colour, length, width, height, cabin share, extra
    ("sedan", (0.90, 0.22, 0.22), 0.62, 0.28, 0.12, 0.5, None),
    ("taxi", (0.98, 0.80, 0.12), 0.62, 0.28, 0.12, 0.5, "sign"),
    ("bus", (0.20, 0.58, 0.92), 1.10, 0.32, 0.30, 0.95, None),
    ("van", (0.95, 0.95, 0.95), 0.70, 0.30, 0.22, 0.8, None),
    ("truck", (0.30, 0.72, 0.40), 0.95, 0.32, 0.26, 0.3, "box"),
    ("sport", (0.98, 0.52, 0.10), 0.60, 0.28, 0.09, 0.35, None),
    ("police", (0.15, 0.20, 0.32), 0.64, 0.28, 0.12, 0.5, "siren"),
]
GLASS = (0.55, 0.75, 0.88)
TYRE = (0.12, 0.12, 0.14)


def run_car(i):
    name, color, L, W, H, cab, extra = CAR_STYLES[i]
    y0 = 0.07
    parts = [mesh("Body", "Box", color, (0, y0 + H / 2, 0), (W, H, L))]
    if extra == "box":
        parts.append(mesh("Cargo", "Box", (0.92, 0.90, 0.86), (0, y0 + H + 0.09, -L * 0.18), (W * 0.98, 0.2, L * 0.6)))
        parts.append(mesh("Cab", "Box", GLASS, (0, y0 + H + 0.05, L * 0.32), (W * 0.9, 0.1, L * 0.2)))
    else:
        ch = 0.1 if name != "bus" else 0.05
        parts.append(mesh("Cabin", "Box", GLASS, (0, y0 + H + ch / 2, -L * 0.05), (W * 0.88, ch, L * cab)))
    if extra == "sign":
        parts.append(mesh("Sign", "Box", (1, 1, 1), (0, y0 + H + 0.13, 0), (0.1, 0.05, 0.06)))
    if extra == "siren":
        parts.append(mesh("SirenR", "Box", (0.95, 0.15, 0.15), (0.05, y0 + H + 0.13, 0), (0.06, 0.04, 0.05)))
        parts.append(mesh("SirenB", "Box", (0.15, 0.35, 0.95), (-0.05, y0 + H + 0.13, 0), (0.06, 0.04, 0.05)))
    for k, z in enumerate((L * 0.32, -L * 0.32)):
        for s, x in enumerate((W / 2, -W / 2)):
            parts.append(mesh(f"Wheel{k}{s}", "Cylinder", TYRE, (x, 0.07, z), (0.14, 0.04, 0.14), rot=(0, 0, 90)))
    parts.append(mesh("LampL", "Box", (1, 0.96, 0.7), (W * 0.32, y0 + H * 0.5, L / 2), (0.05, 0.03, 0.01)))
    parts.append(mesh("LampR", "Box", (1, 0.96, 0.7), (-W * 0.32, y0 + H * 0.5, L / 2), (0.05, 0.03, 0.01)))
    # The lanes start 0.45 up and the car is scaled 3.3: the model sinks to put its wheels on the road.
    return {"name": f"BuildRunCar{i}", "children": [group("Model", parts, pos=(0, -(0.45 - ROAD_TOP) / 3.3, 0))]}


def fly_bird():
    white, dark = (0.97, 0.97, 0.95), (0.30, 0.32, 0.36)
    return {"name": "FlyBird", "components": [{"type": "BirdControl"}], "children": [group("Model", [
        mesh("Body", "Sphere", white, (0, 0, 0), (0.35, 0.3, 0.8)),
        mesh("Head", "Sphere", white, (0, 0.1, 0.42), (0.26, 0.24, 0.26)),
        mesh("Beak", "Cone", (0.98, 0.66, 0.15), (0, 0.08, 0.6), (0.08, 0.16, 0.08), rot=(90, 0, 0)),
        group("WingL", [mesh("Feathers", "Box", white, (0.55, 0, 0), (1.1, 0.04, 0.42)),
                        mesh("Tip", "Box", dark, (1.05, 0, -0.04), (0.3, 0.045, 0.3))], pos=(0.12, 0.05, 0)),
        group("WingR", [mesh("Feathers", "Box", white, (-0.55, 0, 0), (1.1, 0.04, 0.42)),
                        mesh("Tip", "Box", dark, (-1.05, 0, -0.04), (0.3, 0.045, 0.3))], pos=(-0.12, 0.05, 0)),
        mesh("Tail", "Box", dark, (0, 0.02, -0.45), (0.22, 0.04, 0.2)),
    ])]}


# Clouds drift at the sides of the plots (west of the first avenue, over the water east of the third
# column) and further out, low enough to be seen from every distance the camera takes: (x, height, z, size).
CLOUDS = [(-8, 10, 26, 1.1), (-10, 12, 78, 1.3), (-14, 11, 124, 1.0), (60, 10, 4, 1.0), (61, 12, 50, 1.2),
          (62, 11, 100, 1.1), (28, 13, 138, 1.4), (-12, 12, -26, 1.2), (76, 12, -18, 1.3), (86, 13, 70, 1.5)]


def cloud(name, pos, size, rng):
    """A few flattened puffs round a big one; it bobs on its own."""
    white, belly = (0.99, 0.99, 1.0), (0.90, 0.93, 0.97)
    puffs = [mesh("Puff0", "Sphere", white, (0, 0, 0), (5.0, 2.6, 3.6), shadows=False),
             mesh("Belly", "Sphere", belly, (0, -0.55, 0), (6.4, 1.3, 3.8), shadows=False)]
    for i in range(1, 5):
        side = -1 if i % 2 else 1
        x = side * rng.uniform(1.8, 3.0)
        d = rng.uniform(2.4, 3.6)
        puffs.append(mesh(f"Puff{i}", "Sphere", white, (x, rng.uniform(-0.3, 0.5), rng.uniform(-0.8, 0.8)),
                          (d, d * 0.7, d * 0.85), shadows=False))
    node = group(name, [group("Model", puffs, scale=(size, size, size))], pos=pos)
    node["components"] = [{"type": "CloudControl"}]
    return node


def clouds():
    rng = random.Random(77)
    return [cloud(f"Cloud{i}", (x, y, z), k, rng) for i, (x, y, z, k) in enumerate(CLOUDS)]


def fireworks():
    colors = ["#ff5d8f", "#ffd23f", "#4dabf7", "#69db7c", "#b197fc"]
    shells = []
    for i, (x, z, t) in enumerate([(0, 0, 0.0), (-5, 3, 0.6), (5, -3, 1.2), (-3, -5, 1.8), (4, 5, 2.4)]):
        shells.append({"name": f"Shell{i}", "position": [x, 10 + (i % 3) * 2, z], "components": [
            {"type": "ParticleSystem", "fields": {
                "duration": 3.0, "loop": False, "playOnAwake": True, "startLifetime": 1.4, "startSpeed": 7,
                "speedRandomness": 0.4, "startSize": 0.5, "startColor": colors[i], "coneAngle": 180,
                "radius": 0.2, "gravity": [0, -4, 0], "rateOverTime": 0, "bursts": [{"time": t, "count": 90}],
                "space": "World", "maxParticles": 120, "additive": True, "seed": 31 + i,
                "sizeOverLife": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.3}]},
                "colorOverLife": {"keys": [{"time": 0, "color": "#ffffff"}, {"time": 0.3, "color": colors[i]},
                                           {"time": 1, "color": colors[i] + "00"}]}}}]})
    sparks = {"name": "Fountain", "rotation": [-90, 0, 0], "components": [
        {"type": "ParticleSystem", "fields": {
            "duration": 4.5, "loop": False, "playOnAwake": True, "startLifetime": 1.2, "startSpeed": 9,
            "speedRandomness": 0.3, "startSize": 0.3, "startColor": "#ffd23f", "coneAngle": 18, "radius": 0.8,
            "gravity": [0, -8, 0], "rateOverTime": 60, "space": "World", "maxParticles": 150, "seed": 29,
            "colorOverLife": {"keys": [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": "#ff922b00"}]}}}]}
    return {"name": "Build3DAreaFireEffectPre", "children": shells + [sparks]}


# ---------------------------------------------------------------- screens

INK = "#2b2d42"
NAVY = "#1d2433"
GOLD = "#ffb52e"
GREEN = "#2ec46d"
BLUE = "#4dabf7"
CARD = "#fffaf0"


def darker(color, k=0.72):
    h = color.lstrip("#")
    rgb = [round(int(h[i:i + 2], 16) * k) for i in (0, 2, 4)]
    return "#" + "".join(f"{v:02x}" for v in rgb) + h[6:]


def button(name, anchor, pos, size, color, radius, children, pivot=None):
    face = node("Face", [rect(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 3], sizeDelta=[0, -6]),
                         image(color, radius)])
    return node(name, [at(anchor, pos, size, pivot), image(darker(color), radius, ray=True), {"type": "Button"}],
                [face] + children)


def coin_icon(pos):
    return node("Coin", [at([0, 0.5], pos, [46, 46]), image(GOLD, 23)],
                [node("Inner", [at([0.5, 0.5], [0, 0], [28, 28]), image("#ffd86b", 14)])])


def main_panel():
    top = [0.5, 1]
    return {"name": "BuildMainPanel", "components": [fill(), {"type": "BuildMainPanel"}], "children": [
        button("ReturnBtn", [0, 1], [62, -60], [92, 92], "#ff922b", 46, [
            node("Glyph", [at([0.5, 0.5], [0, 10], [80, 44]), text("←", 40)]),
            node("Caption", [at([0.5, 0.5], [0, -26], [90, 26]), text("返回", 20)])]),
        node("NameBar", [at(top, [-95, -60], [220, 76]), image("#1d2433d0", 38)], [
            node("Pin", [at([0, 0.5], [32, 0], [28, 28]), image("#ff6b6b", 14)]),
            node("Name", [at([0.5, 0.5], [12, 0], [170, 60]), text("上海", 36)])]),
        button("CoinBtn", [1, 1], [-218, -60], [200, 64], "#1d2433", 32, [
            coin_icon([32, 0]),
            node("Nums", [at([0.5, 0.5], [0, 0], [110, 50]), text("0", 30)]),
            node("Plus", [at([1, 0.5], [-28, 0], [40, 40]), image(GREEN, 20)], [node("Label", [fill(), text("+", 34)])])]),
        button("ChangeBtn", [1, 1], [-62, -60], [92, 92], BLUE, 46, [
            node("Glyph", [at([0.5, 0.5], [0, 10], [80, 44]), text("◎", 36)]),
            node("Caption", [at([0.5, 0.5], [0, -26], [90, 26]), text("城市", 20)])], pivot=None),
    ]}


def select_panel():
    cards = []
    for k in range(7):
        name = CITIES[k + 1]["name"]
        accent = hexc(CITIES[k + 1]["accent"])
        col, row = k % 2, k // 2
        x = -150 + 300 * col if k < 6 else 0
        y = 330 - 200 * row
        cards.append(button(f"BtnScene{k + 1}", [0.5, 0.5], [x, y], [270, 170], accent, 28, [
            node("Skyline", [at([0.5, 0.5], [0, 22], [200, 70])], [
                node(f"Tower{i}", [at([0.5, 0], [-80 + i * 32, 0], [24, 30 + (i * 37 + k * 11) % 40],
                                      pivot=[0.5, 0]), image("#ffffffaa", 4)]) for i in range(6)]),
            node("Name", [at([0.5, 0.5], [0, -50], [240, 50]), text(name, 36)]),
            node("Index", [at([0, 1], [30, -26], [40, 40]), image("#00000033", 20)],
                 [node("Label", [fill(), text(str(k + 1), 24)])]),
        ]))
    return {"name": "BuildSelectPanel", "components": [fill(), {"type": "BuildSelectPanel"}], "children": [
        node("Dim", [fill(), image("#0b0f1acc", ray=True)]),
        node("Card", [at([0.5, 0.5], [0, 0], [660, 1000]), image(CARD, 36)], [
            node("Title", [at([0.5, 1], [0, -60], [400, 60]), text("选择城市", 44, INK)]),
            node("Cities", [at([0.5, 0.5], [0, -40], [640, 880])], cards),
        ]),
        button("ReturnBtn", [0.5, 0.5], [0, -560], [260, 90], "#ff6b6b", 45, [node("Label", [fill(), text("返回", 36)])]),
    ]}


def loading_panel():
    dots = [node(f"Dot{i}", [at([0.5, 0.5], [-60 + 60 * i, -80], [26, 26]), image([GOLD, GREEN, BLUE][i], 13)])
            for i in range(3)]
    skyline = [node(f"Tower{i}", [at([0.5, 0.5], [-210 + i * 60, 90], [44, 60 + (i * 53) % 120], pivot=[0.5, 0]),
                                  image(["#4dabf7", "#ff922b", "#69db7c", "#b197fc", "#ffd43b", "#ff6b6b", "#20c997",
                                         "#5c7cfa"][i], 8)]) for i in range(8)]
    return {"name": "BuildLoadingPanel", "components": [fill(), image("#fdfaf3", ray=True), {"type": "BuildLoadingPanel"}],
            "children": skyline + [node("Street", [at([0.5, 0.5], [0, 84], [520, 12]), image(NAVY, 6)]),
                                   node("Label", [at([0.5, 0.5], [0, 0], [500, 60]), text("城市建设中…", 40, INK)])] + dots}


def front_panel():
    return {"name": "BuildFrontPanel", "components": [
        fill(), {"type": "BuildFrontPanel", "fields": {"m_ObjBigWhite": "BigWhite", "mainImg": "Iris"}}], "children": [
        node("Iris", [at([0.5, 0.5], [0, 0], [2600, 2600]),
                      image("#fdfaf3", ray=True, sprite=f"Assets/{IRIS}")]),
        node("BigWhite", [fill(), image("#fdfaf3", ray=True)], [
            node("Label", [at([0.5, 0.5], [0, 0], [500, 60]), text("前往城市…", 40, INK)])]),
    ]}


def scissors():
    """db_scissors: drawn at a hundredth of its size, since the cutting scales it by 100 over the distance."""
    steel, edge, grip, ribbon = "#dfe6ee", "#aab4c0", "#ff6b6b", "#e03131"
    u = lambda *v: [round(x / 100, 3) for x in v]

    def blade(name, x, turn):
        return node(name, [at([0.5, 0.5], u(x, 40), u(26, 150), pivot=[0.5, 0.1]), image(steel, 0.1)],
                    [node("Edge", [at([0.5, 0.5], u(-6, 8), u(6, 120)), image(edge, 0.03)])], rotation=[0, 0, turn])

    def loop(name, x):
        return node(name, [at([0.5, 0.5], u(x, -22), u(54, 54)), image(grip, 0.27)],
                    [node("Hole", [at([0.5, 0.5], [0, 0], u(28, 28)), image("#fffaf0", 0.14)])])

    return {"name": "db_scissors", "layer": "UI", "components": [at([0, 0], [0, 0], u(200, 200))], "children": [
        # The ribbon runs through the open blades, already parted where they close.
        node("RibbonL", [at([0.5, 0.5], u(-84, 110), u(156, 26)), image(ribbon, 0.06)]),
        node("RibbonR", [at([0.5, 0.5], u(84, 110), u(156, 26)), image(ribbon, 0.06)]),
        blade("BladeA", 10, -18),
        blade("BladeB", -10, 18),
        node("Pivot", [at([0.5, 0.5], u(0, 50), u(20, 20)), image("#868e96", 0.1)]),
        loop("GripA", 38),
        loop("GripB", -38),
    ]}


# Balloons by footprint type: how many go up over a finished building of that footprint.
BALLOON_COUNTS = {1: 3, 2: 5, 3: 6, 4: 4}
BALLOON_COLORS = ["#ff6b6b", "#ffd43b", "#4dabf7", "#69db7c", "#f783ac", "#b197fc", "#ff922b"]


def balloon(i, n, lock):
    """One balloon on its string, tied at the bunch's knot and leaning out of the bunch; it sways about the knot."""
    color = BALLOON_COLORS[(i + 2 * lock) % len(BALLOON_COLORS)]
    lean = (i - (n - 1) / 2) * 13
    length = 150 + 40 * ((i * 5 + lock) % 3)
    body = [
        node("String", [at([0.5, 0], [0, length / 2], [3, length]), image("#f8f9fa")]),
        node("Knot", [at([0.5, 0], [0, length + 4], [16, 14]), image(darker(color), 5)], rotation=[0, 0, 45]),
        node("Body", [at([0.5, 0], [0, length + 72], [110, 132]), image(color, 55)]),
        node("Shine", [at([0.5, 0], [-26, length + 104], [22, 40]), image("#ffffff99", 11)], rotation=[0, 0, 20]),
    ]
    size = [120, length + 140]
    leaning = node("Lean", [at([0.5, 0], [0, 0], size, pivot=[0.5, 0])], body, rotation=[0, 0, round(lean, 3)])
    return node(f"Balloon{i}", [at([0.5, 0], [0, 0], size, pivot=[0.5, 0]), {"type": "Balloon"}], [leaning])


def balloons(lock):
    """Balloom2DEffect{type}: a bunch of balloons let go over a finished building; the control bursts them and
    nothing of the bunch is left."""
    n = BALLOON_COUNTS[lock]
    bunch = [balloon(i, n, lock) for i in range(n)]
    # The bunch is drawn from its outer balloons inwards, so the middle ones sit in front; the knot that
    # holds the strings goes with the front balloon.
    order = sorted(range(n), key=lambda i: -abs(i - (n - 1) / 2))
    bunch[order[-1]]["children"].append(node("Bunch", [at([0.5, 0], [0, 4], [18, 18]), image("#f8f9fa", 9)]))
    return {"name": f"Balloom2DEffect{lock}", "layer": "UI",
            "components": [at([0, 0], [0, 0], [160 + 60 * n, 420], pivot=[0.5, 0]), {"type": "BalloonControl"}],
            "children": [bunch[i] for i in order]}


def iris_png(path, size=256, hole=0.06):
    """White with a round hole in the middle: scaled up it uncovers the screen, scaled down it covers it."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            d = math.hypot((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5)
            a = max(0.0, min(1.0, (d - hole) * size))
            rows += bytes([253, 250, 243, round(255 * a)])

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    written.append((path, data))


# ---------------------------------------------------------------- the scene

def scene():
    layer = lambda name: {"name": name, "layer": "UI", "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])]}
    return {"kind": "scene", "objects": [
        {"name": "App", "components": [{"type": "BuildApp"}], "children": [
            {"name": "3D", "children": [
                {"name": "Place"},
                {"name": "Focus", "position": list(FOCUS)},
                {"name": "LB", "position": list(LB)},
                {"name": "RT", "position": list(RT)},
                {"name": "Clouds", "children": clouds()},
                {"name": "Main Camera", "tag": "MainCamera", "position": [22, 32, -5], "rotation": CAMERA_ROT,
                 "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 500,
                                                              "background": "#a9dcf5", "depth": 0}}]},
                {"name": "Directional Light", "rotation": [50, -30, 0], "components": [
                    {"type": "Light", "fields": {"color": "#fff6e6", "intensity": 1.0, "shadows": "Soft",
                                                 "shadowStrength": 0.5, "shadowDistance": 110, "ambient": "#8a94a6"}}]},
            ]},
            {"name": "2D", "layer": "UI", "children": [
                {"name": "UICamera", "components": [{"type": "Camera", "fields": {
                    "orthographic": True, "depth": 1, "clearsColor": False, "cullingMask": ["UI"]}}]},
                {"name": "UICanvas", "layer": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
                 "children": [layer("Deep"), layer("Main"), layer("Panel"), layer("Pop"),
                              {"template": TOAST, "name": "Toast"}]},
            ]},
        ]},
        {"name": "CityInput", "components": [{"type": "MyController", "fields": {
            "m_rtFocus": "App/3D/Focus", "m_rtLB": "App/3D/LB", "m_rtRT": "App/3D/RT", "m_FocusDistance": 40}}]},
    ]}


def guide_panel():
    shade = "#05070dbb"
    pieces = [node(n, [at([0.5, 0.5], [0, 0], [10, 10]), image(shade, ray=True)]) for n in ("Top", "Bottom", "Left", "Right")]
    skin, nail = "#ffd8b1", "#fff4e6"

    def hand(name, dy, active):
        return node(name, [at([0.5, 0.5], [0, dy], [90, 120]), image("#ffffff00")], [
            node("Finger", [at([0.5, 1], [-14, -8], [26, 70], pivot=[0.5, 1]), image(skin, 13)],
                 [node("Nail", [at([0.5, 1], [0, -6], [16, 16]), image(nail, 8)])]),
            node("Palm", [at([0.5, 0], [6, 6], [70, 66], pivot=[0.5, 0]), image(skin, 24)]),
            node("Cuff", [at([0.5, 0], [6, -4], [74, 18], pivot=[0.5, 0]), image(BLUE, 6)]),
        ], active=active)

    close = button("CloseBtn", [0.5, 0.5], [0, -520], [240, 80], GREEN, 40, [node("Label", [fill(), text("好的", 36)])])
    close["active"] = False
    return {"name": "GuidePanel", "components": [fill(), {"type": "GuidePanel", "fields": {
        "introduceObj": "Introduce", "introduceText": "Introduce/Text", "clickTra": "ClickTra", "fingerTra": "Finger",
        "closeBtn": "CloseBtn", "shadeTop": "Shade/Top", "shadeBottom": "Shade/Bottom", "shadeLeft": "Shade/Left",
        "shadeRight": "Shade/Right"}}], "children": [
        node("Shade", [fill()], pieces),
        node("ClickTra", [at([0.5, 0.5], [30, 50], [105, 105]), {"type": "EmptyGraphic", "fields": {"raycastTarget": True}},
                          {"type": "PenetrateMask"}]),
        node("Introduce", [at([0.5, 0.5], [0, 360], [620, 240]), image(CARD, 32), {"type": "IgnoreEventRaycast"}], [
            node("Mayor", [at([0, 1], [70, -20], [90, 90]), image(GOLD, 45)],
                 [node("Label", [fill(), text("★", 48)])]),
            node("Text", [at([0.5, 0.5], [30, -10], [520, 200]), text("", 45, INK)])]),
        node("Finger", [at([0.5, 0.5], [58, 10], [90, 120], pivot=[0.3, 1]), {"type": "IgnoreEventRaycast"},
                        {"type": "FingerControl", "fields": {"Stay": "Finger/Stay", "Point": "Finger/Point"}}],
             [hand("Stay", 0, True), hand("Point", -12, False)]),
        close,
    ]}


# ---------------------------------------------------------------- output

def outputs():
    jobs = []
    for n in CITIES:
        jobs.append((f"{BUILD}/City{n}/BuildInScene{n}.json", lambda n=n: template(f"{BUILD}/City{n}/BuildInScene{n}.json", ground(n), True)))
        jobs.append((f"{BUILD}/City{n}/CitySceneEnv{n}.json", lambda n=n: template(f"{BUILD}/City{n}/CitySceneEnv{n}.json", environment(n), True)))
    for i in range(len(CAR_STYLES)):
        jobs.append((f"BuildRunCar{i}", lambda i=i: template(f"{BUILD}/BuildRunCar{i}.json", run_car(i))))
    jobs.append(("FlyBird", lambda: template(f"{BUILD}/FlyBird.json", fly_bird())))
    jobs.append(("Build3DAreaFireEffectPre", lambda: template(f"{BUILD}/Build3DAreaFireEffectPre.json", fireworks())))
    jobs.append(("db_scissors", lambda: template(f"{BUILD}/db_scissors.json", scissors())))
    for lock in BALLOON_COUNTS:
        jobs.append((f"Balloom2DEffect{lock}", lambda lock=lock: template(f"{UI}/Balloom2DEffect{lock}.json", balloons(lock))))
    jobs.append(("BuildMainPanel", lambda: template(f"{UI}/BuildMainPanel.json", main_panel())))
    jobs.append(("BuildSelectPanel", lambda: template(f"{UI}/BuildSelectPanel.json", select_panel())))
    jobs.append(("BuildLoadingPanel", lambda: template(f"{UI}/BuildLoadingPanel.json", loading_panel())))
    jobs.append(("GuidePanel", lambda: template(f"{UI}/GuidePanel.json", guide_panel())))
    jobs.append(("BuildFrontPanel", lambda: (template(f"{UI}/BuildFrontPanel.json", front_panel()), iris_png(IRIS))))
    jobs.append(("BuildScene", lambda: write(SCENE, scene())))
    return jobs


def main():
    check = "--check" in sys.argv[1:]
    jobs = outputs()
    for i, (label, job) in enumerate(jobs, start=1):
        print(f"[{i}/{len(jobs)}] {label}", file=sys.stderr)
        job()
    stale = []
    for rel, data in written:
        full = os.path.join(ROOT, rel)
        if check:
            try:
                with open(full, "rb") as f:
                    if f.read() != data:
                        stale.append(rel)
            except FileNotFoundError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    if check:
        for rel in stale:
            print(f"stale: {rel}")
        sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
