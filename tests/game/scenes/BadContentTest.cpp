// Broken content through the real start-up and level construction: every case gives its error line and
// either plays on, stops the level with a message, or stops the start-up with a message on the loading
// screen. None crashes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "fakes/RecordingHost.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/data/PrefsFolder.h"
#include "game/level/LevelMgr.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/ui/Loading.h"
#include "game/ui/ToastUtils.h"
#include "game/ui/UIMgr.h"

namespace fs = std::filesystem;

namespace {

// What the player is left with. PlaysOn keeps a level with cars, LevelStopped opens the puzzle
// scene without a level, StartStopped stays on the loading screen, and LevelSkipped plays the
// level after the broken one.
enum class Outcome { PlaysOn, LevelStopped, StartStopped, LevelSkipped };

// One way to break the content. The damage function gets the root of a private copy of the assets,
// level is the one the player stands at, and error must occur inside a line logged at error level.
struct BadFile {
    const char* name;
    int level;
    std::function<void(const fs::path& assets)> damage;
    const char* error;  // a piece of the error line
    Outcome outcome;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.name;
}

// The size must be below the file's own length, since resize_file would otherwise pad the file
// with zero bytes instead of cutting it.
void Truncate(const fs::path& file, uintmax_t size = 60) {
    fs::resize_file(file, size);
}

// The first text is a regular expression, so braces and brackets in it need a backslash, and every
// match in the file is replaced. Without a match the file keeps its content, and the case then
// fails for want of its error line.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Closed before the same path is opened again for writing with truncation.
    in.close();
    text = std::regex_replace(text, std::regex(from), to);
    std::ofstream(file, std::ios::trunc) << text;
}

const fs::path kCars = "Quillon/GameRes/Prefabs/Car";
const fs::path kPanels = "Quillon/GameRes/NormaleRes/UI/Panels";
const fs::path kConfig = "Quillon/Config";
const char* kPacks[] = {"RightBigCarPack", "DownBigCarPack",    "RightMidCarPack",
                        "DownMidCarPack",  "RightSmallCarPack", "DownSmallCarPack"};

// Damages the car templates for both directions and all three sizes, so a case does not depend on
// which of them its level uses.
void EachPack(const fs::path& a, const std::function<void(const fs::path&)>& fn) {
    for (const char* p : kPacks) fn(a / kCars / (std::string(p) + ".json"));
}

// Starts the whole game on a damaged copy of the real assets. The loader is held by pointer
// because its root folder is not known until SetUp has made it.
class BadContent : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        // mkdtemp writes the finished name over the six X characters, so it needs a string it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "quillon-content-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::copy(qe::AssetLoader::DefaultRoot(), root_, fs::copy_options::recursive);
        // The damage is done before the loader exists, so no intact file can have been read from
        // this folder.
        GetParam().damage(root_);
        // Stored before GameBoot::Start, so that the start-up finds the player at the case's
        // level.
        MyWxPrefs::SetInt("LevelSign", GetParam().level);
        loader_ = std::make_unique<qe::AssetLoader>(world, root_.string());
    }
    void TearDown() override {
        // GameBoot was started with this loader, so it is taken down first, then the loader, and
        // the folder they read from goes last.
        GameBoot::Uninstall();
        loader_.reset();
        fs::remove_all(root_);
        qe::Log::SetQuiet(false);
    }
    // Lines below error level do not count, so a fault that is merely mentioned as a warning fails
    // its case.
    bool Logged(const std::string& piece) const {
        for (const qe::LogLine& line : log.Lines())
            if (line.level == qe::LogLevel::Error && line.text.find(piece) != std::string::npos) return true;
        return false;
    }

    PrefsFolder prefs;
    RecordingHost host;
    qe::World world;
    qe::HeadlessRunner run{world};
    fs::path root_;
    std::unique_ptr<qe::AssetLoader> loader_;
    qe::LogCapture log;
};

