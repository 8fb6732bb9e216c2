/*
 * Tests coroutines that components run: waiting on scaled or real time, on frames, on physics
 * steps and on conditions, and how they nest and end. A routine is started on a host component,
 * runs at once up to its first wait, and is then resumed as the headless runner steps the world.
 * The routines report through pointers to locals of the test, so those locals must stay alive
 * while the world is stepped. Stopping is tested in three ways: through the handle, by
 * deactivating the owner and by destroying it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace {

using qe::Routine;
using qe::World;

// Empty because it serves only as the owner that routines are started on.
struct Host : qe::Component {};

Routine MarkAfter(float seconds, bool unscaled, int* done) {
    if (unscaled)
        co_await qe::WaitUnscaled(seconds);
    else
        co_await qe::WaitSeconds(seconds);
    *done += 1;
}

Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner-begin");
    co_await qe::NextFrame();
    log->push_back("inner-end");
}

Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer-begin");
    co_await Inner(log);
    log->push_back("outer-end");
}

// Notes the step count after each of `steps` physics steps, having waited `frames` frames first.
Routine CountSteps(const World* world, int frames, int steps, std::vector<int>* seen) {
    // With frames at 0 the routine waits for a physics step straight from its start; otherwise it
    // switches over from frame waits.
    for (int i = 0; i < frames; ++i) co_await qe::NextFrame();
    for (int i = 0; i < steps; ++i) {
        co_await qe::NextPhysicsStep();
        seen->push_back(world->time.physicsSteps);
    }
}

class Routines : public ::testing::Test {
protected:
    World world;
    // Each of these members is built from the ones above it, so their order must stay.
    qe::HeadlessRunner run{world};
    qe::Object* obj = world.CreateObject("owner");
    Host* host = obj->AddComponent<Host>();
};

TEST_F(Routines, GameTimeWaitsFreezeAtTimeScaleZeroUnscaledRunOn) {
    int scaled = 0, unscaled = 0;
    host->StartRoutine(MarkAfter(1.0f, false, &scaled));
    host->StartRoutine(MarkAfter(1.0f, true, &unscaled));
    // Both routines start before time is frozen. Two real seconds then finish the unscaled wait
    // but count nothing towards the scaled one, which needs its full second after the scale
    // returns to 1.
    world.time.timeScale = 0;
    run.Seconds(2.0f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    world.time.timeScale = 1;
    run.Seconds(1.1f);
    EXPECT_EQ(scaled, 1);
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    std::vector<std::string> log;
    host->StartRoutine(Outer(&log));
    // Starting runs on through the awaited routine until that one suspends, so both have begun
    // before any frame has passed.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    run.Step();
    // The outer routine continues in the same step in which the inner one ends; nesting costs no
    // extra frame.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

enum class Stopper { Deactivate, Destroy, Handle };

std::string StopperName(Stopper s) {
    switch (s) {
        case Stopper::Deactivate:
            return "Deactivate";
        case Stopper::Destroy:
            return "Destroy";
        case Stopper::Handle:
            return "Handle";
    }
    return "?";
}

class RoutineStops : public Routines, public ::testing::WithParamInterface<Stopper> {};

TEST_P(RoutineStops, ForGood) {
    int fired = 0;
    auto handle = host->StartRoutine(MarkAfter(0.5f, false, &fired));
    EXPECT_TRUE(handle.Running());
    // Leaves the 0.5 second wait unfinished, so the routine is stopped while suspended.
    run.Seconds(0.2f);
    switch (GetParam()) {
        case Stopper::Deactivate:
            obj->SetActive(false);
            break;
        case Stopper::Destroy:
            world.Destroy(obj);
            break;
        case Stopper::Handle:
            handle.Stop();
            break;
    }
    // Must hold at once in all three cases, without waiting for a step, even though a destroyed
    // object's callbacks come later.
    EXPECT_FALSE(handle.Running());
    if (GetParam() == Stopper::Deactivate) obj->SetActive(true);  // reactivation does not revive it
    // Long enough for the wait to have ended if the routine were still alive.
    run.Seconds(1.0f);
    EXPECT_EQ(fired, 0);
}

INSTANTIATE_TEST_SUITE_P(Owner, RoutineStops,
                         ::testing::Values(Stopper::Deactivate, Stopper::Destroy, Stopper::Handle),
                         [](const auto& info) { return StopperName(info.param); });

TEST_F(Routines, RoutineMayDestroyItsOwnObject) {
    struct SelfDestruct {
        // The object and the counter come in as parameters, which a coroutine copies into its
        // frame, so they remain usable after the call that started it has returned.
        static Routine Run(qe::Object* o, int* after) {
            co_await qe::NextFrame();
            o->GetWorld()->Destroy(o);
            *after += 1;  // the frame lives on until the next suspension
            co_await qe::NextFrame();
            *after += 100;
        }
    };
    int after = 0;
    host->StartRoutine(SelfDestruct::Run(obj, &after));
    run.Frames(3);
    // The first frame destroys the object and adds 1; the second wait never resumes, so the 100 is
    // not added.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(world.Roots().empty());
}

TEST_F(Routines, HelpersCountGameTime) {
    int delayed = 0, repeats = 0, nextFrame = 0;
    qe::DelayCall(*host, 0.5f, [&] { ++delayed; });
    qe::RepeatCall(*host, 0.25f, [&] { ++repeats; });
    qe::NextFrameCall(*host, [&] { ++nextFrame; });
    EXPECT_EQ(repeats, 1) << "a repeat runs at once";
    EXPECT_EQ(nextFrame, 0);
    run.Step();
    EXPECT_EQ(nextFrame, 1);
    run.Seconds(1.01f);
    EXPECT_EQ(delayed, 1);
    // Runs fall at 0, 0.25, 0.5, 0.75 and 1 second, five in all; the single step and the 1.01
    // seconds stay short of the sixth at 1.25.
    EXPECT_EQ(repeats, 5);
}

TEST_F(Routines, PhysicsStepWaitsResumeAfterEveryStepHoweverTheyBegin) {
    qe::HeadlessRunner coarse{world, 0.05f};  // two or three physics steps a frame
    std::vector<int> fromStart, afterFrames, nested;
    host->StartRoutine(CountSteps(&world, 0, 6, &fromStart));
    host->StartRoutine(CountSteps(&world, 2, 4, &afterFrames));
    struct R {
        static Routine Launcher(Host* host, const World* world, std::vector<int>* seen) {
            co_await qe::NextPhysicsStep();
            // Started from within physics step 1, so the first step the new routine can wait for
            // is step 2, as the last check expects.
            host->StartRoutine(CountSteps(world, 0, 3, seen));
        }
    };
    host->StartRoutine(R::Launcher(host, &world, &nested));
    coarse.Frames(6);
    // Demands the exact number of entries with no gap between them. A wait that resumed only once
    // a frame would skip numbers, because a frame here holds more than one step.
    auto steady = [](const std::vector<int>& seen, size_t count) {
        if (seen.size() != count) return false;
        for (size_t i = 1; i < seen.size(); ++i)
            if (seen[i] != seen[i - 1] + 1) return false;
        return true;
    };
    EXPECT_TRUE(steady(fromStart, 6)) << "waiting from its start";
    EXPECT_EQ(fromStart.front(), 1);
    EXPECT_TRUE(steady(afterFrames, 4)) << "turned to physics steps from a frame";
    EXPECT_TRUE(steady(nested, 3)) << "started inside a physics step";
    EXPECT_EQ(nested.front(), 2);
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrame) {
    bool flag = true;
    int done = 0;
    struct R {
        static Routine Run(bool* flag, int* done) {
            // The flag is already true, but the condition is not looked at on start, so the
            // routine still takes one frame.
            co_await qe::WaitUntil([flag] { return *flag; });
            *done = 1;
        }
    };
    host->StartRoutine(R::Run(&flag, &done));
    EXPECT_EQ(done, 0);
    run.Step();
    EXPECT_EQ(done, 1);
}

}  // namespace
