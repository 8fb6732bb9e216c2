#!/usr/bin/env python3
"""Writes the skin screen, the new-skin pop-up and the daily-task panel, with their sprites; one icon per skin
and the level-skin previews. The icons are drawn from the shipped skins themselves: each car and pedestrian
model is projected flat from its template's meshes and each trail takes its particle system's colour and size,
so the picture matches what the player gets. The catalogue comes from the puzzle scene, so write the level art
first (scripts/make_level_art.py). Run from the repository root; the output is deterministic.

    python3 scripts/make_meta_art.py            # rewrite under assets/
    python3 scripts/make_meta_art.py --check    # exit 1 when a file differs from what would be written
"""
import json
import math
import os
import struct
import sys
import zlib

from ui_templates import rect, fill, text, node

ASSETS = "assets"
UI = "Quillon/GameRes/NormaleRes/UI"
PREFABS = "Quillon/GameRes/Prefabs"
EFFECTS = "Quillon/GameRes/NormaleRes/Effect"
MATERIALS = "Quillon/GameRes/Materials"
SCENE = "Quillon/Scenes/MainScene.json"

INK = "#2b2d42"
NAVY = "#1d2433"
CARD = "#fffaf0"
GOLD = "#ffb52e"
GREEN = "#2ec46d"
RED = "#ff4d4d"
GREY = "#9aa3b5"
ORANGE = "#f76707"
IC_VIDEO = "Assets/Quillon/GameRes/NormaleRes/UI/Icons/IcVideo.png"

SPRITE_SELECTED = f"{UI}/Skin/ItemSelectedBg.png"
SPRITE_UNSELECTED = f"{UI}/Skin/ItemUnSelectedBg.png"
BOX_COLOURS = [("#51cf66", "#2f9e44"), ("#4dabf7", "#1c7ed6"), ("#cc5de8", "#9c36b5")]
SPRITE_GIFT_CLOSED = [f"{UI}/Task/GiftClosed{i}.png" for i in range(3)]
SPRITE_GIFT_OPEN = [f"{UI}/Task/GiftOpen{i}.png" for i in range(3)]
# What the HUD's sprite holder is given in the scene (the level art script writes it).
SPRITE_KEYS = {"sp_SkinItemSelectedBg": "Assets/" + SPRITE_SELECTED,
               "sp_SkinItemUnSelectedBg": "Assets/" + SPRITE_UNSELECTED,
               "sp_GiftOpenArr": ["Assets/" + p for p in SPRITE_GIFT_OPEN]}

KINDS = [("Car", "m_Cars", "车辆"), ("Person", "m_Persons", "行人"), ("Particle", "m_Particles", "拖尾")]
TASK_EXP = [10, 10, 20, 20, 40]
GIFT_EXP = [20, 60, 100]
GIFT_COINS = [300, 500, 800]

out = []


# ---------------------------------------------------------------- template pieces

def image(color, radius=0, ray=False, **extra):
    f = {"color": color, "raycastTarget": ray}
    if radius:
        f["cornerRadius"] = round(radius, 2)
    f.update(extra)
    return {"type": "Image", "fields": f}


def at(anchor, pos, size, pivot=None):
    f = {"anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": [round(v, 2) for v in pos],
         "sizeDelta": [round(v, 2) for v in size]}
    if pivot:
        f["pivot"] = pivot
    return rect(**f)


def darker(color, k=0.72):
    h = color.lstrip("#")
    rgb = [round(int(h[i:i + 2], 16) * k) for i in (0, 2, 4)]
    return "#" + "".join(f"{v:02x}" for v in rgb) + h[6:]


def button(name, anchor, pos, size, color, radius, children, active=True, extra=None):
    """A rounded face over a darker lip; the lip takes the clicks and the press tint."""
    face = node("Face", [rect(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 3], sizeDelta=[0, -6]),
                         image(color, radius)])
    comps = [at(anchor, pos, size), image(darker(color), radius, ray=True), {"type": "Button"}] + (extra or [])
    return node(name, comps, [face] + children, active=active)


