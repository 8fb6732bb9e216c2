#pragma once
// Draws the object's MeshFilter mesh with a material.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace qe {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) : material(std::move(m)) {}

    /// Shared between the renderers that use it (copies of a template keep sharing it).
    std::shared_ptr<Material> material;
    /// Material file to take `material` from when the renderer is created without one.
    std::string materialKey;
    bool castShadows = true;
    bool receiveShadows = true;

    void OnCreate() override;
    /// Plain colour of the material (white without one); setting it gives this renderer a material of its
    /// own.
    Color GetColor() const { return material ? material->color : Color{}; }
    void SetColor(const Color& c);

    /// The mesh of the MeshFilter on this object, or nullptr.
    const MeshData* Mesh() const;
    /// Smallest world-space box around the mesh: min, max (both zero without a mesh).
    std::pair<Vec3, Vec3> WorldBounds() const;
};

/// Adds a MeshFilter with the primitive and a MeshRenderer with a plain colour material.
MeshRenderer* AddPrimitive(Object& object, PrimitiveType type, const Color& color);

}  // namespace qe
