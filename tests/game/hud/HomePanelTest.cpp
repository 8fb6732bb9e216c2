/*
 * Drives the HUD's clock, step counter, pauses, items and level buttons against the fixture's fake
 * lot. A test sets state on home or lot, advances the runner, then reads fields and open panels
 * back. Rewards take several steps: a tap opens a panel, its button asks for a video, and the
 * effect comes when VideoWatched delivers the matching reason string. The clock stands still while
 * isWaitFirstMove is set or the time scale is 0, so tests that need it running clear the flag
 * first.
 */
#include "game/hud/HomePanel.h"

#include "game/hud/FailPanel.h"
#include "game/hud/HudScene.h"
#include "game/hud/ItemRemovePop.h"
#include "game/hud/PanelOpener.h"
#include "game/meta/AllChipPanel.h"

namespace {

TEST(HomePanelText, TimeReadsMinutesAndSeconds) {
    // The pairs sit on both sides of the zero padding and the minute change: 599 is 9 * 60 + 59
    // and reads 09:59, while 609 is 10 * 60 + 9 and reads 10:09.
    const std::pair<int, const char*> cases[] = {{90, "时间:01:30"},  {600, "时间:10:00"}, {5, "时间:00:05"},
                                                 {59, "时间:00:59"},  {10, "时间:00:10"},  {0, "时间:00:00"},
                                                 {609, "时间:10:09"}, {599, "时间:09:59"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(HomePanel::TimeText(seconds), text) << seconds;
}

using HomePanelScene = HudScene;

TEST_F(HomePanelScene, TheClockWaitsForTheFirstDragAndFreezesWhilePaused) {
    int start = home->nowTime;
    // More than 10 s leaves room for the seconds this test lets run without reaching the
    // out-of-time panel.
    ASSERT_GT(start, 10) << "the first level has a time budget";
    EXPECT_TRUE(home->isWaitFirstMove);
    run.Seconds(4);
    EXPECT_EQ(home->nowTime, start) << "held until the first drag";

    home->isWaitFirstMove = false;
    run.Seconds(3.2f);
    // A range rather than an exact 3, which leaves room for one tick not yet counted after 3.2 s.
    EXPECT_GE(start - home->nowTime, 2);
    EXPECT_LE(start - home->nowTime, 3);
    EXPECT_EQ(home->time->text, HomePanel::TimeText(home->nowTime));

    int paused = home->nowTime;
    home->StopGame();
    run.Seconds(3);
    EXPECT_EQ(home->nowTime, paused) << "a time scale of 0 freezes the clock";
    home->NextGame();
    run.Seconds(2.2f);
    EXPECT_LT(home->nowTime, paused);
}

TEST_F(HomePanelScene, PausesNestAndTheLastToLetGoRestoresWhatTheFirstFound) {
    auto paused = [this] { return TimeScale() == 0 && home->isStop; };
    home->NextGame();
    EXPECT_EQ(home->PauseDepth(), 0) << "a resume with no pause open does nothing";
    EXPECT_FALSE(paused());

    // Either closing order keeps play stopped until the last panel has gone.
    for (bool innerFirst : {true, false}) {
        // The outer hold finds time scale 1 and the inner one finds 0. If a hold simply put back
        // what it had found itself, closing the outer first would restart play under the inner
        // panel, and closing the inner last would leave the scale at 0.
        HomePanel::PauseHold outer = HomePanel::HoldPause();
        HomePanel::PauseHold inner = HomePanel::HoldPause();
        EXPECT_EQ(home->PauseDepth(), 2);
        (innerFirst ? inner : outer).Release();
        EXPECT_TRUE(paused()) << "innerFirst " << innerFirst;
        (innerFirst ? outer : inner).Release();
        EXPECT_EQ(TimeScale(), 1) << "innerFirst " << innerFirst;
        EXPECT_FALSE(home->isStop);
    }

    // A real panel over a held pause: its close must not restart the clock.
    home->isWaitFirstMove = false;
    // This hold stands for a panel underneath, so the item pop opened next is the second pause and
    // its closing must leave one open.
    HomePanel::PauseHold screen = HomePanel::HoldPause();
    Data().SetLevel(2);
    home->HideDown();
    Tap(home->addWalkBtn.Get());
    auto* pop = Await<ItemRemovePop>();
    ASSERT_NE(pop, nullptr);
    Tap(pop->refuseBtn.Get());
    EXPECT_EQ(Find<ItemRemovePop>(), nullptr);
    EXPECT_TRUE(paused()) << "still under the first panel";
    int clock = home->nowTime;
    run.Seconds(2.2f);
    EXPECT_EQ(home->nowTime, clock);
    // Assigning an empty hold over a live one has to release the old pause, or the depth would
    // never return to 0.
    screen = HomePanel::PauseHold();
    EXPECT_FALSE(paused()) << "a hold lets go when replaced";

    // A level that was already stopped (won) stays stopped after a panel over it closes.
    home->isStop = true;
    // The stop flag and the time scale are restored separately: here the hold found isStop true
    // with scale 1, and both must come back as found.
    HomePanel::HoldPause().Release();
    EXPECT_TRUE(home->isStop);
    EXPECT_EQ(TimeScale(), 1);
}

TEST_F(HomePanelScene, OutOfTimeOffersThirtySecondsForAVideoAndCountsDownAgain) {
    home->isWaitFirstMove = false;
    // One second left makes the next tick the last, so the fail panel must show within the 2.5 s
    // wait.
    home->nowTime = 1;
    auto* fail = Await<FailPanel>(2.5f);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->failText->text, "时间耗尽");
    EXPECT_EQ(fail->failAliveText->text, "加时");
    run.Frames(2);
    EXPECT_EQ(TimeScale(), 0) << "the level is paused under the fail panel";
    EXPECT_TRUE(HudHidden());

    Tap(fail->aliveBtn.Get());
    EXPECT_EQ(host.Count("showVideoAd"), 1);
    // The tap only requests the video. Closing the panel here would give the extra time away, or
    // lose the offer, before the host has answered.
    EXPECT_NE(Find<FailPanel>(), nullptr) << "open until the video reports success";
    VideoWatched("加时");
    EXPECT_EQ(Find<FailPanel>(), nullptr);
    EXPECT_EQ(home->nowTime, 30);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(home->isStop);
    EXPECT_FALSE(HudHidden());
    run.Seconds(2.5f);
    EXPECT_LT(home->nowTime, 30) << "the countdown runs again";
    // 2.5 s can take at most three ticks from 30, which leaves 27.
    EXPECT_GT(home->nowTime, 26);
}

TEST_F(HomePanelScene, OutOfStepsWaitsForDrivingCarsThenRevivesWithThreeAndTheItemGivesFive) {
    home->isWaitFirstMove = false;
    home->nowWalk = 1;
    lot.driving = true;
    home->DecreaseWalk();
    EXPECT_EQ(home->nowWalk, 0);
    EXPECT_EQ(home->nowWalkNums, 1);
    // With no steps left and a car still driving, the level isn't decided yet: that car may be the
    // last one out.
    run.Seconds(0.6f);
    EXPECT_EQ(Find<FailPanel>(), nullptr) << "waits while a car is driving";

    lot.driving = false;
    auto* fail = Await<FailPanel>();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->failText->text, "步数耗尽");
    EXPECT_EQ(fail->failAliveText->text, "步数+3");
    run.Frames(2);
    Tap(fail->aliveBtn.Get());
    VideoWatched("加步数");
    // The revival adds 3 to the 0 steps left; the item further down adds 5 to those 3, which gives
    // 8.
    EXPECT_EQ(home->nowWalk, 3);
    EXPECT_EQ(home->walk->text, "步数:3");

    Data().SetLevel(2);
    home->HideDown();
    Tap(home->addWalkBtn.Get());
    auto* pop = Await<ItemRemovePop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->homeFunctionType, HomeFunctionType::AddWalk);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_TRUE(home->isStop);
    Tap(pop->getBtn.Get());
    VideoWatched("加步数");
    EXPECT_EQ(home->nowWalk, 8);
    EXPECT_EQ(Find<ItemRemovePop>(), nullptr);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(home->isStop);
    EXPECT_FALSE(HudHidden());
}