def caption(value, size, color="#ffffff"):
    return node("Label", [fill(), text(value, size, color)])


def dim():
    return node("Dim", [fill(), image("#0b0f1acc", ray=True)])


def card(size, pos=(0, 0), children=None):
    return node("Card", [at([0.5, 0.5], list(pos), list(size)), image(CARD, 36)], [
        node("Lip", [rect(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, -10], sizeDelta=[0, 0]),
                     image("#00000055", 36)]),
        node("Face", [fill(), image(CARD, 36)]),
    ] + (children or []))


def ribbon(title, color, y, width=460):
    return node("Ribbon", [at([0.5, 0.5], [0, y], [width, 96]), image(color, 48)], [
        node("Shine", [at([0.5, 1], [0, -14], [width - 60, 10]), image("#ffffff55", 5)]),
        node("Title", [at([0.5, 0.5], [0, 0], [width - 20, 96]), text(title, 50, "#ffffff")]),
    ])


def coin_badge(name, pos):
    return node(name, [at([0.5, 0.5], pos, [220, 60]), image("#1d2433d0", 30)], [
        node("Coin", [at([0, 0.5], [32, 0], [44, 44]), image(GOLD, 22)],
             [node("Inner", [at([0.5, 0.5], [0, 0], [26, 26]), image("#ffd86b", 13)])]),
        node("Nums", [at([0.5, 0.5], [16, 0], [130, 50]), text("0", 32, "#ffffff")]),
    ])


def red_point():
    return node("RedPoint", [at([1, 1], [-8, -8], [28, 28]), image(RED, 14)],
                [node("Dot", [at([0.5, 0.5], [0, 0], [12, 12]), image("#ffffff", 6)])], active=False)


# ---------------------------------------------------------------- reading the shipped skins

def read(rel):
    with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
        return json.load(f)


def rotate(p, degrees):
    """Euler degrees applied z, then x, then y (the engine's order)."""
    x, y, z = p
    rx, ry, rz = (math.radians(a) for a in degrees)
    x, y = x * math.cos(rz) - y * math.sin(rz), x * math.sin(rz) + y * math.cos(rz)
    y, z = y * math.cos(rx) - z * math.sin(rx), y * math.sin(rx) + z * math.cos(rx)
    x, z = x * math.cos(ry) + z * math.sin(ry), -x * math.sin(ry) + z * math.cos(ry)
    return x, y, z


