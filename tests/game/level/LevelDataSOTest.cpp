/*
 * Checks the JSON form of a level in both directions. A filled sample is written with ToJson and
 * must come back equal from FromJson; the other tests parse that same text, damage one spot in it
 * and read it again. Faulty input has to raise LevelFileError, whose text starts with the name
 * given as second argument and, for a fault in a member, gives the path to it.
 */
#include "game/level/LevelDataSO.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace {

// Gives the lists different contents, so two members swapped in writing or reading would break the
// equality check.
LevelDataSO SampleLevel() {
    LevelDataSO d;
    d.level = 7;
    d.time = 95;
    d.walk = 12;
    d.scale = {1, 1};
    d.horWallList = {{10.5f, 0, 48.5f}, {11.5f, 0, 48.5f}};
    d.verWallList = {{10.5f, 0, 20.5f}};
    d.carSmallRightList = {{13.5f, 0, 30}};
    d.carSmallDownList = {{15, 0, 22.5f}};
    d.carMidRightList = {{16, 0, 40}};
    d.carMidDownList = {{20, 0, 36}};
    d.carBigRightList = {{22.5f, 0, 25}};
    d.carBigDownList = {{27, 0, 30.5f}};
    d.obstacleOneOneList = {{18.5f, 0, 18.5f}};
    d.horRoadList = {{7, 0, 15}, {32, 0, 15}};
    d.verRoadList = {{8, 0, 14}};
    // The same point twice: duplicates must survive the round trip.
    d.LeftDownRoadList = {{7, 0, 14}, {7, 0, 14}};
    d.RightTopRoad = {32, 0, 51};
    d.RightDownRoad = {32, 0, 14};
    d.RightPolePos = {8, 0, 52};
    d.LeftPolePos = {7, 0, 52};
    d.TreeList = {{3.5f, 0, 60.5f}};
    d.inLayout = {10, 48, 29, 17};
    d.outLayout = {7, 51, 32, 14};
    d.centerLayout = {19, 32};
    d.carSpaceUpList = {{11, 0, 18}};
    d.carSpaceDownList = {{11, 0, 44}};
    // One route of two points and one empty route, so the nested list is tested with an empty
    // inner list too.
    d.humanList = {{{12.5f, 0, 20.5f}, {13.5f, 0, 20.5f}}, {}};
    d.allCarNums = 6;
    return d;
}

TEST(LevelDataSOTest, WritesEveryMemberInOrderAndReadsItBack) {
    LevelDataSO d = SampleLevel();
    std::string text = d.ToJson();
    EXPECT_EQ(LevelDataSO::FromJson(text, "lv_7.json"), d);

    // ordered_json keeps the order of the text. Plain json sorts its keys, and the first and last
    // checks would then say nothing about the written order.
    auto j = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(j.begin().key(), "level");
    EXPECT_EQ(std::prev(j.end()).key(), "allCarNums");
    // SampleLevel sets 28 members, yet 31 are expected: members left at their defaults are written
    // as well.
    EXPECT_EQ(j.size(), 31u);
    EXPECT_TRUE(j["walk"].is_number_integer());
    EXPECT_EQ(j["inLayout"].dump(), R"({"x":10.0,"y":48.0,"z":29.0,"w":17.0})")
        << "members of a 4-component value are x, y, z, w";
}

// humanList may be absent, while the cases below reject a missing walk or carBigDownList. The
// allCarNums check shows that the known members are still read beside a stranger.
TEST(LevelDataSOTest, MissingPedestriansAndUnknownMembersAreAccepted) {
    auto j = nlohmann::json::parse(SampleLevel().ToJson());
    j.erase("humanList");
    j["notAField"] = 3;
    LevelDataSO d = LevelDataSO::FromJson(j.dump(), "lv_7.json");
    EXPECT_TRUE(d.humanList.empty());
    EXPECT_EQ(d.allCarNums, 6);
}

// One damaged file: spoil edits a good level in place, so the case has a single fault. The name
// becomes part of the test's name, so it must be unique and hold just letters, digits or
// underscores.
struct BadFile {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
    const char* message;
};

class LevelDataSOBadFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(LevelDataSOBadFileTest, NamesTheFileAndTheMember) {
    auto j = nlohmann::json::parse(SampleLevel().ToJson());
    GetParam().spoil(j);
    try {
        LevelDataSO::FromJson(j.dump(), "lv_7.json");
        // Reached when nothing was thrown. An exception of another type passes the catch below and
        // gtest reports it as a failure.
        FAIL() << "accepted a bad file";
    } catch (const LevelFileError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataSOBadFileTest,
    testing::Values(BadFile{"MissingInt", [](auto& j) { j.erase("walk"); },
                            R"(lv_7.json: member "walk" is missing)"},
                    BadFile{"FractionalInt", [](auto& j) { j["time"] = 9.5; },
                            R"(lv_7.json: member "time" must be an integer)"},
                    BadFile{"MissingList", [](auto& j) { j.erase("carBigDownList"); },
                            R"(lv_7.json: member "carBigDownList" is missing)"},
                    BadFile{"ListNotArray", [](auto& j) { j["obstacleOneOneList"] = 4; },
                            R"(lv_7.json: member "obstacleOneOneList" must be a list of points)"},
                    BadFile{"PointWithoutZ", [](auto& j) { j["verWallList"][0].erase("z"); },
                            R"(lv_7.json: member "verWallList[0].z" is missing)"},
                    BadFile{"TextCoordinate", [](auto& j) { j["humanList"][0][1]["x"] = "east"; },
                            R"(lv_7.json: member "humanList[0][1].x" must be a number)"},
                    BadFile{"LayoutAsArray",
                            [](auto& j) {
                                // A braced list of plain numbers becomes a JSON array: the right
                                // four values in the wrong shape.
                                j["inLayout"] = {10, 48, 29, 17};
                            },
                            R"(lv_7.json: member "inLayout" must be an object with x, y, z and w)"},
                    BadFile{"MissingW", [](auto& j) { j["outLayout"].erase("w"); },
                            R"(lv_7.json: member "outLayout.w" is missing)"},
                    BadFile{"NotAnObject", [](auto& j) { j = nlohmann::json::array(); },
                            "lv_7.json: the level must be one JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelDataSOTest, TextThatIsNotJsonNamesTheFile) {
    EXPECT_THROW(
        {
            try {
                LevelDataSO::FromJson("{\"level\": 1,", "lv_3.json");
            } catch (const LevelFileError& e) {
                // The message is checked here and the exception thrown on, because EXPECT_THROW
                // must still see it leave the block.
                EXPECT_STREQ(e.what(), "lv_3.json: not valid JSON");
                throw;
            }
        },
        LevelFileError);
}

}  // namespace
