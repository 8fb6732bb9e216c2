/*
 * Offers a fixed number of coins for a rewarded video or a share, and works over either the puzzle
 * scene or the city. OnStart decides which of the two it is in, and Reward and Close branch on
 * that stored answer. A button starts the request, its callback reaches Reward, and Reward pays,
 * refreshes the displays and ends in Close, which undoes whatever OnStart changed.
 */
#include "game/meta/AddCoinPanel.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/city/BuildApp.h"
#include "game/city/MyController.h"
#include "game/data/DataMgr.h"
#include "game/hud/PanelHelpers.h"
#include "game/hud/PanelOpener.h"
#include "game/platform/MyAdType.h"
#include "game/platform/MyAndroid.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/EventMgr.h"
#include "game/shell/EventType.h"

namespace {

// The HUD counts as shown only while its anchored position is exactly the origin; with no HUD the
// answer is false.
bool HomeShown() {
    auto* rect =
        HomePanel::Instance ? HomePanel::Instance->GetObject().GetComponent<qe::RectTransform>() : nullptr;
    return rect && rect->AnchoredPosition() == qe::Vec2{0, 0};
}

}  // namespace

bool AddCoinPanel::InPuzzle() {
    return App::Instance() != nullptr;
}

bool AddCoinPanel::SceneAlive() const {
    if (!App::DataMgr()) return false;
    return inPuzzle_ ? App::Instance() != nullptr : BuildApp::Instance() != nullptr;
}

void AddCoinPanel::SetCityControl(bool on) {
    if (MyController::Instance) MyController::Instance->SetControl(on);
}

void AddCoinPanel::OnCreate() {
    qe::Ref<AddCoinPanel> self(this);
    // The handlers hold a reference that is tested before the call, so a click arriving after the
    // panel has gone does nothing.
    auto on = [self](void (AddCoinPanel::*fn)()) {
        return [self, fn] {
            if (self) (self.Get()->*fn)();
        };
    };
    // Both handlers play the button sound themselves.
    if (videoBtn) videoBtn->onClick.AddListener(on(&AddCoinPanel::Btn_Video));
    if (giveUpBtn) giveUpBtn->onClick.AddListener(on(&AddCoinPanel::Btn_GiveUp));
}

void AddCoinPanel::OnStart() {
    _videoOrShare = PanelHelpers::ShowVideoOrShare(m_ImgIc.Get());
    // Fixed once here: SceneAlive later checks for this same scene's object, and Close undoes the
    // matching set of changes.
    inPuzzle_ = InPuzzle();
    if (!inPuzzle_) {
        SetCityControl(false);
        return;
    }
    // Opened over a screen that already hid the HUD (the skin screen), it leaves the HUD to that screen.
    hidHome_ = HomeShown();
    if (hidHome_) PanelHelpers::HideHome(true);
    pause_ = HomePanel::HoldPause();
}

void AddCoinPanel::Btn_Video() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    qe::Ref<AddCoinPanel> self(this);
    auto reward = [self] {
        if (self) self->Reward();
    };
    if (_videoOrShare == 1)
        video_.Play(GetWorld(), MyAdType::FreeCoin, reward);
    else
        MyAndroid::Share(reward);
}

void AddCoinPanel::Reward() {
    // The answer may come after the scene it was asked in has gone.
    if (!SceneAlive()) return;
    App::DataMgr()->AddCoin(kCoins);
    if (inPuzzle_) {
        if (HomePanel::Instance) HomePanel::Instance->FreshShowData(false);
    } else {
        EventMgr::Instance().Excute(EventType::RefreshBuildMainCoinEvent);
        if (sCoinInsteadSign) sCoinInsteadSign();
    }
    PanelOpener::Tip(kTip);
    if (DontDestroy::Instance) DontDestroy::Instance->ExecuteCoinChangeEvent();
    Close();
}

void AddCoinPanel::Btn_GiveUp() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    Close();
}

void AddCoinPanel::Close() {
    // Giving up and being rewarded both end here, so a second call must not undo the HUD, pause or
    // camera state again.
    if (!IsAlive()) return;
    if (inPuzzle_) {
        // Brought back only if this panel hid it; otherwise the HUD would appear over the screen
        // underneath.
        if (hidHome_) PanelHelpers::HideHome(false);
        pause_.Release();
    } else {
        SetCityControl(true);
    }
    GetWorld().Destroy(&GetObject());
}
