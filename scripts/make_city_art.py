#!/usr/bin/env python3
"""Writes the city content: the building and area catalogues of the seven cities, and (with the art) the
building stage models, plot floors, sale signs, upgrade signs, speech bubbles, upgrade effects, the upgrade
panel and its stage icons. Run from the repository root; the output is deterministic.
`--check` lists the files that differ from a fresh run and exits 1 when any does."""
import json
import math
import os
import struct
import sys
import zlib

from ui_templates import rect, at, fill, image, text, node

CONFIG = "assets/Quillon/Config"
ASSETS = "assets"
MODELS = "Quillon/GameRes/Prefabs/Build"
BUILD = "Quillon/GameRes/NormaleRes/Build"
UI = "Quillon/GameRes/NormaleRes/UI/Build"
ICONS = f"{UI}/BuildUpPanel"

# The seven cities in play order, with how many buildings and areas each holds.
CITIES = [
    ("上海", 12, 3),
    ("北京", 14, 4),
    ("广州", 15, 4),
    ("深圳", 16, 5),
    ("武汉", 17, 5),
    ("成都", 18, 6),
    ("西安", 20, 6),
]

# Building families: what each model family is called in the catalogue and its footprint type (1..4).
FAMILIES = [
    ("小楼", 1), ("书店", 1), ("咖啡馆", 1), ("邮局", 1),
    ("商场", 2), ("车站", 2), ("学校", 2), ("医院", 2),
    ("公园", 3), ("体育馆", 3), ("博物馆", 3), ("大剧院", 3),
    ("电视塔", 4), ("摩天楼", 4), ("钟楼", 4), ("古塔", 4),
]

# Economy: city 1 costs about FIRST_CITY_COINS, each later city GROWTH times the one before. A player who
# wins a level earns EARN_PER_LEVEL on average when taking the roulette now and then.
FIRST_CITY_COINS = 10000
GROWTH = 1.25
STAGE_SHARE = (0.2, 0.3, 0.5)
# The city opens after level 3; its first building needs exactly that.
FIRST_NEED_LEVEL = 3
# City 1's last building opens at this level, so the city is finished around level 40.
FIRST_CITY_LAST_LEVEL = 36
CURVE_EARN = 300

# Placement plane: three columns of plots clear of the avenues (x 2, 35, 68), a row every ROW_STEP units
# of z, between the cross streets.
COLUMNS_X = (11.0, 25.0, 45.0)
ROW_STEP = 14.0
FIRST_ROW_Z = 8.0


def round_to(value, step):
    return int(step * round(value / step))


def city_totals():
    return [FIRST_CITY_COINS * GROWTH ** i for i in range(len(CITIES))]


def level_window(city_index):
    """First and last needLevel of a city's buildings."""
    if city_index == 0:
        return FIRST_NEED_LEVEL, FIRST_CITY_LAST_LEVEL
    totals = city_totals()
    before = sum(totals[:city_index])
    with_this = before + totals[city_index]
    # Levels scale with the coins a city-1 player earned per level of its window.
    per_level = FIRST_CITY_COINS / (FIRST_CITY_LAST_LEVEL + 4)
    return round(before / per_level), round(with_this / per_level) - 4


def areas_of(count, areas):
    """Area id (1-based) of each building of a city: contiguous, as even as possible."""
    out = []
    for a in range(areas):
        size = count // areas + (1 if a < count % areas else 0)
        out += [a + 1] * size
    return out


def buildings():
    """Every building of every city, ids 1..N in city order."""
    rows = []
    next_id = 1
    family = 0
    for c, (city, count, areas) in enumerate(CITIES):
        total = city_totals()[c]
        weights = [1 + 0.08 * k for k in range(count)]
        wsum = sum(weights)
        lo, hi = level_window(c)
        area_ids = areas_of(count, areas)
        first_of_area = {}
        last_of_area = {}
        for k in range(count):
            bid = next_id + k
            area = area_ids[k]
            price = total * weights[k] / wsum
            cost = [max(10, round_to(price * s, 10)) for s in STAGE_SHARE]
            need_level = lo + round(k * (hi - lo) / max(1, count - 1))
            if k == 0:
                needs = []
            elif area in last_of_area:
                needs = [last_of_area[area]]
            else:
                needs = [first_of_area[area - 1]]
            first_of_area.setdefault(area, bid)
            last_of_area[area] = bid
            name, lock_type = FAMILIES[family % len(FAMILIES)]
            build_type = family % len(FAMILIES) + 1
            family += 1
            row, col = divmod(k, len(COLUMNS_X))
            # Serpentine rows keep neighbouring ids next to each other.
            if row % 2:
                col = len(COLUMNS_X) - 1 - col
            rows.append(dict(city=c + 1, area=area, id=bid, cost=cost, need_level=need_level,
                             name=f"{city}{name}", x=COLUMNS_X[col], z=FIRST_ROW_Z + row * ROW_STEP,
                             build_type=build_type, lock_type=lock_type, down_type=lock_type, needs=needs))
        next_id += count
    return rows


def area_rows(builds):
    out = []
    for c, (_, _, areas) in enumerate(CITIES):
        for a in range(1, areas + 1):
            members = [b for b in builds if b["city"] == c + 1 and b["area"] == a]
            cx = sum(b["x"] for b in members) / len(members)
            cz = sum(b["z"] for b in members) / len(members)
            out.append(dict(city=c + 1, area=a, x=round(cx, 2), z=round(cz, 2)))
    return out


def num(v):
    return f"{v:g}"


