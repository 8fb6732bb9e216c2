#pragma once
// Which of a skin's seven paint slots each car of a level wears. The level file alone decides, so a car
// keeps its paint (and the roof mark that goes with it) over a restart and a palette change; cars that
// touch get different slots wherever seven suffice.
#include <vector>

#include "game/level/LevelData.h"

class CarPaints {
public:
    static constexpr int kSlots = 7;

    /// One slot in 0..kSlots-1 per car, in id order (big-right, big-down, mid-right, mid-down,
    /// small-right, small-down). A lot that is not a clean grid gets slots from the file alone, without
    /// the neighbour rule.
    static std::vector<int> Assign(const LevelData& level);
};
