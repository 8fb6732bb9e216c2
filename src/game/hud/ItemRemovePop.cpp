/*
 * Grants one HUD item in return for a video or a share. OnCreate wires the two buttons and pauses
 * play, OnStart picks the kind of offer, and InvokeFunction turns homeFunctionType into the grant
 * to run on success. Each grant, like a refusal, ends in Close, which drops the pause and destroys
 * the pop-up.
 */
#include "game/hud/ItemRemovePop.h"

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HomePanel.h"
#include "game/hud/LevelControl.h"
#include "game/hud/PanelHelpers.h"
#include "game/platform/MyAndroid.h"
#include "game/ui/UIExtend.h"

void ItemRemovePop::OnCreate() {
    qe::Ref<ItemRemovePop> self(this);
    UIExtend::Excute(getBtn.Get(), [self] {
        if (self) self->InvokeFunction();
    });
    UIExtend::Excute(refuseBtn.Get(), [self] {
        if (self) self->Close();
    });
    pause_ = HomePanel::HoldPause();
}

void ItemRemovePop::OnStart() {
    _videoOrShare = PanelHelpers::ShowVideoOrShare(m_ImgIc.Get());
    MyAndroid::ShowSingleDialogAd();
}

void ItemRemovePop::InvokeFunction() {
    std::string reason;
    void (ItemRemovePop::*grant)() = nullptr;
    switch (homeFunctionType) {
        case HomeFunctionType::RemoveCar:
            reason = "移除车辆", grant = &ItemRemovePop::RemoveCar;
            break;
        case HomeFunctionType::AddWalk:
            reason = "加步数", grant = &ItemRemovePop::AddWalk;
            break;
        case HomeFunctionType::AddTime:
            reason = "加时", grant = &ItemRemovePop::AddTime;
            break;
        case HomeFunctionType::Hint:
            reason = "提示", grant = &ItemRemovePop::Hint;
            break;
    }
    // Stays null when homeFunctionType matches no case; then nothing is offered and the pop-up
    // stays open.
    if (!grant) return;
    // The callbacks test this Ref before touching the pop-up, in case one runs after it is
    // destroyed.
    qe::Ref<ItemRemovePop> self(this);
    auto success = [self, grant] {
        if (self) (self.Get()->*grant)();
    };
    auto close = [self] {
        if (self) self->Close();
    };
    if (_videoOrShare == 1) {
        MyAndroid::PlayVideo(reason, success, close);
        return;
    }
    MyAndroid::Share(success);
    // Sharing closes the pop-up at once. If success has already closed it, this second close does
    // nothing.
    close();
}

void ItemRemovePop::RemoveCar() {
    LevelControl::Current().RemoveCar(true, 0);
    Close();
}

void ItemRemovePop::AddWalk() {
    if (HomePanel::Instance) HomePanel::Instance->AddWalk(kMoreWalk);
    Close();
}

void ItemRemovePop::AddTime() {
    if (HomePanel::Instance) HomePanel::Instance->AddTime(kMoreTime);
    Close();
}

void ItemRemovePop::Hint() {
    LevelControl::Current().ShowHint();
    Close();
}

void ItemRemovePop::Close() {
    if (!IsAlive()) return;
    // Gives back only this pop-up's share of the pause; play stays stopped while another hold is
    // open.
    pause_.Release();
    PanelHelpers::HideHome(false);
    GetWorld().Destroy(&GetObject());
}
