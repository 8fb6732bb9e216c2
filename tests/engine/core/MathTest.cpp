/*
 * Holds the engine's TRS function to a plain reference that casts the quaternion to a matrix and
 * scales its columns. The two results must match bit for bit, for unturned and turned rotations
 * alike.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Math.h"

namespace {

using qe::Mat4;
using qe::Quat;
using qe::Vec3;

// The matrix as the quaternion's cast makes it, column by column scaled, to the last bit.
Mat4 Plain(const Vec3& t, const Quat& r, const Vec3& s) {
    // Matrices are stored by column, so scaling the first three columns applies the scale before
    // the rotation, and the fourth column carries the translation.
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = qe::Vec4(t, 1);
    return m;
}

TEST(Trs, EqualsTheCastToTheBitTurnedOrNotSignedZerosIncluded) {
    const struct {
        Quat r;
        Vec3 s;
        const char* what;
    } cases[] = {
        {Quat(1, 0, 0, 0), {1, 1, 1}, "no turn"},
        {Quat(1, 0, 0, 0), {-2, 0.5f, -0.0f}, "no turn, mirrored and flattened"},
        {Quat(1, -0.0f, 0, -0.0f), {1, 1, 1}, "no turn spelt with negative zeros"},
        {Quat(-1, 0, 0, 0), {3, 3, 3}, "the other spelling of no turn"},
        {qe::FromEuler({0, 90, 0}), {1, 2, 3}, "a quarter turn"},
        {qe::FromEuler({10, -35, 170}), {-1, 1, 1}, "any turn"},
    };
    for (const auto& c : cases) {
        Vec3 t{1.5f, -2, 7};
        Mat4 fast = qe::TRS(t, c.r, c.s), plain = Plain(t, c.r, c.s);
        // Compares bytes because == treats 0.0 and -0.0 as equal.
        EXPECT_EQ(std::memcmp(&fast, &plain, sizeof(Mat4)), 0) << c.what;
    }
}

}  // namespace
