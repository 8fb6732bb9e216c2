/*
 * Checks that a Camera's conversions between world, viewport, screen and ray agree with one
 * another, with hand-computed positions and with its projection and view matrices. The tests place
 * a camera through the fixture's MakeCamera, convert points one way, and compare the way back or a
 * known result within a small tolerance. Screen size lives in the world rather than in the camera,
 * so tests that depend on exact pixels set it there first. The last test covers how the main
 * camera is looked up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace {

using qe::Camera;
using qe::Vec2;
using qe::Vec3;

// Euler angles in degrees; the turn of about 56 about x tilts the view down towards the ground.
const Vec3 kGameRotation{55.978f, -8.323f, 0.395f};

// Removes the part of the offset that lies along the ray, leaving the perpendicular part. The
// direction must have unit length. Points behind the origin count as on the line too, so callers
// check the side separately.
float DistanceToRay(const qe::Ray& r, const Vec3& p) {
    Vec3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}

class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(Vec3 position, Vec3 euler, float fov = 45) {
        qe::Object* o = world.CreateObject("Main Camera");
        o->SetTag(Camera::kMainTag);
        o->transform().SetPosition(position);
        o->transform().SetEuler(euler);
        Camera* c = o->AddComponent<Camera>();
        c->fieldOfView = fov;
        c->nearClip = 0.3f;
        c->farClip = 700;
        return c;
    }
    qe::World world;
};

TEST_F(CameraTest, WorldScreenAndRayRoundTripsWithTheGameCamera) {
    Camera* cam = MakeCamera({3.5f, 38, -22}, kGameRotation);
    const Vec3 points[] = {{0, 0, 0}, {4.5f, 0, 6.5f}, {-3, 1, 2}, {8, 0.5f, -4}, {0.2f, 0, 12}};
    for (const Vec3& p : points) {
        Vec3 s = cam->WorldToScreen(p);
        ASSERT_GT(s.z, cam->nearClip) << "in front of the camera";
        EXPECT_LT(glm::distance(cam->ScreenToWorld(s), p), 1e-3f);
        qe::Ray ray = cam->ScreenToRay({s.x, s.y});
        EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0) << "the ray points at the scene";
        // The ray starts on the near plane, not at the camera's position: its origin lies nearClip
        // along the forward axis.
        EXPECT_NEAR(glm::dot(ray.origin - cam->Position(), cam->Forward()), cam->nearClip, 1e-4f);
    }
}

TEST_F(CameraTest, ScreenPixelsRoundTripThroughTheGround) {
    Camera* cam = MakeCamera({3.5f, 38, -22}, kGameRotation);
    for (Vec2 px : {Vec2{0, 0}, Vec2{360, 640}, Vec2{719, 1279}, Vec2{100, 900}}) {
        qe::Ray ray = cam->ScreenToRay(px);
        ASSERT_LT(ray.direction.y, 0) << "the game camera looks down";
        // Solves origin.y + t * direction.y = 0 for the plane y = 0. The assertion above rules out
        // a zero divisor.
        Vec3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
        Vec3 back = cam->WorldToScreen(ground);
        EXPECT_NEAR(back.x, px.x, 1e-2f);
        EXPECT_NEAR(back.y, px.y, 1e-2f);
    }
}

TEST_F(CameraTest, FieldOfViewAspectAndHandedness) {
    world.screenWidth = 720;
    world.screenHeight = 1280;
    // Turned +90 degrees about y the camera looks along +x, and its right is -z.
    Camera* cam = MakeCamera({0, 0, 0}, {0, 90, 0}, 60);
    // The field of view is vertical: half of 60 degrees at distance 10 gives a half height of
    // about 5.77, which must land on viewport y = 1.
    float top = 10 * std::tan(glm::radians(30.0f));
    Vec3 v = cam->WorldToViewport({10, top, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 1, 1e-5f);
    EXPECT_NEAR(v.z, 10, 1e-5f);
    // Half the width is the half height times 720 / 1280, about 3.25.
    Vec3 right = cam->WorldToViewport({10, 0, -top * 720 / 1280});
    EXPECT_NEAR(right.x, 1, 1e-5f);
    Vec3 s = cam->WorldToScreen({10, -top, top * 720 / 1280});
    EXPECT_NEAR(s.x, 0, 1e-3f) << "bottom-left origin";
    EXPECT_NEAR(s.y, 0, 1e-3f);
}

TEST_F(CameraTest, ViewportRectMapsIntoItsPartOfTheScreen) {
    world.screenWidth = 800;
    world.screenHeight = 600;
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->viewport = {0.5f, 0.25f, 0.5f, 0.5f};
    EXPECT_FLOAT_EQ(cam->Aspect(), 400.0f / 300.0f);
    // The view starts at pixel (400, 150) and measures 400 x 300, so a point straight ahead lands
    // at its centre, (600, 300).
    Vec3 s = cam->WorldToScreen({0, 0, 0});
    EXPECT_NEAR(s.x, 600, 1e-3f);
    EXPECT_NEAR(s.y, 300, 1e-3f);
    EXPECT_NEAR(cam->ScreenToViewport(s).x, 0.5f, 1e-5f);
}

// The front end draws with the matrices; they must agree with the game's screen maths.
TEST_F(CameraTest, GlMatricesAgreeWithWorldToViewport) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({3.5f, 38, -22}, kGameRotation);
        cam->orthographic = ortho;
        cam->orthographicSize = 12;
        qe::Mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{4, 1, 7}, Vec3{-6, 0, -2}}) {
            qe::Vec4 clip = vp * qe::Vec4(p, 1);
            Vec3 ndc = Vec3(clip) / clip.w;
            Vec3 v = cam->WorldToViewport(p);
            // Clip space runs from -1 to 1 and the viewport from 0 to 1, hence the halving and
            // shift. Depth is only range-checked, since the viewport's z is a distance instead.
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f) << "ortho " << ortho;
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f) << "ortho " << ortho;
            EXPECT_GT(ndc.z, -1);
            EXPECT_LT(ndc.z, 1);
        }
    }
}

TEST_F(CameraTest, MainIsTheTaggedActiveCamera) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    world.CreateObject("Side")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), nullptr) << "untagged cameras are not main";
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(world), cam);
    cam->GetObject().SetActive(false);
    // The untagged camera is still active, yet it does not step in.
    EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
