/*
 * Checks how a Sequence places tweens, gaps and callbacks on one timeline and plays it forwards,
 * backwards, in loops and on unscaled time. Tests build a Sequence over tweens of the shared obj,
 * advance the world in frames of 0.125 s and read the transform between runs. A tween put into a
 * sequence is driven and ended by it, so it must be added before its own first frame. The rest
 * covers the ways a sequence ends: by completing, by Kill, or with the object it is linked to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {

using qe::Ease;
using qe::LoopType;
using qe::Object;
using qe::Sequence;
using qe::Tween;
using qe::Vec3;

class Sequences : public ::testing::Test {
protected:
    // Turns seconds into frames, 8 to the second; the added 0.5 rounds to the nearest instead of
    // cutting off.
    void Run(float seconds) { run.Frames(int(seconds * 8 + 0.5f)); }
    Vec3 Pos() const { return obj->transform().LocalPosition(); }
    // The offset is applied to wherever obj is when the tween starts, so moves appended one after
    // another build on each other.
    Tween MoveBy(Vec3 by, float duration) {
        return Tween::LocalMove(obj, by, duration).SetRelative().SetEase(Ease::Linear);
    }

    qe::World world;
    qe::HeadlessRunner run{world, 0.125f};
    Object* obj = world.CreateObject("obj");
};

TEST_F(Sequences, AppendJoinIntervalInsertAndCallbackKeepTheirTimes) {
    std::vector<double> calls;
    float value = 0;
    bool done = false;
    Sequence s = Sequence::Create();
    s.Append(MoveBy({4, 0, 0}, 1.0f))                               // 0 .. 1
        .Join(Tween::Scale(obj, 2.0f, 0.5f).SetEase(Ease::Linear))  // 0 .. 0.5
        .AppendInterval(0.5f)                                       // 1 .. 1.5
        .AppendCallback([&] { calls.push_back(world.time.time); })  // 1.5
        .Append(MoveBy({0, 4, 0}, 1.0f))                            // 1.5 .. 2.5
        .Insert(0.25f, Tween::Float(nullptr, 0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear));
    s.OnComplete([&] { done = true; });
    // The inserted tween ends at 0.75, inside the timeline, and so adds nothing to the length.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Run(0.25f);
    EXPECT_NEAR(Pos().x, 1.0f, 1e-5f);
    EXPECT_NEAR(obj->transform().LocalScale().x, 1.5f, 1e-5f);
    // The inserted tween has only just reached its own start, so it still shows 0.
    EXPECT_EQ(value, 0.0f);
    Run(0.5f);
    // At 0.75 s the move is at 3 of 4, while the scale ended at 0.5 s and holds 2.
    EXPECT_NEAR(Pos().x, 3.0f, 1e-5f);
    EXPECT_NEAR(obj->transform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(value, 1.0f, 1e-5f);
    Run(0.5f);
    EXPECT_NEAR(Pos().x, 4.0f, 1e-5f);
    EXPECT_TRUE(calls.empty()) << "the interval holds the callback back";
    Run(0.25f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 1.5, 1e-6);
    Run(0.5f);
    EXPECT_NEAR(Pos().y, 2.0f, 1e-5f) << "the last move starts from where the first ended";
    EXPECT_NEAR(Pos().x, 4.0f, 1e-5f);
    EXPECT_FALSE(done);
    Run(0.5f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(s.IsActive());
    EXPECT_NEAR(Pos().y, 4.0f, 1e-5f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Sequences, RestartLoopsRewindEveryItemAndReplayCallbacks) {
    int passes = 0;
    int completed = 0;
    Sequence inner = Sequence::Create();
    inner.AppendCallback([&] { ++passes; })
        .Append(Tween::LocalMove(obj, {4, 0, 0}, 0.5f).SetEase(Ease::Linear));
    Sequence outer = Sequence::Create();
    // One pass lasts 0.75 s: the inner sequence fills 0 to 0.5, the scale runs from 0.25 to 0.5
    // within it, and the interval adds the rest.
    outer.Append(inner)
        .Insert(0.25f, Tween::Scale(obj, 2.0f, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f);
    outer.SetLoops(2).OnComplete([&] { ++completed; });

    Run(0.75f);
    // Right at the end of the first pass the items still show their end values; the callback at 0
    // has not been replayed yet.
    EXPECT_EQ(passes, 1);
    EXPECT_NEAR(obj->transform().LocalScale().x, 2.0f, 1e-5f);
    Run(0.125f);  // 0.125 into the second loop
    EXPECT_EQ(passes, 2);
    // 0.125 of the 0.5 s move, a quarter of 4.
    EXPECT_NEAR(Pos().x, 1.0f, 1e-5f);
    EXPECT_NEAR(obj->transform().LocalScale().x, 1.0f, 1e-5f)
        << "an item not reached yet is back at its start";
    Run(0.625f);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(Pos().x, 4.0f, 1e-5f);
}

TEST_F(Sequences, YoyoPlaysTheTimelineBackwards) {
    Sequence s = Sequence::Create();
    s.Append(Tween::LocalMove(obj, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::LocalMove(obj, {4, 4, 0}, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo);
    // Going back from 1, 1.375 s of play stands at 2 - 1.375 = 0.625, a quarter into the second
    // move, so y is 1.
    Run(1.375f);  // timeline at 0.625, going back
    EXPECT_NEAR(Pos().x, 4.0f, 1e-5f);
    EXPECT_NEAR(Pos().y, 1.0f, 1e-5f);
    // Steps the world directly because the runner's frames are shorter. The second move must be
    // put back to its start before the first is sampled, or y would keep a leftover.
    world.Step(0.25f);  // one frame back to 0.375, across both moves
    EXPECT_NEAR(Pos().x, 3.0f, 1e-5f);
    EXPECT_NEAR(Pos().y, 0.0f, 1e-5f);
    Run(0.375f);
    EXPECT_NEAR(Pos().x, 0.0f, 1e-5f);
    EXPECT_FALSE(s.IsActive());
}

// The toast: rise and fade on real time while the game is paused, a short wait, then hide.
TEST_F(Sequences, UnscaledSequenceRunsWhileTheGameIsPaused) {
    world.time.timeScale = 0;
    float alpha = 1;
    bool hidden = false;
    Sequence s = Sequence::Create(obj);
    s.Append(MoveBy({0, 320, 0}, 1.5f))
        .Join(Tween::To<float>(
                  obj, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.6f, 1.5f)
                  .SetEase(Ease::Linear))
        .AppendInterval(0.1f)
        .AppendCallback([&] { hidden = true; });
    // Set on the sequence alone; the tweens inside it follow its clock.
    s.SetUnscaled();
    Run(0.75f);
    EXPECT_NEAR(Pos().y, 160.0f, 1e-3f);
    // Half way from 1 to 0.6.
    EXPECT_NEAR(alpha, 0.8f, 1e-5f);
    Run(0.75f);
    EXPECT_FALSE(hidden);
    // The callback is due at 1.6 s, between two frames, so it fires in the first frame past it, at
    // 1.625 s.
    Run(0.125f);
    EXPECT_TRUE(hidden);
    EXPECT_NEAR(alpha, 0.6f, 1e-5f);
}

// One way to kill a sequence half way through its move, with the x and the number of callbacks
// expected afterwards.
struct KillCase {
    const char* name;
    bool complete;
    float x;
    int callbacks;
};

class KillSequence : public Sequences, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillSequence, TakesItsChildrenWithIt) {
    int callbacks = 0;
    // Three callbacks can count: the child's completion, the one on the timeline and the
    // sequence's completion. Killing with completion runs all three, killing without runs none.
    Tween child = MoveBy({4, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; });
    Sequence s = Sequence::Create();
    s.Append(child).AppendCallback([&] { ++callbacks; });
    s.OnComplete([&] { ++callbacks; });
    Run(0.5f);
    s.Kill(GetParam().complete);
    EXPECT_FALSE(child.IsActive());
    // Runs past the planned end, to show that neither the child nor the sequence goes on after the
    // kill.
    Run(1.0f);
    EXPECT_NEAR(Pos().x, GetParam().x, 1e-5f);
    EXPECT_EQ(callbacks, GetParam().callbacks);
    EXPECT_EQ(qe::TweenSystem::Of(world).Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, KillSequence,
                         ::testing::Values(KillCase{"WithoutCompleting", false, 2.0f, 0},
                                           KillCase{"CompletingRunsWhatIsLeft", true, 4.0f, 3}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Sequences, ACallbackMayKillItsOwnSequence) {
    bool after = false;
    Sequence s = Sequence::Create();
    // The kill comes from inside the sequence's own update at time 0, so the items after it must
    // not start, even in the same frame.
    s.AppendCallback([&] { s.Kill(); }).Append(MoveBy({4, 0, 0}, 0.5f)).AppendCallback([&] { after = true; });
    Run(1.0f);
    EXPECT_FALSE(after);
    EXPECT_EQ(Pos().x, 0.0f);
}

TEST_F(Sequences, DiesWithItsLink) {
    Object* panel = world.CreateObject("panel");
    bool called = false;
    Sequence s = Sequence::Create(panel);
    s.Append(MoveBy({4, 0, 0}, 1.0f)).AppendCallback([&] { called = true; });
    Run(0.5f);
    // The moved object lives on; only the link is gone. The move stays where it was after 0.5 s,
    // at 2.
    world.Destroy(panel);
    Run(1.0f);
    EXPECT_FALSE(called);
    EXPECT_NEAR(Pos().x, 2.0f, 1e-5f);
}

TEST_F(Sequences, RefusesATweenThatAlreadyRuns) {
    qe::LogCapture log;
    Tween running = MoveBy({4, 0, 0}, 1.0f);
    // One frame is enough to start the tween, and from then on it can no longer be given to a
    // sequence.
    run.Step();
    Sequence s = Sequence::Create();
    s.Append(running);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "has not started"), 1);
    // The refused tween leaves the timeline empty.
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
    Run(1.0f);
    EXPECT_NEAR(Pos().x, 4.0f, 1e-5f) << "it runs on by itself";
}

}  // namespace
