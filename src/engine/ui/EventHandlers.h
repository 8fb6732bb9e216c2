#pragma once
// Pointer events of the UI and the handler interfaces components implement to receive them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qe {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0, 0};       ///< pixels, origin bottom-left
    Vec2 pressPosition{0, 0};  ///< where the pointer went down
    /// Movement since the gesture's previous event; the first drag event carries everything since the press.
    Vec2 delta{0, 0};
    Vec2 scrollDelta{0, 0};
    bool dragging = false;
    /// Top-most UI object under the pointer now, or nullptr; a gesture on the game surface leaves it empty
    /// while it moves.
    Object* hit = nullptr;
    Object* press = nullptr;  ///< object that took the press, or nullptr
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
/// Down and up on the same element, with no drag taken elsewhere in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
/// Having a drag handler is what makes an element draggable.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};

/// The first enabled component implementing H on `start` or up its parents, or nullptr.
template <class H>
Component* FindHandler(Object* start) {
    for (Object* o = start; o; o = o->Parent()) {
        if (!o->IsAlive() || !o->ActiveInHierarchy()) continue;
        for (const auto& c : o->Components())
            if (c->IsAlive() && c->Enabled() && dynamic_cast<H*>(c.get())) return c.get();
    }
    return nullptr;
}

/// Calls `fn` on `target` when it still lives, is enabled on an active object and implements H.
template <class H>
bool Execute(Component* target, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    if (!target || !target->IsAlive() || !target->Enabled() || !target->GetObject().ActiveInHierarchy())
        return false;
    auto* h = dynamic_cast<H*>(target);
    if (!h) return false;
    (h->*fn)(e);
    return true;
}

/// Delivers to the first handler on `start` or its parents; returns the component that took it, or nullptr.
template <class H>
Component* ExecuteHierarchy(Object* start, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    Component* c = FindHandler<H>(start);
    return Execute(c, e, fn) ? c : nullptr;
}

}  // namespace qe
