#!/usr/bin/env python3
"""Writes the traffic's UI and effect templates: speech bubbles, the tutorial arrow, the ribbon overlay,
the gate's ribbon burst and the ten car trails. Run from the repository root; the output is deterministic."""
import json
import os
import random

from ui_templates import rect

ROOT = "assets/Quillon/GameRes/NormaleRes"

BUBBLES = {
    "WaitCar": ("#ff9f1c", ["堵车啦…", "快让让!", "等等我~", "前面有车!"]),
    "Crash": ("#ff4d4d", ["哎哟!", "撞到了!", "小心点!", "好疼!"]),
    "Win": ("#2ec46d", ["出发喽!", "再见啦~", "耶!", "自由啦!", "冲呀!"]),
}

TRAILS = ["#ffffff", "#ffd23f", "#ff6b6b", "#4dabf7", "#69db7c",
          "#b197fc", "#ff922b", "#f783ac", "#3bc9db", "#ffe066"]

CONFETTI = ["#ff5d8f", "#ffd23f", "#4dabf7", "#69db7c", "#b197fc", "#ff922b"]


def image(color, radius=0):
    f = {"color": color, "raycastTarget": False}
    if radius:
        f["cornerRadius"] = radius
    return {"type": "Image", "fields": f}


def write(path, tree):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def bubble(name, accent, text):
    width = 64 + 30 * len(text)
    return {
        "kind": "template", "name": name,
        "components": [rect(sizeDelta=[0, 0]), {"type": "Express", "fields": {"speed": 0.01}}],
        "children": [
            {"name": "Tail", "rotation": [0, 0, 45],
             "components": [rect(anchoredPosition=[0, 70], sizeDelta=[30, 30]), image(accent)]},
            {"name": "Edge", "components": [rect(anchoredPosition=[0, 112], sizeDelta=[width + 8, 88]),
                                            image(accent, 44)]},
            {"name": "Bubble", "components": [rect(anchoredPosition=[0, 112], sizeDelta=[width, 80]),
                                              image("#ffffff", 40)],
             "children": [{"name": "Text", "components": [
                 rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-16, 0]),
                 {"type": "Text", "fields": {"text": text, "fontSize": 30, "color": "#2b2d42",
                                             "alignment": "MiddleCenter", "raycastTarget": False}}]}]},
        ],
    }


