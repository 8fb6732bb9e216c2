#pragma once
// A camera looking along its object's +z. Screen points are pixels and viewport points 0..1, both from the
// bottom-left; the z of a projected point is its distance in front of the camera along its forward axis.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

class World;

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  ///< unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A rectangle in 0..1 of the screen, from the bottom-left.
struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const ViewRect&) const = default;
};

class Camera : public Component {
public:
    static constexpr const char* kMainTag = "MainCamera";

    float fieldOfView = 60;  ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the view height in world units
    ViewRect viewport;           ///< part of the screen drawn into
    int depth = 0;               ///< cameras draw in rising depth
    uint32_t cullingMask = ~0u;  ///< layers drawn
    bool clearsColor = true;     ///< clears to `background`; else only depth is cleared
    Color background{0.19f, 0.30f, 0.47f, 1};
    bool antiAliasing = false;  ///< full-screen anti-aliasing pass after the scene

    /// The active camera on the active object tagged "MainCamera", or nullptr.
    static Camera* Main(const World& world);

    Vec3 Position() const;
    Vec3 Forward() const;
    /// Screen size in pixels (of the camera's world, else the current one).
    Vec2 ScreenSize() const;
    /// Pixel rectangle of the viewport: x, y, width, height.
    Vec4 PixelRect() const;
    /// Width over height of the viewport in pixels.
    float Aspect() const;

    Vec3 WorldToViewport(const Vec3& world) const;
    Vec3 WorldToScreen(const Vec3& world) const;
    /// `v.z` is the distance in front of the camera.
    Vec3 ViewportToWorld(const Vec3& v) const;
    Vec3 ScreenToWorld(const Vec3& s) const;
    Vec3 ScreenToViewport(const Vec3& s) const;
    Vec3 ViewportToScreen(const Vec3& v) const;
    /// Ray from the near plane through a screen pixel.
    Ray ScreenToRay(const Vec2& screen) const;
    Ray ViewportToRay(const Vec2& viewport) const;

    /// OpenGL view matrix: the camera's +z becomes the eye's -z.
    Mat4 ViewMatrix() const;
    /// OpenGL projection (clip z in -1..1).
    Mat4 ProjectionMatrix() const;

private:
    /// Point in camera space (x right, y up, z forward) of a viewport point.
    Vec3 ViewportToLocal(const Vec3& v) const;
};

}  // namespace qe
