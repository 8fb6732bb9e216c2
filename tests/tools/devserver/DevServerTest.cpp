/*
 * Runs the development server on the loopback address over a database in memory and checks what
 * the game's own HTTP client gets from it. Other players are entered by direct posts, while the
 * game's requests go through MyHttp in a stepped world, so a test has to pump frames until an
 * answer arrives. Results are read back both through the client and straight from the store. The
 * server address and the player's id are static, so they are set and cleared around each test.
 */
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataMgr.h"
#include "game/data/PrefsFolder.h"
#include "game/online/MyHttp.h"
#include "game/online/ServerData.h"
#include "game/shell/DontDestroy.h"
#include "tools/devserver/SqliteRankStore.h"

namespace {

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        // The port is known only once the server has started, so the client's address is put
        // together after this call.
        port = server.Start("127.0.0.1");
        ASSERT_GT(port, 0);
        MyHttp::sServerUrl = "http://127.0.0.1:" + std::to_string(port) + "/release";
        hub = DontDestroy::Create(world);
        http = world.CreateObject("MyHttp")->AddComponent<MyHttp>();
    }
    // These statics outlive the fixture. Clearing them keeps a later test from addressing this
    // server or going on as this test's player.
    void TearDown() override {
        MyHttp::sServerUrl.clear();
        MyHttp::SetTransport(nullptr);
        DontDestroy::sOpenId.clear();
        qe::Log::SetQuiet(false);
    }

    // Blocks until the server answers, with no need to step the world. No answer gives a null
    // value, and a body that is not JSON gives a discarded one instead of an exception.
    nlohmann::json Post(const std::string& path, const nlohmann::json& body) {
        httplib::Client client("127.0.0.1", port);
        auto res = client.Post(("/release" + path).c_str(), body.dump(), "application/json");
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }
    /// Another player who reached `level`.
    void OtherPlayer(const std::string& code, int level, const std::string& province = {}) {
        // The id follows from the code, so calling this again with the same code updates the same
        // player.
        std::string id = Post("/login", {{"code", code}})["openid"];
        Post("/gamedata",
             {{"dataVersion", 1}, {"gameData", "{}"}, {"openid", id}, {"score", level}, {"extraCode", 1}});
        if (!province.empty()) Post("/location", {{"openid", id}, {"province", province}});
    }
    // Steps the world until `done` holds, or gives up with false after 15 seconds of real time.
    // The pause between steps leaves time for the network exchange; the steady clock is not
    // affected by changes to the system time.
    bool Pump(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            run.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    /// The board as the game's own client receives it.
    std::optional<RankData> Board(void (MyHttp::*get)(MyHttp::RankCallback)) {
        // Stays empty if the request fails or is not answered in time. The callback writes to
        // these locals, so the function pumps until it has run.
        std::optional<RankData> got;
        bool answered = false;
        (http->*get)([&](bool ok, RankData data) {
            answered = true;
            if (ok) got = std::move(data);
        });
        EXPECT_TRUE(Pump([&] { return answered; }));
        return got;
    }
    static std::vector<int> Scores(const RankData& d) {
        std::vector<int> s;
        for (const auto& e : d.rankList) s.push_back(e.score);
        return s;
    }

    // Declared before the server, which refers to it, and so destroyed after it. The database
    // exists only in memory, so every test starts with no players.
    SqliteRankStore store{":memory:"};
    // The day comes from a function that always gives the same date, so the daily board does not
    // depend on when the test runs.
    DevServer server{store, "/release", [] { return std::string("2026-12-24"); }};
    int port = 0;
    PrefsFolder prefs;
    qe::World world;
    // A step of 1/200 s equals the 5 ms pause in Pump, so game time passes at about the pace of
    // real time.
    qe::HeadlessRunner run{world, 1.0f / 200};
    qe::LogCapture log;
    DontDestroy* hub = nullptr;
    MyHttp* http = nullptr;
};

