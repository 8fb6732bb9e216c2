/*
 * Shows the lost level's progress and runs the coin roulette until the player leaves. Each fixed
 * step reads the zone and moves the marker; asking for the video stops both, so the roulette
 * stands still while it plays. Either button ends in StartGame, with the coins paid first when a
 * video was watched.
 */
#include "game/hud/FailNextPanel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "game/data/DataMgr.h"
#include "game/hud/HomePanel.h"
#include "game/hud/PanelHelpers.h"
#include "game/platform/MyAndroid.h"
#include "game/shell/App.h"
#include "game/ui/UIExtend.h"
#include "game/ui/UIMgr.h"

void FailNextPanel::OnCreate() {
    getNums = kBaseCoins;
    // The first fail panel held the time scale at 0, and the fixed steps that move the marker need
    // game time to run.
    GetWorld().time.timeScale = 1;
    qe::Ref<FailNextPanel> self(this);
    UIExtend::Excute(startBtn.Get(), [self] {
        if (self) self->StartGame();
    });
    UIExtend::Excute(seeAdBtn.Get(), [self] {
        if (self) self->SeeAd();
    });
}

void FailNextPanel::OnStart() {
    qe::Object& root = GetObject();
    root.transform().SetLocalScale({0, 0, 0});
    qe::Tween::Scale(&root, 1.0f, kPopSeconds).SetEase(qe::Ease::OutBack);
    RefreshSkin();
    PanelHelpers::RandomSetExpress("ExpressFail", kFailBubbles, UIType::Deep, expressParTra.Get());
}

void FailNextPanel::RefreshSkin() {
    App* app = App::Instance();
    DataMgr* data = App::DataMgr();
    if (!app || !data) return;
    int failed = data->GetLevel();
    ShowSkinProgress(failed, app->GetTarget(float(failed), false));
}

void FailNextPanel::FixedUpdate() {
    if (!haveSeeAd) CheckTimes();
}

void FailNextPanel::CheckTimes() {
    ReadZone();
    MoveMarker();
}

void FailNextPanel::SeeAd() {
    haveSeeAd = true;
    qe::Ref<FailNextPanel> self(this);
    // Coins are paid only in the success callback. If the panel is gone by then, neither the
    // payment nor the restart happens.
    MyAndroid::PlayVideo(kVideoReason, [self] {
        if (!self) return;
        PanelHelpers::PayCoins(self->getNums);
        self->StartGame();
    });
}

void FailNextPanel::StartGame() {
    // This call may open StartPanel, so the test for that panel below has to come after it.
    if (HomePanel* home = HomePanel::Instance) home->RefreshLevel(true, false);
    // The tutorial opens no start panel, so nothing else would bring the HUD back.
    UIMgr* ui = App::GetUIMgr();
    if (ui && !ui->GetInsObj("StartPanel")) ui->HomeIsOpenAndNoVisible(false);
    GetWorld().Destroy(&GetObject());
}
