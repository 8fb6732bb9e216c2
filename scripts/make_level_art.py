#!/usr/bin/env python3
"""Writes the puzzle level's 3D templates (cars and their skins, walls, obstacles, bay marks, the gate,
pedestrians, the three terrain sets, snow) and the puzzle scene, all built from primitives.

    python3 scripts/make_level_art.py            # rewrite under assets/
    python3 scripts/make_level_art.py --check    # exit 1 when a file differs from what would be written

The camera table inside the scene is kept as it stands; quillon-camtable rewrites it.
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
PREFABS = "Quillon/GameRes/Prefabs"
MATERIALS = "Quillon/GameRes/Materials"
SCENE = "Quillon/Scenes/MainScene.json"
UI_ART = "Assets/Quillon/GameRes/NormaleRes/UI/"

# Car sizes, in cells. Models sit just inside the bounce distances (a bounced car ends against what it hit);
# trigger boxes are shorter still, so a car always touches before it reaches its stop distance.
CAR_LEN = {"Big": 4.9, "Mid": 3.8, "Small": 2.7}
CAR_TRIGGER_LEN = {"Big": 4.4, "Mid": 3.4, "Small": 2.4}
CAR_WIDTH = 1.5
CAR_TRIGGER_WIDTH = 1.4
WALL_THICK = 0.6
OBSTACLE_BOX = 0.8
SENSOR = 0.3
ROAD_WIDTH = 2.4
# Columns from the lot's left column to the right road in the shipped levels' frame.
TOP_ROAD_LEN = 22

written = []


def key(rel):
    return "Assets/" + rel


def hexc(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c * 255)))) for c in rgb)


def shade(rgb, f):
    return tuple(min(1.0, c * f) for c in rgb)


def mesh(name, prim, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, shadows=True, lit=True):
    node = {"name": name, "position": list(pos), "scale": list(scale),
            "components": [{"type": "MeshFilter", "fields": {"mesh": prim}},
                           {"type": "MeshRenderer", "fields": {"color": hexc(color)}}]}
    if rot:
        node["rotation"] = list(rot)
    if not shadows:
        node["components"][1]["fields"]["castShadows"] = False
    if not lit:
        # Lamps glow: they throw no shadow and take none.
        node["components"][1]["fields"]["castShadows"] = False
        node["components"][1]["fields"]["receiveShadows"] = False
    return node


def group(name, children, pos=(0, 0, 0), rot=None, scale=None):
    node = {"name": name, "position": list(pos), "children": children}
    if rot:
        node["rotation"] = list(rot)
    if scale:
        node["scale"] = list(scale)
    return node


def template(rel, root, compact=False):
    doc = {"kind": "template"}
    doc.update(root)
    write(rel, doc, compact)


def write(rel, doc, compact=False):
    # The scenery pieces are large and only ever written by this script: they go without spacing.
    if compact:
        text = json.dumps(doc, ensure_ascii=False, separators=(",", ":")) + "\n"
    else:
        text = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    written.append((rel, text))


def collider(size, center=(0, 0.5, 0), trigger=True):
    return {"type": "Collider", "fields": {"size": list(size), "center": list(center), "isTrigger": trigger}}


# ---------------------------------------------------------------- car skins

# Each skin: body style and seven paint colours.
SKINS = [
    # name, cabin (length share, height, rear shift), extras, paints
    ("sedan", (0.48, 0.42, 0.08), [], [(0.90, 0.20, 0.20), (0.20, 0.45, 0.90), (0.98, 0.80, 0.15), (0.25, 0.75, 0.35),
                                        (0.98, 0.55, 0.15), (0.60, 0.35, 0.85), (0.95, 0.95, 0.95)]),
    ("taxi", (0.50, 0.44, 0.05), ["sign"], [(0.98, 0.78, 0.10), (0.30, 0.75, 0.95), (0.95, 0.35, 0.45), (0.40, 0.85, 0.45),
                                            (0.98, 0.60, 0.25), (0.85, 0.50, 0.95), (0.30, 0.30, 0.35)]),
    ("sport", (0.36, 0.32, 0.12), ["spoiler"], [(0.85, 0.10, 0.10), (0.10, 0.30, 0.75), (0.95, 0.90, 0.20), (0.10, 0.65, 0.30),
                                                (1.00, 0.45, 0.05), (0.45, 0.20, 0.70), (0.15, 0.15, 0.18)]),
    ("van", (0.80, 0.62, -0.02), [], [(0.95, 0.95, 0.92), (0.45, 0.65, 0.95), (0.95, 0.85, 0.40), (0.55, 0.85, 0.55),
                                      (0.98, 0.65, 0.40), (0.80, 0.60, 0.90), (0.95, 0.45, 0.45)]),
    ("pickup", (0.34, 0.46, -0.18), ["bed"], [(0.75, 0.20, 0.15), (0.20, 0.35, 0.55), (0.85, 0.70, 0.30), (0.30, 0.55, 0.30),
                                              (0.90, 0.50, 0.20), (0.50, 0.40, 0.65), (0.80, 0.80, 0.82)]),
    ("police", (0.48, 0.42, 0.06), ["lightbar"], [(0.95, 0.95, 0.98), (0.15, 0.20, 0.45), (0.90, 0.90, 0.30), (0.20, 0.60, 0.55),
                                                  (0.95, 0.50, 0.30), (0.55, 0.30, 0.75), (0.20, 0.20, 0.22)]),
    ("jeep", (0.55, 0.50, 0.10), ["rack"], [(0.45, 0.55, 0.30), (0.65, 0.50, 0.30), (0.85, 0.30, 0.25), (0.30, 0.45, 0.65),
                                            (0.90, 0.75, 0.35), (0.35, 0.35, 0.38), (0.90, 0.88, 0.80)]),
    ("bubble", (0.56, 0.40, 0.00), ["round"], [(1.00, 0.55, 0.65), (0.55, 0.85, 0.95), (1.00, 0.90, 0.45), (0.65, 0.95, 0.60),
                                               (1.00, 0.70, 0.45), (0.80, 0.65, 1.00), (1.00, 1.00, 1.00)]),
    ("racer", (0.30, 0.30, 0.15), ["stripe", "spoiler"], [(0.10, 0.45, 0.90), (0.90, 0.15, 0.20), (0.98, 0.75, 0.05),
                                                          (0.05, 0.70, 0.55), (0.98, 0.40, 0.10), (0.60, 0.15, 0.80),
                                                          (0.92, 0.92, 0.92)]),
    ("truck", (0.26, 0.62, -0.36), ["box"], [(0.90, 0.30, 0.20), (0.25, 0.50, 0.85), (0.95, 0.80, 0.20), (0.30, 0.70, 0.40),
                                             (0.95, 0.55, 0.20), (0.55, 0.40, 0.80), (0.85, 0.85, 0.88)]),
]
GLASS = (0.55, 0.78, 0.92)
DARK_GLASS = (0.12, 0.20, 0.30)
ROOF = (0.96, 0.96, 0.94)
TYRE = (0.12, 0.12, 0.14)
HUB = (0.75, 0.75, 0.78)
HEAD = (1.0, 0.95, 0.70)
# Warm enough to show on a white body.
HEAD_TOP = (1.0, 0.84, 0.30)
TAIL = (0.90, 0.10, 0.10)
TRIM = (0.30, 0.30, 0.32)
MARK = (0.10, 0.10, 0.12)

# The lot and the walls are dark and every paint light enough to stand 3:1 above both (the usual contrast
# floor for graphics), so a car reads as a shape of its own on every terrain. A paint short of the floor is
# brightened in linear light, first by scaling (keeps its hue and saturation), then toward white.
PAINT_FLOOR = 0.26


def linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def encoded(c):
    return c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def luminance(rgb):
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def readable(rgb, floor=PAINT_FLOOR):
    lin = [linear(c) for c in rgb]
    lum = luminance(rgb)
    if lum >= floor:
        return rgb
    k = min(floor / max(lum, 1e-6), 1 / max(lin))
    lin = [c * k for c in lin]
    lum = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    if lum < floor:
        t = (floor - lum) / (1 - lum)
        lin = [c + t * (1 - c) for c in lin]
    # A hair above the floor so rounding to 8 bits cannot drop it below.
    return tuple(min(1.0, encoded(c) * 1.004 + 0.002) for c in lin)


# Colour-blind safe paints (after Okabe and Ito, without their black and dark blue, which no dark lot can
# carry), in the same slots as the skins' own: red, blue, yellow, green, orange, purple, white.
SAFE_PAINTS = [(0.84, 0.37, 0.00), (0.34, 0.71, 0.91), (0.94, 0.89, 0.26), (0.00, 0.62, 0.45),
               (0.90, 0.62, 0.00), (0.80, 0.47, 0.65), (0.92, 0.92, 0.92)]


def mark(index, centre, size):
    """Roof mark of paint slot `index`, a dark sign on the light roof so a car is told apart by shape as
    well as colour: stripe, dot, chevron (pointing forward), plus, twin bars, ring, cross."""
    x, y, z = centre
    s = size
    t = 0.02

    def bar(name, dx, dz, length, width, turn=0):
        return mesh(name, "Box", MARK, (x + dx, y + t / 2, z + dz), (length, t, width),
                    rot=(0, turn, 0) if turn else None, shadows=False)

    if index == 0:
        parts = [bar("Stripe", 0, 0, s, s * 0.24)]
    elif index == 1:
        parts = [mesh("Dot", "Cylinder", MARK, (x, y + t / 2, z), (s * 0.55, t, s * 0.55), shadows=False)]
    elif index == 2:
        # The point leads: forward is -x.
        arm = math.hypot(s * 0.45, s * 0.36)
        angle = math.degrees(math.atan2(s * 0.36, s * 0.45))
        parts = [bar("ChevronA", s * 0.02, s * 0.18, arm, s * 0.18, -angle),
                 bar("ChevronB", s * 0.02, -s * 0.18, arm, s * 0.18, angle)]
    elif index == 3:
        parts = [bar("PlusA", 0, 0, s * 0.85, s * 0.2), bar("PlusB", 0, 0, s * 0.2, s * 0.85)]
    elif index == 4:
        parts = [bar("BarA", -s * 0.2, 0, s * 0.18, s * 0.85), bar("BarB", s * 0.2, 0, s * 0.18, s * 0.85)]
    elif index == 5:
        e, w = s * 0.36, s * 0.16
        parts = [bar("RingF", -e, 0, w, 2 * e + w), bar("RingB", e, 0, w, 2 * e + w),
                 bar("RingL", 0, e, 2 * e - w, w), bar("RingR", 0, -e, 2 * e - w, w)]
    else:
        parts = [bar("CrossA", 0, 0, s * 0.95, s * 0.19, 45), bar("CrossB", 0, 0, s * 0.95, s * 0.19, -45)]
    node = group("Mark%d" % index, parts)
    # The level shows the one that goes with the car's paint.
    node["active"] = False
    return node


def car_model(skin_index, size):
    style, (cab_len, cab_h, cab_shift), extras, paints = SKINS[skin_index]
    paints = [readable(c) for c in paints]
    n = skin_index + 1
    L = CAR_LEN[size]
    W = CAR_WIDTH
    base = paints[0]
    body_h = 0.5
    body_y = 0.28 + body_h / 2
    children = []
    # The first child takes the paint the level picks.
    if "round" in extras:
        children.append(mesh("Body", "Capsule", base, (0, body_y + 0.05, 0), (L, body_h + 0.25, W), rot=(0, 0, 90)))
        children[-1]["scale"] = [body_h + 0.25, L, W]
    else:
        children.append(mesh("Body", "Box", base, (0, body_y, 0), (L, body_h, W)))
    top = 0.28 + body_h
    cl = L * cab_len
    cx = L * cab_shift
    # Seen from above the front shows first: a wide dark windscreen ahead of the roof, a narrow rear
    # window behind it, headlights on the nose and red lamps on the tail. Forward is -x.
    cab_front = cx - cl / 2
    cab_back = cx + cl / 2
    screen = min(cl * 0.28, 0.75)
    rear = min(cl * 0.1, 0.25)
    children.append(mesh("Cabin", "Box", shade(GLASS, 0.95), (cx, top + cab_h / 2, 0), (cl, cab_h, W * 0.86)))
    children.append(mesh("Windscreen", "Box", DARK_GLASS, (cab_front + screen / 2, top + cab_h + 0.015, 0),
                         (screen, 0.04, W * 0.84), shadows=False))
    children.append(mesh("RearWindow", "Box", DARK_GLASS, (cab_back - rear / 2, top + cab_h + 0.015, 0),
                         (rear, 0.04, W * 0.72), shadows=False))
    roof_front = cab_front + screen + 0.02
    roof_back = cab_back - rear - 0.02
    roof_y = top + cab_h + 0.08
    children.append(mesh("Roof", "Box", ROOF, ((roof_front + roof_back) / 2, top + cab_h + 0.04, 0),
                         (roof_back - roof_front, 0.08, W * 0.82)))
    # Where the mark goes: the roof, or the part of it the roof's own gear leaves free.
    spot_front, spot_back, spot_y, spot_w = roof_front, roof_back, roof_y, W * 0.82
    wx = L / 2 - 0.55 if L > 3 else L / 2 - 0.45
    for i, (x, z) in enumerate([(-wx, W / 2 - 0.12), (-wx, -W / 2 + 0.12), (wx, W / 2 - 0.12), (wx, -W / 2 + 0.12)]):
        children.append(mesh("Wheel%d" % i, "Cylinder", TYRE, (x, 0.3, z), (0.56, 0.22, 0.56), rot=(90, 0, 0)))
        children.append(mesh("Hub%d" % i, "Cylinder", HUB, (x, 0.3, z + (0.02 if z > 0 else -0.02)), (0.26, 0.2, 0.26),
                             rot=(90, 0, 0), shadows=False))
    lamp_y = top + 0.2 if "round" in extras else top + 0.015
    lamp_in = 0.32 if "round" in extras else 0.0
    for side in (1, -1):
        z = side * (W / 2 - 0.28)
        children.append(mesh("Head%d" % (side > 0), "Box", HEAD, (-L / 2 - 0.01, body_y + 0.08, side * (W / 2 - 0.25)),
                             (0.06, 0.14, 0.28), shadows=False, lit=False))
        children.append(mesh("Tail%d" % (side > 0), "Box", TAIL, (L / 2 + 0.01, body_y + 0.08, side * (W / 2 - 0.25)),
                             (0.06, 0.14, 0.28), shadows=False, lit=False))
        children.append(mesh("HeadTop%d" % (side > 0), "Box", HEAD_TOP, (-L / 2 + 0.13 + lamp_in, lamp_y, z),
                             (0.22, 0.04, 0.38), shadows=False, lit=False))
        if "box" not in extras:
            children.append(mesh("TailTop%d" % (side > 0), "Box", TAIL, (L / 2 - 0.09 - lamp_in, lamp_y, z),
                                 (0.16, 0.04, 0.34), shadows=False, lit=False))
    children.append(mesh("Bumper", "Box", (0.25, 0.25, 0.28), (-L / 2, 0.36, 0), (0.1, 0.14, W * 0.96)))
    if "sign" in extras:
        children.append(mesh("Sign", "Box", (1.0, 1.0, 0.9), (roof_front + 0.14, roof_y + 0.09, 0), (0.22, 0.18, 0.55)))
        spot_front = roof_front + 0.28
    if "spoiler" in extras:
        children.append(mesh("Spoiler", "Box", (0.15, 0.15, 0.18), (L / 2 - 0.2, top + 0.22, 0), (0.22, 0.06, W * 0.95)))
    if "lightbar" in extras:
        bx = roof_front + 0.15
        children.append(mesh("BarRed", "Box", (0.95, 0.1, 0.1), (bx, roof_y + 0.06, 0.25), (0.25, 0.12, 0.45), lit=False))
        children.append(mesh("BarBlue", "Box", (0.1, 0.3, 0.95), (bx, roof_y + 0.06, -0.25), (0.25, 0.12, 0.45), lit=False))
        children.append(mesh("Door", "Box", (0.12, 0.14, 0.3), (cx, body_y, 0), (cl * 0.8, body_h * 0.5, W + 0.02)))
        spot_front = roof_front + 0.3
    if "rack" in extras:
        # Two rails along the roof's sides, leaving its middle for the mark.
        for zr in (W * 0.36, -W * 0.36):
            children.append(mesh("Rack", "Box", (0.2, 0.2, 0.22), ((roof_front + roof_back) / 2, roof_y + 0.05, zr),
                                 (roof_back - roof_front, 0.1, 0.1)))
        spot_w = W * 0.56
        children.append(mesh("Spare", "Cylinder", TYRE, (L / 2 + 0.08, body_y + 0.1, 0), (0.5, 0.15, 0.5), rot=(0, 0, 90)))
    if "stripe" in extras:
        children.append(mesh("Stripe", "Box", (0.98, 0.98, 0.98), (0, top + 0.005, 0), (L * 1.001, 0.02, 0.3), shadows=False))
    if "bed" in extras:
        bx = L * 0.22
        children.append(mesh("BedFloor", "Box", shade(TRIM, 0.7), (bx, top + 0.02, 0), (L * 0.42, 0.04, W * 0.9)))
        for z in (W / 2 - 0.06, -W / 2 + 0.06):
            children.append(mesh("BedSide", "Box", TRIM, (bx, top + 0.14, z), (L * 0.42, 0.22, 0.08)))
    if "box" in extras:
        bl = L * 0.62
        children.append(mesh("Cargo", "Box", (0.93, 0.93, 0.90), (L * 0.17, top + 0.42, 0), (bl, 0.84, W * 0.96)))
        children.append(mesh("CargoBand", "Box", TRIM, (L * 0.17, top + 0.2, 0), (bl * 1.01, 0.12, W * 0.97)))
        spot_front, spot_back, spot_y, spot_w = L * 0.17 - bl / 2 + 0.1, L * 0.17 + bl / 2 - 0.1, top + 0.84, W * 0.9
    size_mark = min(spot_back - spot_front, spot_w) * 0.85
    spot = ((spot_front + spot_back) / 2, spot_y, 0)
    children.append(group("Marks", [mark(i, spot, size_mark) for i in range(len(paints))]))
    root = {"name": "Pack%sCar%d" % (size, n), "children": children}
    template("%s/CarSkin/Pack%sCar%d.json" % (PREFABS, size, n), root)
    return paints


def car_materials(skin_index, paints):
    n = skin_index + 1
    for i, c in enumerate(paints):
        write("%s/Car/Car%d_%d.json" % (MATERIALS, n, i), {"kind": "material", "color": hexc(c)})


def safe_materials():
    for i, c in enumerate(SAFE_PAINTS):
        write("%s/Car/CarSafe_%d.json" % (MATERIALS, i), {"kind": "material", "color": hexc(readable(c))})


# ---------------------------------------------------------------- car templates

def car_template(size, vertical):
    name = ("Down" if vertical else "Right") + size + "CarPack"
    L = CAR_LEN[size]
    T = CAR_TRIGGER_LEN[size]
    body_name = size + "Car"
    sensor_c = collider((SENSOR, SENSOR, SENSOR), (0, 0, 0))
    body = {
        "name": body_name, "tag": "Car", "layer": "Car",
        "components": [
            {"type": "Car", "fields": {"canMove": "Vertical" if vertical else "Horizontal", "carScale": size}},
            {"type": "Rigidbody", "fields": {}},
            collider((T, 1.0, CAR_TRIGGER_WIDTH), (0, 0.6, 0)),
        ],
        "children": [
            {"name": "RealCar"},
            {"name": "ParticlePar", "position": [L / 2, 0.35, 0]},
            {"name": "FrontCenter", "position": [-L / 2, 0, 0]},
            {"name": "AfterCenter", "position": [L / 2, 0, 0]},
            {"name": "FrontCheck", "tag": "Player", "layer": "CarSensor", "position": [-L / 2, 0.5, 0],
             "components": [sensor_c, {"type": "CarCheck", "fields": {"part": "Head", "baseCar": body_name}}]},
            {"name": "AfterCheck", "tag": "Player", "layer": "CarSensor", "position": [L / 2, 0.5, 0],
             "components": [sensor_c, {"type": "CarCheck", "fields": {"part": "Tail", "baseCar": body_name}}]},
            {"name": "SmokeHead", "position": [-L / 2, 0.35, 0],
             "components": [{"type": "SmokeControl", "fields": {"head": True}}]},
            {"name": "SmokeTail", "position": [L / 2, 0.35, 0],
             "components": [{"type": "SmokeControl", "fields": {"head": False}}]},
        ],
    }
    if vertical:
        # The car's length axis is its local x; turned a quarter about y it lies along z.
        body["rotation"] = [0, 90, 0]
    template("%s/Car/%s.json" % (PREFABS, name), {"name": name, "children": [body]})


# ---------------------------------------------------------------- lot pieces

# Dark like the lot, told from it by a warmer hue, their height and their shadows; no light or yellow
# part for a light car to vanish against.
WALL = (0.27, 0.24, 0.22)
WALL_CAP = (0.22, 0.20, 0.19)


def walls():
    for name, rot in (("HorWall", None), ("VerWall", (0, 90, 0))):
        root = {"name": name, "layer": "Hinder",
                "components": [collider((1.0, 1.0, WALL_THICK), (0, 0.5, 0), trigger=False)],
                "children": [mesh("Block", "Box", WALL, (0, 0.33, 0), (1.0, 0.66, WALL_THICK)),
                             mesh("Cap", "Box", WALL_CAP, (0, 0.69, 0), (1.0, 0.06, WALL_THICK + 0.02))]}
        if rot:
            root["rotation"] = list(rot)
        template("%s/Level/%s.json" % (PREFABS, name), root)


def obstacles():
    o = OBSTACLE_BOX
    col = collider((o, 1.0, o), (0, 0.5, 0), trigger=False)
    cone = [mesh("Base", "Box", (0.15, 0.15, 0.16), (0, 0.04, 0), (o, 0.08, o)),
            mesh("Cone", "Cone", (1.0, 0.45, 0.08), (0, 0.5, 0), (o * 0.8, 0.84, o * 0.8)),
            mesh("Band", "Cylinder", (0.98, 0.98, 0.98), (0, 0.5, 0), (o * 0.48, 0.12, o * 0.48))]
    barrel = [mesh("Drum", "Cylinder", (0.15, 0.45, 0.85), (0, 0.42, 0), (o * 0.9, 0.84, o * 0.9)),
              mesh("Ring1", "Cylinder", (0.95, 0.95, 0.95), (0, 0.26, 0), (o * 0.93, 0.07, o * 0.93)),
              mesh("Ring2", "Cylinder", (0.95, 0.95, 0.95), (0, 0.6, 0), (o * 0.93, 0.07, o * 0.93)),
              mesh("Lid", "Cylinder", (0.1, 0.3, 0.6), (0, 0.85, 0), (o * 0.8, 0.03, o * 0.8))]
    crate = [mesh("Crate", "Box", (0.72, 0.52, 0.30), (0, 0.38, 0), (o, 0.76, o)),
             mesh("SlatA", "Box", (0.55, 0.38, 0.20), (0, 0.38, 0), (o * 1.02, 0.1, o * 1.02)),
             mesh("SlatB", "Box", (0.55, 0.38, 0.20), (0, 0.38, 0), (0.1, 0.78, o * 1.02)),
             mesh("Lid", "Box", (0.62, 0.44, 0.24), (0, 0.77, 0), (o * 0.9, 0.03, o * 0.9))]
    for i, parts in enumerate((cone, barrel, crate), start=1):
        template("%s/Level/PackObstacle%d.json" % (PREFABS, i),
                 {"name": "PackObstacle%d" % i, "layer": "Hinder", "components": [col], "children": parts})


def park_space():
    white = (0.97, 0.97, 0.97)
    y = 0.16
    lines = [mesh("LineL", "Box", white, (-0.2, y, -1.0), (0.1, 0.01, 2.0), shadows=False),
             mesh("LineR", "Box", white, (1.7, y, -1.0), (0.1, 0.01, 2.0), shadows=False),
             mesh("LineEnd", "Box", white, (0.75, y, 0.0), (2.0, 0.01, 0.1), shadows=False)]
    template("%s/Level/PackParkSpace.json" % PREFABS, {"name": "PackParkSpace", "children": lines})


def gate():
    red = (0.90, 0.15, 0.12)
    white = (0.98, 0.98, 0.98)
    arm_len = 3.6
    seg = arm_len / 6
    # The arm's origin lies 1.8 from the hinge, so lifting it by a quarter turn raises it to about 1.8.
    arm_parts = [mesh("Seg%d" % i, "Box", red if i % 2 == 0 else white, (-arm_len / 2 + seg * (i + 0.5), 0, 0),
                      (seg, 0.12, 0.12)) for i in range(6)]
    arm = group("杆子", arm_parts, pos=(arm_len / 2, 0, 0))
    post = group("机器", [
        mesh("Post", "Box", (0.95, 0.80, 0.15), (0, -0.5, 0), (0.3, 1.0, 0.3)),
        mesh("Housing", "Box", (0.25, 0.3, 0.38), (0, -0.3, 0), (0.55, 0.6, 0.55)),
        mesh("Lamp", "Sphere", (1.0, 0.3, 0.2), (0, 0.08, 0), (0.18, 0.18, 0.18), lit=False),
        arm], pos=(0, 1.0, 0))
    foot = mesh("Foot", "Box", (0.55, 0.55, 0.58), (0, 0.04, 0), (0.8, 0.08, 0.8))
    template("%s/Level/ControlPole.json" % PREFABS, {
        "name": "ControlPole",
        "components": [{"type": "ControlPole", "fields": {"basePoint": "机器", "poleTra": "机器/杆子"}}],
        "children": [post, foot]})


# ---------------------------------------------------------------- pedestrians

# Seen from the high camera a pedestrian is mostly head and shoulders: the figure is drawn half again as
# large as its collider suggests, with a big head, a bright shirt and light trousers and shoes, and hair that
# is dark only under a hat, so it reads as a person against the dark lots. Only the look grows; the collider and the walk stay as they are.
PERSON_SCALE = 1.45
SHOES = (0.95, 0.95, 0.93)

PEOPLE = [
    # shirt, trousers, skin, hair, hat
    ((0.95, 0.22, 0.20), (0.45, 0.60, 0.88), (0.98, 0.82, 0.68), (0.62, 0.32, 0.12), None),
    ((0.25, 0.65, 1.00), (0.82, 0.72, 0.50), (0.90, 0.72, 0.56), (0.10, 0.08, 0.06), (0.98, 0.82, 0.10)),
    ((1.00, 0.80, 0.10), (0.95, 0.95, 0.95), (0.76, 0.55, 0.40), (0.55, 0.30, 0.14), None),
    ((0.20, 0.80, 0.35), (0.76, 0.76, 0.80), (0.98, 0.85, 0.72), (0.80, 0.50, 0.15), (0.95, 0.25, 0.25)),
    ((0.74, 0.42, 0.98), (0.50, 0.64, 0.90), (0.60, 0.42, 0.30), (0.92, 0.78, 0.40), None),
    ((0.97, 0.97, 0.97), (0.88, 0.28, 0.28), (0.95, 0.78, 0.62), (0.55, 0.35, 0.15), (0.95, 0.25, 0.25)),
    ((1.00, 0.55, 0.10), (0.60, 0.80, 0.58), (0.85, 0.66, 0.50), (0.25, 0.15, 0.10), (0.30, 0.60, 1.00)),
    ((0.20, 0.85, 0.90), (0.95, 0.85, 0.60), (0.98, 0.86, 0.74), (0.95, 0.80, 0.40), None),
    ((1.00, 0.50, 0.72), (0.95, 0.95, 0.95), (0.70, 0.50, 0.36), (0.08, 0.05, 0.04), (0.98, 0.98, 0.98)),
    ((0.68, 0.92, 0.18), (0.70, 0.70, 0.74), (0.92, 0.75, 0.60), (0.70, 0.70, 0.72), (0.85, 0.15, 0.15)),
]


def person_model(shirt, legs, skin, hair, hat):
    """One pedestrian facing +x: shoes, legs, a broad torso, sleeves with hands, a big head with hair at the
    back so the face shows towards the camera."""
    parts = [mesh("ShoeL", "Box", SHOES, (0.04, 0.04, 0.1), (0.24, 0.08, 0.15)),
             mesh("ShoeR", "Box", SHOES, (0.04, 0.04, -0.1), (0.24, 0.08, 0.15)),
             mesh("LegL", "Box", legs, (0, 0.28, 0.1), (0.17, 0.44, 0.16)),
             mesh("LegR", "Box", legs, (0, 0.28, -0.1), (0.17, 0.44, 0.16)),
             mesh("Torso", "Box", shirt, (0, 0.73, 0), (0.28, 0.48, 0.48)),
             mesh("ArmL", "Box", shirt, (0, 0.8, 0.31), (0.15, 0.3, 0.14)),
             mesh("ArmR", "Box", shirt, (0, 0.8, -0.31), (0.15, 0.3, 0.14)),
             mesh("HandL", "Box", skin, (0, 0.58, 0.31), (0.12, 0.14, 0.12)),
             mesh("HandR", "Box", skin, (0, 0.58, -0.31), (0.12, 0.14, 0.12)),
             mesh("Head", "Sphere", skin, (0.02, 1.16, 0), (0.4, 0.4, 0.4)),
             mesh("Hair", "Sphere", hair, (-0.06, 1.23, 0), (0.38, 0.28, 0.42))]
    if hat:
        parts.append(mesh("Hat", "Cylinder", hat, (-0.02, 1.37, 0), (0.44, 0.08, 0.44)))
    return group("Model", parts, rot=(0, -90, 0), scale=(PERSON_SCALE,) * 3)


def people():
    template("%s/Person/PackPerson.json" % PREFABS, {
        "name": "PackPerson", "tag": "Person", "layer": "Person",
        "components": [collider((0.6, 1.4, 0.6), (0, 0.7, 0))]})
    for i, look in enumerate(PEOPLE, start=1):
        template("%s/Person/PackPerson%d.json" % (PREFABS, i),
                 {"name": "PackPerson%d" % i, "children": [person_model(*look)]})


# ---------------------------------------------------------------- terrain sets

TERRAIN = {
    # Lots and roads dark under the light paints (see PAINT_FLOOR); the ground around keeps each terrain's look.
    "City": dict(ground=(0.50, 0.70, 0.38), lot=(0.16, 0.17, 0.19), road=(0.22, 0.23, 0.25), kerb=(0.80, 0.80, 0.78),
                 line=(0.98, 0.98, 0.95), walk=(0.78, 0.76, 0.72)),
    "Beach": dict(ground=(0.96, 0.86, 0.60), lot=(0.24, 0.19, 0.15), road=(0.25, 0.24, 0.25), kerb=(0.98, 0.96, 0.90),
                  line=(0.99, 0.90, 0.40), walk=(0.92, 0.80, 0.58)),
    "Ice": dict(ground=(0.90, 0.95, 1.00), lot=(0.13, 0.17, 0.24), road=(0.20, 0.23, 0.29), kerb=(0.95, 0.98, 1.00),
                line=(0.90, 0.96, 1.00), walk=(0.82, 0.88, 0.95)),
}


def tree(name, pos, kind, s=1.0):
    x, z = pos
    if kind == "City":
        return group(name, [mesh("Trunk", "Cylinder", (0.45, 0.30, 0.18), (0, 0.5 * s, 0), (0.25 * s, 1.0 * s, 0.25 * s)),
                            mesh("Crown", "Sphere", (0.25, 0.60, 0.25), (0, 1.45 * s, 0), (1.3 * s, 1.3 * s, 1.3 * s))],
                     pos=(x, 0, z))
    if kind == "Beach":
        leaves = [mesh("Leaf%d" % a, "Box", (0.20, 0.65, 0.25), (0.45 * s, 2.3 * s, 0), (1.2 * s, 0.06, 0.35 * s),
                       rot=(0, a, -15)) for a in (0, 72, 144, 216, 288)]
        for leaf in leaves:
            r = leaf["rotation"][1] * 3.14159 / 180
            leaf["position"] = [0.45 * s * math.cos(r), 2.3 * s, -0.45 * s * math.sin(r)]
        return group(name, [mesh("Trunk", "Cylinder", (0.60, 0.45, 0.28), (0, 1.15 * s, 0), (0.22 * s, 2.3 * s, 0.22 * s))]
                     + leaves, pos=(x, 0, z))
    return group(name, [mesh("Trunk", "Cylinder", (0.40, 0.28, 0.18), (0, 0.3 * s, 0), (0.22 * s, 0.6 * s, 0.22 * s)),
                        mesh("Low", "Cone", (0.20, 0.45, 0.35), (0, 0.95 * s, 0), (1.3 * s, 1.0 * s, 1.3 * s)),
                        mesh("High", "Cone", (0.22, 0.50, 0.38), (0, 1.6 * s, 0), (0.95 * s, 0.9 * s, 0.95 * s)),
                        mesh("Snow", "Cone", (0.97, 0.98, 1.00), (0, 2.0 * s, 0), (0.5 * s, 0.4 * s, 0.5 * s))],
                 pos=(x, 0, z))


def house(name, pos, size, color, roof, rot=0):
    x, z = pos
    w, h, d = size
    return group(name, [mesh("Walls", "Box", color, (0, h / 2, 0), (w, h, d)),
                        mesh("Roof", "Box", roof, (0, h + 0.15, 0), (w * 1.05, 0.3, d * 1.05)),
                        mesh("Door", "Box", (0.35, 0.25, 0.2), (0, 0.5, -d / 2 - 0.01), (0.7, 1.0, 0.04)),
                        mesh("Win1", "Box", (0.60, 0.80, 0.95), (-w / 4, h * 0.65, -d / 2 - 0.01), (0.7, 0.6, 0.04)),
                        mesh("Win2", "Box", (0.60, 0.80, 0.95), (w / 4, h * 0.65, -d / 2 - 0.01), (0.7, 0.6, 0.04))],
                 pos=(x, 0, z), rot=(0, rot, 0) if rot else None)


def snowman(name, pos):
    x, z = pos
    return group(name, [mesh("Low", "Sphere", (0.98, 0.98, 1.0), (0, 0.45, 0), (0.9, 0.9, 0.9)),
                        mesh("High", "Sphere", (0.98, 0.98, 1.0), (0, 1.1, 0), (0.6, 0.6, 0.6)),
                        mesh("Nose", "Cone", (1.0, 0.5, 0.1), (0, 1.12, -0.32), (0.1, 0.25, 0.1), rot=(-90, 0, 0)),
                        mesh("Hat", "Cylinder", (0.15, 0.15, 0.2), (0, 1.5, 0), (0.4, 0.35, 0.4))], pos=(x, 0, z))


def scenery(kind, area, seed):
    """Deterministic decorations over a rectangle (x0, z0, x1, z1) of the piece's own space."""
    x0, z0, x1, z1 = area
    pal = TERRAIN[kind]
    items = [mesh("Lawn", "Box", shade(pal["ground"], 0.93), ((x0 + x1) / 2, 0.01, (z0 + z1) / 2),
                  (x1 - x0, 0.02, z1 - z0), shadows=False)]
    state = seed * 2654435761 % 4294967296

    def rnd():
        nonlocal state
        state = (state * 1103515245 + 12345) % 2147483648
        return state / 2147483648

    house_cols = {"City": [(0.95, 0.75, 0.55), (0.85, 0.55, 0.45), (0.70, 0.78, 0.88), (0.95, 0.90, 0.80)],
                  "Beach": [(0.98, 0.95, 0.85), (0.60, 0.85, 0.90), (0.98, 0.75, 0.60), (0.90, 0.95, 0.70)],
                  "Ice": [(0.75, 0.45, 0.35), (0.55, 0.40, 0.30), (0.85, 0.80, 0.70), (0.60, 0.55, 0.65)]}[kind]
    roof = {"City": (0.55, 0.25, 0.20), "Beach": (0.30, 0.55, 0.70), "Ice": (0.97, 0.98, 1.0)}[kind]
    n = 0
    step = 4.5
    z = z0 + 2
    while z < z1 - 1.5:
        x = x0 + 2
        while x < x1 - 1.5:
            r = rnd()
            px, pz = x + (rnd() - 0.5) * 1.2, z + (rnd() - 0.5) * 1.2
            if r < 0.28:
                h = 1.6 + rnd() * (2.5 if kind == "City" else 1.2)
                items.append(house("House%d" % n, (px, pz), (2.6, h, 2.4), house_cols[int(rnd() * 4) % 4], roof,
                                   rot=90 * int(rnd() * 4)))
            elif r < 0.8:
                items.append(tree("Tree%d" % n, (px, pz), kind, 0.8 + rnd() * 0.5))
            elif kind == "Ice" and r < 0.92:
                items.append(snowman("Snowman%d" % n, (px, pz)))
            elif kind == "Beach" and r < 0.92:
                items.append(group("Umbrella%d" % n, [
                    mesh("Pole", "Cylinder", (0.9, 0.9, 0.9), (0, 0.8, 0), (0.08, 1.6, 0.08)),
                    mesh("Shade", "Cone", [(0.95, 0.3, 0.3), (0.3, 0.6, 0.95), (0.98, 0.85, 0.2)][n % 3], (0, 1.7, 0),
                         (1.6, 0.5, 1.6))], pos=(px, 0, pz)))
            n += 1
            x += step
        z += step
    return items


