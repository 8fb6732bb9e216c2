#include "game/hud/StartPanel.h"

#include "engine/ui/CanvasGroup.h"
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

TEST_F(StartPanelScene, TheBackdropStaysFullScreenAndFadesWhileTheCardPopsAndTheWholeButtonFadesIn) {
    Data().SetLevel(2);
    home->RefreshLevel(true, false);
    auto* start = Find<StartPanel>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->dimImg && start->cardTra && start->startBtn);
    qe::Ref<qe::Image> dim = start->dimImg;
    qe::Ref<qe::Object> card = start->cardTra;
    qe::Ref<qe::Button> btn = start->startBtn;
    run.Step();
    float lastAlpha = -1, firstCardScale = card->transform().LossyScale().x;
    for (float t = 0; t < StartPanel::kPopSeconds; t += 1.0f / 30) {
        EXPECT_NEAR(dim->GetObject().transform().LossyScale().x, 1.0f, 1e-4f) << "at " << t << " s";
        EXPECT_GE(dim->color.a, lastAlpha) << "the backdrop only darkens, at " << t << " s";
        lastAlpha = dim->color.a;
        run.Step();
    }
    EXPECT_LT(firstCardScale, 0.5f) << "the card starts small";
    run.Frames(2);
    EXPECT_NEAR(card->transform().LossyScale().x, 1.0f, 1e-3f);
    EXPECT_GT(dim->color.a, 0.7f) << "dark once the card is in";

    ASSERT_TRUE(run.Until([&] { return btn->GetObject().ActiveSelf(); }, 1.0f));
    qe::Object* label = btn->GetObject().FindDeep("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_LT(qe::CanvasGroup::AlphaOf(*label), 0.2f) << "the label fades in with the lip";
    run.Seconds(StartPanel::kFadeSeconds + 0.1f);
    EXPECT_NEAR(qe::CanvasGroup::AlphaOf(*label), 1.0f, 1e-3f);
}

TEST_F(StartPanelScene, TheTutorialLevelOpensNoStartPanel) {
    ASSERT_EQ(Data().GetLevel(), 1);
    home->RefreshLevel(true, false);
    EXPECT_EQ(Find<StartPanel>(), nullptr);
    EXPECT_FALSE(HudHidden());
}

}  // namespace
