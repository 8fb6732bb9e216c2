#pragma once
// What the autoplay bot expects of a level: the recorded winning swipes replayed on the grid model, with the
// place each swiped car must come to rest at (or that it leaves the lot).
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/LevelDataSO.h"
#include "game/level/LevelSolution.h"
#include "game/level/LevelSolver.h"

/// A level the bot cannot plan for; the message names the level and what is wrong.
struct BotPlanError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct BotCar {
    bool vertical = false;  ///< drives along z
    int length = 3;
    qe::Vec3 centre{0, 0, 0};  ///< where the car body stands at the start, level coordinates
};

/// A ground rectangle in level coordinates.
struct GroundRect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool Contains(const qe::Vec3& p, float margin) const {
        return p.x >= minX - margin && p.x <= maxX + margin && p.z >= minZ - margin && p.z <= maxZ + margin;
    }
};

struct BotSwipe {
    int car = 0;  ///< car id
    SwipeDir dir = SwipeDir::Up;
    bool leaves = false;       ///< the car drives out of the lot
    qe::Vec3 stopAt{0, 0, 0};  ///< where the car body comes to rest when it stays, level coordinates
    /// The ground ahead of the car that its front drives over, to where it stops or to the lot's edge.
    GroundRect sweep;
};

struct BotPlan {
    int level = 0;
    int walk = 0;  ///< the level's step budget
    int time = 0;  ///< the level's time budget, seconds
    GroundRect lot;
    std::vector<BotCar> cars;
    std::vector<BotSwipe> swipes;

    /// Replays `solution` on the grid model of `level`; throws BotPlanError when it is not a clean win.
    static BotPlan Make(const LevelDataSO& level, const LevelSolution& solution);
    /// The plan of `level` before any swipe, with `board` set to its grid model.
    static BotPlan Start(const LevelDataSO& level, LevelBoard* board);
    /// Swipes `move` on `board` and says what the car must do in the game; throws BotPlanError for a swipe
    /// the model refuses.
    BotSwipe Apply(LevelBoard& board, const LevelData& level, const SwipeMove& move) const;
    /// Where a car of the model stands, level coordinates.
    static qe::Vec3 Centre(const BoardCar& car, const LevelData& level);
};
