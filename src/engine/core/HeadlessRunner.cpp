/*
 * Scripts time and input for a World by queueing events and stepping it, so queued input takes
 * effect on a later Step.
 */
#include "engine/core/HeadlessRunner.h"

namespace qe {

void HeadlessRunner::Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
}

void HeadlessRunner::Seconds(float seconds) {
    // The small tolerance avoids an extra step when summed frame times land just short of the
    // target.
    double end = world_.time.unscaledTime + seconds - 1e-6;
    while (world_.time.unscaledTime < end) Step();
}

bool HeadlessRunner::Until(const std::function<bool()>& done, float maxSeconds) {
    double end = world_.time.unscaledTime + maxSeconds;
    // Tested before stepping, so a condition that already holds costs no frame.
    while (!done()) {
        if (world_.time.unscaledTime >= end) return false;
        Step();
    }
    return true;
}

void HeadlessRunner::Drag(Vec2 from, Vec2 to, int frames, int finger) {
    PointerDown(from, finger);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames the moves land at 1/4, 1/2, 3/4 and exactly `to`.
        PointerMove(from + (to - from) * (float(i) / float(frames)), finger);
        Step();
    }
    PointerUp(to, finger);
    Step();
}

void HeadlessRunner::Tap(Vec2 pos, int finger) {
    PointerDown(pos, finger);
    Step();
    PointerUp(pos, finger);
    Step();
}

void HeadlessRunner::Key(qe::Key k) {
    world_.input.QueueKey({k, true});
    Step();
    // This release stays queued until the next Step.
    world_.input.QueueKey({k, false});
}

}  // namespace qe
