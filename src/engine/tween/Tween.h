#pragma once
// Tweens: a transform or a value animated over time, with an ease, a delay, loops and callbacks.
//
//   Tween::Scale(panel, 1.0f, 0.3f).SetEase(Ease::OutBack).SetUnscaled();
//   Tween::LocalMove(car, {3, 2, 0}, 1.0f).SetRelative().OnComplete([] { ... });
//
//   Sequence s = Sequence::Create(toast);
//   s.Append(Tween::LocalMove(bg, {0, 320, 0}, 1.5f).SetRelative().SetEase(Ease::Linear))
//       .Join(fade)
//       .AppendInterval(0.1f)
//       .AppendCallback([this] { Hide(); });
//   s.SetUnscaled();
//
// A tween starts in the frame it is made (it advances in that frame's tween pass) and reads its start
// value when its delay is over. Scaled tweens run on game time and freeze at time scale 0; unscaled
// ones run on real time. A tween dies, without its callbacks, the moment its target or link is gone.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace qe {

class Object;
class Component;
class World;
struct TweenNode;
struct TweenTrack;

/// Restart plays every loop from the start; Yoyo plays every second loop backwards.
enum class LoopType { Restart, Yoyo };

/// Fast turns each Euler angle the short way; Beyond360 by target − start exactly (361° turns once round).
enum class RotateMode { Fast, Beyond360 };

/// What a tween animates and dies with: an object, a component, or nothing (then it lives until done or
/// killed).
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(Object* object);
    TweenTarget(Component* component);

    /// False once the object or component is destroyed; always true for no target.
    bool Alive() const { return !life_ || life_->alive; }
    bool Empty() const { return key_ == nullptr; }
    const Tracked* Key() const { return key_; }
    /// The target's world, else the current world.
    World* GetWorld() const;

private:
    const Tracked* key_ = nullptr;
    std::shared_ptr<Life> life_;
    World* world_ = nullptr;
};

template <class T>
concept Tweenable = std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Color>;

/// A handle on one running tween (or sequence); it reads as inactive once the tween is done, killed or dead.
class Tween {
public:
    Tween() = default;

    // Transforms (the object is the target).
    /// World position to `to`.
    static Tween Move(Object* object, Vec3 to, float duration);
    /// Local position to `to`.
    static Tween LocalMove(Object* object, Vec3 to, float duration);
    /// World rotation to Euler degrees `to`.
    static Tween Rotate(Object* object, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
    /// Local rotation to Euler degrees `to`.
    static Tween LocalRotate(Object* object, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
    /// World rotation to `to` along the shortest arc.
    static Tween Rotate(Object* object, Quat to, float duration);
    /// Local rotation to `to` along the shortest arc.
    static Tween LocalRotate(Object* object, Quat to, float duration);
    /// Local scale to `to`.
    static Tween Scale(Object* object, Vec3 to, float duration);
    /// Local scale to `to` on every axis.
    static Tween Scale(Object* object, float to, float duration);
    /// Local position along straight segments through `points` at even speed, starting where the object is.
    static Tween LocalPath(Object* object, std::vector<Vec3> points, float duration);

    // Values.
    /// Calls `onValue` with a value going from `from` to `to`.
    static Tween Float(TweenTarget target, float from, float to, float duration,
                       std::function<void(float)> onValue);
    /// Drives whatever `get` reads and `set` writes to `to`; `target` is what they touch.
    template <Tweenable T>
    static Tween To(TweenTarget target, std::type_identity_t<std::function<T()>> get,
                    std::type_identity_t<std::function<void(T)>> set, T to, float duration);
    /// A path through `points` over a Vec3 that `get` reads and `set` writes.
    static Tween Path(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                      std::vector<Vec3> points, float duration);

    // Settings (before the tween starts; they return the tween for chaining).
    /// Out-quad unless set (linear for sequences).
    Tween& SetEase(Ease ease);
    /// Waits this long before starting; the start value is read when the wait is over.
    Tween& SetDelay(float seconds);
    /// Plays `count` times in all (-1: forever).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// The target value is an offset from the start value (for Euler rotations: degrees to turn by).
    Tween& SetRelative(bool relative = true);
    /// Runs on real time, on through pauses.
    Tween& SetUnscaled(bool unscaled = true);
    /// Also dies when `link` is destroyed (the owner of the callbacks, say).
    Tween& SetLink(TweenTarget link);
    /// Once, after the last loop (or when killed with completing).
    Tween& OnComplete(std::function<void()> fn);
    /// After every step that changed the value.
    Tween& OnUpdate(std::function<void()> fn);

    /// Running or waiting out its delay.
    bool IsActive() const;
    /// Stops it where it is; with `complete` it jumps to its end first and calls OnComplete.
    void Kill(bool complete = false);

    /// Kills every tween whose target is `target`; the number killed.
    static int KillAll(TweenTarget target, bool complete = false);
    /// True while some tween of `target` is active.
    static bool IsTweening(TweenTarget target);

protected:
    explicit Tween(const std::shared_ptr<TweenNode>& node) : node_(node) {}
    std::shared_ptr<TweenNode> Lock() const { return node_.lock(); }

private:
    friend class Sequence;
    template <Tweenable T>
    static Tween MakeValue(TweenTarget target, std::function<T()> get, std::function<void(T)> set, T to,
                           float duration);
    static Tween Make(TweenTarget target, float duration, std::unique_ptr<TweenTrack> track);

    std::weak_ptr<TweenNode> node_;
};

/// Tweens, intervals and callbacks laid out on one timeline; it plays, loops and dies as one tween.
/// Its items run on its clock (their own unscaled flag is ignored) and an endless item plays one loop;
/// callbacks run when the timeline passes them going forward.
class Sequence : public Tween {
public:
    Sequence() = default;
    /// A new empty sequence; with a `link` it dies when that is destroyed. Its ease defaults to linear.
    static Sequence Create(TweenTarget link = {});

    /// Puts `tween` after everything so far.
    Sequence& Append(const Tween& tween);
    /// Runs `tween` together with the last appended or inserted item.
    Sequence& Join(const Tween& tween);
    /// Puts `tween` at `seconds` from the sequence's start.
    Sequence& Insert(float seconds, const Tween& tween);
    /// A pause after everything so far.
    Sequence& AppendInterval(float seconds);
    /// Calls `fn` after everything so far.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Calls `fn` at `seconds` from the sequence's start.
    Sequence& InsertCallback(float seconds, std::function<void()> fn);
    /// Length of one loop, without the delay.
    float Duration() const;

private:
    explicit Sequence(const std::shared_ptr<TweenNode>& node) : Tween(node) {}
};

template <Tweenable T>
Tween Tween::To(TweenTarget target, std::type_identity_t<std::function<T()>> get,
                std::type_identity_t<std::function<void(T)>> set, T to, float duration) {
    return MakeValue<T>(std::move(target), std::move(get), std::move(set), to, duration);
}

}  // namespace qe
