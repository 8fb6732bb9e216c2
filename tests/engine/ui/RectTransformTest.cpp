/*
 * Checks how anchors, pivot, offsets, size and scale combine into corner positions on screen.
 * Expected corners are written in parent or canvas units and converted to pixels before
 * comparison. Single tests then cover canvas scaling, stretching with insets, and the link between
 * anchored and local position. Comparisons mostly allow a thousandth of a unit or pixel, as the
 * values pass through several floating-point steps.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiScene.h"

namespace {

using qe::Object;
using qe::RectTransform;
using qe::Vec2;
using qe::Vec3;

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// One row of the layout table: the inputs set on the child and the two opposite corners they
// should give. Rows without rotation need no more, because the other two corners follow from
// these.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float scale;
    Vec2 wantMin, wantMax;  // corners in the 400 x 200 parent's space (parent pivot at its centre)
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

// The parent is centred on the canvas, so its space and the canvas space share an origin and the
// wanted corners can go straight into the screen conversion. At 1080 pixels across 720 units, a
// corner at x = -50 lies 75 pixels left of the centre.
TEST_P(RectLayout, CornersInParentAndOnScreen) {
    const LayoutCase& c = GetParam();
    qe::test::UiScene ui(1080, 1920);  // 1.5 pixels per unit
    Object* parent = ui.Box(ui.canvas, "parent", {0, 0}, {400, 200});
    Object* child = parent->CreateChild("child");
    auto* rt = child->AddComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    child->transform().SetLocalScale(Vec3(c.scale));

    auto corners = rt->WorldCorners();
    Vec2 bl = ui.Screen(c.wantMin), tr = ui.Screen(c.wantMax);
    // The corners run clockwise from the bottom-left: bottom-left, top-left, top-right,
    // bottom-right. Code that indexes them relies on this order.
    ExpectNear(Vec2(corners[0]), bl, "bottom-left");
    ExpectNear(Vec2(corners[1]), {bl.x, tr.y}, "top-left");
    ExpectNear(Vec2(corners[2]), tr, "top-right");
    ExpectNear(Vec2(corners[3]), {tr.x, bl.y}, "bottom-right");
}

// With both anchors at one point, sizeDelta is the size itself; with anchors apart, it is added to
// the span between them. "StretchedAcross" has width 400 - 20 = 380 centred on x = 5, hence -185
// to 195. "BottomLeftAnchorAndPivot" starts at (-200, -100) and adds (10, 20), giving (-190, -80).
// "ScaledAboutPivot" keeps its lower-left pivot at (10, 10) and doubles 100 x 50 from there,
// reaching (210, 110).
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayout,
    ::testing::Values(
        LayoutCase{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, 1, {-50, -25}, {50, 25}},
        LayoutCase{"BottomLeftAnchorAndPivot",
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {10, 20},
                   {100, 50},
                   1,
                   {-190, -80},
                   {-90, -30}},
        LayoutCase{
            "TopRightAnchorAndPivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, 1, {140, 40}, {190, 90}},
        LayoutCase{
            "TopLeftPivotAtCentre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}, 1, {0, -50}, {100, 0}},
        LayoutCase{"Stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, 1, {-200, -100}, {200, 100}},
        LayoutCase{
            "StretchedAcross", {0, .5f}, {1, .5f}, {.5f, .5f}, {5, 0}, {-20, 40}, 1, {-185, -20}, {195, 20}},
        LayoutCase{"StretchedPivotLowerLeft",
                   {0, 0},
                   {1, 1},
                   {0, 0},
                   {0, 0},
                   {-100, -50},
                   1,
                   {-200, -100},
                   {100, 50}},
        LayoutCase{"ScaledAboutPivot",
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {10, 10},
                   {100, 50},
                   2,
                   {10, 10},
                   {210, 110}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, CanvasIs720WideAndFollowsTheAspect) {
    // The width stays at 720 units and the height follows the screen: 1080 x 2340 gives 720 * 2340
    // / 1080 = 1560 units. A stretched child must still end exactly at the screen's pixel corners.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{720, 1280}}) {
        qe::test::UiScene ui(w, h);
        EXPECT_NEAR(ui.canvas->GetComponent<qe::Canvas>()->Size().y, 720.0f * float(h) / float(w), 1e-3f);
        Object* full = ui.Box(ui.canvas, "full", {0, 0}, {0, 0});
        full->GetComponent<RectTransform>()->StretchOverParent();
        auto corners = full->GetComponent<RectTransform>()->WorldCorners();
        ExpectNear(Vec2(corners[0]), {0, 0}, "screen bottom-left");
        ExpectNear(Vec2(corners[2]), {float(w), float(h)}, "screen top-right");
    }
}

TEST(RectTransform, CornerOffsetsAfterStretching) {
    qe::test::UiScene ui;
    Object* parent = ui.Box(ui.canvas, "parent", {0, 0}, {400, 200});
    Object* child = ui.Box(parent, "child", {33, -7}, {10, 10});
    auto* rt = child->GetComponent<RectTransform>();
    // An off-centre pivot, together with the earlier position and size, gives stretching something
    // to overcome: the result must cover the parent whatever the pivot is.
    rt->SetPivot({0.2f, 0.8f});

    rt->StretchOverParent();
    EXPECT_TRUE(rt->IsStretchedOverParent());
    ExpectNear(rt->Size(), {400, 200}, "stretched size");

    // Offsets are measured from the matching parent corners, so positive minimum and negative
    // maximum values inset the rectangle. (-200, -100) + (10, 20) gives (-190, -80), and (200,
    // 100) + (-30, -40) gives (170, 60). Setting the maximum must leave the minimum where it was.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_FALSE(rt->IsStretchedOverParent());
    ExpectNear(rt->OffsetMin(), {10, 20}, "offset min reads back");
    ExpectNear(rt->OffsetMax(), {-30, -40}, "offset max reads back");
    auto corners = rt->WorldCorners();
    ExpectNear(Vec2(corners[0]), ui.Screen({-190, -80}), "inset bottom-left");
    ExpectNear(Vec2(corners[2]), ui.Screen({170, 60}), "inset top-right");

    rt->StretchOverParent();
    EXPECT_TRUE(rt->IsStretchedOverParent());
    ExpectNear(Vec2(rt->WorldCorners()[0]), ui.Screen({-200, -100}), "back over the parent");
}

TEST(RectTransform, AnchoredPositionAndLocalPositionStayInStep) {
    qe::test::UiScene ui;
    Object* panel = ui.Box(ui.canvas, "panel", {0, 0}, {400, 200});
    Object* badge = ui.Box(panel, "badge", {0, 0}, {20, 20});
    auto* rt = badge->GetComponent<RectTransform>();
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});  // hangs from the panel's top edge
    // The anchor is at (0, 100) in the panel's space, half its height of 200 above the centre.
    // Adding (15, -30) gives the local position (15, 70).
    rt->SetAnchoredPosition({15, -30});
    EXPECT_EQ(Vec2(badge->transform().LocalPosition()), Vec2(15, 70))
        << "anchored position drives the transform";

    // The reverse direction: a local position of zero is 100 below the anchor, so the anchored
    // position becomes (0, -100).
    badge->transform().SetLocalPosition({0, 0, 0});
    ExpectNear(rt->AnchoredPosition(), {0, -100}, "a local move is read back");

    // At height 300 the top edge rises to 150, so the badge's centre moves to y = 50. Half its
    // size of 20 puts the top-left corner at (-10, 60).
    panel->GetComponent<RectTransform>()->SetSizeDelta({400, 300});
    ExpectNear(rt->AnchoredPosition(), {0, -100}, "a parent resize keeps the anchored position");
    ExpectNear(Vec2(rt->WorldCorners()[1]), ui.Screen({-10, 60}), "and the badge follows the top edge");
}

}  // namespace
