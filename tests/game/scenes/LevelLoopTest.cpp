// The puzzle as a whole loop with the real level manager: start panel, play, win panel, the next level's
// start panel; and a lost level through both fail panels back to its own start.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/data/MyWxPrefs.h"
#include "game/hud/FailNextPanel.h"
#include "game/hud/FailPanel.h"
#include "game/hud/HudScene.h"
#include "game/hud/StartPanel.h"
#include "game/hud/WinPanel.h"
#include "game/level/LevelMgr.h"

namespace {

class LevelLoop : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        LevelControl::Instance = nullptr;
        mgr = App::GetLevelMgr();
        ASSERT_NE(mgr, nullptr);
        Data().SetLevel(2);
        home->RefreshLevel(true, false);
    }
    /// Waits for the start panel's button and presses it.
    void PressStart() {
        auto* start = Await<StartPanel>();
        ASSERT_NE(start, nullptr);
        run.Seconds(1);
        Tap(start->startBtn.Get());
        ASSERT_EQ(Find<StartPanel>(), nullptr);
    }
    bool LevelBuilt() const { return mgr->nowLevelObj && mgr->nowCarNums > 0; }

    LevelMgr* mgr = nullptr;
};

TEST_F(LevelLoop, AWonLevelPaysAndHandsOverToTheNextLevelsStartPanel) {
    ASSERT_TRUE(run.Until([&] { return LevelBuilt(); }, 5));
    PressStart();
    qe::Object* played = mgr->nowLevelObj.Get();
    int coins = Data().GetCoin();
    for (int cars = mgr->nowCarNums; cars > 0; --cars) mgr->DecreaseAndCheckCarNums();
    EXPECT_EQ(Data().GetLevel(), 3);

    auto* win = Await<WinPanel>(4);
    ASSERT_NE(win, nullptr);
    run.Seconds(0.5f);
    EXPECT_EQ(win->awarkLevelText->text, "关卡2");
    Tap(win->startBtn.Get());
    EXPECT_EQ(Data().GetCoin(), coins + 200);
    ASSERT_TRUE(run.Until([&] { return LevelBuilt() && mgr->nowLevelObj.Get() != played; }, 5))
        << "level 3 is built";
    EXPECT_EQ(home->level->text, "关卡 3");
    PressStart();
    EXPECT_FALSE(HudHidden());
    EXPECT_TRUE(home->isWaitFirstMove);
}

TEST_F(LevelLoop, AGameKilledOnTheWinPanelPaysThatWinOnceOnTheNextStart) {
    ASSERT_TRUE(run.Until([&] { return LevelBuilt(); }, 5));
    PressStart();
    int coins = Data().GetCoin();
    pid_t game = fork();
    if (game == 0) {
        alarm(30);
        for (int cars = mgr->nowCarNums; cars > 0; --cars) mgr->DecreaseAndCheckCarNums();
        if (!Await<WinPanel>(4)) _exit(3);
        run.Seconds(0.5f);
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed on the win panel";

    MyWxPrefs::CloseStore();
    for (int start = 1; start <= 2; ++start) {
        DataMgr next;
        EXPECT_EQ(next.GetLevel(), 3) << "start " << start;
        EXPECT_EQ(next.GetCoin(), coins + RoulettePanel::kBaseCoins) << "start " << start;
        EXPECT_EQ(next.GetWinCoins(), 0);
    }
}

TEST_F(LevelLoop, OutOfStepsGivenUpRestartsTheSameLevel) {
    ASSERT_TRUE(run.Until([&] { return LevelBuilt(); }, 5));
    PressStart();
    home->isWaitFirstMove = false;
    home->nowWalk = 1;
    home->DecreaseWalk();
    auto* fail = Await<FailPanel>();
    ASSERT_NE(fail, nullptr) << "cars are left in the lot";
    run.Frames(2);
    qe::Object* played = mgr->nowLevelObj.Get();
    Tap(fail->nextBtn.Get());
    auto* next = Await<FailNextPanel>();
    ASSERT_NE(next, nullptr);
    run.Seconds(0.5f);
    Tap(next->startBtn.Get());
    ASSERT_TRUE(run.Until([&] { return LevelBuilt() && mgr->nowLevelObj.Get() != played; }, 5));
    EXPECT_EQ(Data().GetLevel(), 2);
    EXPECT_EQ(home->nowWalk, App::Instance()->GetLevelData(2)->walk);
    PressStart();
}

}  // namespace
