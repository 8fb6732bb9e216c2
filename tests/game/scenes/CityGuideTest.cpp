// The first visit's guide over the city, driven by injected taps: through the first purchase, one step
// per tap, with the camera held still until the guide is closed.
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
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

// Fixture for the guide's tests. Coins, building states and the guide flag go in before OpenCity,
// because the guide opens together with the scene; `cam` can be used only after that call.
class CityGuide : public HudScene {
protected:
    // Level 16 is past the level 3 that building 1 asks for, so a tap on the building opens its
    // upgrade panel and not a toast about the level.
    void SetUp() override {
        HudScene::SetUp();
        LevelControl::Instance = nullptr;
        Data().SetLevel(16);
    }
    void OpenCity() {
        world.LoadScene("Quillon/Scenes/BuildScene");
        // Both singletons are waited for, since the tests use them straight after. A failed
        // ASSERT_ leaves just the function it stands in, so the helper has to return void.
        ASSERT_TRUE(run.Until([] { return MyController::Instance && BuildApp::GetBuildMgr(); }, 5));
        cam = MyController::Instance;
        // Lets the opening play on before positions are read. The returning player's test leans on
        // these seconds too: it looks for the guide once, without waiting.
        run.Seconds(2);
    }
    /// A tap in the middle of `o`'s rectangle.
    void TapOn(const qe::Object* o) {
        ASSERT_NE(o, nullptr);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give a tap at (200, 230).
        auto c = o->GetComponent<qe::RectTransform>()->WorldCorners();
        run.Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        run.Frames(2);
    }
    // Asks for the state in the hierarchy, so a button under a hidden parent counts as not shown,
    // and so does an unset one.
    bool CloseShown(const GuidePanel& g) const {
        return g.closeBtn && g.closeBtn->GetObject().ActiveInHierarchy();
    }

    MyController* cam = nullptr;
};

TEST_F(CityGuide, AFreshPlayerIsGuidedThroughTheFirstPurchase) {
    ASSERT_FALSE(Data().GetBuildGuide());
    const int price = Data().GetBuildDataById(GuidePanel::kFirstBuild)->cost[0];
    // Five coins over the price leave exactly 5 after one payment, so the later coin check shows
    // that the purchase went through and was charged once.
    Data().SetCoin(price + 5);
    OpenCity();
    GuidePanel* guide = Await<GuidePanel>(2);
    ASSERT_NE(guide, nullptr) << "the first visit opens the guide";
    // Turns false once the panel is destroyed, which the raw pointer cannot tell; expectStep tests
    // it before it touches `guide`.
    qe::Ref<GuidePanel> ref(guide);
    const std::vector<GuideData> steps = GuidePanel::CitySteps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].introduceText, "点击\"升级\"按钮建造吧！");
    EXPECT_EQ(steps[2].introduceText,
              "非常好！\r\n为您感到骄傲，我的市长！\r\n让我们去游戏中赚取更多的金币来建造你的城市吧！");

    // Compares the live panel with the step's entry in CitySteps, so the layout numbers are not
    // copied here. The trace puts the step index into a failure, as the same lines run for all
    // steps.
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
    // Long enough for a tap that slipped through to open something; without the wait the checks
    // below would pass too early.
    run.Seconds(0.5f);
    expectStep(0);
    EXPECT_EQ(BuildUpPanel::Instance, nullptr);

    // One tap does two things: it goes through the hole to building 1, and it moves the guide from
    // index 0 to 1.
    TapOn(guide->clickTra.Get());
    ASSERT_TRUE(
        run.Until([] { return BuildUpPanel::Instance && BuildUpPanel::Instance->IsActiveAndEnabled(); }, 3))
        << "step 1 opens building 1's upgrade panel";
    EXPECT_EQ(BuildUpPanel::Instance->id, GuidePanel::kFirstBuild);
    // With this set the panel goes away by itself after the purchase, which is awaited below
    // without a tap on its close button.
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

    // Index 2 is the last of the three steps, so one more step event must neither move the index
    // on nor close the guide.
    EventMgr::Instance().Excute(EventType::ShowNewGuideEvent);
    expectStep(2);

    Tap(guide->closeBtn.Get());
    run.Frames(2);
    EXPECT_FALSE(ref) << "closed";
    EXPECT_TRUE(Data().GetBuildGuide());
    // The raw value is checked beside the getter because the finished guide is stored as 2, not 1;
    // another encoding would change what saved data means.
    EXPECT_EQ(PrefsFolder::Raw("BuildGuideSign").i, 2);
    EXPECT_FALSE(cam->Locked());
}

