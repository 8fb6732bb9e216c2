#pragma once
// How a surface looks: a colour, an optional texture tinted by it, and whether it is see-through.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace qe {

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;  ///< multiplied by `color`; none: plain colour
    Vec2 tiling{1, 1};                 ///< texture repeats over the mesh's 0..1 coordinates
    bool transparent = false;          ///< blended with colour alpha, drawn after opaque, far to near
    bool lit = true;                   ///< false: drawn at full colour, no light or shadow
    std::string shader;                ///< a named effect ("grey" for UI drawn greyed out); empty: plain

    static std::shared_ptr<Material> Colored(const Color& c, std::string name = "");
};

inline std::shared_ptr<Material> Material::Colored(const Color& c, std::string name) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = c;
    m->transparent = c.a < 1;
    return m;
}

}  // namespace qe
