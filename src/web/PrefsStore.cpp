// The browser's preference store: the page's localStorage. Each Set writes its entry synchronously, so
// every committed change survives a reload or a closed tab. A store's entries carry its path as a prefix;
// values keep their kind as a leading tag ("i:", "f:", "s:").
#include "game/data/PrefsStore.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/shell/MyLog.h"

// localStorage, in src/web/page/quillon_library.js: each returns 0 when the browser refuses (no storage,
// quota full, private mode); the strings it returns are malloc'ed, null when there is nothing.
extern "C" {
int quillon_storage_available();
int quillon_storage_set(const char* key, const char* value);
char* quillon_storage_get(const char* key);
int quillon_storage_clear(const char* prefix);
char* quillon_storage_entries(const char* prefix);
char* quillon_storage_untagged(const char* prefix);
}

using Entries = std::map<std::string, std::string, std::less<>>;

// The header only names this type; in the browser it is the store's connection.
struct sqlite3 {
    bool persistent = true;
    // Goes before each key in localStorage, so that stores with different paths can share the
    // page's one flat table.
    std::string prefix;
    Entries memory;  // ":memory:" stores only
    // Inside Atomically: the writes held back until the body has run (nullopt: none), and a Clear first.
    std::optional<Entries> pending;
    // Set when the body called Clear: keys missing from pending then read as absent instead of
    // falling through to the old contents.
    bool pendingClear = false;
};

namespace {

// Takes ownership of a malloc'ed string from the page: copies it, then frees it. Null becomes an
// empty string, so a caller that must tell "nothing" from "empty" tests the pointer first, as Raw
// does.
std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// The closing "|" keeps one path from matching another that starts with it: "quillon|a|" is no
// prefix of "quillon|ab|...".
std::string PrefixOf(const std::string& path) {
    return "quillon|" + path + "|";
}

// Reads a whole store from one JSON object. Its keys have to come without the prefix, because
// Replace hands them back to WriteNow, which adds it again.
Entries StoredEntries(const std::string& prefix) {
    Entries out;
    // The final false turns off exceptions: null or malformed text gives a discarded value, which
    // is no object, so the result is an empty map.
    auto json = nlohmann::json::parse(Take(quillon_storage_entries(prefix.c_str())), nullptr, false);
    if (!json.is_object()) return out;
    for (auto& [k, v] : json.items())
        if (v.is_string()) out[k] = v.get<std::string>();
    return out;
}

void LogFailure(std::string_view path, std::string_view what) {
    MyLog::Error(qe::Format("===>偏好存储 {0}: {1}失败: 浏览器拒绝了本地存储", path, what));
}

// The kind takes exactly two characters, so 42 is stored as "i:42" and Get finds the text from
// index 2 on.
std::string Encode(char tag, std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += tag;
    out += ':';
    out += text;
    return out;
}

// Looks at the tag alone. "s:" is a valid empty string, and "i:abc" passes here but comes out of
// Get as Kind::Other.
bool Tagged(std::string_view raw) {
    return raw.size() >= 2 && raw[1] == ':' && (raw[0] == 'i' || raw[0] == 'f' || raw[0] == 's');
}

// Looks in the held-back writes first, so a body inside Atomically reads what it has just set.
// After a Clear and a Set of "a" in that body, "a" has its new value and "b" is absent, whatever
// the store still holds.
std::optional<std::string> Raw(const sqlite3& db, std::string_view key) {
    if (db.pending) {
        auto it = db.pending->find(key);
        if (it != db.pending->end()) return it->second;
        if (db.pendingClear) return std::nullopt;
    }
    if (!db.persistent) {
        auto it = db.memory.find(key);
        if (it == db.memory.end()) return std::nullopt;
        return it->second;
    }
    std::string full = db.prefix + std::string(key);
    char* text = quillon_storage_get(full.c_str());
    if (!text) return std::nullopt;
    return Take(text);
}

bool WriteNow(sqlite3& db, const std::string& key, const std::string& value) {
    if (!db.persistent) {
        db.memory[key] = value;
        return true;
    }
    return quillon_storage_set((db.prefix + key).c_str(), value.c_str());
}

bool ClearNow(sqlite3& db) {
    if (!db.persistent) {
        db.memory.clear();
        return true;
    }
    return quillon_storage_clear(db.prefix.c_str());
}

// Held-back writes are not included: a copy or backup made inside Atomically shows the store as it
// was before the body.
Entries AllEntries(const sqlite3& db) {
    return db.persistent ? StoredEntries(db.prefix) : db.memory;
}

// Writes `entries` over whatever the store holds now; on a refusal puts the old contents back.
bool Replace(sqlite3& db, const Entries& entries, bool clearFirst) {
    // Taken before the first change, since the clear below would destroy what a rollback needs.
    Entries before = AllEntries(db);
    bool ok = !clearFirst || ClearNow(db);
    for (auto it = entries.begin(); ok && it != entries.end(); ++it) ok = WriteNow(db, it->first, it->second);
    if (ok) return true;
    // Clearing first removes keys that were new. With {a} stored and b, c to write, a refusal at c
    // drops b and writes a back.
    ClearNow(db);
    for (const auto& [k, v] : before) WriteNow(db, k, v);
    return false;
}

}  // namespace

// A ":memory:" store skips the storage check, so for that path the result is not null;
// CopyInMemory relies on this. The new object takes over db and deletes it in its destructor.
std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, Access access) {
    auto* db = new sqlite3;
    db->persistent = path != ":memory:";
    db->prefix = PrefixOf(path);
    if (db->persistent && !quillon_storage_available()) {
        LogFailure(path, "打开");
        delete db;
        return nullptr;
    }
    return std::unique_ptr<PrefsStore>(new PrefsStore(db, path, access == Access::ReadOnly));
}

