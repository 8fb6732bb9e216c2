/*
 * Plays shipped level files and one hand-made lot through LevelSolver. The first test disturbs a
 * level with a few random legal swipes, solves it, plays the first move of the answer and solves
 * again. The second gives the solver a lot with no way out and checks the text that describes it.
 */
#include "game/level/LevelHint.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"

namespace {

// A random swipe that moves something; false when no car can move at all.
bool RandomSwipe(LevelBoard& board, std::mt19937& random) {
    std::vector<SwipeMove> legal;
    for (int car = 0; car < int(board.Cars().size()); ++car) {
        // Cars that have left stay in Cars(), so an index keeps naming the same car; they are
        // skipped here.
        if (board.Cars()[size_t(car)].out) continue;
        for (SwipeDir dir : {SwipeDir::Up, SwipeDir::Down, SwipeDir::Left, SwipeDir::Right})
            if (board.Probe(car, dir).outcome != LevelBoard::Outcome::Blocked) legal.push_back({car, dir});
    }
    if (legal.empty()) return false;
    SwipeMove m = legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(random)];
    board.Swipe(m.car, m.dir);
    return true;
}

TEST(LevelHint, TheHintedSwipeLeavesTheFewestRemainingSwipesOneShorter) {
    qe::World world;
    qe::AssetLoader loader{world};
    // A fixed seed, so a failing trial can be repeated.
    std::mt19937 random(25);
    for (int level : {2, 9, 40, 120}) {
        std::string path = "levels/lv_" + std::to_string(level) + ".json";
        std::optional<std::string> text = loader.ReadText(path);
        ASSERT_TRUE(text) << path;
        LevelBoard start = LevelBoard::FromLevel(LevelDataSO::FromJson(*text, path));
        for (int trial = 0; trial < 3; ++trial) {
            // Each trial plays on a copy, while the generator runs on.
            LevelBoard board = start;
            for (int i = 0; i < 3 && !board.Won(); ++i) ASSERT_TRUE(RandomSwipe(board, random));
            if (board.Won()) continue;
            SolveResult hint = LevelSolver::Solve(board);
            // Lengths can be compared only between shortest answers, so both solves must be
            // proven. If 6 swipes were needed, 5 must remain; after a single last swipe the rest
            // is empty.
            ASSERT_TRUE(hint.solved && hint.proven) << path << " trial " << trial << ": " << hint.method;
            ASSERT_FALSE(hint.moves.empty());
            board.Swipe(hint.moves[0].car, hint.moves[0].dir);
            SolveResult rest = LevelSolver::Solve(board);
            ASSERT_TRUE(rest.proven) << path;
            EXPECT_EQ(rest.moves.size() + 1, hint.moves.size()) << path << " trial " << trial;
        }
    }
}

TEST(LevelHint, AnUnsolvableLotIsDescribedCarByCar) {
    LevelBoard board(8, 8);
    // Blocks the whole border and leaves cells 1 to 6 free each way, so the car inside has no
    // exit.
    for (int x = 0; x < 8; ++x) board.Block(x, 0), board.Block(x, 7);
    for (int z = 0; z < 8; ++z) board.Block(0, z), board.Block(7, z);
    board.AddCar({true, 3, 3, 2, false});
    SolveResult none = LevelSolver::Solve(board);
    EXPECT_FALSE(none.solved) << "a walled lot keeps its car";
    EXPECT_EQ(LevelHint::Describe(board), "8x8 lot: 0|3@3,2");
}

}  // namespace
