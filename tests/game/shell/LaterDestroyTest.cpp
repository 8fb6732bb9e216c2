/*
 * Checks that LaterDestroy removes its object after a delay counted in game time, which stops
 * while the time scale is 0.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/shell/LaterDestroy.h"

namespace {

TEST(LaterDestroy, DestroysAfterGameTimeAndWaitsWhilePaused) {
    qe::World world;
    qe::HeadlessRunner run(world);
    // The Ref turns false once the object is destroyed, so it can be tested safely afterwards.
    qe::Ref<qe::Object> ribbon = world.CreateObject("ribbon");
    ribbon->AddComponent<LaterDestroy>()->SetLaterTime(1.0f);
    world.time.timeScale = 0;
    run.Seconds(2.0f);
    EXPECT_TRUE(ribbon) << "paused game time holds it";
    world.time.timeScale = 1;
    run.Seconds(0.9f);
    EXPECT_TRUE(ribbon);
    // About 1.1 s of running time in total, past the 1 s delay; the 2 s spent paused add nothing.
    run.Seconds(0.2f);
    EXPECT_FALSE(ribbon);
}

}  // namespace
