// The puzzle as a whole loop with the real level manager: start panel, play, win panel, the next level's
// start panel; and a lost level through both fail panels back to its own start.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <tuple>

#include "engine/ui/Text.h"
#include "game/data/MyWxPrefs.h"
#include "game/hud/FailNextPanel.h"
#include "game/hud/FailPanel.h"
#include "game/hud/HudScene.h"
#include "game/hud/StartPanel.h"
#include "game/hud/WinPanel.h"
#include "game/level/LevelHint.h"
#include "game/level/LevelMgr.h"
#include "game/level/LevelPar.h"
#include "game/meta/AllChipPanel.h"
#include "game/traffic/Car.h"

namespace {

using Cell = std::tuple<bool, int, int, int>;  // vertical, length, x, z

// The id and the out flag are left out of the tuple, so cars from two boards that number them
// differently can be compared. A caller that cares whether the car is still in the lot has to
// check out itself, as Cells does.
Cell CellOf(const BoardCar& c) {
    return {c.vertical, c.length, c.x, c.z};
}

// The cars left in a lot, whatever their ids.
std::vector<Cell> Cells(const LevelBoard& board) {
    std::vector<Cell> cells;
    for (const BoardCar& c : board.Cars())
        if (!c.out) cells.push_back(CellOf(c));
    // Tuples sort by vertical, then length, x and z, so two boards holding the same cars give
    // equal vectors even when they list them in a different order.
    std::sort(cells.begin(), cells.end());
    return cells;
}

// Fixture that puts the player on level 2 and asks the HUD to refresh. It does not wait for the
// level to be built, so a test first runs until LevelBuilt and then calls PressStart.
class LevelLoop : public HudScene {
protected:
    // The base set-up comes first because home and the level manager are used right after it. The
    // level is set before RefreshLevel, so the refresh already sees level 2.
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
    // Both halves matter. After a win the played level's object can still be there while its count
    // is down to zero, so the count keeps a finished level from passing as a freshly built one.
    bool LevelBuilt() const { return mgr->nowLevelObj && mgr->nowCarNums > 0; }

