#pragma once
// The development game server: answers the paths the game-server client uses, under one prefix, from a
// RankStore. For development only; it trusts the openid a request names.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tools/devserver/RankStore.h"

namespace httplib {
class Server;
}

class DevServer {
public:
    static constexpr int kSuccess = 100;
    static constexpr int kBadRequest = 400;
    static constexpr int kListLimit = 100;

    /// `prefix` is the base URL's path ("/release"); `today` names the day daily scores count for.
    DevServer(RankStore& store, std::string prefix, std::function<std::string()> today);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    /// Serves plain HTTP (or HTTPS with both files given) on `host`; blocks until Stop. False when it cannot
    /// bind or load the certificate.
    bool Listen(const std::string& host, int port, const std::string& certFile = {},
                const std::string& keyFile = {});
    /// Binds a free port on `host` and serves from another thread; the port, or -1.
    int Start(const std::string& host);
    void Stop();

    /// The UTC calendar date, "YYYY-MM-DD".
    static std::string UtcToday();
    /// The openid a login code stands for.
    static std::string OpenIdFor(const std::string& code);

private:
    void Routes();

    RankStore& store_;
    std::string prefix_;
    std::function<std::string()> today_;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<std::thread> thread_;
};
