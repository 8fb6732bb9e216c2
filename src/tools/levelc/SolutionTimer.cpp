/*
 * Replays a list of swipes on a board built from the level and adds up the seconds it takes, up to
 * the last car passing the gate. PlaySeconds moves one clock t forward swipe by swipe; a car that
 * leaves the lot waits until CanOut finds a gap, then is stored as a RoadCar. Later cars are
 * tested against these records through At, so moves must be handled in playing order. Sides are
 * numbered in driving order, 0 top, 1 right, 2 bottom, 3 left, and points are (x, z) pairs.
 */
#include "tools/levelc/SolutionTimer.h"

#include <algorithm>
#include <cmath>

namespace {

struct Leg {
    qe::Vec2 from, to;
    int side;
};

struct RoadCar {
    std::vector<Leg> legs;
    double start = 0;  // merge time
    double finish = 0;

    // Where the car is at time t and which side's books hold it; false when it is not on the road.
    bool At(double t, qe::Vec2& pos, int& side) const {
        // Records stay in the list after the car has gone, and this test is what leaves the
        // finished ones out.
        if (t < start || t >= finish) return false;
        float left = float((t - start) * SolutionTimer::kRoadSpeed);
        for (const Leg& leg : legs) {
            float len = glm::length(leg.to - leg.from);
            if (left <= len) {
                pos = leg.from + (len > 0 ? (leg.to - leg.from) * (left / len) : qe::Vec2(0));
                side = leg.side;
                return true;
            }
            left -= len;
        }
        // finish also counts the stretch from the waiting point to the merge, which legs leave
        // out, so the distance can run past the last leg before finish.
        return false;
    }
};

float Distance(const qe::Vec2& a, const qe::Vec2& b) {
    return glm::length(a - b);
}

// The merging rule of the road books: the feeding road first, then the same road.
bool CanOut(const std::vector<RoadCar>& road, int side, const qe::Vec2& c, double t) {
    for (const RoadCar& car : road) {
        qe::Vec2 o;
        int s;
        if (!car.At(t, o, s)) continue;
        if (side > 0 && s == side - 1 && Distance(o, c) <= SolutionTimer::kCarBigGap) return false;
    }
    for (const RoadCar& car : road) {
        qe::Vec2 o;
        int s;
        if (!car.At(t, o, s) || s != side) continue;
        // Side 1 runs toward smaller z, side 2 toward smaller x and side 3 toward larger z, so
        // these cars are still approaching c. Side 0 has no upstream case, so the gap of 4 applies
        // to all its cars.
        bool upstream = (side == 1 && o.y > c.y) || (side == 2 && o.x > c.x) || (side == 3 && o.y < c.y);
        float gap = upstream ? SolutionTimer::kCarBigGap : SolutionTimer::kCarGap;
        if (Distance(o, c) <= gap) return false;
    }
    return true;
}

}  // namespace

double SolutionTimer::PlaySeconds(const LevelDataSO& level, const std::vector<SwipeMove>& moves) {
    LevelBoard board = LevelBoard::FromLevel(level);
    const qe::Vec4 &in = level.inLayout, &out = level.outLayout;
    float topZ = out.y + 0.5f, bottomZ = out.w + 0.5f, rightX = out.z + 0.5f, leftX = out.x + 0.5f;
    float exitZ = level.RightPolePos.z + 3 + 20;
    qe::Vec2 topRight{rightX, topZ}, bottomRight{rightX, bottomZ}, bottomLeft{leftX, bottomZ},
        exit{leftX, exitZ};

    std::vector<RoadCar> road;
    double t = kOpening, end = t;
    for (const SwipeMove& m : moves) {
        t += kSwipeGap;
        // Copied before the swipe changes the board; the lane and length are needed below.
        BoardCar car = board.Cars()[size_t(m.car)];
        LevelBoard::SwipeResult r = board.Swipe(m.car, m.dir);
        t += r.cells / kInSpeed;
        if (r.outcome != LevelBoard::Outcome::Left) {
            t += kBounce;
            continue;
        }
        // half places the waiting centre so that the nose is at the lot edge: going up with length
        // 4, z is in.y + 1 - 2 = in.y - 1.
        float cx = in.x + car.x + 1, cz = in.w + car.z + 1, half = car.length * 0.5f;
        int side = 0;
        qe::Vec2 waiting{0, 0}, merge{0, 0};
        RoadCar rc;
        switch (m.dir) {
            case SwipeDir::Up:
                side = 0, waiting = {cx, in.y + 1 - half}, merge = {cx, topZ};
                rc.legs = {{merge, topRight, 0},
                           {topRight, bottomRight, 1},
                           {bottomRight, bottomLeft, 2},
                           {bottomLeft, exit, 3}};
                break;
            case SwipeDir::Right:
                side = 1, waiting = {in.z + 1 - half, cz}, merge = {rightX, cz};
                rc.legs = {{merge, bottomRight, 1}, {bottomRight, bottomLeft, 2}, {bottomLeft, exit, 3}};
                break;
            case SwipeDir::Down:
                side = 2, waiting = {cx, in.w + half}, merge = {cx, bottomZ};
                rc.legs = {{merge, bottomLeft, 2}, {bottomLeft, exit, 3}};
                break;
            case SwipeDir::Left:
                side = 3, waiting = {in.x + half, cz}, merge = {leftX, cz};
                rc.legs = {{merge, exit, 3}};
                break;
        }
        while (!CanOut(road, side, waiting, t)) t += kRetry;
        float length = Distance(waiting, merge);
        for (const Leg& leg : rc.legs) length += Distance(leg.from, leg.to);
        rc.start = t;
        rc.finish = t + length / kRoadSpeed;
        // A car with a long way round can finish after one that merged later, so the latest finish
        // is kept apart from t. The next swipe follows the merge, not the finish.
        end = std::max(end, rc.finish);
        road.push_back(std::move(rc));
    }
    return std::max(end, t);
}
