/*
 * Checks the data of a level against a set of rules and returns one line of text for each fault
 * found, so an empty list means it passed. Faults covers budgets, scale, car count, bounds and
 * placements; AllFaults starts from that result and adds the file number, the board, the road
 * strips and the pedestrian routes. Most checks carry on after a failure so that one run reports
 * as much as it can. Two failures end a run early, because later checks need what they test: bad
 * bounds in Faults and a board that cannot be built in AllFaults. The level is only read, and
 * nothing is kept between calls.
 */
#include "game/level/LevelRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/level/LevelBoard.h"

namespace {

// Gives the sign of a - b, with differences under 0.0001 taken as equal so that float noise does
// not move a cell off its row.
int Compare(float a, float b) {
    return std::fabs(a - b) < 1e-4f ? 0 : (a < b ? -1 : 1);
}

}  // namespace

// Counts cells exactly in line with `refer`. With `refer` at x = 3, z = 5 and direction (0, 1),
// the cells with x = 3 and z above 5 count. Direction (0, 0) names no strip and gives 0.
int LevelRules::CountStrip(const std::vector<qe::Vec3>& list, const qe::Vec3& refer, int dx, int dz) {
    if (dx == 0 && dz == 0) return 0;
    return int(std::count_if(list.begin(), list.end(), [&](const qe::Vec3& c) {
        return Compare(c.x, refer.x) == dx && Compare(c.z, refer.z) == dz;
    }));
}

std::vector<std::string> LevelRules::Faults(const LevelDataSO& d) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& f) { faults.push_back(f); };
    if (d.walk <= 0 || d.time <= 0) fault("the budgets are not positive");
    // Written as a negated test so that a NaN scale fails as well.
    if (!(d.scale.x > 0 && d.scale.y > 0)) fault("the scale is not positive");
    if (d.allCarNums != d.CountCars())
        fault("allCarNums is " + std::to_string(d.allCarNums) + " but the car lists hold " +
              std::to_string(d.CountCars()));
    const qe::Vec4 &in = d.inLayout, &out = d.outLayout;
    // Bounds that are not finite or far too large would make the size and enclosure tests below
    // meaningless, so the check stops here.
    for (float v : {in.x, in.y, in.z, in.w, out.x, out.y, out.z, out.w}) {
        if (!std::isfinite(v) || std::fabs(v) > LevelBoard::kMaxCoordinate) {
            fault("the lot bounds lie beyond the map");
            return faults;
        }
    }
    if (!(in.x <= in.z && in.w <= in.y)) fault("inLayout is not (left, top, right, bottom)");
    // Both border cells belong to the lot, hence the + 1: left 2 and right 9 make 8 cells.
    if (in.z - in.x + 1 > LevelBoard::kMaxSide || in.y - in.w + 1 > LevelBoard::kMaxSide)
        fault("the lot is wider than " + std::to_string(LevelBoard::kMaxSide) + " cells");
    if (!(out.x < in.x && out.z > in.z && out.w < in.w && out.y > in.y))
        fault("the road loop does not enclose the lot");
    // Everything the level places stands inside its road loop.
    struct Points {
        const std::vector<qe::Vec3>* list;
        const char* name;
    };
    const Points placed[] = {{&d.carBigRightList, "carBigRightList"},
                             {&d.carBigDownList, "carBigDownList"},
                             {&d.carMidRightList, "carMidRightList"},
                             {&d.carMidDownList, "carMidDownList"},
                             {&d.carSmallRightList, "carSmallRightList"},
                             {&d.carSmallDownList, "carSmallDownList"},
                             {&d.horWallList, "horWallList"},
                             {&d.verWallList, "verWallList"},
                             {&d.obstacleOneOneList, "obstacleOneOneList"}};
    for (const Points& p : placed) {
        for (size_t i = 0; i < p.list->size(); ++i) {
            const qe::Vec3& c = (*p.list)[i];
            // The bounds name cells, so the far side of the last one is a whole unit on: out.z =
            // 20 admits x up to 21. A NaN coordinate fails too.
            if (!(c.x >= out.x && c.x <= out.z + 1 && c.z >= out.w && c.z <= out.y + 1)) {
                fault(qe::Format("{0}[{1}] lies outside the lot and its road", p.name, i));
                // One report per list is enough; the next list is still checked.
                break;
            }
        }
    }
    return faults;
}

