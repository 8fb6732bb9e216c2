#include "game/shell/EventMgr.h"

EventMgr& EventMgr::Instance() {
    static EventMgr instance;
    return instance;
}

void EventMgr::AddListener(const std::string& key, const allEvent& ac) {
    mEvents[key].Add(ac);
}

void EventMgr::RemoveListener(const std::string& key, const allEvent& ac) {
    auto it = mEvents.find(key);
    if (it == mEvents.end()) return;
    it->second.Remove(ac);
    if (it->second.Empty()) mEvents.erase(it);
}

void EventMgr::Excute(const std::string& key) {
    auto it = mEvents.find(key);
    if (it == mEvents.end()) return;
    // A copy, so a listener removing the last listener cannot pull the event from under us.
    Event e = it->second;
    e.Invoke();
}
