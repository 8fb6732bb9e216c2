/*
 * Builds the primitive shapes in code and shares each as an immutable mesh. PrimitiveMesh picks a
 * cache slot and on first use runs Build, whose shape functions add vertices to a Builder; round
 * sides come from Lathe, which turns a profile about y, and flat ends from Disc. Faces that meet
 * at a sharp edge get separate vertices, because a vertex has just one normal. CoarseMesh maps a
 * fine primitive to its coarse sibling by address.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace qe {

void MeshData::UpdateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it.
    boundsMin = boundsMax = positions[0];
    for (const Vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Round enough at phone size; every triangle costs on a software rasteriser.
struct Detail {
    int segments = 16;
    int rows = 12;
};
constexpr Detail kFine{16, 12};
constexpr Detail kCoarse{8, 6};

struct Builder {
    MeshData m;
    int segments = kFine.segments;  // round the y axis

    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(glm::normalize(n));
        m.uvs.push_back(uv);
        return uint32_t(m.positions.size() - 1);
    }
    // Orders each triangle so it winds clockwise seen from the side its normals face.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // For Plane's first triangle the cross product is (0, -1, 0) and the normals sum to (0, 3,
        // 0); the negative dot product swaps b and c. Callers may therefore pass corners in either
        // order, provided the normals face outward.
        Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, n) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // The corners must go round the outline, since the quad is split along a-c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat disc at height y facing `up` (+1) or down (-1).
    void Disc(float radius, float y, float up) {
        uint32_t centre = Vertex({0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
        uint32_t first = uint32_t(m.positions.size());
        // The last rim vertex repeats the first, so first + i + 1 needs no wrap-around.
        for (int i = 0; i <= segments; ++i) {
            float a = kTau * i / segments;
            Vec3 p{std::sin(a) * radius, y, std::cos(a) * radius};
            Vertex(p, {0, up, 0}, {0.5f + p.x, 0.5f + p.z});
        }
        for (int i = 0; i < segments; ++i) Triangle(centre, first + i, first + i + 1);
    }
    // Revolves a profile of (radius, height) points with their outward (radial, vertical) normals about y.
    void Lathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals) {
        uint32_t first = uint32_t(m.positions.size());
        size_t rows = profile.size();
        for (size_t r = 0; r < rows; ++r) {
            // The seam column is stored twice, with u = 0 and u = 1; sharing it would squeeze the
            // whole texture backwards into the last segment.
            for (int i = 0; i <= segments; ++i) {
                float a = kTau * i / segments;
                Vec3 dir{std::sin(a), 0, std::cos(a)};
                Vec3 p = dir * profile[r].x + Vec3(0, profile[r].y, 0);
                Vec3 n = dir * normals[r].x + Vec3(0, normals[r].y, 0);
                Vertex(p, n, {float(i) / segments, float(r) / float(rows - 1)});
            }
        }
        uint32_t stride = segments + 1;
        for (size_t r = 0; r + 1 < rows; ++r)
            for (int i = 0; i < segments; ++i) {
                uint32_t a = first + uint32_t(r) * stride + i;
                // A row of radius 0 is a single point, where a quad would contain a triangle
                // without area. The exact comparison relies on profiles storing a true 0 at their
                // poles.
                if (profile[r].x == 0)
                    Triangle(a, a + stride, a + stride + 1);
                else if (profile[r + 1].x == 0)
                    Triangle(a, a + 1, a + stride);
                else
                    Quad(a, a + 1, a + stride + 1, a + stride);
            }
    }
};

MeshData Box(Detail detail) {
    Builder b;
    b.segments = detail.segments;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0);
            n[axis] = s;
            Vec3 u(0), v(0);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            std::array<uint32_t, 4> idx;
            for (int k = 0; k < 4; ++k) {
                // k = 0..3 visits (-,-), (+,-), (+,+), (-,+), the order round the outline that
                // Quad needs.
                float du = (k == 1 || k == 2) ? 0.5f : -0.5f, dv = k >= 2 ? 0.5f : -0.5f;
                idx[k] = b.Vertex(n * 0.5f + u * du + v * dv, n, {du + 0.5f, dv + 0.5f});
            }
            b.Quad(idx[0], idx[1], idx[2], idx[3]);
        }
    // Moved explicitly because a plain return does not move a member of a local; the vectors would
    // be copied.
    return std::move(b.m);
}

MeshData Plane(Detail detail) {
    Builder b;
    b.segments = detail.segments;
    uint32_t a = b.Vertex({-0.5f, 0, -0.5f}, kUp, {0, 0});
    uint32_t c = b.Vertex({0.5f, 0, -0.5f}, kUp, {1, 0});
    uint32_t d = b.Vertex({0.5f, 0, 0.5f}, kUp, {1, 1});
    uint32_t e = b.Vertex({-0.5f, 0, 0.5f}, kUp, {0, 1});
    b.Quad(a, c, d, e);
    return std::move(b.m);
}

MeshData Cylinder(Detail detail) {
    Builder b;
    b.segments = detail.segments;
    b.Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}});
    b.Disc(0.5f, 0.5f, 1);
    b.Disc(0.5f, -0.5f, -1);
    return std::move(b.m);
}

MeshData Cone(Detail detail) {
    Builder b;
    b.segments = detail.segments;
    // Perpendicular to the slant (-0.5, 1): -0.5 + 0.5 = 0.
    Vec2 n = glm::normalize(Vec2(1, 0.5f));  // slant of radius 0.5 over height 1
    b.Lathe({{0.5f, -0.5f}, {0, 0.5f}}, {n, n});
    b.Disc(0.5f, -0.5f, -1);
    return std::move(b.m);
}

// Rows of a sphere of `radius`, upper half lifted by `lift` and lower half lowered by it.
void RoundProfile(float radius, float lift, int rowCount, std::vector<Vec2>& profile,
                  std::vector<Vec2>& normals) {
    for (int r = 0; r <= rowCount; ++r) {
        float a = std::numbers::pi_v<float> * (float(r) / rowCount - 0.5f);
        Vec2 n{std::cos(a), std::sin(a)};
        // The cosine at the poles is not exactly 0 in floats, and Lathe needs an exact 0 to close
        // them.
        if (r == 0 || r == rowCount) n.x = 0;
        float y = n.y * radius + (r * 2 < rowCount ? -lift : lift);
        // A capsule's equator becomes two rings, at -lift and +lift, with the straight wall
        // between them. This needs an even rowCount; an odd one has no row at the equator.
        if (lift > 0 && r * 2 == rowCount) {
            profile.push_back({radius, -lift});
            normals.push_back({1, 0});
            y = lift;
        }
        profile.push_back({n.x * radius, y});
        normals.push_back(n);
    }
}

MeshData Sphere(Detail detail) {
    Builder b;
    b.segments = detail.segments;
    std::vector<Vec2> profile, normals;
    RoundProfile(0.5f, 0, detail.rows, profile, normals);
    b.Lathe(profile, normals);
    return std::move(b.m);
}

MeshData Capsule(Detail detail) {
    Builder b;
    b.segments = detail.segments;
    std::vector<Vec2> profile, normals;
    // Caps of radius 0.25 moved out by 0.25 reach y = -0.5 and 0.5.
    RoundProfile(0.25f, 0.25f, detail.rows, profile, normals);
    b.Lathe(profile, normals);
    return std::move(b.m);
}

MeshData Build(PrimitiveType type, Detail detail) {
    switch (type) {
        case PrimitiveType::Box:
            return Box(detail);
        case PrimitiveType::Plane:
            return Plane(detail);
        case PrimitiveType::Cylinder:
            return Cylinder(detail);
        case PrimitiveType::Cone:
            return Cone(detail);
        case PrimitiveType::Sphere:
            return Sphere(detail);
        case PrimitiveType::Capsule:
            return Capsule(detail);
    }
    return Box(detail);
}

}  // namespace

std::shared_ptr<const MeshData> PrimitiveMesh(PrimitiveType type, bool coarse) {
    static std::array<std::shared_ptr<const MeshData>, 12> cache;
    // Two slots per type, fine then coarse: Sphere is 4, so it uses 8 and 9.
    auto& slot = cache[size_t(type) * 2 + (coarse ? 1 : 0)];
    if (!slot) {
        auto m = std::make_shared<MeshData>(Build(type, coarse ? kCoarse : kFine));
        m->UpdateBounds();
        slot = std::move(m);
    }
    return slot;
}

const std::shared_ptr<const MeshData>& CoarseMesh(const std::shared_ptr<const MeshData>& mesh) {
    // The first call builds whichever primitive meshes do not exist yet. The cache keeps them
    // alive, so their raw addresses stay valid as keys.
    static const std::array<std::pair<const MeshData*, std::shared_ptr<const MeshData>>, 6> pairs = [] {
        std::array<std::pair<const MeshData*, std::shared_ptr<const MeshData>>, 6> p;
        for (int t = 0; t < 6; ++t)
            p[size_t(t)] = {PrimitiveMesh(PrimitiveType(t)).get(), PrimitiveMesh(PrimitiveType(t), true)};
        return p;
    }();
    for (const auto& [fine, coarse] : pairs)
        if (fine == mesh.get()) return coarse;
    // This is the caller's own reference, so the pointer passed in must outlive the result. A null
    // mesh also ends here.
    return mesh;
}

}  // namespace qe
