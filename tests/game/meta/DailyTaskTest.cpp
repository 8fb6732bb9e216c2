/*
 * Opens the daily-task panel from the HUD and checks the chain behind it: today's counters decide
 * which rows can be claimed, a claim or a watched video adds experience, and experience makes the
 * three gift boxes ready to pay coins. The tests write the counters straight into the player's
 * data, and do so before they open the panel or refresh the HUD. Claims, experience and opened
 * boxes live in that data, not in the panel, and last after it closes. The spinner is checked on
 * its own, apart from this chain.
 */
#include "game/meta/DailyTask.h"

#include "game/hud/HudScene.h"
#include "game/meta/AutoRotate.h"
#include "game/meta/DailyItem.h"
#include "game/resources/SpriteRes.h"

namespace {

class DailyTaskScene : public HudScene {
protected:
    DailyTask* Open() {
        Tap(ButtonAt(&home->GetObject(), "DailyTaskBtn"));
        DailyTask* panel = Await<DailyTask>();
        run.Seconds(DailyTask::kPopSeconds + 0.1f);
        return panel;
    }
    // Rows are looked up by task id, so the tests do not depend on the order in which the panel
    // lists them; an id without a row gives null.
    DailyItem* Row(int id) {
        for (DailyItem* row : world.FindComponents<DailyItem>())
            if (row->m_TaskSO.id == id) return row;
        return nullptr;
    }
    qe::Button* ButtonOf(qe::Object* o) { return o ? o->GetComponent<qe::Button>() : nullptr; }
    qe::Button* Box(DailyTask* panel, int i) { return ButtonOf(&panel->m_imgGifts[size_t(i)]->GetObject()); }
    bool Dot(DailyTask* panel, int i) { return panel->redPoints[size_t(i)]->ActiveSelf(); }
    bool TaskDot() { return home->taskRedPoint->ActiveSelf(); }
};

// The start-up repair trusts these: any other sum closes opened boxes and the last box is out of reach.
TEST_F(DailyTaskScene, TheShippedTasksPayTheExperienceTheRepairExpects) {
    std::map<int, int> exp;
    for (const TaskSO& t : App::Instance()->m_Tasks) exp[t.id] = t.exp;
    EXPECT_EQ(exp, (std::map<int, int>{{0, 10}, {1, 10}, {2, 20}, {3, 20}, {4, 40}}));
    int sum = 0;
    for (const auto& [id, e] : exp) sum += e;
    EXPECT_EQ(sum, DailyTask::TotalExp);
}

TEST_F(DailyTaskScene, RowsShowTodaysCountersAndTheirButtons) {
    TaskVO& vo = Data().GetTaskVO();
    vo.smallCar = 3;
    vo.midCar = 0;
    // Above the total of 8 the text keeps the true count, 12/8, while the bar stops at 1. The row
    // for 40 cars adds the three counters up: 3 + 0 + 12 = 15, a fill of 0.375.
    vo.bigCar = 12;
    // 150 seconds are two and a half minutes, but whole minutes count: the row reads 2/10 with a
    // fill of 0.2, not 0.25.
    vo.onlineSeconds = 150;
    DailyTask* panel = Open();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int id;
        const char* progress;
        float fill;
        bool claim;
    };
    // The shipped totals: 10 small, 10 medium, 8 big, 40 cars, 10 minutes.
    const Case cases[] = {{0, "3/10", 0.3f, false},
                          {1, "0/10", 0, false},
                          {2, "12/8", 1, true},
                          {3, "15/40", 0.375f, false},
                          {4, "2/10", 0.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DailyItem* row = Row(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_lbJd->text, c.progress);
        EXPECT_FLOAT_EQ(row->m_imgJd->FillAmount(), c.fill);
        EXPECT_EQ(row->m_objBtnClaim->ActiveSelf(), c.claim);
        EXPECT_EQ(row->m_objBtnVideo->ActiveSelf(), !c.claim);
        EXPECT_FALSE(row->m_objClaimed->ActiveSelf());
    }
    EXPECT_EQ(Row(0)->m_lbDesc->text, "移出10辆小车");
    EXPECT_EQ(Row(4)->m_lbExp->text, "40");
}

TEST_F(DailyTaskScene, AClaimPaysItsExperienceOnceAndAVideoCompletesAnyTask) {
    Data().GetTaskVO().bigCar = 8;
    DailyTask* panel = Open();
    ASSERT_NE(panel, nullptr);
    DailyItem* big = Row(2);
    Tap(ButtonOf(big->m_objBtnClaim.Get()));
    EXPECT_TRUE(Data().IsTaskClaimed(2));
    EXPECT_EQ(Data().GetTaskGiftExp(), 20);
    EXPECT_EQ(Toast(), "经验 +20");
    EXPECT_TRUE(big->m_objClaimed->ActiveSelf());
    EXPECT_FALSE(big->m_objBtnClaim->ActiveSelf());
    EXPECT_TRUE(panel->Pulsing(0)) << "the bar's first box is ready";
    // Called directly because the button is hidden by now: the method itself has to refuse a
    // second claim.
    big->Btn_Claim();
    EXPECT_EQ(Data().GetTaskGiftExp(), 20) << "a claimed task pays nothing more";

    Tap(ButtonOf(Row(0)->m_objBtnVideo.Get()));
    EXPECT_FALSE(Data().IsTaskClaimed(0)) << "not before the video is watched";
    VideoWatched("每日任务");
    EXPECT_TRUE(Data().IsTaskClaimed(0));
    // 20 from the claim and 10 from the video, which pays the task's normal experience although
    // its counter is short of the total.
    EXPECT_EQ(Data().GetTaskGiftExp(), 30);
    EXPECT_TRUE(Row(0)->m_objClaimed->ActiveSelf());

    // An advert that answers after the panel has closed still claims.
    Tap(ButtonOf(Row(1)->m_objBtnVideo.Get()));
    Tap(panel->m_BtnClose.Get());
    ASSERT_EQ(Find<DailyTask>(), nullptr);
    VideoWatched("每日任务");
    EXPECT_TRUE(Data().IsTaskClaimed(1));
    EXPECT_EQ(Data().GetTaskGiftExp(), 40);
}

TEST_F(DailyTaskScene, ABoxOpensAtItsThresholdOnceForItsCoins) {
    for (int exp : {19, 20}) {
        SCOPED_TRACE(exp);
        // AddTaskGiftExp takes a difference, so the current value is subtracted: the second round
        // adds 1 to the 19 already there.
        Data().AddTaskGiftExp(exp - Data().GetTaskGiftExp());
        DailyTask* panel = Open();
        ASSERT_NE(panel, nullptr);
        bool ready = exp >= 20;
        EXPECT_EQ(panel->Pulsing(0), ready);
        EXPECT_EQ(Dot(panel, 0), ready);
        EXPECT_FALSE(panel->Pulsing(1));
        EXPECT_FLOAT_EQ(panel->m_imgTotalFg->FillAmount(), float(exp) / 100);
        int coins = Data().GetCoin();
        Tap(Box(panel, 0));
        EXPECT_EQ(Data().GetCoin(), coins + (ready ? 300 : 0));
        EXPECT_EQ(Data().GetGiftStateArr()[0], ready ? 1 : 0);
        if (ready) {
            EXPECT_EQ(Toast(), "恭喜获得300金币!");
            EXPECT_EQ(PrefsFolder::RawText("TaskTotalGiftArraySign"), "1,0,0");
            EXPECT_EQ(panel->m_imgGifts[0]->sprite, SpriteRes::Instance->sp_GiftOpenArr[0]);
            EXPECT_FALSE(panel->Pulsing(0));
            EXPECT_FALSE(Dot(panel, 0));
            Tap(Box(panel, 0));
            EXPECT_EQ(Data().GetCoin(), coins + 300) << "an opened box pays once";
        }
        Tap(panel->m_BtnClose.Get());
    }
}

TEST_F(DailyTaskScene, AllFiveTasksClaimedMakeAllThreeBoxesClaimable) {
    TaskVO& vo = Data().GetTaskVO();
    // Together with the two lines below this meets the five totals: 20 of 10 twice, 10 of 8, 20 +
    // 20 + 10 = 50 of 40 cars, and 600 seconds for 10 minutes.
    vo.smallCar = vo.midCar = 20;
    vo.bigCar = 10;
    vo.onlineSeconds = 600;
    DailyTask* panel = Open();
    ASSERT_NE(panel, nullptr);
    for (int id = 0; id < 5; ++id) Tap(ButtonOf(Row(id)->m_objBtnClaim.Get()));
    EXPECT_EQ(Data().GetTaskGiftExp(), 100);
    EXPECT_FLOAT_EQ(panel->m_imgTotalFg->FillAmount(), 1);
    int coins = Data().GetCoin();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(panel->Pulsing(i)) << i;
        Tap(Box(panel, i));
    }
    EXPECT_EQ(Data().GetCoin(), coins + 300 + 500 + 800);
    EXPECT_EQ(PrefsFolder::RawText("TaskTotalGiftArraySign"), "1,1,1");
}

