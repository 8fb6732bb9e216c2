/*
 * Checks how paint slots are dealt to the cars of a level: repeatable for the same level, within
 * range, and different for cars that touch. Levels go straight to the assignment, and a board
 * built from the same level supplies the cell positions used to find touching pairs.
 */
#include "game/level/CarPaints.h"

#include <gtest/gtest.h>

#include <array>

#include "game/level/LevelBoard.h"
#include "game/level/LevelScene.h"

namespace {

// Rows of small cars end to end, packed row on row: every car touches up to eight others.
LevelDataSO PackedLot(int number) {
    LevelDataSO d = SmallLevel(number);
    d.carBigRightList.clear();
    d.carBigDownList.clear();
    d.obstacleOneOneList.clear();
    d.horWallList.clear();
    d.verWallList.clear();
    d.inLayout = {0, 11, 11, 0};
    // Small cars are 3 cells long and 2 wide, so centres 1.5, 4.5, 7.5 and 10.5 leave no gap along
    // a row, and rows 2 apart leave none between them.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col) d.carSmallRightList.push_back({col * 3 + 1.5f, 0, row * 2 + 1.0f});
    d.allCarNums = d.CountCars();
    return d;
}

TEST(CarPaints, EveryCarGetsASlotFixedByItsFileAndTouchingCarsDiffer) {
    for (const LevelDataSO& level : {SmallLevel(4), PackedLot(9), PackedLot(10)}) {
        std::vector<int> slots = CarPaints::Assign(level);
        ASSERT_EQ(slots.size(), size_t(level.CountCars()));
        EXPECT_EQ(CarPaints::Assign(level), slots) << "the same file, the same paints";
        for (int s : slots) EXPECT_TRUE(s >= 0 && s < CarPaints::kSlots) << s;
        LevelBoard board = LevelBoard::FromLevel(level);
        const auto& cars = board.Cars();
        // Slot i is taken to belong to board car i, so both sides must list the cars in the same
        // order.
        for (size_t i = 0; i < cars.size(); ++i)
            for (size_t j = i + 1; j < cars.size(); ++j) {
                auto reach = [](const BoardCar& c) {
                    int w = c.vertical ? 2 : c.length, h = c.vertical ? c.length : 2;
                    return std::array<int, 4>{c.x, c.z, c.x + w, c.z + h};
                };
                auto a = reach(cars[i]), b = reach(cars[j]);
                // Shared edges and corners count as touching: a car over 0 to 3 and one over 3 to
                // 6 meet at 3.
                bool touch = a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
                if (touch) {
                    EXPECT_NE(slots[i], slots[j]) << "level " << level.level << " cars " << i << ", " << j;
                }
            }
    }
    EXPECT_NE(CarPaints::Assign(PackedLot(9)), CarPaints::Assign(PackedLot(10)))
        << "each file scatters its paints its own way";
}

TEST(CarPaints, ALotOffTheGridStillPaintsEveryCar) {
    LevelDataSO level = SmallLevel(4);
    level.carBigRightList[0].x += 0.3f;  // not on a cell boundary: no grid model
    std::vector<int> slots = CarPaints::Assign(level);
    // The count and the slot range are all that is checked here; neighbours may share a paint.
    ASSERT_EQ(slots.size(), 3u);
    for (int s : slots) EXPECT_TRUE(s >= 0 && s < CarPaints::kSlots) << s;
}

}  // namespace
