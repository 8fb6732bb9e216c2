/*
 * Checks the object that outlives scene loads and links the game to its host: the start sequence,
 * pause and resume, deferred calls, the back key and messages sent in by method name. A
 * RecordingHost stands in for the platform and logs the calls made to it, while HostMessageTarget
 * plays the opposite direction. Most tests go through Start, which creates the object and runs one
 * frame, because the host is first called on that frame. Static state such as the video callbacks
 * and the dialog pointer is cleared again so that it cannot leak between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "fakes/RecordingHost.h"
#include "game/data/PrefsFolder.h"
#include "game/platform/HostMessageTarget.h"
#include "game/platform/MyAndroid.h"
#include "game/shell/DontDestroy.h"

namespace {

class Persistent : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        // Accepts any scene name and builds nothing, so tests can load scenes by name without
        // assets.
        world.SetSceneBuilder([](qe::World&, const std::string&) { return true; });
    }
    void TearDown() override {
        qe::Log::SetQuiet(false);
        // The dictionary is static and its callbacks may refer to locals of a finished test.
        MyAndroid::mVideoCallbackDict.clear();
    }
    // Starts the persistent object the way the first scene does.
    DontDestroy* Start() {
        DontDestroy* d = DontDestroy::Create(world);
        run.Step();
        return d;
    }
    PrefsFolder folder;
    RecordingHost host;
    qe::World world;
    qe::HeadlessRunner run{world};
};

TEST_F(Persistent, FirstActivationRunsTheHostStartSequenceInOrder) {
    // Scripted replies to the two debug queries. One is true and the other false, so a mix-up
    // between the flags would show.
    host.answers["isLogDebug"] = true;
    host.answers["isUiDebug"] = false;
    qe::LogCapture log;
    DontDestroy* d = DontDestroy::Create(world);
    // Create alone sets Instance and the frame rate; the host calls wait for the first frame.
    EXPECT_TRUE(host.calls.empty()) << "the host is told nothing before the first activation";
    EXPECT_EQ(DontDestroy::Instance, d);
    EXPECT_EQ(world.time.targetFrameRate, 60);
    run.Step();
    EXPECT_EQ(host.Methods(),
              (std::vector<std::string>{"setHostInfo", "initAds", "isLogDebug", "isUiDebug", "showBanner"}));
    // Tells the host which object and method to address, the same pair the message tests below
    // send to.
    EXPECT_EQ(host.calls[0].args,
              (std::vector<HostActivity::Value>{std::string("DontDestroy"), std::string("OnAndroidMsg")}));
    EXPECT_TRUE(DontDestroy::bLogDebug);
    EXPECT_FALSE(DontDestroy::bUIDebug);
    EXPECT_EQ(log.Count(qe::LogLevel::Info, "AppDebug:True"), 1);
    EXPECT_EQ(log.Count(qe::LogLevel::Info, "bUIDebug:False"), 1);
}

TEST_F(Persistent, SurvivesSceneLoadsAndTellsTheHostOnResumeOnly) {
    DontDestroy* d = Start();
    world.LoadScene("Quillon/Scenes/BuildScene");
    run.Step();
    ASSERT_EQ(DontDestroy::Instance, d);
    // Drops the calls made at start-up, so only the pause and resume calls are seen.
    host.calls.clear();
    world.SetApplicationPaused(true);
    EXPECT_TRUE(host.calls.empty());
    world.SetApplicationPaused(false);
    EXPECT_EQ(host.Methods(), (std::vector<std::string>{"checkResumeAd"}));
}

TEST_F(Persistent, DeferredCallsCountUnscaledTimeAndOrder) {
    DontDestroy* d = Start();
    std::vector<std::string> fired;
    // Game time stands still for the whole test, so anything that fires was timed by unscaled
    // time.
    world.time.timeScale = 0;
    d->DelayCall(1.0f, [&] { fired.push_back("1s"); });
    d->DelayCall(0.0f, [&] {
        fired.push_back("now");
        // Queued while the list is being processed. Even with no delay it must wait for the next
        // frame, or a callback that re-queues itself could keep one frame busy forever.
        d->DelayCall(0.0f, [&] { fired.push_back("added"); });
    });
    run.Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"now"})) << "an entry added by a callback waits a frame";
    run.Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"now", "added"}));
    // Still short of one second in total; the next 0.15 s takes it past.
    run.Seconds(0.9f);
    EXPECT_EQ(fired.size(), 2u);
    run.Seconds(0.15f);
    EXPECT_EQ(fired, (std::vector<std::string>{"now", "added", "1s"})) << "a paused game does not hold them";
    EXPECT_EQ(d->PendingDelayCalls(), 0u);
}

TEST_F(Persistent, BackKeyReachesTheHostOnlyInThePuzzleScene) {
    Start();
    struct Case {
        const char* scene;
        int backCalls;
    };
    // Only MainScene passes the key on to the host.
    const Case cases[] = {{"Quillon/Scenes/MainScene", 1}, {"Quillon/Scenes/BuildScene", 0}, {"Loading", 0}};
    for (const Case& c : cases) {
        world.LoadScene(c.scene);
        run.Step();
        // Loading a scene may cause host calls of its own, so the record is emptied just before
        // the key press.
        host.calls.clear();
        run.Key(qe::Key::Escape);
        run.Step();
        EXPECT_EQ(host.Count("xxBackPressed"), c.backCalls) << c.scene;
    }
}

TEST_F(Persistent, HostMessagesArriveByMethodName) {
    DontDestroy* d = Start();
    int rewarded = 0, ranked = 0;
    // The callback is stored under this text, and the host sends the same text back when the video
    // has been watched.
    MyAndroid::PlayVideo("复活", [&] { ++rewarded; });
    Event::Listener onRank([&] { ++ranked; });
    d->OpenRankEvent.Add(onRank);

    EXPECT_TRUE(HostMessageTarget::Send(world, "DontDestroy", "OnAndroidMsg", "复活"));
    // The message is still delivered, so Send returns true, but the callback was used up by the
    // first one and the reward stays at 1.
    EXPECT_TRUE(HostMessageTarget::Send(world, "DontDestroy", "OnAndroidMsg", "复活"));
    EXPECT_EQ(rewarded, 1);
    // False means that no handler has this name.
    EXPECT_FALSE(HostMessageTarget::Send(world, "DontDestroy", "NoSuchMethod", ""));

    struct Case {
        const char* json;
        bool raises;
    };
    // Both fields must be present as strings, though an empty one is accepted. A missing
    // avatarUrl, a numeric nickName and text that is not JSON each log one error and raise
    // nothing.
    const Case cases[] = {
        {R"({"nickName":"","avatarUrl":"http://a/b.png"})", true},
        {R"({"nickName":"小王"})", false},
        {R"({"nickName":3,"avatarUrl":""})", false},
        {"not json", false},
    };
    for (const Case& c : cases) {
        qe::LogCapture log;
        // The count runs on across the rows, so each row compares against its own starting value.
        int before = ranked;
        HostMessageTarget::Send(world, "DontDestroy", "OnUserInfo", c.json);
        EXPECT_EQ(ranked - before, c.raises ? 1 : 0) << c.json;
        EXPECT_EQ(log.Errors(), c.raises ? 0 : 1) << c.json;
    }
    // The listener captures a local counter, while the object lives in the fixture's world and
    // outlasts this function.
    d->OpenRankEvent.Remove(onRank);
}

TEST_F(Persistent, SubscriptionAnswersReachOnlyAnOpenDialog) {
    struct Dialog : DontDestroy::SubcribeTarget {
        std::vector<std::string> got;
        void OnReceivePoint(int x, int y) override {
            got.push_back(std::to_string(x) + "," + std::to_string(y));
        }
        void OnAgreeSubcribe() override { got.push_back("agree"); }
        void OnDisAgreeSubcribe() override { got.push_back("disagree"); }
    } dialog;
    DontDestroy* d = Start();
    // No dialog is registered yet, so these two calls must do nothing and leave no trace in the
    // result.
    d->OnAgreeSubcribe();
    d->OnWXTouchEnd(R"({"x":1,"y":2})");
    DontDestroy::sSubcribeDialog = &dialog;
    d->OnWXTouchEnd(R"({"x":10,"y":20})");
    // A point without two numeric coordinates is dropped and never reaches the dialog.
    d->OnWXTouchEnd(R"({"x":"a"})");
    d->OnAgreeSubcribe();
    d->OnDisAgreeSubcribe();
    // The dialog is a local variable, so the static pointer must be cleared before it is
    // destroyed.
    DontDestroy::sSubcribeDialog = nullptr;
    EXPECT_EQ(dialog.got, (std::vector<std::string>{"10,20", "agree", "disagree"}));
}

TEST_F(Persistent, ShadowMessagesSwitchTheFirstLight) {
    Start();
    // There is no light in the world yet; the message must be harmless.
    HostMessageTarget::Send(world, "DontDestroy", "CloseShadow", "");
    auto* light = world.CreateObject("Sun")->AddComponent<qe::Light>();
    HostMessageTarget::Send(world, "DontDestroy", "CloseShadow", "");
    EXPECT_EQ(light->shadows, qe::ShadowMode::None);
    HostMessageTarget::Send(world, "DontDestroy", "OpenShadow", "");
    EXPECT_EQ(light->shadows, qe::ShadowMode::Soft);
}

TEST(LevelMapping, LevelsPastTheLastFileCycleFromFileTwo) {
    const std::pair<int, int> cases[] = {{1, 1},     {2, 2},     {500, 500}, {501, 2},    {502, 3},
                                         {998, 499}, {999, 500}, {1000, 2},  {1498, 500}, {1499, 2}};
    for (auto [level, file] : cases) EXPECT_EQ(DontDestroy::CalculateLoadedLevel(level, 2), file) << level;
    // The second argument sets where the cycle starts. Level 510 is 9 steps past 501, so a start
    // of 10 gives 19.
    EXPECT_EQ(DontDestroy::CalculateLoadedLevel(510, 10), 19) << "another repeat start";
}

}  // namespace
