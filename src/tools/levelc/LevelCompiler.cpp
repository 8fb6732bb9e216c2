/*
 * Builds a level's data from a tile map, solves it and derives its move and time budgets. Build
 * runs the Builder's passes in a fixed order: Lot finds the walls and cars, a LevelBoard is made
 * from them, Road checks the loop around the lot, Extras adds scenery, and Routes checks
 * pedestrian paths against the board. Compile then lets the solver empty the lot and sets the
 * budgets from its solution. Content that breaks a rule ends the build with a LevelCompileError
 * naming the map.
 */
#include "tools/levelc/LevelCompiler.h"

#include <charconv>

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/levelc/SolutionTimer.h"

namespace {

constexpr int kHorWall = 40, kVerWall = 41, kObstacle = 49;
constexpr int kGateAboveTopRoad = 1;  // gate bases sit one row above the top road

// Cells are one unit wide and positions name their low corner, so cell (3, 7) has its centre at
// (3.5, 7.5).
qe::Vec3 Centre(int x, int z) {
    return {x + 0.5f, 0, z + 0.5f};
}

// Holds the level while the passes fill it. Road and Routes read the inLayout that Lot writes, so
// Lot must run first.
struct Builder {
    const TmxMap& map;
    LevelDataSO d;
    int zTop;  // level z of map row 0

    [[noreturn]] void Fail(const std::string& what) const {
        throw LevelCompileError(map.fileName + ": " + what);
    }

    // Map rows count downwards and level z upwards: with 20 rows, row 0 is z 19 and row 19 is z 0.
    int Z(int row) const { return zTop - row; }

    const TmxLayer& Need(const char* name) const {
        const TmxLayer* l = map.Find(name);
        if (!l) Fail(std::string("no layer \"") + name + "\"");
        return *l;
    }

    // Takes two sweeps, because whether a car or obstacle lies inside is known only once all walls
    // have been seen.
    void Lot() {
        const TmxLayer& cars = Need("cars");
        // Starting from an empty range lets the first wall set all four bounds; maxR still at -1
        // means that there was none.
        int minR = map.height, maxR = -1, minC = map.width, maxC = -1;
        for (int r = 0; r < map.height; ++r)
            for (int c = 0; c < map.width; ++c) {
                int v = map.At(cars, r, c);
                if (v != kHorWall && v != kVerWall) continue;
                minR = std::min(minR, r), maxR = std::max(maxR, r), minC = std::min(minC, c),
                maxC = std::max(maxC, c);
                (v == kHorWall ? d.horWallList : d.verWallList).push_back(Centre(c, Z(r)));
            }
        if (maxR < 0) Fail("the car layer has no lot wall");
        // Order is left x, top z, right x, bottom z, all naming wall cells. The smallest row gives
        // the highest z.
        d.inLayout = {float(minC), float(Z(minR)), float(maxC), float(Z(maxR))};
        // Integer division drops a half: walls at columns 4 and 13 give 8, not 8.5.
        d.centerLayout = {float((minC + maxC) / 2), float((Z(minR) + Z(maxR)) / 2)};
        for (int r = 0; r < map.height; ++r)
            for (int c = 0; c < map.width; ++c) {
                int v = map.At(cars, r, c);
                bool inside = r >= minR && r <= maxR && c >= minC && c <= maxC;
                if ((v == kObstacle || (v >= 33 && v <= 38)) && !inside)
                    Fail("tile " + std::to_string(v) + " at row " + std::to_string(r) + ", column " +
                         std::to_string(c) + " lies outside the lot");
                if (v == kObstacle) d.obstacleOneOneList.push_back(Centre(c, Z(r)));
                if (v >= 33 && v <= 38) AddCar(v, r, c);
            }
        d.allCarNums = d.CountCars();
        // The property is optional and is compared as text, so "07" does not match 7 cars.
        auto step = map.properties.find("step");
        if (step != map.properties.end() && step->second != std::to_string(d.allCarNums))
            Fail("the map's step property says " + step->second + " cars, its car layer holds " +
                 std::to_string(d.allCarNums));
    }