def build_catalog(builds):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by scripts/make_city_art.py: every building of the seven cities. -->",
             "<BuildData>"]
    for b in builds:
        attrs = (f'CityID="{b["city"]}" AreaID="{b["area"]}" BuildingID="{b["id"]}" '
                 f'Lv1Coins="{b["cost"][0]}" Lv2Coins="{b["cost"][1]}" Lv3Coins="{b["cost"][2]}" '
                 f'UnlockLevelNum="{b["need_level"]}" BuildName="{b["name"]}" '
                 f'BuildPosX="{num(b["x"])}" BuildPosY="{num(b["z"])}" ScaleType="build{b["build_type"]}" '
                 f'UnlockScaleType="{b["lock_type"]}" ScaleTypedown="builddown{b["down_type"]}"')
        if b["needs"]:
            inner = "".join(f"<NeedID>{n}</NeedID>" for n in b["needs"])
            lines.append(f"  <Build {attrs}>{inner}</Build>")
        else:
            lines.append(f"  <Build {attrs}/>")
    lines.append("</BuildData>")
    return "\n".join(lines) + "\n"


def area_catalog(areas):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by scripts/make_city_art.py: the centre of every area of the seven cities. -->",
             "<AreaData>"]
    for a in areas:
        lines.append(f'  <Area CityID="{a["city"]}" AreaID="{a["area"]}" '
                     f'CenterPosX="{num(a["x"])}" CenterPosY="{num(a["z"])}"/>')
    lines.append("</AreaData>")
    return "\n".join(lines) + "\n"




# ---------------------------------------------------------------- 3D pieces

def r3(v):
    return [round(float(x), 3) for x in v]


def mesh(name, prim, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None):
    node = {"name": name, "position": r3(pos), "scale": r3(scale),
            "components": [{"type": "MeshFilter", "fields": {"mesh": prim}},
                           {"type": "MeshRenderer", "fields": {"color": color}}]}
    if rot:
        node["rotation"] = r3(rot)
    return node


def group(name, children, pos=(0, 0, 0)):
    return {"name": name, "position": r3(pos), "children": children}


def shade(color, k):
    h = color.lstrip("#")
    rgb = [min(255, round(int(h[i:i + 2], 16) * k)) for i in (0, 2, 4)]
    return "#" + "".join(f"{v:02x}" for v in rgb)


def picked(name, size, height, children, tag="Build"):
    """A root a tap can pick: a box collider over the footprint, tagged for the city camera."""
    return {"kind": "template", "name": name, "tag": tag,
            "components": [{"type": "Collider", "fields": {"size": r3((size[0], height, size[1])),
                                                           "center": r3((0, height / 2, 0)),
                                                           "isTrigger": True}}],
            "children": children}


# Footprint (width x depth) of each footprint type.
FOOTPRINTS = {1: (5.0, 5.0), 2: (8.0, 5.5), 3: (8.0, 8.0), 4: (6.0, 6.0)}
# Wall, roof and trim colour of each family.
PALETTES = [
    ("#f6d7a7", "#d9534f", "#8c5a3c"), ("#cfe8ef", "#3d7ea6", "#2b4c6f"), ("#f3e1c7", "#8d6e63", "#5d4037"),
    ("#dfe7c8", "#2e8b57", "#1f5f3b"), ("#fbe3e8", "#e76f51", "#9c3d2e"), ("#e3e3f3", "#5c6bc0", "#303f9f"),
    ("#fff1c1", "#f4a261", "#b5651d"), ("#f1f8fb", "#e63946", "#a4161a"), ("#c8e6c9", "#43a047", "#2e7d32"),
    ("#e0e7ee", "#90a4ae", "#455a64"), ("#efe6d8", "#b08968", "#7f5539"), ("#f8e1f4", "#9d4edd", "#5a189a"),
    ("#dbe9f6", "#ef476f", "#5e6472"), ("#cde3f7", "#4895ef", "#3a0ca3"), ("#f2e3c9", "#bc6c25", "#6b4423"),
    ("#f7e7ce", "#c1121f", "#780000"),
]
WINDOW = "#3c4a63"
GLASS = "#9fd3ff"


def windows(w, d, floors, floor_h, base=0.0, per=3):
    """Rows of windows on the front (+z) and the right (+x) faces."""
    out = []
    for f in range(floors):
        y = base + floor_h * (f + 0.55)
        for i in range(per):
            x = -w / 2 + w * (i + 0.5) / per
            out.append(mesh(f"Win{f}_{i}", "Box", WINDOW, (x, y, d / 2 + 0.02), (w / per * 0.5, floor_h * 0.45, 0.06)))
        out.append(mesh(f"Side{f}", "Box", WINDOW, (w / 2 + 0.02, y, 0), (0.06, floor_h * 0.45, d * 0.6)))
    return out


def house(w, d, wall, roof, trim):
    """Stage 1: a small house with a pitched roof."""
    bw, bd, bh = w * 0.55, d * 0.55, 1.5
    return [
        mesh("Body", "Box", wall, (0, bh / 2, 0), (bw, bh, bd)),
        mesh("Roof", "Box", roof, (0, bh + 0.35, 0), (bw * 0.74, 0.74, bd * 1.08), rot=(0, 0, 45)),
        mesh("Door", "Box", trim, (0, 0.45, bd / 2 + 0.02), (0.5, 0.9, 0.06)),
        mesh("Window", "Box", GLASS, (bw * 0.28, 0.95, bd / 2 + 0.02), (0.45, 0.4, 0.06)),
        mesh("Chimney", "Box", trim, (-bw * 0.25, bh + 0.7, 0), (0.3, 0.7, 0.3)),
    ]


