/*
 * Keeps one object alive across scenes as the hub between game and host: it owns the player data
 * and the deferred calls, passes the back key out and routes host messages in by method name.
 * Create sets the delete flag before the object joins the world, so that OnCreate finds it. Each
 * frame Update ticks the timers first and then looks at the key.
 */
#include "game/shell/DontDestroy.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/platform/MyAndroid.h"
#include "game/shell/MyLog.h"

namespace {
// Equal to App::MaxLevel; the two must change together, or CalculateLoadedLevel and
// App::LevelFileNumber would disagree.
constexpr int kMaxLevel = 500;
constexpr const char* kPuzzleScene = "MainScene";

// The scene's own name, without the folders of its path.
std::string_view ShortSceneName(std::string_view path) {
    // The result is a view into `path` and must not outlive it; "Scenes/MainScene" gives
    // "MainScene".
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Defined here because the unique_ptr to DataMgr needs the complete type, which the header only
// declares.
DontDestroy::DontDestroy() = default;
DontDestroy::~DontDestroy() = default;

DontDestroy* DontDestroy::Create(qe::World& world, bool deleteData, std::string name) {
    auto object = std::make_unique<qe::Object>(std::move(name));
    auto* d = object->AddComponent<DontDestroy>();
    d->m_DeleteData = deleteData;
    world.AddTree(std::move(object));
    return d;
}

void DontDestroy::OnCreate() {
    // The wipe must come before DataMgr is built below, since that loads the stored player data.
    if (m_DeleteData) MyWxPrefs::Clear();
    Instance = this;
    GetWorld().DontDestroyOnLoad(&GetObject());
    GetWorld().time.targetFrameRate = 60;
    m_DataMgr = std::make_unique<DataMgr>(this);
}

void DontDestroy::OnStart() {
    // The method name must match the entry in OnHostMessage's table, which leads to AnswerVideo.
    MyAndroid::RegistAndroid(GetObject().Name(), "OnAndroidMsg");
    MyAndroid::InitAds();
    bLogDebug = MyAndroid::IsLogDebug();
    bUIDebug = MyAndroid::IsUIDebug();
    MyLog::Info(qe::Format("AppDebug:{0}", bLogDebug));
    MyLog::Info(qe::Format("bUIDebug:{0}", bUIDebug));
    MyAndroid::ShowBanner();
}

void DontDestroy::Update() {
    dFrameCount += 1;
    TickTimers();
    qe::World& world = GetWorld();
    if (world.input.KeyDown(qe::Key::Escape) && world.SceneValid() &&
        ShortSceneName(world.ActiveSceneName()) == kPuzzleScene)
        MyAndroid::BackPressed();
}

void DontDestroy::TickTimers() {
    float dt = GetWorld().time.unscaledDelta;
    // Last to first; timers added by a callback sit beyond the walk and are first ticked next frame.
    for (size_t i = _myTimers.size(); i-- > 0;) {
        // Erasing at i shifts only timers already ticked or just added, so none is skipped or
        // ticked twice. The position is worked out anew after Tick because a DelayCall inside the
        // callback can reallocate the vector. Timers due in the same frame fire newest first.
        if (_myTimers[i]->Tick(dt)) _myTimers.erase(_myTimers.begin() + long(i));
    }
}

void DontDestroy::OnApplicationPause(bool paused) {
    if (!paused) MyAndroid::CheckResumeAd();
}

void DontDestroy::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

OnlineConfig& DontDestroy::GetOnlineConfig() {
    if (!m_OnlineConfig) m_OnlineConfig = OnlineConfig::Default();
    return *m_OnlineConfig;
}

void DontDestroy::DelayCall(float seconds, std::function<void()> callback) {
    _myTimers.push_back(std::make_unique<MyTimer>(seconds, std::move(callback)));
}

int DontDestroy::CalculateLoadedLevel(int virtualLevel, int repeatStartLevel) {
    if (virtualLevel <= kMaxLevel) return virtualLevel;
    // With `repeatStartLevel` 101 the cycle is 400 files long: 501 gives 101, 900 leaves 0 and
    // gives 500, and 901 gives 101 again. A start of 2 matches App::LevelFileNumber. The start
    // must stay at or below 500, as 501 would make the divisor 0.
    int v = (virtualLevel - kMaxLevel) % (kMaxLevel + 1 - repeatStartLevel);
    return v == 0 ? kMaxLevel : repeatStartLevel + v - 1;
}

void DontDestroy::Test() {
    MyLog::Info("Test Called!");
}

void DontDestroy::OnAndroidMsg(const std::string& msg) {
    MyAndroid::AnswerVideo(msg);
}

// The two fields are only logged; reading them decides whether the rank event is raised. A missing
// or wrongly typed field throws and ends the call before that. The event is raised outside the
// try, so a listener's exception is not taken for a parse error.
void DontDestroy::OnUserInfo(const std::string& msg) {
    try {
        auto info = nlohmann::json::parse(msg);
        std::string nickName = info.at("nickName").get<std::string>();
        std::string avatarUrl = info.at("avatarUrl").get<std::string>();
        if (bLogDebug) MyLog::Info(qe::Format("user info: {0} {1}", nickName, avatarUrl));
    } catch (const nlohmann::json::exception& e) {
        MyLog::Error(e.what());
        return;
    }
    ExecuteOpenRankEvent();
}

void DontDestroy::OnWXTouchEnd(const std::string& msg) {
    int x = 0, y = 0;
    try {
        auto point = nlohmann::json::parse(msg);
        x = point.at("x").get<int>();
        y = point.at("y").get<int>();
    } catch (const nlohmann::json::exception& e) {
        MyLog::Error(e.what());
        return;
    }
    // Reached only when both coordinates were read; without an open dialog the point is dropped.
    if (sSubcribeDialog) sSubcribeDialog->OnReceivePoint(x, y);
}

void DontDestroy::OnAgreeSubcribe() {
    if (sSubcribeDialog) sSubcribeDialog->OnAgreeSubcribe();
}

void DontDestroy::OnDisAgreeSubcribe() {
    if (sSubcribeDialog) sSubcribeDialog->OnDisAgreeSubcribe();
}

void DontDestroy::OpenShadow() {
    if (qe::Light* light = qe::Light::First(GetWorld())) light->shadows = qe::ShadowMode::Soft;
}

void DontDestroy::CloseShadow() {
    if (qe::Light* light = qe::Light::First(GetWorld())) light->shadows = qe::ShadowMode::None;
}

// Looks for an exact name, first among the methods that take `arg`, then among those that ignore
// it. True means the name was known, not that the message was good: malformed JSON for OnUserInfo
// still gives true. A new host entry point is reachable here only once it has a table entry.
bool DontDestroy::OnHostMessage(const std::string& method, const std::string& arg) {
    using Entry = std::pair<const char*, void (DontDestroy::*)(const std::string&)>;
    static const Entry withArg[] = {
        {"OnAndroidMsg", &DontDestroy::OnAndroidMsg},
        {"OnUserInfo", &DontDestroy::OnUserInfo},
        {"OnWXTouchEnd", &DontDestroy::OnWXTouchEnd},
    };
    using Plain = std::pair<const char*, void (DontDestroy::*)()>;
    static const Plain withoutArg[] = {
        {"OnAgreeSubcribe", &DontDestroy::OnAgreeSubcribe},
        {"OnDisAgreeSubcribe", &DontDestroy::OnDisAgreeSubcribe},
        {"OpenShadow", &DontDestroy::OpenShadow},
        {"CloseShadow", &DontDestroy::CloseShadow},
        {"Test", &DontDestroy::Test},
    };
    for (const auto& [name, fn] : withArg)
        if (method == name) return (this->*fn)(arg), true;
    for (const auto& [name, fn] : withoutArg)
        if (method == name) return (this->*fn)(), true;
    return false;
}
