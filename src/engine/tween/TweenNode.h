#pragma once
// Inside of a tween: its settings, what it changes, and how a point in its time is shown.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace qe {

/// What a tween changes: reads its start when the tween begins, then shows any eased progress.
struct TweenTrack {
    virtual ~TweenTrack() = default;
    virtual void Begin(bool relative) = 0;
    virtual void Apply(float eased) = 0;
};

struct TweenNode {
    enum class Place { Append, Join, Insert };
    struct Item {
        Place place = Place::Append;
        float insertAt = 0;
        float interval = 0;
        std::shared_ptr<TweenNode> tween;
        std::function<void()> callback;
        double at = 0;  // resolved start on the timeline
    };

    // Settings.
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;
    TweenTarget target;
    TweenTarget link;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::unique_ptr<TweenTrack> track;  // none for a sequence

    // Sequence timeline.
    bool isSequence = false;
    std::vector<Item> items;

    // State.
    TweenNode* parent = nullptr;
    bool started = false;
    bool finished = false;
    bool killed = false;
    double elapsed = 0;  // own clock of a top-level tween, delay included
    double lastShown = -1;

    static constexpr double kForever = std::numeric_limits<double>::infinity();

    bool Active() const { return !killed && !finished; }
    bool TargetsAlive() const { return target.Alive() && link.Alive(); }
    int Loops() const;
    /// Delay plus all loops; forever for endless loops.
    double Length() const;
    /// Shows the tween at `t` seconds of its own time (delay included), firing what it passes.
    void Show(double t);
    void Kill(bool complete);
    /// Sequence: lays the items out on the timeline and sets `duration`.
    void Layout();

private:
    void ShowValue(double t);
    void ShowTimeline(double from, double to);
    void Pass(double from, double to, bool fresh);
    void Rewind();
    void Locate(double t, long& loop, double& pos) const;
    double LoopStart(long loop) const;
    double LoopEnd(long loop) const;
    void MarkKilled();
};

}  // namespace qe
