#!/usr/bin/env python3
"""Writes the in-level HUD's UI templates (HUD, start, win and fail panels, the three item pop-ups, the sad
bubbles) and its two reward icons; the level-skin previews come with the skin screen (make_meta_art.py).
Run from the repository root; the output is deterministic."""
import json
import math
import os
import struct
import zlib

from ui_templates import rect, at, fill, image, text, node

ROOT = "assets/Quillon/GameRes/NormaleRes"
ICONS = "UI/Icons"
IC_VIDEO = f"Assets/Quillon/GameRes/NormaleRes/{ICONS}/IcVideo.png"
IC_SHARE = f"Assets/Quillon/GameRes/NormaleRes/{ICONS}/IcShare.png"

INK = "#2b2d42"
NAVY = "#1d2433"
CARD = "#fffaf0"
GOLD = "#ffb52e"
GREEN = "#2ec46d"
GREEN_DARK = "#1f9e55"
RED = "#ff4d4d"
BLUE = "#4dabf7"
GREY = "#9aa3b5"
ZONES = ["#69db7c", "#4dabf7", "#b197fc", "#ff6b6b", "#b197fc", "#4dabf7", "#69db7c"]
ZONE_BORDERS = [-240, -163.8, -100.2, -34.2, 35.1, 100.8, 163.8, 240.0]
ZONE_TIMES = [2, 3, 4, 5, 4, 3, 2]
SAD = ["呜呜…", "好可惜!", "差一点点!", "再来一次!"]


# ---------------------------------------------------------------- template pieces

def label(value, size, color="#ffffff", pos=(0, 0), box=None):
    return node("Label", [at([0.5, 0.5], list(pos), box or [400, size + 16]), text(value, size, color)])


def darker(color, k=0.72):
    """The same hue, darker; keeps the alpha."""
    h = color.lstrip("#")
    rgb = [round(int(h[i:i + 2], 16) * k) for i in (0, 2, 4)]
    return "#" + "".join(f"{v:02x}" for v in rgb) + h[6:]


def shadowed(name, anchor, pos, size, color, radius, children, extra=None, active=True):
    """A rounded face over a darker lip: reads as a pressable tile. The object's own image is the lip, so it
    takes the clicks and the press tint."""
    face = node("Face", [rect(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 3], sizeDelta=[0, -6]),
                         image(color, radius)])
    comps = [at(anchor, pos, size), image(darker(color), radius, ray=True)] + (extra or [])
    return node(name, comps, [face] + children, active=active)


def button(name, anchor, pos, size, color, radius, children, active=True):
    return shadowed(name, anchor, pos, size, color, radius, children, [{"type": "Button"}], active)


def round_button(name, anchor, pos, caption, color, glyph, first=None, active=True):
    """A round HUD button: a glyph over its caption on a coloured disc."""
    kids = ([first] if first else []) + [
        node("Glyph", [at([0.5, 0.5], [0, 12], [80, 44]), text(glyph, 36, "#ffffff")]),
        node("Caption", [at([0.5, 0.5], [0, -24], [84, 26]), text(caption, 20, "#ffffff")]),
    ]
    return button(name, anchor, pos, [92, 92], color, 46, kids, active)


def red_point(name="RedPoint"):
    return node(name, [at([1, 1], [-12, -12], [28, 28]), image(RED, 14)],
                [node("Dot", [at([0.5, 0.5], [0, 0], [12, 12]), image("#ffffff", 6)])], active=False)


def video_button(name, pos, size, color, caption, caption_name="Label", icon_name="Icon"):
    w, h = size
    return button(name, [0.5, 0.5], pos, size, color, h // 2, [
        node(icon_name, [at([0.5, 0.5], [-w / 2 + 62, 0], [64, 64]),
                         image("#ffffff", sprite=IC_VIDEO, preserveAspect=True)]),
        node(caption_name, [at([0.5, 0.5], [30, 0], [w - 120, h]), text(caption, 38, "#ffffff")]),
    ])