TEST_F(HomePanelScene, TheLastStepOnACarLeavingAnEmptyLotOpensNoFailPanel) {
    home->isWaitFirstMove = false;
    home->nowWalk = 1;
    lot.cars = 1;
    lot.driving = true;
    home->DecreaseWalk();
    // Half a second passes with the step count at 0 and the car driving, so the wait for driving
    // cars is already under way when the lot empties.
    run.Seconds(0.5f);
    lot.cars = 0;
    lot.driving = false;
    // Long enough for the waiting check to notice that nothing drives any more; it must then see 0
    // cars and not report a loss.
    run.Seconds(1);
    EXPECT_EQ(Find<FailPanel>(), nullptr);
    EXPECT_EQ(TimeScale(), 1);
}

TEST_F(HomePanelScene, ItemsGrantTheirEffectOrChangeNothingWhenRefused) {
    Data().SetLevel(2);
    home->HideDown();
    // The second value is the reason string the host sends back, and it has to match the item
    // whose pop is open.
    const std::pair<qe::Button*, const char*> items[] = {{home->removeCarBtn.Get(), "移除车辆"},
                                                         {home->addTimeBtn.Get(), "加时"}};
    int time = home->nowTime;
    for (auto [button, reason] : items) {
        Tap(button);
        auto* pop = Await<ItemRemovePop>();
        ASSERT_NE(pop, nullptr) << reason;
        Tap(pop->getBtn.Get());
        VideoWatched(reason);
        EXPECT_EQ(Find<ItemRemovePop>(), nullptr) << reason;
    }
    EXPECT_EQ(lot.removed, 1);
    // The sum is exact because this test leaves the clock waiting for the first drag, so no tick
    // is lost while the pops are open.
    EXPECT_EQ(home->nowTime, time + 30);

    Tap(home->addWalkBtn.Get());
    auto* pop = Await<ItemRemovePop>();
    ASSERT_NE(pop, nullptr);
    int walk = home->nowWalk;
    Tap(pop->refuseBtn.Get());
    EXPECT_EQ(Find<ItemRemovePop>(), nullptr);
    EXPECT_EQ(home->nowWalk, walk);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(home->isStop);
}