def road_strip(kind, along_z):
    pal = TERRAIN[kind]
    w = ROAD_WIDTH
    # One cell long along the strip so the level's stretch gives it its length. The shoulder sits just
    # below the asphalt, so where two strips overlap (the widened gate lane) only the outer edges show.
    if along_z:
        return [mesh("Shoulder", "Box", pal["kerb"], (0, 0.045, 0), (w + 0.36, 0.09, 1.0)),
                mesh("Asphalt", "Box", pal["road"], (0, 0.05, 0), (w, 0.1, 1.0))]
    return [mesh("Shoulder", "Box", pal["kerb"], (0, 0.045, 0), (1.0, 0.09, w + 0.36)),
            mesh("Asphalt", "Box", pal["road"], (0, 0.05, 0), (1.0, 0.1, w))]


def road_bend(kind, corner):
    pal = TERRAIN[kind]
    w = ROAD_WIDTH
    return [mesh("Shoulder", "Box", pal["kerb"], (0, 0.045, 0), (w + 0.36, 0.09, w + 0.36)),
            mesh("Asphalt", "Box", pal["road"], (0, 0.05, 0), (w, 0.1, w))]


def terrain(kind):
    pal = TERRAIN[kind]
    pre = kind
    base = "%s/Terrain/%s" % (PREFABS, kind)
    template("%s/%sGround.json" % (base, pre), {"name": pre + "Ground", "children": [
        mesh("Plane", "Plane", pal["ground"], (0, 0, 0), (3, 1, 3), shadows=False)]})
    lot = [mesh("Surface", "Box", pal["lot"], (0, 0, 0), (1, 1, 1), shadows=False)]
    template("%s/Pack%sParkGround.json" % (base, pre), {"name": "Pack%sParkGround" % pre, "children": lot})
    # Side pieces: below the bottom road, left of the left road, above the top road.
    template("%s/%sDown.json" % (base, pre), {"name": pre + "Down", "children": scenery(kind, (-12, -22, 40, -2), 1)}, True)
    template("%s/%sLeft.json" % (base, pre), {"name": pre + "Left", "children": scenery(kind, (-8, -40, 6.5, 60), 2)}, True)
    # The top road has no strip of its own: this piece carries it, from the lot's left column to the right road.
    top_road = [mesh("RoadShoulder", "Box", pal["kerb"], (TOP_ROAD_LEN / 2 - 0.5, 0.045, 0.5), (TOP_ROAD_LEN + 1, 0.09, ROAD_WIDTH + 0.36)),
                mesh("RoadAsphalt", "Box", pal["road"], (TOP_ROAD_LEN / 2 - 0.5, 0.05, 0.5), (TOP_ROAD_LEN + 1, 0.1, ROAD_WIDTH))]
    template("%s/%sTop.json" % (base, pre), {"name": pre + "Top", "children": top_road + scenery(kind, (0, 2.5, TOP_ROAD_LEN - 2, 40), 3)
                                             + scenery(kind, (TOP_ROAD_LEN + 2, -32, TOP_ROAD_LEN + 18, 40), 4)[1:]}, True)
    for corner in ("LeftDown", "RightDown", "RightTop"):
        template("%s/%sPackRoadBend%s.json" % (base, pre, corner),
                 {"name": "%sPackRoadBend%s" % (pre, corner), "children": road_bend(kind, corner)})
    template("%s/%sPackRoadStraightHor.json" % (base, pre),
             {"name": pre + "PackRoadStraightHor", "children": road_strip(kind, True)})
    template("%s/%sPackRoadStraightVer.json" % (base, pre),
             {"name": pre + "PackRoadStraightVer", "children": road_strip(kind, False)})


