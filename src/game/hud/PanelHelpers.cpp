/*
 * Gives the in-level panels shared helpers for mood bubbles, reward offers, coin payouts and
 * hiding the HUD. They keep no state of their own and work through the app's managers, the saved
 * preferences and PanelOpener.
 */
#include "game/hud/PanelHelpers.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/hud/PanelOpener.h"
#include "game/resources/SpriteRes.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/GameRandom.h"
#include "game/traffic/Express.h"
#include "game/ui/UIMgr.h"

int PanelHelpers::RandomInt(int a, int b) {
    return GameRandom::Range(a, b);
}

void PanelHelpers::RandomSetExpress(const std::string& prefix, int count, UIType layer, qe::Object* mount) {
    // The upper bound is excluded: a count of 3 gives suffix 0, 1 or 2, so count must match the
    // number of numbered resources.
    std::string key = prefix + std::to_string(RandomInt(0, count));
    if (!PanelOpener::Ready(key)) {
        qe::Log::Error(qe::Format("===> 没有表情 {0}", key));
        return;
    }
    // The load finishes through a callback, so the mount is held by Ref and tested there; if it
    // has gone by then, the bubble is not attached.
    qe::Ref<qe::Object> to(mount);
    App::GetUIMgr()->AsyncLoadUIPopRes(key, layer, [to](qe::Object* o) {
        if (!to) return;
        // Here the bubble stays put instead of following a car.
        if (auto* follow = o->GetComponent<Express>()) follow->SetEnabled(false);
        for (qe::Graphic* g : o->GetComponentsInChildren<qe::Graphic>(true)) g->SetEnabled(true);
        o->SetParent(to.Get(), false);
        o->transform().SetLocalPosition({0, 0, 0});
        o->transform().SetLocalScale({1, 1, 1});
        if (auto* r = o->GetComponent<qe::RectTransform>()) {
            r->SetAnchorMax({1, 1});
            r->SetOffsetMin({0, 0});
            r->SetOffsetMax({0, 0});
        }
    });
}

int PanelHelpers::ShowVideoOrShare(qe::Image* icon) {
    int choice = DontDestroy::VideoOrShare();
    if (icon && SpriteRes::Instance)
        icon->sprite = choice == 1 ? SpriteRes::Instance->sp_IcVideo : SpriteRes::Instance->sp_IcShare;
    // Counted even when no icon was passed or the sprites are not loaded.
    MyWxPrefs::SetDailyVideoOrShareCount(MyWxPrefs::DailyVideoOrShareCount() + 1);
    return choice;
}

void PanelHelpers::PayCoins(int coins) {
    if (DataMgr* data = App::DataMgr()) data->AddCoin(coins);
    // With coins at 50 the toast reads "恭喜获得50金币".
    PanelOpener::Tip(qe::Format(kCoinTip, coins));
}

void PanelHelpers::HideHome(bool hide) {
    if (UIMgr* ui = App::GetUIMgr()) ui->HomeIsOpenAndNoVisible(hide);
}
