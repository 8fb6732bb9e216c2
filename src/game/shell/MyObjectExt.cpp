/*
 * Passes timed calls on to the engine's routine helpers, and text reads to one loader function
 * shared by the whole program, which has to be installed before the first read.
 */
#include "game/shell/MyObjectExt.h"

#include "engine/core/Log.h"

namespace {
MyObjectExt::TextLoader gTextLoader;
}

qe::RoutineHandle MyObjectExt::DelayRun(qe::Component& owner, float seconds, std::function<void()> callback) {
    return qe::DelayCall(owner, seconds, std::move(callback));
}

qe::RoutineHandle MyObjectExt::DelayOneFrameRun(qe::Component& owner, std::function<void()> callback) {
    return qe::NextFrameCall(owner, std::move(callback));
}

qe::RoutineHandle MyObjectExt::RepeatRun(qe::Component& owner, float interval, std::function<void()> action) {
    return qe::RepeatCall(owner, interval, std::move(action));
}

std::optional<std::string> MyObjectExt::SyncLoadText(const qe::Component&, const std::string& path) {
    // Calling an empty std::function throws, so a read before installation logs the path and
    // answers none instead.
    if (!gTextLoader) {
        qe::Log::Error(qe::Format("no text resources can be read yet: {0}", path));
        return std::nullopt;
    }
    return gTextLoader(path);
}

void MyObjectExt::SetTextLoader(TextLoader loader) {
    gTextLoader = std::move(loader);
}
