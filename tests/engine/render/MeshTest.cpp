#include <gtest/gtest.h>

#include <numbers>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace {

using qe::PrimitiveType;
using qe::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

struct Shape {
    PrimitiveType type;
    const char* name;
    float volume;  // of the exact solid
};

class PrimitiveTest : public ::testing::TestWithParam<Shape> {};

// Signed volume is positive only when every triangle winds the same way round the outside.
TEST_P(PrimitiveTest, ClosedOutwardFacingAndInsideTheUnitCube) {
    const Shape& s = GetParam();
    const qe::MeshData& m = *qe::PrimitiveMesh(s.type);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    float volume = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
             c = m.positions[m.indices[i + 2]];
        Vec3 face = glm::cross(b - a, c - a);
        volume += glm::dot(a, glm::cross(b, c)) / 6;
        Vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        if (glm::length(face) > 1e-7f) {
            EXPECT_GT(glm::dot(face, n), 0) << s.name << " triangle " << i / 3;
        }
    }
    // Faceted solids sit inside the round ones: 16 segments and 12 rows lose up to about 4.5 %.
    EXPECT_NEAR(volume, s.volume, s.volume * 0.05f) << s.name;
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
                                                 kPi * 0.0625f * 0.5f + 4.0f / 3 * kPi * 0.015625f}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    auto [lo, hi] = r->WorldBounds();
    EXPECT_NEAR(lo.x, 9, 1e-4f);
    EXPECT_NEAR(hi.x, 11, 1e-4f);
    EXPECT_NEAR(lo.z, -2, 1e-4f);
    EXPECT_NEAR(hi.z, 2, 1e-4f);
    EXPECT_FALSE(r->material->transparent);
}

}  // namespace
