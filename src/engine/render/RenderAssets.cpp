/*
 * Turns asset keys into textures, materials and sprite images through the asset loader. Materials
 * and sprites both fetch their images through the texture path here, so one file gives one shared
 * texture. The caches hold only weak pointers: callers own the results, and anything nobody holds
 * is read again on the next request. The caches and failure sets are plain statics without a lock,
 * so calls must not overlap across threads.
 */
#include "engine/render/RenderAssets.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"

namespace qe {

namespace {

// A loader for reading files now: the running one, else one over the shipped assets.
const AssetLoader& Loader() {
    if (AssetLoader* l = AssetLoader::Current()) return *l;
    static const AssetLoader fallback;
    return fallback;
}

// True only the first time a key arrives. Materials and sprites share the set, so a key that fails
// as both is logged once.
bool FirstFailure(const std::string& key) {
    static std::unordered_set<std::string> failed;
    return failed.insert(key).second;
}

template <class T>
std::shared_ptr<T> Shared(std::unordered_map<std::string, std::weak_ptr<T>>& cache, const std::string& key,
                          const std::function<std::shared_ptr<T>()>& make) {
    // A new key and an expired entry both lock to null and run `make`. A null result is stored the
    // same way, so a failure is not remembered here.
    if (auto held = cache[key].lock()) return held;
    auto made = make();
    cache[key] = made;
    return made;
}

}  // namespace

std::shared_ptr<Texture> LoadTextureByKey(const std::string& key) {
    static std::unordered_map<std::string, std::weak_ptr<Texture>> cache;
    static std::unordered_set<std::string> unreadable;
    std::string path = Loader().PathOf(key);
    if (path.empty()) path = key;
    // Remembers failures by path, so an unreadable file is opened and logged once and stays null
    // until the program ends.
    if (unreadable.contains(path)) return nullptr;
    return Shared<Texture>(cache, path, [&]() -> std::shared_ptr<Texture> {
        auto t = Texture::Load(path);
        if (!t) unreadable.insert(path);
        return t;
    });
}

std::shared_ptr<Material> MaterialFrom(const MaterialAsset& asset) {
    auto m = std::make_shared<Material>();
    m->name = asset.key;
    m->color = asset.color;
    if (!asset.texture.empty()) m->texture = LoadTextureByKey(asset.texture);
    m->tiling = asset.tiling;
    m->transparent = asset.transparent;
    m->lit = asset.lit;
    m->shader = asset.shader;
    return m;
}

std::shared_ptr<Material> LoadMaterialByKey(const std::string& key) {
    static std::unordered_map<std::string, std::weak_ptr<Material>> cache;
    // Cached by file, so two asset roots (tests) never share a material by key.
    return Shared<Material>(cache, Loader().PathOf(key), [&]() -> std::shared_ptr<Material> {
        std::string error;
        auto asset = std::dynamic_pointer_cast<const MaterialAsset>(Loader().LoadNow(key, &error));
        if (!asset) {
            if (FirstFailure(key)) Log::Error(error.empty() ? Format("{0}: not a material", key) : error);
            return nullptr;
        }
        return MaterialFrom(*asset);
    });
}

SpriteImage LoadSpriteByKey(const std::string& key) {
    SpriteImage s;
    std::string error;
    auto asset = std::dynamic_pointer_cast<const SpriteAsset>(Loader().LoadNow(key, &error));
    if (!asset) {
        if (FirstFailure(key)) Log::Error(error.empty() ? Format("{0}: not a sprite", key) : error);
        return s;
    }
    s.texture = LoadTextureByKey(asset->texture);
    if (!s.texture) return s;
    Vec2 size(float(s.texture->width), float(s.texture->height));
    // A 64x32 rect at (128, 0) in a 256x128 image gives uv (0.5, 0, 0.25, 0.25). Without a
    // positive width and height the whole image stays selected.
    if (asset->rect.z > 0 && asset->rect.w > 0)
        s.uv = {asset->rect.x / size.x, asset->rect.y / size.y, asset->rect.z / size.x,
                asset->rect.w / size.y};
    // Sprite pixels become canvas units at 100 pixels per unit, the canvas's own reference.
    float k = asset->pixelsPerUnit > 0 ? 100.0f / asset->pixelsPerUnit : 1.0f;
    // At 50 pixels per unit k is 2, so an 8-pixel border becomes 16 canvas units.
    s.border = asset->border * k;
    s.borderPixels = asset->border;
    return s;
}

}  // namespace qe
