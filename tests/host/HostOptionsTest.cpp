#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostOptions.h"

namespace {

TEST(HostOptionsFrontEnd, ScreenshotSizeAndHeadlessSwitches) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(HostOptions::Parse(
        {"--screenshot", "a.png", "--frames", "3", "--size", "480x800", "--headless", "--showcase"}, &o,
        &error))
        << error;
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.frames, 3);
    EXPECT_TRUE(o.framesGiven);
    EXPECT_EQ(o.width, 480);
    EXPECT_EQ(o.height, 800);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.showcase);

    HostOptions plain;
    ASSERT_TRUE(HostOptions::Parse({}, &plain, &error));
    EXPECT_FALSE(plain.framesGiven) << "a window runs until closed unless told otherwise";
    EXPECT_EQ(plain.width, 720);
    EXPECT_EQ(plain.height, 1280);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--screenshot"},
                                                {"--size"},
                                                {"--size", "480"},
                                                {"--size", "0x800"},
                                                {"--size", "480x"},
                                                {"--size", "480x800px"},
                                                {"--size", "99999x800"}}) {
        HostOptions b;
        std::string why;
        EXPECT_FALSE(HostOptions::Parse(bad, &b, &why)) << bad.back();
        EXPECT_NE(why.find(bad[0]), std::string::npos) << "the message names the switch";
    }
}

TEST(HostOptionsAutoplay, LevelsAndLoops) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(HostOptions::Parse({"--headless", "--autoplay", "20-40", "--loops", "3"}, &o, &error))
        << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.autoplayLevels.from, 20);
    EXPECT_EQ(o.autoplayLevels.to, 40);
    EXPECT_EQ(o.loops, 3);

    HostOptions random;
    ASSERT_TRUE(
        HostOptions::Parse({"--random-play", "2-9", "--seed", "7", "--swipes", "12"}, &random, &error))
        << error;
    EXPECT_TRUE(random.autoplay && random.randomPlay);
    EXPECT_EQ(random.autoplayLevels.from, 2);
    EXPECT_EQ(random.autoplayLevels.to, 9);
    EXPECT_EQ(random.seed, 7u);
    EXPECT_EQ(random.randomSwipes, 12);

    HostOptions plain;
    ASSERT_TRUE(HostOptions::Parse({}, &plain, &error));
    EXPECT_FALSE(plain.autoplay);
    EXPECT_FALSE(plain.randomPlay);
    EXPECT_EQ(plain.loops, 1);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--autoplay"},
                                                {"--autoplay", "40-20"},
                                                {"--autoplay", "1-501"},
                                                {"--autoplay", "x"},
                                                {"--loops"},
                                                {"--loops", "0"},
                                                {"--loops", "2x"},
                                                {"--random-play", "0-3"},
                                                {"--seed", "0"},
                                                {"--swipes", "many"}}) {
        HostOptions b;
        std::string why;
        EXPECT_FALSE(HostOptions::Parse(bad, &b, &why)) << bad.back();
        EXPECT_NE(why.find(bad[0]), std::string::npos) << "the message names the switch: " << why;
    }
}

}  // namespace
