/*
 * Checks how a recorded win is replayed on a model of the lot, and how a car seen in the game is
 * compared with that model. The planning tests share one two-car level small enough to work out by
 * hand. Refused records are recognised by fragments of the thrown message; SwipeCheck returns its
 * finding as text, where an empty string means that car and model agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/BotPlan.h"
#include "bot/SwipeCheck.h"

namespace {

// A 6 x 6 lot with its lowest cell at (10, 20): a small car along x at the left, a small car along z on the
// right edge of the first car's lane.
LevelDataSO TwoCarLot() {
    LevelDataSO level;
    level.level = 7;
    level.walk = 3;
    level.time = 60;
    // Lowest x, highest z, highest x, lowest z, as cells with both ends included. Cells 10 to 15
    // and 20 to 25 therefore cover the ground from 10 to 16 in x and from 20 to 26 in z.
    level.inLayout = {10, 25, 15, 20};
    // Car 0 covers x 10 to 13 and z 20 to 22, car 1 below covers x 14 to 16 and z 20 to 23. That
    // leaves one free cell between them, x 13 to 14.
    level.carSmallRightList = {{11.5f, 0, 21}};
    level.carSmallDownList = {{15, 0, 21.5f}};
    level.allCarNums = 2;
    return level;
}

LevelSolution Moves(std::vector<SwipeMove> moves) {
    LevelSolution s;
    // The same number as in TwoCarLot, since the plan is made from both together.
    s.level = 7;
    s.moves = std::move(moves);
    return s;
}

TEST(BotPlan, ReplaysTheWinWithWhereEachCarStops) {
    BotPlan plan =
        BotPlan::Make(TwoCarLot(), Moves({{0, SwipeDir::Right}, {1, SwipeDir::Up}, {0, SwipeDir::Right}}));
    ASSERT_EQ(plan.cars.size(), 2u);
    EXPECT_EQ(plan.cars[0].centre, qe::Vec3(11.5f, 0, 21));
    EXPECT_TRUE(plan.cars[1].vertical);
    ASSERT_EQ(plan.swipes.size(), 3u);
    EXPECT_FALSE(plan.swipes[0].leaves);
    EXPECT_EQ(plan.swipes[0].stopAt, qe::Vec3(12.5f, 0, 21))
        << "one cell, then the vertical car is in the lane";
    EXPECT_TRUE(plan.swipes[1].leaves);
    // With car 1 gone the lane is open, so the same swipe that stopped car 0 after one cell now
    // takes it out.
    EXPECT_TRUE(plan.swipes[2].leaves);

    // The ground ahead of each car, which pedestrians must keep off: up to where it stops, or to the lot's
    // edge.
    auto same = [](const GroundRect& a, const GroundRect& b) {
        return a.minX == b.minX && a.minZ == b.minZ && a.maxX == b.maxX && a.maxZ == b.maxZ;
    };
    // Each sweep starts at the car's front edge: car 0 goes from 13 to 14, car 1 from z 23 to the
    // edge at 26, and car 0 again from its new front at 14 to the edge at 16.
    EXPECT_TRUE(same(plan.swipes[0].sweep, {13, 20, 14, 22}));
    EXPECT_TRUE(same(plan.swipes[1].sweep, {14, 23, 16, 26}));
    EXPECT_TRUE(same(plan.swipes[2].sweep, {14, 20, 16, 22}));
}

TEST(BotPlan, RefusesRecordsThatAreNoCleanWin) {
    struct Case {
        std::vector<SwipeMove> moves;
        // The swipe budget. The last row replays the winning moves of the test above, and fails
        // just because three swipes exceed a budget of 2.
        int walk;
        std::string says;
    } cases[] = {
        {{{5, SwipeDir::Up}}, 3, "there is no car 5"},
        {{{1, SwipeDir::Left}}, 3, "car 1 cannot move left"},
        {{{1, SwipeDir::Up}, {1, SwipeDir::Up}}, 3, "car 1 has left"},
        {{{1, SwipeDir::Up}}, 3, "leave 1 cars"},
        {{{0, SwipeDir::Right}, {1, SwipeDir::Up}, {0, SwipeDir::Right}}, 2, "the budget is 2"},
    };
    for (const Case& c : cases) {
        LevelDataSO level = TwoCarLot();
        level.walk = c.walk;
        try {
            BotPlan::Make(level, Moves(c.moves));
            // Reached when Make did not throw; it records the failure and lets the remaining rows
            // run.
            ADD_FAILURE() << "accepted, expected: " << c.says;
        } catch (const BotPlanError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("level 7"), std::string::npos) << e.what();
        }
    }
}

TEST(SwipeCheck, ComparesTheCarWithTheModel) {
    BotSwipe stays{0, SwipeDir::Right, false, {12.5f, 0, 21}};
    BotSwipe leaves{1, SwipeDir::Up, true, {}};
    struct Case {
        // Refers to the two locals above, which outlive the table.
        const BotSwipe& expected;
        CarSeen seen;
        std::string says;  ///< empty: matches
    } cases[] = {
        {stays, {true, {12.53f, 0, 21}}, ""},
        {stays, {true, {12.2f, 0, 21}}, "stands at (12.20, 21.00)"},  // drifted off its cells
        {stays, {true, {13.5f, 0, 21}}, "stands at (13.50, 21.00), the model says (12.50, 21.00)"},
        {stays, {true, {12.5f, 0, 21.6f}}, "stands at"},  // pushed out of its lane
        {stays, {false, {}}, "left the lot"},
        {leaves, {false, {}}, ""},
        {leaves, {true, {15, 0, 23.5f}}, "the model says it leaves the lot"},
    };
    for (const Case& c : cases) {
        std::string got = SwipeCheck::After(c.expected, c.seen);
        if (c.says.empty())
            EXPECT_EQ(got, "");
        else
            EXPECT_NE(got.find(c.says), std::string::npos) << got;
    }
    EXPECT_EQ(SwipeCheck::Start(3, {false, 3, {11.5f, 0, 21}}, {true, {11.5f, 0, 21}}), "");
    // Two units off in z before the first swipe is already a mismatch, and the text has to name
    // the car.
    EXPECT_NE(
        SwipeCheck::Start(3, {false, 3, {11.5f, 0, 21}}, {true, {11.5f, 0, 23}}).find("car 3 stands at"),
        std::string::npos);
}

}  // namespace
