/*
 * Checks the built-in primitive meshes by their geometry instead of by vertex lists, then the
 * renderer that draws them. The parameterised test takes a Shape, fetches its mesh and measures
 * volume, winding and height against the exact solid. Two plain tests follow: one compares mesh
 * pointers to see which coarse mesh belongs to a primitive, the other places a box in a World and
 * compares its bounds. Meshes are shared and compared by address, so PrimitiveMesh has to hand
 * back the same object for the same arguments.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace {

using qe::PrimitiveType;
using qe::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// One row of the table below. The name labels failures and also becomes the gtest instance name,
// so it must be unique and made of letters, digits or underscores.
struct Shape {
    PrimitiveType type;
    const char* name;
    float volume;  // of the exact solid
    bool coarse = false;
};

class PrimitiveTest : public ::testing::TestWithParam<Shape> {};

// Signed volume is positive only when every triangle winds the same way round the outside.
TEST_P(PrimitiveTest, ClosedOutwardFacingAndInsideTheUnitCube) {
    const Shape& s = GetParam();
    const qe::MeshData& m = *qe::PrimitiveMesh(s.type, s.coarse);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    float volume = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
             c = m.positions[m.indices[i + 2]];
        Vec3 face = glm::cross(b - a, c - a);
        // Each triangle spans a tetrahedron with the origin. The signed volumes add up to that of
        // the closed solid, and a flipped triangle subtracts its share.
        volume += glm::dot(a, glm::cross(b, c)) / 6;
        Vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        // The length is twice the triangle's area, so a triangle collapsed to a line or point has
        // no direction to compare with its normals.
        if (glm::length(face) > 1e-7f) {
            EXPECT_GT(glm::dot(face, n), 0) << s.name << " triangle " << i / 3;
        }
    }
    // Faceted solids sit inside the round ones: 16 segments and 12 rows lose up to about 4.5 %, the coarse
    // 8 and 6 up to about 17 %.
    EXPECT_LT(volume, s.volume * 1.0001f) << s.name;
    EXPECT_GT(volume, s.volume * (s.coarse ? 0.8f : 0.95f)) << s.name;
    EXPECT_GE(m.boundsMin.x, -0.5f - 1e-6f);
    EXPECT_LE(m.boundsMax.y, 0.5f + 1e-6f);
    EXPECT_NEAR(m.boundsMax.y - m.boundsMin.y, 1, 1e-5f) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest,
                         ::testing::Values(Shape{PrimitiveType::Box, "Box", 1},
                                           Shape{PrimitiveType::Cylinder, "Cylinder", kPi / 4},
                                           Shape{PrimitiveType::Cone, "Cone", kPi / 12},
                                           Shape{PrimitiveType::Sphere, "Sphere", kPi / 6},
                                           Shape{PrimitiveType::Capsule, "Capsule",
                                                 kPi * 0.0625f * 0.5f + 4.0f / 3 * kPi * 0.015625f},
                                           Shape{PrimitiveType::Cylinder, "CoarseCylinder", kPi / 4, true},
                                           Shape{PrimitiveType::Cone, "CoarseCone", kPi / 12, true},
                                           Shape{PrimitiveType::Sphere, "CoarseSphere", kPi / 6, true},
                                           Shape{PrimitiveType::Capsule, "CoarseCapsule",
                                                 kPi * 0.0625f * 0.5f + 4.0f / 3 * kPi * 0.015625f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveTest, CoarseMeshIsTheCoarseSiblingOfAPrimitiveOnly) {
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Sphere}) {
        EXPECT_EQ(qe::CoarseMesh(qe::PrimitiveMesh(t)), qe::PrimitiveMesh(t, true));
        EXPECT_EQ(qe::CoarseMesh(qe::PrimitiveMesh(t, true)), qe::PrimitiveMesh(t, true));
    }
    // A copy has equal content at another address, so it does not count as a primitive and is its
    // own coarse mesh.
    auto own = std::make_shared<const qe::MeshData>(*qe::PrimitiveMesh(PrimitiveType::Sphere));
    EXPECT_EQ(qe::CoarseMesh(own), own);
    EXPECT_LT(qe::PrimitiveMesh(PrimitiveType::Cylinder, true)->TriangleCount(),
              qe::PrimitiveMesh(PrimitiveType::Cylinder)->TriangleCount());
}

TEST(MeshRendererTest, PlaneFacesUpAndWorldBoundsFollowTheTransform) {
    const qe::MeshData& plane = *qe::PrimitiveMesh(PrimitiveType::Plane);
    Vec3 a = plane.positions[plane.indices[0]], b = plane.positions[plane.indices[1]],
         c = plane.positions[plane.indices[2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0);

    qe::World world;
    qe::Object* o = world.CreateObject("wall");
    o->transform().SetPosition({10, 0, 0});
    o->transform().SetLocalScale({4, 1, 2});
    o->transform().SetEuler({0, 90, 0});
    qe::MeshRenderer* r = qe::AddPrimitive(*o, PrimitiveType::Box, {1, 0, 0, 1});
    // Scale applies before rotation: the box is 4 wide in x and 2 in z, and the quarter turn about
    // y swaps them, giving 10 ± 1 in x and 0 ± 2 in z.
    auto [lo, hi] = r->WorldBounds();
    EXPECT_NEAR(lo.x, 9, 1e-4f);
    EXPECT_NEAR(hi.x, 11, 1e-4f);
    EXPECT_NEAR(lo.z, -2, 1e-4f);
    EXPECT_NEAR(hi.z, 2, 1e-4f);
    EXPECT_FALSE(r->material->transparent);
}

}  // namespace
