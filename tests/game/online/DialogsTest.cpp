/*
 * Exercises the consent, subscription and tips dialogs in the online scene, mostly by calling the
 * hub's callbacks in place of the host. The user info dialog passes on to the leaderboard whether
 * the player agrees or closes it, and the level stays paused across both. Agreeing to subscribe
 * pays coins a single time, while refusing opens the tips. Two counters listen to the hub's
 * events, so a test can tell not only that something happened but how often.
 */
#include "engine/ui/Image.h"
#include "game/data/TempLocalData.h"
#include "game/hud/PanelOpener.h"
#include "game/online/OnlineScene.h"
#include "game/online/RKTips.h"
#include "game/online/SubcribeDialog.h"
#include "game/online/UserInfoDialog.h"
#include "game/resources/SpriteRes.h"

namespace {

class DialogScene : public OnlineScene {
protected:
    void SetUp() override {
        // Comes first so that the scene is up before the listeners are hung on the hub's events.
        OnlineScene::SetUp();
        DontDestroy::Instance->CoinChangeEvent.Add(Event::Listener([this] { ++coinEvents; }));
        DontDestroy::Instance->ReShowYXQEvent.Add(Event::Listener([this] { ++reShows; }));
    }
    UserInfoDialog* OpenUserInfo() {
        Tap(ButtonAt(&home->GetObject(), "RC/UserInfoBtn"));
        UserInfoDialog* d = Await<UserInfoDialog>();
        // Two further frames let the new dialog finish setting itself up before a test reads its
        // fields.
        run.Frames(2);
        return d;
    }
    SubcribeDialog* OpenSubcribe() {
        SubcribeDialog::Open();
        SubcribeDialog* d = Await<SubcribeDialog>();
        run.Frames(2);
        return d;
    }
    /// Lets the quick-tap guard of the HUD's buttons pass.
    void Settle() { run.Seconds(HomePanel::kDialogGuard + 0.1f); }

    // The test framework builds a new fixture for each test, so both counters start from zero.
    int coinEvents = 0;
    int reShows = 0;
};

TEST_F(DialogScene, DialogTextsAreExact) {
    EXPECT_STREQ(UserInfoDialog::kDesc,
                 "\u3000\u3000为了更好的显示您的排名,我们需要获取您的头像和名称,请您同意以下权限申请,"
                 "如果拒绝,将使用默认"
                 "头像和名称进行排名展示.");
    EXPECT_STREQ(
        SubcribeDialog::kDesc,
        "\u3000\u3000版本更新、关卡更新温馨提醒,各种活动免费奖励领取通知,妈妈再也不用担心我错过福利啦!");
    EXPECT_STREQ(
        RKTips::kDesc,
        "\u3000\u3000请点击右上角左边\"三个小点\"按钮,在[设置----通知设置]中打开推送提醒,即订阅成功!");

    UserInfoDialog* info = OpenUserInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_lbDesc->text, UserInfoDialog::kDesc);
    // Zero alpha keeps the button's rectangle in place without drawing it.
    EXPECT_EQ(info->m_rtFakeBtn->GetObject().GetComponent<qe::Image>()->color, (qe::Color{0, 0, 0, 0}));
    info->Btn_Close();
    run.Frames(3);

    SubcribeDialog* sub = OpenSubcribe();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->m_lbDesc->text, SubcribeDialog::kDesc);
    EXPECT_FALSE(sub->m_objBtnTest->ActiveSelf());
    sub->OnDisAgreeSubcribe();
    RKTips* tips = Await<RKTips>();
    run.Frames(2);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->m_lbDesc->text, RKTips::kDesc);
}

