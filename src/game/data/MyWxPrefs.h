#pragma once
// Typed access to the player's preference store. Longs are stored as their decimal text.
// A value stored as another type, or a long that is not a number, reads as the default and logs which key.
#include <cstdint>
#include <functional>
#include <string>

class PrefsStore;

class MyWxPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue);
    /// Stored as the integer 1 or 0; any stored integer but 0 reads as true.
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetLong(const std::string& key, int64_t value);
    static int64_t GetLong(const std::string& key, int64_t defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue);
    /// Removes every stored value.
    static void Clear();

    static int WatchAdSuccessCount();
    static void SetWatchAdSuccessCount(int value);
    static int64_t DailyVideoOrShareTimeMs();
    static void SetDailyVideoOrShareTimeMs(int64_t value);
    static int DailyVideoOrShareCount();
    static void SetDailyVideoOrShareCount(int value);

    /// Where the store file lives: $XDG_DATA_HOME/quillon, else ~/.local/share/quillon.
    static std::string DefaultDataFolder();
    /// Moves the store to `folder` (the host's command line and the tests do); it opens on next use.
    static void SetDataFolder(const std::string& folder);
    static std::string DataFolder();
    /// The store file inside the data folder.
    static std::string StoreFile();
    /// Closes the store file; the next access opens it again.
    static void CloseStore();
    /// The open store (opened on first use); an in-memory one when the file cannot be opened.
    static PrefsStore& Store();
    /// False when this session's progress is not being saved (unwritable store, another game on it).
    static bool Saving();
    /// What the player should be told about the store, once: empty after the first call.
    static std::string TakeNotice();
    /// Adds the store as the newest rolling backup of the data folder (when it is being saved).
    static void Backup();
    /// Runs `body` so that all its writes reach the store together or none does.
    static void Atomically(const std::function<void()>& body);

private:
    static bool CheckKey(const std::string& key);
};
