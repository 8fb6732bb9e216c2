/*
 * Switches toggles and keeps a group exclusive. Changes go through Toggle::Set, which asks the
 * group before going off and has it turn the others off after coming on. The group stores no
 * members; it searches the world for toggles that refer to it.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/World.h"

namespace qe {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    if (!GetObject().InScene()) return out;
    for (Toggle* t : GetWorld().FindComponents<Toggle>())
        if (t->group.Get() == this && t->Enabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->IsOn()) return true;
    return false;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    for (Toggle* t : Toggles())
        if (t != &on) t->Set(false, notify);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group.Get();
    bool grouped = g && g->Enabled() && GetObject().ActiveInHierarchy();
    if (grouped && !on && !g->allowSwitchOff) {
        // Goes off for the moment so that AnyTogglesOn sees only the others; if none is on, the
        // flag is restored and no listener is told.
        isOn_ = false;
        if (!g->AnyTogglesOn()) {
            isOn_ = true;
            return;
        }
    }
    // Must precede NotifyToggleOn: the others may only go off because they find this one on.
    isOn_ = on;
    ShowGraphic();
    // The others switch off (and say so) before this one announces it is on.
    if (grouped && isOn_) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->fadeAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(graphic);
    map.Remap(group);
}

}  // namespace qe
