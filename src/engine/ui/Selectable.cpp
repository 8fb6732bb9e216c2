/*
 * Derives a control's tint from its interactable flag, the canvas groups above it and the pressed
 * state. The tint is recomputed on each event and again in LateUpdate, so a change in a canvas
 * group shows without a call here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace qe {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && groups_.AllowsInteraction(GetObject());
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    // Searches only while the cached reference is empty.
    if (!own_.ref) own_.ref = Ref<Graphic>(GetComponent<Graphic>());
    return own_.ref.Get();
}

void Selectable::RefreshTint() {
    Graphic* g = Target();
    if (!g || !useTint) return;
    // Checked first, so a control disabled while held shows the disabled colour.
    if (!IsInteractable())
        g->tint = colors.disabled;
    else if (pressed_)
        g->tint = colors.pressed;
    else
        g->tint = colors.normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // Set directly because RefreshTint could pick the disabled colour.
    if (Graphic* g = Target(); g && useTint) g->tint = colors.normal;
}

void Selectable::RemapReferences(const CloneMap& map) {
    map.Remap(targetGraphic);
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace qe
