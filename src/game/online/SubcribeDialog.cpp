/*
 * Runs the subscription offer from opening to reward. While open, the dialog is registered in two
 * static pointers, through which an answer can reach it. Agreement pays the coins if they were not
 * paid before; refusal leads on to the tips dialog; both go through Close, which unregisters the
 * dialog before destroying it.
 */
#include "game/online/SubcribeDialog.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/data/DataMgr.h"
#include "game/data/TempLocalData.h"
#include "game/hud/PanelOpener.h"
#include "game/online/RKTips.h"
#include "game/platform/SoundMgr.h"
#include "game/resources/SpriteRes.h"
#include "game/ui/UIExtend.h"

void SubcribeDialog::Open() {
    PanelOpener::Open(kKey, UIType::Pop);
}

void SubcribeDialog::OnCreate() {
    Instance = this;
    DontDestroy::sSubcribeDialog = this;
    qe::Ref<SubcribeDialog> self(this);
    // Wraps a member function as a click handler that tests the reference at each click and does
    // nothing once the dialog is gone.
    auto call = [self](void (SubcribeDialog::*fn)()) {
        return [self, fn] {
            if (self) (self.Get()->*fn)();
        };
    };
    UIExtend::Excute(m_btnClose.Get(), call(&SubcribeDialog::Btn_Close));
    UIExtend::Excute(m_btnTest.Get(), call(&SubcribeDialog::Btn_Test));
    UIExtend::Excute(m_btnFake.Get(), call(&SubcribeDialog::OnClickFakeBtn));
}

void SubcribeDialog::OnStart() {
    if (m_objBtnTest) m_objBtnTest->SetActive(false);
    if (m_lbDesc) m_lbDesc->text = kDesc;
    InitSubcribe(TempLocalData::HasSubcribeVersionUpdate());
    RKTips::PopIn(m_rtContent.Get(), kPopSeconds);
}

// Shows either the claimed or the award part. Only an unclaimed dialog starts waiting for the
// host, and the flag then stays set for its lifetime.
void SubcribeDialog::InitSubcribe(bool subcribe) {
    if (m_objClaimed) m_objClaimed->SetActive(subcribe);
    if (m_objAward) m_objAward->SetActive(!subcribe);
    if (subcribe) {
        if (m_imgBtnMain && SpriteRes::Instance) m_imgBtnMain->material = SpriteRes::Instance->mat_UIGray;
    } else {
        _hasRegistTouchEnd = true;
    }
}

void SubcribeDialog::OnAgreeSubcribe() {
    // The host may report agreement again; the reward is paid once.
    if (!TempLocalData::HasSubcribeVersionUpdate()) {
        // Stored before the coins are paid, so a repeated report finds it set and skips the
        // payment.
        TempLocalData::SetHasSubcribeVersionUpdate(true);
        if (DontDestroy::Instance && DontDestroy::Instance->GetDataMgr())
            DontDestroy::Instance->GetDataMgr()->AddCoin(kRewardCoins);
        PanelOpener::Tip(kRewardTip);
        // Raised after AddCoin, so that listeners reading the balance see the new amount.
        if (DontDestroy::Instance) DontDestroy::Instance->ExecuteCoinChangeEvent();
    }
    Close();
}

void SubcribeDialog::OnDisAgreeSubcribe() {
    Close();
    PanelOpener::Open(RKTips::kKey, UIType::Pop);
}

void SubcribeDialog::Btn_Close() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    Close();
}

// Plays the sound only; the dialog stays open.
void SubcribeDialog::OnClickFakeBtn() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
}

void SubcribeDialog::Close() {
    if (_closing) return;
    _closing = true;
    // Host answers after this point are ignored.
    if (Instance == this) Instance = nullptr;
    if (DontDestroy::sSubcribeDialog == this) DontDestroy::sSubcribeDialog = nullptr;
    GetWorld().Destroy(&GetObject());
}

void SubcribeDialog::OnDisable() {
    if (DontDestroy::Instance) DontDestroy::Instance->ExecuteReShowYXQEvent();
}

void SubcribeDialog::OnDestroy() {
    // Covers destruction that did not come through Close; after Close both tests simply fail.
    if (Instance == this) Instance = nullptr;
    if (DontDestroy::sSubcribeDialog == this) DontDestroy::sSubcribeDialog = nullptr;
}
