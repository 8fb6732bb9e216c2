/*
 * Checks how typed values are kept in the preference store and what a read gives when the stored
 * value does not fit. Tests write through MyWxPrefs or directly into the store, then compare the
 * typed read with the raw value or with the logged errors. A missing key gives the default
 * silently, while a value of the wrong kind or range gives the default and one error. The store is
 * static and reopens at the next access after CloseStore, which is how the tests play a restart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>

#include "PrefsFolder.h"
#include "engine/core/Log.h"
#include "game/data/MyWxPrefs.h"
#include "game/data/PrefsStore.h"
#include "game/data/TempLocalData.h"
#include "game/shell/DontDestroy.h"

namespace {

using Kind = PrefsStore::Kind;

// Gives each test an empty store. The log and the debug switch are static, so TearDown puts them
// back for the tests that follow.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override { qe::Log::SetQuiet(true); }
    void TearDown() override {
        qe::Log::SetQuiet(false);
        DontDestroy::bLogDebug = false;
    }
    PrefsFolder folder;
};

// The raw value must be text, not an integer, and the two limits must come through without losing
// a digit.
TEST_F(Prefs, LongsAreStoredAsTheirDecimalText) {
    for (int64_t v : {int64_t(-5), int64_t(0), int64_t(1'766'448'000'123),
                      std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        MyWxPrefs::SetLong("L", v);
        PrefsStore::Value raw = PrefsFolder::Raw("L");
        EXPECT_EQ(raw.kind, Kind::String);
        EXPECT_EQ(raw.s, std::to_string(v));
        // The default 42 is not among the tested values, so a read that fell back to it would be
        // noticed.
        EXPECT_EQ(MyWxPrefs::GetLong("L", 42), v);
    }
    // The loop ends on the largest value, so 19 digits must be left under the key, with nothing
    // remaining from the 20 characters of the smallest one.
    EXPECT_EQ(PrefsFolder::RawText("L").size(), std::to_string(std::numeric_limits<int64_t>::max()).size());
    MyWxPrefs::SetLong("neg", -5);
    EXPECT_EQ(PrefsFolder::RawText("neg"), "-5");
}

// SetBool writes 1 or 0, but GetBool accepts other integers, so 7 reads as true. The defaults are
// the opposite of the expected results, which shows that the stored value was used.
TEST_F(Prefs, BoolsAreIntegersAndAnyNonZeroReadsTrue) {
    MyWxPrefs::SetBool("b", true);
    EXPECT_EQ(PrefsFolder::Raw("b").kind, Kind::Int);
    EXPECT_EQ(PrefsFolder::Raw("b").i, 1);
    MyWxPrefs::SetInt("b", 7);
    EXPECT_TRUE(MyWxPrefs::GetBool("b", false));
    MyWxPrefs::SetBool("b", false);
    EXPECT_EQ(PrefsFolder::Raw("b").i, 0);
    EXPECT_FALSE(MyWxPrefs::GetBool("b", true));
}

// A value that does not suit its reader, along with the read that must reject it. Results are
// turned into text so one test body serves every type.
struct Unreadable {
    const char* name;
    std::function<void(PrefsStore&)> store;  // what another writer left under "K"
    std::function<std::string()> read;       // the typed read, as text
    std::string expected;                    // the default it must fall back to
};
void PrintTo(const Unreadable& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableValues : public Prefs, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableValues, ReadAsTheDefaultWithOneErrorNamingTheKey) {
    // Writing first also opens the store before the capture begins, so messages from opening are
    // not counted.
    GetParam().store(MyWxPrefs::Store());
    qe::LogCapture log;
    EXPECT_EQ(GetParam().read(), GetParam().expected);
    // Together the two counts say that there is one error and that it names the key.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "\"K\""), 1);
}

// The default 7 differs from the values the cases store, so getting 7 back proves the fallback.
std::string Int() {
    return std::to_string(MyWxPrefs::GetInt("K", 7));
}
std::string Long() {
    return std::to_string(MyWxPrefs::GetLong("K", -3));
}

// Reads do not convert between kinds: an int stored as "12" is refused, and so is a long stored as
// the integer 12. Long text must be a number from end to end, which rules out "12x", " 12" and the
// empty text. 5,000,000,000 exceeds the int limit of 2,147,483,647, and twenty nines exceed 64
// bits.
INSTANTIATE_TEST_SUITE_P(
    Prefs, UnreadableValues,
    ::testing::Values(
        Unreadable{"IntStoredAsText", [](PrefsStore& s) { s.SetString("K", "12"); }, Int, "7"},
        Unreadable{"IntStoredAsFloat", [](PrefsStore& s) { s.SetFloat("K", 1.5); }, Int, "7"},
        Unreadable{"IntBeyond32Bits", [](PrefsStore& s) { s.SetInt("K", 5'000'000'000); }, Int, "7"},
        Unreadable{"LongNotANumber", [](PrefsStore& s) { s.SetString("K", "12x"); }, Long, "-3"},
        Unreadable{"LongEmpty", [](PrefsStore& s) { s.SetString("K", ""); }, Long, "-3"},
        Unreadable{"LongWithSpace", [](PrefsStore& s) { s.SetString("K", " 12"); }, Long, "-3"},
        Unreadable{"LongBeyond64Bits", [](PrefsStore& s) { s.SetString("K", "99999999999999999999"); }, Long,
                   "-3"},
        Unreadable{"LongStoredAsInt", [](PrefsStore& s) { s.SetInt("K", 12); }, Long, "-3"},
        Unreadable{"FloatStoredAsText", [](PrefsStore& s) { s.SetString("K", "1.5"); },
                   [] { return qe::ToText(MyWxPrefs::GetFloat("K", 0.25f)); }, "0.25"},
        Unreadable{"StringStoredAsInt", [](PrefsStore& s) { s.SetInt("K", 3); },
                   [] { return MyWxPrefs::GetString("K", "dflt"); }, "dflt"},
        Unreadable{"BoolStoredAsText", [](PrefsStore& s) { s.SetString("K", "1"); },
                   [] { return qe::ToText(MyWxPrefs::GetBool("K", false)); }, "False"}),
    [](const auto& info) { return std::string(info.param.name); });

// A key that was never written is normal for a new player, so unlike an unreadable value it must
// not log an error.
TEST_F(Prefs, AbsentKeysReadTheDefaultSilently) {
    qe::LogCapture log;
    EXPECT_EQ(MyWxPrefs::GetInt("none", 4), 4);
    EXPECT_EQ(MyWxPrefs::GetLong("none", -9), -9);
    EXPECT_EQ(MyWxPrefs::GetString("none", "x"), "x");
    EXPECT_EQ(MyWxPrefs::GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(TempLocalData::LastReceiveDailyRankTimeMs(), 0);
    EXPECT_EQ(log.Errors(), 0);
}

// Closing the store drops the open connection, so the reads after it come from the file. Values
// set through TempLocalData live in the same store and are removed by Clear as well.
TEST_F(Prefs, ValuesSurviveReopeningAndClearRemovesThemAll) {
    MyWxPrefs::SetInt("CoinSign", 250);
    MyWxPrefs::SetFloat("f", 0.75f);
    MyWxPrefs::SetString("s", "城市");
    MyWxPrefs::SetDailyVideoOrShareTimeMs(1'766'448'000'000);
    TempLocalData::SetPopUserPrivacyCount(3);
    MyWxPrefs::CloseStore();

    EXPECT_EQ(MyWxPrefs::GetInt("CoinSign", 0), 250);
    EXPECT_EQ(MyWxPrefs::GetFloat("f", 0), 0.75f);
    EXPECT_EQ(MyWxPrefs::GetString("s", ""), "城市");
    EXPECT_EQ(MyWxPrefs::DailyVideoOrShareTimeMs(), 1'766'448'000'000);
    EXPECT_EQ(TempLocalData::PopUserPrivacyCount(), 3);

    MyWxPrefs::Clear();
    // Reopening after Clear shows that the keys are gone from the file and not just from the open
    // session.
    MyWxPrefs::CloseStore();
    for (const char* key : {"CoinSign", "f", "s", "DailyVideoOrShareTimeMs", "PopUserPrivacyCount"})
        EXPECT_EQ(PrefsFolder::Raw(key).kind, Kind::Absent) << key;
}

// With diagnostics on, the write and the read each report the empty key, which makes two errors;
// the value is stored in both modes.
TEST_F(Prefs, EmptyKeyIsReportedOnlyWithDiagnosticsOnAndStillStored) {
    for (bool debug : {false, true}) {
        DontDestroy::bLogDebug = debug;
        qe::LogCapture log;
        // Each round stores another number, so the second read cannot succeed on what the first
        // round left behind.
        MyWxPrefs::SetInt("", debug ? 2 : 1);
        EXPECT_EQ(MyWxPrefs::GetInt("", 0), debug ? 2 : 1);
        EXPECT_EQ(log.Count(qe::LogLevel::Error, "key is null or empty!"), debug ? 2 : 0);
        EXPECT_EQ(log.Errors(), debug ? 2 : 0);
    }
}

// Works on the process environment and needs no data folder of its own, so it does not use the
// fixture.
TEST(PrefsLocation, FollowsXdgDataHomeElseHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv runs, because the pointer from getenv may no longer be valid once the
    // variable changes.
    std::string xdg = savedXdg ? savedXdg : "";
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(MyWxPrefs::DefaultDataFolder(), "/data/xdg/quillon");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(MyWxPrefs::DefaultDataFolder(), std::string(std::getenv("HOME")) + "/.local/share/quillon");
    // If the variable was not set at the beginning, leaving it unset is already the right state to
    // return to.
    if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);

    MyWxPrefs::SetDataFolder("/data/elsewhere");
    EXPECT_EQ(MyWxPrefs::StoreFile(), "/data/elsewhere/prefs.sqlite");
    MyWxPrefs::SetDataFolder("");
}

}  // namespace
