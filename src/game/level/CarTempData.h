#pragma once
// One car of a saved board, kept in memory while the player visits the city.
#include "engine/core/Math.h"
#include "game/traffic/CarScale.h"
#include "game/traffic/MoveType.h"

struct CarTempData {
    MoveType canMove = MoveType::Horizontal;
    CarScale scale = CarScale::Big;
    /// The car body's scene position; for a car that was moving, where it last stood still.
    qe::Vec3 pos{0, 0, 0};
    /// Paint slot, so the rebuilt car wears what it wore; -1 lets the level choose.
    int paint = -1;
};
