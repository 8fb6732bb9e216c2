/*
 * Explains the request for user info, then gives way to the leaderboard. The close button and the
 * OpenRankEvent both end in OpenRank, which runs once and passes the level pause on.
 */
#include "game/online/UserInfoDialog.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/data/TempLocalData.h"
#include "game/hud/PanelOpener.h"
#include "game/online/RankLayer.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/DontDestroy.h"
#include "game/ui/UIExtend.h"

void UserInfoDialog::OnCreate() {
    qe::Ref<UserInfoDialog> self(this);
    openRank_ = Event::Listener([self] {
        if (self) self->OpenRank();
    });
    UIExtend::Excute(m_btnClose.Get(), [self] {
        if (self) self->Btn_Close();
    });
}

void UserInfoDialog::OnEnable() {
    // listening_ pairs each Add with one Remove; without a DontDestroy instance it stays false, so
    // a later enable tries again.
    if (!DontDestroy::Instance || listening_) return;
    DontDestroy::Instance->OpenRankEvent.Add(openRank_);
    listening_ = true;
}

void UserInfoDialog::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    if (DontDestroy::Instance) DontDestroy::Instance->OpenRankEvent.Remove(openRank_);
}

void UserInfoDialog::OnStart() {
    TempLocalData::SetPopUserPrivacyCount(TempLocalData::PopUserPrivacyCount() + 1);
    if (m_rtFakeBtn)
        if (auto* img = m_rtFakeBtn->GetObject().GetComponent<qe::Image>())
            img->color = qe::Color{0, 0, 0, 0};
    if (m_lbDesc) m_lbDesc->text = kDesc;
    pause_ = HomePanel::HoldPause();
}

void UserInfoDialog::Btn_Close() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    OpenRank();
}

void UserInfoDialog::OpenRank() {
    if (_closing) return;
    _closing = true;
    // Stops listening at once; a later OnDisable finds listening_ false and returns.
    OnDisable();
    // The pause passes to the leaderboard, which takes its own as it is made.
    auto pause = std::make_shared<HomePanel::PauseHold>(std::move(pause_));
    GetWorld().Destroy(&GetObject());
    PanelOpener::Open(RankLayer::kKey, UIType::Pop, [pause](qe::Object*) { pause->Release(); });
}
