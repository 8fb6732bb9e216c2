/*
 * Drives slider, button and toggle controls through a simulated scene and checks the state they
 * expose afterwards. Each test builds boxes under a canvas, attaches controls, then sends pointer
 * input or changes properties directly. Tints are read after a frame step, whereas values and
 * interactability are often read straight after the change. Listener callbacks append to a vector,
 * so the tests check which notifications arrive, in what order, and that unchanged values produce
 * none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiScene.h"

namespace {

using qe::Object;
using qe::Vec2;

// The bar is 500 units wide and centred on the canvas, so its left edge lies at x = -250. Those
// numbers make the pointer position easy to convert into a fraction of the range.
TEST(Slider, WholeNumberRangeClampsRoundsAndFollowsThePointer) {
    qe::test::UiScene ui;
    Object* bar = ui.Box(ui.canvas, "bar", {0, 0}, {500, 40});
    auto* slider = bar->AddComponent<qe::Slider>();
    Object* fill = ui.Box(bar, "fill", {0, 0}, {0, 0});
    slider->fillRect = fill->GetComponent<qe::RectTransform>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider->SetRange(1, 500, true);

    // 0.3 clamps to 1 and the following 1 changes nothing, so the two calls add no second
    // notification. 499.6 rounds to 500, the upper bound.
    slider->SetValue(0.3f);
    slider->SetValue(1);
    slider->SetValue(499.6f);
    EXPECT_EQ(heard, (std::vector<float>{1, 500})) << "clamped, rounded, and told only of changes";

    // x = -125 is 125 units from the left edge, and 125 / 500 = 0.25. The value is round(1 +
    // 124.75) = 126, which normalizes to 125 / 499, about 0.2505. Rounding to whole numbers moves
    // the fraction off 0.25, so the last check allows 0.002, about one whole step of the range.
    ui.run.Tap(ui.Screen({-125, 0}));  // a quarter of the way along
    EXPECT_FLOAT_EQ(slider->Value(), std::round(1 + 0.25f * 499));
    EXPECT_NEAR(fill->GetComponent<qe::RectTransform>()->AnchorMax().x, slider->NormalizedValue(), 1e-6f);
    EXPECT_NEAR(slider->NormalizedValue(), 0.25f, 0.002f);
}

TEST(Button, TintFollowsPressAndInteractability) {
    qe::test::UiScene ui;
    Object* o = ui.Box(ui.canvas, "btn", {0, 0}, {200, 100});
    auto* button = o->AddComponent<qe::Button>();
    auto* image = o->GetComponent<qe::Image>();
    // A colour other than white shows that tinting works on a separate field: the same colour must
    // still be there after the pressed, normal and disabled tints have been applied.
    image->color = {1, 0.5f, 0.5f, 1};
    ui.run.PointerDown(ui.Screen({0, 0}));
    ui.run.Step();
    EXPECT_EQ(image->tint, button->colors.pressed);
    ui.run.PointerUp(ui.Screen({0, 0}));
    ui.run.Step();
    EXPECT_EQ(image->tint, button->colors.normal);

    o->AddComponent<qe::CanvasGroup>()->interactable = false;
    ui.run.Step();
    EXPECT_EQ(image->tint, button->colors.disabled) << "a group above greys it on the next frame";
    EXPECT_EQ(image->color, (qe::Color{1, 0.5f, 0.5f, 1})) << "its own colour stays for the game to read";
}

// Interactability is queried without stepping a frame after a group is added, toggled, disabled or
// reparented, so a cached answer must be refreshed at once. Component destruction is the exception
// here: those checks come after a step.
TEST(Button, GroupsAboveAreHeardAsTheyChangeComeGoAndWhenTheButtonMoves) {
    qe::test::UiScene ui;
    Object* panel = ui.Box(ui.canvas, "panel", {0, 0}, {400, 400});
    Object* other = ui.Box(ui.canvas, "other", {0, 0}, {400, 400});
    Object* o = ui.Box(panel, "btn", {0, 0}, {200, 100});
    auto* button = o->AddComponent<qe::Button>();
    ASSERT_TRUE(button->IsInteractable());

    auto* group = panel->AddComponent<qe::CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable()) << "a group added above";
    group->interactable = true;
    EXPECT_TRUE(button->IsInteractable()) << "its flag read as it stands";
    group->interactable = false;
    group->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable()) << "a disabled group";
    // Enabling the group again restores its block, because its interactable flag is still false.
    // The next check therefore depends on the nearer group overriding an active one.
    group->SetEnabled(true);

    auto* own = o->AddComponent<qe::CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable()) << "the nearer group starts afresh";
    ui.world.Destroy(own);
    ui.run.Step();
    EXPECT_FALSE(button->IsInteractable()) << "the nearer group gone";

    o->SetParent(other);
    EXPECT_TRUE(button->IsInteractable()) << "moved out from under the group";
    o->SetParent(panel);
    EXPECT_FALSE(button->IsInteractable());
    ui.world.Destroy(group);
    ui.run.Step();
    EXPECT_TRUE(button->IsInteractable()) << "the group gone";
}

TEST(Button, TintFindsItsGraphicAgainWhenItGoesAndACopyTintsItsOwn) {
    qe::test::UiScene ui;
    Object* o = ui.Box(ui.canvas, "btn", {0, 0}, {200, 100});
    auto* button = o->AddComponent<qe::Button>();
    button->SetInteractable(false);
    ui.run.Step();
    // The copy is taken while the original is disabled and is then made interactable. With the two
    // buttons in opposite states, a copy still tinting the original's image would fail at least
    // one of the two expectations.
    Object* copy = ui.world.Instantiate(*o, ui.canvas);
    copy->GetComponent<qe::Button>()->SetInteractable(true);
    ui.run.Step();
    EXPECT_EQ(o->GetComponent<qe::Image>()->tint, button->colors.disabled);
    EXPECT_EQ(copy->GetComponent<qe::Image>()->tint, button->colors.normal) << "the copy's own image";

    // The button stays disabled while its image is replaced by another graphic type. The new
    // graphic must receive the disabled tint on the next step although the button's own state has
    // not changed.
    ui.world.Destroy(o->GetComponent<qe::Image>());
    auto* second = o->AddComponent<qe::RawImage>();
    ui.run.Step();
    EXPECT_EQ(second->tint, button->colors.disabled) << "the graphic that came after the first went";
}

// Builds three toggles in one group, with the first on, and records their changes as text such as
// "tab1 on". Tests share this starting state and tap by index.
class ToggleGroupTest : public ::testing::Test {
protected:
    qe::test::UiScene ui;
    qe::ToggleGroup* group = nullptr;
    std::vector<qe::Toggle*> tabs;
    std::vector<std::string> heard;

    void SetUp() override {
        group = ui.canvas->AddComponent<qe::ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            Object* o =
                ui.Box(ui.canvas, "tab" + std::to_string(i), {-200.0f + 200.0f * float(i), 0}, {150, 80});
            auto* t = o->AddComponent<qe::Toggle>();
            t->graphic = ui.Box(o, "check", {0, 0}, {20, 20})->GetComponent<qe::Image>();
            // The initial state is set before the group and the listener are attached, and without
            // notification, so the log starts empty and the first entries come from a tap.
            t->SetIsOnWithoutNotify(i == 0);
            t->group = group;
            // The listener outlives this loop iteration, so it captures the name by value; a
            // reference to the local string would dangle.
            std::string name = o->Name();
            t->onValueChanged.AddListener(
                [this, name](bool on) { heard.push_back(name + (on ? " on" : " off")); });
            tabs.push_back(t);
        }
    }
    // Repeats the position formula used in SetUp: indices 0, 1 and 2 map to x = -200, 0 and 200.
    // Both must change together, or taps will miss the tabs.
    void Tap(int i) { ui.run.Tap(ui.Screen({-200.0f + 200.0f * float(i), 0})); }
};

TEST_F(ToggleGroupTest, OneOnAtATime) {
    Tap(1);
    // The toggle losing its place is reported before the one gaining it, so a listener never hears
    // two tabs on at once.
    EXPECT_EQ(heard, (std::vector<std::string>{"tab0 off", "tab1 on"}));
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_EQ(tabs[0]->graphic->fadeAlpha, 0) << "the check mark hides";

    heard.clear();
    Tap(1);
    EXPECT_TRUE(tabs[1]->IsOn()) << "the last toggle on cannot be switched off";
    EXPECT_TRUE(heard.empty());

    group->allowSwitchOff = true;
    Tap(1);
    EXPECT_FALSE(tabs[1]->IsOn());
    EXPECT_EQ(heard, std::vector<std::string>{"tab1 off"});
}

}  // namespace
