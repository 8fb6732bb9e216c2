#pragma once
// The client of the game's own server. The server operations stay inert (nothing sent, no callback) unless
// a development server is named with --server; the transport, the user-info upload and avatar downloads
// always work. Requests run off the main thread and complete in a routine on this component.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/online/HttpTransport.h"
#include "game/online/RankData.h"

namespace qe {
struct Texture;
}

class MyHttp : public qe::Component {
public:
    using DataCallback = std::function<void(bool, std::string)>;
    using RankCallback = std::function<void(bool, RankData)>;
    using TextureCallback = std::function<void(std::shared_ptr<qe::Texture>)>;

    static constexpr int kSuccess = 100;
    static constexpr const char* kUserInfoPath = "wxuser";
    static constexpr const char* kTestCodePrefix = "testcode_";
    static constexpr const char* kBadTestCode = "====>请填写正确的testCode";
    /// Avatars larger than this, in bytes or pixels a side, are not decoded.
    static constexpr size_t kMaxAvatarBytes = 1 << 20;
    static constexpr int kMaxAvatarSide = 1024;
    /// Slack after a request's time-out before the routine gives up on a transport that never reports.
    static constexpr float kGiveUpSlack = 2;

    static inline MyHttp* Instance = nullptr;
    /// The development server the exchange talks to (--server); empty keeps the server operations inert.
    static inline std::string sServerUrl;

    // Scene settings.
    std::string m_BaseUrl = "https://localhost/release";
    int m_TimeoutMs = 10000;

    /// The transport every MyHttp uses; libcurl unless one was set.
    static HttpTransport& Transport();
    static void SetTransport(std::unique_ptr<HttpTransport> transport);
    /// True when --server named a server.
    static bool ExchangeOn() { return !sServerUrl.empty(); }
    /// The base URL with `path` after one "/".
    std::string Url(const std::string& path) const;

    // Server operations: inert unless ExchangeOn().
    void UploadGameData(int extraCode);
    void UploadNameAndAvatartUrl(const std::string& nickName, const std::string& avatarUrl);
    void UploadUserLocation(const std::string& province);
    void GetOnlineConfig();
    void GetDailyRankData(RankCallback callback);
    void GetWorldRankData(RankCallback callback);
    void GetProvinceRankData(RankCallback callback);
    void GetProvince();

    /// Throws when the persistent object's test code is not "testcode_" followed by something; the login
    /// itself goes out only with ExchangeOn().
    void GameLogin(std::function<void(bool)> callback);

    /// `callback(true, reply)` on a 2xx reply, else `callback(false, "")` after a log line.
    void Post(const std::string& url, const std::string& jsonData, DataCallback callback);
    void Get(const std::string& url, DataCallback callback);
    /// POSTs `jsonstr` to "wxuser"; `successCallback` runs when the reply's "code" is kSuccess.
    void UploadUserInfo(const std::string& jsonstr, std::function<void()> successCallback);
    /// The image at an https `url`, decoded when small enough; on failure a log line and no call.
    void GetAvatar(const std::string& url, TextureCallback callback);
    qe::Routine LoadRemoteTexture(std::string url, TextureCallback callback);

    void OnCreate() override;
    /// With a development server, logs in with the test code.
    void OnStart() override;
    void OnDestroy() override;

private:
    void Login(const std::string& code, std::function<void(bool)> callback);
    void GetRankData(const std::string& path, RankCallback callback);
    void PostWhenOn(const std::string& path, const std::string& json, DataCallback callback = {});
    std::shared_ptr<HttpJob> StartJob(HttpRequest request);
    /// Waits for `job` (or its time-out and slack) and hands its reply to `done`.
    qe::Routine Await(std::shared_ptr<HttpJob> job, std::function<void(const HttpReply&)> done);
};
