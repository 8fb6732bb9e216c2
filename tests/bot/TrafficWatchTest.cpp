/*
 * Checks the depth to which two car boxes overlap on the ground, for cars in line, side by side,
 * crossing and at different heights. Axes turns each yaw into the half-size vectors that
 * GroundDepth takes along with the centre.
 */
#include "bot/TrafficWatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qe::Vec3;

struct Box {
    Vec3 centre;
    float yaw;  // degrees about the vertical
};

// A small car's box: 2.4 long (its local x), 1.4 wide, 1 high.
void Axes(float yaw, Vec3 (&axes)[3]) {
    float r = glm::radians(yaw), c = std::cos(r), s = std::sin(r);
    // Each axis is a unit direction times half the box's size. At yaw 90 the long axis turns from
    // (1.2, 0, 0) to (0, 0, -1.2).
    axes[0] = Vec3(c, 0, -s) * 1.2f;
    axes[1] = Vec3(0, 0.5f, 0);
    axes[2] = Vec3(s, 0, c) * 0.7f;
}

TEST(TrafficWatch, MeasuresHowDeepTwoCarBoxesAreInEachOther) {
    struct Case {
        const char* what;
        Box a, b;
        float depth;
    };
    // In line, the depth is 2.4 minus the distance: 2.4 - 2.1 = 0.3. Across, half a length and
    // half a width meet: 1.2 + 0.7 - 1.4 = 0.5. Boxes with a gap between them give 0, not a
    // negative number.
    const Case cases[] = {
        {"end to end on neighbouring cells", {{0, 0, 0}, 0}, {{3, 0, 0}, 0}, 0},
        {"side by side in neighbouring lanes", {{0, 0, 0}, 0}, {{0, 0, 2}, 0}, 0},
        {"one overran the other by 0.3", {{0, 0, 0}, 0}, {{2.1f, 0, 0}, 0}, 0.3f},
        {"one drove 1.4 into the other", {{0, 0, 0}, 0}, {{1.0f, 0, 0}, 0}, 1.4f},
        {"across: the end 0.5 into the side", {{0, 0, 0}, 0}, {{1.4f, 0, 0}, 90}, 0.5f},
        {"height does not part them", {{0, 0, 0}, 0}, {{2.1f, 3, 0}, 0}, 0.3f},
    };
    for (const Case& c : cases) {
        Vec3 a[3], b[3];
        Axes(c.a.yaw, a);
        Axes(c.b.yaw, b);
        EXPECT_NEAR(TrafficWatch::GroundDepth(c.a.centre, a, c.b.centre, b), c.depth, 1e-4) << c.what;
    }
}

}  // namespace
