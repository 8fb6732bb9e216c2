#pragma once
// Reasons of the rewarded videos; each is also the key under which the game waits for the answer.

struct MyAdType {
    static constexpr const char* Revive = "复活";
    static constexpr const char* AddTime = "加时";
    static constexpr const char* AddWalk = "加步数";
    static constexpr const char* RemoveCar = "移除车辆";
    static constexpr const char* FreeCoin = "免费金币";
    static constexpr const char* FreeWinCoin = "免费成功金币";
    static constexpr const char* FreeFailCoin = "免费失败金币";
    static constexpr const char* DailyItem = "每日任务";
    static constexpr const char* UnlockSkin = "解锁皮肤";
    static constexpr const char* UnlockChip = "解锁碎片";
    static constexpr const char* Pintu = "拼图";
};
