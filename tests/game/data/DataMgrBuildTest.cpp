/*
 * Checks how DataMgr keeps the player's city progress: building states, the current city and two
 * flags. The fixture puts a small two-city catalogue into a ResCache before a manager is made, and
 * the manager combines it with the stored preferences. Tests then compare three views: the getters
 * for memory, PrefsFolder::Raw for what reached the store, and the log capture for refused values.
 * Setters change memory and store together, while a snapshot stores building states but keeps the
 * city and flags in memory. Making a second manager over the same store stands for a restart.
 */
#include <gtest/gtest.h>

#include <string>

#include "PrefsFolder.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/resources/ResCache.h"

namespace {

// Two cities: city 1 has buildings 1-3 in two areas, city 2 building 4.
std::string B(int city, int area, int id, int c0, int need, const char* needs = "") {
    // The three level prices are c0, c0 + 1 and c0 + 2, so 100 gives 100, 101 and 102. The id also
    // fills BuildPosX, and needs is inserted as ready-made child elements.
    return qe::Format(
        R"(<B CityID="{0}" AreaID="{1}" BuildingID="{2}" Lv1Coins="{3}" Lv2Coins="{4}" Lv3Coins="{5}" )"
        R"(UnlockLevelNum="{6}" BuildName="b" BuildPosX="{2}" BuildPosY="2" ScaleType="build1" )"
        R"(UnlockScaleType="1" ScaleTypedown="builddown1">{7}</B>)",
        city, area, id, c0, c0 + 1, c0 + 2, need, needs);
}
// Building 2 requires building 1. Building 3 lists only 0, which counts as no requirement, and
// building 1 has no list at all.
const std::string kBuilds = "<BuildData>" + B(1, 1, 1, 100, 3) + B(1, 1, 2, 50, 5, "<N>1</N>") +
                            B(1, 2, 3, 10, 8, "<N>0</N>") + B(2, 1, 4, 1, 20) + "</BuildData>";
// Area numbers start again in each city, so an area is identified by city and area together. Each
// pair used by a building needs an entry here.
constexpr const char* kAreas = R"(<AreaData><A CityID="1" AreaID="1" CenterPosX="4" CenterPosY="5"/>
<A CityID="1" AreaID="2" CenterPosX="6" CenterPosY="7"/><A CityID="2" AreaID="1" CenterPosX="8" CenterPosY="9"/>
</AreaData>)";

class CityData : public ::testing::Test {
protected:
    void SetUp() override {
        // Many tests provoke errors on purpose and count them through the capture. Quiet mode is a
        // static setting, so TearDown has to switch it back for later tests.
        qe::Log::SetQuiet(true);
        cache = world.CreateObject("ResCache")->AddComponent<ResCache>();
        cache->m_buildCatalogKey = "BuildData.xml";
        cache->m_buildSceneAreaCatalogKey = "AreaData.xml";
        cache->m_buildCatalogText = kBuilds;
        cache->m_buildSceneAreaCatalogText = kAreas;
    }
    void TearDown() override { qe::Log::SetQuiet(false); }

    /// A player data manager as made at start-up, with the state array of the resource start.
    std::unique_ptr<DataMgr> Start() {
        auto d = std::make_unique<DataMgr>();
        d->FixedBuildData();
        d->GetAllBuildRealData();
        return d;
    }

    // Declared first, so the preferences folder is ready before the world is built and outlives it
    // on teardown.
    PrefsFolder folder;
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::LogCapture log;
    ResCache* cache = nullptr;
};

TEST_F(CityData, AFreshPlayerHasEveryBuildingEmptyInCityOneWithBothFlagsOff) {
    auto d = Start();
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(d->GetBuildStateById(id), 0);
    EXPECT_FALSE(d->GetBuildUsed());
    EXPECT_FALSE(d->GetBuildGuide());
    EXPECT_EQ(d->GetBuildSceneId(), 1);
    EXPECT_EQ(d->GetSceneBuildList(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d->GetNowSceneIdAndArea(), (std::map<int, int>{{1, 1}, {2, 1}, {3, 2}}));
    // CenterPosX and CenterPosY become x and z, with a fixed height of 0.1. An unknown area gives
    // the zero vector and logs one error.
    EXPECT_EQ(d->GetAreaPos(2), qe::Vec3(6, 0.1f, 7));
    EXPECT_EQ(d->GetAreaPos(5), qe::Vec3(0, 0, 0));
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "场景:1  区域:5还未设置"), 1);
    EXPECT_EQ(PrefsFolder::Raw("BuildHousesSign1").kind, PrefsStore::Kind::Absent) << "nothing written";
}

