/*
 * Translates between the grid model of a level and the ground coordinates the bot compares the
 * game with. Start builds the board and the cars' first places, Apply pushes one swipe through the
 * board and describes its effect, and Make chains the two over a whole recorded solution. The
 * board carries the state from swipe to swipe, so swipes must be applied in the order they are
 * played. Whatever the model refuses surfaces as BotPlanError.
 */
#include "bot/BotPlan.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kCarWidth = 2;

// A car's x and z name its lowest corner, so half its extent is added. With inLayout.x = -4 and
// inLayout.w = -6, a vertical car of length 3 at (2, 4) is centred at x = -4 + 2 + 1 = -1, z = -6
// + 4 + 1.5 = -0.5.
qe::Vec3 CentreOf(const BoardCar& car, const LevelData& level) {
    float w = float(car.vertical ? kCarWidth : car.length), h = float(car.vertical ? car.length : kCarWidth);
    return {level.inLayout.x + float(car.x) + w / 2, 0, level.inLayout.w + float(car.z) + h / 2};
}

// The footprint whose middle CentreOf gives; the car of that example covers x -2 to 0 and z -2 to
// 1.
GroundRect BoxOf(const BoardCar& car, const LevelData& level) {
    float w = float(car.vertical ? kCarWidth : car.length), h = float(car.vertical ? car.length : kCarWidth);
    float x = level.inLayout.x + float(car.x), z = level.inLayout.w + float(car.z);
    return {x, z, x + w, z + h};
}

// The ground ahead of a car that its front drives over, from where it stands to `endAt` along `dir`.
GroundRect Ahead(GroundRect box, SwipeDir dir, float endAt) {
    // In each case the old front becomes the near edge before the far edge is overwritten;
    // swapping the two assignments would lose it. A box with z -2 to 1 going Up to 5 yields z 1 to
    // 5, its width unchanged.
    switch (dir) {
        case SwipeDir::Up:
            box.minZ = box.maxZ, box.maxZ = endAt;
            break;
        case SwipeDir::Down:
            box.maxZ = box.minZ, box.minZ = endAt;
            break;
        case SwipeDir::Left:
            box.maxX = box.minX, box.minX = endAt;
            break;
        case SwipeDir::Right:
            box.minX = box.maxX, box.maxX = endAt;
            break;
    }
    return box;
}

// Where the front of `box` stands along `dir`.
float FrontOf(const GroundRect& box, SwipeDir dir) {
    switch (dir) {
        case SwipeDir::Up:
            return box.maxZ;
        case SwipeDir::Down:
            return box.minZ;
        case SwipeDir::Left:
            return box.minX;
        case SwipeDir::Right:
            return box.maxX;
    }
    return 0;
}

}  // namespace

// Overwrites `board` with the level's starting position. Cars are stored in board order, so an
// index into `cars` is also the car id that swipes use.
BotPlan BotPlan::Start(const LevelDataSO& level, LevelBoard* board) {
    std::string name = "level " + std::to_string(level.level);
    try {
        *board = LevelBoard::FromLevel(level);
    } catch (const BoardError& e) {
        throw BotPlanError(name + ": " + e.what());
    }
    BotPlan plan;
    plan.level = level.level;
    plan.walk = level.walk;
    plan.time = level.time;
    plan.lot = {level.inLayout.x, level.inLayout.w, level.inLayout.x + float(board->Width()),
                level.inLayout.w + float(board->Height())};
    for (const BoardCar& c : board->Cars()) plan.cars.push_back({c.vertical, c.length, CentreOf(c, level)});
    return plan;
}

qe::Vec3 BotPlan::Centre(const BoardCar& car, const LevelData& level) {
    return CentreOf(car, level);
}

BotSwipe BotPlan::Apply(LevelBoard& board, const LevelData& level, const SwipeMove& m) const {
    if (m.car < 0 || m.car >= int(board.Cars().size()))
        throw BotPlanError("there is no car " + std::to_string(m.car));
    if (board.Cars()[size_t(m.car)].out) throw BotPlanError("car " + std::to_string(m.car) + " has left");
    // Has to be read before Swipe, which changes where the board has the car.
    GroundRect before = BoxOf(board.Cars()[size_t(m.car)], level);
    LevelBoard::SwipeResult r = board.Swipe(m.car, m.dir);
    if (r.outcome == LevelBoard::Outcome::Blocked)
        throw BotPlanError("car " + std::to_string(m.car) + " cannot move " + SwipeDirName(m.dir));
    // Blocked has been thrown above, so any outcome other than Moved means the car leaves, and
    // `stopAt` then stays unused at zero.
    BotSwipe s{m.car, m.dir, r.outcome != LevelBoard::Outcome::Moved, {0, 0, 0}, {}};
    if (r.sideBump) {
        s.sweep = before;  // it stays on its edge cell until it turns out onto the road
    } else if (s.leaves) {
        s.sweep = Ahead(before, m.dir, FrontOf(lot, m.dir));
    } else {
        s.stopAt = CentreOf(board.Cars()[size_t(m.car)], level);
        s.sweep = Ahead(before, m.dir, FrontOf(BoxOf(board.Cars()[size_t(m.car)], level), m.dir));
    }
    return s;
}

BotPlan BotPlan::Make(const LevelDataSO& level, const LevelSolution& solution) {
    std::string name = "level " + std::to_string(level.level);
    // Only a placeholder, because Start needs a board to assign to; its size is replaced with the
    // level's.
    LevelBoard board(1, 1);
    BotPlan plan = Start(level, &board);
    for (size_t i = 0; i < solution.moves.size(); ++i) {
        try {
            plan.swipes.push_back(plan.Apply(board, level, solution.moves[i]));
        } catch (const BotPlanError& e) {
            // Adds the level and the swipe's number, counted from 1, to what Apply reported.
            throw BotPlanError(name + ", swipe " + std::to_string(i + 1) + ": " + e.what());
        }
    }
    if (!board.Won())
        throw BotPlanError(name + ": the recorded swipes leave " + std::to_string(board.CarsLeft()) +
                           " cars in the lot");
    // Using the budget exactly is allowed: 20 swipes pass with a budget of 20, 21 do not.
    if (int(plan.swipes.size()) > plan.walk)
        throw BotPlanError(name + ": the recorded win takes " + std::to_string(plan.swipes.size()) +
                           " swipes, the budget is " + std::to_string(plan.walk));
    return plan;
}
