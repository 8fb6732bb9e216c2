#pragma once
// Triangle meshes and the built-in primitives. Every primitive fits the unit cube centred on its origin
// (the plane is 1 x 1 in x-z facing +y); triangles wind clockwise seen from outside.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

enum class PrimitiveType { Box, Plane, Cylinder, Cone, Sphere, Capsule };

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  ///< three per triangle
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};

    size_t TriangleCount() const { return indices.size() / 3; }
    /// Recomputes the bounds from the positions.
    void UpdateBounds();
};

/// The shared mesh of a primitive, built once; `coarse` has half the segments and rows round its curves.
std::shared_ptr<const MeshData> PrimitiveMesh(PrimitiveType type, bool coarse = false);
/// The coarse sibling of a primitive's mesh; any other mesh is given back as it is.
const std::shared_ptr<const MeshData>& CoarseMesh(const std::shared_ptr<const MeshData>& mesh);

/// Which mesh an object shows; drawn by the MeshRenderer on the same object.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(PrimitiveType type) { SetPrimitive(type); }

    std::shared_ptr<const MeshData> mesh;

    /// The primitive shown (Box when the mesh is no primitive).
    PrimitiveType Primitive() const { return primitive_; }
    void SetPrimitive(PrimitiveType type) {
        primitive_ = type;
        mesh = PrimitiveMesh(type);
    }

private:
    PrimitiveType primitive_ = PrimitiveType::Box;
};

}  // namespace qe