    // Anchor = bottom-left cell of the footprint; the container stands at the footprint's centre.
    void AddCar(int tile, int row, int col) {
        // Tiles run in pairs of equal length, first along z, then along x: 33 and 34 are 3 cells
        // long, 35 and 36 are 4, 37 and 38 are 5.
        int type = tile - 33;
        int length = 3 + type / 2;
        bool alongRows = type % 2 == 0;
        float lowZ = float(Z(row));
        if (alongRows) {
            // Cars are two cells wide, so the centre is one unit from the anchor across and half
            // the length along.
            qe::Vec3 p{col + 1.0f, 0, lowZ + length * 0.5f};
            (length == 3   ? d.carSmallDownList
             : length == 4 ? d.carMidDownList
                           : d.carBigDownList)
                .push_back(p);
        } else {
            // Tile 36 with its anchor at x 10, z 14 is 4 long and stands at (12, 15).
            qe::Vec3 p{col + length * 0.5f, 0, lowZ + 1.0f};
            (length == 3   ? d.carSmallRightList
             : length == 4 ? d.carMidRightList
                           : d.carBigRightList)
                .push_back(p);
        }
    }

    // Finds the loop's four sides, proves them unbroken, then places road pieces, bends and gate
    // poles. Any nonzero tile counts as road.
    void Road() {
        const TmxLayer& road = Need("road");
        // Cells outside the map count as not road, which ends the upward walks below at the map's
        // edge.
        auto isRoad = [&](int x, int z) {
            int r = zTop - z;
            return x >= 0 && x < map.width && r >= 0 && r < map.height && map.At(road, r, x) != 0;
        };
        int left = map.width, right = -1, bottom = zTop + 1;
        for (int r = 0; r < map.height; ++r)
            for (int c = 0; c < map.width; ++c)
                if (map.At(road, r, c) != 0)
                    left = std::min(left, c), right = std::max(right, c), bottom = std::min(bottom, Z(r));
        if (right < 0) Fail("the road layer is empty");
        // The top is measured on the right column, because the left one runs on above the loop to
        // the exit.
        int top = bottom;
        while (isRoad(right, top + 1)) ++top;
        const qe::Vec4& in = d.inLayout;
        // Strict comparisons keep every side of the road off the wall cells themselves.
        if (!(left < in.x && right > in.z && bottom < in.w && top > in.y))
            Fail("the road loop does not run around the lot");
        for (int x = left; x <= right; ++x)
            if (!isRoad(x, bottom)) Fail("the bottom road has a gap at x " + std::to_string(x));
        for (int z = bottom; z <= top; ++z) {
            if (!isRoad(right, z)) Fail("the right road has a gap at z " + std::to_string(z));
            if (!isRoad(left, z)) Fail("the left road has a gap at z " + std::to_string(z));
        }
        // Starts at the lot's left wall, not at the left road: the top road may stop short of the
        // left road.
        for (int x = int(in.x); x <= right; ++x)
            if (!isRoad(x, top)) Fail("the top road has a gap at x " + std::to_string(x));
        d.outLayout = {float(left), float(top), float(right), float(bottom)};
        // Unlike the right side, this one goes on past the top for as long as the map has road.
        for (int z = bottom + 1; isRoad(left, z); ++z) d.horRoadList.push_back(Centre(left, z));
        for (int z = bottom + 1; z < top; ++z) d.horRoadList.push_back(Centre(right, z));
        for (int x = left + 1; x < right; ++x) d.verRoadList.push_back(Centre(x, bottom));
        // Both bottom-left bends stand on the same cell; the second is drawn shifted to widen the gate lane.
        d.LeftDownRoadList = {Centre(left, bottom), Centre(left, bottom)};
        d.RightTopRoad = Centre(right, top);
        d.RightDownRoad = Centre(right, bottom);
        float gateZ = float(top + kGateAboveTopRoad);
        d.LeftPolePos = {left + 0.5f, 0, gateZ};
        d.RightPolePos = {left + 0.5f + 0.65f, 0, gateZ};
        // With the top road at z 20 the gate is at 21 and the left road must reach z 44.
        int exitZ = int(gateZ) + 3 + 20;
        if (!isRoad(left, exitZ))
            Fail("the left road ends before z " + std::to_string(exitZ) + ", where cars leave");
    }

