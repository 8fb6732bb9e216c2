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
    boundsMin = boundsMax = positions[0];
    for (const Vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

namespace {

// Round enough at phone size; every triangle costs on a software rasteriser.
constexpr int kSegments = 16;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

struct Builder {
    MeshData m;

    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(glm::normalize(n));
        m.uvs.push_back(uv);
        return uint32_t(m.positions.size() - 1);
    }
    // Orders each triangle so it winds clockwise seen from the side its normals face.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, n) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat disc at height y facing `up` (+1) or down (-1).
    void Disc(float radius, float y, float up) {
        uint32_t centre = Vertex({0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
        uint32_t first = uint32_t(m.positions.size());
        for (int i = 0; i <= kSegments; ++i) {
            float a = kTau * i / kSegments;
            Vec3 p{std::sin(a) * radius, y, std::cos(a) * radius};
            Vertex(p, {0, up, 0}, {0.5f + p.x, 0.5f + p.z});
        }
        for (int i = 0; i < kSegments; ++i) Triangle(centre, first + i, first + i + 1);
    }
    // Revolves a profile of (radius, height) points with their outward (radial, vertical) normals about y.
    void Lathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals) {
        uint32_t first = uint32_t(m.positions.size());
        size_t rows = profile.size();
        for (size_t r = 0; r < rows; ++r) {
            for (int i = 0; i <= kSegments; ++i) {
                float a = kTau * i / kSegments;
                Vec3 dir{std::sin(a), 0, std::cos(a)};
                Vec3 p = dir * profile[r].x + Vec3(0, profile[r].y, 0);
                Vec3 n = dir * normals[r].x + Vec3(0, normals[r].y, 0);
                Vertex(p, n, {float(i) / kSegments, float(r) / float(rows - 1)});
            }
        }
        uint32_t stride = kSegments + 1;
        for (size_t r = 0; r + 1 < rows; ++r)
            for (int i = 0; i < kSegments; ++i) {
                uint32_t a = first + uint32_t(r) * stride + i;
                if (profile[r].x == 0)
                    Triangle(a, a + stride, a + stride + 1);
                else if (profile[r + 1].x == 0)
                    Triangle(a, a + 1, a + stride);
                else
                    Quad(a, a + 1, a + stride + 1, a + stride);
            }
    }
};

MeshData Box() {
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0);
            n[axis] = s;
            Vec3 u(0), v(0);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            std::array<uint32_t, 4> idx;
            for (int k = 0; k < 4; ++k) {
                float du = (k == 1 || k == 2) ? 0.5f : -0.5f, dv = k >= 2 ? 0.5f : -0.5f;
                idx[k] = b.Vertex(n * 0.5f + u * du + v * dv, n, {du + 0.5f, dv + 0.5f});
            }
            b.Quad(idx[0], idx[1], idx[2], idx[3]);
        }
    return std::move(b.m);
}

MeshData Plane() {
    Builder b;
    uint32_t a = b.Vertex({-0.5f, 0, -0.5f}, kUp, {0, 0});
    uint32_t c = b.Vertex({0.5f, 0, -0.5f}, kUp, {1, 0});
    uint32_t d = b.Vertex({0.5f, 0, 0.5f}, kUp, {1, 1});
    uint32_t e = b.Vertex({-0.5f, 0, 0.5f}, kUp, {0, 1});
    b.Quad(a, c, d, e);
    return std::move(b.m);
}

MeshData Cylinder() {
    Builder b;
    b.Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}});
    b.Disc(0.5f, 0.5f, 1);
    b.Disc(0.5f, -0.5f, -1);
    return std::move(b.m);
}

MeshData Cone() {
    Builder b;
    Vec2 n = glm::normalize(Vec2(1, 0.5f));  // slant of radius 0.5 over height 1
    b.Lathe({{0.5f, -0.5f}, {0, 0.5f}}, {n, n});
    b.Disc(0.5f, -0.5f, -1);
    return std::move(b.m);
}

// Rows of a sphere of `radius`, upper half lifted by `lift` and lower half lowered by it.
void RoundProfile(float radius, float lift, std::vector<Vec2>& profile, std::vector<Vec2>& normals) {
    constexpr int kRows = 12;
    for (int r = 0; r <= kRows; ++r) {
        float a = std::numbers::pi_v<float> * (float(r) / kRows - 0.5f);
        Vec2 n{std::cos(a), std::sin(a)};
        if (r == 0 || r == kRows) n.x = 0;
        float y = n.y * radius + (r * 2 < kRows ? -lift : lift);
        if (lift > 0 && r * 2 == kRows) {
            profile.push_back({radius, -lift});
            normals.push_back({1, 0});
            y = lift;
        }
        profile.push_back({n.x * radius, y});
        normals.push_back(n);
    }
}

MeshData Sphere() {
    Builder b;
    std::vector<Vec2> profile, normals;
    RoundProfile(0.5f, 0, profile, normals);
    b.Lathe(profile, normals);
    return std::move(b.m);
}

MeshData Capsule() {
    Builder b;
    std::vector<Vec2> profile, normals;
    RoundProfile(0.25f, 0.25f, profile, normals);
    b.Lathe(profile, normals);
    return std::move(b.m);
}

MeshData Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Cone:
            return Cone();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Capsule:
            return Capsule();
    }
    return Box();
}

}  // namespace

std::shared_ptr<const MeshData> PrimitiveMesh(PrimitiveType type) {
    static std::array<std::shared_ptr<const MeshData>, 6> cache;
    auto& slot = cache[size_t(type)];
    if (!slot) {
        auto m = std::make_shared<MeshData>(Build(type));
        m->UpdateBounds();
        slot = std::move(m);
    }
    return slot;
}

}  // namespace qe
