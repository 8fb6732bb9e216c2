#pragma once
// A fresh data folder for one test: the preference store lives there and is removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/data/MyWxPrefs.h"
#include "game/data/PrefsStore.h"

class PrefsFolder {
public:
    PrefsFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-prefs-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        MyWxPrefs::SetDataFolder(path_);
    }
    ~PrefsFolder() {
        MyWxPrefs::CloseStore();
        MyWxPrefs::SetDataFolder("");
        std::filesystem::remove_all(path_);
    }
    PrefsFolder(const PrefsFolder&) = delete;
    PrefsFolder& operator=(const PrefsFolder&) = delete;

    const std::string& Path() const { return path_; }
    /// The raw stored value, as another reader of the file would see it.
    static PrefsStore::Value Raw(const std::string& key) { return MyWxPrefs::Store().Get(key); }
    static std::string RawText(const std::string& key) { return Raw(key).s; }

private:
    std::string path_;
};