TEST_F(DialogScene, TheUserInfoDialogLeadsToTheLeaderboardEitherWay) {
    // Rounds 1 and 3 close the dialog and round 2 answers with user info through the hub; the
    // expected path is the same for both.
    for (int i = 1; i <= 3; ++i) {
        UserInfoDialog* info = OpenUserInfo();
        ASSERT_NE(info, nullptr) << i;
        EXPECT_EQ(TimeScale(), 0) << "the level pauses";
        if (i == 2)
            DontDestroy::Instance->OnUserInfo(R"({"nickName":"n","avatarUrl":""})");
        else
            info->Btn_Close();
        RankLayer* layer = Await<RankLayer>();
        ASSERT_NE(layer, nullptr) << i;
        run.Frames(2);
        EXPECT_EQ(Find<UserInfoDialog>(), nullptr) << i;
        EXPECT_EQ(TimeScale(), 0) << "still paused under the leaderboard";
        layer->Btn_Close();
        run.Frames(2);
        EXPECT_EQ(TimeScale(), 1) << i;
        // Without this wait the next round's tap would fall within the guard time and open
        // nothing.
        Settle();
    }
    // One count for each of the three openings, however the dialog was answered.
    EXPECT_EQ(TempLocalData::PopUserPrivacyCount(), 3);
}

TEST_F(DialogScene, AnAgreementPaysTheRewardOnceAndClosesTheDialog) {
    SubcribeDialog* sub = OpenSubcribe();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->m_objAward->ActiveSelf());
    EXPECT_FALSE(sub->m_objClaimed->ActiveSelf());
    EXPECT_TRUE(sub->WaitsForHost());
    int coins = Data().GetCoin();
    DontDestroy::Instance->OnAgreeSubcribe();
    EXPECT_EQ(Data().GetCoin(), coins + 1000);
    EXPECT_EQ(Toast(), "恭喜获得 1000 金币!");
    EXPECT_EQ(coinEvents, 1);
    EXPECT_TRUE(TempLocalData::HasSubcribeVersionUpdate());
    // A second answer with no frame in between. Neither the coins nor the closing event may be
    // counted twice.
    DontDestroy::Instance->OnAgreeSubcribe();
    run.Frames(2);
    EXPECT_EQ(Find<SubcribeDialog>(), nullptr);
    EXPECT_EQ(reShows, 1);
    EXPECT_EQ(Data().GetCoin(), coins + 1000) << "answers after closing are ignored";

    sub = OpenSubcribe();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->m_objClaimed->ActiveSelf());
    EXPECT_FALSE(sub->m_objAward->ActiveSelf());
    // Once claimed, the dialog still opens, but with a grey main button and the claimed mark in
    // place of the award.
    EXPECT_EQ(sub->m_imgBtnMain->material, SpriteRes::Instance->mat_UIGray);
    DontDestroy::Instance->OnAgreeSubcribe();
    run.Frames(2);
    EXPECT_EQ(Data().GetCoin(), coins + 1000) << "a repeated agreement pays nothing";
    // Still 1 from the first agreement: the repeated one must not even raise the coin event.
    EXPECT_EQ(coinEvents, 1);
}

TEST_F(DialogScene, ARefusalOpensTheTipsAndEachCloseAsksTheSettingsBack) {
    SubcribeDialog* sub = OpenSubcribe();
    ASSERT_NE(sub, nullptr);
    qe::Object* content = &sub->m_rtContent->GetObject();
    // Two frames after opening, the content is still growing; it reaches full size only after
    // kPopSeconds.
    EXPECT_LT(content->transform().LocalScale().x, 1) << "pops in";
    run.Seconds(SubcribeDialog::kPopSeconds + 0.1f);
    EXPECT_FLOAT_EQ(content->transform().LocalScale().x, 1);

    int coins = Data().GetCoin();
    DontDestroy::Instance->OnDisAgreeSubcribe();
    RKTips* tips = Await<RKTips>();
    run.Frames(2);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(Find<SubcribeDialog>(), nullptr);
    EXPECT_EQ(reShows, 1);
    EXPECT_EQ(Data().GetCoin(), coins);
    tips->Btn_OK();
    run.Frames(2);
    EXPECT_EQ(Find<RKTips>(), nullptr);
    // One event came from the subscription dialog closing and the second from the tips.
    EXPECT_EQ(reShows, 2);
}

}  // namespace
