#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PrefsFolder.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "fakes/RecordingHost.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/data/PrefsStore.h"
#include "game/platform/UMengReport.h"
#include "game/shell/DontDestroy.h"

namespace {

// The LL suffix makes this and the products built on it 64-bit. That matters for kToday, which
// comes to 1,766,048,400,000 and would overflow an int.
constexpr int64_t kDay = 24LL * 3600 * 1000;
constexpr int64_t kToday = 20440 * kDay + 9 * 3600 * 1000;  // 09:00 local

// Joins the flags in the comma form the store uses for lists. The separator goes before an entry
// once the text is non-empty, so there is none at either end.
std::string Text(const std::array<int, 10>& a) {
    std::string s;
    for (int v : a) {
        if (!s.empty()) s += ',';
        s += std::to_string(v);
    }
    return s;
}

// Common ground for the tests: an empty store, a world with the clock at kToday, and the reports
// seen so far. SetUp runs after the members are built, so the folder is already in use by then.
class PlayerData : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        world.SetClock(kToday);
        // A report becomes one line, the hook and then its arguments with a space before each, for
        // example "UnlockSkinPerson 4". Tests can then compare whole lists of strings.
        UMengReport::SetChannel([this](const std::string& hook, const std::vector<std::string>& args) {
            std::string line = hook;
            for (const auto& a : args) line += " " + a;
            reports.push_back(line);
        });
    }
    void TearDown() override {
        // The installed lambda holds this fixture's address and the channel is static, so it has
        // to be emptied before the fixture is destroyed.
        UMengReport::SetChannel({});
        qe::Log::SetQuiet(false);
    }
    // Running count of the store's writes. Tests take it before and after an action and compare
    // the difference, since the start itself writes too.
    static uint64_t Writes() { return MyWxPrefs::Store().WriteCount(); }
    // Shows integers and text alike as text, so a test can compare a key without caring how it is
    // stored. Absent keys are checked by kind through PrefsFolder::Raw instead.
    static std::string Raw(const std::string& key) {
        auto v = PrefsFolder::Raw(key);
        return v.kind == PrefsStore::Kind::Int ? std::to_string(v.i) : v.s;
    }

    // Declared first, so it is built before the world and the runner and destroyed after them; the
    // data folder outlives whatever they still hold.
    PrefsFolder folder;
    qe::World world;
    qe::HeadlessRunner run{world};
    std::vector<std::string> reports;
};

