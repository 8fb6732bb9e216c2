#pragma once
// How far every car paint stands out from what it stands on and beside: each terrain's lot and road, and
// every part of the walls. The paints are those the game loads for each car skin and the colour-blind
// palette; the surfaces come from the same templates the level builds. Figures are WCAG contrast ratios of
// relative luminance, 1 to 21; 3 is WCAG's floor for graphics a player must make out.
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Math.h"

class ContrastCheck {
public:
    static constexpr double kFloor = 3.0;

    struct Swatch {
        std::string name;  ///< "Car3_4", "City lot", "HorWall/Cap"
        qe::Color color;
    };
    struct Table {
        std::vector<Swatch> paints;
        std::vector<Swatch> grounds;
        std::vector<std::vector<double>> ratio;  ///< [paint][ground]
        std::vector<std::string> errors;         ///< what could not be read
    };

    /// WCAG relative luminance of an sRGB colour (alpha ignored).
    static double Luminance(const qe::Color& c);
    /// (lighter + 0.05) / (darker + 0.05).
    static double Ratio(const qe::Color& a, const qe::Color& b);

    /// Reads the catalogues, materials and templates under `loader`'s root.
    static Table Measure(qe::AssetLoader& loader);
    /// Pairs of `table` below `floor`, one line each.
    static std::vector<std::string> Below(const Table& table, double floor = kFloor);
};
