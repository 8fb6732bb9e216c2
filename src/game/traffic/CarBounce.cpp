/*
 * Computes where a car comes to rest after a contact and which way things tip, from positions and
 * sizes alone. StopDistance gives the gap between centres, and Target applies it along the car's
 * axis and rounds the result to whole cells. The remaining functions answer questions of direction
 * and side marks. Nothing here keeps state, so the same input gives the same answer.
 */
#include "game/traffic/CarBounce.h"

#include <cmath>

namespace {

// A car rests on whole cells: its length along its axis, two cells across; walls and obstacles fill one cell.
constexpr float kCarWidth = 2;
constexpr float kHinderSize = 1;

// Keeps the car on the side it came from; with equal coordinates it goes to the positive side.
float Settle(float self, float other, float distance) {
    return other > self ? other - distance : other + distance;
}

// The centre of a car of `length` whose low end is the whole cell nearest to where `centre` puts it.
float OnCell(float centre, float length) {
    // The low end is rounded, not the centre, because odd lengths have their centre at a half:
    // length 5 at 7.3 has its low end at 4.8, rounded to 5, so the centre becomes 7.5.
    return std::round(centre - length / 2) + length / 2;
}

}  // namespace

float CarBounce::Length(CarScale scale) {
    switch (scale) {
        case CarScale::Big:
            return 5;
        case CarScale::Mid:
            return 4;
        case CarScale::Small:
            return 3;
    }
    return 3;
}

float CarBounce::StopDistance(CarScale self, Hit hit, CarScale other, bool sameAxis) {
    float extent = kHinderSize;
    if (hit == Hit::Car) extent = sameAxis ? Length(other) : kCarWidth;
    // A Big car settles 4.5 from a Mid car on its own axis, 3.5 from a car across it and 3 from a
    // wall.
    return (Length(self) + extent) / 2;
}

qe::Vec3 CarBounce::Target(MoveType axis, CarScale scale, const qe::Vec3& self, const qe::Vec3& other,
                           float distance) {
    float length = Length(scale);
    if (axis == MoveType::Vertical)
        return {self.x, self.y, OnCell(Settle(self.z, other.z, distance), length)};
    return {OnCell(Settle(self.x, other.x, distance), length), self.y, self.z};
}

std::optional<bool> CarBounce::WallIsHor(std::string_view name) {
    if (name.starts_with("Hor")) return true;
    if (name.starts_with("Ver")) return false;
    return std::nullopt;
}

bool CarBounce::WallUpright(bool hor, const qe::Vec3& wall, const qe::Vec3& car) {
    // A "Ver" wall level with the car counts as upright, a "Hor" one does not.
    return hor ? wall.z > car.z : wall.x >= car.x;
}

std::optional<bool> CarBounce::InlineForward(MoveType drivingAxis, const qe::Vec3& driving,
                                             const qe::Vec3& other, bool sameMoveType) {
    if (drivingAxis == MoveType::Vertical) {
        if (driving.z > other.z) return false;
        if (driving.z < other.z) return true;
        return std::nullopt;
    }
    // Along x the answer flips with sameMoveType, because the two cases tilt about different axes;
    // along z it doesn't. Driving at x 2 into a car at x 5 gives false on the same axis and true
    // across it.
    if (driving.x < other.x) return !sameMoveType;
    if (driving.x > other.x) return sameMoveType;
    return std::nullopt;
}

bool CarBounce::FacesOut(int side, const qe::Vec3& front, const qe::Vec3& back) {
    switch (side) {
        case 2:
            return front.x > back.x;
        case 3:
            return front.z < back.z;
        case 4:
            return front.x < back.x;
        default:
            return front.z > back.z;
    }
}

qe::Vec3 CarBounce::OntoLane(int side, const qe::Vec3& pos, const std::array<float, 4>& goodPos) {
    // The lanes are not in side order: sides 1, 2, 3, 4 read entries 0, 2, 1, 3, so side - 1 would
    // pick the wrong lane. An unknown side leaves the position alone.
    switch (side) {
        case 1:
            return {pos.x, pos.y, goodPos[0]};
        case 2:
            return {goodPos[2], pos.y, pos.z};
        case 3:
            return {pos.x, pos.y, goodPos[1]};
        case 4:
            return {goodPos[3], pos.y, pos.z};
        default:
            return pos;
    }
}
