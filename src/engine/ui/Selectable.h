#pragma once
// Pressable UI controls: an interactable flag, a colour tint on a target graphic, and the button.
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Signal.h"

namespace qe {

struct ColorTint {
    Color normal{1, 1, 1, 1};
    Color pressed{0.784f, 0.784f, 0.784f, 1};
    Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
};

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    /// Tinted for the state; the first graphic on this object when left empty.
    Ref<Graphic> targetGraphic;
    bool useTint = true;
    ColorTint colors;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// Own flag, and every canvas group above allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;
    void LateUpdate() override { RefreshTint(); }
    void RemapReferences(const CloneMap& map) override;

protected:
    void RefreshTint();
    Graphic* Target() const;

private:
    // The first graphic on this object, found once (again when it goes); a copy finds its own.
    struct OwnGraphic {
        Ref<Graphic> ref;
        OwnGraphic() = default;
        OwnGraphic(const OwnGraphic&) {}
        OwnGraphic& operator=(const OwnGraphic&) { return *this; }
    };

    bool interactable_ = true;
    bool pressed_ = false;
    mutable OwnGraphic own_;
    mutable GroupChain groups_;
};

/// Calls its click listeners in the order they were added, when interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    Signal<> onClick;
    void OnPointerClick(PointerEventData&) override;
};

}  // namespace qe