TEST_F(HomePanelScene, PreviousLevelFromTheFirstGoesToTheLastAndTapsWithinTheGuardAreIgnored) {
    ASSERT_EQ(Data().GetLevel(), 1);
    home->Btn_FrontLevel();
    // Going back from level 1 wraps to 500. Going forward from 500 does not wrap, as the 501 below
    // shows.
    EXPECT_EQ(Data().GetLevel(), 500);
    EXPECT_EQ(lot.rebuilds, 1);
    home->Btn_FrontLevel();
    EXPECT_EQ(Data().GetLevel(), 500) << "inside the 1 s guard";
    run.Seconds(1.1f);
    home->Btn_AfterLevel();
    EXPECT_EQ(Data().GetLevel(), 501);
    // The ignored tap must not rebuild either: three taps, two rebuilds.
    EXPECT_EQ(lot.rebuilds, 2);
}

TEST_F(HomePanelScene, TheMapOpensTheLevelMapAndTheCityWaitsForLevelFour) {
    // Toast() returns text only while this flag is set, so clearing it keeps a toast from start-up
    // out of the checks below.
    ToastUtils::Instance->bAniming = false;
    Tap(ButtonAt(&home->GetObject(), "MapBtn"));
    auto* map = Await<AllChipPanel>();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(Toast(), PanelOpener::kComingSoon);
    EXPECT_TRUE(HudHidden());
    Tap(map->closeBtn.Get());
    EXPECT_EQ(Find<AllChipPanel>(), nullptr);
    EXPECT_FALSE(HudHidden());
    run.Seconds(0.6f);
    Tap(home->buildBtn.Get());
    EXPECT_EQ(Toast(), HomePanel::kBuildLocked) << "the city opens after level 3";
    // A refused tap must leave no trace in the data, so the flag has to stay false.
    EXPECT_FALSE(Data().GetSaveTemp());
}

}  // namespace
