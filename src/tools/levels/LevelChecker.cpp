/*
 * Gathers the faults of one level as text instead of stopping at the first. Check starts with the
 * level rules and builds a board, then tests the recorded win: its replay, the walk budget, the
 * lower bound and the cells its cars drive over. It returns early when no board can be built or no
 * win is recorded, since the later tests need both. Level 1 must also follow a fixed four-swipe
 * tutorial.
 */
#include "tools/levels/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "game/level/LevelRules.h"
#include "tools/levels/RoutePainter.h"

namespace {

// Tutorial slots by the car's z, with the swipe each must take out.
const std::pair<float, SwipeDir> kTutorialSlots[] = {
    {37, SwipeDir::Right}, {40, SwipeDir::Down}, {41, SwipeDir::Right}, {38, SwipeDir::Up}};

// A move's car number is used as an index into this result, so the order of the six lists has to
// match that numbering.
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
    // Multisets count duplicates, so a second car at 37 fails, and a match also fixes the number
    // of cars at four. Whole numbers this small are exact in float.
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
        // Car and direction are tested before Swipe runs, and the first miss returns because later
        // swipes depend on the board this one leaves.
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
    return LevelRules::CountStrip(list, refer, dx, dz);
}

std::vector<std::string> LevelChecker::Check(const LevelDataSO& d, int fileNumber,
                                             const LevelSolution* solution) {
    std::vector<std::string> faults = LevelRules::AllFaults(d, fileNumber);
    auto fault = [&](const std::string& f) { faults.push_back(f); };
    LevelBoard board(1, 1);
    try {
        board = LevelBoard::FromLevel(d);
    } catch (const BoardError&) {
        return faults;  // the rules have named it
    }
    const qe::Vec4& in = d.inLayout;
    if (!solution) {
        fault("no recorded win");
        return faults;
    }
    std::string error;
    if (!LevelSolver::Replay(board, solution->moves, &error)) fault("the recorded win fails: " + error);
    int swipes = int(solution->moves.size());
    // Equality is a fault as well: a 12-swipe win needs a walk of at least 13.
    if (swipes >= d.walk)
        fault("walk " + std::to_string(d.walk) + " leaves no slack over the " + std::to_string(swipes) +
              "-swipe win");
    if (solution->lowerBound > swipes) fault("the recorded win is shorter than its proven lower bound");
    std::vector<uint8_t> swept = RoutePainter::SweptCells(d, solution->moves);
    for (size_t i = 0; i < d.humanList.size(); ++i) {
        for (const auto& p : d.humanList[i]) {
            // Turns a world position into a lot cell: with in.x 10, an x of 12.5 is column 2.
            // Points outside the lot are skipped, as swept covers only the board, row by row.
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
