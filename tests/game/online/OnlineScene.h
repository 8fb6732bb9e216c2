#pragma once
// The puzzle scene with its HUD, plus what the online screens' tests share: a transport whose replies the
// test hands out, a PNG maker, and the run-wide rank state put back after each test.
#include <stb_image_write.h>

#include <memory>
#include <string>
#include <vector>

#include "game/hud/HudScene.h"
#include "game/online/DailyRankUI.h"
#include "game/online/HttpTransport.h"
#include "game/online/MyHttp.h"
#include "game/online/ProvinceRankUI.h"
#include "game/online/RankLayer.h"
#include "game/online/WorldRankUI.h"

inline std::string Png(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width * height * 4), 200);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

/// Keeps every request; the test finishes them when it wants.
class HeldTransport : public HttpTransport {
public:
    struct Held {
        HttpRequest request;
        std::shared_ptr<HttpJob> job;
    };
    std::shared_ptr<HttpJob> Start(HttpRequest request) override {
        held.push_back({std::move(request), std::make_shared<HttpJob>()});
        return held.back().job;
    }
    /// Finishes the request for `url` with a 200 and `body`.
    bool Answer(const std::string& url, std::string body) {
        for (auto& h : held)
            if (h.request.url == url && !h.job->Done()) {
                h.job->Finish(HttpReply{true, 200, std::move(body), {}});
                return true;
            }
        return false;
    }
    std::vector<Held> held;
};

inline void ResetRankState() {
    DailyRankUI::sDailyRankData.reset();
    WorldRankUI::sWorldRankData.reset();
    ProvinceRankUI::sProvinceRankData.reset();
    RankLayer::sForceReqDailyRankData = RankLayer::sForeceReqWorldRankData =
        RankLayer::sForeceReqProvinceRankData = false;
    MyHttp::sServerUrl.clear();
    MyHttp::SetTransport(nullptr);
}

class OnlineScene : public HudScene {
protected:
    void SetUp() override {
        ResetRankState();
        auto t = std::make_unique<HeldTransport>();
        transport = t.get();
        MyHttp::SetTransport(std::move(t));
        HudScene::SetUp();
    }
    void TearDown() override {
        HudScene::TearDown();
        ResetRankState();
    }

    /// A list of `count` entries in rank order; the player holds `myRank` (negative: unranked).
    static RankData List(int count, int myRank) {
        RankData d;
        for (int i = 1; i <= count; ++i) d.rankList.emplace_back("", "p" + std::to_string(i), i, 10000 - i);
        d.myRankItemData = RankItemData("", "me", myRank, 0);
        return d;
    }
    /// The HUD's leaderboard button.
    RankLayer* OpenRank() {
        Tap(ButtonAt(&home->GetObject(), "RC/RankBtn"));
        RankLayer* layer = Await<RankLayer>();
        run.Frames(2);
        return layer;
    }

    HeldTransport* transport = nullptr;
};