TEST_P(BadContent, GivesItsErrorLineAndNeverCrashes) {
    const BadFile& c = GetParam();
    GameBoot::Start(world, *loader_);
    // Long enough for loading, the pause before the puzzle scene and the building of the level;
    // each outcome is judged after the same time.
    run.Seconds(4);
    EXPECT_TRUE(Logged(c.error)) << "no error line holding: " << c.error;

    if (c.outcome == Outcome::StartStopped) {
        EXPECT_EQ(App::Instance(), nullptr) << "the puzzle scene never opens";
        auto* loading = world.FindComponent<Loading>();
        ASSERT_NE(loading, nullptr) << "the loading screen stays";
        qe::Object* fault = loading->GetObject().Find("Fault");
        ASSERT_NE(fault, nullptr) << "with a message on it";
        std::string shown = fault->GetComponent<qe::Text>()->text;
        EXPECT_NE(shown.find(Loading::kFault), std::string::npos);
        // The four StartStopped cases all damage a file in this folder, so the message must carry
        // its path.
        EXPECT_NE(shown.find(kConfig.string()), std::string::npos) << "naming the catalogue: " << shown;
        // The checks below need the App, which does not exist when the start-up has stopped.
        return;
    }
    ASSERT_NE(App::GetLevelMgr(), nullptr) << "the puzzle scene opens";
    LevelMgr* mgr = App::GetLevelMgr();
    if (c.outcome == Outcome::LevelStopped) {
        EXPECT_FALSE(mgr->nowLevelObj) << "nothing half-built stays";
        EXPECT_EQ(mgr->nowCarNums, 0);
        // The log says that the level cannot be built, while the toast shows the player its own
        // wording.
        EXPECT_TRUE(Logged("无法搭建"));
        ASSERT_NE(ToastUtils::Instance, nullptr);
        EXPECT_EQ(ToastUtils::Instance->m_lbTip->text, LevelMgr::kLevelBroken);
        EXPECT_EQ(App::GetUIMgr()->GetInsObj("StartPanel"), nullptr) << "no start panel over nothing";
    } else {
        // Both PlaysOn and LevelSkipped come through here: in either case a level with cars must
        // stand, whatever was broken.
        EXPECT_TRUE(mgr->nowLevelObj);
        EXPECT_GT(mgr->nowCarNums, 0);
    }
    // These cases break lv_2 and start at level 2, so the stored level has to become 3 and the
    // object built must be Level3. The last log text says that the game jumps to the next level.
    if (c.outcome == Outcome::LevelSkipped) {
        EXPECT_TRUE(Logged("levels/lv_2")) << "the error names the file";
        EXPECT_EQ(App::DataMgr()->GetLevel(), 3) << "the next file is played";
        EXPECT_EQ(mgr->nowLevelObj->Name(), "Level3");
        EXPECT_TRUE(Logged("跳到下一关"));
    }
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BadContent,
    ::testing::Values(
        BadFile{"car_templates_cut_short", 2,
                [](const fs::path& a) { EachPack(a, [](const fs::path& f) { Truncate(f); }); },
                "RightBigCarPack.json: not valid JSON", Outcome::LevelStopped},
        BadFile{"car_templates_missing", 2,
                [](const fs::path& a) { EachPack(a, [](const fs::path& f) { fs::remove(f); }); },
                "asset not found: Assets/Quillon/GameRes/Prefabs/Car/", Outcome::LevelStopped},
        BadFile{"car_template_unknown_component", 2,
                [](const fs::path& a) {
                    // The file stays valid JSON, so the fault shows up when the component type is
                    // looked up and not when the file is parsed.
                    EachPack(
                        a, [](const fs::path& f) { Replace(f, "\"type\": \"Car\"", "\"type\": \"Carr\""); });
                },
                "unknown component type \"Carr\"", Outcome::LevelStopped},
        BadFile{"car_models_cut_short", 2,
                [](const fs::path& a) {
                    // The car templates stay whole here and the models are cut instead, one for
                    // each size; the log is searched for the middle one.
                    for (const char* m : {"PackBigCar1", "PackMidCar1", "PackSmallCar1"})
                        Truncate(a / "Quillon/GameRes/Prefabs/CarSkin" / (std::string(m) + ".json"));
                },
                "PackMidCar1.json: not valid JSON", Outcome::LevelStopped},
        BadFile{"wall_template_cut_short", 2,
                [](const fs::path& a) { Truncate(a / "Quillon/GameRes/Prefabs/Level/VerWall.json"); },
                "VerWall.json: not valid JSON", Outcome::LevelStopped},
        BadFile{"pedestrian_template_cut_short", 30,
                [](const fs::path& a) { Truncate(a / "Quillon/GameRes/Prefabs/Person/PackPerson.json"); },
                "no pedestrian template", Outcome::PlaysOn},
        BadFile{"start_panel_cut_short", 2,
                [](const fs::path& a) { Truncate(a / kPanels / "StartPanel.json"); },
                "UIMgr: StartPanel is not an object template", Outcome::PlaysOn},
        BadFile{"start_panel_wrong_kind", 2,
                [](const fs::path& a) {
                    // Still valid JSON, but of a kind that cannot serve as a panel. The level is
                    // playable without its start panel.
                    Replace(a / kPanels / "StartPanel.json", "\"kind\": \"template\"", "\"kind\": \"scene\"");
                },
                "StartPanel.json: /", Outcome::PlaysOn},
        BadFile{"template_list_cut_short", 2,
                [](const fs::path& a) { Truncate(a / kConfig / "ResList.xml", 300); }, "ResList.xml: not XML",
                Outcome::StartStopped},
        BadFile{"template_list_wrong_root", 2,
                [](const fs::path& a) { Replace(a / kConfig / "ResList.xml", "data>", "dat>"); },
                "ResList.xml: the root element is \"dat\"", Outcome::StartStopped},
        BadFile{"queue_list_cut_short", 2,
                [](const fs::path& a) { Truncate(a / kConfig / "ResQueueList.xml", 300); },
                "ResQueueList.xml: not XML", Outcome::StartStopped},
        BadFile{"manual_list_wrong_root", 2,
                [](const fs::path& a) { Replace(a / kConfig / "ManualList.xml", "data>", "list>"); },
                "ManualList.xml: the root element is \"list\"", Outcome::StartStopped},
        BadFile{
            "catalogue_path_leaves_assets", 2,
            [](const fs::path& a) {
                // The new path still begins with "Assets/", but its first ".." cancels that folder
                // and the second climbs above it. It must be refused while the list is read, with
                // the entry's position and name in the message.
                Replace(a / kConfig / "ResList.xml", "Assets/Quillon/GameRes/Prefabs/Level/VerWall.json",
                        "Assets/../../etc/passwd");
            },
            "ResList.xml: entry 3 (\"VerWall\"): path \"Assets/../../etc/passwd\" leaves the assets folder",
            Outcome::StartStopped}),
    [](const auto& info) { return std::string(info.param.name); });

