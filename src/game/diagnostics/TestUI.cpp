/*
 * Gathers the object's children on creation and, on start, sets them rising and fading while a
 * routine waits out the same time and then destroys them.
 */
#include "game/diagnostics/TestUI.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITween.h"
#include "game/hud/PanelHelpers.h"

void TestUI::GetSonBalloon() {
    baTra.clear();
    qe::Object& root = GetObject();
    for (size_t i = 0; i < root.ChildCount(); ++i) baTra.emplace_back(root.Child(i));
    int half = int(baTra.size() / 2);
    for (int i = 0; i < half; ++i) moveIndexs.push(PanelHelpers::RandomInt(0, half));
}

void TestUI::BalloonEffectMove() {
    for (auto& balloon : baTra) {
        qe::Object* b = balloon.Get();
        // A child can be gone between creation and start, so its reference is tested here and
        // again before destruction.
        if (!b) continue;
        qe::Tween::LocalMove(b, {0, balloonUpDis, 0}, balloonCostTime).SetRelative();
        auto* group = b->GetComponent<qe::CanvasGroup>();
        // The fade works on a CanvasGroup, so a child without one is given it first.
        if (!group) group = b->AddComponent<qe::CanvasGroup>();
        qe::Fade(group, kFadeTo, balloonCostTime);
    }
    StartRoutine(DestroyAfterRise());
}

qe::Routine TestUI::DestroyAfterRise() {
    co_await qe::WaitSeconds(balloonCostTime);
    for (auto& balloon : baTra)
        if (qe::Object* b = balloon.Get()) GetWorld().Destroy(b);
    baTra.clear();
}
