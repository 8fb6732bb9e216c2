#pragma once
// Scenes built from their data files: scene "Quillon/Scenes/MainScene" is the key
// "Assets/Quillon/Scenes/MainScene.json", the file assets/Quillon/Scenes/MainScene.json.
#include <string>
#include <string_view>

#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"

namespace qe {

/// The asset key of scene `name`.
std::string SceneKey(std::string_view name);
/// Builds scene `name` into `world` now. Its root objects join in file order, and all of them are in the
/// world before the first one is activated. False (errors logged) when the file is missing or has errors.
bool BuildScene(World& world, const AssetLoader& loader, std::string_view name);
/// Makes World::LoadScene build scenes from their files; the loader must outlive the world's use of it.
void InstallSceneBuilder(World& world, const AssetLoader& loader);

}  // namespace qe
