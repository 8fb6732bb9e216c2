/*
 * Takes one dialog template from JSON text to a working button: written to a temporary asset
 * folder, loaded, instantiated under a canvas, laid out and tapped. The checks look at the
 * instance rather than the template, so they also cover how references written as paths resolve
 * inside the copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TempAssets.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiScene.h"

namespace {

using qe::Object;
using qe::Vec2;

// Reference fields hold paths counted from the template's root, such as Tab/Check, and may name
// the very object that holds them. The field decides which component is meant: targetGraphic finds
// the Image on OkBtn, group the ToggleGroup on Tab.
const char* kDialog = R"({
  "kind": "template", "name": "Dialog",
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
    {"type": "Image", "fields": {"color": "#00000080"}}],
  "children": [
    {"name": "OkBtn", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                           "anchoredPosition": [0, 40], "sizeDelta": [240, 90]}},
      {"type": "Image", "fields": {"sprite": "Assets/ui/btn.png", "type": "Sliced"}},
      {"type": "Button", "fields": {"targetGraphic": "OkBtn", "interactable": true}}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "Text", "fields": {"text": "确定", "fontSize": 36, "alignment": "MiddleCenter",
                                   "raycastTarget": false}}]}]},
    {"name": "Tab", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 300]}},
      {"type": "ToggleGroup", "fields": {"allowSwitchOff": false}},
      {"type": "Image"},
      {"type": "Toggle", "fields": {"group": "Tab", "graphic": "Tab/Check", "isOn": false}}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]
})";

TEST(UITemplate, ReadInstantiatedLaidOutAndClicked) {
    TempAssets files;
    files.Write("ui/Dialog.json", kDialog);
    qe::test::UiScene ui(1080, 1920);
    // Files are written relative to the root, while asset paths put Assets/ in front of the same
    // name.
    qe::AssetLoader loader{ui.world, files.Root()};
    std::string error;
    // The cast yields null for a failed load and for an asset of another kind, so the assertion
    // below covers both.
    auto dialog =
        std::dynamic_pointer_cast<const qe::TemplateAsset>(loader.LoadNow("Assets/ui/Dialog.json", &error));
    ASSERT_TRUE(dialog) << error;

    Object* panel = ui.world.Instantiate(*dialog->root, ui.canvas);
    EXPECT_TRUE(panel->GetComponent<qe::RectTransform>()->IsStretchedOverParent());
    Object* ok = panel->Find("OkBtn");
    // Corner 0 is the lower left and corner 2 the upper right. Anchored at the bottom middle, the
    // button spans 240 to 480 units across and 40 to 130 up, which is 360 to 720 by 60 to 195
    // pixels.
    auto corners = ok->GetComponent<qe::RectTransform>()->WorldCorners();
    EXPECT_NEAR(corners[0].x, (360 - 120) * 1.5f, 1e-3f) << "centred on the bottom edge, 1.5 pixels a unit";
    EXPECT_NEAR(corners[0].y, 40 * 1.5f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 130 * 1.5f, 1e-3f);

    auto* label = panel->Find("OkBtn/Label")->GetComponent<qe::Text>();
    EXPECT_EQ(label->text, "确定");
    EXPECT_EQ(label->Layout().shownLines, 1);
    EXPECT_EQ(ok->GetComponent<qe::Image>()->type, qe::ImageType::Sliced);

    auto* button = ok->GetComponent<qe::Button>();
    EXPECT_EQ(button->targetGraphic.Get(), ok->GetComponent<qe::Image>())
        << "the reference points into the copy";
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // 540 is the middle of the screen and 100 lies between 60 and 195, so the tap falls on the
    // button and on the label stretched over it.
    ui.run.Tap({540, 100});
    EXPECT_EQ(clicks, 1) << "through the label, which is no ray cast target";

    auto* tab = panel->Find("Tab")->GetComponent<qe::Toggle>();
    EXPECT_EQ(tab->group.Get(), panel->Find("Tab")->GetComponent<qe::ToggleGroup>());
    EXPECT_EQ(tab->graphic->fadeAlpha, 0) << "off from the template: its check mark hidden";
}

}  // namespace
