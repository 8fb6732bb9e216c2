#pragma once
// What the loader hands out. Every asset is immutable once loaded and shared by all who hold it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qe {

struct Asset {
    virtual ~Asset() = default;
    std::string key;  ///< the "Assets/..." key it was loaded by
};

/// Any file that is no template, scene, material or sprite: its bytes as they are.
struct TextAsset : Asset {
    std::string text;
};

/// An object tree to instantiate with World::Instantiate; detached, so it never gets callbacks.
struct TemplateAsset : Asset {
    std::unique_ptr<Object> root;
};

/// The root objects of a scene file, detached, in file order.
struct SceneAsset : Asset {
    std::vector<std::unique_ptr<Object>> roots;
};

/// How a surface looks, as plain data; the renderers turn it into their own material.
struct MaterialAsset : Asset {
    Color color{1, 1, 1, 1};
    std::string texture;  ///< an image key, tinted by `color`; empty: plain colour
    Vec2 tiling{1, 1};
    bool transparent = false;
    bool lit = true;
    std::string shader;  ///< a named effect ("grey"); empty: the plain one
};

/// A piece of an image for the UI, as plain data. An image key loaded on its own is a whole-image sprite.
struct SpriteAsset : Asset {
    std::string texture;  ///< the image key
    Vec4 rect{0, 0, 0,
              0};  ///< x, y, width, height in pixels from the bottom-left; zero size: the whole image
    Vec2 pivot{0.5f, 0.5f};   ///< 0..1 inside the rect
    Vec4 border{0, 0, 0, 0};  ///< left, bottom, right, top in pixels, for nine-slicing
    float pixelsPerUnit = 100;
};

}  // namespace qe
