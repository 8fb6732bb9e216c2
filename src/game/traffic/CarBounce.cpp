#include "game/traffic/CarBounce.h"

namespace {

// Rows by the driving car's length (Big, Mid, Small); columns: a hit car of each length on the same axis,
// any car across, a wall, an obstacle.
constexpr float kStopDistances[3][6] = {
    {5.15f, 4.5f, 4.0f, 3.5f, 3.0f, 3.15f},
    {4.5f, 4.0f, 3.4f, 3.0f, 2.2f, 2.4f},
    {4.0f, 3.4f, 2.8f, 2.4f, 1.8f, 1.8f},
};
constexpr int kAcross = 3;
constexpr int kWall = 4;
constexpr int kObstacle = 5;

float Settle(float self, float other, float distance) {
    return other > self ? other - distance : other + distance;
}

}  // namespace

float CarBounce::StopDistance(CarScale self, Hit hit, CarScale other, bool sameAxis) {
    const float* row = kStopDistances[int(self)];
    switch (hit) {
        case Hit::Wall:
            return row[kWall];
        case Hit::Obstacle:
            return row[kObstacle];
        case Hit::Car:
            break;
    }
    return sameAxis ? row[int(other)] : row[kAcross];
}

qe::Vec3 CarBounce::Target(MoveType axis, const qe::Vec3& self, const qe::Vec3& other, float distance) {
    if (axis == MoveType::Vertical) return {self.x, self.y, Settle(self.z, other.z, distance)};
    return {Settle(self.x, other.x, distance), self.y, self.z};
}

std::optional<bool> CarBounce::WallIsHor(std::string_view name) {
    if (name.starts_with("Hor")) return true;
    if (name.starts_with("Ver")) return false;
    return std::nullopt;
}

bool CarBounce::WallUpright(bool hor, const qe::Vec3& wall, const qe::Vec3& car) {
    return hor ? wall.z > car.z : wall.x >= car.x;
}

std::optional<bool> CarBounce::InlineForward(MoveType drivingAxis, const qe::Vec3& driving,
                                             const qe::Vec3& other, bool sameMoveType) {
    if (drivingAxis == MoveType::Vertical) {
        if (driving.z > other.z) return false;
        if (driving.z < other.z) return true;
        return std::nullopt;
    }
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
