/*
 * Checks a table of camera vectors keyed by level, from JSON to lookup and back. Loading pairs two
 * parallel lists into a dictionary, lookups fold high levels onto stored ones, and saving turns
 * the dictionary into lists again.
 */
#include "game/level/CameraParamsSO.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

TEST(CameraParamsSOTest, LoadingPairsTheListsUpToTheShorterOne) {
    CameraParamsSO c = CameraParamsSO::FromJson(
        R"({"_keys":[1,2,3],"_values":[{"x":1,"y":2,"z":3},{"x":4,"y":5,"z":6}]})", "cam.json");
    // Key 3 has no value and is dropped, so looking it up below must both throw and log one error.
    EXPECT_EQ(c._myDictionary.size(), 2u);
    EXPECT_EQ(c.Get(2), qe::Vec3(4, 5, 6));
    qe::LogCapture log;
    EXPECT_THROW(c.Get(3), std::runtime_error);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, CameraParamsSO::kMissingMessage), 1);
}

TEST(CameraParamsSOTest, MoreValuesThanKeysAndALaterDuplicateWins) {
    CameraParamsSO c;
    c._keys = {4, 4};
    c._values = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    // Lists filled by hand reach the dictionary through this call. The third value has no key and
    // is ignored.
    c.OnAfterDeserialize();
    EXPECT_EQ(c._myDictionary.size(), 1u);
    EXPECT_EQ(c.Get(4), qe::Vec3(2, 2, 2));
}

TEST(CameraParamsSOTest, GetWrapsLevelsAboveFiveHundredLikeTheLevelFiles) {
    CameraParamsSO c;
    for (int level : {1, 2, 3, 499, 500}) c.Set(level, {float(level), 0, 0});
    // Above 500 the levels cycle through 2 to 500, a period of 499, and level 1 is not repeated:
    // 501 gives 2, 999 gives 500 and 1000 gives 2 again.
    const std::pair<int, int> cases[] = {{1, 1},     {500, 500}, {501, 2},  {502, 3},
                                         {998, 499}, {999, 500}, {1000, 2}, {1498, 500}};
    for (auto [level, stored] : cases) EXPECT_EQ(c.Get(level).x, float(stored)) << "level " << level;
}

TEST(CameraParamsSOTest, SavingWritesEveryEntryAndLoadsBack) {
    CameraParamsSO c;
    c.Set(3, {0.5f, 40, -12});
    c.Set(1, {1, 2, 3});
    // Setting 3 again replaces its entry, so the saved keys hold it once, in ascending order.
    c.Set(3, {7, 8, 9});
    CameraParamsSO back = CameraParamsSO::FromJson(c.ToJson(), "cam.json");
    EXPECT_EQ(back._keys, (std::vector<int>{1, 3}));
    EXPECT_EQ(back.Get(3), qe::Vec3(7, 8, 9));
    EXPECT_EQ(back.Get(1), qe::Vec3(1, 2, 3));
}

TEST(CameraParamsSOTest, BadTablesNameTheFileAndMember) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"_values":[]})", R"(cam.json: member "_keys" is missing)"},
        {R"({"_keys":[1.5],"_values":[]})", R"(cam.json: member "_keys[0]" must be an integer)"},
        {R"({"_keys":[1],"_values":[{"x":1,"z":3}]})", R"(cam.json: member "_values[0].y" is missing)"},
    };
    for (auto [text, message] : cases) {
        try {
            CameraParamsSO::FromJson(text, "cam.json");
            // Reached only when the bad table loads without throwing.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

}  // namespace