def scaffold(w, d, wall, roof, trim):
    """Stage 2: the building half up, in scaffolding with a crane arm."""
    bw, bd, bh = w * 0.75, d * 0.75, 3.2
    parts = [mesh("Body", "Box", wall, (0, bh / 2, 0), (bw, bh, bd)),
             mesh("Slab", "Box", shade(wall, 0.8), (0, bh + 0.08, 0), (bw * 1.04, 0.16, bd * 1.04))]
    parts += windows(bw, bd, 2, bh / 2)
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        parts.append(mesh(f"Pole{i}", "Cylinder", "#f4c430", (sx * bw * 0.55, bh * 0.65, sz * bd * 0.55),
                          (0.12, bh * 0.65, 0.12)))
    parts.append(mesh("Board", "Box", "#f4c430", (0, bh * 1.1, bd * 0.56), (bw * 1.1, 0.1, 0.1)))
    parts.append(mesh("Mast", "Box", "#ffb703", (bw * 0.4, bh + 1.4, -bd * 0.3), (0.2, 2.8, 0.2)))
    parts.append(mesh("Jib", "Box", "#ffb703", (0, bh + 2.7, -bd * 0.3), (bw * 1.2, 0.16, 0.16)))
    parts.append(mesh("Hook", "Box", trim, (-bw * 0.45, bh + 2.1, -bd * 0.3), (0.06, 1.1, 0.06)))
    return parts


def landmark(family, w, d, wall, roof, trim):
    """Stage 3: the finished building, one design per family."""
    kind = family % 4
    lock = family // 4 + 1
    parts = []
    if lock == 1:  # small shops and houses: two or three storeys with a front feature
        floors = 2 + kind % 2
        bh = 1.4 * floors
        bw, bd = w * 0.8, d * 0.8
        parts += [mesh("Body", "Box", wall, (0, bh / 2, 0), (bw, bh, bd)),
                  mesh("Roof", "Box", roof, (0, bh + 0.45, 0), (bw * 0.72, 0.9, bd * 1.05), rot=(0, 0, 45)),
                  mesh("Awning", "Box", roof, (0, 1.25, bd / 2 + 0.35), (bw * 0.9, 0.12, 0.7), rot=(12, 0, 0)),
                  mesh("Door", "Box", trim, (0, 0.5, bd / 2 + 0.02), (0.7, 1.0, 0.06))]
        parts += windows(bw, bd, floors, 1.4, per=3)
        if kind == 2:
            parts.append(mesh("Cup", "Cylinder", "#ffffff", (bw * 0.3, bh + 0.2, bd * 0.3), (0.5, 0.4, 0.5)))
        if kind == 3:
            parts.append(mesh("Box", "Box", "#2a9d8f", (bw * 0.55, 0.6, bd / 2 + 0.5), (0.5, 1.2, 0.5)))
    elif lock == 2:  # wide public buildings with a rooftop sign
        bh = 4.2
        bw, bd = w * 0.9, d * 0.85
        parts += [mesh("Body", "Box", wall, (0, bh / 2, 0), (bw, bh, bd)),
                  mesh("Cornice", "Box", trim, (0, bh + 0.1, 0), (bw * 1.03, 0.2, bd * 1.03)),
                  mesh("Entrance", "Box", GLASS, (0, 0.8, bd / 2 + 0.03), (bw * 0.3, 1.6, 0.06))]
        parts += windows(bw, bd, 3, 1.3, base=0.2, per=5)
        if kind == 0:
            parts.append(mesh("Sign", "Box", roof, (0, bh + 0.8, 0), (bw * 0.6, 1.2, 0.2)))
        elif kind == 1:
            parts += [mesh("ClockTower", "Box", wall, (0, bh + 1.2, 0), (1.4, 2.4, 1.4)),
                      mesh("Clock", "Cylinder", "#ffffff", (0, bh + 1.6, 0.72), (0.9, 0.05, 0.9), rot=(90, 0, 0))]
        elif kind == 2:
            parts += [mesh("FlagPole", "Cylinder", trim, (bw * 0.35, bh + 1.5, 0), (0.08, 1.5, 0.08)),
                      mesh("Flag", "Box", roof, (bw * 0.35 + 0.55, bh + 2.6, 0), (1.0, 0.6, 0.05))]
        else:
            parts += [mesh("CrossV", "Box", roof, (0, bh + 1.0, bd * 0.3), (0.5, 1.6, 0.2)),
                      mesh("CrossH", "Box", roof, (0, bh + 1.0, bd * 0.3), (1.6, 0.5, 0.2))]
    elif lock == 3:  # big grounds
        if kind == 0:  # park: lawn, fountain and trees
            parts.append(mesh("Lawn", "Box", "#7cc576", (0, 0.1, 0), (w * 0.95, 0.2, d * 0.95)))
            parts += [mesh("Basin", "Cylinder", "#dfe6ee", (0, 0.35, 0), (2.2, 0.25, 2.2)),
                      mesh("Water", "Cylinder", GLASS, (0, 0.5, 0), (1.8, 0.1, 1.8)),
                      mesh("Jet", "Cylinder", "#e0f4ff", (0, 1.3, 0), (0.25, 0.8, 0.25))]
            for i, (x, z) in enumerate([(-2.8, -2.8), (2.8, -2.8), (-2.8, 2.8), (2.8, 2.8)]):
                parts += [mesh(f"Trunk{i}", "Cylinder", "#8d6e63", (x, 0.8, z), (0.25, 0.6, 0.25)),
                          mesh(f"Leaves{i}", "Sphere", "#2e8b57", (x, 2.0, z), (1.6, 1.6, 1.6))]
        elif kind == 1:  # stadium
            parts += [mesh("Stand", "Cylinder", wall, (0, 1.2, 0), (w * 0.95, 1.2, d * 0.95)),
                      mesh("Field", "Cylinder", "#5cb85c", (0, 2.45, 0), (w * 0.7, 0.05, d * 0.7)),
                      mesh("Ring", "Cylinder", roof, (0, 2.5, 0), (w, 0.12, d))]
            for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
                parts.append(mesh(f"Light{i}", "Box", trim, (x * w * 0.45, 3.6, z * d * 0.45), (0.15, 2.4, 0.15)))
        elif kind == 2:  # museum with columns
            bh = 3.4
            parts += [mesh("Steps", "Box", "#e9e4da", (0, 0.2, 0.5), (w * 0.9, 0.4, d * 0.8)),
                      mesh("Body", "Box", wall, (0, bh / 2 + 0.4, -0.6), (w * 0.8, bh, d * 0.55)),
                      mesh("Pediment", "Box", roof, (0, bh + 0.9, 0.3), (w * 0.6, w * 0.6, 0.4), rot=(0, 0, 45)),
                      mesh("Beam", "Box", trim, (0, bh + 0.45, 0.3), (w * 0.86, 0.3, d * 0.7))]
            for i in range(6):
                x = -w * 0.36 + i * w * 0.72 / 5
                parts.append(mesh(f"Column{i}", "Cylinder", "#ffffff", (x, bh / 2 + 0.4, d * 0.28), (0.35, bh / 2, 0.35)))
        else:  # theatre dome
            parts += [mesh("Drum", "Cylinder", wall, (0, 1.5, 0), (w * 0.8, 1.5, d * 0.8)),
                      mesh("Dome", "Sphere", roof, (0, 3.0, 0), (w * 0.78, w * 0.55, d * 0.78)),
                      mesh("Lantern", "Cylinder", trim, (0, 4.6, 0), (0.5, 0.5, 0.5)),
                      mesh("Porch", "Box", shade(wall, 0.9), (0, 1.0, d * 0.42), (w * 0.5, 2.0, 1.2))]
    else:  # towers
        if kind == 0:  # TV tower
            parts += [mesh("Base", "Cylinder", wall, (0, 0.8, 0), (2.6, 0.8, 2.6)),
                      mesh("Shaft", "Cylinder", "#e9ecef", (0, 6.0, 0), (0.7, 5.0, 0.7)),
                      mesh("Pod", "Sphere", roof, (0, 7.5, 0), (2.4, 2.0, 2.4)),
                      mesh("Pod2", "Sphere", roof, (0, 10.0, 0), (1.3, 1.1, 1.3)),
                      mesh("Antenna", "Cylinder", trim, (0, 12.2, 0), (0.12, 1.4, 0.12))]
        elif kind == 1:  # skyscraper in tiers
            for i, (s, h) in enumerate([(1.0, 5.0), (0.75, 3.5), (0.5, 2.5)]):
                y0 = sum(hh for _, hh in [(1.0, 5.0), (0.75, 3.5), (0.5, 2.5)][:i])
                parts.append(mesh(f"Tier{i}", "Box", GLASS if i % 2 else wall, (0, y0 + h / 2, 0),
                                  (w * 0.8 * s, h, d * 0.8 * s)))
            parts += windows(w * 0.8, d * 0.8, 4, 1.2, per=4)
            parts.append(mesh("Spire", "Cylinder", trim, (0, 12.0, 0), (0.15, 1.0, 0.15)))
        elif kind == 2:  # clock tower
            parts += [mesh("Body", "Box", wall, (0, 4.0, 0), (2.8, 8.0, 2.8)),
                      mesh("Clock", "Cylinder", "#ffffff", (0, 6.6, 1.42), (1.8, 0.05, 1.8), rot=(90, 0, 0)),
                      mesh("Hand", "Box", trim, (0, 6.9, 1.47), (0.12, 0.8, 0.04)),
                      mesh("Roof", "Box", roof, (0, 8.7, 0), (2.2, 2.2, 2.9), rot=(0, 0, 45)),
                      mesh("Base", "Box", shade(wall, 0.85), (0, 0.6, 0), (4.0, 1.2, 4.0))]
        else:  # pagoda
            for i in range(4):
                s = 1.0 - i * 0.18
                y = i * 2.0
                parts += [mesh(f"Storey{i}", "Box", wall, (0, y + 0.8, 0), (w * 0.55 * s, 1.6, d * 0.55 * s)),
                          mesh(f"Eave{i}", "Box", roof, (0, y + 1.75, 0), (w * 0.85 * s, 0.3, d * 0.85 * s))]
            parts.append(mesh("Finial", "Cone", trim, (0, 8.6, 0), (0.6, 1.2, 0.6)))
    return parts


