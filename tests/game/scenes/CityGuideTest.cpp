// The first visit's guide over the city, driven by injected taps: through the first purchase, one step
// per tap, with the camera held still until the guide is closed.
#include "game/city/BuildApp.h"
#include "game/city/BuildItem.h"
#include "game/city/BuildMgr.h"
#include "game/city/BuildUpPanel.h"
#include "game/city/ForOpenBuildGuidePanel.h"
#include "game/city/GuidePanel.h"
#include "game/city/MyController.h"
#include "game/city/PenetrateMask.h"
#include "game/hud/HudScene.h"
#include "game/shell/EventType.h"

namespace {

class CityGuide : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        LevelControl::Instance = nullptr;
        Data().SetLevel(16);
    }
    void OpenCity() {
        world.LoadScene("Quillon/Scenes/BuildScene");
        ASSERT_TRUE(run.Until([] { return MyController::Instance && BuildApp::GetBuildMgr(); }, 5));
        cam = MyController::Instance;
        run.Seconds(2);
    }
    /// A tap in the middle of `o`'s rectangle.
    void TapOn(const qe::Object* o) {
        ASSERT_NE(o, nullptr);
        auto c = o->GetComponent<qe::RectTransform>()->WorldCorners();
        run.Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        run.Frames(2);
    }
    bool CloseShown(const GuidePanel& g) const {
        return g.closeBtn && g.closeBtn->GetObject().ActiveInHierarchy();
    }

    MyController* cam = nullptr;
};

TEST_F(CityGuide, AFreshPlayerIsGuidedThroughTheFirstPurchase) {
    ASSERT_FALSE(Data().GetBuildGuide());
    const int price = Data().GetBuildDataById(GuidePanel::kFirstBuild)->cost[0];
    Data().SetCoin(price + 5);
    OpenCity();
    GuidePanel* guide = Await<GuidePanel>(2);
    ASSERT_NE(guide, nullptr) << "the first visit opens the guide";
    qe::Ref<GuidePanel> ref(guide);
    const std::vector<GuideData> steps = GuidePanel::CitySteps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].introduceText, "点击\"升级\"按钮建造吧！");
    EXPECT_EQ(steps[2].introduceText,
              "非常好！\r\n为您感到骄傲，我的市长！\r\n让我们去游戏中赚取更多的金币来建造你的城市吧！");

    auto expectStep = [&](int index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(ref);
        EXPECT_EQ(guide->guideIndex, index);
        const GuideData& s = steps[size_t(index)];
        EXPECT_EQ(guide->introduceText->text, s.introduceText);
        EXPECT_EQ(guide->introduceText->fontSize, s.fontsize);
        auto* hole = guide->clickTra->GetComponent<qe::RectTransform>();
        EXPECT_EQ(hole->AnchoredPosition(), s.clickPos);
        EXPECT_EQ(hole->SizeDelta(), s.clickArea);
        EXPECT_EQ(guide->fingerTra->GetComponent<qe::RectTransform>()->AnchoredPosition(), s.fingerPos);
        EXPECT_EQ(CloseShown(*guide), s.canClose);
        EXPECT_TRUE(cam->Locked()) << "the camera stays still under the guide";
    };
    expectStep(0);
    EXPECT_EQ(guide->introduceText->text, "市长！欢迎来到您的城市，让我们建造第一座建筑吧！");

    // Taps beside the hole reach nothing.
    run.Tap({12, 12});
    run.Frames(2);
    run.Seconds(0.5f);
    expectStep(0);
    EXPECT_EQ(BuildUpPanel::Instance, nullptr);

    TapOn(guide->clickTra.Get());
    ASSERT_TRUE(
        run.Until([] { return BuildUpPanel::Instance && BuildUpPanel::Instance->IsActiveAndEnabled(); }, 3))
        << "step 1 opens building 1's upgrade panel";
    EXPECT_EQ(BuildUpPanel::Instance->id, GuidePanel::kFirstBuild);
    EXPECT_TRUE(BuildUpPanel::Instance->upClose);
    expectStep(1);

    run.Frames(2);
    TapOn(guide->clickTra.Get());
    EXPECT_EQ(Data().GetCoin(), 5) << "the tap through reached the upgrade button once";
    EXPECT_EQ(Data().GetBuildStateById(GuidePanel::kFirstBuild), 1);
    expectStep(2);
    ASSERT_TRUE(run.Until([] { return BuildUpPanel::Instance == nullptr; }, 3))
        << "the panel closes after it";
    run.Seconds(1);
    expectStep(2);  // its closing turned the control on, the guide still holds it off

    EventMgr::Instance().Excute(EventType::ShowNewGuideEvent);
    expectStep(2);

    Tap(guide->closeBtn.Get());
    run.Frames(2);
    EXPECT_FALSE(ref) << "closed";
    EXPECT_TRUE(Data().GetBuildGuide());
    EXPECT_EQ(PrefsFolder::Raw("BuildGuideSign").i, 2);
    EXPECT_FALSE(cam->Locked());
}

TEST_F(CityGuide, AReturningPlayerGetsNoGuide) {
    Data().SetBuildGuide(true);
    OpenCity();
    EXPECT_EQ(Find<GuidePanel>(), nullptr);
    EXPECT_FALSE(cam->Locked());
}

TEST_F(CityGuide, TheEntryGuideNeverShowsBesideTheHudsPointer) {
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->m_rtGuideMask);
    auto entryGuide = [&] {
        qe::Object* o = world.CreateObject("ForOpenBuildGuidePanel");
        o->SetParent(home->GetObject().Parent(), false);
        auto* hole = world.CreateObject("ClickTra");
        hole->SetParent(o, false);
        hole->AddComponent<qe::RectTransform>();
        auto* finger = world.CreateObject("Finger");
        finger->SetParent(o, false);
        finger->AddComponent<qe::RectTransform>();
        auto* g = o->AddComponent<ForOpenBuildGuidePanel>();
        g->clickTra = hole;
        g->fingerTra = finger;
        qe::Ref<ForOpenBuildGuidePanel> ref(g);
        run.Frames(2);
        return ref;
    };
    home->m_rtGuideMask->SetActive(true);
    EXPECT_FALSE(entryGuide()) << "the HUD already points at the city button";

    home->m_rtGuideMask->SetActive(false);
    qe::Ref<ForOpenBuildGuidePanel> g = entryGuide();
    ASSERT_TRUE(g);
    g->RefreshGuide({120, 90}, {-200, -500});
    EXPECT_EQ(g->guideIndex, 0);
    EXPECT_EQ(g->clickTra->GetComponent<qe::RectTransform>()->SizeDelta(), qe::Vec2(120, 90));
    EXPECT_EQ(g->fingerTra->GetComponent<qe::RectTransform>()->AnchoredPosition(), qe::Vec2(-170, -557));
    g->RefreshGuide({10, 10}, {0, 0});
    EXPECT_EQ(g->clickTra->GetComponent<qe::RectTransform>()->SizeDelta(), qe::Vec2(120, 90))
        << "one step only";
}

}  // namespace
