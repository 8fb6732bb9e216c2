// Exact replays: the file format refuses what it cannot trust; a recorded run played back in a fresh game
// ends in the same world, bit for bit; and the golden run of a dense level keeps doing so.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/city/BuildMainPanel.h"
#include "game/data/DataMgr.h"
#include "game/data/PrefsFolder.h"
#include "game/diagnostics/ReplayFile.h"
#include "game/diagnostics/ReplayPlayer.h"
#include "game/diagnostics/ReplayRecorder.h"
#include "game/hud/HomePanel.h"
#include "game/hud/StartPanel.h"
#include "game/level/LevelMgr.h"
#include "game/meta/RandomCoin.h"
#include "game/platform/MyAndroid.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/traffic/Car.h"
#include "game/traffic/PersonPatrol.h"
#include "host/DesktopHost.h"
#include "host/ReplaySwitch.h"

namespace {

// The path is joined from adjacent string literals at compile time, so QUILLON_TESTS_DIR has to be
// a string literal itself.
const char* kGolden = QUILLON_TESTS_DIR "/host/replays/level432_bounce.replay";

// Sixteen zero-padded digits and the terminator need 17 of the 20 bytes. Comparing hashes as text
// makes a failed check print both in hexadecimal, at the same width as on the file's "end" line.
std::string Hex(uint64_t h) {
    char b[20];
    std::snprintf(b, sizeof b, "%016" PRIx64, h);
    return b;
}

// The game as the executable starts it: a fresh data folder, the desktop host, the loader, the boot.
struct Game {
    // The host receives the world before the boot starts, and the boot uses the loader. Both refer
    // to this object's world, so a Game has to stay alive as long as anything made from it is in
    // use.
    explicit Game(bool quickVideo = false) {
        HostOptions options;
        options.quickVideo = quickVideo;
        qe::EventSystem::Of(world);
        host = std::make_unique<DesktopHost>(world, options);
        GameBoot::Start(world, loader);
    }
    // The boot and the video callbacks are static state that would outlive this Game. They are
    // cleared here, while the members still exist, because one test process builds several games
    // one after another and each must begin afresh.
    ~Game() {
        GameBoot::Uninstall();
        MyAndroid::mVideoCallbackDict.clear();
    }
    // Member order matters: the folder is set up before the world and, since members are destroyed
    // in reverse, goes away only after the loader, host and world are gone.
    PrefsFolder prefs;
    qe::World world;
    std::unique_ptr<DesktopHost> host;
    qe::AssetLoader loader{world};
};

// What a finished replay leaves behind, copied out because the Game it ran in is gone by the time
// the caller looks. An empty fault means that the player reported nothing wrong.
struct Played {
    std::string fault;
    uint64_t hash = 0;
    std::string outcome;
    bool bumped = false;
    bool pedestrians = false;
};

// Plays the file in a Game of its own. The file decides the video setting and the player hands out
// every time step, so no clock of this machine enters the simulation. The player refers to the
// game's world and is declared after it, so it is destroyed first.
Played Replay(const ReplayFile& file) {
    Game game(file.quickVideo);
    ReplayPlayer player(game.world, file);
    Played p;
    while (!player.Done()) {
        game.world.Step(player.NextDt());
        // Sampled after each step and or-ed together: a car that is bumped in one frame and has
        // recovered by the end still counts.
        for (Car* car : game.world.FindComponents<Car>()) p.bumped |= car->isInline;
        p.pedestrians |= game.world.FindComponent<PersonPatrol>() != nullptr;
    }
    p.fault = player.Fault();
    p.hash = player.Hash();
    p.outcome = player.Outcome();
    return p;
}

class Replays : public ::testing::Test {
protected:
    // The quiet setting is global to the process, so TearDown switches it back for whichever tests
    // run next.
    void SetUp() override { qe::Log::SetQuiet(true); }
    void TearDown() override { qe::Log::SetQuiet(false); }
};

// Compares the hash of a stored run with the hash a replay gives today. The fault is asserted
// first, since the hash of a replay that went wrong would say nothing. The pedestrian and bump
// checks make sure that the recording still exercises those parts; without them a matching hash
// could come from a run in which neither occurred.
TEST_F(Replays, TheGoldenRunOfADenseLevelEndsInTheRecordedWorld) {
    ReplayFile golden = ReplayFile::Load(kGolden);
    Played p = Replay(golden);
    ASSERT_EQ(p.fault, "");
    EXPECT_TRUE(p.pedestrians) << "level " << golden.level << " has pedestrians";
    EXPECT_TRUE(p.bumped) << "a swipe bumps into a car";
    EXPECT_EQ(Hex(p.hash), Hex(golden.hash))
        << "the replay of " << kGolden << " no longer ends in the recorded world.\n"
        << "  recorded: " << golden.outcome << "\n  replayed: " << p.outcome << "\n"
        << "If levels are meant to play differently now (physics, cars, pedestrians), record it again with\n"
        << "  scripts/record_golden_replay [BUILD_DIR]\n"
        << "and commit the file; otherwise the simulation lost its determinism.";
}

TEST_F(Replays, EveryRunOfASessionReplaysExactlyAsRecorded) {
    // A first level as the scene opens, restarts with the level's pieces resident and the coin bubble's
    // cycle under way, and the board rebuilt on the way back from the city: each begins differently.
    std::string folder = (std::filesystem::temp_directory_path() / "quillon-replays-XXXXXX").string();
    // mkdtemp writes the real name over the six X's in place, so from here on the string holds the
    // folder that was created.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::vector<std::string> files;
    {
        // The recording game lives in its own scope. It is torn down, static state included,
        // before the replays below start games of their own.
        Game game;
        qe::HeadlessRunner run(game.world);
        ReplayRecorder recorder(game.world, folder, false);
        // Gives null until the shell object exists, so it can be polled from the first frame on.
        // The settings below are made only once it gives a data manager.
        auto player = [] { return DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr; };
        ASSERT_TRUE(run.Until([&] { return player() != nullptr; }, 5));
        player()->SetLevel(35);
        player()->SetBuildUsed(true);
        player()->SetBuildGuide(true);  // the city's guides have their own tests
        // Corners 0 and 2 lie opposite each other, so their mean is the middle: (100, 200) and
        // (300, 260) give (200, 230). The result goes to Tap as a screen point.
        auto center = [](qe::Component* c) {
            auto corners = c->GetComponent<qe::RectTransform>()->WorldCorners();
            return qe::Vec2(corners[0] + corners[2]) * 0.5f;
        };
        // Waits for the start panel, lets it settle, taps its button and requires the panel to be
        // gone. An ASSERT returns from the function it stands in, here only the lambda, which
        // therefore has to return void.
        auto pressStart = [&] {
            ASSERT_TRUE(run.Until([&] { return game.world.FindComponent<StartPanel>() != nullptr; }, 20));
            run.Seconds(1.5f);
            run.Tap(center(game.world.FindComponent<StartPanel>()->startBtn.Get()));
            ASSERT_EQ(game.world.FindComponent<StartPanel>(), nullptr) << "the start button took the tap";
            run.Seconds(1.2f);
        };
        // A swipe on each of the first standing cars, along its axis, one way or the other: some go, some
        // bump.
        auto swipe = [&](size_t count) {
            // The list is a copy, because the loop steps the world between swipes and cars leaving
            // the level must not shift the indexes.
            std::vector<Car*> cars = App::GetLevelMgr()->LevelCars();
            qe::Camera* cam = qe::Camera::Main(game.world);
            ASSERT_NE(cam, nullptr);
            for (size_t i = 0; i < cars.size() && i < count; ++i) {
                if (!cars[i]->IsAlive() || cars[i]->parkState != CarParkState::InPark) continue;
                qe::Vec3 at = cars[i]->transform().Position();
                qe::Vec3 way =
                    cars[i]->canMove == MoveType::Horizontal ? qe::Vec3(1, 0, 0) : qe::Vec3(0, 0, 1);
                if (i % 2) way = -way;
                // The car's position and a point one world unit along its axis are both projected,
                // so the drag follows the car on screen whatever the camera's angle. Projecting
                // anew for each swipe keeps this right after the window changes size below.
                qe::Vec3 from = cam->WorldToScreen(at), to = cam->WorldToScreen(at + way);
                run.Drag({from.x, from.y}, {to.x, to.y});
                run.Seconds(0.5f);
            }
        };
        pressStart();
        swipe(3);
        // The window resized as the desktop host does it: touches from here on are on the new screen.
        game.world.screenWidth = 640;
        game.world.screenHeight = 1200;
        // The world runs two frames at the new size before the next swipe is projected.
        run.Frames(2);
        swipe(3);
        // The coin bubble a second from showing: the restarted run carries its cycle on.
        game.world.FindComponent<RandomCoin>()->Restart(game.world.time.time -
                                                        (RandomCoin::kWaitSeconds - 1));
        // Starts the level over, which brings the start panel back and begins another recording.
        HomePanel::Instance->RefreshLevel(true, false);
        pressStart();
        swipe(3);
        HomePanel::Instance->RefreshLevel(true, false);
        pressStart();
        swipe(3);
        run.Seconds(2);
        run.Tap(center(HomePanel::Instance->buildBtn.Get()));
        ASSERT_TRUE(run.Until([] { return BuildMainPanel::Instance != nullptr; }, 10)) << "the city opens";
        run.Seconds(1);
        run.Tap(center(BuildMainPanel::Instance->returnBtn.Get()));
        ASSERT_TRUE(run.Until([] { return HomePanel::Instance && App::GetLevelMgr(); }, 10)) << "and closes";
        run.Seconds(2);
        swipe(6);
        // Finish comes before the list is read: no further level follows to end the run begun on
        // the return from the city.
        recorder.Finish();
        files = recorder.Written();
        EXPECT_EQ(recorder.Fault(), "");
    }
    // One file for each beginning: the opening scene, the two refreshes and the return from the
    // city. The checks below rely on this order, with index 0 the opening and index 3 the return.
    ASSERT_EQ(files.size(), 4u);
    for (const std::string& path : files) {
        ReplayFile f = ReplayFile::Load(path);
        // Each file is replayed in a new Game, so the later runs have to rebuild from the file
        // alone what the session had in memory when they began.
        Played p = Replay(f);
        EXPECT_EQ(p.fault, "") << path;
        EXPECT_EQ(Hex(p.hash), Hex(f.hash))
            << path << "\n  recorded: " << f.outcome << "\n  replayed: " << p.outcome;
    }
    EXPECT_TRUE(ReplayFile::Load(files[0]).sceneStart) << "the first run began as the scene opened";
    EXPECT_FALSE(ReplayFile::Load(files[1]).sceneStart) << "the second on a restart";
    EXPECT_NE(ReplayFile::Load(files[1]).outcome.find("coin bubble"), std::string::npos)
        << "the coin bubble came up in the second";
    // A run that continues on a kept board cannot start from the level's data alone, so the file
    // has to carry the board and its cars.
    ReplayFile back = ReplayFile::Load(files[3]);
    EXPECT_TRUE(back.board) << "the last went on from the board kept over the visit to the city";
    EXPECT_FALSE(back.boardCars.empty());
    std::filesystem::remove_all(folder);
}

TEST_F(Replays, TheSettingsSwitchRecordsIntoTheDataFolderFromTheNextLevel) {
    Game game;
    qe::HeadlessRunner run(game.world);
    ReplaySwitch recording(game.world, "", false);
    // Check runs before every step, so a changed setting is noticed between frames. The loop
    // counts unscaled time, which keeps advancing even if the game slows or stops its scaled time.
    auto stepped = [&](float seconds) {
        for (double end = game.world.time.unscaledTime + seconds; game.world.time.unscaledTime < end;) {
            recording.Check();
            run.Step();
        }
    };
    stepped(0.5f);
    DataMgr* data = DontDestroy::Instance->GetDataMgr();
    ASSERT_NE(data, nullptr);
    data->SetLevel(3);
    ASSERT_TRUE(run.Until([] { return App::GetLevelMgr() && App::GetLevelMgr()->nowLevelObj; }, 20));
    // The level is already under way when the setting is turned on below. That level must not be
    // recorded; only the refresh after it begins a run that the switch may write.
    EXPECT_FALSE(recording.Recording());
    data->SetReplay(1);
    stepped(0.5f);
    EXPECT_TRUE(recording.Recording());
    HomePanel::Instance->RefreshLevel(true, false);
    stepped(1);
    // Turning the setting off has to close the recording, as Written is read straight afterwards
    // without a call to finish.
    data->SetReplay(0);
    stepped(0.1f);
    EXPECT_FALSE(recording.Recording());
    std::vector<std::string> files = recording.Written();
    ASSERT_EQ(files.size(), 1u) << "the level begun while the switch was on";
    EXPECT_EQ(std::filesystem::path(files[0]).parent_path(),
              std::filesystem::path(game.prefs.Path()) / ReplaySwitch::kFolder);
    ReplayFile f = ReplayFile::Load(files[0]);
    EXPECT_EQ(f.level, 3);
    EXPECT_FALSE(f.sceneStart);
    EXPECT_EQ(Hex(Replay(f).hash), Hex(f.hash));
}

// Fills a file with values that are awkward to write, then sends it through Write and Parse.
// Comparing the two texts covers every field that is written, but a field the writer left out
// would be missing from both, so the important fields are compared one by one as well.
TEST_F(Replays, AFileReadsBackAsItWasWritten) {
    ReplayFile f;
    f.level = 432;
    // The largest 64-bit unsigned value, which a signed or floating-point reader could not hold.
    f.seed = 18446744073709551615ull;
    f.sceneStart = false;
    f.cold = {"PackPerson1", "xiaxue"};
    // It takes seventeen significant digits to write this number exactly, so rounding on the way
    // out would show in the comparison below.
    f.phase = 0.0033334512263536453;
    f.coinCycle = 301.25;
    f.startDt = 0.0166666675f;
    f.dts = {0.0166666675f, 0.0166666675f, 0.0171234f, 0.0166666675f};
    for (float window : {0.0167f, 0.0166f, 0.0167f, 0.0167f, 0.05f, 0.0f})
        f.dts.push_back(ReplayFile::Quantize(window));
    for (int i = 0; i < 40; ++i) f.dts.push_back(ReplayFile::Quantize(0.016f + 0.0001f * float(i % 3)));
    ReplayEvent down;
    // The events stand in frame order, 0, 3, 4 and 4, because the parser refuses input whose
    // frames go backwards. Two events may share a frame.
    down.frame = 0;
    down.pointer = {1, qe::PointerPhase::Down, {253.059143f, 464.498688f}};
    ReplayEvent key;
    key.frame = 3;
    key.kind = ReplayEvent::Kind::Key;
    key.key = {qe::Key::Escape, false};
    ReplayEvent scroll;
    scroll.frame = 4;
    scroll.kind = ReplayEvent::Kind::Scroll;
    scroll.scroll = {{1.5f, 2.25f}, {0, -1}};
    ReplayEvent screen;
    screen.frame = 4;
    screen.kind = ReplayEvent::Kind::Screen;
    screen.width = 600;
    screen.height = 1000;
    f.events = {down, key, scroll, screen};
    f.outcome = "won, 14 steps used";
    f.hash = 0x0123456789abcdefull;

    ReplayFile back = ReplayFile::Parse(f.Write(), "x.replay");
    EXPECT_EQ(back.Write(), f.Write());
    EXPECT_EQ(back.seed, f.seed);
    EXPECT_EQ(back.phase, f.phase);
    EXPECT_EQ(back.coinCycle, f.coinCycle);
    EXPECT_EQ(back.dts, f.dts);
    // Equal neighbours fold into a count, so the first two steps become 0.0166666675*2. Exact
    // steps carry nine significant digits, enough to restore a float. Quantized ones are whole
    // tenths of a millisecond: 0.0167 is 167 and 0.05 is 500. The last three start the cycle of
    // forty, whose neighbours all differ and cannot fold.
    EXPECT_NE(f.Write().find("t 0.0166666675*2 0.0171233993 0.0166666675 167 166 167*2 500 0 160 161 162"),
              std::string::npos)
        << "runs, exact steps and the window's tenths of a millisecond:\n"
        << f.Write();
    EXPECT_EQ(back.cold, f.cold);
    ASSERT_EQ(back.events.size(), 4u);
    EXPECT_EQ(back.events[3].kind, ReplayEvent::Kind::Screen);
    EXPECT_EQ(back.events[3].height, 1000);
    EXPECT_EQ(back.events[0].pointer.position.x, 253.059143f);
    EXPECT_EQ(back.events[1].key.key, qe::Key::Escape);
    EXPECT_FALSE(back.events[1].key.down);
    EXPECT_EQ(back.events[2].scroll.delta.y, -1.0f);
    EXPECT_EQ(back.hash, f.hash);
    EXPECT_EQ(back.outcome, f.outcome);
}

TEST_F(Replays, AFileOfAnotherVersionOrMalformedIsRefusedNamingFileAndFault) {
    // An empty recording in its written form is the valid text which most cases damage in one
    // place, so that each refusal has a single cause.
    const std::string good = ReplayFile().Write();
    // Both numbers come from kVersion, so the table needs no change when the version goes up.
    const std::string now = std::to_string(ReplayFile::kVersion),
                      older = std::to_string(ReplayFile::kVersion - 1);
    const std::string kThis = "quillon-replay " + now, kOlder = "quillon-replay " + older;
    // Replaces the first match. A text that is not in the default file is reported by EXPECT, as
    // ASSERT cannot be used in a lambda that returns a string; replace then throws on the missing
    // position.
    auto edit = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // The text to parse and a part of the message it must cause. The damage is often a
    // contradiction between lines: "board 77 9 2" announces two cars and only one "c" line
    // follows, so the reader meets "coin" where the second is due.
    struct Case {
        std::string text, says;
    } cases[] = {
        {"", "not a replay file"},
        {"hello\n", "not a replay file"},
        {edit(kThis, kOlder), "a replay of version " + older + "; this game reads version " + now + " only"},
        {edit("level 1\n", ""), "line 2: expected \"level\""},
        {edit("level 1", "level x"), "line 2: \"x\" is no whole number"},
        {edit("screen 720 1280", "screen 720"), "screen takes 2 values"},
        {edit("video countdown", "video maybe"), "\"maybe\" is not one of the names"},
        {edit("end 0", "t 0.016*2\np 2 0 down 1 2\np 1 0 up 1 2\nend 2"), "input out of frame order"},
        {edit("end 0", "t 0.016\np 5 0 down 1 2\nend 1"), "\"5\" is no whole number in range"},
        {edit("end 0", "t 167*\nend 1"), "\"167*\" is no time step with a count"},
        {edit("end 0", "t 16x\nend 1"), "\"16x\" is no time step"},
        {edit("end 0", "t -0.5\nend 1"), "a time step below zero"},
        {edit("end 0", "t\nend 0"), "t takes one or more time steps"},
        {edit("end 0", "end 3"), "the frame count does not match"},
        {edit("end 0 0000000000000000\n", ""), "cut short (no \"end\" line)"},
        {edit("end 0", "w 1\nend 0"), "unknown line \"w\""},
        {edit("board none", "board 77 9 2\nc 0 1 3.5 0 7.5 2"), "expected \"c\", found \"coin\""},
        {edit("board none", "board 77 9 1\nc 2 1 3.5 0 7.5 2"), "\"2\" is no whole number in range"},
        {edit("city 0 0", "city 0"), "city takes 2 values"},
        {edit("end 0", "t 0.016\nr 1 0 800\nend 1"), "\"0\" is no whole number in range"},
        {edit("coin none", "coin -3"), "the coin bubble's cycle below zero"},
        {good + "t 0.016\n", "lines after \"end\""},
        {edit("dt0 0.0166666675", "dt0 -1"), "a time step below zero"},
    };
    // Only ReplayFile::Error is caught, so a different exception from the parser fails the test
    // too.
    for (const Case& c : cases) {
        try {
            ReplayFile::Parse(c.text, "runs/a.replay");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ReplayFile::Error& e) {
            std::string what = e.what();
            // Finding the prefix backwards from position 0 can only succeed at the very start, so
            // this checks that the message begins with the file's name.
            EXPECT_EQ(what.rfind("runs/a.replay: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what << "\n  should say: " << c.says;
        }
    }
    // Loading has its own way to fail, before there is any text to parse, but must raise the same
    // error type with the path in front.
    try {
        ReplayFile::Load("/no/such/file.replay");
        ADD_FAILURE() << "a missing file loaded";
    } catch (const ReplayFile::Error& e) {
        EXPECT_STREQ(e.what(), "/no/such/file.replay: cannot be read");
    }
}

}  // namespace