STAGE_HEIGHT = {1: 2.6, 2: 4.8}


def stage_model(family, stage):
    """PackBuild{type}_{stage}: the root a tap picks, the look inside "build{type}_{stage}"."""
    lock = FAMILIES[family][1]
    w, d = FOOTPRINTS[lock]
    wall, roof, trim = PALETTES[family]
    t = family + 1
    look = (house, scaffold)[stage - 1](w, d, wall, roof, trim) if stage < 3 else landmark(family, w, d, wall, roof, trim)
    height = STAGE_HEIGHT.get(stage, 6.0 if lock < 4 else 10.0)
    return picked(f"PackBuild{t}_{stage}", (w, d), height, [group(f"build{t}_{stage}", look)])


def lock_floor(lock):
    """PackUnlockFloor_{type}: the plot; its padlock "LockObj" shows while the plot is locked."""
    w, d = FOOTPRINTS[lock]
    w, d = w + 1.5, d + 1.5
    kids = [mesh("Slab", "Box", "#d9cbb0", (0, 0.05, 0), (w, 0.1, d)),
            mesh("Edge", "Box", "#b9a98a", (0, 0.03, 0), (w + 0.4, 0.06, d + 0.4))]
    for i, (x, z, sx, sz) in enumerate([(0, d / 2, w, 0.2), (0, -d / 2, w, 0.2), (w / 2, 0, 0.2, d), (-w / 2, 0, 0.2, d)]):
        kids.append(mesh(f"Kerb{i}", "Box", "#f1e9da", (x, 0.15, z), (sx, 0.2, sz)))
    lock_parts = [mesh("Body", "Box", "#5e6472", (0, 0.9, 0), (1.4, 1.1, 0.5)),
                  mesh("Shackle", "Cylinder", "#adb5bd", (0, 1.7, 0), (0.9, 0.12, 0.9), rot=(90, 0, 0)),
                  mesh("Hole", "Box", "#1d2433", (0, 0.85, 0.26), (0.18, 0.4, 0.04))]
    for i, (x, z, sx, sz) in enumerate([(0, d / 2 - 0.3, w - 0.6, 0.08), (0, -d / 2 + 0.3, w - 0.6, 0.08),
                                        (w / 2 - 0.3, 0, 0.08, d - 0.6), (-w / 2 + 0.3, 0, 0.08, d - 0.6)]):
        lock_parts.append(mesh(f"Rope{i}", "Box", "#e63946", (x, 0.5, z), (sx, 0.08, sz)))
    for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        lock_parts.append(mesh(f"Post{i}", "Cylinder", "#f1faee", (x * (w / 2 - 0.3), 0.35, z * (d / 2 - 0.3)),
                               (0.16, 0.35, 0.16)))
    kids.append(group("LockObj", lock_parts))
    return picked(f"PackUnlockFloor_{lock}", (w, d), 0.4, kids)


