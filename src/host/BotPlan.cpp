/*
 * Turns a level's recorded solution into a plan in scene coordinates by replaying its swipes on a
 * LevelBoard. Each accepted swipe yields the ground it sweeps and, for a car that stays, the
 * centre where it stops. A swipe that does not fit the board, cars left at the end or too many
 * swipes throw BotPlanError, so a returned plan is a win within the swipe budget.
 */
#include "host/BotPlan.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kCarWidth = 2;

// The layout's x and w are the offsets along x and z. With both 0, a horizontal car of length 3 at
// cell (2, 4) is 3 wide and 2 deep, so its centre is (3.5, 0, 5).
qe::Vec3 CentreOf(const BoardCar& car, const LevelData& level) {
    float w = float(car.vertical ? kCarWidth : car.length), h = float(car.vertical ? car.length : kCarWidth);
    return {level.inLayout.x + float(car.x) + w / 2, 0, level.inLayout.w + float(car.z) + h / 2};
}

GroundRect BoxOf(const BoardCar& car, const LevelData& level) {
    float w = float(car.vertical ? kCarWidth : car.length), h = float(car.vertical ? car.length : kCarWidth);
    float x = level.inLayout.x + float(car.x), z = level.inLayout.w + float(car.z);
    return {x, z, x + w, z + h};
}

GroundRect Join(GroundRect a, const GroundRect& b) {
    a.minX = std::min(a.minX, b.minX);
    a.minZ = std::min(a.minZ, b.minZ);
    a.maxX = std::max(a.maxX, b.maxX);
    a.maxZ = std::max(a.maxZ, b.maxZ);
    return a;
}

// The lot's edge in the direction of travel, so a leaving car's way runs out of the lot.
GroundRect ToEdge(GroundRect r, const GroundRect& lot, SwipeDir dir) {
    switch (dir) {
        // Up is growing z, as in Direction. Only the leading edge moves: going Right in a lot
        // ending at x 12, a box from 2 to 5 becomes 2 to 12.
        case SwipeDir::Up: r.maxZ = lot.maxZ; break;
        case SwipeDir::Down: r.minZ = lot.minZ; break;
        case SwipeDir::Left: r.minX = lot.minX; break;
        case SwipeDir::Right: r.maxX = lot.maxX; break;
    }
    return r;
}

}  // namespace

qe::Vec3 BotPlan::Direction(SwipeDir dir) {
    switch (dir) {
        case SwipeDir::Up: return {0, 0, 1};
        case SwipeDir::Down: return {0, 0, -1};
        case SwipeDir::Left: return {-1, 0, 0};
        case SwipeDir::Right: return {1, 0, 0};
    }
    return {0, 0, 0};
}

BotPlan BotPlan::Make(const LevelDataSO& level, const LevelSolution& solution) {
    std::string name = "level " + std::to_string(level.level);
    // A placeholder, so that the board outlives the try block that fills it.
    LevelBoard board(1, 1);
    try {
        board = LevelBoard::FromLevel(level);
    } catch (const BoardError& e) {
        throw BotPlanError(name + ": " + e.what());
    }
    BotPlan plan;
    plan.level = level.level;
    plan.walk = level.walk;
    plan.time = level.time;
    plan.lot = {level.inLayout.x, level.inLayout.w, level.inLayout.x + float(board.Width()),
                level.inLayout.w + float(board.Height())};
    // The starting centres must be taken before the replay below, which moves the cars on the
    // board.
    for (const BoardCar& c : board.Cars()) plan.cars.push_back({c.vertical, c.length, CentreOf(c, level)});
    for (size_t i = 0; i < solution.moves.size(); ++i) {
        const SwipeMove& m = solution.moves[i];
        std::string where = name + ", swipe " + std::to_string(i + 1);
        // Cars are indexed from 0, while swipes are counted from 1 in the messages. This test must
        // precede the indexing that follows.
        if (m.car < 0 || m.car >= int(board.Cars().size()))
            throw BotPlanError(where + ": there is no car " + std::to_string(m.car));
        if (board.Cars()[size_t(m.car)].out) throw BotPlanError(where + ": car " + std::to_string(m.car) + " has left");
        // Taken before Swipe, which changes the car's position on the board.
        GroundRect before = BoxOf(board.Cars()[size_t(m.car)], level);
        LevelBoard::SwipeResult r = board.Swipe(m.car, m.dir);
        if (r.outcome == LevelBoard::Outcome::Blocked)
            throw BotPlanError(where + ": car " + std::to_string(m.car) + " cannot move " + SwipeDirName(m.dir));
        BotSwipe s{m.car, m.dir, r.outcome == LevelBoard::Outcome::Left, {0, 0, 0}, {}};
        if (s.leaves) {
            s.sweep = ToEdge(before, plan.lot, m.dir);
        } else {
            s.stopAt = CentreOf(board.Cars()[size_t(m.car)], level);
            // Covers start, end and the ground between: a car going from x 2-5 to x 6-9 sweeps
            // 2-9.
            s.sweep = Join(before, BoxOf(board.Cars()[size_t(m.car)], level));
        }
        plan.swipes.push_back(s);
    }
    if (!board.Won())
        throw BotPlanError(name + ": the recorded swipes leave " + std::to_string(board.CarsLeft()) + " cars in the lot");
    // Using exactly the budget is allowed.
    if (int(plan.swipes.size()) > plan.walk)
        throw BotPlanError(name + ": the recorded win takes " + std::to_string(plan.swipes.size()) +
                           " swipes, the budget is " + std::to_string(plan.walk));
    return plan;
}
