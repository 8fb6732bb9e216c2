#pragma once
// The string-keyed event bus; lives for the whole run, listeners remove themselves when they go.
#include <map>
#include <string>

#include "game/shell/Event.h"

class EventMgr {
public:
    using allEvent = Event::Listener;

    static EventMgr& Instance();

    /// Appends `ac` to the listeners of `key`; adding it twice makes it run twice.
    void AddListener(const std::string& key, const allEvent& ac);
    /// Removes the last occurrence of `ac`; the key goes when its last listener does.
    void RemoveListener(const std::string& key, const allEvent& ac);
    /// Runs every listener of `key`, in the order added; nothing when there are none.
    void Excute(const std::string& key);

    bool HasKey(const std::string& key) const { return mEvents.count(key) != 0; }
    /// Forgets every listener (between tests).
    void Reset() { mEvents.clear(); }

private:
    std::map<std::string, Event> mEvents;
};
