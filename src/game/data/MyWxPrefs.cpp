/*
 * Typed access to the player's preference store, which is opened on first use and kept in
 * file-level globals. Setters pass straight to the store; getters fetch a value, check its kind
 * and fall back to the caller's default, logging when something is stored but unusable. Booleans
 * share the integer kind and 64-bit integers are kept as decimal text. The store, its lock, its
 * notice and its saving flag are set together by Store() and dropped together by CloseStore(), so
 * changing the folder closes the store first.
 */
#include "game/data/MyWxPrefs.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "game/data/PrefsKeeper.h"
#include "game/data/PrefsStore.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyLog.h"

namespace {

// Null until the first Store() call and again after CloseStore(); the other globals below mean
// nothing while it is null.
std::unique_ptr<PrefsStore> gStore;
std::unique_ptr<PrefsKeeper::Lock> gLock;
std::string gNotice;
bool gSaving = false;
std::string gFolder;

using Kind = PrefsStore::Kind;

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Int:
            return "整数";
        case Kind::Float:
            return "浮点数";
        case Kind::String:
            return "文本";
        default:
            return "空值";
    }
}

// The unusable value is only reported, not overwritten, so it stays in the store until a setter
// replaces it.
template <class T>
T Unreadable(const std::string& key, std::string_view what, T fallback) {
    MyLog::Error(
        qe::Format("===>偏好存储 {0}: 键 \"{1}\" {2}, 按默认值读取", MyWxPrefs::StoreFile(), key, what));
    return fallback;
}

template <class T>
T WrongKind(const std::string& key, Kind want, Kind got, T fallback) {
    return Unreadable(key, qe::Format("应存{0}, 实存{1}", KindName(want), KindName(got)), fallback);
}

// Reads the stored value when it has the wanted kind; absent yields nullopt silently, another kind logs.
const PrefsStore::Value* Fetch(const std::string& key, Kind want, PrefsStore::Value& v, bool& wrong) {
    v = MyWxPrefs::Store().Get(key);
    wrong = v.kind != Kind::Absent && v.kind != want;
    return v.kind == want ? &v : nullptr;
}

}  // namespace

// Reports an empty key only while debug logging is on, and does not stop the access that follows.
bool MyWxPrefs::CheckKey(const std::string& key) {
    if (!DontDestroy::bLogDebug || !key.empty()) return false;
    MyLog::Error("key is null or empty!");
    return true;
}

void MyWxPrefs::SetInt(const std::string& key, int value) {
    CheckKey(key);
    Store().SetInt(key, value);
}

int MyWxPrefs::GetInt(const std::string& key, int defaultValue) {
    CheckKey(key);
    PrefsStore::Value v;
    bool wrong;
    if (Fetch(key, Kind::Int, v, wrong)) {
        // The store's integer is wider than int. 2147483648 is one past the maximum, so it yields
        // the default instead of being cut down to a different number.
        if (v.i < std::numeric_limits<int>::min() || v.i > std::numeric_limits<int>::max())
            return Unreadable(key, qe::Format("超出 32 位整数: {0}", v.i), defaultValue);
        return int(v.i);
    }
    return wrong ? WrongKind(key, Kind::Int, v.kind, defaultValue) : defaultValue;
}

void MyWxPrefs::SetBool(const std::string& key, bool value) {
    CheckKey(key);
    Store().SetInt(key, value ? 1 : 0);
}

bool MyWxPrefs::GetBool(const std::string& key, bool defaultValue) {
    CheckKey(key);
    PrefsStore::Value v;
    bool wrong;
    // Any non-zero integer counts as true, so a 2 written through SetInt reads as true here.
    if (Fetch(key, Kind::Int, v, wrong)) return v.i != 0;
    return wrong ? WrongKind(key, Kind::Int, v.kind, defaultValue) : defaultValue;
}

// Written as text, so the key belongs to the string kind: GetInt on it logs a kind mismatch and
// returns its default, while GetString returns the digits.
void MyWxPrefs::SetLong(const std::string& key, int64_t value) {
    CheckKey(key);
    Store().SetString(key, std::to_string(value));
}

int64_t MyWxPrefs::GetLong(const std::string& key, int64_t defaultValue) {
    CheckKey(key);
    PrefsStore::Value v;
    bool wrong;
    if (!Fetch(key, Kind::String, v, wrong))
        return wrong ? WrongKind(key, Kind::String, v.kind, defaultValue) : defaultValue;
    int64_t out = 0;
    const char* end = v.s.data() + v.s.size();
    auto [ptr, ec] = std::from_chars(v.s.data(), end, out);
    // The text must be a number from end to end: "12 " is refused because parsing stops at the
    // space, and a number too large for 64 bits is refused through `ec`.
    if (ec != std::errc() || ptr != end || v.s.empty())
        return Unreadable(key, qe::Format("不是 64 位十进制整数: \"{0}\"", v.s), defaultValue);
    return out;
}

