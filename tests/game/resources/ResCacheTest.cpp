/*
 * Follows the resource start-up from the names it asks for first, through the template list and
 * the pause, into the puzzle scene, and then checks name lookup and a faulty catalogue. StartUp
 * writes templates and three catalogues, then puts the ResCache, the reference manager, the
 * ManualCache and DontDestroy into one world. From there the tests step the runner and watch
 * percent(), the active scene and IsLiving() on asset keys. The order in which those keys become
 * living is what the main test proves.
 */
#include "game/resources/ResCache.h"

#include <gtest/gtest.h>

#include "engine/assets/SceneFiles.h"
#include "fakes/RecordingHost.h"
#include "game/data/PrefsFolder.h"
#include "game/resources/ResFixture.h"
#include "game/shell/DontDestroy.h"

namespace {

// The person and trail indexes count from 0 while the names count from 1: person 4 gives
// PackPerson5 and trail 2 gives PackEffect3. Trail 0 adds no effect name, and WinPanel leads the
// list in the two level 1 cases but not at levels 2 and 7.
TEST(PriorityQueue, NamesForTheTutorialAndForEachTrail) {
    const std::vector<std::string> common = {"ControlPole", "PackObstacle1", "PackObstacle2", "PackObstacle3",
                                             "PackParkSpace"};
    auto with = [&](std::vector<std::string> head) {
        head.insert(head.end(), common.begin(), common.end());
        return head;
    };
    struct Case {
        int level, person, particle;
        std::vector<std::string> names;
    } cases[] = {
        {1, 0, 0, with({"WinPanel", "PackPerson1"})},
        {2, 0, 0, with({"PackPerson1"})},
        {7, 4, 2, with({"PackPerson5", "PackEffect3"})},
        {1, 9, 9, with({"WinPanel", "PackPerson10", "PackEffect10"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResCache::PriorityNames(c.level, c.person, c.particle), c.names)
            << "level " << c.level << " person " << c.person << " trail " << c.particle;
}

class StartUp : public ResFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        // The single marker object shows later that the scene was built from this file and not
        // merely made active by name.
        files.Write("Quillon/Scenes/MainScene.json",
                    R"({"kind": "scene", "objects": [{"name": "PuzzleMarker"}]})");
        qe::InstallSceneBuilder(world, loader);
        for (int i = 0; i < GetParam(); ++i) {
            std::string name = "Panel" + std::to_string(i);
            templates.push_back({name, Template("ui/" + name + ".json", name)});
        }
        // The names come from the same functions the game uses, so the catalogues hold what the
        // start-up will look up. Level 1 is chosen for the queue because it puts WinPanel at the
        // head of the list, and the test waits for that panel.
        std::vector<std::pair<std::string, std::string>> manual, queue;
        for (const std::string& n : ManualCache::GetCarResKeys(0))
            manual.push_back({n, Template("car/" + n + ".json", n)});
        for (const std::string& n : ManualCache::GetTerrainSceneRes("City"))
            manual.push_back({n, Template("city/" + n + ".json", n)});
        for (const std::string& n : ResCache::PriorityNames(1, 0, 0))
            queue.push_back({n, Template("q/" + n + ".json", n)});
        // Not a priority name, so it stands for the part of the queue that has to wait.
        queue.push_back({"LaterPanel", Template("q/LaterPanel.json", "LaterPanel")});

        // The catalogue files are written while the arguments are evaluated, so they are on disk
        // before MakeCache adds the component to the world.
        cache = MakeCache(Catalog("ResList.xml", templates), Catalog("ResQueueList.xml", queue));
        refs = MakeRefs();
        MakeManual(Catalog("ManualList.xml", manual));
        DontDestroy::Create(world);
    }
    PrefsFolder prefs;
    RecordingHost host;
    std::vector<std::pair<std::string, std::string>> templates;
    ResCache* cache = nullptr;
    AssetRefMgrString* refs = nullptr;
};

TEST_P(StartUp, TemplatesThenAPauseThenThePuzzleSceneWithTheQueueBehindIt) {
    ASSERT_TRUE(run.Until([&] { return cache->percent() >= 1; }, 1.0f)) << "the template list completes";
    for (const auto& [name, key] : templates) EXPECT_TRUE(refs->IsLiving(key)) << name;
    // Read as soon as the list completes, because the pause before the puzzle scene is measured
    // from this moment.
    const double loaded = world.time.time;

    ASSERT_TRUE(run.Until([&] { return world.ActiveSceneName() == ResCache::kMainScene; }, 3.0f));
    EXPECT_GE(world.time.time - loaded, ResCache::kMainSceneDelay);
    EXPECT_LT(world.time.time - loaded, ResCache::kMainSceneDelay + 0.1);
    EXPECT_TRUE(refs->IsLiving("Assets/car/PackBigCar1.json")) << "the car skin came before the scene";
    EXPECT_TRUE(refs->IsLiving("Assets/city/PackCityParkGround.json")) << "and the terrain";

    run.Step();
    ASSERT_NE(world.Find("PuzzleMarker"), nullptr);
    // Comparing with the pointer from SetUp tells a survivor from a second cache made by the new
    // scene.
    ASSERT_EQ(ResCache::Instance, cache) << "the cache lives on in the puzzle scene";
    ASSERT_NE(AssetRefMgrString::Instance, nullptr);
    ASSERT_NE(ManualCache::Instance, nullptr);

    // WinPanel is the first of the priority names and PackParkSpace the last, so finding both
    // living at the same moment shows that the whole batch is in.
    ASSERT_TRUE(run.Until([&] { return refs->IsLiving("Assets/q/WinPanel.json"); }, 0.5f));
    EXPECT_TRUE(refs->IsLiving("Assets/q/PackParkSpace.json")) << "the priority names arrive together";
    EXPECT_FALSE(refs->IsLiving("Assets/q/LaterPanel.json")) << "the rest of the queue waits for them";
    run.Frames(2);
    EXPECT_TRUE(refs->IsLiving("Assets/q/LaterPanel.json"));
    EXPECT_EQ(cache->GetValue("LaterPanel"), "Assets/q/LaterPanel.json");
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, qe::LogLevel::Error) << line.text;
}

// With 0 the catalogue is an empty data element: percent() must still reach 1 with nothing to
// load, and the start-up must go on to the scene.
INSTANTIATE_TEST_SUITE_P(TemplateListSizes, StartUp, ::testing::Values(3, 0),
                         [](const auto& info) { return std::to_string(info.param) + "Templates"; });

TEST_F(ResFixture, UnknownNamesFailWithTheirName) {
    ResCache* cache =
        MakeCache(Catalog("ResList.xml", {{"HomePanel", Template("ui/Home.json", "HomePanel")}}));
    run.Step();
    EXPECT_EQ(cache->GetValue("HomePanel"), "Assets/ui/Home.json");
    // Caught by hand because the message matters as well as the type: it has to carry the name
    // that was asked for.
    try {
        cache->GetValue("NoSuchPanel");
        FAIL() << "expected a failure";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "unknow key:NoSuchPanel!");
    }
}

TEST_F(ResFixture, ABrokenCatalogueNamesItsFileAndStopsTheStartUp) {
    // Written directly, since Catalog() gives each entry both attributes and this one must lack
    // its path.
    files.Write("ResList.xml", "<data><res name=\"HomePanel\"/></data>");
    ResCache* cache = MakeCache("Assets/ResList.xml");
    run.Frames(3);
    // Entries are counted from 1 in the message. A count of exactly 1 after three frames also
    // shows that the fault is not logged again each frame.
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "Assets/ResList.xml: entry 1 (<res>) has no \"path\" attribute"),
              1);
    EXPECT_EQ(cache->percent(), 0);
}

}  // namespace
