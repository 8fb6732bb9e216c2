#pragma once
// Easing curves: how a tween's progress in [0, 1] maps to the share of the way it has gone.
namespace qe {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  ///< the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,  ///< overshoot 1.70158
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Eased value of progress `t` in [0, 1]: 0 at 0 and 1 at 1; back and elastic leave [0, 1] on the way.
float EaseValue(Ease ease, float t);

}  // namespace qe
