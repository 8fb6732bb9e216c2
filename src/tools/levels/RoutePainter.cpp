/*
 * Turns the map text into a level board, finds straight stretches of free lot cells on it, and
 * writes a numbered route into the text of one "people" layer after another. Painting edits the
 * caller's string in place, so everything outside the replaced layer data keeps its bytes. The
 * companion replay of a move list yields a cell mask in the same z * width + x order, ready to be
 * passed as the cells to avoid.
 */
#include "tools/levels/RoutePainter.h"

#include <algorithm>
#include <random>
#include <vector>

#include "game/level/LevelBoard.h"
#include "tools/levelc/LevelCompiler.h"
#include "tools/levelc/TmxMap.h"

namespace {

// Both ends are inclusive: a route has 2 to 5 cells, fewer than 5 when its run is shorter.
constexpr int kMinRoute = 2, kMaxRoute = 5;

struct Run {
    int x, z, dx, dz, length;  // level cells
};

// A comma follows each cell but the last, and a line break follows the comma after each full row
// of `width` cells.
std::string Csv(const std::vector<int>& cells, int width) {
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) {
        s += std::to_string(cells[i]);
        if (i + 1 < cells.size()) s += (i + 1) % size_t(width) == 0 ? ",\r\n" : ",";
    }
    return s;
}

}  // namespace

std::vector<uint8_t> RoutePainter::SweptCells(const LevelDataSO& level, const std::vector<SwipeMove>& moves) {
    LevelBoard board = LevelBoard::FromLevel(level);
    std::vector<uint8_t> swept(size_t(board.Width() * board.Height()), 0);
    for (const SwipeMove& m : moves) {
        if (m.car < 0 || m.car >= int(board.Cars().size())) continue;
        // Copied before the swipe, because the sweep has to start from where the car stood.
        BoardCar c = board.Cars()[size_t(m.car)];
        LevelBoard::SwipeResult r = board.Swipe(m.car, m.dir);
        if (r.outcome == LevelBoard::Outcome::Blocked) continue;
        int w = c.vertical ? 2 : c.length, h = c.vertical ? c.length : 2;
        int step = (m.dir == SwipeDir::Up || m.dir == SwipeDir::Right) ? 1 : -1;
        // A car that leaves is followed for the longer side of the board, enough to carry it past
        // the edge; the bounds test below drops the cells outside.
        int travel =
            r.outcome == LevelBoard::Outcome::Left ? std::max(board.Width(), board.Height()) : r.cells;
        // Step 0 marks the starting cells too. A vertical car of length 3 at z = 4 that moves up 2
        // cells marks z = 4 to 8.
        for (int k = 0; k <= travel; ++k) {
            int ox = c.vertical ? c.x : c.x + step * k, oz = c.vertical ? c.z + step * k : c.z;
            for (int z = oz; z < oz + h; ++z)
                for (int x = ox; x < ox + w; ++x)
                    if (x >= 0 && z >= 0 && x < board.Width() && z < board.Height())
                        swept[size_t(z * board.Width() + x)] = 1;
        }
    }
    return swept;
}

int RoutePainter::Paint(std::string& mapText, const std::string& fileName, int count, uint32_t seed,
                        const std::vector<uint8_t>& keepOff) {
    TmxMap map = TmxMap::Parse(mapText, fileName);
    LevelDataSO level = LevelCompiler::Build(map, 0);
    LevelBoard board = LevelBoard::FromLevel(level);
    int x0 = int(level.inLayout.x), z0 = int(level.inLayout.w), zTop = map.height - 1;
    std::vector<uint8_t> used(size_t(board.Width() * board.Height()), 0);
    // The border test comes first, so the lookups behind it get only inner cells and callers may
    // probe one step outside. An empty `keepOff` bars nothing.
    auto free = [&](int bx, int bz) {
        return bx > 0 && bz > 0 && bx < board.Width() - 1 && bz < board.Height() - 1 &&
               !board.IsBlocked(bx, bz) && board.CarAt(bx, bz) < 0 &&
               !used[size_t(bz * board.Width() + bx)] &&
               (keepOff.empty() || !keepOff[size_t(bz * board.Width() + bx)]);
    };
    std::mt19937 rng(seed);
    int painted = 0;
    size_t search = 0;
    for (const TmxLayer& layer : map.layers) {
        if (painted == count) break;
        if (layer.name != "people") continue;
        std::vector<Run> runs;
        // The runs are collected anew for each layer, since the route drawn before has used up
        // cells. One cell can start both a horizontal and a vertical run.
        for (int bz = 1; bz < board.Height() - 1; ++bz)
            for (int bx = 1; bx < board.Width() - 1; ++bx)
                for (auto [dx, dz] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    if (!free(bx, bz) || free(bx - dx, bz - dz))
                        continue;  // runs start at their first free cell
                    int n = 0;
                    while (free(bx + n * dx, bz + n * dz)) ++n;
                    if (n >= kMinRoute) runs.push_back({bx, bz, dx, dz, n});
                }
        if (runs.empty()) break;
        Run run = runs[rng() % runs.size()];
        // The draw gives 2 to 5, cut to the run. A run of 7 with length 4 leaves offsets 0 to 3.
        int length = std::min(run.length, kMinRoute + int(rng() % uint32_t(kMaxRoute - kMinRoute + 1)));
        int offset = int(rng() % uint32_t(run.length - length + 1));
        std::vector<int> cells(layer.cells.size(), 0);
        for (int k = 0; k < length; ++k) {
            int bx = run.x + (offset + k) * run.dx, bz = run.z + (offset + k) * run.dz;
            used[size_t(bz * board.Width() + bx)] = 1;
            // Board z grows upwards while map rows grow downwards: with height 90 and z0 = 17, bz
            // = 1 lands in row 71.
            int row = zTop - (bz + z0), col = bx + x0;
            cells[size_t(row * map.width + col)] = LevelCompiler::kRouteFirst + k;
        }
        // Swap this layer's data for the drawn one; layer ids are unique in a generated map.
        std::string head = "<layer id=\"" + layer.id + "\" name=\"people\"";
        size_t at = mapText.find(head, search);
        size_t open = at == std::string::npos ? at : mapText.find("<data encoding=\"csv\">", at);
        size_t close = open == std::string::npos ? open : mapText.find("</data>", open);
        if (close == std::string::npos) break;
        open += std::string("<data encoding=\"csv\">").size();
        std::string data = "\r\n" + Csv(cells, map.width) + "\r\n";
        mapText.replace(open, close - open, data);
        // Searching resumes behind the new data, whose length may differ from the old, so the
        // layers must stand in the text in the order of map.layers.
        search = open + data.size();
        ++painted;
    }
    return painted;
}
