/*
 * Shows a fixed hint that pops in on start and is destroyed by its OK button. Disabling it, by
 * whatever route, tells DontDestroy to run its re-show event.
 */
#include "game/online/RKTips.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/DontDestroy.h"
#include "game/ui/UIExtend.h"

void RKTips::PopIn(qe::RectTransform* content, float seconds) {
    if (!content) return;
    qe::Object* o = &content->GetObject();
    o->transform().SetLocalScale({0, 0, 0});
    qe::Tween::Scale(o, 1.0f, seconds).SetEase(qe::Ease::OutBack).SetUnscaled();
}

void RKTips::OnCreate() {
    qe::Ref<RKTips> self(this);
    // The handler captures a Ref and tests it, so it does not depend on this component still
    // existing.
    UIExtend::Excute(m_btnOK.Get(), [self] {
        if (self) self->Btn_OK();
    });
}

void RKTips::OnStart() {
    if (m_lbDesc) m_lbDesc->text = kDesc;
    PopIn(m_objContent.Get(), kPopSeconds);
}

void RKTips::Btn_OK() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    GetWorld().Destroy(&GetObject());
}

void RKTips::OnDisable() {
    if (DontDestroy::Instance) DontDestroy::Instance->ExecuteReShowYXQEvent();
}
