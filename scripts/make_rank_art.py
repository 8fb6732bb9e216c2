#!/usr/bin/env python3
"""Writes the online screens' UI templates (the leaderboard layer with its row, the user-info, subscription
and tips dialogs) and the leaderboard's sprites. Run from the repository root; the output is deterministic."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_hud_art import (CARD, GOLD, GREEN, GREY, INK, NAVY, at, button, card, dim, fill, image, node, rect,  # noqa: E402
                          text, write)

RANK = "UI/Rank"
KEY = "Assets/Quillon/GameRes/NormaleRes/" + RANK
ROOT = "assets/Quillon/GameRes/NormaleRes"
BLUE = "#4dabf7"
SPRITES = {
    "ItemBgNum1": "#ffd43b", "ItemBgNum2": "#ced4da", "ItemBgNum3": "#f4a261",
    "ItemBgDefault": "#f1f3f5", "ItemBgNumMy": "#b2f2bb",
}
TABS = [("Daily", "DailyRankUI", "日榜"), ("World", "WorldRankUI", "世界榜"), ("Province", "ProvinceRankUI", "省榜"),
        ("Friend", "FriendRankUI", "好友")]
ROW_H = 90
VIEW_ROWS = 7


def wrapped(value, size, color=INK, align="UpperLeft"):
    t = text(value, size, color, align)
    t["fields"]["horizontalOverflow"] = "Wrap"
    return t


def caption(name, value, size, pos, box, color=INK):
    return node(name, [at([0.5, 0.5], pos, box), text(value, size, color)])


def close_x(name="CloseBtn"):
    return button(name, [1, 1], [-24, -24], [72, 72], "#ff6b6b", 36, [caption("Glyph", "×", 44, [0, 2], [72, 72], "#ffffff")])


def top_rect(pos, size):
    return rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=pos, sizeDelta=size)


# ---------------------------------------------------------------- leaderboard

def rank_row(at_path):
    """One row: background, rank, avatar, name and score. Stretched across the content, 90 high."""
    bg = at_path + "/Bg"
    return node("ItemTemplate", [top_rect([0, 0], [0, ROW_H]),
                                 {"type": "RankItemUI", "fields": {
                                     "m_lbRank": bg + "/Rank", "m_lbName": bg + "/Name", "m_lbScore": bg + "/Score",
                                     "m_imgBg": bg, "m_RImgHead": bg + "/Head"}}], [
        node("Bg", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-16, -8]),
                    image("#ffffff", 0, sprite=f"{KEY}/ItemBgDefault.png")], [
            node("Rank", [at([0, 0.5], [60, 0], [90, 70]), text("1", 30, INK)]),
            node("Head", [at([0, 0.5], [150, 0], [64, 64]),
                          {"type": "RawImage", "fields": {"color": "#ffffff", "raycastTarget": False,
                                                          "texture": f"{KEY}/avatarDefault.png"}}]),
            node("Name", [at([0, 0.5], [330, 0], [260, 70]), text("", 28, INK, "MiddleLeft")]),
            node("Score", [at([1, 0.5], [-80, 0], [140, 70]), text("0", 30, NAVY, "MiddleRight")]),
        ]),
    ], active=False)


def rank_page(name, kind, active):
    base = f"Page{name}"
    here = f"Card/{base}/"
    view = node("LoadSuccess", [fill()], [
        node("View", [at([0.5, 1], [0, -10], [600, ROW_H * VIEW_ROWS], pivot=[0.5, 1]), {"type": "RectMask"},
                      image("#00000010", 16, ray=True),
                      {"type": "ScrollView", "fields": {"content": here + "LoadSuccess/View/Content",
                                                        "viewport": here + "LoadSuccess/View"}}], [
            node("Content", [top_rect([0, 0], [0, 0])]),
        ]),
    ], active=False)
    me = node("Me", [at([0.5, 0], [0, 60], [600, ROW_H]), image("#b2f2bb", 16)], [
        node("MyRank", [at([0, 0.5], [60, 0], [90, 70]), text("", 30, INK)]),
        node("MyAvatar", [at([0, 0.5], [150, 0], [64, 64]), image("#ffffff", 0, sprite=f"{KEY}/avatarDefault.png")]),
        node("MyName", [at([0, 0.5], [330, 0], [260, 70]), text("", 28, INK, "MiddleLeft")]),
        node("MyScore", [at([1, 0.5], [-80, 0], [140, 70]), text("", 30, NAVY, "MiddleRight")]),
    ], active=False)
    fields = {"m_ObjNoData": "NoData", "m_ObjLoading": "Loading", "m_ObjLoadSuccess": "LoadSuccess",
              "m_ObjLoadFailed": "LoadFailed", "m_rtScrollViewContent": "LoadSuccess/View/Content",
              "m_ScrollView": "LoadSuccess/View", "m_btnRetry": "LoadFailed/RetryBtn", "m_ObjMe": "Me",
              "m_lbMyRank": "Me/MyRank", "m_lbMyName": "Me/MyName", "m_lbMyScore": "Me/MyScore",
              "m_imgMyAvatar": "Me/MyAvatar"}
    fields = {k: here + v for k, v in fields.items()}
    return node(base, [rect(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, -60], sizeDelta=[0, -240]),
                       {"type": kind, "fields": fields}], [
        node("Loading", [fill()], [caption("Label", "正在加载排行榜…", 32, [0, 120], [560, 60], GREY)]),
        node("LoadFailed", [fill()], [
            caption("Label", "加载失败", 32, [0, 160], [560, 60], GREY),
            button("RetryBtn", [0.5, 0.5], [0, 40], [260, 96], BLUE, 48, [caption("Label", "重试", 36, [0, 0], [240, 90], "#ffffff")]),
        ], active=False),
        view,
        node("NoData", [fill()], [caption("Label", "暂无数据", 32, [0, 120], [560, 60], GREY)], active=False),
        me,
    ], active=active)


def friend_page():
    return node("PageFriend", [rect(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, -60], sizeDelta=[0, -240]),
                               {"type": "FriendRankUI", "fields": {"m_RawImage": "Card/PageFriend/Board"}}], [
        node("Board", [at([0.5, 1], [0, -10], [600, ROW_H * VIEW_ROWS], pivot=[0.5, 1]),
                       {"type": "RawImage", "fields": {"color": "#f1f3f5", "raycastTarget": False}}]),
        caption("Hint", "好友排行由平台提供", 28, [0, -300], [560, 50], GREY),
    ], active=False)


def tab_toggle(i, name, label):
    return node(f"Tab{name}", [at([0, 0.5], [90 + i * 160, 0], [150, 76]), image("#dee2e6", 38, ray=True),
                               {"type": "Toggle", "fields": {"graphic": f"Card/Tabs/Tab{name}/On", "group": "Card/Tabs", "isOn": i == 0}}], [
        node("On", [fill(), image(BLUE, 38)]),
        caption("Label", label, 30, [0, 0], [150, 76], NAVY),
    ])


def rank_layer():
    pages = [rank_page(n, k, i == 0) for i, (n, k, _) in enumerate(TABS[:3])] + [friend_page()]
    tabs = node("Tabs", [at([0.5, 1], [0, -150], [640, 90]), {"type": "ToggleGroup"}],
                [tab_toggle(i, n, label) for i, (n, _, label) in enumerate(TABS)])
    layer = {"type": "RankLayer", "fields": {
        "m_tCachedItemParent": "RowCache", "m_pfItem": "RowTemplate/ItemTemplate",
        "m_objRanks": [f"Card/Page{n}" for n, _, _ in TABS],
        "m_tgs": [f"Card/Tabs/Tab{n}" for n, _, _ in TABS],
        "m_lbTabProvince": "Card/Tabs/TabProvince/Label", "m_btnClose": "Card/CloseBtn"}}
    the_card = card([680, 1100], (0, 0), CARD, [
        node("Title", [at([0.5, 1], [0, -60], [500, 80]), text("排行榜", 46, NAVY)]),
        tabs,
    ] + pages + [close_x()])
    return {"kind": "template", "name": "rk_RankLayer", "components": [fill(), layer], "children": [
        dim(), the_card,
        node("RowCache", [fill()], active=False),
        node("RowTemplate", [fill()], [rank_row("RowTemplate/ItemTemplate")], active=False),
    ]}


# ---------------------------------------------------------------- dialogs

def dialog_card(title, desc_name, children, size=(600, 620)):
    return card(size, (0, 0), CARD, [
        node("Title", [at([0.5, 1], [0, -56], [500, 70]), text(title, 42, NAVY)]),
        node(desc_name, [at([0.5, 1], [0, -120], [520, 240], pivot=[0.5, 1]), wrapped("", 30)]),
    ] + children)


def user_info_dialog():
    btn = button("MainBtn", [0.5, 0], [0, 110], [360, 104], GREEN, 52,
                 [caption("Label", "查看排行榜", 38, [0, 0], [340, 100], "#ffffff")])
    fake = node("FakeBtn", [at([0.5, 0], [0, 110], [360, 104]), image("#ffffff", 0)])
    comp = {"type": "UserInfoDialog", "fields": {"m_rtFakeBtn": "Card/FakeBtn", "m_lbDesc": "Card/Desc",
                                                 "m_btnClose": "Card/MainBtn"}}
    return {"kind": "template", "name": "rk_UserInfoDialog", "components": [fill(), comp],
            "children": [dim(), dialog_card("排行榜授权", "Desc", [btn, fake])]}


def subcribe_dialog():
    award = node("Award", [at([0.5, 0], [0, 250], [360, 70])], [
        node("Coin", [at([0.5, 0.5], [-110, 0], [56, 56]), image(GOLD, 28)]),
        caption("Label", "+1000金币", 36, [30, 0], [240, 60], "#e8590c"),
    ])
    claimed = node("Claimed", [at([0.5, 0], [0, 250], [360, 70])], [caption("Label", "奖励已领取", 34, [0, 0], [340, 60], GREY)],
                   active=False)
    main = button("MainBtn", [0.5, 0], [0, 110], [360, 104], GREEN, 52,
                  [caption("Label", "订阅提醒", 38, [0, 0], [340, 100], "#ffffff")])
    fake = node("FakeBtn", [at([0.5, 0], [0, 110], [360, 104]), image("#ffffff00", 0, ray=True), {"type": "Button"}])
    test = button("TestBtn", [0, 0], [90, 40], [140, 60], GREY, 30, [caption("Label", "测试", 26, [0, 0], [140, 60], "#ffffff")])
    content = dialog_card("订阅消息", "Desc", [award, claimed, main, fake, test, close_x()])
    content["name"] = "Content"
    comp = {"type": "SubcribeDialog", "fields": {
        "m_rtContent": "Content", "m_rtFakeBtn": "Content/FakeBtn", "m_lbDesc": "Content/Desc",
        "m_objClaimed": "Content/Claimed", "m_objAward": "Content/Award", "m_imgBtnMain": "Content/MainBtn",
        "m_objBtnTest": "Content/TestBtn", "m_btnClose": "Content/CloseBtn", "m_btnTest": "Content/TestBtn",
        "m_btnFake": "Content/FakeBtn"}}
    return {"kind": "template", "name": "rk_SubcribeDialog", "components": [fill(), comp], "children": [dim(), content]}


def tips():
    ok = button("OKBtn", [0.5, 0], [0, 100], [300, 100], BLUE, 50, [caption("Label", "知道了", 38, [0, 0], [280, 96], "#ffffff")])
    content = dialog_card("开启提醒", "Desc", [ok], size=(600, 560))
    content["name"] = "Content"
    comp = {"type": "RKTips", "fields": {"m_objContent": "Content", "m_lbDesc": "Content/Desc", "m_btnOK": "Content/OKBtn"}}
    return {"kind": "template", "name": "rk_Tips", "components": [fill(), comp], "children": [dim(), content]}


# ---------------------------------------------------------------- sprites

def png(path, size, paint):
    """Writes an RGBA image; paint(x, y) gives (r, g, b, a) at a pixel centre in 0..1 coordinates."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows += bytes(paint((x + 0.5) / size, (y + 0.5) / size))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rgb(color):
    h = color.lstrip("#")
    return [int(h[i:i + 2], 16) for i in (0, 2, 4)]


