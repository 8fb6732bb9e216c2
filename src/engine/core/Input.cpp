/*
 * Collects events between frames and applies them in arrival order, updating the key and pointer
 * state before listeners hear of the event.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace qe {

bool Input::KeyDown(Key k) const {
    return std::ranges::find(downThisFrame_, k) != downThisFrame_.end();
}
bool Input::KeyHeld(Key k) const {
    return std::ranges::find(held_, k) != held_.end();
}

void Input::Dispatch() {
    downThisFrame_.clear();
    // Taking the queue out first means events queued by a listener wait for the next dispatch.
    auto events = std::move(queue_);
    queue_.clear();
    for (const auto& q : events) {
        switch (q.kind) {
            case Kind::Key:
                if (q.key.down) {
                    // A repeated down without an up counts as down again this frame but is held
                    // once, so a single up releases it.
                    if (!KeyHeld(q.key.key)) held_.push_back(q.key.key);
                    downThisFrame_.push_back(q.key.key);
                } else {
                    std::erase(held_, q.key.key);
                }
                // Iterates a copy, so listeners may add or remove themselves; one removed midway
                // still receives this event and must outlive it.
                for (auto* l : std::vector(listeners_)) l->OnKey(q.key);
                break;
            case Kind::Scroll:
                for (auto* l : std::vector(listeners_)) l->OnScroll(q.scroll);
                break;
            case Kind::Pointer: {
                auto it = std::ranges::find(pointers_, q.pointer.id, &PointerEvent::id);
                if (q.pointer.phase == PointerPhase::Up) {
                    if (it != pointers_.end()) pointers_.erase(it);
                } else if (it == pointers_.end()) {
                    pointers_.push_back(q.pointer);
                } else {
                    *it = q.pointer;
                }
                for (auto* l : std::vector(listeners_)) l->OnPointer(q.pointer);
                break;
            }
        }
    }
}

}  // namespace qe