def dim():
    return node("Dim", [fill(), image("#0b0f1acc", ray=True)])


def card(size, pos=(0, 0), color=CARD, children=None):
    return node("Card", [at([0.5, 0.5], list(pos), list(size)), image(color, 36)], [
        node("Lip", [rect(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, -10], sizeDelta=[0, 0]),
                     image("#00000055", 36)]),
        node("Face", [fill(), image(color, 36)]),
    ] + (children or []))


def ribbon(caption, color, y):
    return node("Ribbon", [at([0.5, 0.5], [0, y], [460, 96]), image(color, 48)], [
        node("Shine", [at([0.5, 1], [0, -14], [400, 10]), image("#ffffff55", 5)]),
        node("Title", [at([0.5, 0.5], [0, 0], [440, 96]), text(caption, 50, "#ffffff")]),
    ])


def roulette(y):
    zones = []
    for i in range(7):
        lo, hi = ZONE_BORDERS[i], ZONE_BORDERS[i + 1]
        zones.append(node(f"Zone{i}", [at([0.5, 0.5], [round((lo + hi) / 2, 2), 0], [round(hi - lo - 3, 2), 64]),
                                       image(ZONES[i], 10)],
                          [node("Rate", [fill(), text(f"x{ZONE_TIMES[i]}", 30 if ZONE_TIMES[i] < 5 else 36,
                                                      "#ffffff")])]))
    marker = node("Select", [at([0.5, 0.5], [0, 0], [40, 110])], [
        node("Stem", [at([0.5, 0.5], [0, 0], [8, 96]), image("#ffffff", 4)]),
        node("Head", [at([0.5, 0.5], [0, 52], [30, 30]), image(GOLD, 4)], rotation=[0, 0, 45]),
    ])
    return node("Roulette", [at([0.5, 0.5], [0, y], [500, 84]), image(NAVY, 18)],
                zones + [marker, node("SelectGet", [at([0.5, 0.5], [0, 0], [500, 84]), image("#ffffff00")])])


def skin_progress(y):
    return node("SkinProgress", [at([0.5, 0.5], [0, y], [520, 120])], [
        node("SkinPar", [fill()], [
            node("Caption", [at([0, 1], [150, -14], [300, 34]), text("新皮肤进度", 26, INK, "MiddleLeft")]),
            node("Track", [at([0.5, 0.5], [-60, -18], [380, 34]), image("#d9dee8", 17)]),
            node("Fill", [at([0.5, 0.5], [-60, -18], [372, 26]),
                          image(GOLD, 13, type="Filled", fillMethod="Horizontal", fillAmount=0.5)]),
            node("Key", [at([0.5, 0.5], [-60, -18], [200, 34]), text("0/5", 24, INK)]),
            node("SkinIcon", [at([1, 0.5], [-60, 0], [110, 110]), image("#ffffff", 20)], [
                node("Lock", [at([1, 0], [-18, 18], [36, 30]), image(INK, 8)],
                     [node("Shackle", [at([0.5, 1], [0, 10], [22, 22]), image(INK, 11)],
                           [node("Hole", [at([0.5, 0.5], [0, -2], [10, 12]), image("#ffffff", 5)])])]),
            ]),
        ]),
    ])


# ---------------------------------------------------------------- the screens

