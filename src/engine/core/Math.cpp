/*
 * Rotation, angle and transform helpers over glm, taking and returning angles in degrees.
 * FromEuler and ToEuler share one axis order and must change together.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <cstring>

namespace qe {

// The rightmost factor acts first: a vector turns about z, then x, then y.
Quat FromEuler(const Vec3& d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float Positive(float deg) {
    float v = std::fmod(deg, 360.0f);
    if (v < 0) v += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 after the addition, so it is brought
    // back to 0.
    if (v >= 360.0f) v -= 360.0f;
    return v;
}

Vec3 ToEuler(const Quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // In this axis order the entry equals minus the sine of x. Clamping stops rounding from
    // pushing it outside asin's domain and yielding NaN.
    float sx = -at(1, 2);
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {  // gimbal lock: fold z into y
        // Near x = 90 or -90 degrees, y and z turn about the same line, so only their combination
        // can be recovered.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {Positive(glm::degrees(x)), Positive(glm::degrees(y)), Positive(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    // When `up` is parallel to the view direction the cross product vanishes, so another axis
    // stands in, chosen to be well away from z.
    if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kRight, z);
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the absolute value picks the shorter arc.
    float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = d > 1 ? 1 : d;
    return glm::degrees(2.0f * std::acos(d));
}

// The result lies above -180 and up to 180: 270 becomes -90, and -180 becomes 180.
float WrapAngle(float degrees) {
    float v = std::fmod(degrees, 360.0f);
    if (v > 180) v -= 360;
    if (v <= -180) v += 360;
    return v;
}

Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
    // Most parts sit unturned in their parents. Only the exact bits of no turn give exactly the unit
    // matrix (a -0 in the quaternion leaves -0s in the cast).
    static const Quat kNone(1, 0, 0, 0);
    Mat4 m = std::memcmp(&r, &kNone, sizeof(Quat)) == 0 ? Mat4(1) : glm::mat4_cast(r);
    // Scaling the columns applies scale before rotation, with translation last.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1);
    return m;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // Returning the target avoids overshooting, and the length check avoids dividing by zero.
    if (len <= maxStep || len < 1e-9f) return target;
    return current + d / len * maxStep;
}

}  // namespace qe
