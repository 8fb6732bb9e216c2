#pragma once
// Compares what a car did in the game with what the grid model said it would do.
#include <string>

#include "bot/BotPlan.h"

/// A car as the bot sees it in the running game.
struct CarSeen {
    bool inLot = true;           ///< still inside the lot (not waiting at its edge, on the road or gone)
    qe::Vec3 position{0, 0, 0};  ///< the car body, level coordinates
};

class SwipeCheck {
public:
    /// A car at rest stands on its cells; anything farther off has drifted.
    static constexpr float kCellTolerance = 0.05f;

    /// Empty when car `id` stands where the model starts it, else what differs.
    static std::string Start(int id, const BotCar& expected, const CarSeen& seen);
    /// Empty when the swiped car ended as the model said, else what differs.
    static std::string After(const BotSwipe& expected, const CarSeen& seen);
};
