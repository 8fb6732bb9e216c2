/*
 * Checks three helpers without loading a scene: shortening province names, linear remapping, and
 * measuring a rectangle on the screen. The screen box is tested first with a plain function as the
 * camera, then with a real canvas and camera.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/MyUtils.h"

namespace {

TEST(ProvinceName, ShortensToTwoCharactersWithItsExceptions) {
    // Lengths are counted in characters, not UTF-8 bytes. Names that begin with 未知, or that are
    // shorter than two characters, give 省, while 黑龙江 keeps all three of its characters.
    const std::pair<std::string, std::string> cases[] = {
        {"广东省", "广东"}, {"内蒙古自治区", "内蒙"}, {"黑龙江省", "黑龙江"},
        {"未知地区", "省"}, {"未知", "省"},           {"", "省"},
        {"京", "省"},       {"上海", "上海"},         {"Ontario", "On"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(MyUtils::GetSimpleProvinceName(in), out) << in;
}

TEST(Remap, IsLinearAndUnclamped) {
    struct Case {
        float value, expected;
    };
    // The input range runs downwards, 0.5625 to 10 and 0.45 to 0. Halfway, 0.50625 gives 5; 0.4
    // lies outside and gives -0.05 / 0.1125 * 10 = -4.444 instead of stopping at 0.
    const Case cases[] = {{0.5625f, 10.0f}, {0.45f, 0.0f}, {0.4f, -4.444f}, {0.50625f, 5.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(MyUtils::Remap(c.value, 0.5625f, 0.45f, 10, 0), c.expected, 1e-3f);
}

TEST(ScreenBox, MeasuresFromTheTopLeftInViewportUnits) {
    // A camera that maps world x, y straight to viewport units over a 100-unit screen.
    auto toViewport = [](const qe::Vec3& p) { return qe::Vec3(p.x / 100, p.y / 100, 0); };
    auto box = MyUtils::GetScreenBox(
        {qe::Vec3(10, 20, 0), qe::Vec3(10, 60, 0), qe::Vec3(50, 60, 0), qe::Vec3(50, 20, 0)}, toViewport);
    EXPECT_NEAR(box.x, 0.1f, 1e-6f);
    // World y grows upwards but the box is measured from the top, so the upper edge at 0.6 becomes
    // 1 - 0.6 = 0.4.
    EXPECT_NEAR(box.y, 0.4f, 1e-6f);
    EXPECT_NEAR(box.w, 0.4f, 1e-6f);
    EXPECT_NEAR(box.h, 0.4f, 1e-6f);
}

TEST(ScreenBox, OfAUiRectangleThroughTheUiCamera) {
    qe::World world;  // 720 x 1280: one canvas unit per pixel
    qe::Object* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<qe::Canvas>();
    canvas->AddComponent<qe::RectTransform>();
    qe::Object* button = canvas->CreateChild("Button");
    auto* rt = button->AddComponent<qe::RectTransform>();
    rt->SetSizeDelta({180, 128});
    rt->SetAnchoredPosition({-90, 320});  // centred at (270, 960) from the bottom-left
    auto* camera = world.CreateObject("UICamera")->AddComponent<qe::Camera>();
    auto box = MyUtils::GetScreenBox(*rt, *camera);
    EXPECT_NEAR(box.x, 180.0f / 720, 1e-4f);
    // The rectangle spans 960 - 64 = 896 to 960 + 64 = 1024 from the bottom, so its top edge lies
    // 0.2 of the screen height from the top. Across, it runs from 180 to 360.
    EXPECT_NEAR(box.y, 1 - 1024.0f / 1280, 1e-4f);
    EXPECT_NEAR(box.w, 180.0f / 720, 1e-4f);
    EXPECT_NEAR(box.h, 128.0f / 1280, 1e-4f);
}

}  // namespace
