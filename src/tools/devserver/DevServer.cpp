/*
 * Turns JSON requests into RankStore calls and the results back into JSON. Listen and Start each
 * create an httplib server, register the handlers through Routes and only then accept connections;
 * Listen blocks its caller, while Start serves from a thread that Stop joins. The POST handlers
 * parse the body first, and those that change a player's data then check that the openid is known.
 * Refusals travel as a code in the JSON body, whereas exceptions become an HTTP 500.
 */
#include "tools/devserver/DevServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

using Json = nlohmann::json;

void Reply(httplib::Response& res, Json body) {
    res.set_content(body.dump(), "application/json");
}

// The code goes into the JSON body and the HTTP status is left alone, so a client has to read the
// body to see a refusal.
void Code(httplib::Response& res, int code, const std::string& msg = {}) {
    Json j{{"code", code}};
    if (!msg.empty()) j["msg"] = msg;
    Reply(res, j);
}

/// The request's JSON object, or nothing (after a 400 answer naming what is wrong).
std::optional<Json> Body(const httplib::Request& req, httplib::Response& res) {
    // With exceptions turned off, a syntax error gives a discarded value, which is tested below
    // together with arrays and bare values.
    auto j = Json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Code(res, DevServer::kBadRequest, "body is not a JSON object");
        return std::nullopt;
    }
    return j;
}

// A missing field and one of another type both read as empty, so handlers need only one test.
std::string Str(const Json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing, textual or fractional value reads as 0; 12.5 gives 0, not 12.
int Int(const Json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : 0;
}

Json ItemJson(const RankItemData& d) {
    return {{"avatarUrl", d.avatarUrl}, {"name", d.name}, {"rank", d.rank}, {"score", d.score}};
}

}  // namespace

// Trailing slashes are cut because the routes add their own: "/release/" becomes "/release", and
// "/" becomes empty.
DevServer::DevServer(RankStore& store, std::string prefix, std::function<std::string()> today)
    : store_(store), prefix_(std::move(prefix)), today_(std::move(today)) {
    while (!prefix_.empty() && prefix_.back() == '/') prefix_.pop_back();
}

// The serving thread uses server_, so it must be joined before the members are destroyed.
DevServer::~DevServer() {
    Stop();
}

// Zero padding keeps the text at ten characters, such as 2024-03-07, so equal days give equal keys
// in the store.
std::string DevServer::UtcToday() {
    auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    std::chrono::year_month_day ymd{days};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return text;
}

