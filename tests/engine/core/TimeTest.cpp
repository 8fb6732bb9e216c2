/*
 * Checks how frame time turns into game time, physics steps and the settable clock, then the
 * engine's Euler angle conventions. The physics tests step a world with a chosen time scale and
 * count fixed updates; the angle tests compare with fixed numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace {

using qe::World;

struct StepCounter : qe::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct PhysicsCase {
    float timeScale;
    int expectedSteps;  // over one second at 60 frames per second
};

class PhysicsSteps : public ::testing::TestWithParam<PhysicsCase> {};

TEST_P(PhysicsSteps, FollowGameTime) {
    World world;
    qe::HeadlessRunner run(world);
    auto* counter = world.CreateObject("c")->AddComponent<StepCounter>();
    // Any fixed updates from this first frame are cleared below, so only the 60 measured frames
    // count.
    run.Step();  // starts the component
    counter->steps = 0;
    world.time.timeScale = GetParam().timeScale;
    run.Frames(60);
    // One step of slack, since a frame's length is no whole number of fixed steps and a remainder
    // carries over.
    EXPECT_NEAR(counter->steps, GetParam().expectedSteps, 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, PhysicsSteps,
                         ::testing::Values(PhysicsCase{0.0f, 0}, PhysicsCase{0.5f, 25},
                                           PhysicsCase{1.0f, 50}),
                         [](const auto& info) {
                             // Test names may not contain a dot, so 0.5 becomes "scale50".
                             return "scale" + std::to_string(int(info.param.timeScale * 100));
                         });

TEST(Time, LongFrameIsClampedForGameTimeOnly) {
    World world;
    world.Step(2.0f);
    EXPECT_NEAR(world.time.delta, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(world.time.unscaledDelta, 2.0f, 1e-6f);
    // Only the clamped third of a second feeds physics: at 0.02 seconds a step that is 16.7, so 16
    // whole steps.
    EXPECT_EQ(world.time.physicsSteps, 16);
}

TEST(Time, GameClockIsSettableAndAdvancesWithRealTime) {
    World world;
    world.SetClock(1'000'000);
    world.time.timeScale = 0;
    // The clock ignores the zero time scale: 1.5 seconds add 1500 ms. The tolerance covers about
    // one frame.
    qe::HeadlessRunner(world).Seconds(1.5f);
    EXPECT_NEAR(double(world.NowMs()), 1'001'500.0, 20.0);
}

TEST(Math, EulerFollowsZThenXThenY) {
    qe::Quat q = qe::FromEuler({55.978f, -8.323f, 0.395f});
    EXPECT_NEAR(q.x, 0.4678f, 1e-3f);
    EXPECT_NEAR(q.y, -0.0657f, 1e-3f);
    EXPECT_NEAR(q.z, 0.0371f, 1e-3f);
    EXPECT_NEAR(q.w, 0.8806f, 1e-3f);
    qe::Vec3 f = q * qe::kForward;
    EXPECT_NEAR(f.x, -0.081f, 1e-3f);
    // Positive pitch tips forward downwards, hence the negative y.
    EXPECT_NEAR(f.y, -0.829f, 1e-3f);
    EXPECT_NEAR(f.z, 0.554f, 1e-3f);

    qe::Vec3 back = qe::ToEuler(q);
    EXPECT_NEAR(back.x, 55.978f, 1e-2f);
    // ToEuler gives angles from 0 up to 360, so -8.323 comes back as 351.677.
    EXPECT_NEAR(back.y, 360.0f - 8.323f, 1e-2f);
    EXPECT_NEAR(back.z, 0.395f, 1e-2f);
}

TEST(Math, PositiveYawTurnsForwardTowardRight) {
    // Forward is +z and right is +x: a yaw of 90 turns forward to +x and right to -z.
    qe::Vec3 f = qe::FromEuler({0, 90, 0}) * qe::kForward;
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    qe::Vec3 r = qe::FromEuler({0, 90, 0}) * qe::kRight;
    EXPECT_NEAR(r.z, -1.0f, 1e-5f);
    qe::Quat look = qe::LookRotation({1, 0, 0});
    EXPECT_NEAR(qe::ToEuler(look).y, 90.0f, 1e-3f);
}

}  // namespace
