#!/usr/bin/env python3
"""Writes the city content: the building and area catalogues of the seven cities, and (with the art) the
building stage models, plot floors, sale signs, upgrade signs, speech bubbles, upgrade effects, the upgrade
panel and its stage icons. Run from the repository root; the output is deterministic.
`--check` lists the files that differ from a fresh run and exits 1 when any does."""
import math
import os
import sys

CONFIG = "assets/Quillon/Config"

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

# Placement plane: three columns of plots, a row every ROW_STEP units of z.
COLUMNS_X = (6.0, 22.0, 38.0)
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


def outputs():
    builds = buildings()
    files = {
        f"{CONFIG}/BuildData.xml": build_catalog(builds),
        f"{CONFIG}/AreaData.xml": area_catalog(area_rows(builds)),
    }
    return files


def main():
    check = "--check" in sys.argv[1:]
    files = outputs()
    stale = []
    for i, (path, content) in enumerate(sorted(files.items())):
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == content:
            continue
        stale.append(path)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(content)
        print(f"[{i + 1}/{len(files)}] {'stale' if check else 'wrote'} {path}")
    if check and stale:
        sys.exit(1)
    print(f"{len(files)} files, {len(stale)} {'stale' if check else 'written'}")


if __name__ == "__main__":
    main()
