#pragma once
// Listeners called in the order they were added (button clicks, value changes).
#include <functional>
#include <vector>

namespace qe {

template <class... Args>
class Signal {
public:
    Signal() = default;
    /// A copied component starts with no listeners: they capture the original's world.
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    void AddListener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    /// Calls every listener present when the call starts; listeners may add or clear listeners meanwhile.
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& fn : snapshot) fn(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace qe
