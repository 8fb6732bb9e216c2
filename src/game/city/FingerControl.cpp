/*
 * Alternates Stay and Point every 0.3 seconds while enabled, ending early if Stay is gone.
 */
#include "game/city/FingerControl.h"

#include "engine/core/Object.h"

void FingerControl::OnEnable() {
    // Stopping first prevents two swaps running together.
    running_.Stop();
    running_ = StartRoutine(Swap());
}

void FingerControl::OnDisable() {
    running_.Stop();
}

qe::Routine FingerControl::Swap() {
    for (;;) {
        co_await qe::WaitSeconds(costTime);
        if (!Stay) co_return;
        bool stayShown = Stay->ActiveSelf();
        Stay->SetActive(!stayShown);
        if (Point) Point->SetActive(stayShown);
    }
}
