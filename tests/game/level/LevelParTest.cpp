#include "game/level/LevelPar.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelPar, StarsFromStepsAgainstParAndHalfTheSlack) {
    struct Case {
        int steps, par, budget, stars;
    };
    const Case cases[] = {
        {4, 4, 10, 3},  // at par
        {3, 4, 10, 3},  // under a par the solver could not prove
        {7, 4, 10, 2},  // three over, half of a slack of six
        {8, 4, 10, 1},  // past half the slack
        {5, 4, 6, 2},   // one over, half of two
        {5, 4, 5, 1},   // one over a slack of one: half a step does not round up
        {9, 4, 4, 1},   // no slack at all, steps from a revive
        {9, 4, 2, 1},   // a budget under par reads as no slack
        {4, 0, 10, 0},  // no par known: no stars
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelPar::Stars(c.steps, c.par, c.budget), c.stars)
            << c.steps << " steps, par " << c.par << ", budget " << c.budget;
}

}  // namespace
