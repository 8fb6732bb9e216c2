#pragma once
// Pointer and key input, fed by the front end or the headless runner and dispatched once per frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qe {

enum class PointerPhase { Down, Move, Up };

/// One finger (or the mouse as finger 0); positions in pixels, origin bottom-left.
struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position{0, 0};
};

enum class Key { Escape, Space, Enter, Left, Right, Up, Down, F1, F2, F3, Other };

struct KeyEvent {
    Key key = Key::Other;
    bool down = true;
};

struct ScrollEvent {
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
};

/// Receives the frame's pointer and scroll events; the UI event system is one.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnPointer(const PointerEvent&) {}
    virtual void OnScroll(const ScrollEvent&) {}
    virtual void OnKey(const KeyEvent&) {}
};

class Input {
public:
    void QueuePointer(const PointerEvent& e) { queue_.push_back({Kind::Pointer, e, {}, {}}); }
    void QueueKey(const KeyEvent& e) { queue_.push_back({Kind::Key, {}, e, {}}); }
    void QueueScroll(const ScrollEvent& e) { queue_.push_back({Kind::Scroll, {}, {}, e}); }

    /// Went down during this frame.
    bool KeyDown(Key k) const;
    bool KeyHeld(Key k) const;
    /// Fingers currently touching, in the order they went down.
    const std::vector<PointerEvent>& Pointers() const { return pointers_; }

    void AddListener(InputListener* l) { listeners_.push_back(l); }
    void RemoveListener(InputListener* l) { std::erase(listeners_, l); }

    /// Forgets the events queued for the next dispatch (a replay feeds its own instead).
    void DropQueued() { queue_.clear(); }
    /// Applies and delivers every queued event (the frame step's input phase).
    void Dispatch();

private:
    enum class Kind { Pointer, Key, Scroll };
    struct Queued {
        Kind kind;
        PointerEvent pointer;
        KeyEvent key;
        ScrollEvent scroll;
    };
    std::vector<Queued> queue_;
    std::vector<Key> held_, downThisFrame_;
    std::vector<PointerEvent> pointers_;
    std::vector<InputListener*> listeners_;
};

}  // namespace qe
