#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle and a handle, set by pressing and
// dragging.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace qe {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
public:
    /// Its anchors along the slider's axis run from the start to the value.
    Ref<RectTransform> fillRect;
    /// Anchored at the value along the slider's axis.
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Signal<float> onValueChanged;

    float minValue = 0;
    float maxValue = 1;
    /// Values are rounded to integers.
    bool wholeNumbers = false;
    /// Sets the range and the rounding, then brings the value inside (listeners hear of a change).
    void SetRange(float min, float max, bool whole);

    float Value() const { return value_; }
    /// Clamped (and rounded for whole numbers); listeners hear of a change.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, n)); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnCreate() override { UpdateVisuals(); }
    void RemapReferences(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);

    float value_ = 0;
};

}  // namespace qe
