/*
 * Opens the win panel inside a running HUD scene and checks what the player gets out of it: coins,
 * texts, skin progress and the panel that follows. A test passes a won level to the helper, which
 * writes the player data, loads the panel and waits out its pop-in; the test then taps buttons or
 * reports a video result. The coin balance carries over between openings within a test, so payouts
 * are compared with a balance read just before them.
 */
#include "game/hud/WinPanel.h"

#include "engine/ui/Image.h"
#include "game/hud/HudScene.h"
#include "game/hud/PanelOpener.h"
#include "game/hud/StartPanel.h"
#include "game/meta/SkinGetPop.h"
#include "game/online/RankLayer.h"
#include "game/shell/EventType.h"

namespace {

class WinPanelScene : public HudScene {
protected:
    /// The level manager's opening of the panel after `won` was passed.
    WinPanel* OpenAfterWinning(int won) {
        // The panel speaks of the level before the stored one: won 2 stores 3, and the title then
        // reads level 2.
        Data().SetLevel(won + 1);
        UI().AsyncLoadUIRes("WinPanel", UIType::Panel, [](qe::Object* o) { PanelOpener::Stretch(o); });
        WinPanel* win = Await<WinPanel>();
        // A tenth of a second past the pop-in, so that taps and marker readings start from a
        // settled panel.
        run.Seconds(WinPanel::kPopSeconds + 0.1f);
        return win;
    }
};

TEST_F(WinPanelScene, TheZoneUnderTheMarkerSetsCoinsAndTexts) {
    WinPanel* win = OpenAfterWinning(2);
    ASSERT_NE(win, nullptr);
    win->haveSeeAd = true;
    struct Case {
        float x;
        int coins;
        const char* rate;
    };
    // The base is 200 coins, so x5 gives 1000 and x2 gives 400. An edge belongs to the zone on its
    // right: -163.8 is already x3 while -163.9 is still x2, and 163.8 is already x2.
    const Case cases[] = {{0, 1000, "获得x5"},      {-163.8f, 600, "获得x3"}, {-163.9f, 400, "获得x2"},
                          {-100.2f, 800, "获得x4"}, {-34.2f, 1000, "获得x5"}, {35.1f, 800, "获得x4"},
                          {163.8f, 400, "获得x2"},  {235, 400, "获得x2"},     {120, 600, "获得x3"}};
    for (const Case& c : cases) {
        // No frame runs between placing the marker and reading the zone, so the sweep cannot shift
        // it.
        win->SetMarkerX(c.x);
        win->ReadZone();
        EXPECT_EQ(win->getNums, c.coins) << c.x;
        EXPECT_EQ(win->getNumsText->text, "+" + std::to_string(c.coins)) << c.x;
        EXPECT_EQ(win->rateText->text, c.rate) << c.x;
    }
}

TEST_F(WinPanelScene, TheMarkerSweepsBetweenItsTurningPointsAndStopsForTheVideo) {
    WinPanel* win = OpenAfterWinning(2);
    ASSERT_NE(win, nullptr);
    // Both start at the centre, so the checks below pass only if the marker has visited both
    // sides.
    float lo = 0, hi = 0;
    for (int i = 0; i < 200; ++i) {
        run.Step();
        lo = std::min(lo, win->MarkerX());
        hi = std::max(hi, win->MarkerX());
    }
    // The marker moves in frame steps and may turn without a frame landing right on 235, hence the
    // margin of 10; going past 235 is a failure.
    EXPECT_GT(hi, 225);
    EXPECT_LE(hi, 235);
    EXPECT_LT(lo, -225);
    EXPECT_GE(lo, -235);

    Tap(win->seeAdBtn.Get());
    float frozen = win->MarkerX();
    run.Seconds(0.5f);
    EXPECT_EQ(win->MarkerX(), frozen) << "frozen while the video plays";
}

TEST_F(WinPanelScene, StartWithoutVideoPaysTheBaseOnceAndOpensTheNextStartPanel) {
    // Cleared first, so that finding them set afterwards proves the opening did it.
    RankLayer::sForceReqDailyRankData = RankLayer::sForeceReqWorldRankData = false;
    WinPanel* win = OpenAfterWinning(2);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(RankLayer::sForceReqDailyRankData && RankLayer::sForeceReqWorldRankData)
        << "leaderboards ask again";
    EXPECT_EQ(win->awarkLevelText->text, "关卡2");
    EXPECT_TRUE(HudHidden());
    EXPECT_TRUE(home->isStop);
    int coins = Data().GetCoin();
    Tap(win->startBtn.Get());
    EXPECT_EQ(Data().GetCoin(), coins + 200);
    EXPECT_EQ(Toast(), "恭喜获得200金币");
    EXPECT_EQ(Find<WinPanel>(), nullptr);
    EXPECT_EQ(lot.rebuilds, 1);
    EXPECT_NE(Find<StartPanel>(), nullptr);
    // A second later the balance is the same, so no delayed payout follows the first.
    run.Seconds(1);
    EXPECT_EQ(Data().GetCoin(), coins + 200);
}

TEST_F(WinPanelScene, AWatchedVideoPaysTheZoneOnceAndAFailedOneLeavesTheBase) {
    WinPanel* win = OpenAfterWinning(2);
    ASSERT_NE(win, nullptr);
    int coins = Data().GetCoin();
    Tap(win->seeAdBtn.Get());
    // Read after the tap, because until then the marker still sweeps and the amount changes with
    // it. The lowest rate, x2, makes 400 the minimum.
    int zone = win->getNums;
    ASSERT_GE(zone, 400);
    VideoWatched("免费成功金币");
    // The repeated report must add nothing.
    VideoWatched("免费成功金币");
    EXPECT_EQ(Data().GetCoin(), coins + zone) << "the zone only, never the base as well";
    EXPECT_EQ(Find<WinPanel>(), nullptr);
    EXPECT_NE(Find<StartPanel>(), nullptr);

    win = OpenAfterWinning(3);
    ASSERT_NE(win, nullptr);
    coins = Data().GetCoin();
    Tap(win->seeAdBtn.Get());
    run.Seconds(0.5f);
    Tap(win->startBtn.Get());
    EXPECT_EQ(Data().GetCoin(), coins + 200) << "no answer from the video: the base on start";
}

TEST_F(WinPanelScene, SkinProgressCountsTowardTheNextLevelSkinAndItsWinShowsTheSkinUnlocked) {
    // With the other two lists emptied, these car skins at levels 5 and 10 are the ones left to
    // aim for.
    App::Instance()->m_Cars = {{SkinType::Car, 0, UnlockType::Level, 5},
                               {SkinType::Car, 1, UnlockType::Level, 10}};
    App::Instance()->m_Persons.clear();
    App::Instance()->m_Particles.clear();
    App::Instance()->maxSkinLevel = 10;

    WinPanel* win = OpenAfterWinning(4);
    ASSERT_NE(win, nullptr);
    // Four wins toward the skin of level 5 fill 4/5 of the bar, 0.8.
    EXPECT_EQ(win->keyText->text, "4/5");
    EXPECT_FLOAT_EQ(win->activeSkinSlider->FillAmount(), 0.8f);
    run.Frames(3);
    ASSERT_GT(win->levelSkinParTra->ChildCount(), 1u);
    EXPECT_EQ(win->levelSkinParTra->Child(0)->Name(), "PackLevelSkin5(Clone)");
    EXPECT_TRUE(win->lockTra->ActiveSelf());
    EXPECT_EQ(win->GetObject().transform().LocalPosition(), (qe::Vec3{0, 0, 0}));
    Tap(win->startBtn.Get());

    win = OpenAfterWinning(5);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->keyText->text, "5/5");
    EXPECT_FALSE(win->lockTra->ActiveSelf()) << "this win unlocked the skin";
    // The panel is moved away and not closed, so the same pointer is used again once the pop-up is
    // gone.
    EXPECT_EQ(win->GetObject().transform().LocalPosition(), (qe::Vec3{10000, 10000, 10000}))
        << "out of sight while the skin pop-up shows";
    ASSERT_NE(Await<SkinGetPop>(), nullptr);
    Tap(Find<SkinGetPop>()->getBtn.Get());
    EXPECT_EQ(win->GetObject().transform().LocalPosition(), (qe::Vec3{0, 0, 0}))
        << "the pop-up's closing brings it back";
    int coins = Data().GetCoin();
    Tap(win->startBtn.Get());
    EXPECT_EQ(Data().GetCoin(), coins + 200);

    // A highest skin level of 4 lies below the won level 6, which hides the bar even though the
    // list still holds a skin for level 10.
    App::Instance()->maxSkinLevel = 4;
    win = OpenAfterWinning(6);
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(win->skinPar->Parent()->ActiveSelf()) << "no level skin ahead: no progress";
}

}  // namespace
