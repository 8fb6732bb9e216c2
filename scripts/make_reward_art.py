#!/usr/bin/env python3
"""Writes the coin shop and the settings panel templates, with the same pieces as the HUD's art. Run from the
repository root; the output is deterministic."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_hud_art import (BLUE, CARD, GOLD, GREEN, GREY, INK, NAVY, at, button, card, dim, fill, image, node,  # noqa: E402
                          ribbon, text, video_button, write)


def close_button(name):
    return button(name, [1, 1], [-24, -24], [64, 64], GREY, 32, [node("X", [fill(), text("×", 44, "#ffffff")])])


def add_coin_panel():
    children = [
        ribbon("免费金币", GOLD, 220),
        node("Coin", [at([0.5, 0.5], [0, 70], [150, 150]), image(GOLD, 75)], [
            node("Inner", [at([0.5, 0.5], [0, 0], [104, 104]), image("#ffd86b", 52)]),
            node("Amount", [fill(), text("+200", 44, "#b35c00")]),
        ]),
        node("Hint", [at([0.5, 0.5], [0, -50], [480, 50]), text("看一段视频，免费获得200金币", 30, INK)]),
        video_button("VideoBtn", (0, -150), (400, 104), GREEN, "免费领取"),
        close_button("GiveUpBtn"),
    ]
    fields = {"videoBtn": "Card/VideoBtn", "giveUpBtn": "Card/GiveUpBtn", "m_ImgIc": "Card/VideoBtn/Icon"}
    return {
        "kind": "template", "name": "AddCoinPanel",
        "components": [fill(), {"type": "AddCoinPanel", "fields": fields}],
        "children": [dim(), card([540, 540], (0, 0), children=children)],
    }


def switch(name, on, y, active=None):
    """One state of an on/off switch: the button that shows the state and turns it the other way. The state
    the panel opens in is the shown one (`active`, by default the "on" state)."""
    color, caption = (GREEN, "已开启") if on else (GREY, "已关闭")
    return button(name, [0.5, 0.5], [130, y], [200, 72], color, 36,
                  [node("Label", [fill(), text(caption, 30, "#ffffff")])], active=on if active is None else active)


def row(caption, y):
    return node(caption, [at([0.5, 0.5], [-130, y], [220, 72]), text(caption, 34, INK, "MiddleLeft")])


def wide_button(name, caption, color, pos, active=True):
    return button(name, [0.5, 0.5], pos, [220, 76], color, 38,
                  [node("Label", [fill(), text(caption, 30, "#ffffff")])], active=active)


D = "Card/DebugLevel"  # template paths are from the panel's root


def debug_level(y):
    """The testers' level jump: a level slider, a jump button and the player's id; it hides itself unless the
    UI-debug switch is on."""
    slider = node("Slider", [at([0.5, 0.5], [-60, 20], [340, 36]), image("#d9dee8", 18, ray=True),
                             {"type": "Slider", "fields": {"fillRect": f"{D}/Slider/Fill", "handleRect": f"{D}/Slider/Handle",
                                                           "minValue": 1, "maxValue": 500, "wholeNumbers": True,
                                                           "value": 1}}], [
        node("Fill", [rect_fill(), image(BLUE, 18)]),
        node("Handle", [at([0, 0.5], [0, 0], [44, 44]), image("#ffffff", 22)]),
    ])
    return node("DebugLevel", [at([0.5, 0.5], [0, y], [520, 150]), image("#1d243318", 20),
                               {"type": "DebugLevel", "fields": {"m_lbLevel": f"{D}/Level", "m_lbOpenId": f"{D}/OpenId",
                                                                 "m_Slider": f"{D}/Slider", "m_JumpBtn": f"{D}/JumpBtn"}}], [
        node("Level", [at([0.5, 0.5], [-60, 58], [200, 40]), text("1", 30, INK)]),
        slider,
        button("JumpBtn", [0.5, 0.5], [180, 20], [120, 60], NAVY, 30,
               [node("Label", [fill(), text("跳转", 28, "#ffffff")])]),
        node("OpenId", [at([0.5, 0.5], [0, -44], [480, 36]), text("", 22, INK)]),
    ])


def rect_fill():
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]}}


def setting_panel():
    children = [
        ribbon("设置", BLUE, 400),
        row("音效", 300), switch("SoundOpenBtn", False, 300), switch("SoundCloseBtn", True, 300),
        row("震动", 210), switch("VibrateOpenBtn", False, 210), switch("VibrateCloseBtn", True, 210),
        # The colour-blind palette and the replays are off by default: the button that turns each on shows first.
        row("色盲模式", 120), switch("ColorBlindOpenBtn", False, 120, active=True),
        switch("ColorBlindCloseBtn", True, 120, active=False),
        row("录像", 30), switch("ReplayOpenBtn", False, 30, active=True),
        switch("ReplayCloseBtn", True, 30, active=False),
        wide_button("ShareBtn", "分享", "#20c997", (-125, -65)),
        wide_button("SubcribeBtn", "订阅", "#845ef7", (125, -65)),
        wide_button("YinsiBtn", "隐私政策", "#339af0", (-125, -160)),
        wide_button("FuwuBtn", "用户协议", "#339af0", (125, -160)),
        wide_button("DebugAddCoinBtn", "+100000金币", "#495057", (0, -250), active=False),
        debug_level(-365),
        close_button("BackBtn"),
    ]
    fields = {"backBtn": "Card/BackBtn", "soundOpenBtn": "Card/SoundOpenBtn", "soundCloseBtn": "Card/SoundCloseBtn",
              "vibrateOpenBtn": "Card/VibrateOpenBtn", "vibrateCloseBtn": "Card/VibrateCloseBtn",
              "colorBlindOpenBtn": "Card/ColorBlindOpenBtn", "colorBlindCloseBtn": "Card/ColorBlindCloseBtn",
              "replayOpenBtn": "Card/ReplayOpenBtn", "replayCloseBtn": "Card/ReplayCloseBtn",
              "shareBtn": "Card/ShareBtn", "subcribeBtn": "Card/SubcribeBtn", "yinsiBtn": "Card/YinsiBtn",
              "fuwuBtn": "Card/FuwuBtn", "debugAddCoinBtn": "Card/DebugAddCoinBtn"}
    return {
        "kind": "template", "name": "SettingPanel",
        "components": [fill(), {"type": "SettingPanel", "fields": fields}],
        "children": [dim(), card([600, 900], (0, 0), color=CARD, children=children)],
    }


def main():
    screens = {"AddCoinPanel": add_coin_panel(), "SettingPanel": setting_panel()}
    for i, (name, tree) in enumerate(screens.items(), start=1):
        print(f"[{i}/{len(screens)}] {name}")
        write(f"UI/Panels/{name}.json", tree)


if __name__ == "__main__":
    main()
