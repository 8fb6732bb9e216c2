/*
 * Checks the order and contents of the list of graphics to draw, and compares them with what a ray
 * cast finds at the same point. Both walk the same hierarchy, but the draw list runs back to front
 * while the cast runs front to back. Group alpha and rectangle masks are tested against the
 * collected items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/UiScene.h"

namespace {

using qe::Object;

// Reduces draw items to their objects' names in list order, so a failed comparison shows readable
// names.
std::vector<std::string> Names(const std::vector<qe::DrawItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.graphic->GetObject().Name());
    return out;
}

TEST(DrawList, FollowsTheHierarchyWithLaterSiblingsOnTop) {
    qe::test::UiScene ui;
    Object* panel = ui.Box(ui.canvas, "panel", {0, 0}, {600, 600});
    ui.Box(panel, "a", {0, 0}, {100, 100});
    Object* b = ui.Box(panel, "b", {0, 0}, {100, 100});
    ui.Box(ui.canvas, "top", {0, 0}, {100, 100});
    ui.Box(panel, "hidden", {0, 0}, {100, 100})->SetActive(false);
    // The click surface is the panel's last child, so it lies above a and b. It is absent from the
    // expected draw list yet appears in the cast, second after "top".
    Object* surface = panel->CreateChild("surface");
    surface->AddComponent<qe::RectTransform>()->StretchOverParent();
    surface->AddComponent<qe::ClickSurface>();

    Object* under = ui.world.CreateObject("under");
    // A sorting order of -1 puts this whole canvas behind the main one although it is created
    // later, so "backdrop" comes first in the draw list and last in the hits.
    under->AddComponent<qe::Canvas>()->sortingOrder = -1;
    under->AddComponent<qe::RectTransform>();
    ui.Box(under, "backdrop", {0, 0}, {720, 1280});

    EXPECT_EQ(Names(qe::CollectDrawList(ui.world)),
              (std::vector<std::string>{"backdrop", "panel", "a", "b", "top"}));
    b->SetAsFirstSibling();
    EXPECT_EQ(Names(qe::CollectDrawList(ui.world)),
              (std::vector<std::string>{"backdrop", "panel", "b", "a", "top"}));

    // The centre point lies within every box, so the hits are the reverse of the draw order, with
    // "surface" added. The inactive "hidden" box is missing from both.
    std::vector<std::string> hits;
    for (const auto& h : qe::RaycastUIAll(ui.world, ui.Screen({0, 0}))) hits.push_back(h.object->Name());
    EXPECT_EQ(hits, (std::vector<std::string>{"top", "surface", "a", "b", "panel", "backdrop"}))
        << "the cast lists everything under the point, top-most first, click surfaces included";
}

TEST(DrawList, GroupsMultiplyAlphaAndMasksCutOffWhatLiesOutside) {
    qe::test::UiScene ui;
    Object* outer = ui.Box(ui.canvas, "outer", {0, 0}, {400, 400});
    outer->AddComponent<qe::CanvasGroup>()->alpha = 0.5f;
    outer->AddComponent<qe::RectMask>();
    Object* inner = ui.Box(outer, "inner", {0, 0}, {100, 100});
    inner->AddComponent<qe::CanvasGroup>()->alpha = 0.4f;
    inner->GetComponent<qe::Image>()->color = {1, 0, 0, 0.5f};
    // This box spans y = 350 to 450, while the mask ends at y = 200. It lies wholly outside, so it
    // is dropped from the list instead of being kept with a clip.
    ui.Box(outer, "outside", {0, 400}, {100, 100});

    auto items = qe::CollectDrawList(ui.world);
    ASSERT_EQ(Names(items), (std::vector<std::string>{"outer", "inner"}));
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    // The outer group's 0.5, the inner group's 0.4 and the image's own alpha of 0.5 multiply to
    // 0.1. The inner item is flagged as clipped even though it fits entirely within the mask.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f * 0.4f * 0.5f);
    EXPECT_TRUE(items[1].clipped);
    EXPECT_EQ(qe::RaycastUITop(ui.world, ui.Screen({0, 400})), nullptr) << "masked out for the ray cast too";
}

}  // namespace