TEST_F(CityData, StoredKeysAreReadWithTheirEncodingsAndBadValuesFallBack) {
    struct Case {
        int used, guide, scene, state2;
        bool usedOut, guideOut;
        int sceneOut, state2Out;
        const char* error;
    };
    // A flag is true only when stored as 2; 0, 1 and 3 all read as false. Cities 0 and 9 fall back
    // to 1, and building states outside 0 to 3 fall back to 0 with an error naming the key.
    const Case cases[] = {
        {2, 2, 2, 3, true, true, 2, 3, nullptr},
        {1, 1, 1, 1, false, false, 1, 1, nullptr},
        {3, 0, 1, 0, false, false, 1, 0, nullptr},
        {2, 1, 9, 4, true, false, 1, 0, "\"BuildHousesSign2\" = 4"},
        {2, 1, 0, -1, true, false, 1, 0, "\"BuildHousesSign2\" = -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            qe::Format("used {0} guide {1} scene {2} state {3}", c.used, c.guide, c.scene, c.state2));
        // The store is not cleared between cases, so each case writes all four keys.
        MyWxPrefs::SetInt("BuildUsedSign", c.used);
        MyWxPrefs::SetInt("BuildGuideSign", c.guide);
        MyWxPrefs::SetInt("BuildSceneSign", c.scene);
        MyWxPrefs::SetInt("BuildHousesSign2", c.state2);
        log.Clear();
        // Uses a bare manager without Start's two further calls. The second case has building 2
        // raised and still expects the guide flag off, whereas a manager from Start reports it on
        // once a building is raised.
        DataMgr d;
        EXPECT_EQ(d.GetBuildUsed(), c.usedOut);
        EXPECT_EQ(d.GetBuildGuide(), c.guideOut);
        EXPECT_EQ(d.GetBuildSceneId(), c.sceneOut);
        EXPECT_EQ(d.GetBuildStateById(2), c.state2Out);
        if (c.error) {
            EXPECT_EQ(log.Count(qe::LogLevel::Error, c.error), 1);
        }
        EXPECT_EQ(log.Count(qe::LogLevel::Error, "\"BuildSceneSign\" = 9"), c.scene == 9 ? 1 : 0);
    }
}

TEST_F(CityData, SettersWriteTheirKeysAndRefuseWhatTheCatalogueLacks) {
    auto d = Start();
    d->SetBuildUsed(true);
    d->SetBuildGuide(true);
    EXPECT_EQ(PrefsFolder::Raw("BuildUsedSign").i, 2);
    EXPECT_EQ(PrefsFolder::Raw("BuildGuideSign").i, 2);
    d->SetBuildState(3, 2);
    EXPECT_EQ(PrefsFolder::Raw("BuildHousesSign3").i, 2);
    EXPECT_EQ(d->GetBuildStateById(3), 2);
    // Building 9 is unknown and state 4 is out of range, so both calls leave memory and store as
    // they were.
    d->SetBuildState(9, 1);
    d->SetBuildState(3, 4);
    EXPECT_EQ(d->GetBuildStateById(3), 2);
    EXPECT_EQ(PrefsFolder::Raw("BuildHousesSign9").kind, PrefsStore::Kind::Absent);
    EXPECT_EQ(d->GetBuildStateById(9), -1);
    EXPECT_EQ(d->GetBuildDataById(9), nullptr);
    // One error each from SetBuildState, GetBuildStateById and GetBuildDataById for building 9.
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "建筑 9 不在目录中"), 3);
    auto again = Start();
    EXPECT_EQ(again->GetBuildStateById(3), 2);
    EXPECT_TRUE(again->GetBuildUsed());
}

TEST_F(CityData, OwningAnyRaisedBuildingMarksTheGuideDoneInMemoryOnly) {
    for (int state : {0, 1}) {
        SCOPED_TRACE(state);
        // The guide flag itself is never stored here; the manager derives it from the building
        // state while starting.
        MyWxPrefs::SetInt("BuildHousesSign4", state);
        auto d = Start();
        EXPECT_EQ(d->GetBuildGuide(), state > 0);
        EXPECT_EQ(PrefsFolder::Raw("BuildGuideSign").kind, PrefsStore::Kind::Absent);
    }
}

TEST_F(CityData, TheSnapshotRoundTripReproducesEveryStateAndWritesEveryKey) {
    std::map<std::string, int> dict;
    {
        auto played = Start();
        played->SetBuildState(1, 3);
        played->SetBuildState(2, 1);
        played->SetBuildState(4, 2);
        dict = played->GetBuildStateDict();
    }
    EXPECT_EQ(dict, (std::map<std::string, int>{{"1", 3}, {"2", 1}, {"3", 0}, {"4", 2}}));
    MyWxPrefs::Clear();
    auto fresh = Start();
    fresh->SyncBuildData(0, 0, 0, dict);
    for (auto& [key, state] : dict) {
        EXPECT_EQ(fresh->GetBuildStateById(std::stoi(key)), state);
        EXPECT_EQ(PrefsFolder::Raw("BuildHousesSign" + key).i, state);
    }
    EXPECT_EQ(fresh->GetBuildStateDict(), dict);
}

