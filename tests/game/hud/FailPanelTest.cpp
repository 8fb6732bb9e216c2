/*
 * Follows a lost level through its two panels: FailPanel offers a revival, and giving up leads to
 * FailNextPanel, whose start button or video restarts the same level. Panels load asynchronously,
 * so a test requests one, sets it up in the load callback and then waits for it to appear. The
 * lot's rebuild counter tells whether a restart really happened.
 */
#include "game/hud/FailPanel.h"

#include "game/hud/FailNextPanel.h"
#include "game/hud/HudScene.h"
#include "game/hud/StartPanel.h"
#include "game/platform/UMengReport.h"

namespace {

using FailPanelScene = HudScene;

TEST_F(FailPanelScene, AnAccidentGivenUpHidesThePedestrianReportsTheLossAndTheSecondPanelRestarts) {
    Data().SetLevel(3);
    home->RefreshLevel(true, true);
    // Zeroed after the refresh, so the 1 expected at the end counts the restart alone.
    lot.rebuilds = 0;
    home->isWaitFirstMove = false;
    // With the first-move wait cleared, 2.2 s gives the played-seconds counter time to reach 2, so
    // the report below carries a real duration.
    run.Seconds(2.2f);
    qe::Object* man = world.CreateObject("Walker");
    int revived = 0;
    UI().AsyncLoadUIRes("FailPanel", UIType::Pop, [&](qe::Object* o) {
        o->GetComponent<FailPanel>()->SetDes(
            FailType::KillMan, [&] { ++revived; }, man);
    });
    auto* fail = Await<FailPanel>();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->failText->text, "别撞行人");
    EXPECT_EQ(fail->failAliveText->text, "复活");
    run.Frames(2);
    // Both values are read before the tap, because the restart sets nowSecondNums back to 0.
    int coins = Data().GetCoin();
    int seconds = home->nowSecondNums;
    ASSERT_GE(seconds, 2);

    std::vector<std::vector<std::string>> ends;
    UMengReport::SetChannel([&](const std::string& hook, const std::vector<std::string>& args) {
        if (hook == "EndLevel") ends.push_back(args);
    });
    Tap(fail->nextBtn.Get());
    // The channel's lambda refers to the local list, so it is removed before that list goes out of
    // scope.
    UMengReport::SetChannel(nullptr);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], (std::vector<std::string>{"3", "False", std::to_string(seconds)}));
    EXPECT_FALSE(man->ActiveSelf());
    EXPECT_EQ(revived, 0);
    EXPECT_EQ(Find<FailPanel>(), nullptr);

    auto* next = Await<FailNextPanel>();
    ASSERT_NE(next, nullptr);
    run.Seconds(FailNextPanel::kPopSeconds + 0.1f);
    EXPECT_EQ(TimeScale(), 1) << "the second panel lets time run for its roulette";
    Tap(next->startBtn.Get());
    EXPECT_EQ(Find<FailNextPanel>(), nullptr);
    EXPECT_EQ(lot.rebuilds, 1) << "the same level is built again";
    EXPECT_EQ(Data().GetLevel(), 3) << "the failed level is not advanced";
    EXPECT_EQ(Data().GetCoin(), coins);
    EXPECT_EQ(home->nowSecondNums, 0);
    EXPECT_NE(Find<StartPanel>(), nullptr);
}

TEST_F(FailPanelScene, TheSecondPanelsVideoPaysTheZoneAndRestarts) {
    Data().SetLevel(3);
    UI().AsyncLoadUIRes("FailNextPanel", UIType::Panel, [](qe::Object*) {});
    auto* next = Await<FailNextPanel>();
    ASSERT_NE(next, nullptr);
    run.Seconds(0.3f);
    int coins = Data().GetCoin();
    Tap(next->seeAdBtn.Get());
    // Read after the tap, which stops the roulette; an earlier reading could name a different zone
    // from the one paid.
    int zone = next->getNums;
    run.Seconds(0.3f);
    EXPECT_EQ(next->getNums, zone) << "frozen";
    VideoWatched("免费失败金币");
    EXPECT_EQ(Data().GetCoin(), coins + zone);
    EXPECT_EQ(Toast(), "恭喜获得" + std::to_string(zone) + "金币");
    EXPECT_EQ(Find<FailNextPanel>(), nullptr);
    EXPECT_EQ(lot.rebuilds, 1);
}

TEST_F(FailPanelScene, ATypeOutsideTheTableSetsNothing) {
    UI().AsyncLoadUIRes("FailPanel", UIType::Pop, [](qe::Object* o) {
        o->GetComponent<FailPanel>()->SetDes(
            FailType(7), [] {}, nullptr);
    });
    auto* fail = Await<FailPanel>();
    ASSERT_NE(fail, nullptr);
    // A callable was passed in, so an empty m_ac shows that SetDes stored nothing for a type it
    // doesn't know.
    EXPECT_FALSE(fail->m_ac);
    EXPECT_TRUE(fail->adType.empty());
}

}  // namespace
