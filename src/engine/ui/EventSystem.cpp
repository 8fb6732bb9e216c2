/*
 * Keeps one gesture per pointer id from press to release and turns raw input into handler calls.
 * Press chooses the components for the press, click and drag roles once; Move and Release keep
 * addressing those, even after the pointer has left them. When no UI is hit, the game surface
 * fills all three roles. Scrolling is handled separately and touches no gesture.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/ui/Raycast.h"

namespace qe {

EventSystem::EventSystem(World& world) : world_(world) {
    world_.input.AddListener(this);
}

EventSystem::~EventSystem() {
    world_.input.RemoveListener(this);
}

Object* EventSystem::Hit(Vec2 screen) const {
    return RaycastUITop(world_, screen);
}

GameInputSurface* EventSystem::Surface() const {
    return world_.FindComponent<GameInputSurface>([](const GameInputSurface& s) { return s.Enabled(); });
}

bool EventSystem::PointerOnUI(int id) const {
    // Decided at press time: it stays true when the pointer slides off the element, and is false
    // for an id that is not down.
    auto it = gestures_.find(id);
    return it != gestures_.end() && !it->second.onSurface;
}

void EventSystem::OnPointer(const PointerEvent& e) {
    auto it = gestures_.find(e.id);
    switch (e.phase) {
        case PointerPhase::Down:
            // A press without a release in between: finish the old gesture where it was.
            if (it != gestures_.end()) Release(e.id, it->second.data.position);
            Press(e);
            break;
        case PointerPhase::Move:
            if (it != gestures_.end()) Move(it->second, e.position);
            break;
        case PointerPhase::Up:
            if (it != gestures_.end()) Release(e.id, e.position);
            break;
    }
}

void EventSystem::Press(const PointerEvent& e) {
    Gesture g;
    PointerEventData& d = g.data;
    d.pointerId = e.id;
    d.position = d.pressPosition = e.position;
    d.hit = Hit(e.position);
    // A hit on UI without handlers still counts as UI, so the surface gets nothing.
    if (d.hit) {
        Component* press = ExecuteHierarchy(d.hit, d, &PointerDownHandler::OnPointerDown);
        Component* click = FindHandler<PointerClickHandler>(d.hit);
        // With no down handler, the click handler stands in as the pressed component.
        g.press = press ? press : click;
        g.click = click;
        g.drag = FindHandler<DragHandler>(d.hit);
    } else if (GameInputSurface* s = Surface()) {
        g.onSurface = true;
        g.press = g.click = g.drag = s;
        d.press = &s->GetObject();
        s->OnPointerDown(d);
    }
    if (Component* p = g.press.Get()) d.press = &p->GetObject();
    // Stored only after the down handlers have run, so PointerOnUI is still false for this id
    // inside them.
    gestures_[e.id] = g;
}

void EventSystem::Move(Gesture& g, Vec2 position) {
    PointerEventData& d = g.data;
    d.delta = position - d.position;
    d.position = position;
    // A swipe on the game surface is a move of every frame, and nothing on it asks what UI lies under it.
    d.hit = g.onSurface ? nullptr : Hit(position);
    // Measured from the press point, not the last event: from (100, 100) to (106, 108) is exactly
    // 10 pixels, so dragging begins with delta (6, 8). OnDrag follows OnBeginDrag in the same
    // event.
    if (!d.dragging && g.drag && glm::length(position - d.pressPosition) >= kDragThreshold) {
        d.dragging = true;
        d.delta = position - d.pressPosition;
        Execute(g.drag.Get(), d, &BeginDragHandler::OnBeginDrag);
        // A drag taken by another element ends the press: no click comes of it.
        if (g.press && g.press.Get() != g.drag.Get()) {
            Execute(g.press.Get(), d, &PointerUpHandler::OnPointerUp);
            // Cleared so that Release does not send a second OnPointerUp.
            g.press.Reset();
            d.press = nullptr;
        }
        // When one component takes both drag and click, a drag can still end in a click.
        if (g.drag.Get() != g.click.Get()) g.eligibleForClick = false;
    }
    if (d.dragging) Execute(g.drag.Get(), d, &DragHandler::OnDrag);
}

void EventSystem::Release(int id, Vec2 position) {
    auto it = gestures_.find(id);
    // Copied and erased before any handler runs, so handlers already see this pointer as up. They
    // are called in the order up, click, end drag.
    Gesture g = it->second;
    gestures_.erase(it);
    PointerEventData& d = g.data;
    d.delta = position - d.position;
    d.position = position;
    d.hit = Hit(position);
    Execute(g.press.Get(), d, &PointerUpHandler::OnPointerUp);
    Component* clickHere = nullptr;
    if (d.hit)
        clickHere = FindHandler<PointerClickHandler>(d.hit);
    else if (g.onSurface)
        clickHere = g.click.Get();
    // The click handler found at the release point must be the one chosen at the press; the
    // surface qualifies only if no UI lies there.
    if (g.eligibleForClick && g.click && g.click.Get() == clickHere)
        Execute(g.click.Get(), d, &PointerClickHandler::OnPointerClick);
    if (d.dragging) Execute(g.drag.Get(), d, &EndDragHandler::OnEndDrag);
}

void EventSystem::OnScroll(const ScrollEvent& e) {
    PointerEventData d;
    d.position = d.pressPosition = e.position;
    d.scrollDelta = e.delta;
    d.hit = Hit(e.position);
    if (d.hit) {
        ExecuteHierarchy(d.hit, d, &ScrollHandler::OnScroll);
    } else if (GameInputSurface* s = Surface()) {
        s->OnScroll(d);
    }
}

}  // namespace qe
