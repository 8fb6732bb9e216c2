#include "game/hud/StartPanel.h"

#include "game/hud/HudScene.h"
#include "game/level/LevelBoard.h"
#include "game/level/LevelSolver.h"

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

TEST_F(StartPanelScene, ShowsTheFewestSwipesTheSolverProvesForTheLevel) {
    for (int level : {2, 9}) {
        Data().SetLevel(level);
        const LevelDataSO* file = App::Instance()->GetLevelData(level);
        ASSERT_NE(file, nullptr);
        SolveResult best = LevelSolver::Solve(LevelBoard::FromLevel(*file));
        ASSERT_TRUE(best.proven) << level;
        home->RefreshLevel(true, false);
        auto* start = Find<StartPanel>();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->parText);
        run.Frames(1);
        EXPECT_EQ(start->parText->text, "最少 " + std::to_string(best.moves.size()) + " 步") << level;
        EXPECT_TRUE(start->parText->GetObject().ActiveInHierarchy());
        run.Seconds(1);
        Tap(start->startBtn.Get());
        ASSERT_EQ(Find<StartPanel>(), nullptr);
    }
}

TEST_F(StartPanelScene, TheTutorialLevelOpensNoStartPanel) {
    ASSERT_EQ(Data().GetLevel(), 1);
    home->RefreshLevel(true, false);
    EXPECT_EQ(Find<StartPanel>(), nullptr);
    EXPECT_FALSE(HudHidden());
}

}  // namespace
