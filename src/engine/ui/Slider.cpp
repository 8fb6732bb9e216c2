/*
 * Keeps a value within its range and shows it by moving the anchors of the fill and handle along
 * one axis. Pointer input takes the reverse path: screen point to local point, to a fraction of
 * the track, to a value. Programmatic and range changes meet in Set, which clamps, redraws and
 * then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace qe {

namespace {
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
int AxisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
}  // namespace

void Slider::SetRange(float min, float max, bool whole) {
    minValue = min;
    maxValue = max;
    wholeNumbers = whole;
    // Fits the current value to the new range; listeners hear of it only if that changes the
    // value.
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, since a new range moves the fill and handle too.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    int axis = AxisOf(direction);
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        // The fill grows from the end where the value is lowest: at 0.3 it spans 0 to 0.3, or 0.7
        // to 1 when reversed. The other axis keeps its anchors.
        lo[axis] = Reversed(direction) ? 1 - n : 0;
        hi[axis] = Reversed(direction) ? 1 : n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        // Equal anchors make the handle follow a point without stretching.
        lo[axis] = hi[axis] = Reversed(direction) ? 1 - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The area the handle (or fill) moves in: its parent, else the slider itself.
    RectTransform* area = GetComponent<RectTransform>();
    RectTransform* moving = handleRect ? handleRect.Get() : fillRect.Get();
    if (moving && moving->GetObject().Parent())
        if (auto* p = moving->GetObject().Parent()->GetComponent<RectTransform>()) area = p;
    if (!area) return;
    Vec2 local;
    if (!area->ScreenToLocal(screen, local)) return;
    int axis = AxisOf(direction);
    UIRect r = area->Rect();
    float length = r.Size()[axis];
    // Guards the division below against a track with no length.
    if (length <= 0) return;
    // On a track 200 long starting at -100, a local 50 gives 0.75, or 0.25 when reversed. Points
    // beyond the ends stick to them.
    float n = Clamp01((local[axis] - r.Min()[axis]) / length);
    SetNormalizedValue(Reversed(direction) ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call sets the pressed state and tint, which this override would otherwise lose.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fillRect);
    map.Remap(handleRect);
}

}  // namespace qe
