/*
 * Checks where a driving car comes to rest after a hit. StopDistance turns the two sizes, the kind
 * of hit and whether both lie along the same axis into a gap between centres; Target then applies
 * that gap along the direction of travel and settles the car on whole cells. The table supplies a
 * contact position and the expected rest for cars, walls and obstacles, and a second test covers
 * telling walls apart by object name.
 */
#include "game/traffic/CarBounce.h"

#include <gtest/gtest.h>

namespace {

using Hit = CarBounce::Hit;

// One collision. In these rows the cars behave as 3, 4 and 5 cells long for Small, Mid and Big,
// and 2 cells wide. Mid into Small in line rests 2 + 1.5 = 3.5 from the other centre, and Big into
// a crossing Small rests 2.5 + 1 = 3.5 from it.
struct Pair {
    const char* what;
    CarScale self;
    MoveType axis;
    // Position at contact, which may already overlap the other body or lie off the cells.
    qe::Vec3 at;
    Hit hit;
    // Wall and obstacle rows fill this in as well, yet their cars rest at half their own length
    // plus 0.5 whatever it holds: Big stops 3 from a wall, Small 2.
    CarScale otherScale;
    MoveType otherAxis;
    qe::Vec3 other;
    // Only the coordinate along the travel axis changes. Big along z keeps its x of 2 although the
    // small car it hits is at 1.5.
    qe::Vec3 rest;
};

// Where the driving car comes to rest, from either side of what it hit: on whole cells touching it (a car's
// low end on a whole coordinate), whatever it overran before the contact.
const Pair kPairs[] = {
    {"mid along x into a small ahead",
     CarScale::Mid,
     MoveType::Horizontal,
     {1.3f, 0, 3},
     Hit::Car,
     CarScale::Small,
     MoveType::Horizontal,
     {4.5f, 0, 3},
     {1, 0, 3}},
    {"mid along x into a small behind",
     CarScale::Mid,
     MoveType::Horizontal,
     {-1.3f, 0, 3},
     Hit::Car,
     CarScale::Small,
     MoveType::Horizontal,
     {-4.5f, 0, 3},
     {-1, 0, 3}},
    {"big along z into a big",
     CarScale::Big,
     MoveType::Vertical,
     {2, 0, 0.2f},
     Hit::Car,
     CarScale::Big,
     MoveType::Vertical,
     {2, 0, 5.5f},
     {2, 0, 0.5f}},
    {"big along z into a crossing small",
     CarScale::Big,
     MoveType::Vertical,
     {2, 0, 0.3f},
     Hit::Car,
     CarScale::Small,
     MoveType::Horizontal,
     {1.5f, 0, -3},
     {2, 0, 0.5f}},
    {"small along x into a crossing big",
     CarScale::Small,
     MoveType::Horizontal,
     {-0.2f, 0, 0},
     Hit::Car,
     CarScale::Big,
     MoveType::Vertical,
     {2, 0, 0.5f},
     {-0.5f, 0, 0}},
    {"small along z into a mid",
     CarScale::Small,
     MoveType::Vertical,
     {0, 0, 0.2f},
     Hit::Car,
     CarScale::Mid,
     MoveType::Vertical,
     {0, 0, -3},
     {0, 0, 0.5f}},
    {"small along x into a small standing off its cell",
     CarScale::Small,
     MoveType::Horizontal,
     {0.6f, 0, 0},
     Hit::Car,
     CarScale::Small,
     MoveType::Horizontal,
     {3.8f, 0, 0},
     {0.5f, 0, 0}},
    {"big along x into a wall",
     CarScale::Big,
     MoveType::Horizontal,
     {4.8f, 0, 0},
     Hit::Wall,
     CarScale::Big,
     MoveType::Horizontal,
     {7.5f, 0, 0.5f},
     {4.5f, 0, 0}},
    {"small along z into a wall",
     CarScale::Small,
     MoveType::Vertical,
     {0, 0, 0.3f},
     Hit::Wall,
     CarScale::Big,
     MoveType::Horizontal,
     {0.5f, 0, -1.5f},
     {0, 0, 0.5f}},
    {"mid along z into an obstacle",
     CarScale::Mid,
     MoveType::Vertical,
     {0, 0, -0.3f},
     Hit::Obstacle,
     CarScale::Big,
     MoveType::Horizontal,
     {0.5f, 0, 2.5f},
     {0, 0, 0}},
    {"big along x into an obstacle",
     CarScale::Big,
     MoveType::Horizontal,
     {0.2f, 0, 0},
     Hit::Obstacle,
     CarScale::Small,
     MoveType::Vertical,
     {-2.5f, 0, 0.5f},
     {0.5f, 0, 0}},
};

TEST(CarBounce, SettlesOnTheCellsNextToWhatItHit) {
    for (const Pair& p : kPairs) {
        // The last argument is true when both lie along the same axis, which decides whether the
        // other car's length or its width counts.
        float d = CarBounce::StopDistance(p.self, p.hit, p.otherScale, p.axis == p.otherAxis);
        // No direction is passed in, so the side to stop on has to come from where the other body
        // lies. With a small car at 3.8 and a gap of 3, the plain result of 0.8 settles to 0.5,
        // which puts the low end on -1.
        qe::Vec3 rest = CarBounce::Target(p.axis, p.self, p.at, p.other, d);
        EXPECT_NEAR(rest.x, p.rest.x, 1e-5) << p.what;
        EXPECT_NEAR(rest.y, p.rest.y, 1e-5) << p.what;
        EXPECT_NEAR(rest.z, p.rest.z, 1e-5) << p.what;
    }
}

TEST(CarBounce, TellsWallsFromObstaclesByName) {
    EXPECT_EQ(CarBounce::WallIsHor("HorWall(Clone)"), true);
    EXPECT_EQ(CarBounce::WallIsHor("VerWall(Clone)"), false);
    // An empty result means the name is not a wall at all, which is different from false, a
    // vertical wall.
    EXPECT_EQ(CarBounce::WallIsHor("PackObstacle2(Clone)"), std::nullopt);
    EXPECT_EQ(CarBounce::WallIsHor("horWall"), std::nullopt) << "case counts";
}

}  // namespace
