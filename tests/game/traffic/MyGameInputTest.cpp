/*
 * Checks how MyGameInput::SwipeFront turns a car's axis and a screen swipe into a drive direction:
 * true, false or no answer at all. Some rows give plain screen pixels, while others go through
 * Swipe, which builds a delta from an angle measured in the lot's own axes. One loop runs the
 * whole table, so a new rule needs just a new row.
 */
#include "game/traffic/MyGameInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A swipe of `length` pixels at `degrees` from the lot's x direction on screen toward its z direction.
qe::Vec2 Swipe(float degrees, float length = 100) {
    const qe::Vec2 z = MyGameInput::kVec;
    // A quarter turn of z gives x: a z of (0, 1) would make x (1, 0). Swipe(0) therefore runs
    // along x and Swipe(90) along z.
    const qe::Vec2 x{z.y, -z.x};
    float r = degrees * std::numbers::pi_v<float> / 180;
    return (x * std::cos(r) + z * std::sin(r)) * length;
}

struct Case {
    const char* what;
    MoveType axis;
    qe::Vec2 delta;
    // Empty means the swipe moves the car neither way, which is a different answer from false.
    std::optional<bool> front;
};

TEST(SwipeDirection, DeadBandsMinimumLengthAndDirections) {
    // Rows near a band edge sit one degree to either side, such as 29 and 31, so rounding in the
    // sine and cosine cannot decide the result.
    const Case cases[] = {
        {"straight up screen, vertical car", MoveType::Vertical, {0, 100}, true},
        {"straight down screen, vertical car", MoveType::Vertical, {0, -100}, false},
        {"straight right screen, horizontal car", MoveType::Horizontal, {100, 0}, false},
        {"straight left screen, horizontal car", MoveType::Horizontal, {-100, 0}, true},
        {"along the lot's z, horizontal car", MoveType::Horizontal, Swipe(90), std::nullopt},
        {"along the lot's x, vertical car", MoveType::Vertical, Swipe(0), std::nullopt},
        {"against the lot's x, vertical car", MoveType::Vertical, Swipe(180), std::nullopt},
        {"vertical band opens at 30", MoveType::Vertical, Swipe(31), true},
        {"vertical dead below 30", MoveType::Vertical, Swipe(29), std::nullopt},
        {"vertical band closes at 150", MoveType::Vertical, Swipe(149), true},
        {"vertical dead above 150", MoveType::Vertical, Swipe(151), std::nullopt},
        {"vertical band below the x axis", MoveType::Vertical, Swipe(-100), false},
        {"horizontal band up to 60", MoveType::Horizontal, Swipe(59), false},
        {"horizontal dead above 60", MoveType::Horizontal, Swipe(61), std::nullopt},
        {"horizontal dead below 120", MoveType::Horizontal, Swipe(119), std::nullopt},
        {"horizontal band from 120", MoveType::Horizontal, Swipe(121), true},
        {"horizontal band below the x axis", MoveType::Horizontal, Swipe(-30), false},
        {"shorter than 5 pixels", MoveType::Vertical, {0, 4.9f}, std::nullopt},
        {"just past 5 pixels", MoveType::Vertical, {0, 5.1f}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(MyGameInput::SwipeFront(c.axis, c.delta), c.front) << c.what;
}

}  // namespace
