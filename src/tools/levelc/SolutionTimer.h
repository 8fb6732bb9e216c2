#pragma once
// How long a winning sequence takes to play: drives in the lot, waits for a clear road, the loop to the gate.
#include <vector>

#include "game/level/LevelDataSO.h"
#include "game/level/LevelSolver.h"

class SolutionTimer {
public:
    static constexpr float kInSpeed = 15;     ///< units per second inside the lot
    static constexpr float kRoadSpeed = 21;   ///< units per second on the road
    static constexpr float kSwipeGap = 1.0f;  ///< the player's pause before the next swipe
    static constexpr float kBounce = 0.8f;    ///< settle and wait after a car stops against something
    static constexpr float kOpening = 1.0f;   ///< the camera's opening flight
    static constexpr float kRetry = 0.02f;    ///< a waiting car asks for the road this often
    static constexpr float kCarGap = 4;       ///< gap to a car ahead on the same road
    static constexpr float kCarBigGap = 8;    ///< gap to a car coming toward the merging point

    /// Seconds from the level's start until the last car has passed the gate, swipes played one after
    /// another.
    static double PlaySeconds(const LevelDataSO& level, const std::vector<SwipeMove>& moves);
};
