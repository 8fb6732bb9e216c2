#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink(Object* o) {
//       co_await WaitSeconds(0.5f);
//       o->SetActive(false);
//   }
//   StartRoutine(Blink(lamp));
//
// A routine may co_await another Routine; the inner one runs to its end before the outer goes on.
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"

namespace qe {

class Component;

enum class WaitKind { Frame, GameTime, UnscaledTime, PhysicsStep, Condition };

struct RoutineState {
    Ref<Component> owner;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // innermost frame to resume
    WaitKind wait = WaitKind::Frame;
    double until = 0;
    int frame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool finished = false;
    bool stopped = false;

    ~RoutineState();
    /// Ends the routine for good; safe to call from inside it.
    void Stop();
    void DestroyFrames();
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.state->leaf = p.continuation;
                    return p.continuation;
                }
                p.state->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine from a routine runs it inline.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& p = handle_.promise();
        p.state = parent.promise().state;
        p.continuation = parent;
        p.state->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Lets a caller stop one routine; reads as finished once it has ended for any reason.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    void Stop() {
        if (state_) state_->Stop();
    }
    bool Running() const { return state_ && !state_->finished && !state_->stopped; }

private:
    std::shared_ptr<RoutineState> state_;
};

/// Base for the waits: records what the routine waits for, then suspends it.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (frozen while the time scale is 0).
inline WaitAwaiter WaitSeconds(float seconds) {
    return {WaitKind::GameTime, seconds, {}};
}
/// Waits `seconds` of unscaled time.
inline WaitAwaiter WaitUnscaled(float seconds) {
    return {WaitKind::UnscaledTime, seconds, {}};
}
/// Resumes in the next frame's routine pass.
inline WaitAwaiter NextFrame() {
    return {WaitKind::Frame, 0, {}};
}
/// Resumes after the next physics step.
inline WaitAwaiter NextPhysicsStep() {
    return {WaitKind::PhysicsStep, 0, {}};
}
/// Resumes in the first frame pass in which `condition` holds (checked from the next frame on).
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0, std::move(condition)};
}

// Thin helpers over routines, owned by `owner`.
/// Calls `fn` after `seconds` of game time.
RoutineHandle DelayCall(Component& owner, float seconds, std::function<void()> fn);
/// Calls `fn` in the next frame.
RoutineHandle NextFrameCall(Component& owner, std::function<void()> fn);
/// Calls `fn` now and then every `interval` seconds of game time, while the owner lives.
RoutineHandle RepeatCall(Component& owner, float interval, std::function<void()> fn);

}  // namespace qe
