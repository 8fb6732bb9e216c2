/*
 * Pins what an autoplay run accepts and prints: which level ranges are valid against a highest
 * level, and the wording of the line per level and of the closing summary. The report texts are
 * compared whole, so a change in wording or rounding shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "bot/AutoplayReport.h"

namespace {

TEST(LevelRange, ReadsRangesAndNamesWhatIsWrong) {
    struct Case {
        std::string text;
        bool ok;
        // Rows that must be refused carry 0, 0 here; those bounds are not compared.
        int from, to;
    } cases[] = {
        {"1-500", true, 1, 500}, {"37", true, 37, 37},   {"5-5", true, 5, 5},  {"0-3", false, 0, 0},
        {"5-2", false, 0, 0},    {"1-501", false, 0, 0}, {"a-3", false, 0, 0}, {"3-", false, 0, 0},
        {"", false, 0, 0},       {"1-2-3", false, 0, 0},
    };
    for (const Case& c : cases) {
        LevelRange r;
        std::string error;
        // 500 is the highest level allowed, so "1-500" passes and "1-501" does not.
        EXPECT_EQ(LevelRange::Parse(c.text, 500, &r, &error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(r.from, c.from) << c.text;
            EXPECT_EQ(r.to, c.to) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(AutoplayReport, LinesAndSummarySayWhatFailed) {
    LevelOutcome won{37, 12, 14, 20, 23, 90, true, ""};
    // Won, but in 91 s against a budget of 90, so it counts as failed: the summary below has 1 won
    // and 2 failed out of three.
    LevelOutcome overTime{38, 12, 14, 20, 91, 90, true, ""};
    LevelOutcome stuck{39, 8, 3, 20, 5, 90, false, "car 3 swiped left stopped at (1.00, 2.00)"};
    EXPECT_EQ(AutoplayReport::Line(won), "level 37: 12 cars, 14/20 swipes, 23/90 s, won");
    EXPECT_EQ(AutoplayReport::Line(overTime),
              "level 38: 12 cars, 14/20 swipes, 91/90 s, FAILED: won over budget");
    EXPECT_EQ(AutoplayReport::Line(stuck),
              "level 39: 8 cars, 3/20 swipes, 5/90 s, FAILED: car 3 swiped left stopped at (1.00, 2.00)");
    LevelOutcome crowded = won;
    crowded.crowdedSwipes = 2;
    EXPECT_EQ(AutoplayReport::Line(crowded),
              "level 37: 12 cars, 14/20 swipes, 23/90 s, won (2 swipes with a pedestrian on the way)");
    // The rate is levels played over seconds, times 60: 3 in 30 s give 6.0, and 1 in 6 s gives
    // 10.0.
    EXPECT_EQ(
        AutoplayReport::Summary({won, overTime, stuck}, 30),
        "autoplay: 3 levels played, 1 won, 2 failed in 30.0 s (6.0 levels per minute)\nfailed levels: 38 39");
    EXPECT_EQ(AutoplayReport::Summary({won}, 6),
              "autoplay: 1 levels played, 1 won, 0 failed in 6.0 s (10.0 levels per minute)");
    EXPECT_GT(AutoplayReport::ResidentKiB(), 0);
}

}  // namespace
