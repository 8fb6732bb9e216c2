/*
 * Checks that MyTimeUtils reads the world's clock in milliseconds and compares calendar dates, not
 * spans of 24 hours.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "game/shell/MyTimeUtils.h"

namespace {

constexpr int64_t kDay = 24LL * 3600 * 1000;

TEST(GameClock, TodayFollowsTheLocalCalendarDateOfTheWorldClock) {
    qe::World world;
    const int64_t noon = 20000 * kDay + 12 * 3600 * 1000;
    world.SetClock(noon);
    EXPECT_EQ(MyTimeUtils::Now(), noon);
    // The day includes its first and last millisecond and leaves out the ones on either side.
    // Local midnight falls on whole multiples of kDay here.
    EXPECT_TRUE(MyTimeUtils::IsToday(20000 * kDay));
    EXPECT_TRUE(MyTimeUtils::IsToday(20001 * kDay - 1));
    EXPECT_FALSE(MyTimeUtils::IsToday(20000 * kDay - 1));
    EXPECT_FALSE(MyTimeUtils::IsToday(20001 * kDay));
    EXPECT_FALSE(MyTimeUtils::IsToday(0));

    // Half a second before midnight, so one second of running lands half a second into day 20001.
    world.SetClock(20001 * kDay - 500);
    qe::HeadlessRunner(world).Seconds(1.0f);
    EXPECT_TRUE(MyTimeUtils::IsToday(20001 * kDay)) << "the clock crossed midnight with real time";
}

}  // namespace
