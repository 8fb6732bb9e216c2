/*
 * Runs App in a headless world to check level loading, the start steps, skin unlocks and daily
 * tasks. The fixture serves level text from a map in memory and counts the reads, so the cache can
 * be observed. The text loader and the start steps are static, so the fixture puts them back after
 * each test. Tests that need saved progress create DontDestroy before App and reach the DataMgr
 * through it. The skin and task lists are filled by hand after MakeApp and before the call under
 * test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "fakes/RecordingHost.h"
#include "game/data/DataMgr.h"
#include "game/data/PrefsFolder.h"
#include "game/platform/UMengReport.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyObjectExt.h"

namespace {

TEST(LevelFiles, LevelNumbersMapOntoFilesAndCycleFromTwo) {
    // Files run from 1 to 500, and file 1 is played once only. Later levels repeat a cycle of 499
    // files that starts at file 2: level 999 is 498 steps past 501, giving file 500, and level
    // 1000 is 499 steps past it, which wraps to file 2.
    const std::pair<int, int> cases[] = {{1, 1},     {499, 499}, {500, 500}, {501, 2},    {502, 3},
                                         {998, 499}, {999, 500}, {1000, 2},  {1498, 500}, {1499, 2}};
    for (auto [level, file] : cases) {
        EXPECT_EQ(App::LevelFileNumber(level), file) << level;
        EXPECT_EQ(DontDestroy::CalculateLoadedLevel(level, 2), file) << "both mappings agree at " << level;
    }
}

class PuzzleScene : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        // The lambda captures the fixture, so the loader must not outlive it; TearDown replaces it
        // with null. A path absent from the map yields nullopt, which stands for a missing file.
        MyObjectExt::SetTextLoader([this](const std::string& path) -> std::optional<std::string> {
            // Counted before the lookup, so failed reads are included.
            ++reads[path];
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override {
        MyObjectExt::SetTextLoader(nullptr);
        App::sStartSteps = {};
        qe::Log::SetQuiet(false);
    }
    App* MakeApp() {
        qe::Object* o = world.CreateObject("App");
        // The children must exist before the component is added: App::place is already set when
        // MakeApp returns, with no frame run in between.
        o->CreateChild("3D")->CreateChild("Place");
        return o->AddComponent<App>();
    }
    PrefsFolder folder;
    RecordingHost host;
    qe::World world;
    // Holds a reference to the world, so it has to be declared after it.
    qe::HeadlessRunner run{world};
    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;
};

TEST_F(PuzzleScene, LevelFilesAreReadOncePerFileAndFaultsNameTheFile) {
    LevelDataSO lv2;
    lv2.walk = 17;
    files["levels/lv_2"] = lv2.ToJson();
    // The closing brace is left out on purpose, so the file is found but cannot be parsed.
    files["levels/lv_3"] = "{\"walk\": 1";
    App* app = MakeApp();

    const LevelDataSO* a = app->GetLevelData(2);
    // Level 501 maps to file 2, so it must return the very pointer cached for level 2.
    const LevelDataSO* b = app->GetLevelData(501);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b) << "level 501 plays file 2 from the cache";
    EXPECT_EQ(a->walk, 17);
    EXPECT_EQ(reads["levels/lv_2"], 1);

    struct Case {
        int level;
        const char* file;
    };
    // File 3 is malformed and file 4 is absent. Both must give null and a single error that names
    // the file.
    for (Case c : {Case{3, "levels/lv_3"}, Case{4, "levels/lv_4"}}) {
        qe::LogCapture log;
        EXPECT_EQ(app->GetLevelData(c.level), nullptr);
        ASSERT_EQ(log.Errors(), 1);
        EXPECT_NE(log.Lines()[0].text.find(c.file), std::string::npos) << log.Lines()[0].text;
    }
}

TEST_F(PuzzleScene, StartRunsItsStepsInOrderThenTurnsOnAntiAliasing) {
    std::vector<std::string> order;
    auto step = [&order](const char* name) { return [&order, name](App&) { order.push_back(name); }; };
    // All six steps are supplied, yet only five should run in this mode, so the expected list
    // below leaves out the first.
    App::sStartSteps = {step("cameraAdapter"), step("ResMgr"),    step("UIMgr"),
                        step("LevelMgr"),      step("HomePanel"), step("LoadLevel")};
    auto* camera = world.CreateObject("Main Camera");
    camera->SetTag(qe::Camera::kMainTag);
    auto* cam = camera->AddComponent<qe::Camera>();
    App* app = MakeApp();
    // Set before the first step, because the start sequence works out maxSkinLevel from these
    // lists.
    app->m_Cars = {{SkinType::Car, 0, UnlockType::Level, 30}};
    EXPECT_EQ(App::Instance(), app);
    ASSERT_TRUE(App::place);
    EXPECT_EQ(App::place->Name(), "Place");
    EXPECT_TRUE(order.empty()) << "nothing starts before the first activation";
    run.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"ResMgr", "UIMgr", "LevelMgr", "HomePanel", "LoadLevel"}))
        << "the camera adapter joins only in collection mode";
    EXPECT_EQ(app->maxSkinLevel, 30);
    EXPECT_TRUE(cam->antiAliasing);
}

TEST_F(PuzzleScene, SkinTargetsAreTheNextLevelSkinOrTenThousand) {
    App* app = MakeApp();
    // With no skins loaded there is no next target, so the fallback of 10000 comes back.
    EXPECT_EQ(app->GetTarget(5, true), 10000);
    app->GetMaxSkinLevel();
    // A maximum over no level skins stays at its starting value, INT_MIN.
    EXPECT_EQ(app->maxSkinLevel, INT_MIN);

    app->m_Particles = {{SkinType::Particle, 0, UnlockType::Level, 10}};
    app->m_Cars = {{SkinType::Car, 0, UnlockType::Level, 5}, {SkinType::Car, 1, UnlockType::Coin, 7}};
    app->m_Persons = {{SkinType::Person, 0, UnlockType::Video, 6},
                      {SkinType::Person, 1, UnlockType::Level, 40}};
    struct Case {
        float level;
        bool bigAndSame;
        int target;
    };
    // bigAndSame lets a skin at exactly the given level count. From level 5, true gives 5 and
    // false gives 10. From level 6 the answer is 10, because the video skin at 6 and the coin skin
    // at 7 are not unlocked by level.
    const Case cases[] = {{5, true, 5}, {5, false, 10}, {6, true, 10}, {10, false, 40}, {40, false, 10000}};
    for (const Case& c : cases) EXPECT_EQ(app->GetTarget(c.level, c.bigAndSame), c.target) << c.level;
    app->GetMaxSkinLevel();
    EXPECT_EQ(app->maxSkinLevel, 40);
}

TEST_F(PuzzleScene, WinningALevelUnlocksItsLevelSkinsAndReportsEachOnce) {
    std::vector<std::string> reports;
    UMengReport::SetChannel([&](const std::string& hook, const std::vector<std::string>& args) {
        // Keeps the first argument only, which is the skin id plus one: car id 2 is reported as 3.
        reports.push_back(hook + " " + args.at(0));
    });
    DataMgr* data = DontDestroy::Create(world)->GetDataMgr();
    App* app = MakeApp();
    // Id 0 in each list is unlocked from the start, so it must not show up in the reports although
    // its level 0 is below 3.
    app->m_Particles = {{SkinType::Particle, 0, UnlockType::Level, 0},
                        {SkinType::Particle, 1, UnlockType::Level, 3}};
    app->m_Cars = {{SkinType::Car, 0, UnlockType::Level, 0},
                   {SkinType::Car, 1, UnlockType::Coin, 1},
                   {SkinType::Car, 2, UnlockType::Level, 2}};
    app->m_Persons = {{SkinType::Person, 0, UnlockType::Level, 0},
                      {SkinType::Person, 1, UnlockType::Level, 3},
                      {SkinType::Person, 2, UnlockType::Level, 9}};

    app->CheckAndUnLockLevelSome(3);
    EXPECT_EQ(reports,
              (std::vector<std::string>{"UnlockSkinParticle 2", "UnlockSkinCar 3", "UnlockSkinPerson 2"}))
        << "skins already unlocked are not reported; the coin skin waits for coins";
    EXPECT_FALSE(data->IsUnlocked(SkinType::Car, 1));
    EXPECT_FALSE(data->IsUnlocked(SkinType::Person, 2));
    // Particles, cars and persons are handled in that order, so the last skin unlocked is person
    // 1.
    EXPECT_EQ(data->GetLastType(), SkinType::Person);
    EXPECT_EQ(data->GetLastId(), 1);

    reports.clear();
    // A repeat for the same level finds everything due already unlocked and stays silent.
    app->CheckAndUnLockLevelSome(3);
    EXPECT_TRUE(reports.empty());
    // The channel refers to the local reports vector, so it is cleared before that goes out of
    // scope.
    UMengReport::SetChannel({});
}

TEST_F(PuzzleScene, TasksCountAsDoneFromTheDaysCounters) {
    DataMgr* data = DontDestroy::Create(world)->GetDataMgr();
    App* app = MakeApp();
    // The first value is the task id and the last the total to reach. Ids 7 and -1 are unknown:
    // both count as 0, which meets the total of 0 for task 7 but not the total of 1 for task -1.
    app->m_Tasks = {{0, 10, "", 3}, {1, 10, "", 1}, {2, 20, "", 2}, {3, 20, "", 5},
                    {4, 40, "", 2}, {7, 0, "", 0},  {-1, 0, "", 1}};
    TaskVO& vo = data->GetTaskVO();
    // 119 seconds is one whole minute, short of the two that task 4 needs; 120 seconds completes
    // it.
    vo = {3, 0, 2, 119};
    qe::LogCapture log;
    EXPECT_EQ(app->GetHaveTaskComplete(), (std::vector<int>{0, 2, 3, 7}))
        << "online minutes are whole; an unknown task counts 0 and is done only with a total of 0";
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "error taskSO.id:7"), 1);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "error taskSO.id:-1"), 1);
    vo.onlineSeconds = 120;
    EXPECT_EQ(app->GetHaveTaskComplete(), (std::vector<int>{0, 2, 3, 4, 7}));
}

TEST_F(PuzzleScene, OnlineTimeAddsAMinuteForEachMinuteOfUnpausedPlay) {
    DataMgr* data = DontDestroy::Create(world)->GetDataMgr();
    MakeApp();
    run.Step();
    run.Seconds(59.0f);
    // Time is credited in blocks of a full minute, so 59 seconds still leave the counter at 0.
    EXPECT_EQ(data->GetTaskVO().onlineSeconds, 0);
    world.time.timeScale = 0;
    run.Seconds(30.0f);
    EXPECT_EQ(data->GetTaskVO().onlineSeconds, 0) << "a paused level is not play time";
    world.time.timeScale = 1;
    // Brings unpaused play to about 60.1 seconds. The 30 paused seconds must neither count nor
    // reset the 59 already gathered.
    run.Seconds(1.1f);
    EXPECT_EQ(data->GetTaskVO().onlineSeconds, 60);
    // One more frame runs before the saved text is read, so the check does not rely on the save
    // happening in the frame that added the minute.
    run.Step();
    EXPECT_NE(PrefsFolder::RawText("TaskVOSign").find("\"onlineSeconds\":60"), std::string::npos)
        << PrefsFolder::RawText("TaskVOSign");
    run.Seconds(60.0f);
    EXPECT_EQ(data->GetTaskVO().onlineSeconds, 120);
}

}  // namespace