TEST_F(DailyTaskScene, TheHudsTaskButtonLightsForAnUnclaimedTaskOrAReadyBox) {
    home->FreshShowData(false);
    EXPECT_FALSE(TaskDot());
    Data().GetTaskVO().smallCar = 10;
    // The dot is worked out when the HUD refreshes, so a counter written straight into the data
    // needs this call.
    home->FreshShowData(false);
    EXPECT_TRUE(TaskDot()) << "a finished task waits";

    DailyTask* panel = Open();
    ASSERT_NE(panel, nullptr);
    Tap(ButtonOf(Row(0)->m_objBtnClaim.Get()));
    // Closing the panel brings the dot up to date by itself, with no refresh from the test.
    Tap(panel->m_BtnClose.Get());
    EXPECT_FALSE(TaskDot()) << "10 experience opens no box";

    // 10 more on top of the claimed 10 makes 20, the first box's threshold.
    Data().AddTaskGiftExp(10);
    home->FreshShowData(false);
    EXPECT_TRUE(TaskDot()) << "box 0 is ready";
    panel = Open();
    Tap(Box(panel, 0));
    Tap(panel->m_BtnClose.Get());
    EXPECT_FALSE(TaskDot());
}

TEST_F(DailyTaskScene, TheSpinnerTurnsThreeDegreesAFrameAndWraps) {
    qe::Object* o = world.CreateObject("Spinner");
    auto* spin = o->AddComponent<AutoRotate>();
    const std::pair<int, float> cases[] = {{1, -3}, {119, -357}, {120, 0}, {125, -15}};
    int done = 0;
    for (const auto& [frames, z] : cases) {
        // Frames in the table count from the start, so each round runs the difference: 1, 118, 1
        // and 5. At -3 a frame, 119 give -357, the next reaches -360 and starts again from 0, and
        // five more give -15.
        run.Frames(frames - done);
        done = frames;
        EXPECT_FLOAT_EQ(spin->m_euler.z, z) << frames;
        EXPECT_EQ(spin->m_euler.x, 0);
    }
}

}  // namespace
