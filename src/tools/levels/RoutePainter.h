#pragma once
// Draws pedestrian routes into the empty pedestrian layers of a generated map.
#include <cstdint>
#include <string>

class RoutePainter {
public:
    /// Paints up to `count` routes along free straight runs of the lot into the map text's pedestrian layers
    /// (first layers first). Returns how many routes were drawn.
    static int Paint(std::string& mapText, const std::string& fileName, int count, uint32_t seed);
};
