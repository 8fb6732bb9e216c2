/*
 * Scales an iris image and, when the tween ends, shows the white sheet, pauses a running puzzle
 * and calls the caller's action. With no image set it goes straight to that final step.
 */
#include "game/city/BuildFrontPanel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/hud/HomePanel.h"

void BuildFrontPanel::OnStart() {
    if (m_ObjBigWhite) m_ObjBigWhite->SetActive(false);
}

void BuildFrontPanel::StartBigOrSmall(bool big, std::function<void()> action) {
    const qe::Vec3 small{kMinScale.x, kMinScale.y, 0};
    if (!mainImg) {
        Covered(action);
        return;
    }
    mainImg->SetActive(true);
    mainImg->transform().SetLocalScale(big ? kMaxScale : small);
    qe::Ref<BuildFrontPanel> self(this);
    // Unscaled: the cover must finish even when the level has been paused under it.
    qe::Tween::Scale(mainImg.Get(), big ? small : kMaxScale, kIrisSeconds)
        .SetEase(qe::Ease::Linear)
        .SetUnscaled()
        .OnComplete([self, action = std::move(action)] {
            // If the panel is gone by the time the tween completes, `action` is not run.
            if (self) self->Covered(action);
        });
}

void BuildFrontPanel::Covered(const std::function<void()>& action) {
    if (m_ObjBigWhite) m_ObjBigWhite->SetActive(true);
    if (mainImg) mainImg->SetActive(false);
    // The pause depends on a HomePanel being present and comes before `action`, which therefore
    // starts with time already stopped.
    if (HomePanel* home = HomePanel::Instance) {
        GetWorld().time.timeScale = 0;
        home->isStop = true;
    }
    if (action) action();
}
