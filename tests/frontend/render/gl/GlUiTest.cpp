/*
 * Draws canvas graphics offscreen and compares single pixels, or the number of draw calls, with
 * what is expected. A test places boxes and pictures in canvas units from the centre, calls Draw
 * once, and then samples with Check. Draw has to come first, because it fills the pixels and the
 * draw count that the checks read. Graphics are painted in the order they are created, which the
 * overlap cases rely on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TempAssets.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using qe::Color;
using qe::Vec2;

constexpr int kW = 360, kH = 640;  // half a phone: one canvas unit is half a pixel

struct Probe {
    Vec2 at;  // canvas units from the centre
    Color expect;
};

class GlUiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        context = qe::GlContext::OpenOffscreen(kW, kH, &error).release();
        ASSERT_TRUE(context) << error;
    }
    static void TearDownTestSuite() { delete context; }

    void SetUp() override {
        // Has to be on disk before a box that names Assets/m/Grey.json is drawn.
        files.Write("m/Grey.json", R"({"kind": "material", "shader": "grey"})");
        world.screenWidth = kW;
        world.screenHeight = kH;
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<qe::Canvas>();
        canvas->AddComponent<qe::RectTransform>();
    }

    // Returns the image so that the caller can set its fill, corners or material before drawing.
    qe::Image* Box(qe::Object* parent, Vec2 pos, Vec2 size, Color c) {
        qe::Object* o = parent->CreateChild("Box");
        auto* rt = o->AddComponent<qe::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        auto* img = o->AddComponent<qe::Image>();
        img->color = c;
        return img;
    }

    qe::RawImage* Picture(Vec2 pos, Vec2 size, std::shared_ptr<qe::Texture> texture) {
        qe::Object* o = canvas->CreateChild("Picture");
        auto* rt = o->AddComponent<qe::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        auto* raw = o->AddComponent<qe::RawImage>();
        // The texture is handed over directly, so a picture needs no asset file.
        raw->liveTexture = std::move(texture);
        return raw;
    }

    void Draw() {
        qe::GlRenderer renderer(*context);
        std::string error;
        ASSERT_TRUE(renderer.Init(&error)) << error;
        world.Step(1.0f / 60);
        renderer.Render(world);
        // Copied out because the renderer is local and gone when this function returns.
        uiDraws = renderer.LastPassTimes().uiDraws;
        int w = 0, h = 0;
        pixels = renderer.ReadPixels(&w, &h);
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }

    Color At(Vec2 canvasPoint) const {
        // The factor is 360 / 720 = 0.5. Canvas y grows upwards while rows are stored from the
        // top, so the row is flipped: {-200, 400} becomes screen point (80, 520) and row 640 - 1 -
        // 520 = 119.
        Vec2 s = Vec2(kW, kH) * 0.5f + canvasPoint * (float(kW) / qe::Canvas::kReferenceWidth);
        int row = kH - 1 - int(s.y);
        const uint8_t* p = &pixels[(size_t(row) * kW + size_t(s.x)) * 4];
        // Alpha is reported as 1 rather than read, and Check compares the three colour channels.
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }

    void Check(const Probe& p, const char* what) const {
        // The tolerance of 0.05 is nearly 13 of 255 levels, enough for rounding and far less than
        // the gap between the colours told apart here.
        Color c = At(p.at);
        EXPECT_NEAR(c.r, p.expect.r, 0.05f) << what << " at " << p.at.x << "," << p.at.y;
        EXPECT_NEAR(c.g, p.expect.g, 0.05f) << what << " at " << p.at.x << "," << p.at.y;
        EXPECT_NEAR(c.b, p.expect.b, 0.05f) << what << " at " << p.at.x << "," << p.at.y;
    }

    static qe::GlContext* context;
    // Declared ahead of the loader, whose initializer asks for the root: members are initialised
    // in the order of their declaration.
    TempAssets files;
    qe::AssetLoader loader{files.Root()};
    qe::World world;
    qe::Object* canvas = nullptr;
    std::vector<uint8_t> pixels;
    int uiDraws = 0;
};

qe::GlContext* GlUiTest::context = nullptr;

const Color kBlack{0, 0, 0, 1};

TEST_F(GlUiTest, ImagesFillsCornersGreyAndGroupAlpha) {
    Box(canvas, {-200, 400}, {100, 100}, {1, 0, 0, 1});
    // Pure red turned grey keeps its brightness weight, 0.299, in all three channels.
    Box(canvas, {0, 400}, {100, 100}, {1, 0, 0, 1})->material = "Assets/m/Grey.json";
    qe::Image* half = Box(canvas, {200, 400}, {100, 100}, {0, 1, 0, 1});
    half->type = qe::ImageType::Filled;
    // The box spans 150 to 250 and keeps its left half, so the probe at 175 is green and the one
    // at 225 black.
    half->SetFillAmount(0.5f);
    qe::Image* quarter = Box(canvas, {-200, 150}, {100, 100}, {0, 0, 1, 1});
    quarter->type = qe::ImageType::Filled;
    quarter->fillMethod = qe::FillMethod::Radial360;
    // A quarter turn clockwise from the bottom covers the lower left of the box. Around the centre
    // (-200, 150) that includes (-225, 125), while the probes right of the centre stay black.
    quarter->SetFillAmount(0.25f);
    // A radius of half the side makes a circle. The probe at (46, 196) is 46 off the centre both
    // ways, about 65 in all, and so outside the radius of 50.
    Box(canvas, {0, 150}, {100, 100}, {1, 1, 1, 1})->cornerRadius = 50;
    qe::Image* faded = Box(canvas, {200, 150}, {100, 100}, {1, 1, 1, 1});
    // White at half alpha over black gives 0.5.
    faded->GetObject().AddComponent<qe::CanvasGroup>()->alpha = 0.5f;
    Box(canvas, {0, -150}, {100, 100}, {1, 0, 0, 1});
    // Overlaps the red box from -10 to 50, so the probe at 10 shows which is on top and the one at
    // -40 sees red alone.
    Box(canvas, {40, -150}, {100, 100}, {0, 0, 1, 1});
    Draw();

    const struct {
        const char* what;
        Probe probe;
    } cases[] = {
        {"plain colour", {{-200, 400}, {1, 0, 0, 1}}},
        {"grey material", {{0, 400}, {0.299f, 0.299f, 0.299f, 1}}},
        {"filled half, kept side", {{175, 400}, {0, 1, 0, 1}}},
        {"filled half, cut side", {{225, 400}, kBlack}},
        {"radial quarter from the bottom, clockwise", {{-225, 125}, {0, 0, 1, 1}}},
        {"radial quarter, rest", {{-175, 175}, kBlack}},
        {"radial quarter, other side", {{-175, 125}, kBlack}},
        {"rounded middle", {{0, 150}, {1, 1, 1, 1}}},
        {"rounded corner cut", {{46, 196}, kBlack}},
        {"group alpha", {{200, 150}, {0.5f, 0.5f, 0.5f, 1}}},
        {"later sibling on top", {{10, -150}, {0, 0, 1, 1}}},
        {"earlier sibling beside", {{-40, -150}, {1, 0, 0, 1}}},
        {"empty canvas", {{0, -500}, kBlack}},
    };
    for (const auto& c : cases) Check(c.probe, c.what);
}

// Plain boxes share a draw call across pictures that do not overlap them, never across one that does.
TEST_F(GlUiTest, BatchedGraphicsKeepTheirOrderWhereTheyOverlap) {
    // Red spans -250 to -150, green -200 to -100 and blue -150 to -50, so each covers half of the
    // one before, and the probes at -230, -175 and -125 see one colour each.
    Box(canvas, {-200, 300}, {100, 100}, {1, 0, 0, 1});
    Picture({-150, 300}, {100, 100},
            qe::Texture::Solid(4, 4, 0x00ff00ff));       // green, over the red box's right half
    // Drawn together with the red box it would end up beneath the picture, and the probe at -125
    // would read green.
    Box(canvas, {-100, 300}, {100, 100}, {0, 0, 1, 1});  // blue, over the picture's right half
    Box(canvas, {200, 300}, {100, 100}, {1, 1, 0, 1});   // yellow, far from the picture
    Picture({200, 0}, {100, 100}, qe::Texture::Solid(4, 4, 0x00ff00ff));
    // Spans 170 to 230 inside a picture of 150 to 250, so the probe at 240 still sees the picture
    // around it.
    Box(canvas, {200, 0}, {60, 60}, {1, 0, 1, 1});  // magenta, inside the second picture
    Draw();

    const struct {
        const char* what;
        Probe probe;
    } cases[] = {
        {"first box", {{-230, 300}, {1, 0, 0, 1}}},
        {"picture over the first box", {{-175, 300}, {0, 1, 0, 1}}},
        {"box over the picture", {{-125, 300}, {0, 0, 1, 1}}},
        {"box beside", {{200, 300}, {1, 1, 0, 1}}},
        {"box inside a picture", {{200, 0}, {1, 0, 1, 1}}},
        {"picture around it", {{240, 0}, {0, 1, 0, 1}}},
    };
    for (const auto& c : cases) Check(c.probe, c.what);
}

TEST_F(GlUiTest, GraphicsApartShareDrawCalls) {
    // Both pictures use the same texture, so one draw call can hold them.
    auto icon = qe::Texture::Solid(4, 4, 0x00ff00ff);
    // Creation order alternates box, icon, box, icon, which would take four draws if kept
    // strictly. The buttons are 400 units apart, so the second box may be drawn before the first
    // icon without changing the picture.
    for (float x : {-200.0f, 200.0f}) {  // two buttons, each a box with an icon on it
        Box(canvas, {x, 0}, {100, 100}, {1, 0, 0, 1});
        Picture({x, 0}, {50, 50}, icon);
    }
    Draw();
    EXPECT_EQ(uiDraws, 2);  // the boxes, then the icons
    for (float x : {-200.0f, 200.0f}) {
        // The icon reaches 25 units from the centre and the box 50, so a probe 40 to the side sees
        // the box alone.
        Check({{x, 0}, {0, 1, 0, 1}}, "icon");
        Check({{x + 40, 0}, {1, 0, 0, 1}}, "box");
    }
}

}  // namespace
