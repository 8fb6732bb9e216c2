/*
 * Checks the grid model of a parking lot and the solver that works on it. Small boards are built
 * from blocked cells and cars, then swiped directly or handed to the solver, whose moves are
 * replayed on the same board as an independent check. A car covers two cells across its axis and
 * leaves through openings in the lot's wall, or over an open edge.
 */
#include "game/level/LevelBoard.h"

#include <gtest/gtest.h>

#include "game/level/LevelSolver.h"

namespace {

using Outcome = LevelBoard::Outcome;

// A walled lot with openings: pairs of (x, z) ring cells left free.
LevelBoard Lot(int w, int h, std::initializer_list<std::pair<int, int>> openings) {
    LevelBoard b(w, h);
    for (int x = 0; x < w; ++x) b.Block(x, 0), b.Block(x, h - 1);
    for (int z = 0; z < h; ++z) b.Block(0, z), b.Block(w - 1, z);
    // The ring is blocked in full first, then copied to a second board without the openings, so
    // that the openings are never blocked on the board returned.
    LevelBoard open(w, h);
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            bool isOpening = false;
            for (auto [ox, oz] : openings) isOpening |= ox == x && oz == z;
            if (b.IsBlocked(x, z) && !isOpening) open.Block(x, z);
        }
    return open;
}

// x and z are the car's lowest cells: vertical, length 3 at (4, 4) covers columns 4-5 and rows
// 4-6. The last value says it has not left the lot.
BoardCar Car(bool vertical, int length, int x, int z) {
    return {vertical, length, x, z, false};
}

TEST(LevelBoardTest, ASwipedCarEndsAgainstWhatStoppedItOrLeaves) {
    // The opening is two cells wide because a car needs both of its columns free to pass.
    LevelBoard b = Lot(12, 12, {{4, 11}, {5, 11}});
    int v = b.AddCar(Car(true, 3, 4, 4));     // columns 4-5, rows 4-6
    int h = b.AddCar(Car(false, 4, 1, 8));    // rows 8-9, columns 1-4
    int low = b.AddCar(Car(false, 3, 5, 1));  // rows 1-2, columns 5-7
    // This blocks just one of the horizontal car's two rows, which is enough to stop it.
    b.Block(10, 8);

    EXPECT_EQ(b.Probe(v, SwipeDir::Left).outcome, Outcome::Blocked) << "across its axis";
    EXPECT_EQ(b.Swipe(v, SwipeDir::Down).cells, 1) << "stops on the car below (rows 1-2)";
    EXPECT_EQ(b.Cars()[size_t(v)].z, 3);
    // From rows 3-5 it climbs to 5-7, as the horizontal car still holds column 4 in row 8.
    LevelBoard::SwipeResult up = b.Swipe(v, SwipeDir::Up);
    EXPECT_EQ(up.outcome, Outcome::Moved);
    EXPECT_EQ(b.Cars()[size_t(v)].z, 5) << "ends right under the horizontal car";
    // From columns 1-4 to 6-9, which also clears columns 4-5 for the vertical car's exit.
    EXPECT_EQ(b.Swipe(h, SwipeDir::Right).cells, 5) << "stops before the obstacle at column 10";
    EXPECT_EQ(b.Cars()[size_t(h)].x, 6);

    LevelBoard::SwipeResult out = b.Swipe(v, SwipeDir::Up);
    EXPECT_EQ(out.outcome, Outcome::Left);
    EXPECT_EQ(out.cells, 4) << "rows 8 to 11 lie between the car's front and the lot edge";
    EXPECT_TRUE(b.Cars()[size_t(v)].out);
    EXPECT_EQ(b.CarAt(4, 6), -1);
    EXPECT_EQ(b.Probe(v, SwipeDir::Down).outcome, Outcome::Blocked) << "gone for good";
    LevelBoard::SwipeResult side = b.Swipe(low, SwipeDir::Right);
    EXPECT_EQ(side.outcome, Outcome::Moved) << "a wall with no opening stops it";
    // From columns 5-7 to 8-10, up against the wall in column 11.
    EXPECT_EQ(side.cells, 3);
    EXPECT_EQ(b.CarsLeft(), 2);
}

