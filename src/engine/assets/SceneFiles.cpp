#include "engine/assets/SceneFiles.h"

#include "engine/core/Log.h"

namespace qe {

std::string SceneKey(std::string_view name) {
    return "Assets/" + std::string(name) + ".json";
}

bool BuildScene(World& world, const AssetLoader& loader, std::string_view name) {
    std::string key = SceneKey(name);
    AssetReadResult r = loader.ReadNow(key);
    auto scene = std::dynamic_pointer_cast<SceneAsset>(r.asset);
    for (const std::string& e : r.errors) Log::Error(e);
    if (!r.errors.empty()) return false;
    if (!scene) {
        Log::Error(Format("{0} is not a scene", key));
        return false;
    }
    // The file read is ours alone, so its objects move into the world and references across roots stay right.
    world.AddRoots(std::move(scene->roots));
    return true;
}

void InstallSceneBuilder(World& world, const AssetLoader& loader) {
    world.SetSceneBuilder(
        [&loader](World& w, const std::string& name) { return BuildScene(w, loader, name); });
}

}  // namespace qe