def sale_sign(can):
    """PackBuildWaitCan / PackBuildWaitCannot: the board on a free plot, bright when it is affordable."""
    board = "#2ec46d" if can else "#9aa3b5"
    coin = "#ffc43d" if can else "#d0d4dc"
    kids = [mesh("Post", "Cylinder", "#8d6e63", (0, 1.0, 0), (0.15, 1.0, 0.15)),
            mesh("Board", "Box", board, (0, 2.3, 0), (2.2, 1.3, 0.15)),
            mesh("Frame", "Box", "#ffffff", (0, 2.3, -0.02), (2.4, 1.5, 0.1)),
            mesh("Coin", "Cylinder", coin, (0, 2.3, 0.1), (0.8, 0.06, 0.8), rot=(90, 0, 0)),
            mesh("Mark", "Box", shade(coin, 0.8), (0, 2.3, 0.14), (0.14, 0.45, 0.02))]
    return picked("PackBuildWaitCan" if can else "PackBuildWaitCannot", (2.4, 0.6), 3.0, kids)


def up_effect(stage):
    """Build3DUpEffctPre{stage}: the burst over a building that has just been raised; bigger at the end."""
    colors = ["#ffd23f", "#4dabf7", "#ff5d8f", "#69db7c", "#b197fc"]
    count = (40, 70, 120)[stage - 1]
    systems = [{"name": "Dust", "position": [0, 0.2, 0], "rotation": [-90, 0, 0], "components": [
        {"type": "ParticleSystem", "fields": {
            "duration": 1.0, "loop": False, "playOnAwake": True, "startLifetime": 0.9, "startSpeed": 3,
            "speedRandomness": 0.5, "startSize": 0.8, "startColor": "#f1e9da", "coneAngle": 80, "radius": 2.5,
            "gravity": [0, -1, 0], "rateOverTime": 0, "bursts": [{"time": 0, "count": count // 2}],
            "space": "World", "maxParticles": count, "seed": 11 + stage,
            "colorOverLife": {"keys": [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": "#f1e9da00"}]}}}]}]
    for i in range(stage):
        systems.append({"name": f"Confetti{i}", "position": [0, 3 + 2 * i, 0], "components": [
            {"type": "ParticleSystem", "fields": {
                "duration": 2.0, "loop": False, "playOnAwake": True, "startLifetime": 1.6, "startSpeed": 6,
                "speedRandomness": 0.4, "startSize": 0.35, "startColor": colors[i], "coneAngle": 180,
                "radius": 0.5, "gravity": [0, -5, 0], "rateOverTime": 0,
                "bursts": [{"time": 0.15 * i, "count": count}], "space": "World", "maxParticles": count,
                "additive": True, "seed": 21 + 3 * stage + i,
                "colorOverLife": {"keys": [{"time": 0, "color": "#ffffff"}, {"time": 0.25, "color": colors[i]},
                                           {"time": 1, "color": colors[i] + "00"}]}}}]})
    return {"kind": "template", "name": f"Build3DUpEffctPre{stage}", "children": systems}


# ---------------------------------------------------------------- UI pieces

INK = "#2b2d42"
CARD = "#fffaf0"
GOLD = "#ffb52e"
GREEN = "#2ec46d"
RED = "#ff4d4d"
GREY = "#9aa3b5"
ARROW = f"Assets/{UI}/UpArrow.png"
RING = f"Assets/{UI}/UpRing.png"
FONT_INK = "#ffffff"


def ui_template(root):
    root = dict(root)
    root["kind"] = "template"
    root["layer"] = "UI"
    return root


def up_sign(can):
    """UpSignCan / UpSignCannot: the arrow over a building with a next stage, green when affordable."""
    color = GREEN if can else GREY
    name = "UpSignCan" if can else "UpSignCannot"
    return ui_template(node(name, [at([0, 0], [0, 0], [84, 96], pivot=[0.5, 0]), {"type": "UpSignControl"}], [
        node("Back", [at([0.5, 0.5], [0, 0], [84, 96]), image(shade(color, 0.7), 26)]),
        node("Face", [at([0.5, 0.5], [0, 4], [76, 86]), image(color, 22)]),
        node("Arrow", [at([0.5, 0.5], [0, 6], [60, 60]), image("#ffffff", sprite=ARROW, preserveAspect=True)]),
    ]))


BUBBLE_COLORS = ["#ffffff", "#fff3bf", "#d3f9d8", "#d0ebff", "#ffdeeb"]
BUBBLE_TEXTS = ["真漂亮!", "好气派!", "太棒了!", "住得真舒服!", "谢谢市长!"]


def express(left, n):
    """MaxLevelExpress{Left|Right}{n}: the speech bubble of a finished building; the face that goes inside
    rises over it with a cheer of its own, so the words keep the middle."""
    color = BUBBLE_COLORS[n - 1]
    side = -1 if left else 1
    name = f"MaxLevelExpress{'Left' if left else 'Right'}{n}"
    return ui_template(node(name, [at([0, 0], [0, 0], [190, 120], pivot=[0.5, 0]), {"type": "BuildExpress"}], [
        node("Tail", [at([0.5, 0], [-side * 50, 8], [30, 30]), image(color, 4)], rotation=[0, 0, 45]),
        node("Bubble", [at([0.5, 0.5], [0, 6], [190, 100]), image(color, 40)]),
        node("Words", [at([0.5, 0.5], [0, 6], [170, 40]), text(BUBBLE_TEXTS[n - 1], 26, INK)]),
    ]))


def button(name, pos, size, color, caption, font=36):
    w, h = size
    return node(name, [at([0.5, 0.5], pos, size), image(shade(color, 0.72), h // 2, ray=True), {"type": "Button"}], [
        node("Face", [rect(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 4], sizeDelta=[0, -8]),
                      image(color, h // 2)]),
        node("Label", [at([0.5, 0.5], [0, 2], [w, h]), text(caption, font, "#ffffff")]),
    ])


def up_panel():
    """BuildUpPanel: the stage picture, the stage bar, the next price and the upgrade button."""
    arrows = [node(f"Arrow{i}", [at([0.5, 0.5], [-80 + 40 * i, -40 - 12 * (i % 2)], [34, 34]),
                                 image(GREEN, sprite=ARROW, preserveAspect=True)], active=False) for i in range(5)]
    picture = node("Picture", [at([0.5, 0.5], [0, 120], [300, 260])], [
        node("Halo", [at([0.5, 0.5], [0, 0], [260, 260]), image("#fff1c1", 130)]),
        node("UpCircle", [at([0.5, 0.5], [0, 0], [200, 200]), image("#ffd23f", sprite=RING, preserveAspect=True)],
             active=False),
        node("IconPar", [at([0.5, 0.5], [0, 0], [220, 220]), image("#ffffff", preserveAspect=True)]),
        node("LeftRibbon", [at([0.5, 0.5], [-55, -20], [120, 26]), image(RED, 8)], active=False, rotation=[0, 0, 12]),
        node("RightRibbon", [at([0.5, 0.5], [55, -20], [120, 26]), image(RED, 8)], active=False,
             rotation=[0, 0, -12]),
    ] + arrows)
    bar = node("LevelBar", [at([0.5, 0.5], [0, -60], [400, 44])], [
        node("Track", [fill(), image("#d9dee8", 22)]),
        node("Fill", [at([0.5, 0.5], [0, 0], [392, 36]),
                      image(GREEN, 18, type="Filled", fillMethod="Horizontal", fillAmount=0)]),
        node("LevelDes", [fill(), text("0/3", 28, INK)]),
    ])
    price = node("NeedObj", [at([0.5, 0.5], [0, -130], [300, 60])], [
        node("Coin", [at([0.5, 0.5], [-70, 0], [50, 50]), image(GOLD, 25)],
             [node("Inner", [at([0.5, 0.5], [0, 0], [30, 30]), image("#ffd86b", 15)])]),
        node("Need", [at([0.5, 0.5], [30, 0], [160, 56]), text("0", 40, INK, "MiddleLeft")]),
    ])
    no_price = node("NoNeedObj", [at([0.5, 0.5], [0, -130], [400, 60]), text("已达到最高等级", 32, GREY)],
                    active=False)
    card = node("Card", [at([0.5, 0.5], [0, 0], [580, 700]), image(CARD, 40)], [
        node("Lip", [rect(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, -10], sizeDelta=[0, 0]),
                     image("#00000055", 40)]),
        node("Face", [fill(), image(CARD, 40)]),
        node("Title", [at([0.5, 1], [0, -56], [400, 60]), text("建筑升级", 44, INK)]),
        picture, bar, price, no_price,
        button("UpBtn", [0, -240], [300, 100], GREEN, "升级"),
        button("CloseBtn", [250, 310], [76, 76], RED, "×", font=48),
    ])
    invalid = node("InvalidObj", [at([0.5, 0.5], [0, -400], [400, 50]), text("建造中…", 30, "#ffffff")], active=False)
    fields = {"maskTra": "Mask", "need": "ActiveObj/Card/NeedObj/Need", "needObj": "ActiveObj/Card/NeedObj",
              "noNeedObj": "ActiveObj/Card/NoNeedObj", "buildUpBtn": "ActiveObj/Card/UpBtn",
              "activeObj": "ActiveObj", "invalidObj": "InvalidObj", "closeBtn": "ActiveObj/Card/CloseBtn",
              "iconPar": "ActiveObj/Card/Picture/IconPar", "levelDes": "ActiveObj/Card/LevelBar/LevelDes",
              "levelSlider": "ActiveObj/Card/LevelBar/Fill", "leftTra": "ActiveObj/Card/Picture/LeftRibbon",
              "rightTra": "ActiveObj/Card/Picture/RightRibbon",
              "arrowsTra": [f"ActiveObj/Card/Picture/Arrow{i}" for i in range(5)],
              "upCircleTra": "ActiveObj/Card/Picture/UpCircle"}
    return ui_template(node("BuildUpPanel", [fill(), {"type": "BuildUpPanel", "fields": fields}], [
        node("Mask", [at([0.5, 0.5], [0, 0], [720, 1280]), image("#0b0f1acc", ray=True)]),
        node("ActiveObj", [fill()], [card]),
        invalid,
    ]))


# ---------------------------------------------------------------- images

class Canvas:
    """A small RGBA raster drawn at twice its size and halved, so edges come out smooth."""

    def __init__(self, size):
        self.size = size
        self.n = size * 2
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.n * self.n)]

    def _paint(self, x0, y0, x1, y1, inside, color):
        r, g, b, a = color
        n = self.n
        for y in range(max(0, int(y0 * n)), min(n, int(math.ceil(y1 * n)))):
            for x in range(max(0, int(x0 * n)), min(n, int(math.ceil(x1 * n)))):
                if inside((x + 0.5) / n, (y + 0.5) / n):
                    p = self.px[y * n + x]
                    k = a * (1 - p[3])
                    out = a + p[3] * (1 - a)
                    for i, c in enumerate((r, g, b)):
                        p[i] = (c * a + p[i] * p[3] * (1 - a)) / out if out else 0
                    p[3] = out
                    del k

    def rect(self, x0, y0, x1, y1, color):
        self._paint(x0, y0, x1, y1, lambda x, y: True, color)

    def circle(self, cx, cy, r, color, inner=0.0):
        self._paint(cx - r, cy - r, cx + r, cy + r,
                    lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color)

    def triangle(self, a, b, c, color):
        xs, ys = [p[0] for p in (a, b, c)], [p[1] for p in (a, b, c)]

        def side(p, q, x, y):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

        def inside(x, y):
            s = [side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)]
            return all(v >= 0 for v in s) or all(v <= 0 for v in s)

        self._paint(min(xs), min(ys), max(xs), max(ys), inside, color)

    def png(self):
        rows = bytearray()
        n = self.n
        for y in range(self.size):
            rows.append(0)
            for x in range(self.size):
                acc = [0.0] * 4
                for dy in (0, 1):
                    for dx in (0, 1):
                        p = self.px[(2 * y + dy) * n + 2 * x + dx]
                        for i in range(3):
                            acc[i] += p[i] * p[3]
                        acc[3] += p[3]
                a = acc[3] / 4
                rgb = [acc[i] / acc[3] if acc[3] else 0 for i in range(3)]
                rows += bytes([round(255 * v) for v in rgb] + [round(255 * a)])

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


def rgba(color, a=1.0):
    h = color.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def arrow_png():
    c = Canvas(64)
    c.triangle((0.5, 0.06), (0.1, 0.5), (0.9, 0.5), (1, 1, 1, 1))
    c.rect(0.32, 0.48, 0.68, 0.92, (1, 1, 1, 1))
    return c.png()


def ring_png():
    c = Canvas(96)
    c.circle(0.5, 0.5, 0.48, (1, 1, 1, 1), inner=0.38)
    return c.png()


def icon_png(family, stage):
    """The upgrade panel's picture of a family at a stage: the building seen from the front (y grows down)."""
    wall, roof, trim = (rgba(c) for c in PALETTES[family])
    lock = FAMILIES[family][1]
    kind = family % 4
    c = Canvas(96)
    c.rect(0.1, 0.85, 0.9, 0.9, rgba("#000000", 0.15))
    c.rect(0.06, 0.86, 0.94, 0.92, rgba("#7cc576"))
    glass = rgba(GLASS)
    win = rgba(WINDOW)
    if stage == 1:
        c.rect(0.3, 0.58, 0.7, 0.87, wall)
        c.triangle((0.5, 0.36), (0.24, 0.6), (0.76, 0.6), roof)
        c.rect(0.45, 0.72, 0.55, 0.87, trim)
        c.rect(0.58, 0.64, 0.66, 0.71, glass)
    elif stage == 2:
        c.rect(0.22, 0.42, 0.78, 0.87, wall)
        for row in range(2):
            for i in range(3):
                x = 0.28 + i * 0.17
                y = 0.5 + row * 0.18
                c.rect(x, y, x + 0.1, y + 0.09, win)
        for x in (0.18, 0.8):
            c.rect(x, 0.34, x + 0.03, 0.87, rgba("#f4c430"))
        c.rect(0.16, 0.4, 0.84, 0.43, rgba("#f4c430"))
        c.rect(0.68, 0.14, 0.71, 0.42, rgba("#ffb703"))
        c.rect(0.3, 0.14, 0.86, 0.17, rgba("#ffb703"))
        c.rect(0.33, 0.17, 0.34, 0.3, trim)
    else:
        if lock == 1:
            c.rect(0.2, 0.36, 0.8, 0.87, wall)
            c.triangle((0.5, 0.12), (0.14, 0.38), (0.86, 0.38), roof)
            c.rect(0.16, 0.62, 0.84, 0.66, roof)
            for row in range(2):
                for i in range(3):
                    x = 0.26 + i * 0.18
                    c.rect(x, 0.42 + row * 0.24, x + 0.11, 0.52 + row * 0.24, glass)
        elif lock == 2:
            c.rect(0.08, 0.38, 0.92, 0.87, wall)
            c.rect(0.06, 0.35, 0.94, 0.39, trim)
            for row in range(3):
                for i in range(5):
                    x = 0.13 + i * 0.16
                    c.rect(x, 0.44 + row * 0.13, x + 0.1, 0.51 + row * 0.13, win)
            c.rect(0.4, 0.72, 0.6, 0.87, glass)
            if kind == 3:
                c.rect(0.46, 0.14, 0.54, 0.34, roof)
                c.rect(0.4, 0.2, 0.6, 0.28, roof)
            elif kind == 1:
                c.rect(0.4, 0.18, 0.6, 0.36, wall)
                c.circle(0.5, 0.26, 0.07, (1, 1, 1, 1))
            elif kind == 2:
                c.rect(0.7, 0.1, 0.72, 0.36, trim)
                c.rect(0.72, 0.1, 0.84, 0.18, roof)
            else:
                c.rect(0.25, 0.22, 0.75, 0.34, roof)
        elif lock == 3:
            if kind == 0:
                c.rect(0.06, 0.8, 0.94, 0.87, rgba("#7cc576"))
                for x in (0.2, 0.8):
                    c.rect(x - 0.03, 0.6, x + 0.03, 0.82, rgba("#8d6e63"))
                    c.circle(x, 0.52, 0.14, rgba("#2e8b57"))
                c.rect(0.36, 0.72, 0.64, 0.82, rgba("#dfe6ee"))
                c.rect(0.48, 0.42, 0.52, 0.74, rgba("#e0f4ff"))
            elif kind == 1:
                c.rect(0.08, 0.5, 0.92, 0.87, wall)
                c.rect(0.05, 0.46, 0.95, 0.52, roof)
                for x in (0.12, 0.86):
                    c.rect(x, 0.16, x + 0.03, 0.48, trim)
                    c.circle(x + 0.015, 0.16, 0.04, rgba("#fff3bf"))
            elif kind == 2:
                c.rect(0.1, 0.8, 0.9, 0.87, rgba("#e9e4da"))
                c.triangle((0.5, 0.18), (0.12, 0.38), (0.88, 0.38), roof)
                c.rect(0.12, 0.38, 0.88, 0.43, trim)
                c.rect(0.16, 0.43, 0.84, 0.8, wall)
                for i in range(5):
                    x = 0.17 + i * 0.15
                    c.rect(x - 0.01, 0.43, x + 0.07, 0.8, rgba("#c9c2b4"))
                    c.rect(x, 0.43, x + 0.06, 0.8, (1, 1, 1, 1))
            else:
                c.rect(0.16, 0.5, 0.84, 0.87, wall)
                c.circle(0.5, 0.5, 0.34, roof)
                c.rect(0.14, 0.5, 0.86, 0.87, wall)
                c.rect(0.46, 0.1, 0.54, 0.18, trim)
                c.rect(0.38, 0.66, 0.62, 0.87, rgba(PALETTES[family][0]))
        else:
            if kind == 0:
                c.rect(0.38, 0.78, 0.62, 0.87, wall)
                c.rect(0.46, 0.1, 0.54, 0.8, rgba("#e9ecef"))
                c.circle(0.5, 0.4, 0.13, roof)
                c.circle(0.5, 0.2, 0.07, roof)
                c.rect(0.49, 0.03, 0.51, 0.12, trim)
            elif kind == 1:
                c.rect(0.24, 0.45, 0.76, 0.87, wall)
                c.rect(0.31, 0.22, 0.69, 0.45, glass)
                c.rect(0.38, 0.08, 0.62, 0.22, wall)
                for row in range(4):
                    for i in range(3):
                        x = 0.29 + i * 0.15
                        c.rect(x, 0.5 + row * 0.09, x + 0.09, 0.55 + row * 0.09, win)
            elif kind == 2:
                c.rect(0.36, 0.26, 0.64, 0.87, wall)
                c.triangle((0.5, 0.06), (0.32, 0.27), (0.68, 0.27), roof)
                c.circle(0.5, 0.38, 0.09, (1, 1, 1, 1))
                c.rect(0.495, 0.31, 0.505, 0.38, trim)
                c.rect(0.28, 0.8, 0.72, 0.87, wall)
            else:
                for i in range(4):
                    s = 1 - i * 0.18
                    y = 0.87 - i * 0.18
                    c.rect(0.5 - 0.18 * s, y - 0.14, 0.5 + 0.18 * s, y, wall)
                    c.rect(0.5 - 0.3 * s, y - 0.17, 0.5 + 0.3 * s, y - 0.13, roof)
                c.triangle((0.5, 0.08), (0.44, 0.2), (0.56, 0.2), trim)
    return c.png()


def model_names(builds):
    families = sorted({b["build_type"] for b in builds})
    return families


def art_outputs(builds):
    """Every city art file: path -> text or bytes."""
    files = {}

    def template(rel, tree):
        files[f"{ASSETS}/{rel}.json"] = json.dumps(tree, ensure_ascii=False, indent=1) + "\n"

    for t in model_names(builds):
        for stage in (1, 2, 3):
            template(f"{MODELS}/PackBuild{t}_{stage}", stage_model(t - 1, stage))
            files[f"{ASSETS}/{ICONS}/{t}_{stage}.png"] = icon_png(t - 1, stage)
    for lock in (1, 2, 3, 4):
        template(f"{BUILD}/PackUnlockFloor_{lock}", lock_floor(lock))
    for can in (True, False):
        template(f"{BUILD}/{'PackBuildWaitCan' if can else 'PackBuildWaitCannot'}", sale_sign(can))
        template(f"{UI}/{'UpSignCan' if can else 'UpSignCannot'}", up_sign(can))
    for stage in (1, 2, 3):
        template(f"{BUILD}/Build3DUpEffctPre{stage}", up_effect(stage))
    for left in (True, False):
        for n in range(1, 6):
            template(f"{UI}/MaxLevelExpress{'Left' if left else 'Right'}{n}", express(left, n))
    template(f"{UI}/BuildUpPanel", up_panel())
    files[f"{ASSETS}/{UI}/UpArrow.png"] = arrow_png()
    files[f"{ASSETS}/{UI}/UpRing.png"] = ring_png()
    return files


def outputs():
    builds = buildings()
    files = {
        f"{CONFIG}/BuildData.xml": build_catalog(builds),
        f"{CONFIG}/AreaData.xml": area_catalog(area_rows(builds)),
    }
    files.update(art_outputs(builds))
    return files


def main():
    check = "--check" in sys.argv[1:]
    files = outputs()
    stale = []
    for i, (path, content) in enumerate(sorted(files.items())):
        old = None
        data = content.encode("utf-8") if isinstance(content, str) else content
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old == data:
            continue
        stale.append(path)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        print(f"[{i + 1}/{len(files)}] {'stale' if check else 'wrote'} {path}")
    if check and stale:
        sys.exit(1)
    print(f"{len(files)} files, {len(stale)} {'stale' if check else 'written'}")


if __name__ == "__main__":
    main()
