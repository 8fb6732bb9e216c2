/*
 * Manages a renderer's material and works out its mesh and world bounds on demand from the
 * object's MeshFilter and transform, so changing either needs no update here.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/RenderAssets.h"

namespace qe {

void MeshRenderer::OnCreate() {
    if (!material && !materialKey.empty()) material = LoadMaterialByKey(materialKey);
}

void MeshRenderer::SetColor(const Color& c) {
    // Copied so that other renderers sharing the material keep their colour.
    auto own = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    own->color = c;
    // Never switched off here: alpha 0.5 and then 1 still leaves the copy transparent.
    own->transparent = own->transparent || c.a < 1;
    material = std::move(own);
}

const MeshData* MeshRenderer::Mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->mesh.get() : nullptr;
}

std::pair<Vec3, Vec3> MeshRenderer::WorldBounds() const {
    const MeshData* m = Mesh();
    if (!m) return {Vec3(0), Vec3(0)};
    Mat4 toWorld = transform().LocalToWorld();
    Vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose max or min per axis: i = 5 takes max x, min y, max z. A turned mesh
        // can get a looser box than its vertices need.
        Vec3 corner{i & 1 ? m->boundsMax.x : m->boundsMin.x, i & 2 ? m->boundsMax.y : m->boundsMin.y,
                    i & 4 ? m->boundsMax.z : m->boundsMin.z};
        Vec3 w = Vec3(toWorld * Vec4(corner, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {lo, hi};
}

MeshRenderer* AddPrimitive(Object& object, PrimitiveType type, const Color& color) {
    object.AddComponent<MeshFilter>(type);
    return object.AddComponent<MeshRenderer>(Material::Colored(color));
}

}  // namespace qe
