#pragma once
// Reads every template, scene, material and sprite under a loader's root and gathers every error.
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"

namespace qe {

struct AssetCheckReport {
    int checked = 0;  ///< files read as templates, scenes, materials or sprites
    std::vector<std::string> errors;
};

/// Also reports JSON files that do not parse and asset keys in fields that name no file.
AssetCheckReport CheckAssets(const AssetLoader& loader);

}  // namespace qe
