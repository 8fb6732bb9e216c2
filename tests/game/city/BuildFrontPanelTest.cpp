/*
 * Opens the panel as a pop-up in the HUD scene and runs its closing iris, checking just before and
 * just after it ends: the image shrinks first, then the callback, the white sheet and the pause
 * arrive together.
 */
#include "game/city/BuildFrontPanel.h"

#include "game/hud/HudScene.h"
#include "game/hud/PanelOpener.h"

namespace {

using BuildFrontPanelScene = HudScene;

TEST_F(BuildFrontPanelScene, TheIrisClosesInAQuarterSecondThenCoversAndPausesTheLevel) {
    qe::Object* curtain = PanelOpener::OpenNow("BuildFrontPanel", UIType::Pop);
    ASSERT_NE(curtain, nullptr);
    auto* front = curtain->GetComponent<BuildFrontPanel>();
    ASSERT_NE(front, nullptr);
    run.Frames(1);
    EXPECT_FALSE(front->m_ObjBigWhite->ActiveSelf()) << "the white sheet waits for the iris";

    int actions = 0;
    front->StartBigOrSmall(true, [&] { ++actions; });
    EXPECT_EQ(front->mainImg->transform().LocalScale(), BuildFrontPanel::kMaxScale);
    // Stops at 0.2 s, short of the quarter second; the later 0.1 s passes it.
    run.Seconds(0.2f);
    EXPECT_EQ(actions, 0);
    EXPECT_LT(front->mainImg->transform().LocalScale().x, BuildFrontPanel::kMaxScale.x);
    EXPECT_EQ(TimeScale(), 1);
    run.Seconds(0.1f);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(front->m_ObjBigWhite->ActiveSelf());
    EXPECT_FALSE(front->mainImg->ActiveSelf());
    EXPECT_EQ(TimeScale(), 0) << "the level under the cover is paused";
    EXPECT_TRUE(home->isStop);
}

}  // namespace
