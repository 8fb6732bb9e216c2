/*
 * Runs the game headless and checks two ways to earn free coins, a bubble on the HUD that comes
 * and goes and a shop panel. Both follow one path: a tap asks the host for a video, nothing is
 * paid until the answer under their shared label arrives, and then the coins, the number on screen
 * and a toast change together. The bubble runs on game time, so a pause stops it, and the shop
 * holds such a pause while it is open over the level.
 */
#include "game/city/BuildMainPanel.h"
#include "game/city/MyController.h"
#include "game/data/MyWxPrefs.h"
#include "game/hud/HudScene.h"
#include "game/hud/PanelOpener.h"
#include "game/meta/AddCoinPanel.h"
#include "game/meta/RandomCoin.h"

namespace {

// 59 and 60 stand on either side of the minute, and 125 = 2 * 60 + 5 gives 02:05 with both parts
// padded to two digits.
TEST(RandomCoinText, CountdownReadsMinutesAndSeconds) {
    const std::pair<int, const char*> cases[] = {{180, "03:00"}, {59, "00:59"}, {60, "01:00"},
                                                 {0, "00:00"},   {9, "00:09"},  {125, "02:05"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(RandomCoin::FormatTime(seconds), text) << seconds;
}

class CoinRewards : public HudScene {
protected:
    RandomCoin* Bubble() { return Find<RandomCoin>(); }
    // Hiding the bubble switches off m_obj, and RandomCoin can still be found meanwhile, so
    // finding the component says nothing about whether the bubble shows.
    bool BubbleShown() { return Bubble()->m_obj->ActiveSelf(); }
    std::string BubbleTime() { return Bubble()->m_lbTime->text; }
    AddCoinPanel* OpenShop() {
        Tap(ButtonAt(UI().GetInsObj("HomePanel"), "CoinPanel/AddBtn"));
        return Await<AddCoinPanel>();
    }
    bool Paused() const { return TimeScale() == 0 && home->isStop; }
};

TEST_F(CoinRewards, TheBubbleShowsAfterFiveMinutesCountsDownAndComesBackAfterAClaim) {
    ASSERT_NE(Bubble(), nullptr) << "the HUD carries the bubble";
    EXPECT_FALSE(BubbleShown());
    run.Seconds(RandomCoin::kWaitSeconds - 1);
    EXPECT_FALSE(BubbleShown());
    run.Seconds(1.1f);
    ASSERT_TRUE(BubbleShown());
    EXPECT_EQ(BubbleTime(), "03:00");
    // The bubble came up about 0.1 seconds ago, so 121 seconds leave 59 of the 180.
    run.Seconds(121);
    EXPECT_EQ(BubbleTime(), "00:59");

    int coins = Data().GetCoin();
    Tap(Bubble()->m_obj->GetComponent<qe::Button>());
    Tap(Bubble()->m_obj->GetComponent<qe::Button>());
    EXPECT_EQ(host.Count("showVideoAd"), 1) << "a second press while the video is pending starts none";
    run.Seconds(2);
    EXPECT_TRUE(BubbleShown()) << "the countdown goes on while the video plays";
    EXPECT_EQ(BubbleTime(), "00:57");
    VideoWatched("免费金币");
    EXPECT_EQ(Data().GetCoin(), coins + 300);
    EXPECT_EQ(home->coinNums->text, std::to_string(coins + 300));
    EXPECT_EQ(Toast(), "恭喜获得300金币.");
    EXPECT_FALSE(BubbleShown()) << "a claim hides the bubble at once";
    VideoWatched("免费金币");
    EXPECT_EQ(Data().GetCoin(), coins + 300) << "paid once";

    // The claim starts the full wait again, and the rest of the old countdown is not carried over.
    run.Seconds(RandomCoin::kWaitSeconds + 0.1f);
    EXPECT_TRUE(BubbleShown());
    EXPECT_EQ(BubbleTime(), "03:00") << "a fresh countdown";
}

TEST_F(CoinRewards, AnUnclaimedBubbleHidesAfterItsCountdownAndItsWaitsFreezeWhilePaused) {
    run.Seconds(RandomCoin::kWaitSeconds + 0.1f);
    ASSERT_TRUE(BubbleShown());
    HomePanel::PauseHold pause = HomePanel::HoldPause();
    run.Seconds(10);
    EXPECT_EQ(BubbleTime(), "03:00") << "game time stands still";
    pause.Release();
    // The bubble holds 00:00 for a moment before it goes: it is still there half a second past the
    // countdown and gone a second later.
    run.Seconds(RandomCoin::kTotalSeconds + 0.5f);
    EXPECT_TRUE(BubbleShown()) << "00:00 still shows";
    run.Seconds(1);
    EXPECT_FALSE(BubbleShown());
}

TEST_F(CoinRewards, TheShopPaysTwoHundredPausesWhileOpenAndCountsEveryOpening) {
    int offers = MyWxPrefs::DailyVideoOrShareCount();
    int coins = Data().GetCoin();
    AddCoinPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    run.Frames(2);
    EXPECT_EQ(MyWxPrefs::DailyVideoOrShareCount(), offers + 1);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(HudHidden());

    Tap(shop->videoBtn.Get());
    EXPECT_EQ(host.Count("showVideoAd"), 1);
    EXPECT_NE(Find<AddCoinPanel>(), nullptr) << "an unfinished video changes nothing";
    VideoWatched("免费金币");
    EXPECT_EQ(Data().GetCoin(), coins + 200);
    EXPECT_EQ(home->coinNums->text, std::to_string(coins + 200));
    EXPECT_EQ(Toast(), "恭喜获得200金币!");
    EXPECT_EQ(Find<AddCoinPanel>(), nullptr);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(HudHidden());

    // A video closed early sends nothing back: the shop stays as it was and, once the guard against a
    // double press has passed, asks again.
    shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    Tap(shop->videoBtn.Get());
    Tap(shop->videoBtn.Get());
    // One video from the first opening and one from this pair of presses: the second press falls
    // within the guard.
    EXPECT_EQ(host.Count("showVideoAd"), 2);
    // The open shop holds the game paused, so the guard has to run on time that the pause does not
    // stop, or the next request would never go out.
    run.Seconds(VideoRequest::kGuardSeconds + 0.1f);
    EXPECT_EQ(Data().GetCoin(), coins + 200);
    Tap(shop->videoBtn.Get());
    EXPECT_EQ(host.Count("showVideoAd"), 3);
    Tap(shop->giveUpBtn.Get());
    EXPECT_EQ(Find<AddCoinPanel>(), nullptr);
    EXPECT_EQ(MyWxPrefs::DailyVideoOrShareCount(), offers + 2) << "counted without a payout";
    EXPECT_EQ(Data().GetCoin(), coins + 200);
    EXPECT_FALSE(Paused());
}

TEST_F(CoinRewards, TheShopOverAScreenThatPausedLeavesItPausedAndHidden) {
    // Stands for the skin screen: it hid the HUD and paused the level before the shop opened.
    HomePanel::PauseHold skinScreen = HomePanel::HoldPause();
    UI().HomeIsOpenAndNoVisible(true);
    // With the wait for the first move over, the pause is what must keep nowTime still below.
    home->isWaitFirstMove = false;
    int clock = home->nowTime;
    PanelOpener::Open("AddCoinPanel", UIType::Pop);
    AddCoinPanel* shop = Await<AddCoinPanel>();
    ASSERT_NE(shop, nullptr);
    run.Frames(2);
    // Closing gives back the shop's own hold and leaves the one in skinScreen, so the game runs
    // again only after both are released.
    Tap(shop->giveUpBtn.Get());
    EXPECT_EQ(Find<AddCoinPanel>(), nullptr);
    EXPECT_TRUE(Paused()) << "the skin screen is still open";
    EXPECT_TRUE(HudHidden());
    run.Seconds(2.2f);
    EXPECT_EQ(home->nowTime, clock);
    skinScreen.Release();
    EXPECT_FALSE(Paused());
}

TEST_F(CoinRewards, OneFreeCoinAnswerPaysOnlyTheRequesterStillWaiting) {
    run.Seconds(RandomCoin::kWaitSeconds + 0.1f);
    ASSERT_TRUE(BubbleShown());
    int coins = Data().GetCoin();
    Tap(Bubble()->m_obj->GetComponent<qe::Button>());
    AddCoinPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    Tap(shop->videoBtn.Get());
    // The guard against a double press does not hold back a different requester, so both videos
    // start.
    ASSERT_EQ(host.Count("showVideoAd"), 2);
    VideoWatched("免费金币");
    // The second answer finds nobody waiting: the shop's request took the place of the bubble's,
    // and the first answer used it up.
    VideoWatched("免费金币");
    EXPECT_EQ(Data().GetCoin(), coins + 200) << "the shop asked last; the bubble's video was never answered";
    EXPECT_TRUE(BubbleShown());

    // A shop closed while its video was out is owed nothing, and nobody else is paid in its place.
    shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    Tap(shop->videoBtn.Get());
    // Closing the shop withdraws its request, so the answer that follows pays nothing.
    Tap(shop->giveUpBtn.Get());
    VideoWatched("免费金币");
    EXPECT_EQ(Data().GetCoin(), coins + 200);
    EXPECT_FALSE(Paused());
}

TEST_F(CoinRewards, InTheCityTheShopFreezesTheCameraAndRefreshesTheCitysCoins) {
    LevelControl::Instance = nullptr;
    Data().SetBuildGuide(true);  // a returning player: no first-visit guide over the city
    world.LoadScene("Quillon/Scenes/BuildScene");
    ASSERT_TRUE(run.Until([] { return BuildMainPanel::Instance && MyController::Instance; }, 5));
    run.Frames(2);
    int signs = 0;
    // The hook is kept and called from the counting wrapper, so the city's signs still refresh
    // while the test counts.
    auto citySigns = AddCoinPanel::sCoinInsteadSign;
    ASSERT_TRUE(citySigns) << "the city manager hooks the signs in";
    AddCoinPanel::sCoinInsteadSign = [&signs, citySigns] {
        ++signs;
        citySigns();
    };
    int coins = Data().GetCoin();
    int offers = MyWxPrefs::DailyVideoOrShareCount();

    Tap(BuildMainPanel::Instance->coinBtn.Get());
    AddCoinPanel* shop = Await<AddCoinPanel>();
    ASSERT_NE(shop, nullptr);
    run.Frames(2);
    EXPECT_TRUE(MyController::Instance->cannotControl) << "camera gestures are off while the shop is open";
    EXPECT_EQ(TimeScale(), 1) << "the city is not paused";
    EXPECT_EQ(MyWxPrefs::DailyVideoOrShareCount(), offers + 1);
    Tap(shop->videoBtn.Get());
    VideoWatched("免费金币");
    // The wrapper refers to the local signs, so the static hook must get its old value back before
    // this function ends.
    AddCoinPanel::sCoinInsteadSign = citySigns;
    EXPECT_EQ(Data().GetCoin(), coins + 200);
    EXPECT_EQ(BuildMainPanel::Instance->coinNums->text, std::to_string(coins + 200));
    EXPECT_EQ(signs, 1) << "every building's sign is refreshed";
    EXPECT_EQ(Toast(), "恭喜获得200金币!");
    EXPECT_EQ(Find<AddCoinPanel>(), nullptr);
    EXPECT_FALSE(MyController::Instance->cannotControl);
}

}  // namespace
