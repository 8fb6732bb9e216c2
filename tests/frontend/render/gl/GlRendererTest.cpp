/*
 * Renders a small lot of boxes under a soft-shadowed sun with two renderers and compares their
 * pixels byte for byte. SetUp builds one world and gives both renderers the same quality; the test
 * then moves a box, and once the camera, between frames. The same run is made at high and at low
 * quality.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlBatches.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

using qe::Vec3;

// The kept image of what stands still must leave every frame as a full redraw would draw it: one renderer
// keeps it, one draws everything every frame, and both see the same frames.
class KeptStillTest : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        context = qe::GlContext::OpenOffscreen(180, 320, &error).release();
        ASSERT_TRUE(context) << error;
    }
    static void TearDownTestSuite() { delete context; }

    void SetUp() override {
        world.screenWidth = 180;
        world.screenHeight = 320;
        qe::Object* cam = world.CreateObject("Main Camera");
        cam->SetTag(qe::Camera::kMainTag);
        cam->transform().SetEuler({56, -8, 0});
        // Backing away along its own view direction leaves the camera looking at the origin from
        // 14 units off. The rotation has to be set first, because Forward depends on it.
        cam->transform().SetPosition(-cam->transform().Forward() * 14.0f);
        auto* c = cam->AddComponent<qe::Camera>();
        c->antiAliasing = true;
        c->background = {0.55f, 0.72f, 0.86f, 1};
        qe::Object* sun = world.CreateObject("Sun");
        sun->transform().SetEuler({50, -60, 0});
        sun->AddComponent<qe::Light>()->shadows = qe::ShadowMode::Soft;
        Box("Ground", qe::PrimitiveType::Plane, {0, 0, 0}, {40, 1, 40}, {0.6f, 0.65f, 0.6f, 1})->castShadows =
            false;
        // Four columns 2.5 apart and three rows 3 apart, x from -4 to 3.5 and z from -3 to 3. At
        // 0.4, half their height, the boxes stand on the ground.
        for (int i = 0; i < 12; ++i)
            Box("Car", qe::PrimitiveType::Box, {float(i % 4) * 2.5f - 4, 0.4f, float(i / 4) * 3 - 3},
                {0.9f, 0.8f, 2});
        // A car driving across the lot throws its shadow over the still cars and the ground.
        mover = &Box("Mover", qe::PrimitiveType::Box, {0, 0.4f, 0}, {2, 0.8f, 0.9f})->GetObject();
        for (qe::GlRenderer* r : {&kept, &full}) {
            std::string error;
            ASSERT_TRUE(r->Init(&error)) << error;
            r->SetQuality(GetParam() ? qe::RenderQuality::Low() : qe::RenderQuality::High());
        }
        // This is the one setting in which the two renderers differ, so a mismatch points at the
        // kept image.
        full.SetKeepStill(false);
    }

    qe::MeshRenderer* Box(const char* name, qe::PrimitiveType type, Vec3 at, Vec3 size,
                          qe::Color color = {0.8f, 0.3f, 0.2f, 1}) {
        qe::Object* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(size);
        return qe::AddPrimitive(*o, type, color);
    }

    // Draws a frame with both renderers; true when they give the same pixels.
    bool Same() {
        int w = 0, h = 0;
        // Each picture is read back right after its own render, before the other renderer draws in
        // the shared context.
        kept.Render(world);
        std::vector<uint8_t> a = kept.ReadPixels(&w, &h);
        full.Render(world);
        std::vector<uint8_t> b = full.ReadPixels(&w, &h);
        // Exact equality, with no tolerance: one channel off by one in a single pixel counts as a
        // difference.
        return a == b;
    }

    static qe::GlContext* context;
    qe::World world;
    qe::Object* mover = nullptr;
    // Declared after the world, so both renderers are destroyed before it, and the suite deletes
    // the context later still.
    qe::GlRenderer kept{*context}, full{*context};
};

qe::GlContext* KeptStillTest::context = nullptr;

TEST_P(KeptStillTest, FramesMatchAFullRedrawWhileACasterMovesAndTheCameraTurns) {
    qe::Object* cam = qe::Camera::Main(world) ? &qe::Camera::Main(world)->GetObject() : nullptr;
    ASSERT_TRUE(cam);
    const int settled = qe::GlBatches::kSettleFrames + 2;
    // The early frames are drawn too, because draws have to stand still for a number of frames
    // before they settle. Comparing starts two frames after kSettleFrames.
    for (int frame = 0; frame < settled + 40; ++frame) {
        // Drives along z = 1.5 between two rows. With a depth of 0.9 it covers 1.05 to 1.95, while
        // the rows end at 1 and begin at 2, so it crosses their shadows without touching a car.
        mover->transform().SetPosition({-6 + 0.2f * float(frame), 0.4f, 1.5f});
        // A shifted camera makes any image kept from the old view useless. It moves once, and the
        // frames that follow check the jump itself and the time afterwards.
        if (frame == settled + 20)
            cam->transform().SetPosition(cam->transform().Position() + Vec3(0.5f, 0, 0));
        bool same = Same();
        if (frame < settled) continue;
        ASSERT_TRUE(same) << "frame " << frame;
        // Taken after settling and before the camera moves, while the kept image should be saving
        // work. Equal pixels alone would not show that anything was saved.
        if (frame == settled + 10) {
            EXPECT_LT(kept.LastPassTimes().sceneTriangles, full.LastPassTimes().sceneTriangles)
                << "what the shadow misses is not drawn again";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Quality, KeptStillTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Low" : "High"; });

}  // namespace
