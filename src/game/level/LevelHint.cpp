/*
 * Rebuilds a logical board from the cars standing in the scene. Board copies the level, replaces
 * its car lists with the live cars sorted by size and axis, and lets LevelBoard::FromLevel do the
 * placing, so walls and obstacles come from the level unchanged. The scene cars are then joined in
 * the same list order, which makes cars[i] the scene car of board car i.
 */
#include "game/level/LevelHint.h"

#include <cmath>

#include "engine/core/Object.h"
#include "game/traffic/Car.h"

namespace {

// The centre that a car's lowest cell at `low` gives, or NaN when `low` is off the grid.
float Snapped(float centre, float half) {
    // With half 1.5, a centre of 4.52 gives low 3.02, which rounds to 3 and returns 4.5; a centre
    // of 4.6 is 0.1 off its cell and returns NaN.
    float low = centre - half;
    float whole = std::round(low);
    return std::abs(low - whole) <= LevelHint::kOffCell ? whole + half : NAN;
}

}  // namespace

LiveBoard LevelHint::Board(const LevelData& level, const std::vector<Car*>& cars, qe::Vec3 origin) {
    LevelData lot = level;
    // FromLevel numbers cars list by list in this order; the scene cars are kept in the same order.
    std::vector<qe::Vec3>* lists[] = {&lot.carBigRightList, &lot.carBigDownList,    &lot.carMidRightList,
                                      &lot.carMidDownList,  &lot.carSmallRightList, &lot.carSmallDownList};
    std::vector<Car*> byList[6];
    for (auto* list : lists) list->clear();
    for (Car* car : cars) {
        if (!car || car->isMove || car->parkState != CarParkState::InPark) continue;
        bool vertical = car->canMove == MoveType::Vertical;
        int size = int(car->carScale);  // Big, Mid, Small
        float length = float(5 - size), along = length / 2, across = 1;
        qe::Vec3 p = car->transform().Position() - origin;
        qe::Vec3 centre{Snapped(p.x, vertical ? across : along), 0, Snapped(p.z, vertical ? along : across)};
        if (std::isnan(centre.x) || std::isnan(centre.z))
            throw BoardError("car " + std::to_string(car->id) + " stands off the cells at (" +
                             std::to_string(p.x) + ", " + std::to_string(p.z) + ")");
        // Matches the order of lists above: a vertical Mid car has size 1, so 1 * 2 + 1 = 3,
        // carMidDownList.
        int slot = size * 2 + (vertical ? 1 : 0);
        lists[slot]->push_back(centre);
        byList[slot].push_back(car);
    }
    LiveBoard live{LevelBoard::FromLevel(lot), {}};
    for (const auto& list : byList) live.cars.insert(live.cars.end(), list.begin(), list.end());
    return live;
}

std::string LevelHint::Describe(const LevelBoard& board) {
    std::string line = std::to_string(board.Width()) + "x" + std::to_string(board.Height()) + " lot:";
    for (size_t i = 0; i < board.Cars().size(); ++i) {
        const BoardCar& c = board.Cars()[i];
        // Cars that left are skipped but keep their index, so the printed numbers remain board
        // ids.
        if (c.out) continue;
        line += " " + std::to_string(i) + (c.vertical ? "|" : "-") + std::to_string(c.length) + "@" +
                std::to_string(c.x) + "," + std::to_string(c.z);
    }
    return line;
}