def home_panel():
    # The compact layout of wide screens moves Title to (0, 10), Bg to (0, -50) and CoinPanel to (145, -35).
    top = node("TopShow", [at([0.5, 1], [0, -50], [440, 200], pivot=[0.5, 1])], [
        # Dark over the terrain the camera shows above the lot: snow, grass or sand.
        node("Title", [at([0.5, 1], [0, -10], [260, 60]), text("关卡 1", 44, NAVY)]),
        node("Bg", [at([0.5, 1], [0, -90], [440, 76]), image("#1d2433d0", 38)], [
            node("Time", [at([0, 0.5], [112, 0], [210, 60]), text("时间:00:00", 30, "#ffffff")]),
            node("Split", [at([0.5, 0.5], [0, 0], [4, 44]), image("#ffffff55", 2)]),
            node("Walk", [at([1, 0.5], [-112, 0], [210, 60]), text("步数:0", 30, GOLD)]),
        ]),
    ])
    coin = node("CoinPanel", [at([0, 1], [145, -60], [230, 56]), image("#1d2433d0", 28)], [
        node("Coin", [at([0, 0.5], [30, 0], [46, 46]), image(GOLD, 23)],
             [node("Inner", [at([0.5, 0.5], [0, 0], [28, 28]), image("#ffd86b", 14)])]),
        node("Nums", [at([0.5, 0.5], [0, 0], [110, 50]), text("0", 30, "#ffffff")]),
        button("AddBtn", [1, 0.5], [-28, 0], [46, 46], GREEN, 23,
               [node("Plus", [fill(), text("+", 40, "#ffffff")])]),
    ])
    left, right = [0, 1], [1, 1]
    buttons = [
        round_button("StopBtn", left, [70, -110], "设置", "#5c7cfa", "≡"),
        round_button("RefreshBtn", right, [-70, -110], "重玩", "#ff922b", "↻"),
        round_button("SkinBtn", left, [70, -210], "皮肤", "#f783ac", "★"),
        round_button("DailyTaskBtn", right, [-70, -210], "任务", "#20c997", "✓", first=red_point()),
        node("RC", [at(left, [70, -310], [92, 92])], [
            round_button("RankBtn", [0.5, 0.5], [0, 0], "排行", "#845ef7", "♛"),
            round_button("UserInfoBtn", [0.5, 0.5], [0, -100], "我的", "#339af0", "◎"),
        ]),
        round_button("BuildBtn", right, [-70, -310], "城市", "#fab005", "▲", first=red_point()),
        round_button("MapBtn", [0, 0], [70, 300], "图鉴", "#15aabf", "▦"),
    ]
    guide = button("GuideMask", right, [-70, -310], [132, 132], "#ffffff00", 66, [
        node("Ring", [at([0.5, 0.5], [0, 0], [132, 132]), image("#ffd23f88", 66)]),
        node("Tip", [at([0.5, 0.5], [-200, 0], [250, 64]), image(NAVY, 32)],
             [node("Text", [fill(), text("去建造城市吧!", 28, "#ffffff")])]),
    ])
    debug = [
        button("FrontLevelBtn", [0, 0.5], [70, 0], [120, 64], "#495057", 16,
               [node("Text", [fill(), text("上一关", 26, "#ffffff")])], active=False),
        button("AfterLevelBtn", [1, 0.5], [-70, 0], [120, 64], "#495057", 16,
               [node("Text", [fill(), text("下一关", 26, "#ffffff")])], active=False),
    ]

    def item(name, caption, glyph, color, x):
        return node(name, [at([0.5, 0.5], [x, 8], [160, 150])], [
            button("Bg", [0.5, 0.5], [0, 10], [128, 128], color, 30, [
                node("Glyph", [at([0.5, 0.5], [0, 8], [100, 80]), text(glyph, 44, "#ffffff")]),
                node("Badge", [at([1, 1], [-10, -10], [44, 44]), image(GOLD, 22)],
                     [node("Icon", [at([0.5, 0.5], [0, 0], [28, 28]),
                                    image("#ffffff", sprite=IC_VIDEO, preserveAspect=True)])]),
            ]),
            node("Caption", [at([0.5, 0], [0, 8], [160, 36]), text(caption, 26, "#ffffff")]),
        ])

    down = node("DownShow", [at([0.5, 0], [0, 36], [660, 190], pivot=[0.5, 0]), image("#1d2433c0", 40)], [
        item("RemoveCar", "移走车辆", "车", "#ff6b6b", -246),
        item("AddWalk", "步数+5", "+5", "#4dabf7", -82),
        item("AddTime", "时间+30", "+30", "#69db7c", 82),
        item("Hint", "提示", "?", "#ffa94d", 246),
    ])
    marker = node("test_wxpos", [at([0.5, 1], [0, -50], [720, 2]), image("#ff00ff")])
    return {
        "kind": "template", "name": "HomePanel",
        "components": [fill(), {"type": "HomePanel"}],
        "children": [top, coin] + buttons + [down, guide] + debug + [marker, random_coin(), fps_counter()],
    }