    // Both layers are optional, and tiles with no meaning here are skipped.
    void Extras() {
        if (const TmxLayer* decor = map.Find("decor")) {
            for (int r = 0; r < map.height; ++r)
                for (int c = 0; c < map.width; ++c) {
                    int v = map.At(*decor, r, c);
                    if (v == LevelCompiler::kHouseHor) d.HorHourseList.push_back(Centre(c, Z(r)));
                    if (v == LevelCompiler::kHouseVer) d.VerHourseList.push_back(Centre(c, Z(r)));
                    if (v == LevelCompiler::kSnowman) d.IceManList.push_back(Centre(c, Z(r)));
                    if (v == LevelCompiler::kTree) d.TreeList.push_back(Centre(c, Z(r)));
                }
        }
        if (const TmxLayer* spaces = map.Find("spaces")) {
            for (int r = 0; r < map.height; ++r)
                for (int c = 0; c < map.width; ++c) {
                    int v = map.At(*spaces, r, c);
                    // Spaces are stored by the cell's low corner, without the half-cell offset the
                    // scenery gets.
                    if (v == LevelCompiler::kSpaceUp) d.carSpaceUpList.push_back({float(c), 0, float(Z(r))});
                    if (v == LevelCompiler::kSpaceDown)
                        d.carSpaceDownList.push_back({float(c), 0, float(Z(r))});
                }
        }
    }

    // Reads each "people" layer as one route, its points ordered by tile number. Empty layers are
    // ignored.
    void Routes(const LevelBoard& board) {
        int x0 = int(d.inLayout.x), z0 = int(d.inLayout.w);
        // Takes level coordinates and shifts them to the board's, whose origin is the lot's
        // bottom-left wall cell. The outermost ring is excluded, as are blocked cells and those
        // under a car.
        auto free = [&](int x, int z) {
            int bx = x - x0, bz = z - z0;
            return bx > 0 && bz > 0 && bx < board.Width() - 1 && bz < board.Height() - 1 &&
                   !board.IsBlocked(bx, bz) && board.CarAt(bx, bz) < 0;
        };
        for (const auto& layer : map.layers) {
            if (layer.name != "people") continue;
            std::string where = "pedestrian layer " + layer.id;
            // The map sorts by point index, so the order in which the sweep meets the tiles does
            // not matter.
            std::map<int, std::pair<int, int>> points;
            for (int r = 0; r < map.height; ++r)
                for (int c = 0; c < map.width; ++c) {
                    int v = map.At(layer, r, c);
                    if (v == 0) continue;
                    if (v < LevelCompiler::kRouteFirst || v > LevelCompiler::kRouteLast)
                        Fail(where + " holds tile " + std::to_string(v) + ", which is not a route point");
                    // emplace refuses an index already present, which is how a repeated point
                    // shows up.
                    if (!points.emplace(v - LevelCompiler::kRouteFirst, std::pair{c, Z(r)}).second)
                        Fail(where + " has point " + std::to_string(v - LevelCompiler::kRouteFirst + 1) +
                             " twice");
                }
            if (points.empty()) continue;
            if (points.size() < 2) Fail(where + " has a route of one point; a pedestrian needs two");
            std::vector<qe::Vec3> route;
            std::pair<int, int> prev{};
            for (auto [index, cell] : points) {
                // Indices have to run 0, 1, 2 without a hole; with points 1, 2 and 4 drawn, the
                // third pass holds index 3 while the route has 2, and point 3 is reported.
                if (index != int(route.size()))
                    Fail(where + " has no point " + std::to_string(route.size() + 1));
                auto [x, z] = cell;
                if (!free(x, z))
                    Fail(where + ": point " + std::to_string(index + 1) +
                         " is not on a free cell of the lot");
                if (!route.empty()) {
                    if (x != prev.first && z != prev.second)
                        Fail(where + ": points " + std::to_string(index) + " and " +
                             std::to_string(index + 1) + " are not in one row or column");
                    // Each step is -1, 0 or 1, and the row-or-column check leaves just one of them
                    // nonzero, so the walk is sure to reach the point.
                    int dx = (x > prev.first) - (x < prev.first), dz = (z > prev.second) - (z < prev.second);
                    for (int cx = prev.first, cz = prev.second; cx != x || cz != z; cx += dx, cz += dz)
                        if (!free(cx, cz))
                            Fail(where + ": the way to point " + std::to_string(index + 1) + " is not free");
                }
                route.push_back(Centre(x, z));
                prev = cell;
            }
            d.humanList.push_back(std::move(route));
        }
    }
};

}  // namespace

