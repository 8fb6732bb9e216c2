/*
 * Checks single tweens: when they read their start value, which way they travel, how they loop and
 * how they end. Each test starts tweens through the static Tween functions, which register them
 * with the world, advances frames and reads the transform. The returned handle serves to set
 * options, ask IsActive or Kill. Several suites are tables whose expected numbers can be worked
 * out by hand. The last tests destroy targets or chain tweens, where the order of updates and
 * callbacks matters.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {

using qe::Ease;
using qe::LoopType;
using qe::Object;
using qe::Tween;
using qe::Vec3;

// Frames of 1/8 s keep every sample time exact in binary.
class Tweens : public ::testing::Test {
protected:
    // The samples are multiples of 1/8 s; other values would be rounded to the nearest frame.
    void Run(float seconds) { run.Frames(int(seconds * 8 + 0.5f)); }
    float X() const { return obj->transform().LocalPosition().x; }

    qe::World world;
    qe::HeadlessRunner run{world, 0.125f};
    Object* obj = world.CreateObject("obj");
};

TEST_F(Tweens, DefaultEaseIsOutQuadAndStartIsReadWhenTheDelayEnds) {
    int completed = 0;
    Tween::LocalMove(obj, {8, 0, 0}, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completed; });
    Run(0.25f);
    EXPECT_EQ(X(), 0.0f);
    // Moved during the delay on purpose: a start read at creation would give 0 + 8 * 0.75 = 6
    // below instead of 6.5.
    obj->transform().SetLocalPosition({2, 0, 0});
    Run(0.75f);
    EXPECT_NEAR(X(), 2 + 6 * 0.75f, 1e-4f) << "half way with out-quad from where the delay left it";
    Run(0.5f);
    EXPECT_NEAR(X(), 8.0f, 1e-5f);
    // Goes on after the end, so a completion that fired again would be counted.
    Run(1.0f);
    EXPECT_EQ(completed, 1);
}

struct EasedCase {
    Ease ease;
    float atHalf;  // x half way from 0 to 8
};

class EasedMove : public Tweens, public ::testing::WithParamInterface<EasedCase> {};

TEST_P(EasedMove, ShowsTheEasedValueHalfWay) {
    Tween::LocalMove(obj, {8, 0, 0}, 1.0f).SetEase(GetParam().ease);
    Run(0.5f);
    EXPECT_NEAR(X(), GetParam().atHalf, 1e-4f);
}

// Each value is 8 times the curve at 0.5. OutBack passes its target, 8 * 1.0876975 = 8.70158, so
// the position must not be clamped to 8.
INSTANTIATE_TEST_SUITE_P(Eases, EasedMove,
                         ::testing::Values(EasedCase{Ease::Linear, 4.0f}, EasedCase{Ease::InQuad, 2.0f},
                                           EasedCase{Ease::OutBack, 8.70158f},
                                           EasedCase{Ease::OutBounce, 6.125f}));

TEST_F(Tweens, RelativeTargetsAreOffsetsFromTheStart) {
    obj->transform().SetLocalPosition({0, 10, 0});
    obj->transform().SetLocalScale(Vec3(2));
    Tween::LocalMove(obj, {0, 320, 0}, 1.0f).SetRelative();
    Tween::Scale(obj, 1.5f, 1.0f);
    qe::Vec2 anchored{5, 5};
    // Tweens a plain variable through a getter and a setter, without a target object. The lambdas
    // refer to a local, which has to outlive the tween.
    Tween::To(
        nullptr, [&] { return anchored; }, [&](qe::Vec2 v) { anchored = v; }, qe::Vec2{-2, 10}, 1.0f)
        .SetRelative();
    Run(1.0f);
    // 10 + 320; the anchored value likewise ends at 5 - 2 and 5 + 10.
    EXPECT_NEAR(obj->transform().LocalPosition().y, 330.0f, 1e-3f);
    EXPECT_NEAR(obj->transform().LocalScale().x, 1.5f, 1e-5f) << "an absolute target beside them";
    EXPECT_NEAR(anchored.x, 3.0f, 1e-5f);
    EXPECT_NEAR(anchored.y, 15.0f, 1e-5f);
}

TEST_F(Tweens, WorldMoveFollowsTheParent) {
    Object* child = obj->CreateChild("child");
    obj->transform().SetLocalPosition({10, 0, 0});
    obj->transform().SetLocalScale(Vec3(2));
    Tween::Move(child, {14, 0, 0}, 1.0f);
    Run(1.0f);
    EXPECT_NEAR(child->transform().Position().x, 14.0f, 1e-4f);
    // The target is in world space: 14 is 4 beyond the parent at 10, and the parent's scale of 2
    // halves that to 2 in local units.
    EXPECT_NEAR(child->transform().LocalPosition().x, 2.0f, 1e-4f);
}

// One turn about z. The start is set on the object, and the target is an angle or, if relative, an
// amount to add.
struct TurnCase {
    const char* name;
    float startZ;
    float targetZ;
    qe::RotateMode mode;
    bool relative;
    float halfWayZ;  // as the transform reads it back, in [0, 360)
};

class EulerTurn : public Tweens, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(EulerTurn, TakesTheWayItsModeAsks) {
    const TurnCase& c = GetParam();
    obj->transform().SetLocalEuler({0, 0, c.startZ});
    Tween::LocalRotate(obj, {0, 0, c.targetZ}, 1.0f, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
    Run(0.5f);
    EXPECT_NEAR(obj->transform().LocalEuler().z, c.halfWayZ, 1e-2f);
}

// Fast takes 350 to 0 as +10, half way 355, and shortens 361 to 1, half way 0.5. Beyond360 keeps
// 361, half way 180.5. A relative turn keeps its amount even with Fast: 10 + 150 = 160, where the
// short way of -60 would give 340.
INSTANTIATE_TEST_SUITE_P(
    Modes, EulerTurn,
    ::testing::Values(TurnCase{"FastGoesTheShortWay", 350, 0, qe::RotateMode::Fast, false, 355},
                      TurnCase{"FastNeverPassesAFullTurn", 0, 361, qe::RotateMode::Fast, false, 0.5f},
                      TurnCase{"Beyond360TakesTheFullTurn", 0, 361, qe::RotateMode::Beyond360, false, 180.5f},
                      TurnCase{"RelativeTurnsByTheAmount", 10, 300, qe::RotateMode::Fast, true, 160}),
    [](const auto& info) { return info.param.name; });

TEST_F(Tweens, QuaternionRotationTakesTheShortArc) {
    obj->transform().SetLocalEuler({0, 350, 0});
    Tween::LocalRotate(obj, qe::FromEuler({0, 30, 0}), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // From 350 to 30 is 40 degrees through 0, so half way is 10; the long way round would read
    // 190.
    EXPECT_NEAR(obj->transform().LocalEuler().y, 10.0f, 1e-2f);
}

TEST_F(Tweens, PathRunsThroughItsPointsAtEvenSpeed) {
    obj->transform().SetLocalPosition({100, 0, 0});
    // Both points are offsets from the start, not from each other: the path runs from (100, 0) to
    // (70, 40) and then to (70, 0). Its legs are 50 and 40 long, and time is shared out by length.
    Tween::LocalPath(obj, {{-30, 40, 0}, {-30, 0, 0}}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Run(0.25f);  // 22.5 of the 90 units: still on the 50-long first leg
    EXPECT_NEAR(obj->transform().LocalPosition().x, 100 - 30 * 22.5f / 50, 1e-3f);
    Run(0.5f);  // 67.5: 17.5 down the 40-long second leg
    EXPECT_NEAR(obj->transform().LocalPosition().x, 70.0f, 1e-3f);
    EXPECT_NEAR(obj->transform().LocalPosition().y, 40 - 17.5f, 1e-3f);
}

// One way to loop the pulse, sampled once at a given time. Loops of -1 never end, so done is false
// in those rows.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float at;
    float scale;
    bool done;
};

class Loops : public Tweens, public ::testing::WithParamInterface<LoopCase> {};

// Pulse from 1 to 1.1 in 0.5 s, as the gift boxes do.
TEST_P(Loops, PlayForwardOrBackAsTheirTypeSays) {
    const LoopCase& c = GetParam();
    int completed = 0;
    Tween pulse =
        Tween::Scale(obj, 1.1f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completed;
        });
    Run(c.at);
    EXPECT_NEAR(obj->transform().LocalScale().x, c.scale, 1e-4f);
    EXPECT_EQ(pulse.IsActive(), !c.done);
    // Completion belongs to the whole tween, so finished passes alone do not count.
    EXPECT_EQ(completed, c.done ? 1 : 0);
}

// Passes last 0.5 s. Yoyo at 0.75 s is half way back and at 1.25 s half way forward again, both
// 1.05. Restart at 1.125 s is a quarter into its third pass, 1.025. After an even number of yoyo
// passes the scale rests at 1, after an odd number at 1.1.
INSTANTIATE_TEST_SUITE_P(
    Types, Loops,
    ::testing::Values(LoopCase{"YoyoComesBack", -1, LoopType::Yoyo, 0.75f, 1.05f, false},
                      LoopCase{"YoyoSecondRound", -1, LoopType::Yoyo, 1.25f, 1.05f, false},
                      LoopCase{"YoyoLoopEnd", -1, LoopType::Yoyo, 1.0f, 1.0f, false},
                      LoopCase{"RestartStartsOver", -1, LoopType::Restart, 0.75f, 1.05f, false},
                      LoopCase{"RestartMidway", 3, LoopType::Restart, 1.125f, 1.025f, false},
                      LoopCase{"EvenYoyoEndsAtTheStart", 2, LoopType::Yoyo, 3.0f, 1.0f, true},
                      LoopCase{"OddYoyoEndsAtTheEnd", 3, LoopType::Yoyo, 3.0f, 1.1f, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(Tweens, UnscaledTweensRunWhileTheGameIsPausedAndScaledOnesFreeze) {
    Object* other = world.CreateObject("other");
    bool unscaledDone = false, scaledDone = false;
    Tween::Scale(obj, 0.0f, 0.5f).SetUnscaled().OnComplete([&] { unscaledDone = true; });
    Tween::Scale(other, 0.0f, 0.5f).OnComplete([&] { scaledDone = true; });
    // Lets both tweens run one frame first, so the scaled one is frozen in mid course and not
    // merely kept from starting.
    run.Step();
    float frozenAt = other->transform().LocalScale().x;
    world.time.timeScale = 0;
    Run(1.0f);
    EXPECT_TRUE(unscaledDone);
    EXPECT_EQ(obj->transform().LocalScale().x, 0.0f);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(other->transform().LocalScale().x, frozenAt);
    world.time.timeScale = 1;
    // Together with the first frame this is more than the 0.5 s the scaled tween needs.
    Run(0.5f);
    EXPECT_TRUE(scaledDone);
}

// One way to kill a linear move from 0 to 8 at its half, with the x and the number of completions
// it leaves.
struct KillCase {
    const char* name;
    bool complete;
    int loops;
    float x;
    int completions;
};

class Kill : public Tweens, public ::testing::WithParamInterface<KillCase> {};

TEST_P(Kill, StopsWhereItIsOrJumpsToTheEnd) {
    const KillCase& c = GetParam();
    int completed = 0;
    Tween t = Tween::LocalMove(obj, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops).OnComplete([&] {
        ++completed;
    });
    Run(0.5f);
    t.Kill(c.complete);
    EXPECT_FALSE(t.IsActive());
    Run(1.0f);
    EXPECT_NEAR(X(), c.x, 1e-4f);
    EXPECT_EQ(completed, c.completions);
}

// An endless loop has no last pass to jump to, so completing it goes to the end of the current one
// and reports completion once.
INSTANTIATE_TEST_SUITE_P(Ways, Kill,
                         ::testing::Values(KillCase{"WithoutCompleting", false, 1, 4.0f, 0},
                                           KillCase{"Completing", true, 1, 8.0f, 1},
                                           KillCase{"CompletingAnEndlessLoopEndsItsPass", true, -1, 8.0f, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Tweens, KillAllStopsOnlyThatTargetsTweens) {
    Object* other = world.CreateObject("other");
    Tween::LocalMove(obj, {8, 0, 0}, 1.0f);
    Tween::Scale(obj, 2.0f, 1.0f);
    Tween kept = Tween::LocalMove(other, {8, 0, 0}, 1.0f);
    run.Step();
    // The result is the number of tweens stopped: the move and the scale on obj, but not the one
    // on other.
    EXPECT_EQ(Tween::KillAll(obj), 2);
    EXPECT_FALSE(Tween::IsTweening(obj));
    EXPECT_TRUE(kept.IsActive());
    float x = X();
    Run(1.0f);
    // Exact, since nothing may write to the position after the kill.
    EXPECT_EQ(X(), x);
    EXPECT_NEAR(other->transform().LocalPosition().x, 8.0f, 1e-5f);
}

// An empty component that serves as a link, to show that a tween can be tied to a component and
// not just to its target.
struct Owner : qe::Component {};

TEST_F(Tweens, DiesWithItsTargetOrLinkWithoutCallbacks) {
    Object* linked = world.CreateObject("linked");
    Owner* owner = world.CreateObject("owner")->AddComponent<Owner>();
    int calls = 0;
    Tween onTarget =
        Tween::LocalMove(obj, {8, 0, 0}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Tween onLink = Tween::LocalMove(linked, {8, 0, 0}, 1.0f).SetLink(owner).OnComplete([&] { ++calls; });
    Run(0.25f);
    // OnUpdate has already counted the first frames; from here on a single call is a failure.
    calls = 0;
    world.Destroy(obj);
    world.Destroy(owner);
    EXPECT_FALSE(onTarget.IsActive()) << "gone the moment the target is";
    Run(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(onLink.IsActive());
    // The linked object itself still exists, so its move must have stopped short of 8.
    EXPECT_LT(linked->transform().LocalPosition().x, 8.0f);
    EXPECT_EQ(qe::TweenSystem::Of(world).Count(), 0);
}

TEST_F(Tweens, TweenOfADestroyedObjectIsNeverStarted) {
    world.Destroy(obj);
    // The call still returns a handle that can be asked, but it is inactive and nothing is
    // registered with the system.
    Tween t = Tween::LocalMove(obj, {8, 0, 0}, 1.0f);
    EXPECT_FALSE(t.IsActive());
    Run(0.5f);
    EXPECT_EQ(qe::TweenSystem::Of(world).Count(), 0);
}

TEST_F(Tweens, CompletionCanStartTheNextTweenOnTheSameObject) {
    // Starts a tween while the system is in the middle of updating, on the same object whose tween
    // is just ending.
    Tween::LocalMove(obj, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
        Tween::LocalMove(obj, {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
    });
    Run(0.5f);
    // Had the new tween also advanced in this frame, x would already be 3: 0.125 of 0.5 s is a
    // quarter of the way from 4 to 0.
    EXPECT_NEAR(X(), 4.0f, 1e-5f);
    Run(0.25f);
    EXPECT_NEAR(X(), 2.0f, 1e-5f) << "the second starts in the frame after the first ends";
}

}  // namespace
