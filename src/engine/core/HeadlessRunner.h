#pragma once
// Drives a World frame by frame with a chosen dt and injected touches and keys; tests and tools use it.
#include "engine/core/World.h"

namespace qe {

class HeadlessRunner {
public:
    explicit HeadlessRunner(World& world, float dt = 1.0f / 60.0f) : world_(world), dt_(dt) {}

    World& GetWorld() { return world_; }
    float Dt() const { return dt_; }
    void SetDt(float dt) { dt_ = dt; }

    void Step() { world_.Step(dt_); }
    void Frames(int n);
    /// Steps until `seconds` of real time have passed.
    void Seconds(float seconds);
    /// Steps until `done()` holds or `maxSeconds` of real time pass; true when it held.
    bool Until(const std::function<bool()>& done, float maxSeconds);

    void PointerDown(Vec2 pos, int finger = 0) {
        world_.input.QueuePointer({finger, PointerPhase::Down, pos});
    }
    void PointerMove(Vec2 pos, int finger = 0) {
        world_.input.QueuePointer({finger, PointerPhase::Move, pos});
    }
    void PointerUp(Vec2 pos, int finger = 0) { world_.input.QueuePointer({finger, PointerPhase::Up, pos}); }
    /// Down at `from`, moves in `frames` even steps (one per frame) to `to`, then up.
    void Drag(Vec2 from, Vec2 to, int frames = 6, int finger = 0);
    /// Down and up at one point, one frame apart.
    void Tap(Vec2 pos, int finger = 0);
    void Key(qe::Key k);

private:
    World& world_;
    float dt_;
};

}  // namespace qe
