/*
 * Checks the command line parser: which switches HostOptions::Parse accepts, what they set, and
 * what it refuses. Parse returns false and fills the error text on bad input, and that text has to
 * name the switch at fault. Most tests follow one pattern, with a good line whose fields are
 * compared, then an empty line for the defaults, then a table of bad lines. The last test holds
 * the usage text against a list of switches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/DataMgr.h"
#include "host/HostOptions.h"

namespace {

TEST(HostOptionsFrontEnd, ScreenshotSizeAndHeadlessSwitches) {
    HostOptions o;
    std::string error;
    // Switches that take a value read the next argument, while --headless and --showcase stand
    // alone.
    ASSERT_TRUE(HostOptions::Parse({"--screenshot", "a.png", "--frames", "3", "--size", "480x800",
                                    "--headless", "--showcase", "--quality", "low"},
                                   &o, &error))
        << error;
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.frames, 3);
    // Kept apart from the number itself, so that the program can tell a requested frame count from
    // a default one.
    EXPECT_TRUE(o.framesGiven);
    EXPECT_EQ(o.width, 480);
    EXPECT_EQ(o.height, 800);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.showcase);
    EXPECT_FALSE(o.highQuality);

    HostOptions plain;
    // An empty command line is valid and leaves the defaults, among them a portrait window of 720
    // by 1280.
    ASSERT_TRUE(HostOptions::Parse({}, &plain, &error));
    EXPECT_FALSE(plain.framesGiven) << "a window runs until closed unless told otherwise";
    EXPECT_EQ(plain.width, 720);
    EXPECT_EQ(plain.height, 1280);
    EXPECT_TRUE(plain.highQuality);
    // Palette -1 is no palette at all but the mark for not given.
    EXPECT_EQ(plain.palette, -1) << "the stored palette stays unless one is given";
    HostOptions view;
    // The value begins with a minus sign and still has to be read as a value, not as another
    // switch. The three numbers are x, z and distance.
    ASSERT_TRUE(HostOptions::Parse({"--open-city", "--city-view", "-12.5,8,60"}, &view, &error)) << error;
    EXPECT_TRUE(view.cityView);
    EXPECT_EQ(view.cityViewX, -12.5f);
    EXPECT_EQ(view.cityViewZ, 8);
    EXPECT_EQ(view.cityViewDistance, 60);
    for (auto [name, palette] : {std::pair{"normal", DataMgr::kPaletteNormal},
                                 std::pair{"colorblind", DataMgr::kPaletteColorBlind}}) {
        HostOptions p;
        ASSERT_TRUE(HostOptions::Parse({"--palette", name}, &p, &error)) << error;
        EXPECT_EQ(p.palette, palette) << name;
    }

    // For --size these rows cover a missing height, a zero, trailing letters and a number that is
    // too large. For --city-view they cover too few or too many numbers and a letter. A distance
    // of 61 fails where 60 passed above, so 60 is the last one allowed among whole numbers.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--screenshot"},
                                                {"--size"},
                                                {"--size", "480"},
                                                {"--size", "0x800"},
                                                {"--size", "480x"},
                                                {"--size", "480x800px"},
                                                {"--size", "99999x800"},
                                                {"--quality"},
                                                {"--quality", "medium"},
                                                {"--palette"},
                                                {"--palette", "grey"},
                                                {"--city-view"},
                                                {"--city-view", "24,8"},
                                                {"--city-view", "24,8,61"},
                                                {"--city-view", "24,8,60,1"},
                                                {"--city-view", "a,8,40"}}) {
        HostOptions b;
        std::string why;
        EXPECT_FALSE(HostOptions::Parse(bad, &b, &why)) << bad.back();
        // The first entry of a row is the switch itself, so this looks for its name in the
        // message.
        EXPECT_NE(why.find(bad[0]), std::string::npos) << "the message names the switch";
    }
}

TEST(HostOptionsServer, ADevelopmentServerNeedsAnHttpUrl) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(HostOptions::Parse({"--server", "http://127.0.0.1:8480/release", "--server-ca", "ca.pem"}, &o,
                                   &error))
        << error;
    EXPECT_EQ(o.serverUrl, "http://127.0.0.1:8480/release");
    EXPECT_EQ(o.serverCa, "ca.pem");
    // The same object still holds the URL from the call above, so an empty result shows that Parse
    // sets the field back and does not merely leave it alone.
    EXPECT_TRUE(HostOptions::Parse({}, &o, &error) && o.serverUrl.empty()) << "off unless asked for";
    // An address without a scheme and one with ftp are both refused, as are the two switches
    // without a value.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--server"},
                                                {"--server", "127.0.0.1:8480"},
                                                {"--server", "ftp://h/release"},
                                                {"--server-ca"}}) {
        HostOptions b;
        std::string why;
        EXPECT_FALSE(HostOptions::Parse(bad, &b, &why)) << bad.back();
        EXPECT_NE(why.find(bad[0]), std::string::npos) << "the message names the switch";
    }
}

TEST(HostOptionsAutoplay, LevelsAndLoops) {
    HostOptions o;
    std::string error;
    // The level range is written as from-to, so 20-40 gives 20 and 40.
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
    // Random play is a form of autoplay: the one switch turns on both flags and fills the same
    // level range.
    EXPECT_TRUE(random.autoplay && random.randomPlay);
    EXPECT_EQ(random.autoplayLevels.from, 2);
    EXPECT_EQ(random.autoplayLevels.to, 9);
    EXPECT_EQ(random.seed, 7u);
    EXPECT_EQ(random.randomSwipes, 12);

    HostOptions plain;
    ASSERT_TRUE(HostOptions::Parse({}, &plain, &error));
    EXPECT_FALSE(plain.autoplay);
    EXPECT_FALSE(plain.randomPlay);
    // Without --loops the levels are played once, and zero loops are refused below.
    EXPECT_EQ(plain.loops, 1);

    // A range has to run upward and stay within limits: 40-20, 1-501 and 0-3 are all refused.
    // Numbers must be whole words, so 2x fails, and a seed of 0 is not accepted either.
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

TEST(HostOptionsReplay, ARecordFolderOrAReplayFilePlayedOnItsOwn) {
    HostOptions o;
    std::string error;
    // Recording works together with autoplay, whereas a replay does not, as the refused rows show.
    ASSERT_TRUE(HostOptions::Parse({"--record", "runs", "--autoplay", "1-3"}, &o, &error)) << error;
    EXPECT_EQ(o.recordDir, "runs");
    // Parsed into the same object, which still holds a record folder and an autoplay range. Were
    // these to count as given, the replay could be refused for being mixed with them.
    ASSERT_TRUE(HostOptions::Parse({"--replay", "a.replay", "--headless"}, &o, &error)) << error;
    EXPECT_EQ(o.replayFile, "a.replay");
    // A replay runs alone, so naming a record folder or an autoplay range next to it is an error.
    // An empty file name is treated like a missing one.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--record"},
                                                {"--replay"},
                                                {"--replay", ""},
                                                {"--replay", "a.replay", "--record", "runs"},
                                                {"--replay", "a.replay", "--autoplay", "1-2"}}) {
        HostOptions refused;
        std::string why;
        EXPECT_FALSE(HostOptions::Parse(bad, &refused, &why)) << bad.back();
        // In the mixed rows the replay switch comes first, so the message has to mention --replay
        // whatever it says about the other switch.
        EXPECT_NE(why.find(bad[0]), std::string::npos) << "the message names the switch: " << why;
    }
}

// A switch added to the parser should get a row here with a value it accepts, since the table is
// written by hand and nothing else ties it to the usage text.
TEST(HostOptionsHelp, ListsEverySwitchTheGameTakesAndRefusesOthers) {
    // Each switch with a value it accepts.
    const std::vector<std::vector<std::string>> switches = {{"--log-debug"},
                                                            {"--ui-debug"},
                                                            {"--quick-video"},
                                                            {"--data-dir", "d"},
                                                            {"--assets", "a"},
                                                            {"--frames", "2"},
                                                            {"--headless"},
                                                            {"--screenshot", "s.png"},
                                                            {"--size", "10x10"},
                                                            {"--showcase"},
                                                            {"--autoplay", "1-2"},
                                                            {"--loops", "2"},
                                                            {"--open-city"},
                                                            {"--quality", "low"},
                                                            {"--random-play", "1-2"},
                                                            {"--seed", "3"},
                                                            {"--swipes", "4"},
                                                            {"--palette", "colorblind"},
                                                            {"--record", "runs"},
                                                            {"--replay", "r.replay"},
                                                            {"--city-view", "24,8,60"}};
    std::string usage = HostOptions::Usage();
    for (const auto& args : switches) {
        // A fresh object per row keeps one switch from affecting the next.
        HostOptions o;
        std::string error;
        EXPECT_TRUE(HostOptions::Parse(args, &o, &error)) << args[0] << ": " << error;
        // The trailing space makes the match cover the whole name. Without it, --server would be
        // found inside --server-ca even if it had no entry of its own. The usage text therefore
        // needs a space after each name.
        EXPECT_NE(usage.find(args[0] + " "), std::string::npos) << args[0] << " is missing from --help";
    }
    HostOptions assets;
    std::string error;
    ASSERT_TRUE(HostOptions::Parse({"--assets", "/copy/of/assets"}, &assets, &error));
    EXPECT_EQ(assets.assetsDir, "/copy/of/assets");
    // Reuses the object that was just filled. Only the result and the message matter here, not the
    // fields left after a failure.
    EXPECT_FALSE(HostOptions::Parse({"--assets"}, &assets, &error));
    EXPECT_NE(error.find("--assets"), std::string::npos);
    // A mistyped switch stops the parse instead of being skipped, and the message repeats it
    // exactly as typed.
    EXPECT_FALSE(HostOptions::Parse({"--autoplya", "1-2"}, &assets, &error));
    EXPECT_EQ(error, "unknown argument: --autoplya");
}

}  // namespace
