// The puzzle screen's panels as drawn: every button sits inside its card with a margin to spare.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/resources/RegisterGameTypes.h"

namespace {

// Canvas units, here one per pixel: a button nearer its card's edge than this reads as touching it.
constexpr float kMargin = 12;

// Loads the panel templates one by one under a bare canvas and compares world corners, so a layout
// edit that pushes a button to its card's edge fails with the panel, button and side named.
TEST(PanelLayout, EveryButtonKeepsAMarginInsideItsCard) {
    RegisterGameTypes(qe::TypeRegistry::Global());
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::AssetLoader loader{world};
    qe::Object* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<qe::Canvas>();
    canvas->AddComponent<qe::RectTransform>();
    for (const char* name : {"StartPanel", "WinPanel", "FailPanel", "FailNextPanel", "ItemRemoveCarPop",
                             "ItemAddWalkPop", "ItemAddTimePop", "ItemHintPop"}) {
        std::string error;
        // The cast gives null both for a failed load and for an asset that isn't a template, so
        // one check covers both.
        auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(loader.LoadNow(
            std::string("Assets/Quillon/GameRes/NormaleRes/UI/Panels/") + name + ".json", &error));
        ASSERT_TRUE(tpl) << error;
        qe::Object* panel = world.Instantiate(*tpl->root, canvas);
        qe::Object* card = panel->FindDeep("Card");
        ASSERT_NE(card, nullptr) << name;
        auto box = card->GetComponent<qe::RectTransform>()->WorldCorners();
        int buttons = 0;
        // The true includes inactive children, which matters for buttons that a panel shows only
        // later.
        for (qe::Button* b : card->GetComponentsInChildren<qe::Button>(true)) {
            auto c = b->GetComponent<qe::RectTransform>()->WorldCorners();
            const std::string where = std::string(name) + "/" + b->GetObject().Name();
            // Corner 0 is the bottom left and corner 2 the top right. A card starting at x 100
            // with a button at 110 leaves 10, below 12, and fails.
            EXPECT_GE(c[0].x - box[0].x, kMargin) << where << " left";
            EXPECT_GE(c[0].y - box[0].y, kMargin) << where << " bottom";
            EXPECT_GE(box[2].x - c[2].x, kMargin) << where << " right";
            EXPECT_GE(box[2].y - c[2].y, kMargin) << where << " top";
            ++buttons;
        }
        // Without a button the loop above would check nothing and the panel would pass unseen.
        EXPECT_GT(buttons, 0) << name;
        world.Destroy(panel);
    }
}

}  // namespace
