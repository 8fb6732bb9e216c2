#pragma once
// Turns a generated (or hand-made) map into a level file: lot, cars, road loop, gates, routes and budgets.
#include <stdexcept>
#include <string>

#include "game/level/LevelDataSO.h"
#include "game/level/LevelSolver.h"
#include "tools/levelc/TmxMap.h"

struct LevelCompileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CompileOptions {
    int level = 0;            ///< written as `level`
    int walkSlack = 5;        ///< swipes granted above the fewest
    double timeFactor = 1.5;  ///< the time budget is the play time times this, plus timeExtra
    int timeExtra = 20;       ///< seconds
    SolveOptions solve;
};

struct CompileResult {
    LevelDataSO data;
    SolveResult solution;
    double playSeconds = 0;  ///< time the winning sequence takes, road queueing included
};

class LevelCompiler {
public:
    // Tile numbers of the map layers besides the car layer's.
    static constexpr int kSpaceUp = 51;
    static constexpr int kSpaceDown = 52;
    static constexpr int kHouseHor = 53;
    static constexpr int kHouseVer = 54;
    static constexpr int kSnowman = 55;
    static constexpr int kTree = 56;
    static constexpr int kRouteFirst = 65;  ///< first point of a route; the next point is 66, and so on
    static constexpr int kRouteLast = 80;

    /// The level without budgets (`time` and `walk` 0). Throws LevelCompileError naming the map and the
    /// fault.
    static LevelDataSO Build(const TmxMap& map, int level);
    /// The first number in the name of `path` (after its last '/'), the level a map is by default; 0 when
    /// it has none. Throws LevelCompileError when that number is beyond int.
    static int LevelOfFileName(const std::string& path);
    /// Build, solve and set the budgets; throws LevelCompileError when the lot cannot be emptied.
    static CompileResult Compile(const TmxMap& map, const CompileOptions& options);
    /// Budgets from a solved level.
    static void SetBudgets(LevelDataSO& data, const SolveResult& solution, const CompileOptions& options,
                           double playSeconds);
};
