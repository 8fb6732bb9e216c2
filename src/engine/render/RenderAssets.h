#pragma once
// Images, materials and sprites named by "Assets/..." keys, read through the running asset loader and shared
// by everyone who asks for the same key while anyone still holds it.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace qe {

struct MaterialAsset;

/// A sprite as the UI draws it: the image, the part of it in 0..1 (from the bottom-left) and its border.
struct SpriteImage {
    std::shared_ptr<Texture> texture;
    Vec4 uv{0, 0, 1, 1};            ///< x, y, width, height
    Vec4 border{0, 0, 0, 0};        ///< left, bottom, right, top in canvas units (nine-slicing)
    Vec4 borderPixels{0, 0, 0, 0};  ///< the same in the image's pixels
};

/// The image file of `key`; null, logged once per key, when it cannot be read.
std::shared_ptr<Texture> LoadTextureByKey(const std::string& key);
/// The material file of `key`; null, logged once per key, when it is missing or no material.
std::shared_ptr<Material> LoadMaterialByKey(const std::string& key);
/// A renderer's material made from material data (its texture loaded by key).
std::shared_ptr<Material> MaterialFrom(const MaterialAsset& asset);
/// A sprite file or a plain image key; the texture is null when neither can be read.
SpriteImage LoadSpriteByKey(const std::string& key);

}  // namespace qe
