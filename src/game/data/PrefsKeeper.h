#pragma once
// Opens the player's store in a data folder so that no bad file loses the progress: a store SQLite
// cannot read whole is moved aside (never deleted) and the newest sound backup takes its place; a store
// that cannot be written, or that another running game holds, is read into memory and played unsaved.
// Whatever happened is told once in `notice`.
#include <memory>
#include <string>

#include "game/data/PrefsStore.h"

class PrefsKeeper {
public:
    static constexpr int kBackups = 3;
    static constexpr const char* kRestored = "存档已损坏，已从备份恢复进度";
    static constexpr const char* kLost = "存档已损坏且没有可用的备份，进度从头开始";
    static constexpr const char* kUnwritable = "存档无法写入，本次进度不会保存";
    static constexpr const char* kInUse = "另一个游戏正在使用这个存档，本次进度不会保存";

    /// Holds the folder's lock file for one writer; released when destroyed.
    class Lock {
    public:
        explicit Lock(int fd) : fd_(fd) {}
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int fd_;
    };

    struct Opened {
        std::unique_ptr<PrefsStore> store;
        std::unique_ptr<Lock> lock;
        /// What the player is told once; empty when all is well.
        std::string notice;
        /// False when the progress lives only in memory this session.
        bool saving = false;
    };

    static Opened Open(const std::string& folder);
    /// Adds a copy of `store` as the newest of the folder's rolling backups; the oldest goes.
    static bool Backup(const PrefsStore& store, const std::string& folder);
    /// The backup files of `folder`, newest first.
    static std::string BackupFile(const std::string& folder, int index);
    static std::string StoreFile(const std::string& folder);
};
