/*
 * Checks that progress survives a damaged store, a folder that cannot be written and a second game
 * on the same folder. Each test first saves some progress and closes the store, then creates the
 * trouble, and the next access to MyWxPrefs opens the store and has to deal with it. The result is
 * judged by the values read, by Saving, and by a notice that can be taken once. Cases that need
 * another user or another game run in a forked child and talk to the test through pipes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "PrefsFolder.h"
#include "engine/core/Log.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/data/PrefsKeeper.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, and the empty second iterator marks the end of the
// file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete before the next step opens it.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Files beside the store that a broken store was moved to.
std::vector<std::string> MovedAside(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // rfind from position 0 tests for the prefix. SQLite's -wal and -shm companions are left
        // out, so that one broken store counts as one file.
        if (name.rfind("prefs.sqlite.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(entry.path().string());
    }
    return out;
}

// One way to ruin the store file, and what the next start must make of it.
struct Damage {
    const char* name;
    std::function<void(const std::string& file)> apply;
    // False removes the backups as well, so nothing can be restored and the player begins again
    // with 0 coins at level 1.
    bool keepBackups;
    int coins, level;  // what the next start must read
    const char* notice;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class BrokenStore : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        // A played-in store: progress written, then a start that backs it up.
        MyWxPrefs::SetInt("CoinSign", 1234);
        MyWxPrefs::SetInt("LevelSign", 37);
        // Backups are made when a store is opened, so the progress has to be closed and opened
        // once more before a copy with 1234 coins and level 37 exists.
        MyWxPrefs::CloseStore();
        MyWxPrefs::Store();
        MyWxPrefs::CloseStore();
    }
    void TearDown() override { qe::Log::SetQuiet(false); }

    PrefsFolder folder;
};

// The first read after the damage opens the store, and the whole recovery happens inside that
// call: the bad file is renamed, a backup takes its place and a notice is left.
TEST_P(BrokenStore, IsMovedAsideAndTheNewestGoodCopyComesBackWithOneNotice) {
    const Damage& d = GetParam();
    std::string file = MyWxPrefs::StoreFile();
    d.apply(file);
    // Read before the store is opened again, because opening moves the file away. The copy is
    // compared with the moved file below.
    std::string damaged = ReadAll(file);
    if (!d.keepBackups) fs::remove_all(fs::path(folder.Path()) / "backups");

    qe::LogCapture log;
    EXPECT_EQ(MyWxPrefs::GetInt("CoinSign", 0), d.coins);
    EXPECT_EQ(MyWxPrefs::GetInt("LevelSign", 1), d.level);
    EXPECT_TRUE(MyWxPrefs::Saving());
    EXPECT_EQ(MyWxPrefs::TakeNotice(), d.notice);
    // Taking the notice clears it, so the player is not told twice.
    EXPECT_EQ(MyWxPrefs::TakeNotice(), "") << "told once";
    EXPECT_GE(log.Count(qe::LogLevel::Error, file), 2) << "what is wrong, and where it went";

    auto aside = MovedAside(folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), damaged) << "the damaged file is kept as it was";

    // The store plays on and is sound from here.
    MyWxPrefs::SetInt("CoinSign", 99);
    MyWxPrefs::CloseStore();
    // 99 instead of 1234 shows that the reopened file was accepted and that the backup was not
    // brought back a second time.
    EXPECT_EQ(MyWxPrefs::GetInt("CoinSign", 0), 99);
    EXPECT_EQ(MyWxPrefs::TakeNotice(), "");
}

const auto kGarbage = [](const std::string& file) { WriteAll(file, "these bytes are not a database."); };
// Keeps the beginning of the file, where SQLite has its header, and loses the rest, so a look at
// the first bytes is not enough to find this damage.
const auto kHalf = [](const std::string& file) { fs::resize_file(file, fs::file_size(file) / 2); };
// SQLite accepts a file of zero bytes as a new, empty database. The keeper has to treat it as
// broken, or the progress would vanish without a word.
const auto kEmpty = [](const std::string& file) { fs::resize_file(file, 0); };

INSTANTIATE_TEST_SUITE_P(
    Prefs, BrokenStore,
    ::testing::Values(Damage{"garbage", kGarbage, true, 1234, 37, PrefsKeeper::kRestored},
                      Damage{"half", kHalf, true, 1234, 37, PrefsKeeper::kRestored},
                      Damage{"empty", kEmpty, true, 1234, 37, PrefsKeeper::kRestored},
                      Damage{"garbage_without_backup", kGarbage, false, 0, 1, PrefsKeeper::kLost}),
    [](const auto& info) { return std::string(info.param.name); });

// Each start adds a copy as number 1, moves the older ones up and drops what exceeds kBackups.
// Restoring goes from the newest copy to older ones until it finds a sound one.
TEST(PrefsBackups, KeepTheNewestFewAndSkipABrokenOneWhenRestoring) {
    qe::Log::SetQuiet(true);
    PrefsFolder folder;
    // Two more starts than there are places, so the oldest copy has to be dropped along the way.
    for (int start = 1; start <= PrefsKeeper::kBackups + 2; ++start) {
        MyWxPrefs::SetInt("LevelSign", start);
        MyWxPrefs::CloseStore();
    }
    // Each start backed up what the one before it left.
    for (int i = 1; i <= PrefsKeeper::kBackups; ++i)
        EXPECT_TRUE(fs::exists(PrefsKeeper::BackupFile(folder.Path(), i))) << i;
    EXPECT_FALSE(fs::exists(PrefsKeeper::BackupFile(folder.Path(), PrefsKeeper::kBackups + 1)));

    MyWxPrefs::Store();  // backs up level kBackups + 2
    MyWxPrefs::CloseStore();
    // Number 1 holds level kBackups + 2 and is now unreadable, as is the store. Number 2 was made
    // one start earlier and holds kBackups + 1, which is the level expected back.
    WriteAll(PrefsKeeper::BackupFile(folder.Path(), 1), "torn");
    WriteAll(MyWxPrefs::StoreFile(), "torn");
    EXPECT_EQ(MyWxPrefs::GetInt("LevelSign", 0), PrefsKeeper::kBackups + 1) << "the next newest copy";
    EXPECT_EQ(MyWxPrefs::TakeNotice(), PrefsKeeper::kRestored);
    qe::Log::SetQuiet(false);
}

// Runs `body` in a child process that cannot write the folder (as nobody, when we are root) and returns
// what it printed.
std::string InChildWithoutWriteAccess(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        // Root ignores permission bits, so the child gives up its rights first. The group has to
        // change before the user, because setgid is no longer allowed once the user is not root.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string out = body();
        if (write(pipeFds[1], out.data(), out.size()) != ssize_t(out.size())) _exit(4);
        // _exit leaves without running the test program's exit handlers or flushing output buffers
        // copied from the parent.
        _exit(0);
    }
    // The parent has to close its own write end, or the read loop below would never see the end of
    // the data.
    close(pipeFds[1]);
    std::string out;
    char buffer[256];
    // Reads until the child closes the pipe and only then waits for it, so a child with much to
    // write is not stuck on a full pipe.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A failed child adds this mark to the text, so the caller's comparison fails visibly instead
    // of passing on partial output.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " [child failed]";
    return out;
}

TEST(PrefsReadOnly, AStoreThatCannotBeWrittenStillPlaysItsProgressUnsavedAndSaysSo) {
    qe::Log::SetQuiet(true);
    PrefsFolder folder;
    MyWxPrefs::SetInt("CoinSign", 1234);
    MyWxPrefs::SetInt("LevelSign", 37);
    // The child must open the store itself, since an SQLite connection may not be carried across a
    // fork, and it must do so after the permissions are changed.
    MyWxPrefs::CloseStore();
    std::string file = MyWxPrefs::StoreFile();
    std::string before = ReadAll(file);
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        chmod(entry.path().c_str(), entry.is_directory() ? 0555 : 0444);
    // mkdtemp creates the folder for its owner alone. 0555 takes away writing, so no file can be
    // added beside the store, and also lets the child's other user in to read.
    chmod(folder.Path().c_str(), 0555);

    std::string seen = InChildWithoutWriteAccess([] {
        std::string out = std::to_string(MyWxPrefs::GetInt("CoinSign", 0)) + " " +
                          std::to_string(MyWxPrefs::GetInt("LevelSign", 1)) + " " +
                          (MyWxPrefs::Saving() ? "saving" : "unsaved") + " " + MyWxPrefs::TakeNotice();
        MyWxPrefs::SetInt("CoinSign", 1434);  // the session keeps its coins
        return out + " " + std::to_string(MyWxPrefs::GetInt("CoinSign", 0));
    });
    // The child reads the saved 1234 and level 37, is told that nothing can be saved, and still
    // sees its own change to 1434 for as long as it runs.
    EXPECT_EQ(seen, std::string("1234 37 unsaved ") + PrefsKeeper::kUnwritable + " 1434");
    chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(ReadAll(file), before) << "nothing was written";
    EXPECT_TRUE(MovedAside(folder.Path()).empty());
    // Write access has to be back before the PrefsFolder destructor runs, which deletes the folder
    // and its contents.
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
        chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
    qe::Log::SetQuiet(false);
}

TEST(PrefsOneWriter, ASecondGameOnTheSameFolderPlaysUnsavedAndSaysSo) {
    qe::Log::SetQuiet(true);
    PrefsFolder folder;
    MyWxPrefs::SetInt("CoinSign", 500);
    // Closed before the fork so that the child does not inherit an open store and each process
    // opens its own.
    MyWxPrefs::CloseStore();

    // The first game: holds the folder until told to go.
    int go[2], ready[2];
    // Two pipes keep the games in step: over ready the first one says that it holds the folder,
    // and over go it is told to finish.
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);
    pid_t first = fork();
    if (first == 0) {
        // The child's first access opens the store and makes it the writer for the folder. It
        // keeps that place while it waits in the read below.
        MyWxPrefs::SetInt("CoinSign", 600);
        char c = 1;
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(3);
        MyWxPrefs::SetInt("CoinSign", 800);
        MyWxPrefs::CloseStore();
        // Leaves without running destructors, so the child's copy of the PrefsFolder does not
        // delete the folder the parent is still using.
        _exit(0);
    }
    char c = 0;
    // Waits until the first game has the store open. Without this the parent could open it first
    // and become the writer itself.
    ASSERT_EQ(read(ready[0], &c, 1), 1);

    EXPECT_EQ(MyWxPrefs::GetInt("CoinSign", 0), 600) << "the second game reads the progress";
    EXPECT_FALSE(MyWxPrefs::Saving());
    EXPECT_EQ(MyWxPrefs::TakeNotice(), PrefsKeeper::kInUse);
    // Accepted for the session only; the last read of the test shows that 700 never reached the
    // file.
    MyWxPrefs::SetInt("CoinSign", 700);

    ASSERT_EQ(write(go[1], &c, 1), 1);
    int status = 0;
    // The first game has closed its store by the time it exits, so the folder is free when the
    // parent opens it again.
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Ends the unsaved session, so the next read opens the file afresh and finds the 800 written
    // by the first game.
    MyWxPrefs::CloseStore();
    EXPECT_EQ(MyWxPrefs::GetInt("CoinSign", 0), 800) << "only the first game's writes reached the file";
    EXPECT_TRUE(MyWxPrefs::Saving()) << "the folder is free again";
    for (int fd : {go[0], go[1], ready[0], ready[1]}) close(fd);
    qe::Log::SetQuiet(false);
}

}  // namespace
