/*
 * Keeps key/value pairs in one SQLite table and reads each value back with the type it was stored
 * as. Open, or CopyInMemory for a session that is not saved, yields a connection with three
 * prepared statements, which Get, the Set methods and Clear then reuse. Writes pass through Run,
 * which refuses them on a read-only store and counts those that succeed; Atomically groups them in
 * one transaction. Sound judges a file through a connection of its own, so a caller can check it
 * before opening a store on it.
 */
#include "game/data/PrefsStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "game/shell/MyLog.h"

namespace {

// No declared type on value: SQLite then keeps each value's own storage class, which the typed reads check.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// The message comes from the handle's latest error, so this must run before the handle is closed
// or used for another call. A null db means SQLite could not even allocate the handle.
void LogFailure(std::string_view path, std::string_view what, sqlite3* db) {
    MyLog::Error(
        qe::Format("===>偏好存储 {0}: {1}失败: {2}", path, what, db ? sqlite3_errmsg(db) : "out of memory"));
}

bool Exec(sqlite3* db, const char* sql, std::string_view path) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    MyLog::Error(qe::Format("===>偏好存储 {0}: {1} 失败: {2}", path, sql, message ? message : "?"));
    sqlite3_free(message);
    return false;
}

// A file system without shared memory refuses WAL; the rollback journal SQLite keeps then is just as atomic.
bool EnableWal(sqlite3* db, std::string_view path) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) != SQLITE_OK) {
        LogFailure(path, "PRAGMA journal_mode=WAL ", db);
        return false;
    }
    int rc = sqlite3_step(stmt);
    std::string mode = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) {
        LogFailure(path, "PRAGMA journal_mode=WAL ", db);
        return false;
    }
    if (mode != "wal") MyLog::Error(qe::Format("===>偏好存储 {0}: 无法使用 WAL, 改用 {1} 日志", path, mode));
    return true;
}

// Returns a shared statement to its unused state when the calling method ends, on success and
// failure alike. Without the reset, a Get that found a row would keep its read transaction open;
// without clearing, the statement would keep pointers to key and value text that the caller may
// free.
class Reset {
public:
    explicit Reset(sqlite3_stmt* s) : s_(s) {}
    ~Reset() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

private:
    sqlite3_stmt* s_;
};