TEST(LevelBoardTest, ACarOnItsEdgeCellSwipedIntoACrossingCarLeavesByThatEdge) {
    struct Case {
        const char* what;
        BoardCar car;
        SwipeDir dir;
        std::vector<BoardCar> others;
        std::vector<std::pair<int, int>> walls;
        Outcome outcome;
        // True when the car was pushed out over the edge behind it, not driven out ahead. This
        // needs the car on its edge cell and nothing but crossing cars right in front. A wall or a
        // car of its own axis in either of its two lanes makes it a plain block.
        bool sideBump;
    };
    // An open 10 by 10 lot; the car is a small vertical one on the bottom edge cell (rows 0-2) or a mid
    // horizontal one on the right edge cell (columns 6-9).
    const Case cases[] = {
        {"up into a crossing car",
         Car(true, 3, 4, 0),
         SwipeDir::Up,
         {Car(false, 3, 3, 3)},
         {},
         Outcome::Left,
         true},
        {"left into a crossing car",
         Car(false, 4, 6, 5),
         SwipeDir::Left,
         {Car(true, 3, 4, 4)},
         {},
         Outcome::Left,
         true},
        {"into a car of its own axis",
         Car(true, 3, 4, 0),
         SwipeDir::Up,
         {Car(true, 3, 4, 3)},
         {},
         Outcome::Blocked,
         false},
        {"a crossing car beside a wall",
         Car(true, 3, 4, 0),
         SwipeDir::Up,
         {Car(false, 3, 5, 3)},
         {{4, 3}},
         Outcome::Blocked,
         false},
        {"a crossing car beside one of its own axis",
         Car(true, 3, 4, 0),
         SwipeDir::Up,
         {Car(false, 3, 2, 3), Car(true, 3, 5, 3)},
         {},
         Outcome::Blocked,
         false},
        {"off the edge cell: slides to the crossing car",
         Car(true, 3, 4, 1),
         SwipeDir::Up,
         {Car(false, 3, 3, 6)},
         {},
         Outcome::Moved,
         false},
        {"off the edge cell, the crossing car right ahead",
         Car(true, 3, 4, 1),
         SwipeDir::Up,
         {Car(false, 3, 3, 4)},
         {},
         Outcome::Blocked,
         false},
    };
    for (const Case& c : cases) {
        LevelBoard b(10, 10);
        for (auto [x, z] : c.walls) b.Block(x, z);
        // The tested car is added first and the others after it, so they can stand in its way from
        // the start.
        int car = b.AddCar(c.car);
        for (const BoardCar& o : c.others) b.AddCar(o);
        LevelBoard::SwipeResult r = b.Swipe(car, c.dir);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.sideBump, c.sideBump) << c.what;
        EXPECT_EQ(b.Cars()[size_t(car)].out, c.outcome == Outcome::Left) << c.what;
    }
}

TEST(LevelBoardTest, RejectsCarsOffTheGridOrOnTopOfOthers) {
    LevelBoard b = Lot(10, 12, {});
    b.AddCar(Car(true, 5, 2, 2));
    // The first car holds columns 2-3 and rows 2-6; this one would need columns 1-3 and rows 3-4.
    EXPECT_THROW(b.AddCar(Car(false, 3, 1, 3)), BoardError) << "overlaps";
    EXPECT_THROW(b.AddCar(Car(false, 3, 0, 5)), BoardError) << "on a wall";
    // Rows 10 to 12 in a lot whose last row is 11.
    EXPECT_THROW(b.AddCar(Car(true, 3, 8, 10)), BoardError) << "past the edge";
}

// Four cars that block each other in a ring; one of them has to slide aside before anything can leave.
LevelBoard Deadlock() {
    // The shortest way out takes five swipes: the second car slides right to columns 8-10, then
    // the first leaves up, the fourth right, the third down and the second left.
    LevelBoard b = Lot(12, 12, {{5, 11}, {6, 11}, {0, 7}, {0, 8}, {2, 0}, {3, 0}, {11, 3}, {11, 4}});
    b.AddCar(Car(true, 3, 5, 2));   // leaves up, blocked by the next
    b.AddCar(Car(false, 3, 4, 7));  // leaves left, blocked by the next; may slide right
    b.AddCar(Car(true, 3, 2, 6));   // leaves down, blocked by the next
    b.AddCar(Car(false, 3, 1, 3));  // leaves right, blocked by the first
    return b;
}

// A board with its expected answer. The fewest count is read only for solvable boards, and the
// method names the route by which the solver reached its result.
struct KnownBoard {
    const char* name;
    // A plain function pointer: the lambdas below capture nothing, so they convert to it, and each
    // test builds its own board.
    LevelBoard (*make)();
    bool solvable;
    int fewest;
    const char* method;
};

class LevelSolverTest : public testing::TestWithParam<KnownBoard> {};

