/*
 * Drives a ParticleSystem through simulated frames of 0.1 s and checks how many particles live,
 * where they are and how they look. The tests get a quiet system from Make, change the fields they
 * need, call Play and then step the runner. A burst at time 0 is emitted inside Play itself, so
 * its particles can be counted before any frame has run. Field values must therefore be in place
 * before Play.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace {

using qe::ParticleSystem;
using qe::Vec3;

class ParticleTest : public ::testing::Test {
protected:
    // Gives a system that emits nothing by itself: rate 0, one cycle of 2 s, particles that live 1
    // s. The fields are set before the object takes the component, so they already hold when it is
    // added. The object then owns it, and the returned pointer is only borrowed.
    ParticleSystem* Make(bool playOnAwake = true) {
        qe::Object* o = world.CreateObject("fx");
        auto fx = std::make_unique<ParticleSystem>();
        fx->playOnAwake = playOnAwake;
        fx->rateOverTime = 0;
        fx->startLifetime = 1;
        fx->loop = false;
        fx->duration = 2;
        return static_cast<ParticleSystem*>(o->AddComponentInstance(std::move(fx)));
    }
    qe::World world;
    // Built from world, so it has to stay declared after it.
    qe::HeadlessRunner run{world, 0.1f};
};

TEST_F(ParticleTest, BurstsEmitOnceEachCycleAndParticlesDieAtTheirLifetime) {
    ParticleSystem* fx = Make(false);
    fx->bursts = {{0, 30}, {0.5f, 5}};
    fx->Play();
    EXPECT_EQ(fx->ParticleCount(), 30u);
    // The samples lie between the events: 0.4 s is before the second burst, 0.6 s after it, 1.1 s
    // is past the first burst's life, and the second lives until 1.5 s.
    run.Frames(4);
    EXPECT_EQ(fx->ParticleCount(), 30u);
    run.Frames(2);
    EXPECT_EQ(fx->ParticleCount(), 35u) << "second burst at 0.5 s";
    run.Frames(5);
    EXPECT_EQ(fx->ParticleCount(), 5u) << "the first burst lived 1 s";
    run.Frames(20);
    EXPECT_EQ(fx->ParticleCount(), 0u);
    EXPECT_FALSE(fx->IsPlaying()) << "a single cycle ends";
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleTest, ParticlesOfShorterLivesDieBeforeOlderOnes) {
    ParticleSystem* fx = Make(false);
    fx->startLifetime = 2;
    // 0.45 s falls inside the fifth frame instead of on a frame boundary, so rounding of the
    // summed time cannot move the burst to another frame.
    fx->bursts = {{0, 3}, {0.45f, 4}};
    fx->Play();
    run.Frames(4);
    // A particle keeps the lifetime it was born with, so the three already flying still live 2 s,
    // while the next four die at about 0.75 s.
    fx->startLifetime = 0.3f;  // the second burst, born later, dies first
    run.Frames(2);
    ASSERT_EQ(fx->ParticleCount(), 7u);
    run.Frames(4);
    EXPECT_EQ(fx->ParticleCount(), 3u);
    float older = 1e9f;
    for (const qe::Particle& p : fx->Particles()) {
        EXPECT_LT(fx->AgeOf(p), p.lifetime);
        // Particles of one burst share an age, so equal neighbours have to pass.
        EXPECT_LE(fx->AgeOf(p), older) << "oldest first";
        older = fx->AgeOf(p);
    }
    run.Frames(11);
    EXPECT_EQ(fx->ParticleCount(), 0u) << "the first three lived 2 s";
}

TEST_F(ParticleTest, LoopingBurstRepeatsEveryCycle) {
    ParticleSystem* fx = Make(false);
    fx->loop = true;
    fx->duration = 1;
    fx->startLifetime = 10;
    fx->bursts = {{0, 4}};
    fx->Play();
    // A life of 10 s outlasts the run, so the count is the sum of the bursts: 3 times 4.
    run.Frames(25);  // 2.5 s: the cycles at 0, 1 and 2 s
    EXPECT_EQ(fx->ParticleCount(), 12u);
}

TEST_F(ParticleTest, ContinuousRateStopAndClear) {
    ParticleSystem* fx = Make(true);
    fx->rateOverTime = 20;
    fx->startLifetime = 5;
    fx->loop = true;
    run.Frames(10);  // 1 s
    // 20 per second for 1 s; the slack of one allows for a particle due right at the last frame.
    EXPECT_NEAR(double(fx->ParticleCount()), 20, 1);
    fx->Stop();
    size_t stopped = fx->ParticleCount();
    run.Frames(10);
    EXPECT_EQ(fx->ParticleCount(), stopped) << "stopping keeps live particles";
    EXPECT_TRUE(fx->IsAlive());
    fx->Stop(true);
    EXPECT_EQ(fx->ParticleCount(), 0u);
}

TEST_F(ParticleTest, TimeScaleZeroFreezesParticles) {
    ParticleSystem* fx = Make(true);
    fx->bursts = {{0, 3}};
    // Make(true) may have begun the cycle before the burst was listed. Stopping with a clear and
    // playing again starts from time 0 with an empty system.
    fx->Stop(true);
    fx->Play();
    world.time.timeScale = 0;
    // 3 s of frames would outlast the 1 s life if the particles' clock were running.
    run.Frames(30);
    EXPECT_EQ(fx->ParticleCount(), 3u);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    for (auto space : {qe::SimulationSpace::World, qe::SimulationSpace::Local}) {
        ParticleSystem* fx = Make(false);
        fx->space = space;
        fx->startSpeed = 0;
        fx->bursts = {{0, 1}};
        fx->transform().SetPosition({1, 2, 3});
        fx->Play();
        fx->transform().SetPosition({11, 2, 3});
        ASSERT_EQ(fx->ParticleCount(), 1u);
        Vec3 p = fx->WorldPosition(fx->Particles()[0]);
        // With no frame run and no speed, only the emitter has moved from x 1 to 11. A world-space
        // particle keeps its birth place, a local one is carried along.
        EXPECT_NEAR(p.x, space == qe::SimulationSpace::World ? 1 : 11, 1e-5f);
    }
}

TEST_F(ParticleTest, ParticlesFlyOnAndFallUnderGravity) {
    ParticleSystem* fx = Make(false);
    fx->space = qe::SimulationSpace::World;
    fx->startSpeed = 3;
    // A cone of 0 degrees leaves a single direction, the emitter's own +z, so the flight can be
    // computed exactly.
    fx->coneAngle = 0;
    fx->startLifetime = 5;
    fx->gravity = {0, -2, 0};
    fx->bursts = {{0, 1}};
    fx->transform().SetPosition({1, 2, 3});
    fx->Play();
    run.Frames(10);  // 1 s
    ASSERT_EQ(fx->ParticleCount(), 1u);
    const qe::Particle& p = fx->Particles()[0];
    Vec3 at = fx->WorldPosition(p);
    EXPECT_NEAR(at.x, 1, 1e-4f);
    // From y 2, half of -2 times 1 squared takes off 1; speed 3 adds 3 to z in the same second.
    EXPECT_NEAR(at.y, 2 - 1, 1e-4f) << "half of g t squared";
    EXPECT_NEAR(at.z, 3 + 3, 1e-4f);
    Vec3 v = fx->VelocityOf(p);
    EXPECT_NEAR(v.y, -2, 1e-4f);
    EXPECT_NEAR(v.z, 3, 1e-4f);
}

TEST_F(ParticleTest, SpeedConeSizeAndColourOverLife) {
    ParticleSystem* fx = Make(false);
    fx->startSpeed = 4;
    fx->coneAngle = 20;
    fx->startSize = 2;
    fx->sizeOverLife.keys = {{0, 1}, {1, 0}};
    fx->colorOverLife.keys = {{0, {1, 1, 1, 1}}, {1, {1, 0, 0, 0}}};
    fx->bursts = {{0, 50}};
    fx->transform().SetEuler({0, 90, 0});  // emits about +x
    fx->Play();
    run.Frames(5);  // half the 1 s life
    ASSERT_EQ(fx->ParticleCount(), 50u);
    for (const qe::Particle& p : fx->Particles()) {
        // The stored velocity is in the emitter's space here, so it is turned into world space
        // before it is compared with +x.
        Vec3 v = glm::normalize(fx->transform().TransformDirection(p.velocity));
        // The angle is measured from the axis to the cone's side, so a particle may lean up to 20
        // degrees, not 10.
        EXPECT_GT(v.x, std::cos(glm::radians(20.0f)) - 1e-4f);
        EXPECT_NEAR(glm::length(p.velocity), 4, 1e-4f);
        // The curve scales the start size: at half life 2 times 0.5 is 1.
        EXPECT_NEAR(fx->SizeOf(p), 1, 1e-4f);
        EXPECT_NEAR(fx->ColorOf(p).g, 0.5f, 1e-4f);
        EXPECT_NEAR(fx->ColorOf(p).a, 0.5f, 1e-4f);
    }
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ParticleSystem* fx = Make(false);
    fx->maxParticles = 8;
    // The burst is cut to the room that is left, not dropped as a whole.
    fx->bursts = {{0, 100}};
    fx->Play();
    EXPECT_EQ(fx->ParticleCount(), 8u);
}

}  // namespace