// A file URI, so that mode and immutable can be asked for whatever characters the path holds.
std::string FileUri(const std::string& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char c : path) {
        // These three characters have a meaning in a URI: a bare '?' would start the query and '#'
        // would cut the path short. '?' is 0x3F, so "a?b" with "mode=ro" becomes
        // "file:a%3Fb?mode=ro".
        if (c == '%' || c == '?' || c == '#') {
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[c & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Gives the first column of the first row, or SQLite's error message in its place. The two are not
// told apart here, so a caller must test for the exact form it expects, as Sound does.
std::string QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    std::string out;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_text(stmt, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else if (rc != SQLITE_ROW)
        out = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return out;
}

// A WAL file in a folder we may not write cannot get its shared-memory index; as immutable it still
// reads, which is all a read-only store needs.
sqlite3* OpenReadOnly(const std::string& path) {
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(FileUri(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            sqlite3_stmt* stmt = nullptr;
            // sqlite3_open_v2 does not read the file yet, so this query forces the first real
            // access and shows whether the mode works. SQLITE_DONE, an empty schema, counts as
            // readable too.
            int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema LIMIT 1", -1, &stmt, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
            sqlite3_finalize(stmt);
            if (rc == SQLITE_ROW || rc == SQLITE_DONE) return db;
        }
        sqlite3_close(db);
    }
    MyLog::Error(qe::Format("===>偏好存储 {0}: 无法只读打开", path));
    return nullptr;
}

bool CopyDatabase(sqlite3* from, sqlite3* to, std::string_view fromPath) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        LogFailure(fromPath, "复制", to);
        return false;
    }
    // -1 copies all remaining pages in a single step. finish must follow on failure as well: it
    // frees the backup and leaves the error on the destination, which is why the log reads from
    // `to`.
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE) return true;
    LogFailure(fromPath, "复制", to);
    return false;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, Access access) {
    bool memory = path == ":memory:";
    if (access == Access::ReadOnly) {
        sqlite3* db = OpenReadOnly(path);
        if (!db) return nullptr;
        // Prepare compiles statements that name the prefs table, so a readable database without
        // that table is refused here.
        std::unique_ptr<PrefsStore> store(new PrefsStore(db, path, true));
        if (!store->Prepare()) return nullptr;
        return store;
    }
    if (!memory) {
        std::error_code ec;
        auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        if (ec) {
            MyLog::Error(
                qe::Format("===>偏好存储 {0}: 无法创建目录 {1}: {2}", path, folder.string(), ec.message()));
            return nullptr;
        }
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        LogFailure(path, "打开", db);
        // A failed open can still hand back a handle; it has to be closed, but only after its
        // message is logged.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    // The store owns db from here on, so the early returns below close it through the destructor.
    std::unique_ptr<PrefsStore> store(new PrefsStore(db, path, false));
    // SQLite quietly opens a write-protected file for reading only; writes would then fail one by one.
    if (sqlite3_db_readonly(db, "main") == 1) {
        MyLog::Error(qe::Format("===>偏好存储 {0}: 文件只读", path));
        return nullptr;
    }
    // WAL with NORMAL sync: a commit is atomic and survives a killed process; only a power cut may
    // lose the last commits, never consistency.
    if (!memory && !EnableWal(db, path)) return nullptr;
    // The schema must exist before Prepare, whose statements name the table.
    if (!Exec(db, "PRAGMA synchronous=NORMAL", path) || !Exec(db, kSchema, path) || !store->Prepare())
        return nullptr;
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::CopyInMemory(const PrefsStore& source) {
    auto copy = Open(":memory:");
    if (!copy) return nullptr;
    // The copy replaces the whole database, schema included, so the statements made by Open are
    // dropped first and prepared again afterwards. The CREATE in between changes nothing when the
    // source already had the table.
    copy->Finalize();
    if (!CopyDatabase(source.db_, copy->db_, source.path_) || !Exec(copy->db_, kSchema, ":memory:") ||
        !copy->Prepare())
        return nullptr;
    return copy;
}

// Goes from cheap to thorough: file size, a read-only open, SQLite's quick_check, then a count of
// the prefs table. `why` is written only on failure, which PrefsKeeper::Backup relies on.
bool PrefsStore::Sound(const std::string& path, std::string& why) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "无法读取: " + ec.message();
        return false;
    }
    // SQLite would take an empty file for a new database: a new player, silently.
    if (size == 0) {
        why = "空文件";
        return false;
    }
    sqlite3* db = OpenReadOnly(path);
    if (!db) {
        why = "无法打开";
        return false;
    }
    std::string check = QueryText(db, "PRAGMA quick_check");
    if (check == "ok") {
        std::string count = QueryText(db, "SELECT count(*) FROM prefs");
        // A real count such as "42" is digits only; an error text such as "no such table: prefs"
        // fails at its first letter.
        if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos)
            check = "没有 prefs 表: " + count;
    }
    sqlite3_close(db);
    if (check == "ok") return true;
    why = check;
    return false;
}

PrefsStore::PrefsStore(sqlite3* db, std::string path, bool readOnly)
    : db_(db), path_(std::move(path)), readOnly_(readOnly) {}

// Statements go first: sqlite3_close refuses to close a connection that still has any, and the
// handle would leak.
PrefsStore::~PrefsStore() {
    Finalize();
    sqlite3_close(db_);
}

// Setting the pointers to null makes a second call harmless, as happens when CopyInMemory fails
// after finalizing and the destructor runs.
void PrefsStore::Finalize() {
    for (sqlite3_stmt** stmt : {&get_, &set_, &clear_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

// Stops at the first statement that fails and leaves the later ones null, which Finalize accepts.
// INSERT OR REPLACE swaps the whole row, so writing a key with another type changes its stored
// type too.
bool PrefsStore::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK)
            return true;
        LogFailure(path_, sql, db_);
        return false;
    };
    return prepare("SELECT value FROM prefs WHERE key = ?1", &get_) &&
           prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &set_) &&
           prepare("DELETE FROM prefs", &clear_);
}

