/*
 * Tests the game's HTTP client against real loopback servers, with the frame loop running at its
 * true pace because the sockets work in real time. A request returns at once and its callback
 * arrives in a later frame, so Pump steps the world until the answer is there or time runs out.
 * The transport and the server address are static, so tests that change them rely on them being
 * put back. The later tests use a transport that only counts, or none of the network at all, to
 * check what is refused before sending.
 */
#include "game/online/MyHttp.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <optional>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "game/data/PrefsFolder.h"
#include "game/online/LoopbackServer.h"
#include "game/shell/DontDestroy.h"

namespace {

// Builds a valid PNG in memory, four bytes per pixel and all of them 200. The encoder hands its
// output to the callback, which appends it to the string.
std::string Png(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width * height * 4), 200);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

struct Answer {
    bool ok = false;
    std::string text;
};

class MyHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        // Trusts this fixture's own certificate, so a loopback server built from it passes
        // verification.
        MyHttp::SetTransport(HttpTransport::CreateDefault(cert.CertFile()));
        http = world.CreateObject("MyHttp")->AddComponent<MyHttp>();
        // Shorter than the 5 s Pump waits by default, so a request that times out still delivers
        // its failure before the test gives up.
        http->m_TimeoutMs = 2000;
    }
    void TearDown() override {
        // The transport is static and would otherwise carry over into the next test.
        MyHttp::SetTransport(nullptr);
        qe::Log::SetQuiet(false);
    }

    /// Steps frames at their real pace until `done` holds or `seconds` of real time pass.
    bool Pump(const std::function<bool()>& done, float seconds = 5) {
        // Measured on the real clock, since counting frames says nothing about how long a socket
        // needs.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            run.Step();
            // 5 ms matches the runner's frame of 1/200 s, so game time and real time advance at
            // about the same rate.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    Answer Get(const std::string& url) {
        std::optional<Answer> answer;
        http->Get(url, [&](bool ok, std::string text) { answer = Answer{ok, std::move(text)}; });
        EXPECT_TRUE(Pump([&] { return answer.has_value(); })) << url << " never completed";
        // If no answer came, the failed expectation above is already recorded and the caller gets
        // ok = false with an empty text.
        return answer.value_or(Answer{});
    }

    TestCertificate cert;
    PrefsFolder prefs;
    // Declared before the runner, which is built on it; members are destroyed in reverse order, so
    // the world outlives the runner.
    qe::World world;
    qe::HeadlessRunner run{world, 1.0f / 200};
    qe::LogCapture log;
    MyHttp* http = nullptr;
};

TEST_F(MyHttpTest, PostSendsTheBodyAndHandsBackTheReply) {
    LoopbackServer server;
    std::string received;
    server.Routes().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        received = req.body;
        res.set_content("got:" + req.body, "text/plain");
    });
    server.Start();
    std::optional<Answer> answer;
    http->Post(server.Url("/echo"), R"({"a":1})", [&](bool ok, std::string text) {
        answer = Answer{ok, text};
    });
    // Even a quick reply has to wait for a frame, so callers can count on their callback not
    // running inside Post.
    EXPECT_FALSE(answer) << "never inside the request";
    ASSERT_TRUE(Pump([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->text, R"(got:{"a":1})");
    EXPECT_EQ(received, R"({"a":1})");
}

TEST_F(MyHttpTest, GetReportsSuccessOnlyForAnAnsweredRequest) {
    LoopbackServer server;
    server.Routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fine", "text/plain");
    });
    server.Routes().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    server.Start();
    Answer ok = Get(server.Url("/ok"));
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.text, "fine");

    // The server did answer here, but status 500 counts as a failure: its body "oops" is dropped
    // and the status goes to the log.
    Answer broken = Get(server.Url("/broken"));
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.text, "") << "a failure hands back no text";
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "HTTP 500"), 1);
}

TEST_F(MyHttpTest, AServerThatNeverAnswersFailsAtTheTimeOut) {
    SilentServer silent;
    // The limit is 300 ms and the bound below 3 s, which leaves room for a slow machine but not
    // for a hang.
    http->m_TimeoutMs = 300;
    auto start = std::chrono::steady_clock::now();
    Answer answer = Get(silent.Url("/rank"));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(answer.ok);
    EXPECT_LT(took, std::chrono::seconds(3)) << "the time-out, not the give-up slack or a hang";
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "/rank"), 1);
}

