#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostOptions.h"

namespace {

TEST(HostOptionsFrontEnd, ScreenshotSizeAndHeadlessSwitches) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(HostOptions::Parse({"--screenshot", "a.png", "--frames", "3", "--size", "480x800", "--headless", "--showcase"}, &o,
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

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--screenshot"}, {"--size"}, {"--size", "480"}, {"--size", "0x800"},
          {"--size", "480x"}, {"--size", "480x800px"}, {"--size", "99999x800"}}) {
        HostOptions b;
        std::string why;
        EXPECT_FALSE(HostOptions::Parse(bad, &b, &why)) << bad.back();
        EXPECT_NE(why.find(bad[0]), std::string::npos) << "the message names the switch";
    }
}

}  // namespace
