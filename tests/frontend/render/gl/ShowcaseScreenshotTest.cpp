/*
 * Renders the showcase world offscreen through the desktop front end, loads the written picture
 * back and checks its size, the lit box tops, a cast shadow and the title's ink. SetUp makes one
 * shot per quality and keeps its world beside the image. The tests look objects up in that world,
 * turn their positions into screen points and sample the picture there. This works as long as the
 * world stays as it was when the frame was drawn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/DesktopFrontEnd.h"
#include "engine/ui/RectTransform.h"
#include "host/Showcase.h"

namespace {

using qe::Vec3;

struct Rgb {
    float r, g, b;
    // The weights add up to 1, so white gives 1 and the limits in the tests read as fractions of
    // white.
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// One screenshot of the showcase per quality, drawn once for all the cases of that quality. The low one runs
// long enough for the still boxes to settle into batches.
struct Shot {
    qe::World world;
    int exitCode = -1;
    std::shared_ptr<qe::Texture> image;
};

class ShowcaseScreenshot : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        bool low = GetParam();
        // The fixture is built anew for each case, so the shots are static to outlast it. Slot 0
        // holds high quality and slot 1 low.
        static std::unique_ptr<Shot> shots[2];
        std::unique_ptr<Shot>& shot = shots[low ? 1 : 0];
        if (!shot) {
            // Stored before the run, so a failed run is kept as well: later cases in this process
            // see its exit code and do not render again.
            shot = std::make_unique<Shot>();
            showcase::Build(shot->world);
            // CTest runs each case in its own process, side by side.
            std::string name = "quillon_showcase_" + std::to_string(getpid()) + ".png";
            std::string path = (std::filesystem::temp_directory_path() / name).string();
            qe::FrontEndOptions o;
            o.offscreen = true;
            o.frames = low ? qe::GlBatches::kSettleFrames + 3 : 2;
            o.fixedStep = true;
            o.screenshot = path;
            o.quality = low ? qe::RenderQuality::Low() : qe::RenderQuality::High();
            shot->exitCode = qe::RunDesktop(shot->world, o);
            shot->image = qe::Texture::Load(path);
            // The picture is in memory by now, so the temporary file can go.
            std::remove(path.c_str());
        }
        world = &shot->world;
        exitCode = shot->exitCode;
        image = shot->image;
    }

    // Pixel under a screen point (origin bottom-left).
    Rgb At(float x, float y) const {
        // Rows are stored from the top, so at a height of 1280 the point y = 0 reads row 1279.
        // There is no range check: the point has to lie on the screen.
        int px = int(x), py = image->height - 1 - int(y);
        const uint8_t* p = &image->pixels[(size_t(py) * image->width + px) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    Rgb AtWorld(const Vec3& p) const {
        Vec3 s = qe::Camera::Main(*world)->WorldToScreen(p);
        return At(s.x, s.y);
    }
    qe::Object* Find(const char* path) const { return world->Find(path); }

    qe::World* world = nullptr;
    int exitCode = -1;
    std::shared_ptr<qe::Texture> image;
};

TEST_P(ShowcaseScreenshot, IsWrittenAtTheScreenSize) {
    ASSERT_EQ(exitCode, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 720);
    EXPECT_EQ(image->height, 1280);
}

TEST_P(ShowcaseScreenshot, BoxTopsAreLitInTheirColour) {
    ASSERT_TRUE(image);
    const struct {
        const char* name;
        Rgb expect;
    } boxes[] = {{"Showcase/Red Car", {0.9f, 0.2f, 0.18f}}, {"Showcase/Blue Car", {0.2f, 0.45f, 0.9f}}};
    for (const auto& b : boxes) {
        qe::Object* o = Find(b.name);
        ASSERT_TRUE(o) << b.name;
        // The middle of the top face, half the scaled height above the centre.
        Vec3 top = o->transform().Position() + Vec3(0, o->transform().LocalScale().y * 0.5f, 0);
        Rgb c = AtWorld(top);
        // Ambient alone would leave every channel at about half its colour.
        EXPECT_GT(std::max({c.r, c.g, c.b}), 0.75f) << b.name;
        EXPECT_NEAR(c.r, b.expect.r, 0.2f) << b.name;
        EXPECT_NEAR(c.g, b.expect.g, 0.2f) << b.name;
        EXPECT_NEAR(c.b, b.expect.b, 0.2f) << b.name;
    }
}

TEST_P(ShowcaseScreenshot, BoxThrowsAShadowAwayFromTheLight) {
    ASSERT_TRUE(image);
    // This car stands right of the camera, so its shadow side faces the camera.
    qe::Object* car = Find("Showcase/Yellow Car");
    ASSERT_TRUE(car);
    Vec3 d = qe::Light::First(*world)->Direction();
    // The shadow runs along the ground, so the light's vertical part is dropped. This needs a
    // slanted light: one pointing straight down leaves no direction to normalise.
    qe::Vec2 away = glm::normalize(qe::Vec2(d.x, d.z));
    qe::Vec2 half = qe::Vec2(car->transform().LocalScale().x, car->transform().LocalScale().z) * 0.5f;
    // Distance from the centre to the edge of the footprint along the shadow, whichever side is
    // met first. Half sizes of 0.5 and 1 with a direction of (0.6, 0.8) give min(0.83, 1.25) =
    // 0.83. It takes the box as aligned with the axes.
    float exit = std::min(half.x / std::abs(away.x), half.y / std::abs(away.y));
    Vec3 c = car->transform().Position();
    auto ground = [&](float t) { return Vec3(c.x + away.x * t, 0.1f, c.z + away.y * t); };
    // 0.2 beyond the edge, so the sample falls on the ground and not on the car. The lit sample
    // lies equally far out on the opposite side.
    float shaded = AtWorld(ground(exit + 0.2f)).Luma();
    float lit = AtWorld(ground(-(exit + 0.2f))).Luma();
    EXPECT_LT(shaded, lit * 0.8f) << "shadow side " << shaded << ", light side " << lit;
}

TEST_P(ShowcaseScreenshot, ChineseTitleIsDrawnOnThePanel) {
    ASSERT_TRUE(image);
    qe::Object* title = Find("Showcase/Canvas/Panel/Title");
    ASSERT_TRUE(title);
    // The corners run lower left, upper left, upper right, lower right, so 0 to 1 spans the height
    // and 0 to 3 the width.
    auto corners = title->GetComponent<qe::RectTransform>()->WorldCorners();
    int ink = 0, total = 0;
    for (float y = corners[0].y; y < corners[1].y; y += 1)
        for (float x = corners[0].x; x < corners[3].x; x += 1, ++total) ink += At(x, y).Luma() < 0.4f;
    // At least 2 percent of the title's rectangle has to be dark, which an undrawn title would
    // miss, and less than half, which a solid block would exceed.
    EXPECT_GT(ink, total / 50) << "dark glyph pixels on the white panel";
    EXPECT_LT(ink, total / 2);
    // Two pixels in from the lower left corner, where no glyph is expected to reach.
    EXPECT_GT(At(corners[0].x + 2, corners[0].y + 2).Luma(), 0.85f)
        << "the panel around the text stays white";
}

INSTANTIATE_TEST_SUITE_P(Quality, ShowcaseScreenshot, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Low" : "High"); });

}  // namespace
