/*
 * Scrolls content inside a 400-unit view by drag, wheel and direct positioning, then checks where
 * it stops and what listeners hear. The fixture records the vertical normalized position, which is
 * 1 at the top and 0 at the bottom. Notifications and limits are applied as frames are stepped, so
 * a position set by code is checked after a step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiScene.h"

namespace {

using qe::RectTransform;
using qe::Vec2;

class ScrollViewTest : public ::testing::Test {
protected:
    qe::test::UiScene ui;
    qe::ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> seen;  // vertical normalized positions notified

    // A 400 x 400 view over content hung from its top edge.
    void Build(float contentHeight) {
        // The content spans the view's width and has its pivot on its top edge, so an anchored y
        // of 0 shows the top and larger values move it up. The listener is attached before the
        // step so that the first frame's report is recorded.
        qe::Object* o = ui.Box(ui.canvas, "view", {0, 0}, {400, 400});
        o->AddComponent<qe::RectMask>();
        view = o->AddComponent<qe::ScrollView>();
        content = o->CreateChild("content")->AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, contentHeight});
        content->SetAnchoredPosition({0, 0});
        view->content = content;
        view->onValueChanged.AddListener([this](Vec2 n) { seen.push_back(n.y); });
        ui.run.Step();
    }
    float ContentY() { return content->AnchoredPosition().y; }
    // Starts at the view's centre; a positive dy drags upward and reveals what lies lower in the
    // content.
    void Drag(float dy, int frames) { ui.run.Drag(ui.Screen({0, 0}), ui.Screen({0, dy}), frames); }
};

TEST_F(ScrollViewTest, NotifiesOncePerFrameThatMovesOrResizes) {
    Build(900);
    EXPECT_EQ(seen, std::vector<float>{1}) << "the first frame reports where it starts: at the top";
    seen.clear();
    ui.run.Frames(3);
    EXPECT_TRUE(seen.empty()) << "nothing moved";

    Drag(100, 4);  // 25 px a frame; the first frame's 25 include the drag threshold
    ASSERT_EQ(seen.size(), 4u);
    // 900 of content in a view of 400 leaves 500 of travel, so the position is 1 - y / 500. Moving
    // 25 a frame lowers it by 0.05 each time.
    const float want[] = {0.95f, 0.9f, 0.85f, 0.8f};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], want[i], 1e-4f) << i;
    EXPECT_FLOAT_EQ(ContentY(), 100);

    seen.clear();
    content->SetAnchoredPosition({0, 200});
    ui.run.Step();
    // The content stays at y = 200 while its travel grows from 500 to 1000, so the normalized
    // position rises from 0.6 to 0.8. A resize must therefore notify even without any movement.
    content->SetSizeDelta({0, 1400});
    ui.run.Step();
    ASSERT_EQ(seen.size(), 2u) << "a position set by code, then a taller content";
    EXPECT_NEAR(seen[0], 0.6f, 1e-4f);
    EXPECT_NEAR(seen[1], 0.8f, 1e-4f);
}

TEST_F(ScrollViewTest, ContentStaysInsideTheView) {
    Build(900);
    Drag(-300, 3);
    EXPECT_FLOAT_EQ(ContentY(), 0) << "cannot pull the top below the view's top";
    // 2000 is far beyond the 500 of travel, so the content stops at 900 - 400 = 500, where the
    // normalized position is 0.
    Drag(2000, 4);
    EXPECT_FLOAT_EQ(ContentY(), 500) << "cannot push the bottom above the view's bottom";
    EXPECT_FLOAT_EQ(seen.back(), 0);

    ui.world.input.QueueScroll({ui.Screen({0, 0}), {0, 1}});
    ui.run.Step();
    EXPECT_FLOAT_EQ(ContentY(), 500 - view->scrollSensitivity) << "a wheel step up shows what lies above";

    content->SetAnchoredPosition({0, 650});
    ui.run.Step();
    EXPECT_FLOAT_EQ(ContentY(), 500) << "a position set past the end is pulled back";
}

TEST_F(ScrollViewTest, ShortContentDoesNotMove) {
    Build(300);
    // 300 of content in a view of 400 leaves no travel. The drag changes nothing, and the sole
    // report is the initial 1 from Build, so a zero range counts as being at the top.
    Drag(150, 3);
    EXPECT_FLOAT_EQ(ContentY(), 0);
    EXPECT_EQ(seen, std::vector<float>{1});
}

}  // namespace