def random_coin():
    """The coin bubble: a gold disc with its payout over a countdown pill; hidden until its time comes."""
    bubble = button("Bubble", [0.5, 0.5], [0, 0], [120, 120], GOLD, 60, [
        node("Inner", [at([0.5, 0.5], [0, 8], [84, 84]), image("#ffd86b", 42)]),
        node("Amount", [at([0.5, 0.5], [0, 10], [120, 50]), text("+300", 34, "#b35c00")]),
        node("Time", [at([0.5, 0], [0, -26], [120, 40]), image("#1d2433d0", 20)],
             [node("Text", [fill(), text("03:00", 26, "#ffffff")])]),
    ], active=False)
    return node("RandomCoin", [at([1, 0], [-80, 320], [120, 120]),
                               {"type": "RandomCoin", "fields": {"m_obj": "RandomCoin/Bubble",
                                                                 "m_lbTime": "RandomCoin/Bubble/Time/Text"}}],
                [bubble])


def fps_counter():
    """The testers' frame-rate counter at the top of the screen; it shows only with the log-debug switch."""
    lbl = node("Label", [at([0.5, 1], [-40, 0], [200, 200], pivot=[0, 1]),
                         text("FPS: 0", 40, "#ff8000", "UpperLeft")])
    return node("FPS", [fill(), {"type": "FPSOnGUI", "fields": {"m_Style": "FPS/Label"}}], [lbl])


def start_panel():
    return {
        "kind": "template", "name": "StartPanel",
        "components": [fill(), {"type": "StartPanel", "fields": {"beginSize": 0.1, "parText": "Card/Par"}}],
        "children": [dim(), card([580, 560], (0, 40), children=[
            ribbon("准备出发", BLUE, 250),
            node("Car", [at([0.5, 0.5], [0, 90], [220, 110]), image("#ff6b6b", 30)], [
                node("Roof", [at([0.5, 1], [0, 30], [120, 60]), image("#ff8787", 24)]),
                node("WheelL", [at([0, 0], [50, 0], [48, 48]), image(INK, 24)]),
                node("WheelR", [at([1, 0], [-50, 0], [48, 48]), image(INK, 24)]),
            ]),
            node("Hint", [at([0.5, 0.5], [0, -10], [520, 60]), text("滑动车辆，让它们全部驶出停车场", 30, INK)]),
            node("Par", [at([0.5, 0.5], [0, -72], [400, 50]), text("最少 0 步", 36, "#f08c00")]),
            shadowed("StartBtn", [0.5, 0.5], [0, -170], [380, 120], GREEN, 60,
                     [node("Label", [fill(), text("开始游戏", 48, "#ffffff")])],
                     [{"type": "Button"}, {"type": "CanvasGroup"}]),
        ])],
    }


def stars(y):
    """Three star glyphs over the card; the panel lights as many as the win earned."""
    glyphs = [node(f"Star{i + 1}", [at([0.5, 0.5], [(i - 1) * 120, 24 if i == 1 else 0], [110, 110]),
                                    text("★", 110 if i == 1 else 92, GREY)]) for i in range(3)]
    return node("Stars", [at([0.5, 0.5], [0, y], [380, 140])], glyphs)


