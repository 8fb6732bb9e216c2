#include "game/level/CarPaints.h"

#include <cstdint>

#include "game/level/LevelBoard.h"

namespace {

// Where a car's search for a free slot starts: scattered by file and car, the same every run.
int FirstSlot(int level, size_t car) {
    uint32_t h = uint32_t(level) * 0x9E3779B1u ^ uint32_t(car + 1) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return int(h % uint32_t(CarPaints::kSlots));
}

struct Box {
    int x0, z0, x1, z1;  // cells, x1 and z1 exclusive
};

Box Footprint(const BoardCar& c) {
    int along = c.length, across = 2;
    return c.vertical ? Box{c.x, c.z, c.x + across, c.z + along} : Box{c.x, c.z, c.x + along, c.z + across};
}

// Side by side, end to end or corner to corner.
bool Touch(const Box& a, const Box& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.z0 <= b.z1 && b.z0 <= a.z1;
}

}  // namespace

std::vector<int> CarPaints::Assign(const LevelData& level) {
    size_t count = level.carBigRightList.size() + level.carBigDownList.size() + level.carMidRightList.size() +
                   level.carMidDownList.size() + level.carSmallRightList.size() +
                   level.carSmallDownList.size();
    std::vector<int> slots(count);
    std::vector<Box> boxes;
    try {
        LevelBoard board = LevelBoard::FromLevel(level);
        for (const BoardCar& c : board.Cars()) boxes.push_back(Footprint(c));
    } catch (const BoardError&) {
        boxes.clear();
    }
    for (size_t i = 0; i < count; ++i) {
        bool taken[kSlots] = {};
        if (boxes.size() == count)
            for (size_t j = 0; j < i; ++j)
                if (Touch(boxes[i], boxes[j])) taken[slots[j]] = true;
        int first = FirstSlot(level.level, i);
        slots[i] = first;
        for (int k = 0; k < kSlots; ++k) {
            int s = (first + k) % kSlots;
            if (!taken[s]) {
                slots[i] = s;
                break;
            }
        }
    }
    return slots;
}
