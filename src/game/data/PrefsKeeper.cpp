/*
 * Opens the store in a data folder and decides whether this session's progress is saved. Open
 * takes the folder's lock, checks the file, replaces a damaged one with the newest good backup and
 * then opens it for writing; the paths that cannot save end in Unsaved, which plays from memory. A
 * successful open finishes with a Backup, so the rolling copies also advance at each saved start.
 * The lock is tried first because the later steps may rename or rewrite files that another game
 * has open.
 */
#include "game/data/PrefsKeeper.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "game/shell/MyLog.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFileName = "prefs.sqlite";
constexpr const char* kLockFileName = "prefs.lock";
// SQLite's companions of a WAL store travel with it when it is moved aside.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Busy means another open descriptor holds the lock. Unavailable means the lock file could not be
// opened or locked for some other reason; Open then carries on, and whether the store itself opens
// for writing decides if progress is saved.
enum class LockState { Held, Busy, Unavailable };

LockState TakeLock(const std::string& folder, std::unique_ptr<PrefsKeeper::Lock>& out) {
    std::string path = (fs::path(folder) / kLockFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return LockState::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, so it is kept first.
        int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? LockState::Busy : LockState::Unavailable;
    }
    out = std::make_unique<PrefsKeeper::Lock>(fd);
    return LockState::Held;
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the store and its companions to "<file>.broken-<stamp>"; false when the folder refuses.
bool MoveAside(const std::string& file, std::string& movedTo) {
    std::string base = file + ".broken-" + Stamp();
    movedTo = base;
    std::error_code ec;
    // A rename would silently replace an existing file, so a second move within the same second
    // gets the suffix -2, then -3.
    for (int n = 2; fs::exists(movedTo, ec); ++n) movedTo = base + "-" + std::to_string(n);
    fs::rename(file, movedTo, ec);
    if (ec) {
        MyLog::Error(qe::Format("===>偏好存储 {0}: 无法移到 {1}: {2}", file, movedTo, ec.message()));
        return false;
    }
    // A -wal left under the old name would sit beside the database restored there, and SQLite
    // could take it for that database's own log.
    for (const char* suffix : kCompanions) {
        std::error_code ignored;
        if (fs::exists(file + suffix, ignored)) fs::rename(file + suffix, movedTo + suffix, ignored);
    }
    return true;
}

// The newest backup SQLite reads whole, opened for reading; null when none is.
std::unique_ptr<PrefsStore> NewestSoundBackup(const std::string& folder) {
    // Index 0 is left out: it is the copy Backup writes and checks before giving it a number.
    for (int i = 1; i <= PrefsKeeper::kBackups; ++i) {
        std::string file = PrefsKeeper::BackupFile(folder, i);
        std::error_code ec;
        if (!fs::exists(file, ec)) continue;
        std::string why;
        if (!PrefsStore::Sound(file, why)) {
            MyLog::Error(qe::Format("===>偏好存储 {0}: 备份不可用: {1}", file, why));
            continue;
        }
        if (auto store = PrefsStore::Open(file, PrefsStore::Access::ReadOnly)) return store;
    }
    return nullptr;
}

// The progress of `source` (if any) for this session only.
PrefsKeeper::Opened Unsaved(std::unique_ptr<PrefsStore> source, std::string notice) {
    // A null source, or one that cannot be copied, gives an empty store instead. The source closes
    // on return, and out.lock stays null.
    PrefsKeeper::Opened out;
    out.store = source ? PrefsStore::CopyInMemory(*source) : nullptr;
    if (!out.store) out.store = PrefsStore::Open(":memory:");
    out.notice = std::move(notice);
    out.saving = false;
    return out;
}

}  // namespace

// Closing the descriptor drops the flock; the lock file itself stays in the folder for the next
// game.
PrefsKeeper::Lock::~Lock() {
    ::close(fd_);
}

std::string PrefsKeeper::StoreFile(const std::string& folder) {
    return (fs::path(folder) / kStoreFileName).string();
}

std::string PrefsKeeper::BackupFile(const std::string& folder, int index) {
    return (fs::path(folder) / "backups" / ("prefs-" + std::to_string(index) + ".sqlite")).string();
}