std::unique_ptr<PrefsStore> PrefsStore::CopyInMemory(const PrefsStore& source) {
    auto copy = Open(":memory:");
    copy->db_->memory = AllEntries(*source.db_);
    return copy;
}

// Reads the storage directly, without opening a store. No entries at all counts as unsound, and
// `why` is set on failure, naming the first untagged key in key order.
bool PrefsStore::Sound(const std::string& path, std::string& why) {
    Entries entries = StoredEntries(PrefixOf(path));
    if (entries.empty()) {
        why = "没有存档";
        return false;
    }
    for (const auto& [k, v] : entries) {
        if (!Tagged(v)) {
            why = "无法读取的值: " + k;
            return false;
        }
    }
    return true;
}

PrefsStore::PrefsStore(sqlite3* db, std::string path, bool readOnly)
    : db_(db), path_(std::move(path)), readOnly_(readOnly) {}

PrefsStore::~PrefsStore() {
    delete db_;
}

namespace {

// The one path for the three setters. Inside Atomically it holds the value back and reports
// success; a refusal by the browser then shows up in Atomically's result. A later value for the
// same key replaces the earlier one.
bool Put(sqlite3& db, bool readOnly, std::string_view path, std::string_view key, std::string value) {
    if (readOnly) return false;
    if (db.pending) {
        (*db.pending)[std::string(key)] = std::move(value);
        return true;
    }
    if (WriteNow(db, std::string(key), value)) return true;
    LogFailure(path, qe::Format("写入 \"{0}\" ", key));
    return false;
}

}  // namespace

bool PrefsStore::SetInt(std::string_view key, int64_t value) {
    bool ok = Put(*db_, readOnly_, path_, key, Encode('i', std::to_string(value)));
    // Adds one on success and nothing on failure; a held-back write counts as soon as Put accepts
    // it.
    writes_ += ok;
    return ok;
}

bool PrefsStore::SetFloat(std::string_view key, double value) {
    char buf[40];
    // Gives the shortest text that reads back as the same double, 0.1 as "0.1". Such text has at
    // most 24 characters, so the buffer is large enough and the error code can be ignored.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    bool ok = Put(*db_, readOnly_, path_, key, Encode('f', std::string_view(buf, size_t(end - buf))));
    writes_ += ok;
    return ok;
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    bool ok = Put(*db_, readOnly_, path_, key, Encode('s', value));
    writes_ += ok;
    return ok;
}

bool PrefsStore::Clear() {
    if (readOnly_) return false;
    if (db_->pending) {
        // Drops the writes held so far, while later ones are kept: Set a, Clear, Set b commits b
        // alone.
        db_->pending->clear();
        db_->pendingClear = true;
        return true;
    }
    bool ok = ClearNow(*db_);
    if (!ok) LogFailure(path_, "清空");
    writes_ += ok;
    return ok;
}

bool PrefsStore::Atomically(const std::function<void()>& body) {
    // A nested call joins the outer one, which does the commit. On a read-only store the body
    // still runs, its writes are refused and the result is false.
    if (readOnly_ || db_->pending) {
        body();
        return !readOnly_;
    }
    db_->pending.emplace();
    db_->pendingClear = false;
    body();
    Entries writes = std::move(*db_->pending);
    bool clearFirst = db_->pendingClear;
    // Moving the map out leaves the optional engaged, so without this reset Put would go on
    // holding writes back.
    db_->pending.reset();
    db_->pendingClear = false;
    if (Replace(*db_, writes, clearFirst)) return true;
    LogFailure(path_, "提交");
    return false;
}

bool PrefsStore::BackupTo(const std::string& path) const {
    auto target = Open(path);
    // Clearing the target first makes it an exact copy, without keys left from an older backup.
    if (!target || !Replace(*target->db_, AllEntries(*db_), true)) {
        LogFailure(path, "备份");
        return false;
    }
    return true;
}

// A missing key gives a default Value; an entry whose tag or number can't be read gives
// Kind::Other.
PrefsStore::Value PrefsStore::Get(std::string_view key) const {
    std::optional<std::string> raw = Raw(*db_, key);
    if (!raw) return {};
    Value v;
    if (!Tagged(*raw)) {
        v.kind = Kind::Other;
        return v;
    }
    std::string_view body = std::string_view(*raw).substr(2);
    if ((*raw)[0] == 'i') {
        auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), v.i);
        // The whole text must be a number in range: "i:12x" stops at the x and becomes
        // Kind::Other.
        v.kind = ec == std::errc() && p == body.data() + body.size() ? Kind::Int : Kind::Other;
    } else if ((*raw)[0] == 'f') {
        std::string copy(body);
        char* end = nullptr;
        v.f = std::strtod(copy.c_str(), &end);
        // The empty test is needed for "f:", where strtod reads nothing and `end` still equals the
        // end of the text.
        v.kind = !copy.empty() && end == copy.c_str() + copy.size() ? Kind::Float : Kind::Other;
    } else {
        v.kind = Kind::String;
        v.s.assign(body);
    }
    return v;
}

// Returns "ok" or the list of untagged keys; in memory, bad keys a and b give "untagged values:
// a", then b on its own line.
std::string PrefsStore::IntegrityCheck() const {
    std::string report;
    if (db_->persistent) {
        if (char* bad = quillon_storage_untagged(db_->prefix.c_str()))
            report = "untagged values: " + Take(bad);
    } else {
        for (const auto& [key, value] : db_->memory)
            if (!Tagged(value)) report += (report.empty() ? "untagged values: " : "\n") + key;
    }
    return report.empty() ? "ok" : report;
}