def snow():
    template("%s/Effect/xiaxue.json" % PREFABS, {
        "name": "xiaxue", "rotation": [90, 0, 0],
        "components": [{"type": "ParticleSystem", "fields": {
            "duration": 5, "loop": True, "playOnAwake": False, "startLifetime": 5, "startSpeed": 1.2,
            "speedRandomness": 0.5, "startSize": 0.18, "startColor": "#ffffff", "coneAngle": 20, "radius": 22,
            "gravity": [0, -0.6, 0], "rateOverTime": 90, "space": "World", "maxParticles": 600, "seed": 7}}]})


# ---------------------------------------------------------------- the puzzle scene

def skins(kind, counts):
    out = []
    for i, (unlock, count) in enumerate(counts):
        out.append({"skinType": kind, "id": i, "unlockType": unlock, "count": count})
    return out


def scene(camera_table):
    car_skins = skins("Car", [("Level", 0), ("Level", 5), ("Coin", 1000), ("Video", 0), ("Level", 15),
                              ("Coin", 2000), ("Video", 0), ("Level", 30), ("Coin", 3000), ("Level", 50)])
    person_skins = skins("Person", [("Level", 0), ("Level", 8), ("Coin", 800), ("Video", 0), ("Level", 20),
                                    ("Coin", 1500), ("Video", 0), ("Level", 35), ("Coin", 2500), ("Level", 60)])
    trail_skins = skins("Particle", [("Level", 0), ("Level", 3), ("Coin", 600), ("Video", 0), ("Level", 12),
                                     ("Coin", 1200), ("Video", 0), ("Level", 25), ("Coin", 2200), ("Level", 45)])
    tasks = [{"id": 0, "exp": 10, "desc": "移出$$辆小车", "total": 10},
             {"id": 1, "exp": 10, "desc": "移出$$辆中车", "total": 10},
             {"id": 2, "exp": 20, "desc": "移出$$辆大车", "total": 8},
             {"id": 3, "exp": 20, "desc": "移出$$辆车", "total": 40},
             {"id": 4, "exp": 40, "desc": "在线$$分钟", "total": 10}]
    main_camera = {"name": "Main Camera", "tag": "MainCamera", "position": [19, 50, -12], "rotation": [55.978, -8.323, 0.395],
                   "components": [{"type": "Camera", "fields": {"fieldOfView": 45, "nearClip": 0.3, "farClip": 700,
                                                                "background": "#9fd3f0", "depth": 0}}]}
    light = {"name": "Directional Light", "rotation": [52, -35, 0],
             "components": [{"type": "Light", "fields": {"color": "#fff6e6", "intensity": 1.0, "shadows": "Soft",
                                                         "shadowStrength": 0.55, "shadowDistance": 120,
                                                         "ambient": "#8a94a6"}}]}
    ui_camera = {"name": "UICamera", "components": [{"type": "Camera", "fields": {
        "orthographic": True, "depth": 1, "clearsColor": False, "cullingMask": ["UI"]}}]}
    stretched = {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
    canvas = {"name": "UICanvas", "layer": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
              "children": [{"name": n, "layer": "UI", "components": [stretched]} for n in ("Deep", "Main", "Panel", "Pop")]
              + [{"template": "Assets/Quillon/GameRes/NormaleRes/UI/Common/Toast.json", "name": "Toast"}]}
    app = {"name": "App",
           "components": [{"type": "App", "fields": {
               "m_CameraParams": camera_table, "m_Particles": trail_skins, "m_Cars": car_skins,
               "m_Persons": person_skins, "m_Tasks": tasks, "m_UICamera": "App/2D/UICamera"}}],
           "children": [{"name": "3D", "children": [{"name": "Place"}, main_camera, light]},
                        {"name": "2D", "layer": "UI", "children": [ui_camera, canvas]}]}
    sprites = {"name": "SpriteRes", "components": [
        {"type": "SpriteRes", "fields": {"mat_UIGray": "Assets/Quillon/Materials/UIGray.json",
                                           "sp_IcVideo": "Assets/Quillon/GameRes/NormaleRes/UI/Icons/IcVideo.png",
                                           "sp_IcShare": "Assets/Quillon/GameRes/NormaleRes/UI/Icons/IcShare.png",
                                           # Leaderboard rows, drawn by make_rank_art.py.
                                           **{"sp_" + n: UI_ART + "Rank/%s.png" % n
                                              for n in ("ItemBgNum1", "ItemBgNum2", "ItemBgNum3", "ItemBgDefault",
                                                        "ItemBgNumMy", "avatarDefault")},
                                           # Skin screen and gift boxes, drawn by make_meta_art.py.
                                           "sp_SkinItemSelectedBg": UI_ART + "Skin/ItemSelectedBg.png",
                                           "sp_SkinItemUnSelectedBg": UI_ART + "Skin/ItemUnSelectedBg.png",
                                           "sp_GiftOpenArr": [UI_ART + "Task/GiftOpen%d.png" % i for i in range(3)]}}]}
    # The surface under every canvas that turns swipes into car moves.
    game_input = {"name": "GameInput", "components": [{"type": "MyGameInput"}]}
    write(SCENE, {"kind": "scene", "objects": [sprites, app, game_input]})


def existing_camera_table():
    path = os.path.join(ROOT, SCENE)
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        for o in doc["objects"]:
            for c in o.get("components", []):
                if c.get("type") == "App":
                    return c["fields"]["m_CameraParams"]
    except (OSError, ValueError, KeyError):
        pass
    return {"_keys": [], "_values": []}


def main():
    check = "--check" in sys.argv[1:]
    for s in range(len(SKINS)):
        paints = None
        for size in ("Big", "Mid", "Small"):
            paints = car_model(s, size)
        car_materials(s, paints)
    safe_materials()
    for size in ("Big", "Mid", "Small"):
        car_template(size, False)
        car_template(size, True)
    walls()
    obstacles()
    park_space()
    gate()
    people()
    for kind in TERRAIN:
        terrain(kind)
    snow()
    scene(existing_camera_table())
    stale = 0
    for rel, text in written:
        path = os.path.join(ROOT, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale += 1
        if check:
            print("out of date: assets/" + rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print("%d files, %d %s" % (len(written), stale, "out of date" if check else "written"))
    return 1 if check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
