// The browser's keeper of the player's store. localStorage has no files to break half-written: each entry
// is whole or absent. A store whose entries cannot be read is set aside under a "broken" name and the newest
// sound backup takes its place; a page the browser gives no storage plays unsaved. Tabs share one store,
// as they share localStorage, so there is no lock.
#include "game/data/PrefsKeeper.h"

#include "engine/core/Log.h"
#include "game/shell/MyLog.h"

namespace {

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool Exists(const std::string& path) {
    std::string why;
    return PrefsStore::Sound(path, why) || why != "没有存档";
}

}  // namespace

PrefsKeeper::Lock::~Lock() = default;

std::string PrefsKeeper::StoreFile(const std::string& folder) {
    return Joined(folder, "prefs.sqlite");
}

std::string PrefsKeeper::BackupFile(const std::string& folder, int index) {
    return Joined(folder, "backups/prefs-" + std::to_string(index) + ".sqlite");
}

PrefsKeeper::Opened PrefsKeeper::Open(const std::string& folder) {
    std::string file = StoreFile(folder);
    std::string why;
    Opened out;
    if (Exists(file) && !PrefsStore::Sound(file, why)) {
        MyLog::Error(qe::Format("===>偏好存储 {0}: 不是完好的存档: {1}", file, why));
        auto broken = PrefsStore::Open(file, PrefsStore::Access::ReadOnly);
        if (broken) broken->BackupTo(file + ".broken");
        std::unique_ptr<PrefsStore> backup;
        for (int i = 1; i <= kBackups && !backup; ++i) {
            std::string candidate = BackupFile(folder, i), whyNot;
            if (PrefsStore::Sound(candidate, whyNot))
                backup = PrefsStore::Open(candidate, PrefsStore::Access::ReadOnly);
        }
        if (backup && backup->BackupTo(file)) {
            MyLog::Error(qe::Format("===>偏好存储 {0}: 已从备份 {1} 恢复", file, backup->Path()));
            out.notice = kRestored;
        } else if (auto store = PrefsStore::Open(file); store && store->Clear()) {
            MyLog::Error(qe::Format("===>偏好存储 {0}: 没有可用的备份, 新玩家开始", file));
            out.notice = kLost;
        }
    }
    out.store = PrefsStore::Open(file);
    if (!out.store) {
        MyLog::Error(qe::Format("===>偏好存储 {0} 无法写入: 本次进度只保存在内存中", file));
        out.store = PrefsStore::Open(":memory:");
        out.notice = kUnwritable;
        return out;
    }
    out.saving = true;
    Backup(*out.store, folder);
    return out;
}

bool PrefsKeeper::Backup(const PrefsStore& store, const std::string& folder) {
    // Oldest out, each one step older, the fresh copy in front.
    for (int i = kBackups - 1; i >= 1; --i) {
        std::string from = BackupFile(folder, i), why;
        if (!PrefsStore::Sound(from, why)) continue;
        auto older = PrefsStore::Open(from, PrefsStore::Access::ReadOnly);
        if (!older || !older->BackupTo(BackupFile(folder, i + 1))) return false;
    }
    return store.BackupTo(BackupFile(folder, 1));
}