TEST_F(DevServerTest, TheGamesOwnClientFillsAndReadsTheLeaderboards) {
    OtherPlayer("a", 5, "广东");
    OtherPlayer("b", 9);
    OtherPlayer("c", 7, "浙江");

    // Set before the login, because the server derives the player's id from this code.
    hub->m_TestCode = "testcode_me";
    bool loggedIn = false;
    http->GameLogin([&](bool ok) { loggedIn = ok; });
    ASSERT_TRUE(Pump([&] { return loggedIn; }));
    EXPECT_EQ(DontDestroy::sOpenId, DevServer::OpenIdFor("testcode_me"));
    hub->GetDataMgr()->SetLevel(8);
    http->UploadNameAndAvatartUrl("我", "");
    http->UploadUserLocation("广东");
    http->UploadGameData(1);
    // The three uploads travel on their own connections, so any of them may land last.
    ASSERT_TRUE(Pump([&] {
        // The store is asked directly, as the uploads report nothing back here. All three effects
        // must be present before a board is read.
        const std::string& me = DontDestroy::sOpenId;
        return store.GameData(me).has_value() && store.Province(me) == "广东" &&
               store.Ranks(RankStore::Board::World, me, "2026-12-24", 10).myRankItemData.name == "我";
    }));

    auto world_ = Board(&MyHttp::GetWorldRankData);
    ASSERT_TRUE(world_);
    // Highest score first. Ranks count from 1, so the player with 8 has rank 2 at index 1.
    EXPECT_EQ(Scores(*world_), (std::vector<int>{9, 8, 7, 5}));
    EXPECT_EQ(world_->myRankItemData.rank, 2);
    EXPECT_EQ(world_->rankList[1].name, "我");
    EXPECT_EQ(world_->rankList[1].rank, 2);

    auto province = Board(&MyHttp::GetProvinceRankData);
    ASSERT_TRUE(province);
    EXPECT_EQ(Scores(*province), (std::vector<int>{8, 5})) << "only players of the same province";

    auto daily = Board(&MyHttp::GetDailyRankData);
    ASSERT_TRUE(daily);
    // All four players uploaded under the same fixed day, so the daily board holds as many entries
    // as the world board.
    EXPECT_EQ(daily->rankList.size(), 4u);

    // Reads the stored text with the game's own parser, which shows that the level set before the
    // upload came through the server intact.
    ServerData snapshot;
    std::string error;
    ASSERT_TRUE(ServerData::FromJson(*store.GameData(DontDestroy::sOpenId), snapshot, error)) << error;
    EXPECT_EQ(snapshot.Level, 8);
}

TEST_F(DevServerTest, UnknownPlayersAndBadBodiesAreRefused) {
    EXPECT_EQ(Post("/gamedata", {{"openid", "nobody"}, {"score", 3}})["code"], DevServer::kBadRequest);
    httplib::Client client("127.0.0.1", port);
    // Uses a client of its own because Post can only send well-formed JSON. The refusal must still
    // be JSON that carries a code.
    auto res = client.Post("/release/login", "not json", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(nlohmann::json::parse(res->body)["code"], DevServer::kBadRequest);
    // The refused upload must not have created a player: the board stays empty, and -1 marks
    // someone without a rank.
    EXPECT_TRUE(store.Ranks(RankStore::Board::World, "nobody", "2026-12-24", 10).rankList.empty());
    EXPECT_EQ(store.Ranks(RankStore::Board::World, "nobody", "2026-12-24", 10).myRankItemData.rank, -1);
}

TEST_F(DevServerTest, ScoresOnlyRiseAndTheDailyBoardCountsToday) {
    OtherPlayer("a", 5);
    // The same player again with a lower score: there must still be one entry, and it keeps the 5.
    OtherPlayer("a", 3);
    auto world_ = store.Ranks(RankStore::Board::World, DevServer::OpenIdFor("a"), "2026-12-24", 10);
    EXPECT_EQ(Scores(world_), (std::vector<int>{5}));
    // Asking for the following day gives an empty board, since the scores were entered under the
    // server's fixed day.
    EXPECT_TRUE(store.Ranks(RankStore::Board::Daily, "", "2026-12-25", 10).rankList.empty());
}

}  // namespace