// Outside a transaction SQLITE_DONE means the write has committed; inside Atomically it has only
// been carried out, and the commit follows after the body. A read-only store refuses without
// logging. The key serves only the log message.
bool PrefsStore::Run(sqlite3_stmt* stmt, std::string_view key) const {
    if (readOnly_) return false;
    if (sqlite3_step(stmt) == SQLITE_DONE) {
        ++writes_;
        return true;
    }
    LogFailure(path_, qe::Format("写入 \"{0}\" ", key), db_);
    return false;
}

// The text is bound with its length because a string_view need not end in a zero byte.
// SQLITE_STATIC makes no copy, which is enough because Run finishes the step before the caller's
// key can go away.
bool PrefsStore::SetInt(std::string_view key, int64_t value) {
    Reset reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(set_, 2, value);
    return Run(set_, key);
}

bool PrefsStore::SetFloat(std::string_view key, double value) {
    Reset reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_double(set_, 2, value);
    return Run(set_, key);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    Reset reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(set_, 2, value.data(), int(value.size()), SQLITE_STATIC);
    return Run(set_, key);
}

bool PrefsStore::Clear() {
    Reset reset(clear_);
    // "*" takes the key's place in the log. The whole deletion counts as one write, however many
    // rows go.
    return Run(clear_, "*");
}

// SQLite does not nest BEGIN, so an inner call just runs its body within the outer transaction.
// Its true result therefore says nothing yet about the commit, which the outermost call makes. On
// a read-only store the body runs, its writes are refused and the result is false.
bool PrefsStore::Atomically(const std::function<void()>& body) {
    if (readOnly_ || depth_ > 0) {
        body();
        return !readOnly_;
    }
    // IMMEDIATE takes the write lock before the body runs, so waiting for another writer, up to
    // the two-second busy timeout, happens here and not at the first write.
    if (!Exec(db_, "BEGIN IMMEDIATE", path_)) {
        body();
        return false;
    }
    ++depth_;
    body();
    --depth_;
    if (Exec(db_, "COMMIT", path_)) return true;
    // A failed COMMIT can leave the transaction open, and later writes would then join it.
    Exec(db_, "ROLLBACK", path_);
    return false;
}

// Whatever database `path` held before is replaced as a whole. The destination is closed on both
// outcomes, after its error has been logged.
bool PrefsStore::BackupTo(const std::string& path) const {
    sqlite3* dest = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                  SQLITE_OK &&
              // The copy is checked before it is used, so it need not wait for the disk.
              Exec(dest, "PRAGMA synchronous=OFF", path) && CopyDatabase(db_, dest, path_);
    if (!ok) LogFailure(path, "备份", dest);
    sqlite3_close(dest);
    return ok;
}

// The key is the primary key, so there is one row at most. Kind::Absent covers both a missing key
// and a failed read, though only the failure is logged. A stored 7 comes back as Kind::Int with i
// = 7, while a blob or NULL gives Kind::Other.
PrefsStore::Value PrefsStore::Get(std::string_view key) const {
    Reset reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    Value v;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return v;
    if (rc != SQLITE_ROW) {
        LogFailure(path_, qe::Format("读取 \"{0}\" ", key), db_);
        return v;
    }
    switch (sqlite3_column_type(get_, 0)) {
        case SQLITE_INTEGER:
            v.kind = Kind::Int;
            v.i = sqlite3_column_int64(get_, 0);
            break;
        case SQLITE_FLOAT:
            v.kind = Kind::Float;
            v.f = sqlite3_column_double(get_, 0);
            break;
        case SQLITE_TEXT: {
            v.kind = Kind::String;
            // Text is fetched before its length: column_text may convert the value, and
            // column_bytes then measures the result.
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
            v.s.assign(text, size_t(sqlite3_column_bytes(get_, 0)));
            break;
        }
        default:
            v.kind = Kind::Other;
            break;
    }
    return v;
}

// A damaged file yields one row per finding, joined here by newlines. An error that ends the
// stepping early is added as the last line, so a partial report is not taken for a complete one.
std::string PrefsStore::IntegrityCheck() const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);
    std::string report;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!report.empty()) report += "\n";
        report += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    if (rc != SQLITE_DONE) report += std::string(report.empty() ? "" : "\n") + sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return report;
}
