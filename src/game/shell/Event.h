#pragma once
// A multicast callback without arguments; listeners run in the order they were added.
#include <cstdint>
#include <functional>
#include <vector>

class Event {
public:
    /// One listener; copies are the same listener, so the copy a subscriber keeps removes it again.
    class Listener {
    public:
        Listener() = default;
        Listener(std::function<void()> fn);
        void operator()() const {
            if (fn_) fn_();
        }
        bool operator==(const Listener& o) const { return id_ == o.id_; }

    private:
        uint64_t id_ = 0;
        std::function<void()> fn_;
    };

    void Add(const Listener& l) { listeners_.push_back(l); }
    /// Removes the last occurrence of `l`; true when one was there.
    bool Remove(const Listener& l);
    /// Runs every listener present when the call starts.
    void Invoke() const;
    bool Empty() const { return listeners_.empty(); }
    void Clear() { listeners_.clear(); }

private:
    std::vector<Listener> listeners_;
};