def level_map():
    """The level map: a masked scroll view whose rows the panel makes from the hidden pattern row."""
    row_h = 120
    row = node("RowTemplate", [rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, 0],
                                    sizeDelta=[0, row_h]), image("#00000000", ray=True), {"type": "Button"}], [
        node("Bg", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-20, -12]), image("#ffffff", 24)]),
        node("Title", [at([0, 0.5], [130, 0], [200, 60]), text("关卡 1", 36, INK, "MiddleLeft")]),
        node("Stars", [at([0.5, 0.5], [40, 0], [200, 70])],
             [node(f"Star{i + 1}", [at([0.5, 0.5], [(i - 1) * 60, 0], [60, 60]), text("★", 50, GREY)])
              for i in range(3)]),
        node("Best", [at([1, 0.5], [-110, 0], [180, 60]), text("", 28, NAVY, "MiddleRight")]),
        node("Lock", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-20, -12]), image("#1d243366", 24)],
             active=False),
    ], active=False)
    view = node("View", [at([0.5, 0.5], [0, -30], [600, 900]), {"type": "RectMask"}, image("#00000010", 16, ray=True),
                         {"type": "ScrollView", "fields": {"content": "Card/View/Content", "viewport": "Card/View"}}],
                [node("Content", [rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, 0],
                                       sizeDelta=[0, 0])], [row])])
    fields = {"scrollView": "Card/View", "content": "Card/View/Content", "rowTemplate": "Card/View/Content/RowTemplate",
              "closeBtn": "Card/CloseBtn"}
    return {
        "kind": "template", "name": "AllChipPanel",
        "components": [fill(), {"type": "AllChipPanel", "fields": fields}],
        "children": [dim(), card([640, 1100], (0, 0), children=[
            ribbon("关卡图鉴", BLUE, 520), view,
            button("CloseBtn", [1, 1], [-24, -24], [64, 64], GREY, 32, [node("X", [fill(), text("×", 44, "#ffffff")])]),
        ])],
    }


def win_panel():
    children = [
        ribbon("恭喜过关", GOLD, 300),
        node("Level", [at([0.5, 0.5], [0, 215], [400, 56]), text("关卡1", 40, INK)]),
        node("GetNums", [at([0.5, 0.5], [0, 150], [400, 70]), text("+400", 60, "#f08c00")]),
        node("Rate", [at([0.5, 0.5], [0, 95], [300, 44]), text("获得x2", 32, INK)]),
        roulette(10),
        skin_progress(-120),
        video_button("SeeAdBtn", (0, -250), (440, 110), "#f76707", "多倍领取"),
        button("StartBtn", [0.5, 0.5], [0, -370], [320, 76], GREY, 38,
               [node("Label", [fill(), text("领取200金币", 32, "#ffffff")])]),
    ]
    fields = {"selectTra": "Card/Roulette/Select", "selectGetTra": "Card/Roulette/SelectGet",
              "getNumsText": "Card/GetNums", "rateText": "Card/Rate", "startBtn": "Card/StartBtn",
              "seeAdBtn": "Card/SeeAdBtn", "m_ImgIc": "Card/SeeAdBtn/Icon", "expressTra": "Express",
              "skinPar": "Card/SkinProgress/SkinPar", "activeSkinSlider": "Card/SkinProgress/SkinPar/Fill",
              "keyText": "Card/SkinProgress/SkinPar/Key", "levelSkinParTra": "Card/SkinProgress/SkinPar/SkinIcon",
              "lockTra": "Card/SkinProgress/SkinPar/SkinIcon/Lock", "awarkLevelText": "Card/Level",
              "starTra": "Stars"}
    return {
        "kind": "template", "name": "WinPanel",
        "components": [fill(), {"type": "WinPanel", "fields": fields}],
        "children": [dim(), card([600, 880], (0, -20), children=children), stars(480),
                     node("Express", [at([0.5, 0.5], [0, 330], [0, 0])])],
    }