TEST_F(MyHttpTest, TlsIsVerifiedAgainstTheTrustedAuthoritiesOnly) {
    LoopbackServer server(cert);
    server.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hi", "text/plain");
    });
    server.Start();
    EXPECT_TRUE(Get(server.Url("/hello")).ok) << "trusted when its certificate is the authority";

    TestCertificate stranger;
    MyHttp::SetTransport(HttpTransport::CreateDefault(stranger.CertFile()));
    Answer refused = Get(server.Url("/hello"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "/hello"), 1);
}

TEST_F(MyHttpTest, UserInfoUploadSucceedsOnlyOnTheSuccessCode) {
    LoopbackServer server;
    std::string reply, path;
    // The pattern captures the last part of the path, which shows which operation the client
    // called.
    server.Routes().Post(R"(/release/(\w+))", [&](const httplib::Request& req, httplib::Response& res) {
        path = req.matches[1];
        res.set_content(reply, "application/json");
    });
    server.Start();
    http->m_BaseUrl = server.Url("/release/");
    struct Case {
        const char* reply;
        bool success;
    };
    // Only code 100 is a success. Another code, a missing code and a reply that is not JSON have
    // to leave the callback uncalled.
    for (Case c : {Case{R"({"code":100})", true}, Case{R"({"code":101})", false},
                   Case{R"({"msg":"x"})", false}, Case{"not json", false}}) {
        reply = c.reply;
        int successes = 0;
        http->UploadUserInfo(R"({"nick":"n"})", [&] { ++successes; });
        // A success ends the wait as soon as it arrives, within 5 s at most. A failure gives no
        // signal to wait for, so 0.5 s is left for a wrong callback to show itself; the result is
        // ignored because running out of time is expected there.
        Pump([&] { return successes > 0; }, c.success ? 5.0f : 0.5f);
        EXPECT_EQ(successes, c.success ? 1 : 0) << c.reply;
        EXPECT_EQ(path, "wxuser");
    }
}

TEST_F(MyHttpTest, AvatarsComeOnlyOverHttpsAndOnlyWhenSmall) {
    LoopbackServer server(cert);
    server.Routes().Get("/small.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Png(8, 4), "image/png");
    });
    server.Routes().Get("/wide.png", [](const httplib::Request&, httplib::Response& res) {
        // One pixel over the side limit, while the file itself stays small.
        res.set_content(Png(MyHttp::kMaxAvatarSide + 1, 1), "image/png");
    });
    server.Routes().Get("/huge.bin", [](const httplib::Request&, httplib::Response& res) {
        // One byte over the size limit. The content is no image either, but the label claims it
        // is.
        res.set_content(std::string(MyHttp::kMaxAvatarBytes + 1, 'x'), "image/png");
    });
    server.Start();
    struct Case {
        std::string url;
        bool arrives;
    };
    LoopbackServer plain;
    plain.Routes().Get("/small.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Png(8, 4), "image/png");
    });
    plain.Start();
    // Only the small picture over TLS may arrive. The same picture over plain HTTP, the one that
    // is too wide and the one that is too large are refused.
    for (const Case& c : {Case{server.Url("/small.png"), true}, Case{plain.Url("/small.png"), false},
                          Case{server.Url("/wide.png"), false}, Case{server.Url("/huge.bin"), false}}) {
        std::shared_ptr<qe::Texture> texture;
        qe::RoutineHandle h =
            http->StartRoutine(http->LoadRemoteTexture(c.url, [&](auto t) { texture = t; }));
        // Waits for the routine to end and not for a texture, since a refused picture leaves the
        // texture unset.
        EXPECT_TRUE(Pump([&] { return !h.Running(); })) << c.url;
        EXPECT_EQ(texture != nullptr, c.arrives) << c.url;
        if (texture) {
            EXPECT_EQ(texture->width, 8);
        }
    }
    // One avatar error for each of the three refused cases, and none for the one that arrived.
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "头像"), 3);
}

}  // namespace