void MyWxPrefs::SetString(const std::string& key, const std::string& value) {
    CheckKey(key);
    Store().SetString(key, value);
}

std::string MyWxPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    CheckKey(key);
    PrefsStore::Value v;
    bool wrong;
    // `v` is a local copy, so its text can be moved out without touching the store.
    if (Fetch(key, Kind::String, v, wrong)) return std::move(v.s);
    return wrong ? WrongKind(key, Kind::String, v.kind, defaultValue) : defaultValue;
}

void MyWxPrefs::SetFloat(const std::string& key, float value) {
    CheckKey(key);
    Store().SetFloat(key, value);
}

float MyWxPrefs::GetFloat(const std::string& key, float defaultValue) {
    CheckKey(key);
    PrefsStore::Value v;
    bool wrong;
    if (Fetch(key, Kind::Float, v, wrong)) return float(v.f);
    return wrong ? WrongKind(key, Kind::Float, v.kind, defaultValue) : defaultValue;
}

void MyWxPrefs::Clear() {
    Store().Clear();
}

int MyWxPrefs::WatchAdSuccessCount() {
    return GetInt("WatchAdSuccessCount", 0);
}
void MyWxPrefs::SetWatchAdSuccessCount(int value) {
    SetInt("WatchAdSuccessCount", value);
}
int64_t MyWxPrefs::DailyVideoOrShareTimeMs() {
    return GetLong("DailyVideoOrShareTimeMs", 0);
}
void MyWxPrefs::SetDailyVideoOrShareTimeMs(int64_t value) {
    SetLong("DailyVideoOrShareTimeMs", value);
}
int MyWxPrefs::DailyVideoOrShareCount() {
    return GetInt("DailyVideoOrShareCount", 0);
}
void MyWxPrefs::SetDailyVideoOrShareCount(int value) {
    SetInt("DailyVideoOrShareCount", value);
}

// An empty variable counts as unset. XDG_DATA_HOME is used directly, HOME gets ".local/share"
// added, and with neither the path is relative to the working directory.
std::string MyWxPrefs::DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return (std::filesystem::path(xdg) / "quillon").string();
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "quillon").string();
}

// Closing first makes the next access open the store in the new folder. An empty `folder` brings
// back the default one.
void MyWxPrefs::SetDataFolder(const std::string& folder) {
    CloseStore();
    gFolder = folder;
}

std::string MyWxPrefs::DataFolder() {
    return gFolder.empty() ? DefaultDataFolder() : gFolder;
}

std::string MyWxPrefs::StoreFile() {
    return PrefsKeeper::StoreFile(DataFolder());
}

void MyWxPrefs::CloseStore() {
    // The store is destroyed while the lock is still held; releasing the lock first would leave a
    // moment with an open store and no lock.
    gStore.reset();
    gLock.reset();
    gNotice.clear();
    gSaving = false;
}

// The reference lasts only until CloseStore() or SetDataFolder(), so fetch it anew for each use
// instead of keeping it.
PrefsStore& MyWxPrefs::Store() {
    if (gStore) return *gStore;
    PrefsKeeper::Opened opened = PrefsKeeper::Open(DataFolder());
    gStore = std::move(opened.store);
    gLock = std::move(opened.lock);
    gNotice = std::move(opened.notice);
    gSaving = opened.saving;
    return *gStore;
}

bool MyWxPrefs::Saving() {
    // The flag is false until the store is open, so asking without this call would wrongly answer
    // no at startup.
    Store();
    return gSaving;
}

std::string MyWxPrefs::TakeNotice() {
    Store();
    // Handing the text over empties it, so a notice is delivered once and later calls get an empty
    // string.
    return std::exchange(gNotice, {});
}

void MyWxPrefs::Backup() {
    // Saving() also opens the store, which is what makes dereferencing `gStore` valid here.
    if (Saving()) PrefsKeeper::Backup(*gStore, DataFolder());
}

void MyWxPrefs::Atomically(const std::function<void()>& body) {
    // Setters called inside `body` reach this same store. `body` must not close it or change the
    // folder, as that would destroy the store while its own method is still running.
    Store().Atomically(body);
}
