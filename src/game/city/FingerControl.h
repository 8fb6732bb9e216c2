#pragma once
// The pointing finger of a guide: swaps its resting and pressing images while it is enabled.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class FingerControl : public qe::Component {
public:
    static constexpr float costTime = 0.3f;

    // Template settings.
    qe::Ref<qe::Object> Stay, Point;

    void OnEnable() override;
    void OnDisable() override;

private:
    qe::Routine Swap();
    qe::RoutineHandle running_;
};