// Throws LevelCompileError for any broken rule, but does not ask whether the lot can be solved.
LevelDataSO LevelCompiler::Build(const TmxMap& map, int level) {
    Builder b{map, {}, map.height - 1};
    b.d.level = level;
    b.d.scale = {1, 1};
    b.Lot();
    // A placeholder, since the board is filled inside the try block and still needed by Routes
    // after it.
    LevelBoard board(1, 1);
    try {
        board = LevelBoard::FromLevel(b.d);
    } catch (const BoardError& e) {
        // Board errors are rethrown as compile errors so that they carry the map's name.
        b.Fail(e.what());
    }
    b.Road();
    b.Extras();
    b.Routes(board);
    return b.d;
}

void LevelCompiler::SetBudgets(LevelDataSO& data, const SolveResult& solution, const CompileOptions& options,
                               double playSeconds) {
    // At least one spare move is granted, even when the slack option is 0 or negative.
    data.walk = int(solution.moves.size()) + std::max(1, options.walkSlack);
    int seconds = int(std::ceil(playSeconds * options.timeFactor)) + options.timeExtra;
    // Rounds up to a multiple of 5. With 40.2 seconds of play, factor 1.5 and 10 extra, 60.3
    // becomes 61, then 71, and the level gets 75.
    data.time = (seconds + 4) / 5 * 5;
}

CompileResult LevelCompiler::Compile(const TmxMap& map, const CompileOptions& options) {
    CompileResult r;
    r.data = Build(map, options.level);
    // Build has already made a board from the same data, so a BoardError is not expected here.
    LevelBoard board = LevelBoard::FromLevel(r.data);
    r.solution = LevelSolver::Solve(board, options.solve);
    if (!r.solution.solved) {
        // The "bound" method means that the search gave up, which proves nothing about the lot, so
        // the message says so.
        throw LevelCompileError(map.fileName + ": the lot cannot be emptied" +
                                (r.solution.method == "bound" ? " within the solver's limits" : ""));
    }
    r.playSeconds = SolutionTimer::PlaySeconds(r.data, r.solution.moves);
    SetBudgets(r.data, r.solution, options, r.playSeconds);
    return r;
}

// Takes the first run of digits after the last slash: "pack3/level12_b7.tmx" gives 12. Returns 0
// when the name has none, and digits in folder names do not count.
int LevelCompiler::LevelOfFileName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    size_t a = name.find_first_of("0123456789");
    if (a == std::string::npos) return 0;
    size_t b = name.find_first_not_of("0123456789", a);
    std::string digits = name.substr(a, b == std::string::npos ? std::string::npos : b - a);
    int level = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The text holds only digits, so what fails here is a number too large for int.
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        throw LevelCompileError(path + ": the number " + digits +
                                " in the file name is too large for a level; "
                                "give --level N");
    return level;
}