const fs::path kLevel2 = "levels/lv_2.json";

// Builds a case that edits level 2's file and expects it to be skipped. In "from" a brace is
// written with a backslash because it is a pattern, while "to" is plain replacement text. The
// lambda keeps just the two pointers, so both must outlive the test run, as string literals do.
BadFile LevelCase(const char* name, const char* from, const char* to, const char* error) {
    return {name, 2, [from, to](const fs::path& a) { Replace(a / kLevel2, from, to); }, error,
            Outcome::LevelSkipped};
}

// A level file that breaks the lot rules is named, skipped, and the next one is played.
INSTANTIATE_TEST_SUITE_P(
    Levels, BadContent,
    ::testing::Values(
        LevelCase("walk_zero", "\"walk\":15", "\"walk\":0", "the budgets are not positive"),
        LevelCase("time_negative", "\"time\":55", "\"time\":-5", "the budgets are not positive"),
        LevelCase("wrong_car_count", "\"allCarNums\":4", "\"allCarNums\":7",
                  "allCarNums is 7 but the car lists hold 4"),
        LevelCase("scale_zero", "\"scale\":\\{\"x\":1.0", "\"scale\":{\"x\":0.0",
                  "the scale is not positive"),
        LevelCase("car_outside_the_lot", "\"carSmallRightList\":\\[\\{\"x\":28.5",
                  "\"carSmallRightList\":[{\"x\":128.5",
                  "carSmallRightList[0] lies outside the lot and its road"),
        LevelCase("absurd_size", "\"z\":29.0,\"w\":17.0", "\"z\":90000.0,\"w\":17.0",
                  "the lot is wider than 256 cells"),
        LevelCase("absurd_coordinate", "\"z\":29.0,\"w\":17.0", "\"z\":1e30,\"w\":17.0",
                  "the lot bounds lie beyond the map"),
        BadFile{"level_file_cut_short", 2, [](const fs::path& a) { Truncate(a / kLevel2, 100); },
                "levels/lv_2: not valid JSON", Outcome::LevelSkipped}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