std::vector<std::string> LevelRules::AllFaults(const LevelDataSO& d, int fileNumber) {
    std::vector<std::string> faults = Faults(d);
    auto fault = [&](const std::string& f) { faults.push_back(f); };
    if (d.level != fileNumber) fault("level says " + std::to_string(d.level));
    try {
        // Built only to see whether it throws; the result is dropped.
        LevelBoard::FromLevel(d);
    } catch (const BoardError& e) {
        fault(std::string("cars: ") + e.what());
    }
    if (d.LeftDownRoadList.size() != 2) {
        fault("LeftDownRoadList holds " + std::to_string(d.LeftDownRoadList.size()) + " bends, not 2");
    } else {
        const qe::Vec3 &p0 = d.LeftDownRoadList[0], &p1 = d.LeftDownRoadList[1];
        // The two bends may be listed in either order; from here on `a` is the one further left.
        bool firstIsA = p0.x < p1.x;
        const qe::Vec3 &a = firstIsA ? p0 : p1, &b = firstIsA ? p1 : p0;
        struct Strip {
            const std::vector<qe::Vec3>* list;
            qe::Vec3 refer;
            int dx, dz;
            const char* name;
        };
        // Each strip starts at a bend or at RightTopRoad and runs one way from there: up, down or
        // to the right.
        const Strip strips[] = {{&d.horRoadList, a, 0, 1, "left road"},
                                {&d.horRoadList, b, 0, 1, "second left road"},
                                {&d.horRoadList, d.RightTopRoad, 0, -1, "right road"},
                                {&d.verRoadList, a, 1, 0, "bottom road"},
                                {&d.verRoadList, b, 1, 0, "second bottom road"}};
        for (const Strip& s : strips)
            if (CountStrip(*s.list, s.refer, s.dx, s.dz) == 0)
                fault("the " + std::string(s.name) + " strip is empty");
    }
    // Declared outside the try so the pedestrian checks can use it; the 1 by 1 size is replaced at
    // once.
    LevelBoard board(1, 1);
    try {
        board = LevelBoard::FromLevel(d);
    } catch (const BoardError&) {
        return faults;  // Faults has named it
    }
    const qe::Vec4& in = d.inLayout;
    for (size_t i = 0; i < d.humanList.size(); ++i) {
        const auto& route = d.humanList[i];
        if (route.empty()) continue;
        std::string where = "humanList[" + std::to_string(i) + "]";
        if (route.size() < 2) fault(where + " has one point; a pedestrian needs two");
        for (const auto& p : route) {
            // Comes before the conversion to int below, which is undefined for a value that does
            // not fit.
            if (!std::isfinite(p.x) || !std::isfinite(p.z) || std::fabs(p.x) > LevelBoard::kMaxCoordinate ||
                std::fabs(p.z) > LevelBoard::kMaxCoordinate) {
                fault(where + " has a point beyond the map");
                break;
            }
            // Turns a map position into a board cell: with in.x = 4, a point at x = 6.7 falls in
            // cell 2.
            int x = int(std::floor(p.x)) - int(in.x), z = int(std::floor(p.z)) - int(in.w);
            // The outermost cells of the lot are refused too. The range tests come first, so
            // IsBlocked and CarAt are asked only about cells on the board.
            if (x <= 0 || z <= 0 || x >= board.Width() - 1 || z >= board.Height() - 1 ||
                board.IsBlocked(x, z) || board.CarAt(x, z) >= 0) {
                fault(where + " has a point off the free cells of the lot");
                break;
            }
        }
    }
    return faults;
}
