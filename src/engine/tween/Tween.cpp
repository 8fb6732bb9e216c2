/*
 * Builds tween and sequence nodes and hands them to the world's TweenSystem, returning handles
 * that refer to the node weakly. Each factory wraps its getter and setter, or its callback, in a
 * track; the track works out its end points in Begin and writes a value for each eased share in
 * Apply. The settings edit the node through the handle and do nothing once the node is gone.
 * Sequences are nodes without a track: their items are added before the start, and the timeline is
 * laid out again after each addition.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenSystem.h"

namespace qe {
namespace {

template <class T>
T Mix(const T& a, const T& b, float e) {
    return a + (b - a) * e;
}
// A plain function wins over the template for Color, which is mixed channel by channel, alpha
// included.
Color Mix(const Color& a, const Color& b, float e) {
    return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
}
template <class T>
T Offset(const T& a, const T& b) {
    return a + b;
}
Color Offset(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// Animates a value between two ends fixed in Begin. The getter is not read again after that, so
// whatever else writes the value during the tween is overwritten by the next Apply.
template <class T>
struct ValueTrack final : TweenTrack {
    std::function<T()> get;
    std::function<void(T)> set;
    T to{};
    T start{};
    T end{};
    // With a start of 5 and `to` of 3, a relative tween ends at 8 and an absolute one at 3.
    void Begin(bool relative) override {
        start = get();
        end = relative ? Offset(start, to) : to;
    }
    void Apply(float e) override { set(Mix(start, end, e)); }
};

// Has no getter: the start is the `from` given at creation. When relative, `to` counts from there,
// so from 2 with `to` 3 runs from 2 to 5.
struct FloatTrack final : TweenTrack {
    std::function<void(float)> onValue;
    float from = 0;
    float to = 0;
    float end = 0;
    void Begin(bool relative) override { end = relative ? from + to : to; }
    void Apply(float e) override { onValue(Lerp(from, end, e)); }
};

// Keeps the turn in degrees instead of an end rotation, so a turn of more than a full circle
// survives: from 0 to 361 with Beyond360 it passes through every angle on the way.
struct EulerTrack final : TweenTrack {
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    RotateMode mode = RotateMode::Fast;
    Vec3 to{};
    Vec3 start{};
    Vec3 turn{};
    void Begin(bool relative) override {
        start = get();
        // A relative turn is taken as given, whatever the mode.
        if (relative) {
            turn = to;
        } else if (mode == RotateMode::Beyond360) {
            turn = to - start;
        } else {
            // Each axis is wrapped on its own: from 350 to 10 the difference of -340 becomes a
            // turn of 20.
            turn = {WrapAngle(to.x - start.x), WrapAngle(to.y - start.y), WrapAngle(to.z - start.z)};
        }
    }
    void Apply(float e) override { set(start + turn * e); }
};

// A relative `to` is multiplied on the right, so it turns about the axes of the start rotation.
// slerp takes the shorter arc, so a relative turn of 270 degrees goes 90 degrees the other way.
struct QuatTrack final : TweenTrack {
    std::function<Quat()> get;
    std::function<void(Quat)> set;
    Quat to{1, 0, 0, 0};
    Quat start{1, 0, 0, 0};
    Quat end{1, 0, 0, 0};
    void Begin(bool relative) override {
        start = get();
        end = relative ? start * to : to;
    }
    void Apply(float e) override { set(glm::normalize(glm::slerp(start, end, e))); }
};

// Walks a polyline by distance instead of by point index, which keeps the speed even over segments
// of different length.
struct PathTrack final : TweenTrack {
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    std::vector<Vec3> points;
    std::vector<Vec3> way;
    std::vector<float> reach;  // distance along the way at each of its points
    // The current position becomes the first point of the way. Relative points are all offsets
    // from that start, not from the point before them.
    void Begin(bool relative) override {
        Vec3 start = get();
        way = {start};
        for (const Vec3& p : points) way.push_back(relative ? start + p : p);
        reach = {0};
        for (size_t i = 1; i < way.size(); ++i)
            reach.push_back(reach.back() + glm::length(way[i] - way[i - 1]));
    }
    void Apply(float e) override {
        // Clamping keeps overshooting eases on the path. With reach {0, 3, 4}, e = 0.875 gives d =
        // 3.5, which falls in the second segment at k = 0.5.
        float d = std::clamp(e, 0.0f, 1.0f) * reach.back();
        size_t i = 1;
        while (i + 1 < way.size() && reach[i] < d) ++i;
        // With no points the way holds just the start and reach[1] does not exist, so this must
        // come before the span is read.
        if (way.size() < 2) return set(way.front());
        float span = reach[i] - reach[i - 1];
        // Two equal points in a row give a span of 0; taking the later one avoids dividing by it.
        float k = span > 0 ? (d - reach[i - 1]) / span : 1.0f;
        set(Mix(way[i - 1], way[i], std::clamp(k, 0.0f, 1.0f)));
    }
};

bool Present(Object* object, const char* what) {
    if (object) return true;
    Log::Error(Format("Tween::{0} of a missing object", what));
    return false;
}

// Works for any track with `get` and `set` members. The caller fills in the remaining fields
// before passing the track to Make.
template <class Track, class Get, class Set>
std::unique_ptr<Track> MakeTrack(Get get, Set set) {
    auto track = std::make_unique<Track>();
    track->get = std::move(get);
    track->set = std::move(set);
    return track;
}

}  // namespace

// ---- targets ----

TweenTarget::TweenTarget(Object* object) {
    // A null pointer leaves the target empty, which counts as alive and is tied to nothing.
    if (!object) return;
    key_ = object;
    life_ = object->LifeFlag();
    world_ = object->GetWorld();
}

TweenTarget::TweenTarget(Component* component) {
    if (!component) return;
    key_ = component;
    life_ = component->LifeFlag();
    // For a component that is no longer alive world_ stays null, and GetWorld falls back to the
    // current world.
    if (component->IsAlive()) world_ = component->GetObject().GetWorld();
}

World* TweenTarget::GetWorld() const {
    return world_ ? world_ : World::Current();
}

// ---- making tweens ----

Tween Tween::Make(TweenTarget target, float duration, std::unique_ptr<TweenTrack> track) {
    // The world is read here because the target is moved into the node further down.
    World* world = target.GetWorld();
    if (!world) {
        Log::Error("a tween needs a world to run in");
        return {};
    }
    // A dead target is no error: the caller gets an empty handle, on which every setting is a
    // no-op.
    if (!target.Alive()) return {};
    auto node = std::make_shared<TweenNode>();
    node->target = std::move(target);
    // A negative duration becomes 0, and such a tween shows its end value in its first step.
    node->duration = std::max(0.0f, duration);
    node->track = std::move(track);
    // The system must hold on to the node, since the returned handle has just a weak reference.
    TweenSystem::Of(*world).Add(node);
    return Tween(node);
}

template <Tweenable T>
Tween Tween::MakeValue(TweenTarget target, std::function<T()> get, std::function<void(T)> set, T to,
                       float duration) {
    if (!get || !set) {
        Log::Error("Tween::To needs a getter and a setter");
        return {};
    }
    auto track = MakeTrack<ValueTrack<T>>(std::move(get), std::move(set));
    track->to = to;
    return Make(std::move(target), duration, std::move(track));
}

// To() in the header calls MakeValue, whose body is here, so each Tweenable type needs its own
// instantiation or its callers fail to link.
template Tween Tween::MakeValue<float>(TweenTarget, std::function<float()>, std::function<void(float)>, float,
                                       float);
template Tween Tween::MakeValue<Vec2>(TweenTarget, std::function<Vec2()>, std::function<void(Vec2)>, Vec2,
                                      float);
template Tween Tween::MakeValue<Vec3>(TweenTarget, std::function<Vec3()>, std::function<void(Vec3)>, Vec3,
                                      float);
template Tween Tween::MakeValue<Color>(TweenTarget, std::function<Color()>, std::function<void(Color)>, Color,
                                       float);

// The node checks the object is alive before every call, so the lambdas may hold it bare.
Tween Tween::Move(Object* o, Vec3 to, float duration) {
    if (!Present(o, "Move")) return {};
    return To<Vec3>(
        o, [o] { return o->transform().Position(); }, [o](Vec3 v) { o->transform().SetPosition(v); }, to,
        duration);
}

Tween Tween::LocalMove(Object* o, Vec3 to, float duration) {
    if (!Present(o, "LocalMove")) return {};
    return To<Vec3>(
        o, [o] { return o->transform().LocalPosition(); },
        [o](Vec3 v) { o->transform().SetLocalPosition(v); }, to, duration);
}

Tween Tween::Scale(Object* o, Vec3 to, float duration) {
    if (!Present(o, "Scale")) return {};
    return To<Vec3>(
        o, [o] { return o->transform().LocalScale(); }, [o](Vec3 v) { o->transform().SetLocalScale(v); }, to,
        duration);
}

Tween Tween::Scale(Object* o, float to, float duration) {
    return Scale(o, Vec3(to), duration);
}

// Uses its own track instead of To<Vec3>, because plain mixing of angles would ignore the mode and
// could turn the long way round.
Tween Tween::Rotate(Object* o, Vec3 to, float duration, RotateMode mode) {
    if (!Present(o, "Rotate")) return {};
    auto track = MakeTrack<EulerTrack>([o] { return o->transform().Euler(); },
                                       [o](Vec3 v) { o->transform().SetEuler(v); });
    track->to = to;
    track->mode = mode;
    return Make(o, duration, std::move(track));
}

Tween Tween::LocalRotate(Object* o, Vec3 to, float duration, RotateMode mode) {
    if (!Present(o, "LocalRotate")) return {};
    auto track = MakeTrack<EulerTrack>([o] { return o->transform().LocalEuler(); },
                                       [o](Vec3 v) { o->transform().SetLocalEuler(v); });
    track->to = to;
    track->mode = mode;
    return Make(o, duration, std::move(track));
}

Tween Tween::Rotate(Object* o, Quat to, float duration) {
    if (!Present(o, "Rotate")) return {};
    auto track = MakeTrack<QuatTrack>([o] { return o->transform().Rotation(); },
                                      [o](Quat q) { o->transform().SetRotation(q); });
    track->to = to;
    return Make(o, duration, std::move(track));
}

Tween Tween::LocalRotate(Object* o, Quat to, float duration) {
    if (!Present(o, "LocalRotate")) return {};
    auto track = MakeTrack<QuatTrack>([o] { return o->transform().LocalRotation(); },
                                      [o](Quat q) { o->transform().SetLocalRotation(q); });
    track->to = to;
    return Make(o, duration, std::move(track));
}

Tween Tween::LocalPath(Object* o, std::vector<Vec3> points, float duration) {
    if (!Present(o, "LocalPath")) return {};
    return Path(
        o, [o] { return o->transform().LocalPosition(); },
        [o](Vec3 v) { o->transform().SetLocalPosition(v); }, std::move(points), duration);
}

Tween Tween::Path(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                  std::vector<Vec3> points, float duration) {
    if (!get || !set) {
        Log::Error("Tween::Path needs a getter and a setter");
        return {};
    }
    auto track = MakeTrack<PathTrack>(std::move(get), std::move(set));
    track->points = std::move(points);
    return Make(std::move(target), duration, std::move(track));
}

Tween Tween::Float(TweenTarget target, float from, float to, float duration,
                   std::function<void(float)> onValue) {
    if (!onValue) {
        Log::Error("Tween::Float needs a function to call with the value");
        return {};
    }
    auto track = std::make_unique<FloatTrack>();
    track->onValue = std::move(onValue);
    track->from = from;
    track->to = to;
    return Make(std::move(target), duration, std::move(track));
}

// ---- settings ----

Tween& Tween::SetEase(Ease ease) {
    // Like the other setters, this returns the handle even when the node is gone, so a chain on an
    // empty tween is harmless.
    if (auto n = Lock()) n->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto n = Lock()) n->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto n = Lock()) {
        // Any negative count is stored as -1, the mark for endless. A count of 0 is kept and later
        // played as one loop.
        n->loops = count < 0 ? -1 : count;
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Read once, when the track begins; a change after that has no effect on the end value.
    if (auto n = Lock()) n->relative = relative;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto n = Lock()) n->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLink(TweenTarget link) {
    // There is one link per node, so a second call replaces the first. A sequence keeps the link
    // given to Create as its target, so this one adds to it.
    if (auto n = Lock()) n->link = std::move(link);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto n = Lock()) n->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto n = Lock()) n->onUpdate = std::move(fn);
    return *this;
}

// The targets are checked too, because a node whose target has died is marked killed only at its
// next step.
bool Tween::IsActive() const {
    auto n = Lock();
    return n && n->Active() && n->TargetsAlive();
}

void Tween::Kill(bool complete) {
    if (auto n = Lock()) n->Kill(complete);
}

// An empty target returns 0 instead of being passed on as a key.
int Tween::KillAll(TweenTarget target, bool complete) {
    World* world = target.GetWorld();
    if (!world || target.Empty()) return 0;
    return TweenSystem::Of(*world).KillAll(target, complete);
}

bool Tween::IsTweening(TweenTarget target) {
    World* world = target.GetWorld();
    if (!world || target.Empty()) return false;
    return TweenSystem::Of(*world).Count(target) > 0;
}

// ---- sequences ----

Sequence Sequence::Create(TweenTarget link) {
    World* world = link.GetWorld();
    if (!world) {
        Log::Error("a sequence needs a world to run in");
        return {};
    }
    if (!link.Alive()) return {};
    auto node = std::make_shared<TweenNode>();
    node->isSequence = true;
    // Any other ease would warp the clock of the whole timeline, on top of the items' own eases.
    node->ease = Ease::Linear;
    node->target = std::move(link);
    TweenSystem::Of(*world).Add(node);
    return Sequence(node);
}

namespace {

// Walks up from `inner` and also matches when both are the same node, so a sequence can be put
// neither into itself nor into one of its descendants.
bool Holds(const TweenNode* outer, const TweenNode* inner) {
    for (const TweenNode* n = inner; n; n = n->parent)
        if (n == outer) return true;
    return false;
}

// A sequence is laid out for good once it starts.
bool Editable(const std::shared_ptr<TweenNode>& seq) {
    if (!seq || !seq->Active()) return false;
    if (!seq->started) return true;
    Log::Error("a sequence cannot change once it has started");
    return false;
}

// The parent must be set before Layout: an endless tween counts as one loop only when it has a
// parent, and would otherwise give the timeline an endless length.
void Put(const std::shared_ptr<TweenNode>& seq, TweenNode::Item item) {
    if (item.tween) item.tween->parent = seq.get();
    seq->items.push_back(std::move(item));
    seq->Layout();
}

// Inactive nodes are skipped quietly, while a child that is started, already owned or an ancestor
// of `seq` is logged and refused. `at` matters for Insert alone.
void Take(const std::shared_ptr<TweenNode>& seq, const std::shared_ptr<TweenNode>& child,
          TweenNode::Place place, float at) {
    if (!Editable(seq) || !child || !child->Active()) return;
    if (child->started || child->parent || Holds(child.get(), seq.get())) {
        Log::Error("a sequence can only take a tween that has not started and is in no other sequence");
        return;
    }
    Put(seq, {.place = place, .insertAt = std::max(0.0f, at), .tween = child});
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    Take(Lock(), tween.Lock(), TweenNode::Place::Append, 0);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // On an empty sequence the joined tween starts at 0.
    Take(Lock(), tween.Lock(), TweenNode::Place::Join, 0);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    Take(Lock(), tween.Lock(), TweenNode::Place::Insert, seconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The pause counts as the last item, so a Join right after it starts together with the pause,
    // not after it.
    if (auto seq = Lock(); Editable(seq))
        Put(seq, {.place = TweenNode::Place::Append, .interval = std::max(0.0f, seconds)});
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // `fn` is tested first, so an empty function is dropped without an error even on a started
    // sequence.
    if (auto seq = Lock(); fn && Editable(seq))
        Put(seq, {.place = TweenNode::Place::Append, .callback = std::move(fn)});
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (auto seq = Lock(); fn && Editable(seq))
        Put(seq, {.place = TweenNode::Place::Insert,
                  .insertAt = std::max(0.0f, seconds),
                  .callback = std::move(fn)});
    return *this;
}

float Sequence::Duration() const {
    auto seq = Lock();
    if (!seq) return 0;
    // Items can still change their delay or loops after being added, so the layout is refreshed
    // until the start fixes it.
    if (!seq->started) seq->Layout();
    return seq->duration;
}

}  // namespace qe
