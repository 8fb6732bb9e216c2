#pragma once
// The player's preference file: one SQLite database in WAL mode, keys mapped to an integer, a float or a
// text. Every Set is its own committed transaction, so a killed process keeps every value it had finished
// writing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class PrefsStore {
public:
    enum class Kind { Absent, Int, Float, String, Other };

    struct Value {
        Kind kind = Kind::Absent;
        int64_t i = 0;
        double f = 0;
        std::string s;
    };

    enum class Access { ReadWrite, ReadOnly };

    /// Opens (creating if needed, folders included) the store at `path`; on failure logs why and
    /// returns nullptr. ":memory:" gives a store that lives only as long as the object. A file that is
    /// not a sound database is refused (see Sound), never overwritten. ReadOnly opens an existing file
    /// and never writes it, not even its journal.
    static std::unique_ptr<PrefsStore> Open(const std::string& path, Access access = Access::ReadWrite);
    /// A store in memory holding a copy of everything in `source`.
    static std::unique_ptr<PrefsStore> CopyInMemory(const PrefsStore& source);
    /// Whether `path` holds a database SQLite can read whole, with the prefs table; why not in `why`.
    static bool Sound(const std::string& path, std::string& why);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    const std::string& Path() const { return path_; }

    /// Each returns false (and logs) when the write did not commit.
    bool SetInt(std::string_view key, int64_t value);
    bool SetFloat(std::string_view key, double value);
    bool SetString(std::string_view key, std::string_view value);
    /// Removes every key.
    bool Clear();
    /// Runs `body` as one transaction: its writes commit together or not at all.
    bool Atomically(const std::function<void()>& body);
    /// Writes a consistent copy of the whole store to `path` (SQLite's online backup).
    bool BackupTo(const std::string& path) const;
    bool ReadOnly() const { return readOnly_; }

    Value Get(std::string_view key) const;
    /// Writes committed through this connection since it opened.
    uint64_t WriteCount() const { return writes_; }
    /// SQLite's own consistency check: "ok" when the file is sound, else its findings.
    std::string IntegrityCheck() const;

private:
    PrefsStore(sqlite3* db, std::string path, bool readOnly);
    bool Prepare();
    void Finalize();
    bool Run(sqlite3_stmt* stmt, std::string_view key) const;

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    mutable uint64_t writes_ = 0;
    bool readOnly_ = false;
    int depth_ = 0;
};
