#pragma once
// Draws pedestrian routes into the empty pedestrian layers of a generated map.
#include <cstdint>
#include <string>
#include <vector>

#include "game/level/LevelDataSO.h"
#include "game/level/LevelSolver.h"

class RoutePainter {
public:
    /// Paints up to `count` routes along free straight runs of the lot into the map text's pedestrian layers
    /// (first layers first), never on a cell of `keepOff` (lot cells, z * width + x). Returns how many
    /// routes were drawn.
    static int Paint(std::string& mapText, const std::string& fileName, int count, uint32_t seed,
                     const std::vector<uint8_t>& keepOff = {});
    /// The lot cells (z * width + x) that cars drive over when `moves` are played on `level`: from where each
    /// swiped car stands to where it stops, or out to the lot's edge. A pedestrian walking there would be run
    /// over by the win.
    static std::vector<uint8_t> SweptCells(const LevelDataSO& level, const std::vector<SwipeMove>& moves);
};