// With an empty store, skin 0 of each kind is unlocked and the other nine are not. The second half
// separates values the daily reset writes at start from plain ones such as coins, which have no
// key until they change.
TEST_F(PlayerData, FirstStartHasTheNewPlayersDefaultsInMemoryAndStore) {
    DataMgr d;
    EXPECT_EQ(d.GetCoin(), 0);
    EXPECT_EQ(d.GetLevel(), 1);
    EXPECT_EQ(d.GetSound(), 1);
    EXPECT_EQ(d.GetVibrate(), 1);
    for (SkinType kind : {SkinType::Car, SkinType::Person, SkinType::Particle}) {
        EXPECT_TRUE(d.IsUnlocked(kind, 0));
        for (int i = 1; i < 10; ++i) EXPECT_FALSE(d.IsUnlocked(kind, i));
    }
    EXPECT_EQ(d.CarIndex() + d.PersonIndex() + d.ParticleIndex(), 0);
    EXPECT_EQ(d.GetTaskVO(), TaskVO{});
    for (int id = 0; id < 5; ++id) EXPECT_FALSE(d.IsTaskClaimed(id));
    EXPECT_EQ(d.GetTaskGiftExp(), 0);
    EXPECT_EQ(d.GetGiftStateArr(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(d.GetTerrainType(), "City");
    EXPECT_FALSE(d.GetBuildUsed());
    EXPECT_FALSE(d.GetBuildGuide());
    EXPECT_EQ(d.GetBuildSceneId(), 1);

    // The daily reset ran, because 0 is not today.
    EXPECT_EQ(Raw("LastDailyTimeSign"), std::to_string(kToday));
    EXPECT_EQ(Raw("TaskVOSign"), R"({"smallCar":0,"midCar":0,"bigCar":0,"onlineSeconds":0})");
    EXPECT_EQ(Raw("TaskClaimStateSign"), "0,0,0,0,0");
    EXPECT_EQ(Raw("TaskCurGiftExpSign"), "0");
    EXPECT_EQ(Raw("TaskTotalGiftArraySign"), "0,0,0");
    EXPECT_EQ(MyWxPrefs::DailyVideoOrShareTimeMs(), kToday);
    EXPECT_EQ(MyWxPrefs::DailyVideoOrShareCount(), 0);
    EXPECT_EQ(PrefsFolder::Raw("CoinSign").kind, PrefsStore::Kind::Absent)
        << "plain values are written on change";
}

// Plays three moments: a day with progress, a second start on that day that must keep it, and two
// starts on the next day that must clear the daily values but keep the 500 coins.
TEST_F(PlayerData, ALaterDayClearsTheDailyTasksOnceAndKeepsTheRest) {
    {
        DataMgr d;
        d.SetCoin(500);
        d.GetTaskVO().smallCar = 3;
        d.SaveTaskVO();
        d.ClaimTaskAward(0);
        d.AddTaskGiftExp(10);
        // Goes straight to the store, behind the back of d. The next DataMgr picks it up, which is
        // why the same-day check expects 1 in the first gift slot.
        MyWxPrefs::SetString("TaskTotalGiftArraySign", "1,0,0");
        MyWxPrefs::SetDailyVideoOrShareCount(2);
    }
    {
        DataMgr sameDay;
        EXPECT_EQ(sameDay.GetTaskVO().smallCar, 3);
        EXPECT_TRUE(sameDay.IsTaskClaimed(0));
        EXPECT_EQ(sameDay.GetTaskGiftExp(), 10);
        EXPECT_EQ(sameDay.GetGiftStateArr()[0], 1);
        EXPECT_EQ(MyWxPrefs::DailyVideoOrShareCount(), 2);
    }
    const int64_t tomorrow = kToday + kDay;
    world.SetClock(tomorrow);
    // The first round performs the reset at 09:00; the second starts at 10:00 on the same day and
    // must find it done.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start of the day" : "second start of the day");
        DataMgr d;
        EXPECT_EQ(d.GetTaskVO(), TaskVO{});
        EXPECT_FALSE(d.IsTaskClaimed(0));
        EXPECT_EQ(d.GetTaskGiftExp(), 0);
        EXPECT_EQ(d.GetGiftStateArr(), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(d.GetCoin(), 500);
        EXPECT_EQ(Raw("TaskVOSign"), TaskVO{}.ToJson());
        EXPECT_EQ(Raw("TaskClaimStateSign"), "0,0,0,0,0");
        EXPECT_EQ(Raw("TaskCurGiftExpSign"), "0");
        EXPECT_EQ(Raw("TaskTotalGiftArraySign"), "0,0,0");
        // The stamp tells the two rounds apart. A reset in the second would have stored tomorrow
        // plus 3,600,000 ms here.
        EXPECT_EQ(Raw("LastDailyTimeSign"), std::to_string(tomorrow)) << "reset once, not on every start";
        EXPECT_EQ(MyWxPrefs::DailyVideoOrShareTimeMs(), tomorrow);
        EXPECT_EQ(MyWxPrefs::DailyVideoOrShareCount(), 0);
        world.SetClock(tomorrow + 3600 * 1000);
    }
}

// One stored combination of claimed tasks and gift experience, with the experience expected after
// the check. The claims are in the list form of the store, one flag per task.
struct GiftCase {
    const char* name;
    const char* claims;
    int exp;
    int expectedExp;
    // True when experience and claims disagree. The gift flags are then cleared and one report is
    // sent; otherwise the stored "1,1,0" must survive untouched.
    bool repaired;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// GiftCase. Failures then show the case name instead of raw bytes.
void PrintTo(const GiftCase& c, std::ostream* os) {
    *os << c.name;
}

class GiftExperience : public PlayerData, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftExperience, FollowsTheClaimedTasks) {
    const GiftCase& c = GetParam();
    // Marks the daily reset as already done today. Otherwise the constructor would clear the
    // claims, experience and gifts seeded below before the check could see them.
    MyWxPrefs::SetLong("LastDailyTimeSign", kToday);
    MyWxPrefs::SetString("TaskClaimStateSign", c.claims);
    MyWxPrefs::SetInt("TaskCurGiftExpSign", c.exp);
    MyWxPrefs::SetString("TaskTotalGiftArraySign", "1,1,0");
    DataMgr d;
    d.FixedDailyTaskData();
    EXPECT_EQ(d.GetTaskGiftExp(), c.expectedExp);
    EXPECT_EQ(Raw("TaskCurGiftExpSign"), std::to_string(c.expectedExp));
    std::array<int, 3> gifts = c.repaired ? std::array<int, 3>{0, 0, 0} : std::array<int, 3>{1, 1, 0};
    EXPECT_EQ(d.GetGiftStateArr(), gifts);
    EXPECT_EQ(Raw("TaskTotalGiftArraySign"), c.repaired ? "0,0,0" : "1,1,0");
    // Comparing the whole list also proves that a repair reports exactly once and that a matching
    // state reports nothing.
    EXPECT_EQ(reports, c.repaired ? std::vector<std::string>{"Report fix_dailytask_error"}
                                  : std::vector<std::string>{});
}

// The claims decide the right amount: tasks 0 and 1 give 20 together, tasks 2 and 4 give 60, and
// all five give 100, which leaves 20 for task 3. So 30 with the first two claimed falls to 20, and
// 0 with tasks 2 and 4 claimed rises to 60.
INSTANTIATE_TEST_SUITE_P(PlayerData, GiftExperience,
                         ::testing::Values(GiftCase{"SmallCarsClaimedAndMatching", "1,1,0,0,0", 20, 20,
                                                    false},
                                           GiftCase{"TooMuch", "1,1,0,0,0", 30, 20, true},
                                           GiftCase{"NothingClaimed", "0,0,0,0,0", 0, 0, false},
                                           GiftCase{"ClaimsWithoutExperience", "0,0,1,0,1", 0, 60, true},
                                           GiftCase{"AllClaimedAndMatching", "1,1,1,1,1", 100, 100, false},
                                           GiftCase{"AllClaimedBeyondTheBar", "1,1,1,1,1", 120, 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bumps the counters several times inside one frame, the way cars leaving the lot do.
struct CarsLeaving : qe::Component {
    DataMgr* data = nullptr;
    // Number of coming frames that still make changes; each Update uses up one, and at zero the
    // component does nothing.
    int bursts = 0;
    void Update() override {
        if (bursts == 0) return;
        --bursts;
        // One burst asks for four saves: three for small cars, adding 3, and one for the big car,
        // adding 1.
        for (int i = 0; i < 3; ++i) {
            data->GetTaskVO().smallCar += 1;
            data->SaveTaskVO();
        }
        data->GetTaskVO().bigCar += 1;
        data->SaveTaskVO();
    }
};

// SaveTaskVO under a running DontDestroy only marks the counters for writing. The test steps frame
// by frame and reads the write count to see when the write lands and how many requests it covers.
TEST_F(PlayerData, TaskCountersAreWrittenOnceOnTheNextFrame) {
    RecordingHost host;
    DontDestroy* persistent = DontDestroy::Create(world);
    DataMgr* d = persistent->GetDataMgr();
    ASSERT_NE(d, nullptr);
    auto* cars = world.CreateObject("cars")->AddComponent<CarsLeaving>();
    cars->data = d;
    // One frame passes before the baseline is taken, so whatever is written during it stays out of
    // the counts below.
    run.Step();

    const std::string before = Raw("TaskVOSign");
    const uint64_t base = Writes();
    cars->bursts = 1;
    run.Step();
    EXPECT_EQ(Writes(), base) << "nothing is written in the frame of the changes";
    EXPECT_EQ(Raw("TaskVOSign"), before);
    run.Step();
    // Four save requests in one frame end in a single write, one frame later.
    EXPECT_EQ(Writes(), base + 1);
    EXPECT_EQ(Raw("TaskVOSign"), R"({"smallCar":3,"midCar":0,"bigCar":1,"onlineSeconds":0})");
    run.Frames(3);
    EXPECT_EQ(Writes(), base + 1);

    // Changes in the frame the write fires still make it into that write.
    cars->bursts = 2;
    run.Frames(4);
    EXPECT_EQ(Writes(), base + 2);
    EXPECT_EQ(Raw("TaskVOSign"), R"({"smallCar":9,"midCar":0,"bigCar":3,"onlineSeconds":0})");
}

// Passing true to Create wipes the store before the player data is loaded, so neither the seeded
// coins nor the unlocked cars show up, and the coin key itself is gone.
TEST_F(PlayerData, DeleteDataSettingStartsThePlayerFromDefaults) {
    RecordingHost host;
    MyWxPrefs::SetInt("CoinSign", 900);
    MyWxPrefs::SetString("CarSkinSign", "1,1,1,0,0,0,0,0,0,0");
    DataMgr* d = DontDestroy::Create(world, true)->GetDataMgr();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetCoin(), 0);
    EXPECT_FALSE(d->IsUnlocked(SkinType::Car, 1));
    EXPECT_EQ(PrefsFolder::Raw("CoinSign").kind, PrefsStore::Kind::Absent);
}

// Writes lists and counters through one DataMgr, checks their exact text, then loads them in a
// second one. The text is the save format, so a change here means existing saves may no longer
// load.
TEST_F(PlayerData, ListsAndCountersRoundTripThroughTheirTextForms) {
    {
        DataMgr d;
        d.Unlock(SkinType::Car, 2);
        d.Unlock(SkinType::Car, 9);
        d.Unlock(SkinType::Particle, 4);
        d.ClaimTaskAward(1);
        d.ClaimTaskAward(4);
        // GetTaskVO returns a reference, so this replaces the counters in place; SaveTaskVO is
        // what puts them in the store.
        d.GetTaskVO() = TaskVO{3, 0, 1, 120};
        d.SaveTaskVO();  // no frame hook: written at once
    }
    EXPECT_EQ(Raw("CarSkinSign"), "1,0,1,0,0,0,0,0,0,1");
    EXPECT_EQ(PrefsFolder::Raw("PersonSkin").kind, PrefsStore::Kind::Absent)
        << "untouched lists stay unwritten";
    EXPECT_EQ(Raw("ParticleSkin"), "1,0,0,0,1,0,0,0,0,0");
    EXPECT_EQ(Raw("TaskClaimStateSign"), "0,1,0,0,1");
    EXPECT_EQ(Raw("TaskVOSign"), R"({"smallCar":3,"midCar":0,"bigCar":1,"onlineSeconds":120})");

    DataMgr again;
    EXPECT_TRUE(again.IsUnlocked(SkinType::Car, 2));
    EXPECT_TRUE(again.IsUnlocked(SkinType::Car, 9));
    EXPECT_FALSE(again.IsUnlocked(SkinType::Car, 3));
    EXPECT_TRUE(again.IsUnlocked(SkinType::Particle, 4));
    EXPECT_TRUE(again.IsTaskClaimed(1) && again.IsTaskClaimed(4) && !again.IsTaskClaimed(0));
    EXPECT_EQ(again.GetTaskVO(), (TaskVO{3, 0, 1, 120}));
    // 3 small, 0 middle and 1 big car make 4; the 120 online seconds are not part of the total.
    EXPECT_EQ(again.GetTaskVO().GetTotal(), 4);
}

// One stored form of the car list with the flags that must come out of it.
struct DamagedList {
    const char* name;
    const char* stored;  // under "CarSkinSign"; nullptr stores an integer instead
    const char* loaded;  // the unlock flags read back
    // Errors expected while loading. The test compares it with both the total and the count naming
    // the key, so an unrelated error fails the case too.
    int errors;
};
void PrintTo(const DamagedList& c, std::ostream* os) {
    *os << c.name;
}

class DamagedLists : public PlayerData, public ::testing::WithParamInterface<DamagedList> {};

// Damage is handled entry by entry: an entry that parses is kept, and a missing or unreadable one
// takes the default for its position.
TEST_P(DamagedLists, KeepWhatParsesAndDefaultTheRest) {
    const DamagedList& c = GetParam();
    if (c.stored)
        MyWxPrefs::SetString("CarSkinSign", c.stored);
    else
        MyWxPrefs::SetInt("CarSkinSign", 1);
    // Has to be created before the DataMgr, because the list is parsed and its errors are logged
    // during construction.
    qe::LogCapture log;
    DataMgr d;
    std::array<int, 10> flags{};
    for (int i = 0; i < 10; ++i) flags[size_t(i)] = d.IsUnlocked(SkinType::Car, i) ? 1 : 0;
    EXPECT_EQ(Text(flags), c.loaded);
    EXPECT_EQ(log.Errors(), c.errors);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "\"CarSkinSign\""), c.errors);
}

// In "1,x,1,..." only the second entry falls back, and the third is still read as 1. "1,1,1" is
// filled up with zeros. The empty text and the integer give the new player's list, with skin 0
// unlocked. Surplus entries are dropped without an error.
INSTANTIATE_TEST_SUITE_P(
    PlayerData, DamagedLists,
    ::testing::Values(DamagedList{"Intact", "1,1,0,0,0,0,0,0,0,1", "1,1,0,0,0,0,0,0,0,1", 0},
                      DamagedList{"ExtraEntriesIgnored", "1,0,0,0,0,0,0,0,0,0,1,1", "1,0,0,0,0,0,0,0,0,0", 0},
                      DamagedList{"TooShort", "1,1,1", "1,1,1,0,0,0,0,0,0,0", 1},
                      DamagedList{"NotANumber", "1,x,1,0,0,0,0,0,0,0", "1,0,1,0,0,0,0,0,0,0", 1},
                      DamagedList{"EmptyEntry", "0,,1,0,0,0,0,0,0,0", "0,0,1,0,0,0,0,0,0,0", 1},
                      DamagedList{"Empty", "", "1,0,0,0,0,0,0,0,0,0", 1},
                      DamagedList{"StoredAsInteger", nullptr, "1,0,0,0,0,0,0,0,0,0", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the lists, the counters stand or fall together: smallCar is a good 3 here, but the
// unreadable midCar makes the whole object read as zeros.
TEST_F(PlayerData, DamagedTaskCountersReadAsZeroWithOneError) {
    // With today's stamp no daily reset runs, so the zeros can only come from the failed parse.
    MyWxPrefs::SetLong("LastDailyTimeSign", kToday);
    MyWxPrefs::SetString("TaskVOSign", R"({"smallCar":3,"midCar":"many"})");
    qe::LogCapture log;
    DataMgr d;
    EXPECT_EQ(d.GetTaskVO(), TaskVO{});
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "\"TaskVOSign\""), 1);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(PlayerData, UnlockReportsOnlySkinsThatWereLocked) {
    DataMgr d;
    d.Unlock(SkinType::Person, 3);
    // The report counts skins from one, so index 3 is sent as 4.
    EXPECT_EQ(reports, (std::vector<std::string>{"UnlockSkinPerson 4"}));
    EXPECT_EQ(d.GetLastType(), SkinType::Person);
    EXPECT_EQ(d.GetLastId(), 3);
    EXPECT_TRUE(d.IsUnlocked(SkinType::Person, 3));

    d.Unlock(SkinType::Particle, 9);
    d.Unlock(SkinType::Car, 1);
    EXPECT_EQ(reports,
              (std::vector<std::string>{"UnlockSkinPerson 4", "UnlockSkinParticle 10", "UnlockSkinCar 2"}));

    // Already unlocked: no report, the last unlocked stays, and the array is still written.
    MyWxPrefs::SetString("CarSkinSign", "stale");
    // Skin 0 is unlocked from the start, so this changes nothing in memory, yet the flags in
    // memory replace the text "stale" in the store.
    d.Unlock(SkinType::Car, 0);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(d.GetLastType(), SkinType::Car);
    EXPECT_EQ(d.GetLastId(), 1);
    EXPECT_EQ(Raw("CarSkinSign"), "1,1,0,0,0,0,0,0,0,0");

    qe::LogCapture log;
    const uint64_t writes = Writes();
    // An unknown kind and two indexes just outside 0 to 9 are each refused with one error. No
    // write or report follows, and the queries below answer false for such values.
    d.Unlock(SkinType(7), 2);
    d.Unlock(SkinType::Car, 10);
    d.Unlock(SkinType::Car, -1);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "==== error skinType"), 1);
    EXPECT_EQ(log.Errors(), 3);
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_FALSE(d.IsUnlocked(SkinType(7), 0));
    EXPECT_FALSE(d.IsUnlocked(SkinType::Car, 10));
}

// The setters compare with the current index, which is 0 for a new player. Three calls with 0 cost
// no write, and two real changes cost one each.
TEST_F(PlayerData, SelectedSkinIsWrittenOnlyWhenItChanges) {
    DataMgr d;
    const uint64_t writes = Writes();
    d.SetCarIndex(0);
    d.SetPersonIndex(0);
    d.SetParticleIndex(0);
    EXPECT_EQ(Writes(), writes);
    d.SetCarIndex(4);
    d.SetParticleIndex(2);
    EXPECT_EQ(Writes(), writes + 2);
    EXPECT_EQ(Raw("CarIndexSign"), "4");
    EXPECT_EQ(Raw("ParticleIndexSign"), "2");
    // A temporary DataMgr loads from the store, so this checks the saved index and not the one d
    // holds.
    EXPECT_EQ(DataMgr().CarIndex(), 4);
}

// The terrain repeats every three levels: 1 is City, 2 Beach, 3 Ice, and level 4 is City again.
// Levels start at 1, hence the minus one when indexing the expected names.
TEST_F(PlayerData, TerrainCyclesWithTheLevel) {
    DataMgr d;
    const char* expected[] = {"City", "Beach", "Ice", "City", "Beach", "Ice"};
    for (int level = 1; level <= 6; ++level) {
        d.SetLevel(level);
        EXPECT_EQ(d.GetTerrainType(), expected[level - 1]) << "level " << level;
    }
    EXPECT_EQ(Raw("LevelSign"), "6");
}

TEST_F(PlayerData, ThePaletteIsStoredAtOnceAndAnUnknownOneReadsAsNormal) {
    {
        DataMgr d;
        EXPECT_EQ(d.GetPalette(), DataMgr::kPaletteNormal) << "a new player sees the skins' own paints";
        d.SetPalette(DataMgr::kPaletteColorBlind);
        EXPECT_EQ(Raw(DataMgr::kPaletteSign), "1");
    }
    EXPECT_EQ(DataMgr().GetPalette(), DataMgr::kPaletteColorBlind) << "kept over a restart";
    // Values on both sides of the known palettes, as a damaged store could hold them.
    for (int stored : {7, -1}) {
        MyWxPrefs::SetInt(DataMgr::kPaletteSign, stored);
        EXPECT_EQ(DataMgr().GetPalette(), DataMgr::kPaletteNormal) << stored;
    }
}

// The level is brought up to 1 while loading, which keeps code that counts levels from one away
// from 0 and negative numbers.
TEST_F(PlayerData, AStoredLevelBelowOneReadsAsOneWithAnError) {
    for (int stored : {0, -5}) {
        MyWxPrefs::SetInt("LevelSign", stored);
        // A new capture for each value, so the count starts again at zero and must reach exactly
        // one.
        qe::LogCapture log;
        DataMgr d;
        EXPECT_EQ(d.GetLevel(), 1) << stored;
        EXPECT_EQ(log.Count(qe::LogLevel::Error, "LevelSign"), 1) << stored;
    }
}

// WinLevel stores the next level together with coins that are still owed. PayWinCoins settles the
// debt, and if it is never called the next DataMgr pays on loading. Here 600 is paid by the panel
// and 200 by the restart, which gives 800.
TEST_F(PlayerData, AWinsCoinsArePaidOnceWhetherThePanelOrTheNextStartPaysThem) {
    {
        DataMgr d;
        d.WinLevel(8, 200);
        EXPECT_EQ(d.GetWinCoins(), 200);
        d.PayWinCoins(600);  // the roulette's amount replaces the flat one
        EXPECT_EQ(d.GetCoin(), 600);
        d.WinLevel(9, 200);
    }
    DataMgr next;
    EXPECT_EQ(next.GetLevel(), 9);
    EXPECT_EQ(next.GetCoin(), 800);
    EXPECT_EQ(next.GetWinCoins(), 0);
    // Yet another start still shows 800, so the debt was cleared in the store as well and is not
    // paid again.
    EXPECT_EQ(DataMgr().GetCoin(), 800);
}

// Stars and steps are each kept at their best, even when they come from different runs: 3 stars in
// 7 steps followed by 2 stars in 6 steps leaves 3 stars and 6 steps.
TEST_F(PlayerData, ALevelRecordKeepsTheMostStarsAndTheFewestStepsAcrossStarts) {
    struct Win {
        // Steps come first here, as in the WinLevel call, while LevelRecord takes the stars first.
        // Swapping them would still compile.
        int steps, stars;
        LevelRecord expected;
    };
    const Win wins[] = {
        {12, 1, {1, 12}},
        {7, 3, {3, 7}},
        {9, 2, {3, 7}},  // a worse replay changes nothing
        {6, 2, {3, 6}},  // fewer steps count even when the stars are fewer
    };
    for (const Win& w : wins) {
        {
            DataMgr d;
            // The first argument is the level to play next, 5, and the third is the one just won,
            // 4; the record belongs to level 4.
            d.WinLevel(5, 200, 4, w.steps, w.stars);
            EXPECT_EQ(d.GetLastWin(), (LevelRecord{w.stars, w.steps})) << "the run's own, not the record";
            EXPECT_EQ(d.GetLevel(), 5);
        }
        EXPECT_EQ(DataMgr().GetLevelRecord(4), w.expected) << w.steps << " steps";
    }
    EXPECT_EQ(DataMgr().GetLevelRecord(3), LevelRecord{}) << "other levels stay unplayed";
}

// The keys end in the level number. Neither 9 stars nor -3 steps is a possible result, so the pair
// reads the same as a level never played.
TEST_F(PlayerData, ADamagedLevelRecordReadsAsUnplayed) {
    MyWxPrefs::SetInt("LevelStarSign4", 9);
    MyWxPrefs::SetInt("LevelStepSign4", -3);
    EXPECT_EQ(DataMgr().GetLevelRecord(4), LevelRecord{});
}

// Sums stop at 0 and at the largest int instead of wrapping. kMax - 5 plus 100000 stays at kMax,
// and 50 minus 51 gives 0. Adding the smallest int is a case of its own, because that value cannot
// be negated within an int.
TEST_F(PlayerData, CoinSumsSaturateAtBothEnds) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int start, add, expected;
    };
    const Case cases[] = {{100, 200, 300},    {kMax - 5, 100000, kMax},
                          {kMax, kMax, kMax}, {300, -200, 100},
                          {50, -51, 0},       {0, std::numeric_limits<int>::min(), 0},
                          {kMax, -kMax, 0}};
    for (const Case& c : cases) {
        DataMgr d;
        d.SetCoin(c.start);
        d.AddCoin(c.add);
        EXPECT_EQ(d.GetCoin(), c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(Raw("CoinSign"), std::to_string(c.expected)) << "stored as shown";
    }
}

// The stored form of true is 2, so 1 reads as false, unlike the bools of MyWxPrefs.
TEST_F(PlayerData, CityFlagsAreOnlyTrueWhenStoredAsTwo) {
    for (int stored : {1, 0, 3, 2}) {
        MyWxPrefs::SetInt("BuildUsedSign", stored);
        MyWxPrefs::SetInt("BuildGuideSign", stored);
        DataMgr d;
        EXPECT_EQ(d.GetBuildUsed(), stored == 2) << stored;
        EXPECT_EQ(d.GetBuildGuide(), stored == 2) << stored;
    }
    // The loop above leaves 2 in the store. Putting 1 back makes this DataMgr start with the flag
    // false, so that SetBuildUsed has something to change.
    MyWxPrefs::SetInt("BuildUsedSign", 1);
    MyWxPrefs::SetInt("BuildSceneSign", 3);
    DataMgr d;
    EXPECT_EQ(d.GetBuildSceneId(), 3);
    d.SetBuildUsed(true);
    d.SetBuildGuide(true);
    EXPECT_EQ(Raw("BuildUsedSign"), "2");
    EXPECT_EQ(Raw("BuildGuideSign"), "2");
    EXPECT_TRUE(DataMgr().GetBuildUsed());
}

}  // namespace