def shapes(tree, axes):
    """Every mesh of a template flattened onto the plane of `axes` (horizontal, vertical, depth index):
    its projected box, paint, primitive and depth. Child positions add up; the meshes here are not nested
    under rotated groups."""
    found = []

    def walk(n, offset):
        # Hidden parts (the roof marks the level switches on) stay out of the picture.
        if n.get("active", True) is False:
            return
        pos = [a + b for a, b in zip(offset, n.get("position", [0, 0, 0]))]
        comps = {c["type"]: c.get("fields", {}) for c in n.get("components", [])}
        if "MeshFilter" in comps:
            s = n.get("scale", [1, 1, 1])
            corners = [rotate((sx * s[0] / 2, sy * s[1] / 2, sz * s[2] / 2), n.get("rotation", [0, 0, 0]))
                       for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
            h, v, d = axes
            hs = [c[h] for c in corners]
            vs = [c[v] for c in corners]
            found.append({"x0": pos[h] + min(hs), "x1": pos[h] + max(hs), "y0": pos[v] + min(vs),
                          "y1": pos[v] + max(vs), "depth": pos[d], "mesh": comps["MeshFilter"]["mesh"],
                          "color": comps["MeshRenderer"]["color"], "name": n["name"]})
        for c in n.get("children", []):
            walk(c, pos)

    walk(tree, [0, 0, 0])
    return found


def flat_art(parts, box, centre=(0, 0), far_first=True):
    """UI rectangles for projected meshes, fitted into `box` (w, h) around `centre`, far ones first."""
    x0 = min(p["x0"] for p in parts)
    x1 = max(p["x1"] for p in parts)
    y0 = min(p["y0"] for p in parts)
    y1 = max(p["y1"] for p in parts)
    k = min(box[0] / (x1 - x0), box[1] / (y1 - y0))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    nodes = []
    for i, p in enumerate(sorted(parts, key=lambda p: -p["depth"] if far_first else p["depth"])):
        w, h = (p["x1"] - p["x0"]) * k, (p["y1"] - p["y0"]) * k
        round_all = p["mesh"] in ("Sphere", "Capsule") or (p["mesh"] == "Cylinder" and abs(w - h) < 0.5)
        radius = min(w, h) / 2 if round_all else min(w, h) * 0.18
        pos = ((p["x0"] + p["x1"]) / 2 - cx) * k + centre[0], ((p["y0"] + p["y1"]) / 2 - cy) * k + centre[1]
        nodes.append(node(f"{p['name']}{i}", [at([0.5, 0.5], pos, (max(w, 1), max(h, 1))),
                                              image(p["color"], radius)]))
    return nodes


def car_icon(n):
    """The middle-sized car of skin n seen from its side, over the skin's seven paints."""
    parts = shapes(read(f"{PREFABS}/CarSkin/PackMidCar{n}.json"), (0, 1, 2))
    art = flat_art(parts, (86, 50), (0, 8))
    paints = [read(f"{MATERIALS}/Car/Car{n}_{i}.json")["color"] for i in range(7)]
    swatches = [node(f"Paint{i}", [at([0.5, 0.5], [(i - 3) * 12, -34], [10, 10]), image(c, 5)])
                for i, c in enumerate(paints)]
    return art + swatches


def person_icon(n):
    """Pedestrian n seen from the front."""
    tree = read(f"{PREFABS}/Person/PackPerson{n}.json")
    model = tree["children"][0]
    parts = shapes({"name": "Model", "children": model["children"]}, (2, 1, 0))
    # Seen from the front the nearest meshes are those furthest along the model's forward axis.
    return [node("Ground", [at([0.5, 0.5], [0, -44], [50, 8]), image("#00000022", 4)])] + \
        flat_art(parts, (70, 86), (0, 2), far_first=False)


def trail_icon(n):
    """Trail n streaming behind a grey car: its colour, its size fading as the particles age."""
    fields = read(f"{EFFECTS}/PackEffect{n}.json")["children"][0]["components"][0]["fields"]
    colour = fields["startColor"]
    size = fields["startSize"]
    # As long a stream as the puffs live.
    step = 7 + 6 * fields["startLifetime"]
    dots = []
    for i in range(7):
        t = i / 6
        d = 24 * size * (1 - 0.7 * t)
        alpha = round(255 * (1 - 0.85 * t))
        dots.append(node(f"Puff{i}", [at([0.5, 0.5], [14 - step * i, 4 * math.sin(i * 1.3) - 6], [d, d]),
                                      image(colour + f"{alpha:02x}", d / 2)]))
    car = [node("Body", [at([0.5, 0.5], [30, -4], [44, 22]), image("#ced4da", 7)]),
           node("Cabin", [at([0.5, 0.5], [28, 12], [24, 12]), image("#a5d8ff", 4)]),
           node("WheelA", [at([0.5, 0.5], [18, -16], [12, 12]), image(INK, 6)]),
           node("WheelB", [at([0.5, 0.5], [42, -16], [12, 12]), image(INK, 6)])]
    glow = "additive" if fields.get("additive") else "plain"
    return [node("Stage", [at([0.5, 0.5], [0, 0], [100, 84]), image(NAVY, 20)],
                 [node(f"Sky_{glow}", [at([0.5, 1], [0, -4], [92, 30]), image("#ffffff10", 14)])])] + dots[::-1] + car


def icon(kind, n):
    art = {"Car": car_icon, "Person": person_icon, "Particle": trail_icon}[kind](n)
    return {"kind": "template", "name": f"SkinIcon{kind}{n}", "components": [rect(sizeDelta=[100, 100])],
            "children": art}


def icon_key(kind, n):
    return f"Assets/{UI}/SkinIcon/SkinIcon{kind}{n}.json"


# ---------------------------------------------------------------- sprites

def png(rel, w, h, paint):
    """An RGBA image; paint(u, v) gives (r, g, b, a) 0..255 at a point, v = 0 at the top; 3x3 samples."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            acc = [0, 0, 0, 0]
            for i in range(3):
                for j in range(3):
                    r, g, b, a = paint((x + (i + 0.5) / 3) / w, (y + (j + 0.5) / 3) / h)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / 9
            rgb = [round(c / acc[3]) if acc[3] else 0 for c in acc[:3]]
            rows += bytes(rgb + [round(a)])

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
        chunk(b"IEND", b"")
    out.append((rel, data))


def rgb(hexcolor):
    h = hexcolor.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def in_round_rect(u, v, u0, v0, u1, v1, r, aspect=1.0):
    """Point in a rounded rectangle; `aspect` = width / height of the image so corners stay round."""
    x, y = u * aspect, v
    x0, x1 = u0 * aspect, u1 * aspect
    cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, v0 + r), v1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def item_bg(selected):
    aspect = 200 / 170
    edge = rgb(GOLD) if selected else rgb("#d0d7e2")
    face = rgb("#fff4d6") if selected else rgb("#ffffff")

    def paint(u, v):
        if not in_round_rect(u, v, 0, 0, 1, 1, 0.16, aspect):
            return 0, 0, 0, 0
        border = 0.05 if selected else 0.025
        if not in_round_rect(u, v, border / aspect, border, 1 - border / aspect, 1 - border, 0.13, aspect):
            return edge + (255,)
        if selected:
            # A tick in a gold disc in the top right corner.
            cx, cy, r = 0.86, 0.15, 0.10
            x, y = (u - cx) * aspect, v - cy
            if x * x + y * y <= r * r:
                near = min(abs(_seg(x, y, (-0.05, 0.0), (-0.015, 0.04))), abs(_seg(x, y, (-0.015, 0.04), (0.05, -0.035))))
                return (255, 255, 255, 255) if near < 0.014 else edge + (255,)
        return face + (255,)
    return paint


def _seg(x, y, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = max(0, min(1, ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - a[0] - t * dx, y - a[1] - t * dy)


def gift(i, opened):
    light, dark = (rgb(c) for c in BOX_COLOURS[i])
    ribbon_c = rgb("#ffd43b")

    def paint(u, v):
        # Opened: the lid flies up and tilts, gold shines out of the box.
        if opened:
            x, y = u - 0.5, v - 0.12
            ang = math.radians(-18)
            lx, ly = x * math.cos(ang) - y * math.sin(ang), x * math.sin(ang) + y * math.cos(ang)
            if abs(lx + 0.08) <= 0.36 and abs(ly) <= 0.08:
                return (ribbon_c if abs(lx + 0.08) < 0.05 else dark) + (255,)
            if 0.36 <= v <= 0.44 and abs(u - 0.5) <= 0.30:
                return rgb("#fff3bf") + (255,)
            for sx, sy in ((0.2, 0.28), (0.82, 0.3), (0.55, 0.22)):
                if abs(u - sx) + abs(v - sy) <= 0.045:
                    return rgb("#fff3bf") + (255,)
        else:
            if abs(u - 0.5) <= 0.40 and 0.28 <= v <= 0.44:
                return (ribbon_c if abs(u - 0.5) < 0.06 else dark) + (255,)
            for side in (-1, 1):
                x, y = (u - 0.5 - side * 0.1) / 0.12, (v - 0.2) / 0.07
                if x * x + y * y <= 1 and not (x * x + y * y <= 0.3):
                    return ribbon_c + (255,)
        if abs(u - 0.5) <= 0.34 and 0.44 <= v <= 0.92:
            if abs(u - 0.5) < 0.06:
                return ribbon_c + (255,)
            return (light if u < 0.5 else dark) + (255,)
        return 0, 0, 0, 0
    return paint


# ---------------------------------------------------------------- screens

def skin_item(kind, skin, i):
    col, row = i % 3, i // 3
    pos = [(col - 1) * 205, 250 - row * 180]
    n = skin["id"] + 1
    unlock = skin["unlockType"]
    # References are paths from the panel's root.
    base = f"Card/Content{kind}/Item{i}"
    hint = {"Video": "看视频解锁", "Level": "0/0", "Coin": "0", "Share": "分享", "Pintu": "拼图解锁"}[unlock]
    info_kids = [node("Text", [at([0.5, 0.5], [14, 0], [150, 40]), text(hint, 24, "#ffffff")])]
    if unlock == "Coin":
        info_kids.append(node("Coin", [at([0, 0.5], [26, 0], [26, 26]), image(GOLD, 13)]))
    elif unlock == "Video":
        info_kids.append(node("Icon", [at([0, 0.5], [22, 0], [30, 30]),
                                       image("#ffffff", sprite=IC_VIDEO, preserveAspect=True)]))
    else:
        info_kids.append(node("Lock", [at([0, 0.5], [24, -3], [22, 18]), image("#ffffff", 5)],
                              [node("Shackle", [at([0.5, 1], [0, 6], [14, 14]), image("#ffffff", 7)],
                                    [node("Hole", [at([0.5, 0.5], [0, -1], [6, 7]), image(INK, 3)])])]))
    info = node("Info", [at([0.5, 0], [0, 24], [184, 44]), image("#1d2433c8", 22)], info_kids)
    return node(f"Item{i}", [at([0.5, 0.5], pos, [196, 166]),
                             image("#ffffff", ray=True, sprite="Assets/" + SPRITE_UNSELECTED),
                             {"type": "Button"},
                             {"type": "SkinItem", "fields": {"m_ImgBg": base, "m_ObjInfo": base + "/Info",
                                                             "m_lbText": base + "/Info/Text"}}],
                [{"template": icon_key(kind, n), "name": "Icon", "position": [0, 18, 0], "scale": [1.3, 1.3, 1]},
                 info])


def tab(name, title, x):
    on = node("On", [fill(), image(GOLD, 30)], [node("Label", [fill(), text(title, 34, "#ffffff")])])
    return node(name, [at([0.5, 0.5], [x, 356], [196, 72]), image("#e9ecef", 30, ray=True), {"type": "Button"}],
                [node("Off", [fill(), text(title, 32, GREY)]), on])


def new_skin_panel(catalogue):
    pages = []
    fields = {"m_coinNums": "Card/CoinPanel/Nums", "m_BtnTabCar": "Card/TabCar", "m_BtnTabPerson": "Card/TabPerson",
              "m_BtnTabParticle": "Card/TabParticle", "m_BtnBack": "Card/BackBtn"}
    for p, (kind, _, title) in enumerate(KINDS):
        page = "Content" + kind
        items = [skin_item(kind, s, i) for i, s in enumerate(catalogue[kind])]
        pages.append(node(page, [at([0.5, 0.5], [0, -40], [640, 760]), {"type": "TabContent"}], items,
                          active=p == 0))
        fields[f"m_objContent{kind}"] = f"Card/{page}"
        fields[f"m_{kind}Content"] = f"Card/{page}"
    children = [ribbon("皮肤", "#f783ac", 520), coin_badge("CoinPanel", [0, 436])]
    children += [tab("Tab" + kind, title, (p - 1) * 205) for p, (kind, _, title) in enumerate(KINDS)]
    children += pages
    children.append(button("BackBtn", [0.5, 0.5], [0, -490], [300, 86], GREEN, 43, [caption("返回", 40)]))
    return {"kind": "template", "name": "NewSkinPanel",
            "components": [fill(), {"type": "NewSkinPanel", "fields": fields}],
            "children": [dim(), card([680, 1140], (0, -10), children)]}


def skin_get_pop():
    rays = node("Rays", [at([0.5, 0.5], [0, 40], [0, 0]), {"type": "AutoRotate"}],
                [node(f"Ray{i}", [at([0.5, 0.5], [0, 0], [36, 330]), image("#ffd43b55", 18)], rotation=[0, 0, i * 30])
                 for i in range(6)])
    children = [
        ribbon("获得新皮肤", GOLD, 250),
        rays,
        node("SkinItem", [at([0.5, 0.5], [0, 40], [240, 240]), image("#ffffff", 40)],
             [node("SkinGet", [at([0.5, 0.5], [0, 0], [100, 100])])]),
        node("Hint", [at([0.5, 0.5], [0, -120], [480, 50]), text("闯关奖励，快去试试吧!", 30, INK)]),
        button("Use", [0.5, 0.5], [0, -210], [360, 100], GREEN, 50, [caption("立即使用", 42)]),
        button("Get", [0.5, 0.5], [0, -310], [260, 76], GREY, 38, [caption("收下", 34)]),
    ]
    return {"kind": "template", "name": "SkinGetPop", "components": [fill(), {"type": "SkinGetPop"}],
            "children": [dim(), card([560, 640], (0, 0), children)]}


def task_row(i):
    y = 120 - i * 150
    bar = [node("Track", [at([0, 0.5], [265, -22], [300, 26]), image("#e2e6ee", 13)]),
           node("Fill", [at([0, 0.5], [265, -22], [296, 22]),
                         image(GREEN, 11, type="Filled", fillMethod="Horizontal", fillAmount=0.0)]),
           node("Jd", [at([0, 0.5], [265, -22], [300, 26]), text("0/0", 22, INK)])]
    children = [
        node("Desc", [at([0, 0.5], [265, 24], [300, 40]), text("任务", 28, INK, "MiddleLeft")]),
        node("ExpIcon", [at([0, 0.5], [62, 0], [84, 84]), image("#ffe066", 42)],
             [node("Star", [at([0.5, 0.5], [0, 10], [60, 30]), text("经验", 20, "#b35c00")]),
              node("Exp", [at([0.5, 0.5], [0, -12], [60, 30]), text("0", 26, "#b35c00")])]),
        button("Claim", [1, 0.5], [-82, 0], [140, 64], GREEN, 32, [caption("领取", 30)], active=False),
        button("Video", [1, 0.5], [-82, 0], [140, 64], ORANGE, 32, [
            node("Icon", [at([0, 0.5], [28, 0], [30, 30]), image("#ffffff", sprite=IC_VIDEO, preserveAspect=True)]),
            node("Label", [at([0.5, 0.5], [14, 0], [90, 64]), text("完成", 30, "#ffffff")])]),
        node("Claimed", [at([1, 0.5], [-82, 0], [140, 64]), image("#dee2e6", 32)],
             [caption("已领取", 28, GREY)], active=False),
    ] + bar
    base = f"Card/Task{i}/"
    fields = {k: base + v for k, v in {"m_lbExp": "ExpIcon/Exp", "m_imgJd": "Fill", "m_lbJd": "Jd",
                                       "m_objBtnClaim": "Claim", "m_objBtnVideo": "Video",
                                       "m_objClaimed": "Claimed", "m_lbDesc": "Desc"}.items()}
    return node(f"Task{i}", [at([0.5, 0.5], [0, y], [600, 132]), image("#ffffff", 24),
                             {"type": "DailyItem", "fields": fields}], children)


def daily_task():
    width = 520
    boxes = []
    for i, (exp, coins) in enumerate(zip(GIFT_EXP, GIFT_COINS)):
        x = -width / 2 + width * exp / 100
        boxes.append(node(f"Box{i}", [at([0.5, 0.5], [x - (16 if i == 2 else 0), 330], [96, 96])], [
            node("Glow", [at([0.5, 0.5], [0, 0], [0, 0]), {"type": "AutoRotate"}],
                 [node(f"Ray{k}", [at([0.5, 0.5], [0, 0], [18, 120]), image("#ffe06655", 9)],
                       rotation=[0, 0, k * 45]) for k in range(4)]) if i == 2 else None,
            node("Img", [at([0.5, 0.5], [0, 0], [96, 96]),
                         image("#ffffff", ray=True, sprite="Assets/" + SPRITE_GIFT_CLOSED[i], preserveAspect=True),
                         {"type": "Button"}]),
            red_point(),
            node("Need", [at([0.5, 0], [0, -30], [120, 30]), text(f"{exp}", 24, INK)]),
            node("Coins", [at([0.5, 1], [0, 16], [140, 30]), text(f"{coins}金币", 22, "#b35c00")]),
        ]))
        boxes[-1]["children"] = [c for c in boxes[-1]["children"] if c]
    bar = [node("ExpTrack", [at([0.5, 0.5], [0, 300], [width, 30]), image("#e2e6ee", 15)]),
           node("ExpFill", [at([0.5, 0.5], [0, 300], [width - 8, 22]),
                            image(GOLD, 11, type="Filled", fillMethod="Horizontal", fillAmount=0.0)])]
    rows = [task_row(i) for i in range(5)]
    children = [ribbon("每日任务", "#20c997", 490)] + bar + boxes + rows + [
        button("CloseBtn", [1, 1], [-30, -30], [70, 70], GREY, 35, [caption("×", 48)])]
    fields = {"m_imgTotalFg": "Card/ExpFill", "m_imgGifts": [f"Card/Box{i}/Img" for i in range(3)],
              "m_BtnClose": "Card/CloseBtn"}
    return {"kind": "template", "name": "DailyTask", "components": [fill(), {"type": "DailyTask", "fields": fields}],
            "children": [dim(), card([660, 1100], (0, -20), children)]}


def level_skin_preview(kind, skin):
    n = skin["id"] + 1
    return {"kind": "template", "name": f"PackLevelSkin{skin['count']}", "components": [rect(sizeDelta=[100, 100])],
            "children": [{"template": icon_key(kind, n), "name": "Icon"}]}


# ---------------------------------------------------------------- output

def emit(rel, tree):
    out.append((rel, (json.dumps(tree, ensure_ascii=False, indent=1) + "\n").encode("utf-8")))


def main():
    check = "--check" in sys.argv[1:]
    app = next(o for o in read(SCENE)["objects"] if o["name"] == "App")
    fields = app["components"][0]["fields"]
    catalogue = {kind: fields[key] for kind, key, _ in KINDS}
    tasks = sorted(fields["m_Tasks"], key=lambda t: t["id"])
    if [t["exp"] for t in tasks] != TASK_EXP:
        sys.exit(f"{SCENE}: the task experiences must be {TASK_EXP} for ids 0..4")
    steps = sum(len(v) for v in catalogue.values()) + 4
    done = 0
    for kind, skins in catalogue.items():
        for skin in skins:
            emit(f"{UI}/SkinIcon/SkinIcon{kind}{skin['id'] + 1}.json", icon(kind, skin["id"] + 1))
            if skin["unlockType"] == "Level" and skin["count"] > 0:
                emit(f"{UI}/LevelSkin/PackLevelSkin{skin['count']}.json", level_skin_preview(kind, skin))
            done += 1
            print(f"[{done}/{steps}] {kind} skin {skin['id'] + 1}")
    png(SPRITE_SELECTED, 200, 170, item_bg(True))
    png(SPRITE_UNSELECTED, 200, 170, item_bg(False))
    for i in range(3):
        png(SPRITE_GIFT_CLOSED[i], 96, 96, gift(i, False))
        png(SPRITE_GIFT_OPEN[i], 96, 96, gift(i, True))
    done += 1
    print(f"[{done}/{steps}] sprites")
    emit(f"{UI}/Panels/NewSkinPanel.json", new_skin_panel(catalogue))
    emit(f"{UI}/Panels/SkinGetPop.json", skin_get_pop())
    done += 1
    print(f"[{done}/{steps}] skin screen and pop-up")
    emit(f"{UI}/Panels/DailyTask.json", daily_task())
    done += 2
    print(f"[{done}/{steps}] daily tasks")
    stale = []
    for rel, data in out:
        path = os.path.join(ASSETS, rel)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        stale.append(rel)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if check:
        for rel in stale:
            print("stale:", rel)
        sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