std::string DevServer::OpenIdFor(const std::string& code) {
    // Deterministic, so a developer's test code keeps its player across runs.
    uint64_t h = 1469598103934665603ull;
    // Bytes are taken unsigned so that those above 127 are not sign-extended, and the 64-bit
    // product wraps by definition, which keeps the result equal on every platform.
    for (unsigned char c : code) h = (h ^ c) * 1099511628211ull;
    // "dev" and 16 hex digits with the terminator take 20 of the 24 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "dev%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Needs server_ to be set, and runs once for each new server, since handlers belong to the server
// object.
void DevServer::Routes() {
    httplib::Server& s = *server_;
    const std::string p = prefix_;
    // Returns an empty string after answering the refusal itself, so the caller must simply
    // return. Handlers capture it by copy because they outlive this call.
    auto known = [this](const Json& j, httplib::Response& res) {
        std::string id = Str(j, "openid");
        if (id.empty() || !store_.HasPlayer(id)) {
            Code(res, kBadRequest, "unknown openid");
            return std::string();
        }
        return id;
    };
    s.Post(p + "/login", [this](const httplib::Request& req, httplib::Response& res) {
        auto j = Body(req, res);
        if (!j) return;
        std::string code = Str(*j, "code");
        if (code.empty()) return Code(res, kBadRequest, "no code");
        std::string id = OpenIdFor(code);
        // Only a first login sets the default name, made from the id's last four characters; later
        // logins keep the name the player chose.
        if (!store_.HasPlayer(id)) {
            store_.AddPlayer(id);
            store_.SetName(id, "玩家" + id.substr(id.size() - 4), "");
        }
        Reply(res, {{"code", kSuccess}, {"openid", id}});
    });
    s.Post(p + "/gamedata", [this, known](const httplib::Request& req, httplib::Response& res) {
        auto j = Body(req, res);
        if (!j) return;
        std::string id = known(*j, res);
        if (id.empty()) return;
        // The day comes from the server's clock function, not from the request.
        store_.Upload(id, today_(), Int(*j, "dataVersion"), Str(*j, "gameData"), Int(*j, "score"));
        Code(res, kSuccess);
    });
    // Both fields are written together, so a request without avatarUrl clears the stored one.
    auto name = [this, known](const httplib::Request& req, httplib::Response& res) {
        auto j = Body(req, res);
        if (!j) return;
        std::string id = known(*j, res);
        if (id.empty()) return;
        store_.SetName(id, Str(*j, "nickName"), Str(*j, "avatarUrl"));
        Code(res, kSuccess);
    };
    s.Post(p + "/name", name);
    s.Post(p + "/wxuser", name);
    s.Post(p + "/location", [this, known](const httplib::Request& req, httplib::Response& res) {
        auto j = Body(req, res);
        if (!j) return;
        std::string id = known(*j, res);
        if (id.empty()) return;
        store_.SetProvince(id, Str(*j, "province"));
        Code(res, kSuccess);
    });
    s.Get(p + "/config", [](const httplib::Request&, httplib::Response& res) {
        Reply(res, {{"code", kSuccess},
                    {"gameName", "wx_Vostrel"},
                    {"ignoreVersion", ""},
                    {"shareConfig", Json::array()}});
    });
    s.Get(p + "/province", [this](const httplib::Request& req, httplib::Response& res) {
        Reply(res, {{"code", kSuccess}, {"province", store_.Province(req.get_param_value("openid"))}});
    });
    const std::pair<const char*, RankStore::Board> boards[] = {
        {"/rank/daily", RankStore::Board::Daily},
        {"/rank/world", RankStore::Board::World},
        {"/rank/province", RankStore::Board::Province}};
    for (auto [path, board] : boards) {
        // The board is captured by value, as the loop variable is gone when a request arrives.
        s.Get(p + path, [this, board](const httplib::Request& req, httplib::Response& res) {
            RankData data = store_.Ranks(board, req.get_param_value("openid"), today_(), kListLimit);
            Json list = Json::array();
            for (const auto& item : data.rankList) list.push_back(ItemJson(item));
            Reply(
                res,
                {{"code", kSuccess}, {"myRankItemData", ItemJson(data.myRankItemData)}, {"rankList", list}});
        });
    }
    // Store failures arrive here as std::runtime_error, and their message becomes the plain-text
    // body.
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
        std::string why = "server error";
        try {
            if (e) std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            why = ex.what();
        }
        res.status = 500;
        res.set_content(why, "text/plain");
    });
}

bool DevServer::Listen(const std::string& host, int port, const std::string& certFile,
                       const std::string& keyFile) {
    // HTTPS needs both files; with either one empty the server speaks plain HTTP.
    if (!certFile.empty() && !keyFile.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
        if (!tls->is_valid()) return false;
        server_ = std::move(tls);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    Routes();
    return server_->listen(host.c_str(), port);
}

// Binding happens on the calling thread, so the port or the failure is known before a thread
// exists. The wait at the end lets a caller connect, or call Stop, as soon as this returns.
int DevServer::Start(const std::string& host) {
    server_ = std::make_unique<httplib::Server>();
    Routes();
    int port = server_->bind_to_any_port(host.c_str());
    if (port < 0) return -1;
    thread_ = std::make_unique<std::thread>([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

// Stopping makes the blocking listen call return, which is what lets the join finish. A second
// call finds no thread left to join.
void DevServer::Stop() {
    if (server_) server_->stop();
    if (thread_ && thread_->joinable()) thread_->join();
    thread_.reset();
}