def row_bg(color):
    r, g, b = rgb(color)

    def paint(x, y):
        # A soft top light over the flat colour, rounded corners left to the image's own radius.
        k = 1.06 if y < 0.45 else 1.0
        return (min(255, round(r * k)), min(255, round(g * k)), min(255, round(b * k)), 255)
    return paint


def avatar(x, y):
    dx, dy = x - 0.5, y - 0.5
    if dx * dx + dy * dy > 0.25:
        return (0, 0, 0, 0)
    head = (x - 0.5) ** 2 + (y - 0.38) ** 2 <= 0.03
    body = (x - 0.5) ** 2 + ((y - 0.95) * 0.8) ** 2 <= 0.09
    return (255, 255, 255, 255) if head or body else (173, 181, 189, 255)


def main():
    screens = {"rk_RankLayer": rank_layer(), "rk_UserInfoDialog": user_info_dialog(),
               "rk_SubcribeDialog": subcribe_dialog(), "rk_Tips": tips()}
    total = len(screens) + 1
    for i, (name, tree) in enumerate(screens.items(), start=1):
        print(f"[{i}/{total}] {name}")
        write(f"{RANK}/{name}.json", tree)
    print(f"[{total}/{total}] sprites")
    for name, color in SPRITES.items():
        png(os.path.join(ROOT, RANK, f"{name}.png"), 32, row_bg(color))
    png(os.path.join(ROOT, RANK, "avatarDefault.png"), 128, avatar)


if __name__ == "__main__":
    main()
