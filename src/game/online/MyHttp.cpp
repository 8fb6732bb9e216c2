/*
 * Builds the game server's requests, sends them through one shared transport and turns the replies
 * into callbacks. A request passes from Post or Get through StartJob to the transport, and Await
 * then polls the job from a routine until it can hand over a reply. Server operations test
 * ExchangeOn() first, then check the reply's JSON and its "code" before using the rest. Login
 * stores the openid in DontDestroy::sOpenId, and later uploads and queries read it from there, so
 * they carry the player's id only once login has succeeded.
 */
#include "game/online/MyHttp.h"

#include <stb_image.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "game/data/DataMgr.h"
#include "game/data/TempLocalData.h"
#include "game/online/LoginReq.h"
#include "game/online/ServerData.h"
#include "game/online/UploadGameDataReq.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyLog.h"

namespace {

// The one transport slot for all MyHttp instances, created on first use.
std::unique_ptr<HttpTransport>& TransportSlot() {
    static std::unique_ptr<HttpTransport> transport;
    return transport;
}

// Percent-encodes text for a query value, byte by byte: "a b" becomes "a%20b", and a multi-byte
// UTF-8 character becomes several escapes. The loop variable is unsigned so that bytes above 127
// are valid for isalnum and give a kHex index from 0 to 15.
std::string Escape(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

/// The integer "code" of a server reply; throws when there is none.
int ReplyCode(const std::string& reply) {
    auto j = nlohmann::json::parse(reply);
    return j.at("code").get<int>();
}

}  // namespace

HttpTransport& MyHttp::Transport() {
    auto& slot = TransportSlot();
    // Created lazily, so a transport set beforehand is used and libcurl is never started. Setting
    // a null transport brings the default back on the next call.
    if (!slot) slot = HttpTransport::CreateDefault();
    return *slot;
}

void MyHttp::SetTransport(std::unique_ptr<HttpTransport> transport) {
    // The old transport is destroyed here; the libcurl one blocks until its running requests have
    // ended.
    TransportSlot() = std::move(transport);
}

void MyHttp::OnCreate() {
    Instance = this;
    // The server named on the command line replaces the scene's base URL.
    if (ExchangeOn()) m_BaseUrl = sServerUrl;
}

void MyHttp::OnStart() {
    if (!ExchangeOn()) return;
    // A bad test code is the developer's slip: logged, and the game plays on offline.
    try {
        GameLogin([](bool ok) { MyLog::Info(qe::Format("login: {0}", ok)); });
    } catch (const std::exception&) {
    }
}

void MyHttp::OnDestroy() {
    // A newer instance may have taken over Instance, and it must not be cleared by an older one
    // going away.
    if (Instance == this) Instance = nullptr;
}

std::string MyHttp::Url(const std::string& path) const {
    std::string base = m_BaseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    size_t start = path.find_first_not_of('/');
    return base + "/" + (start == std::string::npos ? std::string() : path.substr(start));
}

std::shared_ptr<HttpJob> MyHttp::StartJob(HttpRequest request) {
    // The component's setting overrides whatever time-out the request carried.
    request.timeoutMs = m_TimeoutMs;
    return Transport().Start(std::move(request));
}

qe::Routine MyHttp::Await(std::shared_ptr<HttpJob> job, std::function<void(const HttpReply&)> done) {
    qe::World* world = &GetWorld();
    // Unscaled time keeps this deadline moving while the game is paused. With m_TimeoutMs at 10000
    // it lies 12 seconds ahead, so the transport's own time-out normally comes first.
    double giveUp = world->time.unscaledTime + m_TimeoutMs / 1000.0 + kGiveUpSlack;
    // Only plain pointers in the wait's condition: GCC 12 may destroy a co_await operand's temporaries twice.
    const HttpJob* pending = job.get();
    co_await qe::WaitUntil(
        [pending, world, giveUp] { return pending->Done() || world->time.unscaledTime >= giveUp; });
    // Done() is asked again because the wait also ends at the deadline. A job that finished by
    // then still delivers its real reply.
    if (job->Done()) {
        done(job->Reply());
    } else {
        HttpReply late;
        late.error = "no answer within the time-out";
        done(late);
    }
}

void MyHttp::Post(const std::string& url, const std::string& jsonData, DataCallback callback) {
    HttpRequest request{HttpRequest::Method::Post, url, jsonData};
    // The url and callback are captured by value, since the reply arrives after this call has
    // returned.
    StartRoutine(Await(StartJob(std::move(request)), [url, callback](const HttpReply& reply) {
        if (reply.ok) {
            if (callback) callback(true, reply.body);
            return;
        }
        MyLog::Info(qe::Format("POST {0}: {1}", url, reply.error));
        if (callback) callback(false, "");
    }));
}

void MyHttp::Get(const std::string& url, DataCallback callback) {
    HttpRequest request{HttpRequest::Method::Get, url};
    StartRoutine(Await(StartJob(std::move(request)), [url, callback](const HttpReply& reply) {
        if (reply.ok) {
            if (callback) callback(true, reply.body);
            return;
        }
        MyLog::Error(qe::Format("GET {0}: {1}", url, reply.error));
        if (callback) callback(false, "");
    }));
}

// Goes out whether or not ExchangeOn() holds.
void MyHttp::UploadUserInfo(const std::string& jsonstr, std::function<void()> successCallback) {
    Post(Url(kUserInfoPath), jsonstr, [successCallback](bool ok, const std::string& reply) {
        if (!ok) return;
        try {
            // ReplyCode throws on malformed JSON or a missing code. An exception from
            // successCallback itself is caught and logged here too.
            if (ReplyCode(reply) == kSuccess && successCallback) successCallback();
        } catch (const std::exception& e) {
            MyLog::Info(qe::Format("wxuser: {0}", e.what()));
        }
    });
}

void MyHttp::GetAvatar(const std::string& url, TextureCallback callback) {
    StartRoutine(LoadRemoteTexture(url, std::move(callback)));
}

// The url is taken by value because the coroutine still needs it after suspending.
qe::Routine MyHttp::LoadRemoteTexture(std::string url, TextureCallback callback) {
    if (!url.starts_with("https://")) {
        MyLog::Error(qe::Format("====>头像地址不是 https: {0}", url));
        co_return;
    }
    HttpRequest request{HttpRequest::Method::Get, url};
    request.maxBytes = kMaxAvatarBytes;
    HttpReply reply;
    std::shared_ptr<HttpJob> job = StartJob(std::move(request));
    // Copies the reply into this coroutine's frame, which outlives the awaited routine, so the
    // reference stays valid.
    std::function<void(const HttpReply&)> keep = [&reply](const HttpReply& r) { reply = r; };
    co_await Await(job, keep);
    if (!reply.ok) {
        MyLog::Error(qe::Format("====>头像下载失败 {0}: {1}", url, reply.error));
        co_return;
    }
    int w = 0, h = 0, n = 0;
    auto* bytes = reinterpret_cast<const stbi_uc*>(reply.body.data());
    // Only the image header is read here, so an image with huge dimensions is refused before
    // memory is spent on its pixels. A side of 1024 passes and 1025 does not.
    if (!stbi_info_from_memory(bytes, int(reply.body.size()), &w, &h, &n) || w > kMaxAvatarSide ||
        h > kMaxAvatarSide) {
        MyLog::Error(qe::Format("====>头像不是 {0}x{0} 以内的图片: {1}", kMaxAvatarSide, url));
        co_return;
    }
    auto texture = qe::Texture::Decode(std::vector<uint8_t>(reply.body.begin(), reply.body.end()), url);
    if (texture && callback) callback(texture);
}

void MyHttp::GameLogin(std::function<void(bool)> callback) {
    const std::string code = DontDestroy::Instance ? DontDestroy::Instance->m_TestCode : std::string();
    // The prefix alone is refused: "testcode_" has 9 characters, so "testcode_1" with 10 is the
    // shortest kind that passes. This check comes before ExchangeOn(), so a bad code throws even
    // when offline.
    if (!code.starts_with(kTestCodePrefix) || code.size() <= std::string_view(kTestCodePrefix).size()) {
        MyLog::Error(kBadTestCode);
        throw std::runtime_error(kBadTestCode);
    }
    Login(code, std::move(callback));
}

void MyHttp::Login(const std::string& code, std::function<void(bool)> callback) {
    if (!ExchangeOn()) return;
    nlohmann::ordered_json req{{"code", LoginReq{code}.code}};
    Post(Url("login"), req.dump(), [callback](bool ok, const std::string& reply) {
        bool done = false;
        if (ok) {
            // With exceptions off, malformed text gives a discarded value, which fails the
            // is_object() test below.
            auto j = nlohmann::json::parse(reply, nullptr, false);
            if (j.is_object() && j.value("code", 0) == kSuccess && j.contains("openid") &&
                j["openid"].is_string()) {
                DontDestroy::sOpenId = j["openid"].get<std::string>();
                done = true;
            }
        }
        // Runs after a failed request too, with false.
        if (callback) callback(done);
    });
}

void MyHttp::PostWhenOn(const std::string& path, const std::string& json, DataCallback callback) {
    if (!ExchangeOn()) return;
    Post(Url(path), json, std::move(callback));
}

void MyHttp::UploadGameData(int extraCode) {
    // Tested here as well as in PostWhenOn, so no snapshot of the game data is built when nothing
    // would be sent.
    if (!ExchangeOn() || !DontDestroy::Instance || !DontDestroy::Instance->GetDataMgr()) return;
    DataMgr* data = DontDestroy::Instance->GetDataMgr();
    UploadGameDataReq req{TempLocalData::LocalDataVersion(), data->GetCurServerData().ToJson(),
                          DontDestroy::sOpenId, data->GetLevel(), extraCode};
    // The ordered type writes the members in the order listed here.
    nlohmann::ordered_json j{{"dataVersion", req.dataVersion},
                             {"gameData", req.gameData},
                             {"openid", req.openid},
                             {"score", req.score},
                             {"extraCode", req.extraCode}};
    PostWhenOn("gamedata", j.dump());
}

void MyHttp::UploadNameAndAvatartUrl(const std::string& nickName, const std::string& avatarUrl) {
    nlohmann::ordered_json j{
        {"openid", DontDestroy::sOpenId}, {"nickName", nickName}, {"avatarUrl", avatarUrl}};
    PostWhenOn("name", j.dump());
}

void MyHttp::UploadUserLocation(const std::string& province) {
    nlohmann::ordered_json j{{"openid", DontDestroy::sOpenId}, {"province", province}};
    PostWhenOn("location", j.dump());
}

void MyHttp::GetOnlineConfig() {
    if (!ExchangeOn()) return;
    Get(Url("config"), [](bool ok, const std::string& reply) {
        // The persistent object is looked up again because it may have gone while the request was
        // under way.
        if (!ok || !DontDestroy::Instance) return;
        auto j = nlohmann::json::parse(reply, nullptr, false);
        if (!j.is_object() || j.value("code", 0) != kSuccess) return;
        // Starts from the defaults, so members the server leaves out keep their default values.
        OnlineConfig config = OnlineConfig::Default();
        config.gameName = j.value("gameName", config.gameName);
        config.ignoreVersion = j.value("ignoreVersion", config.ignoreVersion);
        // Entries that are not integers are skipped and later ones move up: [1,"a",3] is stored as
        // 1, 3.
        if (auto it = j.find("shareConfig"); it != j.end() && it->is_array())
            for (const auto& v : *it)
                if (v.is_number_integer()) config.shareConfig.push_back(v.get<int>());
        DontDestroy::Instance->SetOnlineConfig(std::move(config));
    });
}

void MyHttp::GetProvince() {
    if (!ExchangeOn()) return;
    // Get accepts an empty callback, so here only a failure leaves a trace, in the log.
    Get(Url("province?openid=" + Escape(DontDestroy::sOpenId)), {});
}

// Shared by the three leaderboards, which differ only in path. While the exchange is on, the
// callback gets true with the parsed list, or false with an empty RankData.
void MyHttp::GetRankData(const std::string& path, RankCallback callback) {
    if (!ExchangeOn()) return;
    Get(Url(path + "?openid=" + Escape(DontDestroy::sOpenId)), [callback](bool ok, const std::string& reply) {
        RankData data;
        std::string error;
        auto j = nlohmann::json::parse(reply, nullptr, false);
        // The order matters: FromJson parses the text again, and only once the request and the
        // server's code have both succeeded.
        bool good =
            ok && j.is_object() && j.value("code", 0) == kSuccess && RankData::FromJson(reply, data, error);
        // A failed request was already logged by Get, so only a reply that arrived but could not
        // be used is logged here.
        if (ok && !good) MyLog::Error(qe::Format("====>排行榜数据不可读: {0}", error));
        if (callback) callback(good, good ? std::move(data) : RankData{});
    });
}

void MyHttp::GetDailyRankData(RankCallback callback) {
    GetRankData("rank/daily", std::move(callback));
}

void MyHttp::GetWorldRankData(RankCallback callback) {
    GetRankData("rank/world", std::move(callback));
}

void MyHttp::GetProvinceRankData(RankCallback callback) {
    GetRankData("rank/province", std::move(callback));
}