def arrow_shape(color, grow):
    """A right-pointing arrow: a shaft and a two-bar head meeting at the tip; `grow` widens it for an outline."""
    w = 24 + 2 * grow
    return [
        {"name": "Shaft", "components": [rect(anchoredPosition=[-14, 0], sizeDelta=[78 + 2 * grow, w]),
                                         image(color, w // 2)]},
        {"name": "HeadUp", "rotation": [0, 0, -45],
         "components": [rect(anchoredPosition=[24, 17], sizeDelta=[58 + 2 * grow, w]), image(color, w // 2)]},
        {"name": "HeadDown", "rotation": [0, 0, 45],
         "components": [rect(anchoredPosition=[24, -17], sizeDelta=[58 + 2 * grow, w]), image(color, w // 2)]},
    ]


def arrow():
    return {
        "kind": "template", "name": "ArrowPop",
        "components": [rect(sizeDelta=[0, 0]),
                       {"type": "ArrowPop",
                        "fields": {"iconTra": "Icon", "pointTra": "Icon/Point", "dis": 100, "time": 1}}],
        "children": [{"name": "Icon", "components": [rect(anchoredPosition=[0, 0], sizeDelta=[132, 132])],
                      "children": [
                          {"name": "Halo", "components": [rect(sizeDelta=[120, 120]), image("#ffffff55", 60)]},
                          {"name": "Point", "components": [rect(sizeDelta=[132, 132])],
                           "children": [{"name": "Outline", "components": [rect(sizeDelta=[132, 132])],
                                         "children": arrow_shape("#2b2d42", 5)},
                                        {"name": "Fill", "components": [rect(sizeDelta=[132, 132])],
                                         "children": arrow_shape("#ff9f1c", 0)}]},
                      ]}],
    }


def ribbons():
    rng = random.Random(1600)
    pieces = []
    for i in range(48):
        ax, ay = rng.uniform(0.03, 0.97), rng.uniform(0.35, 0.98)
        w, h = (rng.uniform(10, 16), rng.uniform(34, 60)) if i % 3 else (rng.uniform(14, 22), rng.uniform(14, 22))
        pieces.append({"name": f"Piece{i}", "rotation": [0, 0, round(rng.uniform(-70, 70), 1)],
                       "components": [rect(anchorMin=[round(ax, 3), round(ay, 3)], anchorMax=[round(ax, 3), round(ay, 3)],
                                           sizeDelta=[round(w, 1), round(h, 1)]),
                                      image(CONFETTI[i % len(CONFETTI)], 3)]})
    return {
        "kind": "template", "name": "ColorRibborn",
        "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                       {"type": "CanvasGroup", "fields": {"blocksRaycasts": False}}],
        "children": pieces,
    }


def burst():
    return {
        "kind": "template", "name": "PackColor3D",
        "children": [{"name": "Ribbon", "position": [0, 2.2, 0], "rotation": [-90, 0, 0], "components": [
            {"type": "ParticleSystem", "fields": {
                "duration": 1.2, "loop": False, "playOnAwake": False, "startLifetime": 1.6, "startSpeed": 9,
                "speedRandomness": 0.5, "startSize": 0.28, "startColor": "#ff5d8f", "coneAngle": 40,
                "radius": 0.4, "gravity": [0, -9, 0], "rateOverTime": 0, "bursts": [{"time": 0, "count": 70}],
                "space": "World", "maxParticles": 200, "seed": 7,
                "colorOverLife": {"keys": [{"time": 0, "color": "#ffffff"}, {"time": 0.3, "color": "#ffd23f"},
                                           {"time": 0.6, "color": "#4dabf7"}, {"time": 1, "color": "#69db7c00"}]}}}]}],
    }


# Trails by skin: puff size and lifetime, so each reads as its own stream behind a car and not only as a
# colour; the even ones glow.
TRAIL_SIZE = [0.85, 0.7, 0.8, 0.65, 0.9, 0.75, 0.8, 0.7, 0.9, 0.78]
TRAIL_LIFE = [0.9, 0.8, 1.0, 0.75, 1.1, 0.85, 0.95, 0.8, 1.05, 0.9]


def trail(i, color):
    return {
        "kind": "template", "name": f"PackEffect{i}",
        "children": [{"name": "Trail", "components": [
            {"type": "ParticleSystem", "fields": {
                "duration": 1, "loop": True, "playOnAwake": True, "startLifetime": TRAIL_LIFE[i - 1],
                "startSpeed": 0.5, "speedRandomness": 0.6, "startSize": TRAIL_SIZE[i - 1], "startColor": color,
                "coneAngle": 45, "radius": 0.2, "rateOverTime": 64, "space": "World", "maxParticles": 120,
                "additive": i % 2 == 0, "seed": i,
                "sizeOverLife": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.3}]},
                "colorOverLife": {"keys": [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": "#ffffff00"}]}}}]}],
    }


def main():
    for kind, (accent, texts) in BUBBLES.items():
        for i, text in enumerate(texts):
            write(f"UI/Express/Express{kind}{i}.json", bubble(f"Express{kind}{i}", accent, text))
    write("UI/Panels/ArrowPop.json", arrow())
    write("UI/Panels/ColorRibborn.json", ribbons())
    write("Level/PackColor3D.json", burst())
    for i, color in enumerate(TRAILS, start=1):
        write(f"Effect/PackEffect{i}.json", trail(i, color))


if __name__ == "__main__":
    main()
