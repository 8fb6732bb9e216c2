/*
 * Converts points between world, viewport and screen, and builds the matching rays and matrices.
 * World points pass through camera space to the viewport and then to pixels; the way back goes
 * through ViewportToLocal, which undoes the same half-extent scaling. Results are worked out on
 * each call from the transform, the public fields and the world's screen size, so nothing needs
 * refreshing after a change.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace qe {

Camera* Camera::Main(const World& world) {
    return world.FindComponent<Camera>(
        [](const Camera& c) { return c.Enabled() && c.GetObject().CompareTag(kMainTag); });
}

Vec3 Camera::Position() const {
    return transform().Position();
}
Vec3 Camera::Forward() const {
    return transform().Forward();
}

Vec2 Camera::ScreenSize() const {
    const World* w = GetObject().GetWorld();
    if (!w) w = World::Current();
    // Without any world, a portrait screen size keeps the projections defined.
    if (!w) return {720, 1280};
    return {float(w->screenWidth), float(w->screenHeight)};
}

Vec4 Camera::PixelRect() const {
    Vec2 s = ScreenSize();
    return {viewport.x * s.x, viewport.y * s.y, viewport.width * s.x, viewport.height * s.y};
}

float Camera::Aspect() const {
    Vec4 r = PixelRect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Vec3 Camera::WorldToViewport(const Vec3& world) const {
    Vec3 local = glm::inverse(transform().Rotation()) * (world - Position());
    // Half the view's height at the point's depth: a 60 degree field at z = 10 gives 0.577 * 10 =
    // 5.77, so local y = 5.77 lands on the top edge, 1.
    float halfH = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * local.z;
    float halfW = halfH * Aspect();
    // A point behind the camera lands mirrored through the centre, as through a pinhole.
    if (halfH == 0) return {0.5f, 0.5f, local.z};
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

Vec3 Camera::ViewportToScreen(const Vec3& v) const {
    Vec4 r = PixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::ScreenToViewport(const Vec3& s) const {
    Vec4 r = PixelRect();
    // On a screen 1000 wide with a viewport at x 0.5 and width 0.5, pixel 750 gives (750 - 500) /
    // 500 = 0.5. An empty viewport gives 0 instead of a division by zero.
    return {r.z > 0 ? (s.x - r.x) / r.z : 0, r.w > 0 ? (s.y - r.y) / r.w : 0, s.z};
}

Vec3 Camera::WorldToScreen(const Vec3& world) const {
    return ViewportToScreen(WorldToViewport(world));
}

Vec3 Camera::ViewportToLocal(const Vec3& v) const {
    float halfH = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * v.z;
    float halfW = halfH * Aspect();
    return {(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z};
}

Vec3 Camera::ViewportToWorld(const Vec3& v) const {
    return Position() + transform().Rotation() * ViewportToLocal(v);
}

Vec3 Camera::ScreenToWorld(const Vec3& s) const {
    return ViewportToWorld(ScreenToViewport(s));
}

Ray Camera::ViewportToRay(const Vec2& v) const {
    Quat rot = transform().Rotation();
    Vec3 nearPoint = ViewportToLocal({v.x, v.y, nearClip});
    // Orthographic rays run parallel; perspective ones fan out from the eye, so the near point
    // doubles as the direction and nearClip must not be 0.
    Vec3 dir = orthographic ? kForward : glm::normalize(nearPoint);
    return {Position() + rot * nearPoint, glm::normalize(rot * dir)};
}

Ray Camera::ScreenToRay(const Vec2& s) const {
    Vec3 v = ScreenToViewport({s.x, s.y, 0});
    return ViewportToRay({v.x, v.y});
}

Mat4 Camera::ViewMatrix() const {
    Mat4 flipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));
    // Flipping z last turns a point 10 ahead of the camera into eye z = -10.
    return flipZ * glm::inverse(TRS(Position(), transform().Rotation(), Vec3(1)));
}

Mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * Aspect();
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

}  // namespace qe