def fail_panel():
    children = [
        ribbon("挑战失败", RED, 200),
        node("FailText", [at([0.5, 0.5], [0, 80], [480, 80]), text("步数耗尽", 54, RED)]),
        node("Express", [at([0.5, 0.5], [190, 250], [0, 0])]),
        node("Hint", [at([0.5, 0.5], [0, -20], [480, 50]), text("看一段视频，继续挑战", 28, INK)]),
        video_button("AliveBtn", (0, -120), (420, 110), GREEN, "复活", caption_name="Label"),
        button("NextBtn", [0.5, 0.5], [0, -230], [240, 70], GREY, 35,
               [node("Label", [fill(), text("放弃", 32, "#ffffff")])]),
    ]
    fields = {"aliveBtn": "Card/AliveBtn", "nextBtn": "Card/NextBtn", "failText": "Card/FailText",
              "failAliveText": "Card/AliveBtn/Label", "expressParTra": "Card/Express", "m_ImgIc": "Card/AliveBtn/Icon"}
    return {
        "kind": "template", "name": "FailPanel",
        "components": [fill(), {"type": "FailPanel", "fields": fields}],
        "children": [dim(), card([560, 600], (0, 20), children=children)],
    }


def fail_next_panel():
    children = [
        ribbon("关卡失败", "#868e96", 300),
        node("Express", [at([0.5, 0.5], [210, 320], [0, 0])]),
        node("GetNums", [at([0.5, 0.5], [0, 170], [400, 70]), text("+400", 60, "#f08c00")]),
        node("Rate", [at([0.5, 0.5], [0, 115], [300, 44]), text("获得x2", 32, INK)]),
        roulette(30),
        skin_progress(-100),
        video_button("SeeAdBtn", (0, -230), (440, 110), "#f76707", "领取金币"),
        button("StartBtn", [0.5, 0.5], [0, -350], [320, 76], GREEN_DARK, 38,
               [node("Label", [fill(), text("重新开始", 34, "#ffffff")])]),
    ]
    fields = {"selectTra": "Card/Roulette/Select", "getNumsText": "Card/GetNums", "rateText": "Card/Rate",
              "startBtn": "Card/StartBtn", "seeAdBtn": "Card/SeeAdBtn", "expressParTra": "Card/Express",
              "skinPar": "Card/SkinProgress/SkinPar", "activeSkinSlider": "Card/SkinProgress/SkinPar/Fill",
              "keyText": "Card/SkinProgress/SkinPar/Key", "levelSkinParTra": "Card/SkinProgress/SkinPar/SkinIcon",
              "m_ImgIc": "Card/SeeAdBtn/Icon"}
    return {
        "kind": "template", "name": "FailNextPanel",
        "components": [fill(), {"type": "FailNextPanel", "fields": fields}],
        "children": [dim(), card([600, 840], (0, -20), children=children)],
    }


def item_pop(name, kind, title, glyph, color, hint):
    children = [
        ribbon(title, color, 200),
        node("Icon", [at([0.5, 0.5], [0, 60], [150, 150]), image(color, 40)],
             [node("Glyph", [fill(), text(glyph, 60, "#ffffff")])]),
        node("Hint", [at([0.5, 0.5], [0, -50], [480, 50]), text(hint, 30, INK)]),
        video_button("GetBtn", (0, -150), (400, 104), GREEN, "免费获得"),
        button("RefuseBtn", [1, 1], [-46, -46], [64, 64], GREY, 32,
               [node("X", [fill(), text("×", 44, "#ffffff")])]),
    ]
    fields = {"homeFunctionType": kind, "getBtn": "Card/GetBtn", "refuseBtn": "Card/RefuseBtn",
              "m_ImgIc": "Card/GetBtn/Icon"}
    return {
        "kind": "template", "name": name,
        "components": [fill(), {"type": "ItemRemovePop", "fields": fields}],
        "children": [dim(), card([540, 500], (0, 0), children=children)],
    }