TEST_F(CityData, SnapshotFlagsZeroMeansNotCarriedAndBadEntriesAreRefused) {
    struct Case {
        int scene, used, guide;
        int sceneOut;
        bool usedOut, guideOut;
    };
    // In the second row 1 means an explicit false and overrides the true set before the sync. In
    // the third, city 7 is refused but the flags beside it still apply.
    const Case cases[] = {
        {0, 0, 0, 1, true, false},  // nothing carried: memory as before
        {2, 1, 2, 2, false, true},
        {7, 2, 1, 1, true, false},  // a city the catalogue lacks is not taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qe::Format("{0} {1} {2}", c.scene, c.used, c.guide));
        MyWxPrefs::Clear();
        auto d = Start();
        d->SetBuildUsed(true);
        d->SyncBuildData(c.scene, c.used, c.guide, {});
        EXPECT_EQ(d->GetBuildSceneId(), c.sceneOut);
        EXPECT_EQ(d->GetBuildUsed(), c.usedOut);
        EXPECT_EQ(d->GetBuildGuide(), c.guideOut);
        EXPECT_EQ(PrefsFolder::Raw("BuildSceneSign").kind, PrefsStore::Kind::Absent) << "memory only";
        // The key keeps the 2 written by SetBuildUsed, even in the second row where memory now
        // says false.
        EXPECT_EQ(PrefsFolder::Raw("BuildUsedSign").i, 2) << "memory only";
    }
    auto d = Start();
    log.Clear();
    // Entries are judged one by one: state 9, the name x and the unknown building 12 are each
    // refused with an error, while building 3 still gets its state 2.
    d->SyncBuildData(0, 0, 0, {{"2", 9}, {"x", 1}, {"12", 1}, {"3", 2}});
    EXPECT_EQ(d->GetBuildStateById(2), 0);
    EXPECT_EQ(d->GetBuildStateById(3), 2);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "\"BuildHousesSign2\" = 9"), 1);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "\"x\" 不在目录中"), 1);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "\"12\" 不在目录中"), 1);
    EXPECT_EQ(PrefsFolder::Raw("BuildHousesSign12").kind, PrefsStore::Kind::Absent);
}

TEST_F(CityData, PrerequisitesAreMetByTheCompleteSetAndZeroAlways) {
    auto d = Start();
    // The set holds the completed building ids. Building 2 passes only once 1 is in it.
    EXPECT_TRUE(d->CheckBuildFront({0}, 1)) << "no prerequisites";
    EXPECT_TRUE(d->CheckBuildFront({}, 3)) << "only 0";
    EXPECT_FALSE(d->CheckBuildFront({0}, 2));
    EXPECT_TRUE(d->CheckBuildFront({0, 1}, 2));
}

TEST_F(CityData, ACityIsChosenOnceEveryCityBeforeItIsComplete) {
    auto d = Start();
    EXPECT_TRUE(d->CanChooseBuildScene(1));
    EXPECT_FALSE(d->ChooseBuildScene(2));
    EXPECT_FALSE(d->CanChooseBuildScene(3)) << "not in the catalogue";
    d->SetBuildState(1, 3);
    d->SetBuildState(2, 3);
    // Building 3 lies in another area of city 1, so completeness covers the whole city and not
    // just one area.
    EXPECT_FALSE(d->ChooseBuildScene(2)) << "building 3 is not complete";
    d->SetBuildState(3, 3);
    EXPECT_TRUE(d->IsBuildSceneComplete(1));
    EXPECT_TRUE(d->ChooseBuildScene(2));
    EXPECT_EQ(d->GetBuildSceneId(), 2);
    // Choosing a city writes it to the store, unlike a city taken from a snapshot, so the next
    // manager starts there.
    EXPECT_EQ(PrefsFolder::Raw("BuildSceneSign").i, 2);
    EXPECT_EQ(Start()->GetBuildSceneId(), 2);
}

TEST_F(CityData, ABadCatalogueKeepsTheCityClosedAndTheStoredStates) {
    MyWxPrefs::SetInt("BuildHousesSign2", 3);
    // Only building 2 points to a missing area, but the single bad entry empties the whole
    // catalogue, building 1 included. The stored state 3 must survive this, so that a valid
    // catalogue can use it again.
    cache->m_buildCatalogText = "<BuildData>" + B(1, 1, 1, 100, 3) + B(1, 3, 2, 5, 5) + "</BuildData>";
    auto d = Start();
    EXPECT_TRUE(d->GetAllBuildData().empty());
    EXPECT_EQ(d->GetBuildCatalogError(), "BuildData.xml: building 2: city 1 area 3 has no area entry");
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "BuildData.xml: building 2: city 1 area 3 has no area entry"),
              1);
    EXPECT_EQ(d->GetBuildSceneId(), 1);
    EXPECT_EQ(PrefsFolder::Raw("BuildHousesSign2").i, 3);
}

}  // namespace
