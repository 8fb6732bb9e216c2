/*
 * Tells the type registry the names of the UI's enums, records and components and how to reach
 * their fields. Enums go first, then the components. Fields common to several components are
 * registered once, as the Graphic and Selectable records, and taken in through Base. Public
 * members are given as member pointers, while values behind methods are given as a getter and a
 * setter. The strings are separate from the C++ names, so renaming a member leaves the template
 * name as it was.
 */
#include "engine/ui/UITypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace qe {

namespace {

// Names and values are paired by hand, so a value added to one of these enums needs its own entry
// here to have a name.
void RegisterEnums(TypeRegistry& types) {
    types.RegisterEnum<ImageType>(
        "ImageType",
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    types.RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                  {"Vertical", FillMethod::Vertical},
                                                  {"Radial90", FillMethod::Radial90},
                                                  {"Radial180", FillMethod::Radial180},
                                                  {"Radial360", FillMethod::Radial360}});
    // Each entry carries its value, so the order of this list is free; the order in the enum
    // itself is not, as LayoutText computes row and column from it.
    types.RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                  {"UpperCenter", TextAnchor::UpperCenter},
                                                  {"UpperRight", TextAnchor::UpperRight},
                                                  {"MiddleLeft", TextAnchor::MiddleLeft},
                                                  {"MiddleCenter", TextAnchor::MiddleCenter},
                                                  {"MiddleRight", TextAnchor::MiddleRight},
                                                  {"LowerLeft", TextAnchor::LowerLeft},
                                                  {"LowerCenter", TextAnchor::LowerCenter},
                                                  {"LowerRight", TextAnchor::LowerRight}});
    types.RegisterEnum<HorizontalWrap>(
        "HorizontalWrap", {{"Wrap", HorizontalWrap::Wrap}, {"Overflow", HorizontalWrap::Overflow}});
    types.RegisterEnum<VerticalWrap>(
        "VerticalWrap", {{"Truncate", VerticalWrap::Truncate}, {"Overflow", VerticalWrap::Overflow}});
    types.RegisterEnum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                            {"RightToLeft", SliderDirection::RightToLeft},
                                                            {"BottomToTop", SliderDirection::BottomToTop},
                                                            {"TopToBottom", SliderDirection::TopToBottom}});
}

}  // namespace

void RegisterUITypes(TypeRegistry& types) {
    // Comes before the components because some of their fields, such as Text's alignment and
    // Slider's direction, are of these enum types.
    RegisterEnums(types);

    types.RegisterComponent<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    // Corner offsets are left out: they are the same numbers as position and size, and fields come in any
    // order.
    types.RegisterComponent<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Field("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Field("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Field("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Field("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
    // The alpha set here is the same member that Fade drives, so it is where a first fade starts
    // from.
    types.RegisterComponent<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Has no fields to set; registering the name is enough to make the type known.
    types.RegisterComponent<RectMask>("RectMask");

    // A record rather than a component: it supplies the shared fields of the types below that name
    // it as Base. The fadeAlpha that Toggle drives is not among them, so templates cannot set it
    // here.
    types.RegisterRecord<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Asset("material", &Graphic::material);
    // Base brings in color, raycastTarget and material. The fill amount goes through its setter,
    // unlike the other fields, which are written directly.
    types.RegisterComponent<Image>("Image")
        .Base<Graphic>()
        .Asset("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("cornerRadius", &Image::cornerRadius);
    types.RegisterComponent<RawImage>("RawImage")
        .Base<Graphic>()
        .Asset("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
    // Direct writes are enough here because Text::Layout compares the text and settings with its
    // cache on every call, so no setter has to mark the layout as stale.
    types.RegisterComponent<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing);
    // Adds nothing of its own to the Graphic fields.
    types.RegisterComponent<ClickSurface>("ClickSurface").Base<Graphic>();

    types.RegisterRecord<ColorTint>("ColorTint")
        .Field("normal", &ColorTint::normal)
        .Field("pressed", &ColorTint::pressed)
        .Field("disabled", &ColorTint::disabled);
    // Shared by Button, Slider and Toggle. Only interactable goes through methods; the rest are
    // plain members.
    types.RegisterRecord<Selectable>("Selectable")
        .Field("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("useTint", &Selectable::useTint)
        .Field("colors", &Selectable::colors);
    types.RegisterComponent<Button>("Button").Base<Selectable>();
    // The value is set without notifying, so filling a slider from a template does not call
    // onValueChanged. It still passes through Slider's own Set rather than being written straight
    // to the private member.
    types.RegisterComponent<Slider>("Slider")
        .Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::Value, &Slider::SetValueWithoutNotify);
    // Lists no members: a toggle joins through its own group field below.
    types.RegisterComponent<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // The state is also set without notifying. A toggle starts on, so a template that leaves out
    // isOn gets one that is on.
    types.RegisterComponent<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group);
    // Names no Base, so it has neither the Graphic nor the Selectable fields.
    types.RegisterComponent<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("vertical", &ScrollView::vertical)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("clamped", &ScrollView::clamped)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
}

}  // namespace qe
