#pragma once
// Turns the frame's pointer and scroll events into UI events: press, release, click, drag, scroll.
//
// Each event goes to the first handler up the parent chain from the top-most graphic under the pointer.
// Pointers that hit no UI at all go to the world's GameInputSurface, when one is active.
#include <unordered_map>

#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/EventHandlers.h"

namespace qe {

/// The full-screen surface beneath every canvas: it gets the pointer events that no UI element takes.
/// The game's swipe input derives from it and overrides what it needs.
class GameInputSurface : public Component,
                         public PointerDownHandler,
                         public PointerUpHandler,
                         public PointerClickHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler,
                         public ScrollHandler {
public:
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
    void OnScroll(PointerEventData&) override {}
};

class EventSystem final : public WorldSystem, public InputListener {
public:
    /// Pixels a pointer must move from where it went down before dragging begins.
    static constexpr float kDragThreshold = 10;

    /// The event system of `world`, made (and listening) on first use.
    static EventSystem& Of(World& world) { return world.GetSystem<EventSystem>(); }

    /// Listens to `world`'s input until destroyed. One per world: made by Of, or by the host, never both.
    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void OnPointer(const PointerEvent& e) override;
    void OnScroll(const ScrollEvent& e) override;

    /// True while pointer `id` is down on a UI element rather than on the game surface.
    bool PointerOnUI(int id) const;

private:
    struct Gesture {
        PointerEventData data;
        Ref<Component> press, click, drag;
        bool onSurface = false;
        bool eligibleForClick = true;
    };

    Object* Hit(Vec2 screen) const;
    GameInputSurface* Surface() const;
    void Press(const PointerEvent& e);
    void Move(Gesture& g, Vec2 position);
    void Release(int id, Vec2 position);

    World& world_;
    std::unordered_map<int, Gesture> gestures_;
};

}  // namespace qe