    LevelMgr* mgr = nullptr;
};

TEST_F(LevelLoop, AWonLevelPaysAndHandsOverToTheNextLevelsStartPanel) {
    ASSERT_TRUE(run.Until([&] { return LevelBuilt(); }, 5));
    PressStart();
    // Kept only as an address to compare with. The level it points to may be gone by the time the
    // next one stands, so it must not be dereferenced later.
    qe::Object* played = mgr->nowLevelObj.Get();
    int coins = Data().GetCoin();
    // The count is copied first because the call lowers nowCarNums itself. The loop then makes
    // exactly one call per car, and the last one brings the win.
    for (int cars = mgr->nowCarNums; cars > 0; --cars) mgr->DecreaseAndCheckCarNums();
    EXPECT_EQ(Data().GetLevel(), 3);

    auto* win = Await<WinPanel>(4);
    ASSERT_NE(win, nullptr);
    run.Seconds(0.5f);
    // The player's level is already 3 here, so the panel has to name the level just won and not
    // the current one.
    EXPECT_EQ(win->awarkLevelText->text, "关卡2");
    Tap(win->startBtn.Get());
    EXPECT_EQ(Data().GetCoin(), coins + 200);
    // A positive count alone would not tell which level stands, so the object must also differ
    // from the one played.
    ASSERT_TRUE(run.Until([&] { return LevelBuilt() && mgr->nowLevelObj.Get() != played; }, 5))
        << "level 3 is built";
    EXPECT_EQ(home->level->text, "关卡 3");
    PressStart();
    EXPECT_FALSE(HudHidden());
    EXPECT_TRUE(home->isWaitFirstMove);
}

TEST_F(LevelLoop, TheWinPanelLightsTheStarsOfTheStepsUsedAndTheLevelKeepsThem) {
    int par = App::Instance()->GetLevelPar(2);
    const LevelDataSO* file = App::Instance()->GetLevelData(2);
    ASSERT_NE(file, nullptr);
    ASSERT_GT(par, 0);
    // Past par by just under half the slack: two stars.
    int steps = par + (file->walk - par) / 2;
    ASSERT_LT(steps, file->walk);
    ASSERT_TRUE(run.Until([&] { return LevelBuilt(); }, 5));
    PressStart();
    // The steps are spent before the cars are counted out, because the last car settles the win
    // and with it the record of steps used.
    for (int i = 0; i < steps; ++i) home->DecreaseWalk();
    for (int cars = mgr->nowCarNums; cars > 0; --cars) mgr->DecreaseAndCheckCarNums();
    EXPECT_EQ(Data().GetLevelRecord(2), (LevelRecord{2, steps}));

    auto* win = Await<WinPanel>(4);
    ASSERT_NE(win, nullptr);
    run.Seconds(0.5f);
    ASSERT_TRUE(win->starTra);
    EXPECT_TRUE(win->starTra->ActiveInHierarchy());
    int lit = 0;
    for (int i = 1; i <= LevelPar::kMaxStars; ++i) {
        qe::Object* star = win->starTra->FindDeep("Star" + std::to_string(i));
        ASSERT_NE(star, nullptr) << i;
        // The comparison adds 1 for a star in the lit colour and 0 for another, so lit ends as the
        // number of lit stars. It doesn't check which ones they are.
        lit += star->GetComponent<qe::Text>()->color == WinPanel::kStarLit;
    }
    EXPECT_EQ(lit, 2);
}

// Plays up to three hinted swipes on two boards at once: the live scene and a model built from the
// same level data. The model gives the expected result of a swipe, and the scene has to reach the
// same cells before the next round starts.
TEST_F(LevelLoop, TheHintPointsAtAFewestSwipeContinuationOfTheLotAsItStands) {
    ASSERT_TRUE(run.Until([&] { return LevelBuilt(); }, 5));
    PressStart();
    run.Seconds(1);
    const LevelDataSO* file = App::Instance()->GetLevelData(2);
    ASSERT_NE(file, nullptr);
    LevelBoard model = LevelBoard::FromLevel(*file);
    for (int swipe = 0; swipe < 3 && !model.Won(); ++swipe) {
        SCOPED_TRACE("swipe " + std::to_string(swipe));
        // Solved before the swipe is made on the model, as the later comparison needs the length
        // of the best solution from the old position.
        size_t fewest = LevelSolver::Solve(model).moves.size();
        mgr->ShowHint();
        ASSERT_TRUE(run.Until([&] { return mgr->HintCar() && mgr->HintCar()->ap; }, 3)) << "the arrow shows";
        LiveBoard live = LevelHint::Board(*file, mgr->LevelCars(), mgr->nowLevelObj->transform().Position());
        ASSERT_EQ(Cells(live.board), Cells(model)) << "the scene's lot reads as the model's";

        // The hinted car in the model, found by where it stands.
        Car* car = mgr->HintCar();
        // live.cars and live.board.Cars() run in parallel, so the hinted car's index in the first
        // gives its cell in the second.
        auto at = std::find(live.cars.begin(), live.cars.end(), car);
        ASSERT_NE(at, live.cars.end());
        Cell hinted = CellOf(live.board.Cars()[size_t(at - live.cars.begin())]);
        int id = -1;
        for (size_t i = 0; i < model.Cars().size(); ++i)
            if (!model.Cars()[i].out && CellOf(model.Cars()[i]) == hinted) id = int(i);
        ASSERT_GE(id, 0);
        SwipeDir dir = mgr->HintDir();
        // This call also moves the car in the model, so it must run once, after the fewest count
        // is taken and before the solver is asked again. If 4 swipes were needed before, a good
        // hint leaves 3, and 3 + 1 matches.
        ASSERT_NE(model.Swipe(id, dir).outcome, LevelBoard::Outcome::Blocked);
        EXPECT_EQ(LevelSolver::Solve(model).moves.size() + 1, fewest)
            << "the hinted swipe is on a fewest path";

        // The argument is true when the swipe runs against the car's right axis. With that axis at
        // (1, 0, 0) and a swipe toward (-1, 0, 0), the dot product is -1 and true is passed.
        car->ToMove(glm::dot(car->transform().Right(), SwipeDirVector(dir)) < 0);
        EXPECT_EQ(mgr->HintCar(), nullptr) << "the swipe takes the arrow away";
        // Cars that have left are dropped from both cell lists, so one comparison covers a car
        // that stops in the lot and one that drives out.
        auto settled = [&] {
            if (mgr->AnyInParkCarMoving()) return false;
            try {
                qe::Vec3 origin = mgr->nowLevelObj->transform().Position();
                return Cells(LevelHint::Board(*file, mgr->LevelCars(), origin).board) == Cells(model);
            } catch (const BoardError&) {
                return false;  // still sliding back onto its cells
            }
        };
        ASSERT_TRUE(run.Until(settled, 6)) << "the car stops where the model has it, or leaves";
    }
}

TEST_F(LevelLoop, TheLevelMapReplaysAPassedLevelAndLeavesThePlayersLevelAlone) {
    ASSERT_TRUE(run.Until([&] { return LevelBuilt(); }, 5));
    PressStart();
    // The checks that follow read this back as the player on level 5 and level 3 passed in 9 steps
    // with two stars. Level 6 is therefore still locked.
    Data().WinLevel(5, 0, 3, 9, 2);
    Tap(home->mapBtn.Get());
    auto* map = Await<AllChipPanel>();
    ASSERT_NE(map, nullptr);
    run.Frames(2);
    ASSERT_FALSE(map->Rows().empty());
    EXPECT_LT(map->Rows().size(), size_t(20)) << "only the rows in sight live";
    // Rows are reused for other levels as the list scrolls, so a row is found by the level it
    // shows now. The result is null when that level has no live row.
    auto rowOf = [&](int level) -> qe::Object* {
        for (size_t i = 0; i < map->Rows().size(); ++i)
            if (map->RowLevel(i) == level) return map->Rows()[i].Get();
        return nullptr;
    };
    auto text = [](qe::Object* row, const char* path) {
        return row->Find(path)->GetComponent<qe::Text>()->text;
    };
    qe::Object* passed = rowOf(3);
    qe::Object* locked = rowOf(6);
    ASSERT_TRUE(passed && locked);
    EXPECT_EQ(text(passed, "Best"), "最佳 9 步");
    EXPECT_EQ(passed->Find("Stars/Star2")->GetComponent<qe::Text>()->color, WinPanel::kStarLit);
    EXPECT_EQ(passed->Find("Stars/Star3")->GetComponent<qe::Text>()->color, WinPanel::kStarDark);
    EXPECT_EQ(text(locked, "Best"), "未解锁");
    EXPECT_FALSE(locked->GetComponent<qe::Button>()->Interactable());

    // Far down the list the same rows show other levels.
    size_t pool = map->Rows().size();
    // Level 1 sits at offset 0, so scrolling by 400 row heights brings level 401 to the top. In
    // the same way, 2 row heights bring back level 3.
    map->content->SetAnchoredPosition({0, AllChipPanel::kRowHeight * 400});
    run.Frames(2);
    EXPECT_EQ(map->Rows().size(), pool);
    EXPECT_NE(rowOf(401), nullptr);
    EXPECT_EQ(rowOf(3), nullptr);
    map->content->SetAnchoredPosition({0, AllChipPanel::kRowHeight * 2});
    run.Frames(2);
    // The earlier pointer may now belong to a row showing another level, so the row is looked up
    // again before it is tapped.
    passed = rowOf(3);
    ASSERT_NE(passed, nullptr);

    Tap(passed->GetComponent<qe::Button>());
    EXPECT_EQ(Find<AllChipPanel>(), nullptr);
    ASSERT_TRUE(run.Until([&] { return LevelBuilt() && mgr->nowLevelObj->Name() == "Level3"; }, 5));
    EXPECT_EQ(Data().GetLevel(), 5) << "the player's level stays";
    EXPECT_EQ(home->level->text, "关卡 3");
    PressStart();
    int par = App::Instance()->GetLevelPar(3);
    for (int i = 0; i < par; ++i) home->DecreaseWalk();
    for (int cars = mgr->nowCarNums; cars > 0; --cars) mgr->DecreaseAndCheckCarNums();
    EXPECT_EQ(Data().GetLevel(), 5) << "a replay won keeps the player's level";
    // Winning in exactly par steps earns three stars and replaces the earlier record of two stars
    // in 9 steps.
    EXPECT_EQ(Data().GetLevelRecord(3), (LevelRecord{3, par}));
    auto* win = Await<WinPanel>(4);
    ASSERT_NE(win, nullptr);
    run.Seconds(0.5f);
    EXPECT_EQ(win->awarkLevelText->text, "关卡3");
    Tap(win->startBtn.Get());
    ASSERT_TRUE(run.Until([&] { return LevelBuilt() && mgr->nowLevelObj->Name() == "Level5"; }, 5))
        << "then the player's own level";
}

TEST_F(LevelLoop, AGameKilledOnTheWinPanelPaysThatWinOnceOnTheNextStart) {
    ASSERT_TRUE(run.Until([&] { return LevelBuilt(); }, 5));
    PressStart();
    int coins = Data().GetCoin();
    // The child process plays the win and dies, while this process keeps its own memory as it was
    // before the win. What the two still share is what the child wrote to disk.
    pid_t game = fork();
    if (game == 0) {
        // A child that hangs is ended by SIGALRM after 30 seconds, and the check for SIGKILL then
        // fails instead of the test waiting forever.
        alarm(30);
        for (int cars = mgr->nowCarNums; cars > 0; --cars) mgr->DecreaseAndCheckCarNums();
        // _exit leaves without running destructors or the test runner's own exit work, which
        // belong to the parent.
        if (!Await<WinPanel>(4)) _exit(3);
        run.Seconds(0.5f);
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed on the win panel";

    // The parent opened its store before the child wrote to it. Closing it makes the next DataMgr
    // start from the stored file and not from values held here.
    MyWxPrefs::CloseStore();
    // The first start pays the coins still owed and the second must find the same total, which
    // shows that the debt was cleared as it was paid.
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
    // With one step left, a single DecreaseWalk brings the walk to zero while cars still stand in
    // the lot, which is what opens the fail panel.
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
    // The walk was run down to zero, so finding the full number again shows that the level was
    // really restarted.
    EXPECT_EQ(home->nowWalk, App::Instance()->GetLevelData(2)->walk);
    PressStart();
}

}  // namespace