TEST_P(LevelSolverTest, FindsTheFewestSwipes) {
    const KnownBoard& k = GetParam();
    LevelBoard board = k.make();
    SolveResult r = LevelSolver::Solve(board);
    EXPECT_EQ(r.method, k.method);
    ASSERT_EQ(r.solved, k.solvable);
    if (!k.solvable) return;
    EXPECT_TRUE(r.proven);
    EXPECT_EQ(int(r.moves.size()), k.fewest);
    // A lower bound equal to the number of moves is what makes the result proven: no shorter win
    // can exist.
    EXPECT_EQ(r.lowerBound, k.fewest);
    std::string error;
    EXPECT_TRUE(LevelSolver::Replay(board, r.moves, &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, LevelSolverTest,
    testing::Values(KnownBoard{"OneFreeCar",
                               [] {
                                   LevelBoard b = Lot(8, 8, {{0, 3}, {0, 4}});
                                   b.AddCar(Car(false, 4, 2, 3));
                                   return b;
                               },
                               true, 1, "exits"},
                    KnownBoard{
                        "ChainOfExits",
                        [] {
                            // Each car waits for the one in its way to leave first.
                            LevelBoard b =
                                Lot(12, 12,
                                    {{5, 11}, {6, 11}, {11, 5}, {11, 6}, {11, 8}, {11, 9}, {8, 0}, {9, 0}});
                            // The cars leave in reverse order of adding. The last one drives out
                            // right along rows 5-6, which frees columns 8-9 for the third, then
                            // rows 8-9 for the second and columns 5-6 for the first: four swipes,
                            // one for each car.
                            b.AddCar(Car(true, 4, 5, 2));   // up, after the next
                            b.AddCar(Car(false, 3, 3, 8));  // right, after the next
                            b.AddCar(Car(true, 4, 8, 7));   // down, after the last
                            b.AddCar(Car(false, 3, 7, 5));  // right
                            return b;
                        },
                        true, 4, "exits"},
                    KnownBoard{"DeadlockNeedsOneSlide", Deadlock, true, 5, "search"},
                    KnownBoard{"LaneWithoutOpening",
                               [] {
                                   // The openings are in the bottom wall, but the car moves along
                                   // x in rows 3-4, whose ends are both closed.
                                   LevelBoard b = Lot(8, 8, {{3, 0}, {4, 0}});
                                   b.AddCar(Car(false, 3, 2, 3));
                                   return b;
                               },
                               false, 0, "locked"},
                    KnownBoard{"ParallelCarsBlockEachOther",
                               [] {
                                   // Lanes one row apart: each car's only open side runs through the other.
                                   LevelBoard b = Lot(14, 8, {{13, 3}, {13, 4}, {0, 2}, {0, 3}});
                                   // Both cars use row 3 and so cannot pass. The first needs rows
                                   // 3-4 open, which is so on the right; the second needs rows
                                   // 2-3, open on the left.
                                   b.AddCar(Car(false, 4, 2, 3));  // rows 3-4: only the right side is open
                                   b.AddCar(Car(false, 3, 9, 2));  // rows 2-3: only the left side is open
                                   return b;
                               },
                               false, 0, "locked"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSolverTest, TooBigForTheSearchStillGivesAWinAndItsBounds) {
    SolveOptions tiny;
    // Two states are far too few to finish the search, so the solver must fall back on another way
    // to win and on its bound.
    tiny.maxStates = 2;
    LevelBoard board = Deadlock();
    SolveResult r = LevelSolver::Solve(board, tiny);
    EXPECT_EQ(r.method, "bound");
    ASSERT_TRUE(r.solved);
    // Each of four cars needs one swipe to leave, and since none can leave at once, at least one
    // more is needed. A win in five swipes therefore meets the bound and is proven without a full
    // search.
    EXPECT_EQ(r.lowerBound, 5) << "four cars, and no swipe can take one out at the start";
    EXPECT_EQ(r.moves.size(), 5u);
    EXPECT_TRUE(r.proven);
    EXPECT_TRUE(LevelSolver::Replay(board, r.moves));
}

TEST(LevelSolverTest, ReplaySaysWhichSwipeMovedNothing) {
    std::string error;
    // This car is in columns 1-3 with a closed wall at column 0. Swipes are counted from 1 in the
    // message, cars from 0.
    EXPECT_FALSE(LevelSolver::Replay(Deadlock(), {{3, SwipeDir::Left}}, &error));
    EXPECT_EQ(error, "swipe 1 (car 3 left) moves nothing");
    // This swipe is valid and moves its car, so the replay fails at the end instead, because the
    // lot is not empty.
    EXPECT_FALSE(LevelSolver::Replay(Deadlock(), {{1, SwipeDir::Right}}, &error));
    EXPECT_EQ(error, "4 cars are still in the lot");
}

}  // namespace
