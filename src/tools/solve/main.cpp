// quillon-solve: the fewest swipes that empty a level's lot, and the winning sequence.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/level/LevelSolution.h"

// Exit status is 0 for a win found or --help, 2 when no level is named, and 1 for an unsolved
// level or a failure caught below.
int main(int argc, char** argv) {
    std::string input, output;
    SolveOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--maxStates" && i + 1 < argc)
            options.maxStates = std::stoul(argv[++i]);
        else if (arg == "--out" && i + 1 < argc)
            output = argv[++i];
        else if (arg == "--help" || arg == "-h") {
            std::puts("usage: quillon-solve LEVEL.json [--maxStates N] [--out SOLUTION.json]");
            // Any other word is taken as the level file; the last one counts.
            return 0;
        } else
            input = arg;
    }
    if (input.empty()) {
        std::fprintf(stderr, "usage: quillon-solve LEVEL.json [--maxStates N] [--out SOLUTION.json]\n");
        return 2;
    }
    try {
        std::ifstream in(input, std::ios::binary);
        if (!in) throw std::runtime_error(input + ": cannot be read");
        std::ostringstream text;
        text << in.rdbuf();
        LevelDataSO level = LevelDataSO::FromJson(text.str(), input);
        // Only a placeholder, so that the board is declared outside the inner try and still exists
        // for the solver.
        LevelBoard board(1, 1);
        try {
            board = LevelBoard::FromLevel(level);
        } catch (const BoardError& e) {
            // Rethrown to put the file's name in front; the outer handler prints it.
            throw std::runtime_error(input + ": " + e.what());
        }
        SolveResult r = LevelSolver::Solve(board, options);
        // The two messages differ in strength: method "bound" means the search stopped at its
        // limits, so a win may still exist.
        if (!r.solved) {
            std::printf("%s: %s\n", input.c_str(),
                        r.method == "bound" ? "no win found within the limits" : "cannot be won");
            return 1;
        }
        // When the result is not proven fewest, the lower bound shows how much shorter a solution
        // could be: 14 swipes with a bound of 12 leaves room for two fewer. The rate is printed as
        // 0 when no time was measured.
        std::printf(
            "%s: %d cars, %zu swipes (%s), at least %d; %s; %zu states searched in %.3f s (%.0f states/s)\n",
            input.c_str(), level.allCarNums, r.moves.size(), r.proven ? "fewest" : "not proven fewest",
            r.lowerBound, r.method.c_str(), r.states, r.seconds, r.seconds > 0 ? r.states / r.seconds : 0.0);
        for (const SwipeMove& m : r.moves) std::printf("  car %d %s\n", m.car, SwipeDirName(m.dir));
        if (!output.empty()) {
            LevelSolution s{level.level, r.proven, r.lowerBound, r.moves};
            std::ofstream out(output, std::ios::binary | std::ios::trunc);
            // Saved as a collection with a single entry, keyed by the level's own number rather
            // than the file name.
            out << LevelSolution::SaveAll({{level.level, s}});
            if (!out) throw std::runtime_error(output + ": cannot be written");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillon-solve: %s\n", e.what());
        return 1;
    }
    return 0;
}
