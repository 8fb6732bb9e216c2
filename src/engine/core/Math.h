#pragma once
// Vectors and rotations. Left-handed: x right, y up, z forward; Euler angles in degrees apply z, then x, then
// y.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qe {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

/// Rotation from Euler angles in degrees: q = qy * qx * qz.
Quat FromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), inverse of FromEuler.
Vec3 ToEuler(const Quat& q);
/// Rotation whose +z points along `forward` and whose +y leans toward `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Rotation about `axis` by `degrees`.
Quat AngleAxis(float degrees, const Vec3& axis);
/// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);
/// Degrees folded into (-180, 180].
float WrapAngle(float degrees);
/// Translation, rotation, scale as one matrix.
Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);

/// Moves `current` toward `target` by at most `maxStep`.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep);
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace qe
