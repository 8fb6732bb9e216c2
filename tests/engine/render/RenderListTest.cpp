/*
 * Checks what BuildRenderList gathers from a World before anything is drawn. Each camera yields
 * one view with its opaque meshes, transparent meshes and particle systems, while the light and
 * the shadow casters belong to the whole list. The second test goes through NullRenderer, which
 * builds the same list in Render and keeps it for LastFrame.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace {

using qe::Color;
using qe::PrimitiveType;

class RenderListTest : public ::testing::Test {
protected:
    // The alpha of the colour decides which list the box lands in: 1 is opaque, 0.5 is
    // transparent.
    qe::Object* Box(const char* name, qe::Vec3 pos, Color c) {
        qe::Object* o = world.CreateObject(name);
        o->transform().SetPosition(pos);
        qe::AddPrimitive(*o, PrimitiveType::Box, c);
        return o;
    }
    qe::World world;
};

TEST_F(RenderListTest, OpaqueNearToFarTransparentFarToNear) {
    qe::Object* cam = world.CreateObject("cam");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<qe::Camera>();
    // The boxes are created out of depth order, so a list left in creation order would fail.
    Box("far", {0, 0, 20}, {1, 1, 1, 1});
    Box("glassNear", {0, 0, 0}, {1, 1, 1, 0.5f});
    Box("near", {0, 0, 1}, {1, 1, 1, 1});
    Box("glassFar", {1, 0, 8}, {1, 1, 1, 0.5f});
    Box("glassMid", {-1, 0, 4}, {1, 1, 1, 0.5f});
    Box("hidden", {0, 0, 3}, {1, 1, 1, 1})->SetActive(false);

    qe::RenderList list = qe::BuildRenderList(world);
    ASSERT_EQ(list.views.size(), 1u);
    const qe::CameraView& v = list.views[0];
    ASSERT_EQ(v.opaque.size(), 2u);
    EXPECT_LT(v.opaque[0].depth, v.opaque[1].depth);
    ASSERT_EQ(v.transparent.size(), 3u);
    // Depth is measured along the view, not as distance: glassFar at z 8 is 18 from the camera
    // plane, although its x of 1 puts it about 18.03 away.
    EXPECT_FLOAT_EQ(v.transparent[0].depth, 18);
    EXPECT_FLOAT_EQ(v.transparent[1].depth, 14);
    EXPECT_FLOAT_EQ(v.transparent[2].depth, 10);
    EXPECT_EQ(list.shadowCasters.size(), 2u) << "see-through meshes throw no shadow";
    EXPECT_EQ(list.light, nullptr);
}

TEST_F(RenderListTest, CamerasByDepthWithTheirLayersAndTheFirstLight) {
    qe::Object* top = world.CreateObject("ui cam");
    auto* uiCam = top->AddComponent<qe::Camera>();
    uiCam->depth = 5;
    // The mask has one bit per layer, so this camera sees layer 5 alone and the main camera sees
    // the others.
    uiCam->cullingMask = 1u << 5;
    auto* mainCam = world.CreateObject("main")->AddComponent<qe::Camera>();
    mainCam->cullingMask = ~(1u << 5);
    // Created before the sun but disabled, so it must be passed over.
    world.CreateObject("off")->AddComponent<qe::Light>()->SetEnabled(false);
    auto* sun = world.CreateObject("sun")->AddComponent<qe::Light>();
    Box("world", {0, 0, 5}, {1, 1, 1, 1});
    Box("ui", {0, 0, 5}, {1, 1, 1, 1})->SetLayer(5);
    auto* fx = world.CreateObject("fx")->AddComponent<qe::ParticleSystem>();
    fx->bursts = {{0, 3}};
    // The component was added with its default fields, so it is cleared and replayed to emit the
    // burst just set.
    fx->Stop(true);
    fx->Play();

    qe::NullRenderer null;
    null.Render(world);
    const qe::RenderList& list = null.LastFrame();
    EXPECT_EQ(null.Frames(), 1);
    EXPECT_EQ(list.light, sun);
    ASSERT_EQ(list.views.size(), 2u);
    // The main camera was created second but has the lower depth, so its view comes first.
    EXPECT_EQ(list.views[0].camera, mainCam);
    EXPECT_EQ(list.views[1].camera, uiCam);
    EXPECT_EQ(list.views[0].opaque.size(), 1u);
    EXPECT_EQ(list.views[1].opaque.size(), 1u);
    EXPECT_EQ(list.views[0].particles.size(), 1u);
    EXPECT_TRUE(list.views[1].particles.empty());
    EXPECT_FALSE(null.Screenshot("/tmp/never.png"));
}

}  // namespace
