/*
 * Exercises the player snapshot exchanged with a server, both as JSON and as applied by DataMgr.
 * The fixture fixes the clock and the building catalogue, then makes a manager for a new player.
 * Remote builds a valid snapshot from that manager's own data, and the tests send it whole, spoil
 * one field, or date it a day back. The results are read through GetCurServerData, and a second
 * DataMgr over the same preferences shows what was stored. A snapshot is either refused as a whole
 * or applied, with the daily part reset when it comes from an earlier day.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PrefsFolder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/online/ServerData.h"
#include "game/resources/ResCache.h"

namespace {

constexpr int64_t kDay = 24LL * 3600 * 1000;
// Nine hours into a day, so taking off a second or two stays within today, while taking off kDay
// lands on the day before.
constexpr int64_t kToday = 20440 * kDay + 9 * 3600 * 1000;  // 09:00 local

// Two cities: buildings 1 and 2 in city 1, building 3 in city 2.
std::string Building(int city, int id) {
    // Only city and id vary. There is no prerequisite list, and both cities use area 1, so the
    // area catalogue needs just one entry for each.
    return qe::Format(
        R"(<B CityID="{0}" AreaID="1" BuildingID="{1}" Lv1Coins="10" Lv2Coins="20" Lv3Coins="30" UnlockLevelNum="1" )"
        R"(BuildName="b" BuildPosX="1" BuildPosY="2" ScaleType="build1" UnlockScaleType="1" ScaleTypedown="builddown1"/>)",
        city, id);
}

class ServerSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        // The clock is set before the manager is made, so its idea of today agrees with the times
        // in Remote.
        world.SetClock(kToday);
        auto* cache = world.CreateObject("ResCache")->AddComponent<ResCache>();
        cache->m_buildCatalogKey = "BuildData.xml";
        cache->m_buildSceneAreaCatalogKey = "AreaData.xml";
        cache->m_buildCatalogText =
            "<BuildData>" + Building(1, 1) + Building(1, 2) + Building(2, 3) + "</BuildData>";
        cache->m_buildSceneAreaCatalogText =
            R"(<AreaData><A CityID="1" AreaID="1" CenterPosX="4" CenterPosY="5"/>)"
            R"(<A CityID="2" AreaID="1" CenterPosX="8" CenterPosY="9"/></AreaData>)";
        // Made last, when the catalogue texts are in place, because a snapshot carries one state
        // for each building in the catalogue.
        data = std::make_unique<DataMgr>();
    }
    void TearDown() override { qe::Log::SetQuiet(false); }

    /// Today's snapshot of another device, differing from a new player in every field it carries.
    ServerData Remote() const {
        // Starts from the current data, so a field not set below still holds a valid value.
        ServerData d = data->GetCurServerData();
        d.WatchAdSuccessCount = 7;
        // Falls on the same day as the clock, so the count of 4 is kept and not reset.
        d.DailyVideoOrShareTimeMs = kToday - 1000;
        d.DailyVideoOrShareCount = 4;
        d.Coin = 5300;
        d.Level = 42;
        d.Sound = 0;
        d.Vibrate = 0;
        // The ones mark unlocked skins. The chosen indices below must point at them: car 3, person
        // 2 and particle 9 are all unlocked here, or the snapshot would be refused.
        d.CarSkinLst = {1, 1, 0, 1, 0, 0, 0, 0, 0, 0};
        d.PersonSkinLst = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        d.ParticleSkinLst = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        d.CarIndex = 3;
        d.PersonIndex = 2;
        d.ParticleIndex = 9;
        d.LastDailyTimeMs = kToday - 2000;
        // In order: small, middle and big cars, then seconds online.
        d.TaskVo = TaskVO{3, 2, 1, 600};
        d.TaskClaimStateLst = {1, 1, 0, 0, 0};
        d.CurGiftExp = 20;
        d.GiftStateLst = {1, 0, 0};
        d.BuildSceneId = 2;
        d.BuildUsedValue = 2;
        d.BuildGuideValue = 1;
        // State 3 is a finished building, so city 1 is complete, which fits the current city being
        // 2.
        d.BuildStateDict = {{"1", 3}, {"2", 3}, {"3", 1}};
        return d;
    }

    PrefsFolder prefs;
    qe::World world;
    qe::LogCapture log;
    std::unique_ptr<DataMgr> data;
};

TEST_F(ServerSnapshot, JsonKeepsTheFieldOrderAndTypes) {
    ServerData d = Remote();
    d.BuildStateDict = {{"3", 2}, {"12", 1}};
    // The ordered type keeps the keys as they stand in the text; the plain nlohmann type would
    // sort them by name and hide a wrong order.
    auto j = nlohmann::ordered_json::parse(d.ToJson());
    std::vector<std::string> names;
    for (const auto& [name, _] : j.items()) names.push_back(name);
    const std::vector<std::string> order{"WatchAdSuccessCount",
                                         "DailyVideoOrShareTimeMs",
                                         "DailyVideoOrShareCount",
                                         "Coin",
                                         "Level",
                                         "Sound",
                                         "Vibrate",
                                         "CarSkinLst",
                                         "PersonSkinLst",
                                         "ParticleSkinLst",
                                         "CarIndex",
                                         "PersonIndex",
                                         "ParticleIndex",
                                         "LastDailyTimeMs",
                                         "TaskVo",
                                         "TaskClaimStateLst",
                                         "CurGiftExp",
                                         "GiftStateLst",
                                         "BuildSceneId",
                                         "BuildUsedValue",
                                         "BuildGuideValue",
                                         "BuildStateDict"};
    EXPECT_EQ(names, order);
    EXPECT_EQ(j["TaskVo"].dump(), R"({"smallCar":3,"midCar":2,"bigCar":1,"onlineSeconds":600})");
    EXPECT_EQ(j["BuildStateDict"]["12"], 1);
    ServerData back;
    std::string error;
    // Parsing the text back and comparing whole objects also catches a field that is written but
    // not read.
    ASSERT_TRUE(ServerData::FromJson(d.ToJson(), back, error)) << error;
    EXPECT_EQ(back, d);
}

TEST_F(ServerSnapshot, ASyncedSnapshotComesBackWholeAndIsStored) {
    ServerData remote = Remote();
    ASSERT_TRUE(data->SyncServerData(remote.ToJson()));
    EXPECT_EQ(data->GetCurServerData(), remote);
    EXPECT_EQ(log.Errors(), 0);

    // A second manager sees only what the first one stored.
    DataMgr reloaded;
    ServerData stored = reloaded.GetCurServerData();
    EXPECT_EQ(stored.BuildStateDict, remote.BuildStateDict) << "building states are stored";
    // The city's scene and flags live in memory only.
    stored.BuildSceneId = remote.BuildSceneId;
    // BuildGuideValue needs no such copy: the snapshot carries 1, which is also what a flag that
    // was never stored reports.
    stored.BuildUsedValue = remote.BuildUsedValue;
    EXPECT_EQ(stored, remote) << "every other field reached the store";
    EXPECT_EQ(PrefsFolder::RawText("CarSkinSign"), "1,1,0,1,0,0,0,0,0,0");
}

TEST_F(ServerSnapshot, ANewPlayerReportsItsCityFlagsAsOne) {
    ServerData d = data->GetCurServerData();
    // An unset flag is reported as 1, because 0 in a snapshot means that the value is not carried.
    EXPECT_EQ(d.BuildUsedValue, 1);
    EXPECT_EQ(d.BuildGuideValue, 1);
    EXPECT_EQ(d.CarSkinLst.size(), 10u);
    EXPECT_EQ(d.TaskClaimStateLst.size(), 5u);
    EXPECT_EQ(d.GiftStateLst.size(), 3u);
    EXPECT_EQ(d.BuildStateDict, (std::map<std::string, int>{{"1", 0}, {"2", 0}, {"3", 0}}))
        << "one per building";
}

TEST_F(ServerSnapshot, ABadSnapshotChangesNothing) {
    // Gives the local player a value of its own, so that a partly applied snapshot or a reset to
    // defaults would show.
    data->AddCoin(120);
    const std::string before = data->GetCurServerData().ToJson();
    struct Case {
        const char* why;
        std::function<void(ServerData&)> spoil;
    };
    // Each entry spoils one field of an otherwise valid snapshot. In the short car list case, nine
    // entries make the manager keep its local list, where car 3 is locked, so CarIndex 3 is no
    // longer allowed. The claim list needs all five entries because the snapshot is from today.
    const Case cases[] = {
        {"negative coins", [](ServerData& d) { d.Coin = -1; }},
        {"level 0", [](ServerData& d) { d.Level = 0; }},
        {"car skin out of range", [](ServerData& d) { d.CarIndex = 10; }},
        {"person skin locked", [](ServerData& d) { d.PersonIndex = 1; }},
        {"short list keeps the local lock", [](ServerData& d) { d.CarSkinLst.resize(9); }},
        {"short claim list today", [](ServerData& d) { d.TaskClaimStateLst = {1}; }},
        {"unknown city", [](ServerData& d) { d.BuildSceneId = 99; }},
        {"flag out of range", [](ServerData& d) { d.BuildUsedValue = 3; }},
        {"building not in the catalogue",
         [](ServerData& d) {
             d.BuildStateDict = {{"999", 1}};
         }},
        {"building id not a number",
         [](ServerData& d) {
             d.BuildStateDict = {{"x", 1}};
         }},
    };
    for (const Case& c : cases) {
        ServerData d = Remote();
        c.spoil(d);
        log.Clear();
        // One bad field refuses everything, so the checks have to be finished before any value is
        // applied or stored.
        EXPECT_FALSE(data->SyncServerData(d.ToJson())) << c.why;
        EXPECT_EQ(data->GetCurServerData().ToJson(), before) << c.why;
        EXPECT_EQ(log.Count(qe::LogLevel::Error, "服务器数据未同步"), 1) << c.why;
    }
    // Covers text that is empty, is not an object, or holds a value of the wrong type.
    for (const char* text : {"", "[1,2]", R"({"Coin":"many"})", R"({"CarSkinLst":[1,"a"]})"}) {
        EXPECT_FALSE(data->SyncServerData(text)) << text;
        EXPECT_EQ(data->GetCurServerData().ToJson(), before) << text;
    }
    EXPECT_EQ(DataMgr().GetCoin(), 120) << "nothing reached the store either";
}

TEST_F(ServerSnapshot, AnEarlierDaysSnapshotResetsTheDailyTasks) {
    ServerData d = Remote();
    d.LastDailyTimeMs = kToday - kDay;
    d.DailyVideoOrShareTimeMs = kToday - kDay;
    // The same one-entry list gets a snapshot from today refused; here the list is replaced by
    // five zeros.
    d.TaskClaimStateLst = {1};  // not read for another day
    ASSERT_TRUE(data->SyncServerData(d.ToJson()));
    ServerData now = data->GetCurServerData();
    // The daily times move to the current clock value, and the snapshot's count of 4 and gift
    // experience of 20 drop to 0.
    EXPECT_EQ(now.LastDailyTimeMs, kToday);
    EXPECT_EQ(now.TaskVo, TaskVO{});
    EXPECT_EQ(now.TaskClaimStateLst, std::vector<int>(5, 0));
    EXPECT_EQ(now.CurGiftExp, 0);
    EXPECT_EQ(now.DailyVideoOrShareTimeMs, kToday);
    EXPECT_EQ(now.DailyVideoOrShareCount, 0);
    EXPECT_EQ(now.Coin, 5300) << "the rest still applies";
}

TEST_F(ServerSnapshot, ASkinListOfNineKeepsTheLocalArray) {
    ServerData d = Remote();
    d.PersonSkinLst = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The kept local list has only skin 0 unlocked, so index 2 from Remote would get the snapshot
    // refused. With index 0 it passes, and the car list beside it is still taken.
    d.PersonIndex = 0;
    ASSERT_TRUE(data->SyncServerData(d.ToJson()));
    EXPECT_EQ(data->GetCurServerData().PersonSkinLst, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(data->GetCurServerData().CarSkinLst, d.CarSkinLst);
}

}  // namespace