TEST_F(CityGuide, AReturningPlayerGetsNoGuide) {
    // Has to come before OpenCity, or the guide would already be up.
    Data().SetBuildGuide(true);
    OpenCity();
    EXPECT_EQ(Find<GuidePanel>(), nullptr);
    EXPECT_FALSE(cam->Locked());
}

TEST_F(CityGuide, TheEntryGuideNeverShowsBesideTheHudsPointer) {
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->m_rtGuideMask);
    // Builds the entry guide by hand beside the HUD, with both children assigned before a frame
    // runs. The two frames let it decide whether to stay; the returned Ref is false if it removed
    // itself.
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
    // The hole takes the first argument as its size. The finger stands at the second plus (30,
    // -57): -200 + 30 = -170 and -500 - 57 = -557.
    g->RefreshGuide({120, 90}, {-200, -500});
    EXPECT_EQ(g->guideIndex, 0);
    EXPECT_EQ(g->clickTra->GetComponent<qe::RectTransform>()->SizeDelta(), qe::Vec2(120, 90));
    EXPECT_EQ(g->fingerTra->GetComponent<qe::RectTransform>()->AnchoredPosition(), qe::Vec2(-170, -557));
    // A second call must change nothing, so the hole keeps 120 by 90 and does not shrink to 10 by
    // 10.
    g->RefreshGuide({10, 10}, {0, 0});
    EXPECT_EQ(g->clickTra->GetComponent<qe::RectTransform>()->SizeDelta(), qe::Vec2(120, 90))
        << "one step only";
}

}  // namespace

namespace {

struct Screen {
    int width, height;
    /// The puzzle HUD and the city's panels are laid out for screens at least as tall as wide.
    bool upright = true;
};

/// The guide on screens of other shapes: the hole of the first step has to land on building 1 as the
/// city camera shows it, and the HUD's mask on the city button.
class CityGuideOnScreen : public CityGuide, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        // The size is set before the base set-up, so that the HUD is laid out for this shape from
        // the start.
        world.screenWidth = GetParam().width;
        world.screenHeight = GetParam().height;
        CityGuide::SetUp();
    }
    static qe::Vec2 Centre(const qe::Object& o) {
        auto c = o.GetComponent<qe::RectTransform>()->WorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    bool OnScreen(qe::Vec2 p) const {
        return p.x > 0 && p.y > 0 && p.x < float(world.screenWidth) && p.y < float(world.screenHeight);
    }
    // Taking min and max of the two corners keeps the test right for a mirrored rectangle. Edges
    // count as inside; a rotated rectangle would not be judged correctly.
    static bool Inside(qe::Vec2 p, const qe::Object& o) {
        auto c = o.GetComponent<qe::RectTransform>()->WorldCorners();
        return p.x >= std::min(c[0].x, c[2].x) && p.x <= std::max(c[0].x, c[2].x) &&
               p.y >= std::min(c[0].y, c[2].y) && p.y <= std::max(c[0].y, c[2].y);
    }
    /// Building 1's clickable boxes as the city camera shows them, in screen pixels: min and max corner.
    std::pair<qe::Vec2, qe::Vec2> ScreenBox(const qe::Object& building) const {
        const qe::Camera* camera = qe::Camera::Main(world);
        // Starts inside out, so the first corner sets both ends. If no collider carries the build
        // tag it stays that way, and no point can lie between the two.
        qe::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const qe::Collider* c : building.GetComponentsInChildren<qe::Collider>()) {
            if (c->GetObject().Tag() != MyController::kBuildTag) continue;
            qe::WorldBox b = c->Box();
            // The three bits of `i` pick the sign along each axis, which gives the box's eight
            // corners: i = 5 is binary 101, so plus, minus, plus.
            for (int i = 0; i < 8; ++i) {
                qe::Vec3 p = b.center + b.axis[0] * float(i & 1 ? 1 : -1) +
                             b.axis[1] * float(i & 2 ? 1 : -1) + b.axis[2] * float(i & 4 ? 1 : -1);
                qe::Vec3 s = camera->WorldToScreen(p);
                lo = glm::min(lo, qe::Vec2{s.x, s.y});
                hi = glm::max(hi, qe::Vec2{s.x, s.y});
            }
        }
        return {lo, hi};
    }
};

