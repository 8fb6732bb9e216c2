#pragma once
// Timed routines tied to a scene object's component: they count game time and end with their owner.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class MyObjectExt {
public:
    /// Runs `callback` after `seconds` of game time, unless the owner has gone.
    static qe::RoutineHandle DelayRun(qe::Component& owner, float seconds, std::function<void()> callback);
    /// Runs `callback` on the next frame.
    static qe::RoutineHandle DelayOneFrameRun(qe::Component& owner, std::function<void()> callback);
    /// Runs `action` now and then every `interval` seconds of game time while the owner lives.
    static qe::RoutineHandle RepeatRun(qe::Component& owner, float interval, std::function<void()> action);

    /// Reads a text resource such as "levels/lv_1" at once; none when it is missing.
    static std::optional<std::string> SyncLoadText(const qe::Component& owner, const std::string& path);
    using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;
    /// The resource layer installs how text resources are found; until then every read answers none.
    static void SetTextLoader(TextLoader loader);

    /// The component of kind T beside `component`, added when there is none.
    template <class T>
    static T* GetOrAddComponent(const qe::Component& component) {
        qe::Object& o = component.GetObject();
        T* t = o.GetComponent<T>();
        if (!t) t = o.AddComponent<T>();
        if (!t) throw std::runtime_error("GetOrAddComponent error!");
        return t;
    }
};
