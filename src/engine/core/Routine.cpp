/*
 * Manages the lifetime of coroutine frames and records what a suspended routine waits for.
 * RoutineState owns the outermost frame; an awaited inner Routine lives inside the frame awaiting
 * it, so destroying the root releases the whole chain. The delayed-call helpers are small
 * coroutines started on their owner.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qe {

RoutineState::~RoutineState() {
    DestroyFrames();
}

void RoutineState::Stop() {
    if (finished || stopped) return;
    stopped = true;
    // A coroutine must not be destroyed while it is executing, so a stop from inside only sets the
    // flag.
    if (!running) DestroyFrames();
}

void RoutineState::DestroyFrames() {
    if (root) {
        auto r = root;
        // Cleared before destroy(), so a nested call from a local's destructor finds nothing left
        // to destroy.
        root = {};
        leaf = {};
        r.destroy();
    }
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(Format("routine stopped by an error: {0}", e.what()));
    } catch (...) {
        Log::Error("routine stopped by an unknown error");
    }
    // The outer routines are not resumed after a failure.
    continuation = {};
    // With no continuation, final_suspend also marks the state finished.
    if (state) state->stopped = true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* st = h.promise().state;
    st->leaf = h;
    st->wait = kind;
    st->condition = std::move(condition);
    Component* owner = st->owner.Get();
    World* w = owner && owner->GetObject().GetWorld() ? owner->GetObject().GetWorld() : World::Current();
    const Time& t = w->time;
    st->frame = kind == WaitKind::PhysicsStep ? t.physicsSteps : t.frameCount;
    // At game time 10, a wait of 0.5 ends at 10.5.
    if (kind == WaitKind::GameTime) st->until = t.time + amount;
    if (kind == WaitKind::UnscaledTime) st->until = t.unscaledTime + amount;
}

namespace {
Routine DelayRoutine(float seconds, std::function<void()> fn) {
    co_await WaitSeconds(seconds);
    if (fn) fn();
}
Routine NextFrameRoutine(std::function<void()> fn) {
    co_await NextFrame();
    if (fn) fn();
}
// Each deadline counts from the moment of the await, so a late frame delays later calls instead of
// causing catch-up calls.
Routine RepeatRoutine(float interval, std::function<void()> fn) {
    for (;;) {
        fn();
        co_await WaitSeconds(interval);
    }
}
}  // namespace

RoutineHandle DelayCall(Component& owner, float seconds, std::function<void()> fn) {
    return owner.StartRoutine(DelayRoutine(seconds, std::move(fn)));
}

RoutineHandle NextFrameCall(Component& owner, std::function<void()> fn) {
    return owner.StartRoutine(NextFrameRoutine(std::move(fn)));
}

RoutineHandle RepeatCall(Component& owner, float interval, std::function<void()> fn) {
    return owner.StartRoutine(RepeatRoutine(interval, std::move(fn)));
}

}  // namespace qe
