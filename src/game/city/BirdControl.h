#pragma once
// A bird crossing the city along one of five flight lines; it goes before it reaches the line's end.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class BirdControl : public qe::Component {
public:
    /// Flight speed, units per second.
    static constexpr float disTime = 5.0f;
    /// Each leg hands over to the next this long before it ends.
    static constexpr float kHandOver = 2.0f;

    using FlyLine = std::array<qe::Vec3, 5>;
    /// Positions under the placement root.
    std::array<FlyLine, 5> birdFlyLine{
        FlyLine{qe::Vec3{-18, 6, -30}, {-3.3f, 6, 6.1f}, {7, 6, 44}, {27.8f, 6, 82.8f}, {37, 6, 130}},
        FlyLine{qe::Vec3{7, 6, -31}, {11, 6, 5}, {17, 6, 44}, {43, 6, 81}, {53, 6, 130}},
        FlyLine{qe::Vec3{42, 8, -33}, {35, 8, 9}, {31, 8, 44}, {20, 8, 79}, {15, 8, 128}},
        FlyLine{qe::Vec3{66, 8, -22}, {59, 8, 20}, {55, 8, 55}, {44, 8, 90}, {39, 8, 139}},
        FlyLine{qe::Vec3{50, 7, -43}, {44, 7, 9}, {44, 7, 39}, {36, 7, 77}, {32, 7, 118}},
    };
    /// The leg being flown (1..4); 0 before the flight.
    int leg = 0;

    /// Flies one of the lines, picked uniformly.
    void RandomStart();
    /// Flies line `line` from its first point; a line outside the table is ignored.
    void SetStart(int line);

private:
    qe::Routine Fly(FlyLine points);
    void Face(const qe::Vec3& local);
    qe::RoutineHandle flight_;
};
