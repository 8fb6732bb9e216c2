#include "game/hud/StartPanel.h"

#include "game/hud/HudScene.h"

namespace {

using StartPanelScene = HudScene;

TEST_F(StartPanelScene, TheButtonWorksFromNineTenthsOfASecondAndLeavesTheClockForTheFirstDrag) {
    Data().SetLevel(2);
    home->RefreshLevel(true, false);
    auto* start = Find<StartPanel>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(HudHidden());
    EXPECT_EQ(UI().GetInsObj("StartPanel"), &start->GetObject());

    run.Seconds(0.8f);
    EXPECT_FALSE(start->startBtn->Interactable());
    Tap(start->startBtn.Get());
    EXPECT_NE(Find<StartPanel>(), nullptr) << "a tap before the button is usable does nothing";
    run.Seconds(0.1f);
    EXPECT_TRUE(start->startBtn->Interactable()) << "usable after 0.3 + 0.2 + 0.4 s";

    int time = home->nowTime;
    Tap(start->startBtn.Get());
    EXPECT_EQ(Find<StartPanel>(), nullptr);
    EXPECT_EQ(UI().GetInsObj("StartPanel"), nullptr);
    EXPECT_FALSE(HudHidden());
    EXPECT_FALSE(home->isStop);
    EXPECT_TRUE(home->isWaitFirstMove);
    run.Seconds(2);
    EXPECT_EQ(home->nowTime, time) << "the clock still waits for the first drag";
}

TEST_F(StartPanelScene, TheTutorialLevelOpensNoStartPanel) {
    ASSERT_EQ(Data().GetLevel(), 1);
    home->RefreshLevel(true, false);
    EXPECT_EQ(Find<StartPanel>(), nullptr);
    EXPECT_FALSE(HudHidden());
}

}  // namespace
