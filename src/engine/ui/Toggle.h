#pragma once
// On / off switches; toggles in one group are exclusive.
#include <vector>

#include "engine/ui/Selectable.h"

namespace qe {

class Toggle;

/// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    /// Active toggles of this group, in creation order.
    std::vector<Toggle*> Toggles() const;
    bool AnyTogglesOn() const;
    /// Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& on, bool notify);
};

class Toggle : public Selectable, public PointerClickHandler {
public:
    /// Shown (fade alpha 1) while on, hidden (0) while off.
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    Signal<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    /// Listeners hear of a change; in a group that may not be switched off the last toggle on stays on.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnPointerClick(PointerEventData&) override;
    void OnCreate() override { ShowGraphic(); }
    void RemapReferences(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
};

}  // namespace qe