TEST_P(CityGuideOnScreen, TheHolesLandOnWhatTheyPointAt) {
    ASSERT_TRUE(home->m_rtGuideMask && home->buildBtn);
    EXPECT_TRUE(Inside(Centre(*home->m_rtGuideMask), home->buildBtn->GetObject()))
        << "the HUD's mask sits on the city button";
    // On the wide screen the mask need only sit on its button; whether the two are in view is left
    // open there.
    if (GetParam().upright) {
        EXPECT_TRUE(OnScreen(Centre(*home->m_rtGuideMask)));
    }

    // Exactly the price, so the purchase further down is just affordable.
    Data().SetCoin(Data().GetBuildDataById(GuidePanel::kFirstBuild)->cost[0]);
    OpenCity();
    GuidePanel* guide = Await<GuidePanel>(2);
    ASSERT_NE(guide, nullptr);
    qe::Object& building = BuildApp::GetBuildMgr()->GetBuildItem(GuidePanel::kFirstBuild)->GetObject();
    const GuideData first = GuidePanel::CitySteps()[0];
    auto anchored = [](const qe::Ref<qe::Object>& o) {
        return o->GetComponent<qe::RectTransform>()->AnchoredPosition();
    };
    // The screen box is a rough frame around the building and also covers ground beside it, so
    // PickBuild then casts the same point into the scene and has to find building 1.
    auto expectOnBuilding = [&] {
        SCOPED_TRACE("step 1");
        auto [lo, hi] = ScreenBox(building);
        qe::Vec2 hole = Centre(*guide->clickTra);
        EXPECT_TRUE(hole.x > lo.x && hole.x < hi.x && hole.y > lo.y && hole.y < hi.y)
            << "the hole lies on building 1";
        EXPECT_TRUE(OnScreen(hole));
        qe::Object* picked = MyController::PickBuild(*qe::Camera::Main(world), hole);
        ASSERT_NE(picked, nullptr) << "a tap there picks a building";
        ASSERT_NE(picked->GetComponent<BuildItem>(), nullptr);
        EXPECT_EQ(picked->GetComponent<BuildItem>()->id, GuidePanel::kFirstBuild) << "building 1";
        // Compares the offset, not the positions: the hole is moved to suit the screen, and the
        // finger has to move by the same amount.
        EXPECT_EQ(anchored(guide->fingerTra) - anchored(guide->clickTra), first.fingerPos - first.clickPos)
            << "the finger keeps to the hole";
        EXPECT_EQ(guide->clickTra->GetComponent<qe::RectTransform>()->SizeDelta(), first.clickArea);
    };
    expectOnBuilding();
    // The wide shape stops here, because the steps that follow go through the city's panels.
    if (!GetParam().upright) return;
    run.Tap(Centre(*guide->clickTra));
    run.Frames(2);
    ASSERT_TRUE(
        run.Until([] { return BuildUpPanel::Instance && BuildUpPanel::Instance->IsActiveAndEnabled(); }, 3));
    EXPECT_EQ(BuildUpPanel::Instance->id, GuidePanel::kFirstBuild);
    ASSERT_EQ(guide->guideIndex, 1);
    ASSERT_TRUE(BuildUpPanel::Instance->buildUpBtn);
    EXPECT_TRUE(Inside(Centre(*guide->clickTra), BuildUpPanel::Instance->buildUpBtn->GetObject()))
        << "the second hole sits on the upgrade button";
    EXPECT_TRUE(OnScreen(Centre(*guide->clickTra)));
    run.Frames(2);
    TapOn(guide->clickTra.Get());
    EXPECT_EQ(Data().GetBuildStateById(GuidePanel::kFirstBuild), 1);
    ASSERT_EQ(guide->guideIndex, 2);
    EXPECT_TRUE(Inside(Centre(*guide->clickTra), guide->closeBtn->GetObject()))
        << "the last hole sits on the close button";
    EXPECT_TRUE(OnScreen(Centre(*guide->clickTra))) << "and the player can reach it";
    // Taken before the tap, while the panel is still alive to be referred to.
    qe::Ref<GuidePanel> ref(guide);
    run.Tap(Centre(*guide->clickTra));
    run.Frames(2);
    EXPECT_FALSE(ref) << "a tap on the last hole closes the guide";
    EXPECT_TRUE(Data().GetBuildGuide());
}

INSTANTIATE_TEST_SUITE_P(Shapes, CityGuideOnScreen,
                         ::testing::Values(Screen{720, 1280}, Screen{720, 1600}, Screen{768, 1024},
                                           Screen{1080, 2400}, Screen{1024, 1024}, Screen{1280, 720, false}),
                         [](const auto& info) {
                             // Names each case after its size, such as "720x1280". Test names must
                             // be unique, so two entries of one size would clash.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
