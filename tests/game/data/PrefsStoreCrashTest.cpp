/*
 * Kills a process in the middle of writing to a PrefsStore and checks what the next open finds. A
 * round forks a writer that resumes after the last acknowledged step and reports finished steps
 * through a pipe; the parent kills it after a random delay, drains the pipe and then reopens the
 * store. That order matters, because the checks need the final acknowledgement. The same store
 * file carries over from round to round, so damage from an earlier kill would show later too.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PrefsFolder.h"
#include "engine/core/Log.h"
#include "game/data/PrefsStore.h"

namespace {

constexpr int kKeys = 40;
constexpr int kRounds = 24;
constexpr int kMaxRounds = 400;  // slow machines need more rounds to wrap every key

// From one page to many, so kills land inside big commits too; checkable piece by piece.
std::string Payload(int64_t i) {
    std::string s = std::to_string(i) + ":";
    // Lengths run from 20000 to 59999 characters: step 0 gives 20000, step 6 gives 20000 + 47514 %
    // 40000 = 27514.
    const size_t length = 20000 + size_t(i * 7919 % 40000);
    while (s.size() < length) s += char('a' + (i + int64_t(s.size())) % 26);
    return s;
}

// The writer: sets three values per step, then tells the parent that step has committed.
[[noreturn]] void Writer(const std::string& path, int64_t start, int ack) {
    auto store = PrefsStore::Open(path);
    if (!store) _exit(2);
    for (int64_t i = start;; ++i) {
        std::string k = std::to_string(i % kKeys);
        // ExpectIntact relies on this order: a kill can leave the int newer than the string, or
        // both newer than the float, but not the reverse.
        if (!store->SetInt("n" + k, i) || !store->SetString("s" + k, Payload(i)) ||
            !store->SetFloat("f" + k, double(i) / 4))
            _exit(3);
        if (write(ack, &i, sizeof i) != sizeof i) _exit(4);
    }
}

// Every step up to `last` committed; step last + 1 may have committed in part.
void ExpectIntact(const std::string& path, int64_t last) {
    auto store = PrefsStore::Open(path);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->IntegrityCheck(), "ok");
    for (int k = 0; k < kKeys; ++k) {
        // With last 45, key 3 gives 45 - 2 = 43 and key 7 gives 45 - 38 = 7. With last 2, key 5
        // gives -35, which means no committed step yet.
        int64_t acked = last - ((last - k) % kKeys + kKeys) % kKeys;  // newest committed step for this key
        int64_t inflight = (last + 1) % kKeys == k ? last + 1 : -1;
        auto allowed = [&](int64_t v) { return v >= 0 && (v == acked || v == inflight); };
        std::string key = std::to_string(k);
        auto n = store->Get("n" + key);
        auto s = store->Get("s" + key);
        auto f = store->Get("f" + key);
        if (acked < 0 && n.kind == PrefsStore::Kind::Absent && s.kind == n.kind && f.kind == n.kind) continue;
        ASSERT_EQ(n.kind, PrefsStore::Kind::Int) << "n" << key;
        EXPECT_TRUE(allowed(n.i)) << "n" << key << " = " << n.i;
        if (acked < 0 && s.kind == PrefsStore::Kind::Absent) continue;
        ASSERT_EQ(s.kind, PrefsStore::Kind::String) << "s" << key;
        int64_t sv = std::stoll(s.s);
        EXPECT_TRUE(allowed(sv)) << "s" << key << " = " << sv;
        // The number before the colon names the step, so the whole text can be rebuilt and
        // compared; a cut or mixed value differs.
        EXPECT_EQ(s.s, Payload(sv)) << "s" << key << " is torn";
        if (acked < 0 && f.kind == PrefsStore::Kind::Absent) continue;
        ASSERT_EQ(f.kind, PrefsStore::Kind::Float) << "f" << key;
        EXPECT_TRUE(allowed(int64_t(f.f * 4))) << "f" << key << " = " << f.f;
    }
}

TEST(PrefsStoreCrash, KilledWritersNeverLeaveATornOrLostValue) {
    qe::Log::SetQuiet(true);
    PrefsFolder folder;
    std::string path = folder.Path() + "/prefs.sqlite";
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> delayUs(200, 25'000);
    int64_t last = -1;
    for (int round = 0; (round < kRounds || last <= kKeys) && round < kMaxRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Writer(path, last + 1, fds[1]);
        }
        // Without this the parent would hold a write end itself, and the drain loop below would
        // block instead of seeing end of file.
        close(fds[1]);
        // Each round commits at least one step, however loaded the machine is.
        int64_t i;
        ASSERT_EQ(read(fds[0], &i, sizeof i), ssize_t(sizeof i));
        last = i;
        usleep(useconds_t(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);
        while (read(fds[0], &i, sizeof i) == sizeof i) last = i;
        close(fds[0]);
        SCOPED_TRACE("round " + std::to_string(round) + ", last committed step " + std::to_string(last));
        ExpectIntact(path, last);
        // An ASSERT inside ExpectIntact returns only from that function, so the loop has to stop
        // itself here.
        if (HasFatalFailure()) break;
    }
    EXPECT_GT(last, kKeys) << "the writers got far enough to overwrite every key";
    qe::Log::SetQuiet(false);
}

}  // namespace