PrefsKeeper::Opened PrefsKeeper::Open(const std::string& folder) {
    std::string file = StoreFile(folder);
    std::error_code ec;
    fs::create_directories(folder, ec);

    Opened out;
    LockState lock = TakeLock(folder, out.lock);
    bool exists = fs::exists(file, ec);
    std::string why;
    bool sound = exists && PrefsStore::Sound(file, why);

    if (lock == LockState::Busy) {
        MyLog::Error(qe::Format("===>偏好存储 {0}: 另一个游戏正在使用, 本次只读", file));
        return Unsaved(sound ? PrefsStore::Open(file, PrefsStore::Access::ReadOnly) : nullptr, kInUse);
    }

    std::string notice;
    if (exists && !sound) {
        MyLog::Error(qe::Format("===>偏好存储 {0}: 不是完好的数据库: {1}", file, why));
        std::string movedTo;
        // Fetched before the move, so that its progress can still be played from memory when the
        // folder refuses the rename.
        auto backup = NewestSoundBackup(folder);
        if (!MoveAside(file, movedTo)) return Unsaved(std::move(backup), kUnwritable);
        MyLog::Error(qe::Format("===>偏好存储 {0}: 已移到 {1}", file, movedTo));
        if (backup && backup->BackupTo(file)) {
            MyLog::Error(qe::Format("===>偏好存储 {0}: 已从备份 {1} 恢复", file, backup->Path()));
            notice = kRestored;
        } else {
            // A failed BackupTo may leave a partial file; with it gone, the open below creates a
            // new database.
            fs::remove(file, ec);
            MyLog::Error(qe::Format("===>偏好存储 {0}: 没有可用的备份, 新玩家开始", file));
            notice = kLost;
        }
    }

    out.store = PrefsStore::Open(file);
    if (!out.store) {
        // Unwritable file or folder: the progress it holds still plays, unsaved.
        MyLog::Error(qe::Format("===>偏好存储 {0} 无法写入: 本次进度只保存在内存中", file));
        bool readable = fs::exists(file, ec) && PrefsStore::Sound(file, why);
        return Unsaved(readable ? PrefsStore::Open(file, PrefsStore::Access::ReadOnly) : nullptr,
                       kUnwritable);
    }
    out.saving = true;
    out.notice = std::move(notice);
    Backup(*out.store, folder);
    return out;
}

// The copy is written to index 0 and checked there before a numbered backup moves, so a failed
// attempt leaves the existing ones as they were.
bool PrefsKeeper::Backup(const PrefsStore& store, const std::string& folder) {
    std::string fresh = BackupFile(folder, 0);
    std::error_code ec;
    fs::create_directories(fs::path(fresh).parent_path(), ec);
    fs::remove(fresh, ec);
    std::string why;
    if (!store.BackupTo(fresh) || !PrefsStore::Sound(fresh, why)) {
        // why is empty when BackupTo itself failed, which has already logged its reason.
        if (!why.empty()) MyLog::Error(qe::Format("===>偏好存储 {0}: 备份不完好: {1}", fresh, why));
        fs::remove(fresh, ec);
        return false;
    }
    // Oldest out, each one step older, the fresh copy in front: every rename is atomic, so a kill
    // in between leaves only sound copies.
    for (int i = kBackups - 1; i >= 1; --i) {
        // With three backups, 2 becomes 3 and replaces the oldest, then 1 becomes 2, and last the
        // fresh 0 becomes 1. Counting upwards would overwrite 2 with 1 before 2 had moved.
        std::string from = BackupFile(folder, i);
        if (fs::exists(from, ec)) fs::rename(from, BackupFile(folder, i + 1), ec);
    }
    fs::rename(fresh, BackupFile(folder, 1), ec);
    bool ok = !ec;
    // Only readers have touched the copies: any journal beside them is empty.
    for (int i = 0; i <= kBackups; ++i)
        for (const char* suffix : kCompanions) fs::remove(BackupFile(folder, i) + suffix, ec);
    return ok;
}
