#pragma once
// The geometry of a car's contacts: how far from what it hit a car settles and where, which way a hit wall or
// a bumped car tips, and where a car bumped out of the lot meets its road.
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "game/traffic/CarScale.h"
#include "game/traffic/MoveType.h"

class CarBounce {
public:
    /// What a car in the lot can run into, besides a pedestrian.
    enum class Hit { Car, Wall, Obstacle };

    /// Cells a car of `scale` covers along its axis.
    static float Length(CarScale scale);

    /// Centre-to-centre gap along the driving car's axis once it has settled against what it hit: the two
    /// touch end to side, so the gap is half of each one's extent along that axis. `other` and `sameAxis`
    /// describe a hit car and are ignored for walls and obstacles.
    static float StopDistance(CarScale self, Hit hit, CarScale other = CarScale::Big, bool sameAxis = true);

    /// Where a car of `scale` on `axis` standing at `self` settles: `distance` short of `other` on its own
    /// side, on the whole cells nearest to that, so a bounce ends on the cell next to what it hit and no
    /// run of bounces drifts off the grid. Only the coordinate along the axis changes.
    static qe::Vec3 Target(MoveType axis, CarScale scale, const qe::Vec3& self, const qe::Vec3& other,
                           float distance);

    /// For an object on the "Hinder" layer: true for a wall along x ("Hor…"), false for one along z
    /// ("Ver…"), none for an obstacle.
    static std::optional<bool> WallIsHor(std::string_view name);

    /// A hit wall tips toward +z ("Hor", the wall beyond the car) or +x ("Ver", the wall not behind it).
    static bool WallUpright(bool hor, const qe::Vec3& wall, const qe::Vec3& car);

    /// The `forward` of the wobble a driving car gives the car it bumped; none when they stand level along
    /// the driving car's axis.
    static std::optional<bool> InlineForward(MoveType drivingAxis, const qe::Vec3& driving,
                                             const qe::Vec3& other, bool sameMoveType);

    /// Whether a car whose ends are at `front` and `back` points out of the lot through side mark `side`
    /// (1 top, 2 right, 3 down, 4 left).
    static bool FacesOut(int side, const qe::Vec3& front, const qe::Vec3& back);

    /// `pos` put on the road lane of side mark `side`; `goodPos` holds the lanes as the level manager does
    /// (top z, bottom z, right x, left x).
    static qe::Vec3 OntoLane(int side, const qe::Vec3& pos, const std::array<float, 4>& goodPos);
};
