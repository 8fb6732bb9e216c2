#include "game/shell/Event.h"

namespace {
uint64_t gNextListenerId = 1;
}

Event::Listener::Listener(std::function<void()> fn) : id_(gNextListenerId++), fn_(std::move(fn)) {}

bool Event::Remove(const Listener& l) {
    for (size_t i = listeners_.size(); i-- > 0;) {
        if (listeners_[i] == l) {
            listeners_.erase(listeners_.begin() + long(i));
            return true;
        }
    }
    return false;
}

void Event::Invoke() const {
    // A listener that adds or removes listeners changes the next raise, not this one.
    std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) l();
}