namespace {

/// Counts what would go out; nothing ever answers.
class CountingTransport : public HttpTransport {
public:
    // The count lives in the test, because the transport itself is handed over to MyHttp and is
    // out of the test's reach afterwards.
    explicit CountingTransport(int& started) : started_(started) {}
    std::shared_ptr<HttpJob> Start(HttpRequest) override {
        ++started_;
        return std::make_shared<HttpJob>();
    }

private:
    int& started_;
};

TEST_F(MyHttpTest, ServerOperationsStayInertWithoutADevelopmentServer) {
    int started = 0;
    MyHttp::SetTransport(std::make_unique<CountingTransport>(started));
    int answers = 0;
    auto answered = [&](bool, RankData) { ++answers; };
    http->UploadGameData(1);
    http->UploadGameData(0);
    http->UploadNameAndAvatartUrl("n", "https://a/b.png");
    http->UploadUserLocation("p");
    http->GetOnlineConfig();
    http->GetDailyRankData(answered);
    http->GetWorldRankData(answered);
    http->GetProvinceRankData(answered);
    http->GetProvince();
    run.Frames(30);
    // Zero starts means the operations stop before the transport, and zero answers that the rank
    // callbacks are not called with a failure either.
    EXPECT_EQ(started, 0);
    EXPECT_EQ(answers, 0);
}

TEST_F(MyHttpTest, GameLoginAcceptsOnlyATestCodeWithSomethingAfterItsPrefix) {
    // The hub holds the test code that GameLogin checks.
    DontDestroy* hub = DontDestroy::Create(world);
    struct Case {
        const char* code;
        bool accepted;
    };
    // The prefix alone is refused, as are a code without the prefix and an empty one.
    for (Case c : {Case{"testcode_1", true}, Case{"testcode_abc", true}, Case{"testcode_", false},
                   Case{"code_1", false}, Case{"", false}}) {
        hub->m_TestCode = c.code;
        // Cleared in each round, so the error count belongs to the current code alone.
        log.Clear();
        if (c.accepted) {
            EXPECT_NO_THROW(http->GameLogin({})) << c.code;
            EXPECT_EQ(log.Errors(), 0) << c.code;
        } else {
            // A bad code is both logged and thrown, so a direct caller has to be ready for the
            // exception.
            EXPECT_THROW(http->GameLogin({}), std::runtime_error) << c.code;
            EXPECT_EQ(log.Count(qe::LogLevel::Error, MyHttp::kBadTestCode), 1) << c.code;
        }
    }
}

TEST_F(MyHttpTest, ABadTestCodeWithADevelopmentServerIsLoggedAndPlayGoesOn) {
    DontDestroy* hub = DontDestroy::Create(world);
    hub->m_TestCode = "wrong";
    // With an address set, the client logs in by itself during the first frames, which is where
    // the bad code is met.
    MyHttp::sServerUrl = "http://127.0.0.1:9/release";
    EXPECT_NO_THROW(run.Frames(3)) << "the start-up login catches its own error";
    // The address is static, so it is emptied again before later tests run.
    MyHttp::sServerUrl.clear();
    EXPECT_EQ(log.Count(qe::LogLevel::Error, MyHttp::kBadTestCode), 1);
}

TEST_F(MyHttpTest, BaseUrlJoinsItsPathWithOneSlash) {
    // A base with and without the closing slash has to give the same address, with neither a
    // doubled nor a missing slash.
    for (const char* base : {"https://h/release", "https://h/release/"}) {
        http->m_BaseUrl = base;
        EXPECT_EQ(http->Url(MyHttp::kUserInfoPath), "https://h/release/wxuser") << base;
    }
}

}  // namespace

TEST(OnlineConfigTest, GetValueFallsBackToOnePastEitherEnd) {
    OnlineConfig config = OnlineConfig::Default();
    EXPECT_EQ(config.gameName, "wx_Vostrel");
    EXPECT_EQ(config.GetValue(0), 1);
    config.shareConfig = {3, 5};
    // With two entries, indexes 0 and 1 give 3 and 5; -1 and 2 lie just outside the list and give
    // 1.
    for (auto [used, value] : {std::pair{-1, 1}, {0, 3}, {1, 5}, {2, 1}})
        EXPECT_EQ(config.GetValue(used), value) << used;
}
