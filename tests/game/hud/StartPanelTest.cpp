/*
 * Watches the panel shown before a level: when its button becomes usable, how its parts animate,
 * what a toast may cover and which step count it shows. RefreshLevel(true, false) opens the panel
 * at once on level 2 and later, but not on level 1. Time passes only when the runner advances, and
 * the Tap helper adds frames of its own, so the order of waits and taps decides what a check sees.
 */
#include "game/hud/StartPanel.h"

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HudScene.h"
#include "game/level/LevelBoard.h"
#include "game/level/LevelSolver.h"
#include "game/ui/ToastUtils.h"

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
    // The 0.8 s, the frames run by the tap and this 0.1 s together pass the 0.9 s mark.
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
    // Closing the panel resumes play but must not count as the first drag, so two seconds change
    // nothing.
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
    // One frame lets the opening animation set its starting values; the card's first scale is read
    // after it.
    run.Step();
    const qe::Transform& screen = start->GetObject().transform();
    // Starting at -1 lets the first alpha, even 0, pass the check that it never falls.
    float lastAlpha = -1, firstCardScale = card->transform().LocalScale().x;
    for (float begin = world.time.time, t = 0; t < StartPanel::kPopSeconds; t = world.time.time - begin) {
        // LossyScale includes the parents' scale, so a backdrop placed under the popping card, or
        // a pop applied to the whole panel, would show up here or in the next check.
        EXPECT_NEAR(dim->GetObject().transform().LossyScale().x, screen.LossyScale().x, 1e-4f)
            << "the backdrop keeps the panel's full-screen size at " << t << " s";
        EXPECT_NEAR(screen.LocalScale().x, 1.0f, 1e-4f) << "at " << t << " s";
        EXPECT_GE(dim->color.a, lastAlpha) << "the backdrop only darkens, at " << t << " s";
        lastAlpha = dim->color.a;
        run.Step();
    }
    EXPECT_LT(firstCardScale, 0.5f) << "the card starts small";
    run.Frames(2);
    EXPECT_NEAR(card->transform().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_GT(dim->color.a, 0.7f) << "dark once the card is in";

    ASSERT_TRUE(run.Until([&] { return btn->GetObject().ActiveSelf(); }, 1.0f));
    qe::Object* label = btn->GetObject().FindDeep("Label");
    ASSERT_NE(label, nullptr);
    // The alpha is taken through the canvas groups that affect the label, so a fade on the
    // button's image alone would leave the label at full strength and fail.
    EXPECT_LT(qe::CanvasGroup::AlphaOf(*label), 0.2f) << "the label fades in with the lip";
    run.Seconds(StartPanel::kFadeSeconds + 0.1f);
    EXPECT_NEAR(qe::CanvasGroup::AlphaOf(*label), 1.0f, 1e-3f);
}

// Corners in screen pixels as (left, bottom, right, top).
qe::Vec4 ScreenBox(const qe::Object& o) {
    auto c = o.GetComponent<qe::RectTransform>()->WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

bool Overlap(qe::Vec4 a, qe::Vec4 b) {
    // The comparisons are strict, so boxes that only touch don't overlap: a right edge at 100 and
    // a left edge at 100 give false.
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

TEST_F(StartPanelScene, AToastCoversNeitherThePanelsTitleNorAnyButton) {
    Data().SetLevel(2);
    home->RefreshLevel(true, false);
    auto* start = Find<StartPanel>();
    ASSERT_NE(start, nullptr);
    run.Seconds(1.0f);
    qe::Object* title = start->GetObject().FindDeep("Ribbon");
    ASSERT_NE(title, nullptr);
    // The list is taken by value and grows by the buttons active at that moment, so the two calls
    // check different screens. Its size is returned to let the caller prove that there was
    // something to cover.
    auto check = [&](std::vector<qe::Object*> covered, const char* when) {
        for (qe::Button* b : world.FindComponents<qe::Button>())
            if (b->GetObject().ActiveInHierarchy()) covered.push_back(&b->GetObject());
        ToastUtils::Instance->Tips("提示");
        qe::Ref<qe::Object> bg = ToastUtils::Instance->m_BgTransform;
        // Samples the toast every 0.1 s while it rises, since it could cross a button on the way
        // and still end clear of it. The extra 0.05 s keeps the last sample despite rounding in
        // the sum.
        for (float t = 0; t < ToastUtils::kRiseSeconds + 0.05f; t += 0.1f) {
            qe::Vec4 box = ScreenBox(*bg);
            for (qe::Object* o : covered)
                EXPECT_FALSE(Overlap(box, ScreenBox(*o))) << when << ": " << o->Name() << " at " << t << " s";
            run.Seconds(0.1f);
        }
        return covered.size();
    };
    // The title plus at least the start button makes 2.
    EXPECT_GE(check({title}, "over the start panel"), 2u);
    Tap(start->startBtn.Get());
    ASSERT_EQ(Find<StartPanel>(), nullptr);
    EXPECT_GE(check({}, "in play"), 6u) << "the HUD's side and item buttons";
}

TEST_F(StartPanelScene, ShowsTheFewestSwipesTheSolverProvesForTheLevel) {
    for (int level : {2, 9}) {
        Data().SetLevel(level);
        const LevelDataSO* file = App::Instance()->GetLevelData(level);
        ASSERT_NE(file, nullptr);
        SolveResult best = LevelSolver::Solve(LevelBoard::FromLevel(*file));
        // Without a proof the solver's move count might not be the smallest, and the text claims
        // the fewest.
        ASSERT_TRUE(best.proven) << level;
        home->RefreshLevel(true, false);
        auto* start = Find<StartPanel>();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->parText);
        run.Frames(1);
        EXPECT_EQ(start->parText->text, "最少 " + std::to_string(best.moves.size()) + " 步") << level;
        EXPECT_TRUE(start->parText->GetObject().ActiveInHierarchy());
        run.Seconds(1);
        // Closing the panel here makes sure the next level's Find returns a new panel, not this
        // one with the old count.
        Tap(start->startBtn.Get());
        ASSERT_EQ(Find<StartPanel>(), nullptr);
    }
}

// Makes the same refresh call as the tests above, so the level number alone accounts for the
// missing panel and the HUD staying in view.
TEST_F(StartPanelScene, TheTutorialLevelOpensNoStartPanel) {
    ASSERT_EQ(Data().GetLevel(), 1);
    home->RefreshLevel(true, false);
    EXPECT_EQ(Find<StartPanel>(), nullptr);
    EXPECT_FALSE(HudHidden());
}

}  // namespace
