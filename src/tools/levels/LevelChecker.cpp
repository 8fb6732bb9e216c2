#include "tools/levels/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/levels/RoutePainter.h"

namespace {

int Compare(float a, float b) {
    return std::fabs(a - b) < 1e-4f ? 0 : (a < b ? -1 : 1);
}

// Tutorial slots by the car's z, with the swipe each must take out.
const std::pair<float, SwipeDir> kTutorialSlots[] = {
    {37, SwipeDir::Right}, {40, SwipeDir::Down}, {41, SwipeDir::Right}, {38, SwipeDir::Up}};

std::vector<float> CarZInIdOrder(const LevelData& d) {
    std::vector<float> zs;
    for (const auto* list : {&d.carBigRightList, &d.carBigDownList, &d.carMidRightList, &d.carMidDownList,
                             &d.carSmallRightList, &d.carSmallDownList})
        for (const auto& p : *list) zs.push_back(p.z);
    return zs;
}

void CheckTutorial(const LevelDataSO& d, const LevelSolution* solution, LevelBoard board,
                   std::vector<std::string>& faults) {
    std::vector<float> zs = CarZInIdOrder(d);
    std::multiset<float> got(zs.begin(), zs.end());
    if (got != std::multiset<float>{37, 38, 40, 41}) {
        faults.push_back("the tutorial needs exactly one car at each z 37, 38, 40 and 41");
        return;
    }
    if (!solution || solution->moves.size() != 4) {
        faults.push_back("the tutorial's recorded win is not four swipes");
        return;
    }
    for (size_t i = 0; i < 4; ++i) {
        const SwipeMove& m = solution->moves[i];
        if (zs[size_t(m.car)] != kTutorialSlots[i].first || m.dir != kTutorialSlots[i].second ||
            board.Swipe(m.car, m.dir).outcome != LevelBoard::Outcome::Left) {
            faults.push_back("tutorial swipe " + std::to_string(i + 1) + " does not take the car at z " +
                             std::to_string(int(kTutorialSlots[i].first)) + " out with \"" +
                             SwipeDirName(kTutorialSlots[i].second) + "\"");
            return;
        }
    }
}

}  // namespace

int LevelChecker::CountStrip(const std::vector<qe::Vec3>& list, const qe::Vec3& refer, int dx, int dz) {
    if (dx == 0 && dz == 0) return 0;
    return int(std::count_if(list.begin(), list.end(), [&](const qe::Vec3& c) {
        return Compare(c.x, refer.x) == dx && Compare(c.z, refer.z) == dz;
    }));
}

std::vector<std::string> LevelChecker::Check(const LevelDataSO& d, int fileNumber,
                                             const LevelSolution* solution) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& f) { faults.push_back(f); };
    if (d.level != fileNumber) fault("level says " + std::to_string(d.level));
    if (d.walk <= 0 || d.time <= 0) fault("the budgets are not positive");
    if (d.allCarNums != d.CountCars())
        fault("allCarNums is " + std::to_string(d.allCarNums) + " but the car lists hold " +
              std::to_string(d.CountCars()));
    const qe::Vec4 &in = d.inLayout, &out = d.outLayout;
    if (!(in.x <= in.z && in.w <= in.y)) fault("inLayout is not (left, top, right, bottom)");
    if (!(out.x < in.x && out.z > in.z && out.w < in.w && out.y > in.y))
        fault("the road loop does not enclose the lot");
    if (d.LeftDownRoadList.size() != 2) {
        fault("LeftDownRoadList holds " + std::to_string(d.LeftDownRoadList.size()) + " bends, not 2");
    } else {
        const qe::Vec3 &p0 = d.LeftDownRoadList[0], &p1 = d.LeftDownRoadList[1];
        bool firstIsA = p0.x < p1.x;
        const qe::Vec3 &a = firstIsA ? p0 : p1, &b = firstIsA ? p1 : p0;
        struct Strip {
            const std::vector<qe::Vec3>* list;
            qe::Vec3 refer;
            int dx, dz;
            const char* name;
        };
        const Strip strips[] = {{&d.horRoadList, a, 0, 1, "left road"},
                                {&d.horRoadList, b, 0, 1, "second left road"},
                                {&d.horRoadList, d.RightTopRoad, 0, -1, "right road"},
                                {&d.verRoadList, a, 1, 0, "bottom road"},
                                {&d.verRoadList, b, 1, 0, "second bottom road"}};
        for (const Strip& s : strips)
            if (CountStrip(*s.list, s.refer, s.dx, s.dz) == 0)
                fault("the " + std::string(s.name) + " strip is empty");
    }
    LevelBoard board(1, 1);
    try {
        board = LevelBoard::FromLevel(d);
    } catch (const BoardError& e) {
        fault(std::string("cars: ") + e.what());
        return faults;
    }
    for (size_t i = 0; i < d.humanList.size(); ++i) {
        const auto& route = d.humanList[i];
        if (route.empty()) continue;
        std::string where = "humanList[" + std::to_string(i) + "]";
        if (route.size() < 2) fault(where + " has one point; a pedestrian needs two");
        for (const auto& p : route) {
            int x = int(std::floor(p.x)) - int(in.x), z = int(std::floor(p.z)) - int(in.w);
            if (x <= 0 || z <= 0 || x >= board.Width() - 1 || z >= board.Height() - 1 ||
                board.IsBlocked(x, z) || board.CarAt(x, z) >= 0) {
                fault(where + " has a point off the free cells of the lot");
                break;
            }
        }
    }
    if (!solution) {
        fault("no recorded win");
        return faults;
    }
    std::string error;
    if (!LevelSolver::Replay(board, solution->moves, &error)) fault("the recorded win fails: " + error);
    int swipes = int(solution->moves.size());
    if (swipes >= d.walk)
        fault("walk " + std::to_string(d.walk) + " leaves no slack over the " + std::to_string(swipes) +
              "-swipe win");
    if (solution->lowerBound > swipes) fault("the recorded win is shorter than its proven lower bound");
    std::vector<uint8_t> swept = RoutePainter::SweptCells(d, solution->moves);
    for (size_t i = 0; i < d.humanList.size(); ++i) {
        for (const auto& p : d.humanList[i]) {
            int x = int(std::floor(p.x)) - int(in.x), z = int(std::floor(p.z)) - int(in.w);
            if (x >= 0 && z >= 0 && x < board.Width() && z < board.Height() &&
                swept[size_t(z * board.Width() + x)]) {
                fault("humanList[" + std::to_string(i) + "] walks where the recorded win drives a car");
                break;
            }
        }
    }
    if (fileNumber == 1) CheckTutorial(d, solution, board, faults);
    return faults;
}
