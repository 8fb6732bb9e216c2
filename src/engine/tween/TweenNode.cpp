/*
 * Plays one tween or sequence by showing its state at a given time on its own clock, delay
 * included. Show starts the node when the delay is over, then either applies the eased value to
 * the track or sends the timeline's items the stretch of time passed, which calls Show on child
 * tweens in turn. lastShown is the state that ties steps together: it decides which callbacks lie
 * in a step and whether the end was just crossed.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>

namespace qe {
namespace {
// A huge step over a short endless loop only replays its last loops.
constexpr long kMaxLoopsPerStep = 1000;
}  // namespace

int TweenNode::Loops() const {
    // Without length there is nothing to repeat, and endless loops would never reach an end.
    if (loops == 0 || duration <= 0) return 1;
    if (loops < 0 && parent) return 1;  // a timeline needs an end
    return loops;
}

double TweenNode::Length() const {
    int n = Loops();
    if (n < 0) return kForever;
    return delay + double(duration) * n;
}

// Appending A (1 s), joining B (2 s) and appending C (0.5 s) puts A and B at 0 and C at 2, for a
// duration of 2.5.
void TweenNode::Layout() {
    double end = 0;
    double last = 0;
    for (Item& it : items) {
        // A nested sequence is laid out first, because its Length is read on the next line.
        if (it.tween && it.tween->isSequence && !it.tween->started) it.tween->Layout();
        double len = it.tween ? it.tween->Length() : it.interval;
        double at = it.place == Place::Append ? end : it.place == Place::Join ? last : it.insertAt;
        it.at = at;
        end = std::max(end, at + len);
        if (it.place != Place::Join) last = at;
    }
    duration = float(end);
}

// With duration 1 and no delay, t = 2 is loop 1 at 1, not loop 2 at 0. Under Yoyo that same loop
// runs backwards, so its position is 0.
void TweenNode::Locate(double t, long& loop, double& pos) const {
    double u = std::max(0.0, t - delay);
    int n = Loops();
    double local;
    if (n > 0 && u >= double(duration) * n) {
        loop = n - 1;
        local = duration;
    } else if (u <= 0) {
        loop = 0;
        local = 0;
    } else {
        // The end of a loop belongs to that loop, so a finished pass shows its end value.
        loop = long(std::ceil(u / duration)) - 1;
        local = std::clamp(u - double(loop) * duration, 0.0, double(duration));
    }
    pos = loopType == LoopType::Yoyo && loop % 2 == 1 ? duration - local : local;
}

double TweenNode::LoopStart(long loop) const {
    return loopType == LoopType::Yoyo && loop % 2 == 1 ? duration : 0.0;
}

double TweenNode::LoopEnd(long loop) const {
    return duration - LoopStart(loop);
}

void TweenNode::Show(double t) {
    if (killed) return;
    if (!TargetsAlive()) {
        Kill(false);
        return;
    }
    if (!started) {
        if (t < delay) return;
        if (isSequence) Layout();
        started = true;
        if (track) track->Begin(relative);
    }
    if (t == lastShown) return;
    double prev = lastShown;
    // Stored before any callback runs, so a nested Show sees the new time.
    lastShown = t;
    if (track)
        ShowValue(t);
    else
        ShowTimeline(prev, t);
    // A setter or callback may have killed this node.
    if (killed) return;
    if (onUpdate) onUpdate();
    double len = Length();
    // Completion fires just on the step that crosses the end.
    if (killed || t < len || prev >= len) return;
    // A child is not marked finished, since its parent may rewind and replay it.
    if (!parent) finished = true;
    if (onComplete) onComplete();
}

void TweenNode::ShowValue(double t) {
    float p = 1;
    if (duration > 0) {
        long loop;
        double pos;
        Locate(t, loop, pos);
        p = float(pos / duration);
    }
    track->Apply(EaseValue(ease, p));
}

void TweenNode::ShowTimeline(double prev, double t) {
    bool fresh = prev < 0;
    if (duration <= 0) {
        // A timeline of no length still runs its callbacks at 0, once.
        if (fresh) Pass(0, 0, true);
        return;
    }
    // Clamped because back and elastic eases would leave the timeline.
    auto warp = [&](double pos) {
        return ease == Ease::Linear ? pos
                                    : std::clamp(EaseValue(ease, float(pos / duration)) * double(duration),
                                                 0.0, double(duration));
    };
    long from = 0, to = 0;
    double pf = 0, pt = 0;
    if (!fresh) Locate(prev, from, pf);
    Locate(t, to, pt);
    if (fresh || t >= prev) {
        if (to - from > kMaxLoopsPerStep) {
            from = to - kMaxLoopsPerStep;
            pf = LoopStart(from);
            fresh = true;
        }
        for (long loop = from; loop <= to && !killed; ++loop) {
            bool newLoop = fresh || loop != from;
            // Yoyo needs no rewind, as its next loop starts where the last one ended.
            if (newLoop && loop > 0 && loopType == LoopType::Restart) Rewind();
            double a = loop == from ? pf : LoopStart(loop);
            double b = loop == to ? pt : LoopEnd(loop);
            Pass(warp(a), warp(b), newLoop);
        }
        return;
    }
    for (long loop = from; loop >= to && !killed; --loop) {
        double a = loop == from ? pf : LoopEnd(loop);
        double b = loop == to ? pt : LoopStart(loop);
        Pass(warp(a), warp(b), false);
    }
}

void TweenNode::Pass(double from, double to, bool fresh) {
    if (to >= from) {
        // Forward: later items run after earlier ones, so the latest item on a property wins.
        for (size_t i = 0; i < items.size() && !killed; ++i) {
            Item& it = items[i];
            if (it.callback) {
                // A continued step leaves out its start, so a callback at 1.0 runs in the step 0.5
                // to 1.0 and not again in 1.0 to 1.5.
                bool reached = fresh ? it.at >= from : it.at > from;
                if (reached && it.at <= to) it.callback();
                continue;
            }
            if (!it.tween || to < it.at) continue;
            it.tween->Show(std::min(to - it.at, it.tween->Length()));
        }
        return;
    }
    // Backward: earlier items run last, so they win where they overlap later ones.
    for (size_t i = items.size(); i-- > 0 && !killed;) {
        Item& it = items[i];
        if (!it.tween || !it.tween->started) continue;
        it.tween->Show(std::clamp(to - it.at, 0.0, it.tween->Length()));
    }
}

void TweenNode::Rewind() {
    // Goes last to first, so the earliest item's start value wins on a shared property.
    for (size_t i = items.size(); i-- > 0 && !killed;) {
        TweenNode* child = items[i].tween.get();
        if (!child || !child->started) continue;
        child->Show(0);
        child->lastShown = -1;  // its next pass starts afresh: callbacks at 0 and its end fire again
    }
}

void TweenNode::Kill(bool complete) {
    if (!Active()) return;
    if (isSequence && !started) Layout();
    if (complete && TargetsAlive()) {
        double end = Length();
        bool endless = end == kForever;
        if (endless) {
            // An endless tween completes at the end of the pass it is in.
            long loop = 0;
            double pos;
            if (started) Locate(lastShown, loop, pos);
            // With delay 1, duration 2 and lastShown 4.5 the node is in loop 1, so it ends at 1 +
            // 2 * 2 = 5.
            end = delay + double(duration) * double(loop + 1);
        }
        Show(end);
        // Show cannot complete an endless node, whose Length is never reached, so onComplete is
        // called here.
        if (endless && Active() && onComplete) {
            if (!parent) finished = true;
            onComplete();
        }
    }
    MarkKilled();
}

// Sets the flags directly, so children stop without completing or calling back.
void TweenNode::MarkKilled() {
    killed = true;
    for (Item& it : items)
        if (it.tween) it.tween->MarkKilled();
}

}  // namespace qe