def sad_bubble(name, line):
    width = 64 + 30 * len(line)
    return {
        "kind": "template", "name": name,
        "components": [rect(sizeDelta=[0, 0]), {"type": "Express", "fields": {"speed": 0.01}}],
        "children": [
            node("Tail", [rect(anchoredPosition=[0, 70], sizeDelta=[30, 30]), image(BLUE)], rotation=[0, 0, 45]),
            node("Edge", [rect(anchoredPosition=[0, 112], sizeDelta=[width + 8, 88]), image(BLUE, 44)]),
            node("Bubble", [rect(anchoredPosition=[0, 112], sizeDelta=[width, 80]), image("#ffffff", 40)],
                 [node("Text", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-16, 0]),
                                text(line, 30, INK)])]),
        ],
    }


# ---------------------------------------------------------------- icons

def png(path, size, shade):
    """Writes an RGBA image; shade(x, y) gives the coverage 0..1 of white at a pixel centre (4x4 samples)."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            hits = sum(shade((x + (i + 0.5) / 4) / size, (y + (j + 0.5) / 4) / size) for i in range(4) for j in range(4))
            rows += bytes([255, 255, 255, round(255 * hits / 16)])

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def in_round_rect(x, y, x0, y0, x1, y1, r):
    cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def video_shade(x, y):
    """A film camera: rounded body, lens wedge to the right, a play triangle cut out of the body."""
    body = in_round_rect(x, y, 0.06, 0.24, 0.68, 0.76, 0.1)
    play = in_triangle(x, y, (0.28, 0.36), (0.28, 0.64), (0.50, 0.50))
    lens = in_triangle(x, y, (0.70, 0.50), (0.94, 0.28), (0.94, 0.72))
    return (body and not play) or lens


def share_shade(x, y):
    """Three linked dots."""
    dots = [(0.72, 0.24), (0.28, 0.50), (0.72, 0.76)]
    if any((x - a) ** 2 + (y - b) ** 2 <= 0.13 ** 2 for a, b in dots):
        return True
    for (ax, ay), (bx, by) in ((dots[1], dots[0]), (dots[1], dots[2])):
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        if math.hypot(x - ax - t * dx, y - ay - t * dy) <= 0.045:
            return True
    return False


# ---------------------------------------------------------------- output

def write(path, tree):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    screens = {
        "HomePanel": home_panel(), "StartPanel": start_panel(), "WinPanel": win_panel(),
        "FailPanel": fail_panel(), "FailNextPanel": fail_next_panel(), "AllChipPanel": level_map(),
        "ItemRemoveCarPop": item_pop("ItemRemoveCarPop", "RemoveCar", "移走车辆", "车", "#ff6b6b",
                                     "看视频，随机开走一辆车"),
        "ItemAddWalkPop": item_pop("ItemAddWalkPop", "AddWalk", "增加步数", "+5", "#4dabf7", "看视频，步数+5"),
        "ItemAddTimePop": item_pop("ItemAddTimePop", "AddTime", "增加时间", "+30", "#69db7c", "看视频，时间+30秒"),
        "ItemHintPop": item_pop("ItemHintPop", "Hint", "提示", "?", "#ffa94d", "看视频，箭头指出最快的下一步"),
    }
    for i, (name, tree) in enumerate(screens.items(), start=1):
        print(f"[{i}/{len(screens) + 6}] {name}")
        write(f"UI/Panels/{name}.json", tree)
    for i, line in enumerate(SAD):
        print(f"[{len(screens) + 1 + i}/{len(screens) + 6}] ExpressFail{i}")
        write(f"UI/Express/ExpressFail{i}.json", sad_bubble(f"ExpressFail{i}", line))
    print(f"[{len(screens) + 5}/{len(screens) + 6}] icons")
    png(os.path.join(ROOT, ICONS, "IcVideo.png"), 128, video_shade)
    png(os.path.join(ROOT, ICONS, "IcShare.png"), 128, share_shade)
    print(f"[{len(screens) + 6}/{len(screens) + 6}] done")


if __name__ == "__main__":
    main()
