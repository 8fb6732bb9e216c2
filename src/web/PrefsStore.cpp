// The browser's preference store: the page's localStorage. Each Set writes its entry synchronously, so
// every committed change survives a reload or a closed tab. A store's entries carry its path as a prefix;
// values keep their kind as a leading tag ("i:", "f:", "s:").
#include "game/data/PrefsStore.h"

#include <charconv>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "game/shell/MyLog.h"

// The header only names this type; in the browser it is the store's connection.
struct sqlite3 {
    bool persistent = true;
    std::string prefix;
    std::map<std::string, std::string, std::less<>> memory;  // ":memory:" stores only
};

// localStorage, in src/web/page/quillon_library.js: each returns 0 when the browser refuses (no storage,
// quota full, private mode); the strings it returns are malloc'ed, null when there is nothing.
extern "C" {
int quillon_storage_available();
int quillon_storage_set(const char* key, const char* value);
char* quillon_storage_get(const char* key);
int quillon_storage_clear(const char* prefix);
char* quillon_storage_untagged(const char* prefix);
}

namespace {

void LogFailure(std::string_view path, std::string_view what) {
    MyLog::Error(qe::Format("===>偏好存储 {0}: {1}失败: 浏览器拒绝了本地存储", path, what));
}

std::string Encode(char tag, std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += tag;
    out += ':';
    out += text;
    return out;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path) {
    auto* db = new sqlite3;
    db->persistent = path != ":memory:";
    db->prefix = "quillon|" + path + "|";
    if (db->persistent && !quillon_storage_available()) {
        LogFailure(path, "打开");
        delete db;
        return nullptr;
    }
    return std::unique_ptr<PrefsStore>(new PrefsStore(db, path));
}

PrefsStore::PrefsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

PrefsStore::~PrefsStore() {
    delete db_;
}

namespace {

bool Put(sqlite3* db, std::string_view path, std::string_view key, const std::string& value) {
    if (!db->persistent) {
        db->memory[std::string(key)] = value;
        return true;
    }
    std::string full = db->prefix + std::string(key);
    if (quillon_storage_set(full.c_str(), value.c_str())) return true;
    LogFailure(path, qe::Format("写入 \"{0}\" ", key));
    return false;
}

}  // namespace

bool PrefsStore::SetInt(std::string_view key, int64_t value) {
    bool ok = Put(db_, path_, key, Encode('i', std::to_string(value)));
    writes_ += ok;
    return ok;
}

bool PrefsStore::SetFloat(std::string_view key, double value) {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    bool ok = Put(db_, path_, key, Encode('f', std::string_view(buf, size_t(end - buf))));
    writes_ += ok;
    return ok;
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    bool ok = Put(db_, path_, key, Encode('s', value));
    writes_ += ok;
    return ok;
}

bool PrefsStore::Clear() {
    bool ok = true;
    if (db_->persistent)
        ok = quillon_storage_clear(db_->prefix.c_str());
    else
        db_->memory.clear();
    if (!ok) LogFailure(path_, "清空");
    writes_ += ok;
    return ok;
}

PrefsStore::Value PrefsStore::Get(std::string_view key) const {
    std::string raw;
    if (!db_->persistent) {
        auto it = db_->memory.find(key);
        if (it == db_->memory.end()) return {};
        raw = it->second;
    } else {
        std::string full = db_->prefix + std::string(key);
        char* text = quillon_storage_get(full.c_str());
        if (!text) return {};
        raw = text;
        std::free(text);
    }
    Value v;
    std::string_view body = raw.size() >= 2 ? std::string_view(raw).substr(2) : std::string_view();
    char tag = raw.size() >= 2 && raw[1] == ':' ? raw[0] : '?';
    if (tag == 'i') {
        auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), v.i);
        v.kind = ec == std::errc() && p == body.data() + body.size() ? Kind::Int : Kind::Other;
    } else if (tag == 'f') {
        char* end = nullptr;
        std::string copy(body);
        v.f = std::strtod(copy.c_str(), &end);
        v.kind = !copy.empty() && end == copy.c_str() + copy.size() ? Kind::Float : Kind::Other;
    } else if (tag == 's') {
        v.kind = Kind::String;
        v.s.assign(body);
    } else {
        v.kind = Kind::Other;
    }
    return v;
}

std::string PrefsStore::IntegrityCheck() const {
    std::string report;
    if (db_->persistent) {
        if (char* bad = quillon_storage_untagged(db_->prefix.c_str())) {
            report = std::string("untagged values: ") + bad;
            std::free(bad);
        }
    } else {
        for (const auto& [key, value] : db_->memory)
            if (value.size() < 2 || value[1] != ':')
                report += (report.empty() ? "untagged values: " : "\n") + key;
    }
    return report.empty() ? "ok" : report;
}
