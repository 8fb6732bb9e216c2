/*
 * Runs the game's platform calls against the desktop host, covering videos and their rewards,
 * debug switches, documents and the quit question. A call on MyAndroid reaches the DesktopHost,
 * which answers it directly or keeps state such as a running video, and the reward later comes
 * back through a message to the DontDestroy object. The first fixture reads that state from the
 * host, while the second also opens the overlay and taps its buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/data/PrefsFolder.h"
#include "game/platform/MyAdType.h"
#include "game/platform/MyAndroid.h"
#include "game/shell/DontDestroy.h"
#include "host/DesktopHost.h"
#include "host/HostOverlay.h"

namespace {

class Desktop : public ::testing::Test {
protected:
    void SetUp() override { qe::Log::SetQuiet(true); }
    void TearDown() override {
        // The dictionary is static and its callbacks capture the fixture, so leftovers would point
        // into a destroyed test.
        MyAndroid::mVideoCallbackDict.clear();
        qe::Log::SetQuiet(false);
    }
    // The game started against the desktop host, as the executable does.
    void Boot(HostOptions options = {}) {
        // The host has to stand before DontDestroy starts, since the game may call the platform
        // from its first frame.
        host = std::make_unique<DesktopHost>(world, options);
        DontDestroy::Create(world);
        run.Step();
    }
    PrefsFolder folder;
    qe::World world;
    qe::HeadlessRunner run{world};
    // Declared after world, so the host is destroyed while the world it refers to still exists.
    std::unique_ptr<DesktopHost> host;
    int rewards = 0;
};

TEST_F(Desktop, WatchedVideoRewardsThroughTheHostMessageAfterItsCountdown) {
    Boot();
    ASSERT_EQ(host->TargetObject(), "DontDestroy");
    MyAndroid::PlayVideo(MyAdType::FreeCoin, [this] { ++rewards; });
    ASSERT_TRUE(host->Video().Showing());
    EXPECT_EQ(host->Video().Reason(), "免费金币");
    world.time.timeScale = 0;  // the game pauses under the video; its countdown goes on
    // The countdown takes 3 s: nothing may come at 2.8 s, and the reward must be there at 3.1 s.
    run.Seconds(2.8f);
    EXPECT_EQ(rewards, 0);
    run.Seconds(0.3f);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(host->Video().Showing());
    // Paying the reward also removes the request, so it cannot be paid twice.
    EXPECT_TRUE(MyAndroid::mVideoCallbackDict.empty());
}

TEST_F(Desktop, ClosingTheVideoEarlyRewardsNothing) {
    Boot();
    MyAndroid::PlayVideo(MyAdType::Revive, [this] { ++rewards; });
    run.Seconds(1.0f);
    host->Video().Close();
    // Runs well past the time at which the full video would have paid out.
    run.Seconds(3.0f);
    EXPECT_EQ(rewards, 0);
    // Closing early leaves the callback registered under its ad type, unlike a watched video,
    // which clears it.
    EXPECT_EQ(MyAndroid::mVideoCallbackDict.count(MyAdType::Revive), 1u)
        << "the request waits for the next one";
}

TEST_F(Desktop, QuickVideoSwitchRewardsOnTheNextFrameNotInsideTheRequest) {
    HostOptions quick;
    quick.quickVideo = true;
    Boot(quick);
    MyAndroid::PlayVideo(MyAdType::AddWalk, [this] { ++rewards; });
    // The request must return before its reward arrives, so callers can finish their own work
    // first even with the quick switch on.
    EXPECT_EQ(rewards, 0);
    run.Step();
    EXPECT_EQ(rewards, 1);
}

TEST_F(Desktop, DebugSwitchesComeFromTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool log, ui;
    };
    const Case cases[] = {
        {{}, false, false}, {{"--log-debug"}, true, false}, {{"--ui-debug", "--log-debug"}, true, true}};
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        ASSERT_TRUE(HostOptions::Parse(c.args, &o, &error)) << error;
        // Each pass builds a fresh host, and the two queries below are answered from that host's
        // options.
        DesktopHost h(world, o);
        EXPECT_EQ(MyAndroid::IsLogDebug(), c.log);
        EXPECT_EQ(MyAndroid::IsUIDebug(), c.ui);
    }
    HostOptions dirs;
    std::string dirError;
    ASSERT_TRUE(HostOptions::Parse({"--data-dir", "/tmp/p", "--frames", "5"}, &dirs, &dirError)) << dirError;
    EXPECT_EQ(dirs.dataDir, "/tmp/p");
    EXPECT_EQ(dirs.frames, 5);
    // In turn: a missing number, a value that is no number, an unknown switch and a missing
    // folder. Each must fail with a message.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--frames"}, {"--frames", "x"}, {"--fly"}, {"--data-dir"}}) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(HostOptions::Parse(bad, &o, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(Desktop, AnswersEveryMethodTheGameCalls) {
    Boot();
    // Opened after Boot, so start-up messages do not enter the counts below.
    qe::LogCapture log;
    MyAndroid::InitAds();
    MyAndroid::ShowBanner();
    MyAndroid::HideBanner();
    MyAndroid::CheckResumeAd();
    MyAndroid::ShowSingleDialogAd();
    MyAndroid::ShowDialogAd();
    MyAndroid::HideDialogAd();
    MyAndroid::ShowBigNativeAd();
    MyAndroid::HideBigNativeAd();
    MyAndroid::Report("k");
    MyAndroid::Report("k", "v");
    EXPECT_TRUE(MyAndroid::IsHwLogin());
    EXPECT_FALSE(MyAndroid::IsInExam());
    EXPECT_EQ(MyAndroid::GetBannerPercentToggle(), 0);
    EXPECT_EQ(MyAndroid::GetBannerAdsStartLevel(), 0);
    EXPECT_EQ(MyAndroid::GetCpAdsPercentToggle(), 0);
    EXPECT_EQ(MyAndroid::GetCpAdsStartLevel(), 0);
    MyAndroid::Vibrate(100);
    EXPECT_EQ(host->Vibrations(), 1);
    EXPECT_EQ(log.Count(qe::LogLevel::Info, "vibrate 100 ms"), 1);
    MyAndroid::ShowYinSi();
    EXPECT_TRUE(host->ShownDocument().starts_with("隐私政策"));
    MyAndroid::ShowFuWuXieYi();
    EXPECT_TRUE(host->ShownDocument().starts_with("用户服务协议"));
    // Checked before the deliberate bad call, which logs an error of its own.
    EXPECT_EQ(log.Errors(), 0);
    // An unknown method name is logged as an error and does not throw.
    host->Call("noSuchMethod", {});
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "no method noSuchMethod"), 1);
}

TEST_F(Desktop, BackKeyInThePuzzleAsksBeforeQuitting) {
    // Accepts any scene name without building anything, as the test needs only the scene's name to
    // be current.
    world.SetSceneBuilder([](qe::World&, const std::string&) { return true; });
    Boot();
    world.LoadScene("Quillon/Scenes/MainScene");
    run.Step();
    run.Key(qe::Key::Escape);
    ASSERT_TRUE(host->Quit().Asking());
    host->Quit().Answer(false);
    EXPECT_FALSE(host->Quit().QuitRequested());
    // Answering no ends the question but not the game, so a second press has to ask again before
    // yes can quit.
    run.Key(qe::Key::Escape);
    host->Quit().Answer(true);
    EXPECT_TRUE(host->Quit().QuitRequested());
}

}  // namespace

namespace {

// The host's screens, clicked the way a player would.
class DesktopScreens : public Desktop {
protected:
    void SetUp() override {
        Desktop::SetUp();
        Boot();
        // Boot creates the host, so the overlay can be opened only after it.
        host->ShowOverlay();
    }
    // Taps the middle of the button, halfway between two opposite corners. A failed assertion
    // leaves just this helper, and the calling test carries on.
    void Click(qe::Button* b) {
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->GetObject().ActiveInHierarchy()) << b->GetObject().Name() << " is not shown";
        auto corners = b->GetComponent<qe::RectTransform>()->WorldCorners();
        run.Tap(qe::Vec2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2));
    }
    qe::EventSystem events{world};
};

TEST_F(DesktopScreens, VideoShowsItsCountdownAndItsCloseButtonForfeitsTheReward) {
    MyAndroid::PlayVideo(MyAdType::UnlockSkin, [this] { ++rewards; });
    run.Step();
    ASSERT_TRUE(host->Overlay()->countdown()->GetObject().ActiveInHierarchy());
    // The text rounds up: a frame after the start nearly 3 s remain and it says 3, and after
    // another 1.5 s a little under 1.5 s remain and it says 2.
    EXPECT_EQ(host->Overlay()->countdown()->text, "3 秒后获得奖励");
    run.Seconds(1.5f);
    EXPECT_EQ(host->Overlay()->countdown()->text, "2 秒后获得奖励");
    Click(host->Overlay()->videoClose());
    // Long enough for the original countdown to have run out, so a reward that was merely delayed
    // would show up.
    run.Seconds(3.0f);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(host->Overlay()->videoClose()->GetObject().ActiveInHierarchy());
}

TEST_F(DesktopScreens, QuitQuestionAndTextsCloseFromTheirButtons) {
    MyAndroid::BackPressed();
    // Lets the overlay take up the new question, because Click refuses a button that is not shown.
    run.Step();
    Click(host->Overlay()->quitNo());
    run.Step();
    EXPECT_FALSE(host->Quit().Asking());
    EXPECT_FALSE(host->Quit().QuitRequested());
    MyAndroid::BackPressed();
    run.Step();
    Click(host->Overlay()->quitYes());
    EXPECT_TRUE(host->Quit().QuitRequested());

    MyAndroid::ShowYinSi();
    run.Step();
    Click(host->Overlay()->documentClose());
    run.Step();
    EXPECT_FALSE(host->DocumentOpen());
    // Both the host's state and the overlay's button must agree that the text is gone.
    EXPECT_FALSE(host->Overlay()->documentClose()->GetObject().ActiveInHierarchy());
}

}  // namespace
