#pragma once
// Which turn a road trigger gives: at the lot edge, on the lane, or at a corner.

enum class TurnAngle : int {
    Angle30 = 0,
    Angle60 = 1,
    Angle90 = 2,
};
