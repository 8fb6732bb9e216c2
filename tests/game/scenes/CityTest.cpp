// The city scene as a whole: the trip from the puzzle and back with the board kept, the city HUD and its
// picker, and the camera driven by injected touches.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "game/city/Balloon.h"
#include "game/city/BalloonControl.h"
#include "game/city/BirdControl.h"
#include "game/city/BuildApp.h"
#include "game/city/BuildCarRun.h"
#include "game/city/BuildItem.h"
#include "game/city/BuildMainPanel.h"
#include "game/city/BuildMgr.h"
#include "game/city/BuildScreenMark.h"
#include "game/city/BuildSelectPanel.h"
#include "game/city/BuildUpPanel.h"
#include "game/city/CloudControl.h"
#include "game/city/CutRibbonControl.h"
#include "game/city/MyController.h"
#include "game/data/MyWxPrefs.h"
#include "game/hud/HudScene.h"
#include "game/hud/StartPanel.h"
#include "game/level/LevelMgr.h"
#include "game/platform/UMengReport.h"
#include "game/resources/AssetRefMgrString.h"
#include "game/shell/EventMgr.h"
#include "game/traffic/Car.h"

namespace {

/// Where each car of the lot stands, in a fixed order.
std::vector<std::array<float, 3>> Board(LevelMgr& mgr) {
    // Two boards can be compared with == because positions are rounded to hundredths (1.2345
    // becomes 1.23) and the cars are sorted, which makes list order irrelevant. Empty entries are
    // skipped.
    std::vector<std::array<float, 3>> cars;
    for (auto& car : mgr.GetInParkCarList())
        if (car) {
            qe::Vec3 p = car->GetObject().transform().Position();
            cars.push_back({std::round(p.x * 100) / 100, std::round(p.z * 100) / 100, float(car->canMove)});
        }
    std::sort(cars.begin(), cars.end());
    return cars;
}

// Fixture for the city tests. They reach the city either through the puzzle's button, after
// LevelBuilt and PressStart, or directly with OpenCity, which also fills `cam`. The gesture
// helpers send one pointer change per step, as a real finger would.
class City : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        LevelControl::Instance = nullptr;
        Data().SetBuildGuide(true);  // the first visit's guide has its own tests
    }
    // Looked up anew on each call, since the manager goes with the puzzle scene and another one
    // comes with the next.
    LevelMgr* Mgr() const { return App::GetLevelMgr(); }
    // The car count is part of the test because an empty lot would make a board comparison
    // meaningless.
    bool LevelBuilt() const { return Mgr() && Mgr()->nowLevelObj && Mgr()->nowCarNums > 0; }
    void PressStart() {
        auto* start = Await<StartPanel>(3);
        ASSERT_NE(start, nullptr);
        run.Seconds(1);
        Tap(start->startBtn.Get());
    }
    /// Opens the city scene straight away and waits for its HUD.
    void OpenCity() {
        world.LoadScene("Quillon/Scenes/BuildScene");
        ASSERT_TRUE(run.Until([] { return BuildMainPanel::Instance && MyController::Instance; }, 5))
            << "the city opens with its HUD";
        cam = MyController::Instance;
        // The flight moves the focus and is not interrupted by swipes, so a gesture sent before it
        // ends would give wrong readings.
        ASSERT_TRUE(run.Until([&] { return cam->moveFinish; }, 3))
            << "the first flight, to the first building";
    }
    qe::Vec3 Focus() const { return cam->m_rtFocus->transform().Position(); }
    // Writes the position directly, without the limits that panning keeps to.
    void SetFocus(qe::Vec3 p) { cam->m_rtFocus->transform().SetPosition(p); }
    /// One finger dragged from `from` by `by` pixels over `frames` frames.
    void Swipe(qe::Vec2 from, qe::Vec2 by, int frames = 10) {
        // The press gets a step of its own, then the finger moves in equal parts: 200 pixels over
        // 10 frames is 20 a frame. It lifts where the last move ended, so the release adds no
        // distance.
        run.PointerDown(from);
        run.Step();
        for (int i = 1; i <= frames; ++i) {
            run.PointerMove(from + by * (float(i) / float(frames)));
            run.Step();
        }
        run.PointerUp(from + by);
        run.Step();
    }
    /// Two fingers about the screen's centre, from `gap` pixels apart to `gapTo`.
    void Pinch(float gap, float gapTo, int frames = 10) {
        qe::Vec2 c{360, 640};
        // Both fingers go down before the first step, so the camera does not see one finger alone
        // and start a pan. From 100 to 600 pixels in 10 frames the gap grows by 50 a frame.
        run.PointerDown(c - qe::Vec2{gap / 2, 0}, 0);
        run.PointerDown(c + qe::Vec2{gap / 2, 0}, 1);
        run.Step();
        for (int i = 1; i <= frames; ++i) {
            float g = gap + (gapTo - gap) * float(i) / float(frames);
            run.PointerMove(c - qe::Vec2{g / 2, 0}, 0);
            run.PointerMove(c + qe::Vec2{g / 2, 0}, 1);
            run.Step();
        }
        run.PointerUp(c - qe::Vec2{gapTo / 2, 0}, 0);
        run.PointerUp(c + qe::Vec2{gapTo / 2, 0}, 1);
        run.Step();
    }
    // The small margin allows for float rounding at the border, where a clamped focus comes to
    // rest.
    void ExpectInside(const MyController::Range& r, const char* when) {
        qe::Vec3 f = Focus();
        EXPECT_GE(f.x, r.minX - 1e-3f) << when;
        EXPECT_LE(f.x, r.maxX + 1e-3f) << when;
        EXPECT_GE(f.z, r.minZ - 1e-3f) << when;
        EXPECT_LE(f.z, r.maxZ + 1e-3f) << when;
    }

    /// The city open on area 1 of the first city (buildings 1 to 4) with 1 and 2 finished.
    void OpenAreaOne() {
        // Level and states are set before the scene opens, so the buildings come up in them. State
        // 3 is finished and 2 is one stage short, which leaves 3 and 4 for a test to finish.
        Data().SetLevel(40);
        for (auto [id, state] : {std::pair{1, 3}, {2, 3}, {3, 2}, {4, 2}}) Data().SetBuildState(id, state);
        OpenCity();
    }
    /// Building `id` finished as the upgrade panel does it, and its ribbon cutting started.
    void Finish(int id) {
        // Gestures go off first and the celebration turns them on again at its end. The state is
        // stored before the building is refreshed and the ribbon cut, so that both see the
        // building as finished.
        cam->SetControl(false);
        Data().SetBuildState(id, 3);
        BuildApp::GetBuildMgr()->RefreshBuildItemForState(id, 3);
        BuildMainPanel::Instance->CutRibbon(id);
    }
    // Searches each living root and everything below it, so an object is found whatever it hangs
    // from.
    bool Anywhere(std::string_view name) const {
        for (auto& root : world.Roots())
            if (root->IsAlive() && (root->Name() == name || root->FindDeep(name))) return true;
        return false;
    }

    MyController* cam = nullptr;
};

TEST_F(City, TheTripToTheCityAndBackKeepsTheBoardStepsAndClock) {
    Data().SetLevel(5);
    home->RefreshLevel(true, false);
    ASSERT_TRUE(run.Until([&] { return LevelBuilt(); }, 5));
    PressStart();
    auto before = Board(*Mgr());
    // Two empty boards would compare equal, so an empty one would make the check after the trip
    // worthless.
    ASSERT_FALSE(before.empty());
    // Set by hand to numbers a fresh level would hardly show, so finding them again proves that
    // they were carried over.
    home->nowWalk = 9;
    home->nowTime = 77;

    Tap(home->buildBtn.Get());
    ASSERT_TRUE(run.Until([] { return BuildMainPanel::Instance != nullptr; }, 5)) << "the city's HUD opens";
    EXPECT_EQ(App::Instance(), nullptr);
    EXPECT_EQ(App::GetUIMgr(), nullptr) << "the puzzle's managers went with its scene";
    ASSERT_NE(BuildApp::Instance(), nullptr);
    EXPECT_NE(BuildApp::GetUIMgr(), nullptr);
    EXPECT_EQ(TimeScale(), 1) << "the cover paused the level; the city runs";
    EXPECT_TRUE(Data().GetBuildUsed());
    EXPECT_EQ(BuildMainPanel::Instance->buildDes->text, "上海");

    run.Seconds(0.5f);
    qe::Button* back = BuildMainPanel::Instance->returnBtn.Get();
    Tap(back);
    // Read through HomePanel::Instance from here on: `home` belonged to the scene that was left.
    ASSERT_TRUE(run.Until([&] { return HomePanel::Instance && LevelBuilt(); }, 5)) << "the puzzle comes back";
    EXPECT_EQ(BuildApp::Instance(), nullptr);
    EXPECT_EQ(BuildApp::GetUIMgr(), nullptr) << "the city's statics are cleared";
    EXPECT_EQ(BuildMainPanel::Instance, nullptr);
    EXPECT_EQ(Board(*Mgr()), before);
    EXPECT_EQ(Data().GetLevel(), 5);
    EXPECT_EQ(HomePanel::Instance->nowWalk, 9);
    EXPECT_EQ(HomePanel::Instance->nowTime, 77);
    EXPECT_FALSE(Data().GetSaveTemp()) << "the saved board is used up";
}

TEST_F(City, APurchaseInTheCityRaisesTheStoredStateAndTheCoinsOnBothHuds) {
    Data().SetLevel(10);
    Data().SetCoin(1000);
    home->RefreshLevel(true, false);
    ASSERT_TRUE(run.Until([&] { return LevelBuilt(); }, 5));
    PressStart();
    Tap(home->buildBtn.Get());
    ASSERT_TRUE(run.Until([] { return BuildMainPanel::Instance && BuildApp::GetBuildMgr(); }, 5));
    // Gives the new HUD time to fill in its labels before the coins are read.
    run.Frames(2);
    EXPECT_EQ(BuildMainPanel::Instance->coinNums->text, "1000");

    BuildUpPanel* panel = nullptr;
    // The return value just says that the request was taken; the panel itself arrives later
    // through the callback, hence the wait on `panel`.
    ASSERT_TRUE(BuildApp::GetBuildMgr()->OpenUpPanel(1, [&](BuildUpPanel& p) { panel = &p; }));
    ASSERT_TRUE(run.Until([&] { return panel != nullptr; }, 2)) << "the upgrade panel of the first building";
    run.Seconds(0.5f);
    const int price = Data().GetBuildDataById(1)->cost[0];
    ASSERT_LE(price, 1000);
    Tap(panel->buildUpBtn.Get());
    EXPECT_EQ(Data().GetBuildStateById(1), 1);
    // Read from the stored preferences with a default of 0, so a state held merely in memory would
    // fail here.
    EXPECT_EQ(MyWxPrefs::GetInt("BuildHousesSign1", 0), 1) << "stored at once";
    EXPECT_EQ(Data().GetCoin(), 1000 - price);
    EXPECT_EQ(BuildMainPanel::Instance->coinNums->text, std::to_string(1000 - price));

    run.Seconds(1);
    // The panel may have closed by itself by now, so the close button is tapped only if it is
    // still there; the wait below holds for both cases.
    if (BuildUpPanel::Instance) Tap(BuildUpPanel::Instance->closeBtn.Get());
    ASSERT_TRUE(run.Until([] { return BuildUpPanel::Instance == nullptr; }, 3));
    run.Seconds(0.5f);
    Tap(BuildMainPanel::Instance->returnBtn.Get());
    ASSERT_TRUE(run.Until([&] { return HomePanel::Instance && LevelBuilt(); }, 5));
    EXPECT_EQ(HomePanel::Instance->coinNums->text, std::to_string(1000 - price)) << "the puzzle's HUD agrees";
}

TEST_F(City, ASecondReturnTapDoesNothingAndTheCoinEventRefreshesTheHud) {
    OpenCity();
    Data().SetCoin(1234);
    // Raised by hand after the coins change, which is what makes the HUD read them again.
    EventMgr::Instance().Excute(BuildMainPanel::kCoinEvent);
    EXPECT_EQ(BuildMainPanel::Instance->coinNums->text, "1234");

    // Twice in a row with no frame between, so the second call meets a scene change already asked
    // for and must not ask again.
    BuildMainPanel::Instance->ReturnToPuzzle();
    BuildMainPanel::Instance->ReturnToPuzzle();
    EXPECT_FALSE(EventMgr::Instance().HasKey(BuildMainPanel::kCoinEvent)) << "it stopped listening at once";
    ASSERT_TRUE(run.Until([] { return HomePanel::Instance != nullptr; }, 5));
    // A second load would need time to show, so the scene is left running before its panels are
    // counted.
    run.Seconds(1);
    EXPECT_EQ(world.ActiveSceneName(), "Quillon/Scenes/MainScene");
    EXPECT_EQ(world.FindComponents<HomePanel>().size(), 1u) << "one puzzle scene, loaded once";
}

TEST_F(City, LeavingWhileAStageModelLoadsLetsItGoAsItLands) {
    Data().SetLevel(10);
    // Stage 1 is stored before opening, so its model is already held when stage 2 is requested.
    Data().SetBuildState(1, 1);
    OpenCity();
    // Builds the path of a stage's model, which is also its key in the asset references: the
    // building's type, then the stage.
    auto model = [](int stage) {
        return qe::Format("Assets/Quillon/GameRes/Prefabs/Build/PackBuild{0}_{1}.json",
                          App::DataMgr()->GetBuildDataById(1)->buildType, stage);
    };
    AssetRefMgrString& refs = *AssetRefMgrString::Instance;
    ASSERT_TRUE(run.Until([&] { return refs.IsLiving(model(1)); }, 2)) << "the first stage stands";

    Data().SetBuildState(1, 2);
    BuildApp::GetBuildMgr()->RefreshBuildItemForState(1, 2);
    // Checked with no frame in between, because the test needs the load still open when the city
    // is left.
    ASSERT_TRUE(refs.IsLoading(model(2))) << "the second stage is on its way";
    BuildMainPanel::Instance->ReturnToPuzzle();
    ASSERT_TRUE(run.Until([] { return HomePanel::Instance != nullptr; }, 5));
    // Lets the pending load finish after its scene has gone; what it brings then has no owner and
    // must be let go.
    run.Frames(10);
    EXPECT_FALSE(refs.IsLoading(model(2)));
    EXPECT_FALSE(refs.IsLiving(model(2))) << "let go as it landed";
    EXPECT_FALSE(refs.IsLiving(model(1))) << "let go on leaving";
    // Both models are let go on different paths, and neither may log this error on the way.
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "should contain at least one!!"), 0);
}

TEST_F(City, ThePickerRefusesALockedCityAndTurnsGesturesOffWhileOpen) {
    OpenCity();
    Tap(BuildMainPanel::Instance->changeBtn.Get());
    auto* picker = Await<BuildSelectPanel>();
    ASSERT_NE(picker, nullptr);
    run.Frames(2);
    // The open picker holds the gestures off, so a drag over it does not move the city behind.
    EXPECT_TRUE(cam->cannotControl);

    Tap(picker->btnScene2.Get());
    EXPECT_EQ(Toast(), BuildSelectPanel::kLocked);
    EXPECT_NE(Find<BuildSelectPanel>(), nullptr) << "the picker stays";
    // City 1 is the one on show, so choosing it just closes the picker and gives the gestures
    // back.
    Tap(picker->btnScene1.Get());
    EXPECT_EQ(Find<BuildSelectPanel>(), nullptr);
    EXPECT_FALSE(cam->cannotControl);
}

TEST_F(City, ThePickerBuildsTheNextCityOnceTheOneBeforeIsComplete) {
    // State 3 for all of the first city's buildings is what opens city 2. City 3 stays shut, as
    // each city looks at the one before it.
    for (int id : App::DataMgr()->GetSceneBuildList(1)) Data().SetBuildState(id, 3);
    OpenCity();
    Tap(BuildMainPanel::Instance->changeBtn.Get());
    auto* picker = Await<BuildSelectPanel>();
    ASSERT_NE(picker, nullptr);
    run.Frames(2);
    Tap(picker->btnScene3.Get());
    EXPECT_EQ(Toast(), BuildSelectPanel::kLocked) << "city 2 is not complete";
    Tap(picker->btnScene2.Get());
    ASSERT_TRUE(run.Until(
        [&] {
            // The managers are gone for a while during the reload, so both pointers are tested
            // before use.
            return BuildApp::GetBuildMgr() && BuildApp::GetBuildMgr()->nowSelectBuildScene == 2 &&
                   BuildMainPanel::Instance;
        },
        5))
        << "the city scene is built again";
    run.Frames(2);
    EXPECT_EQ(Data().GetBuildSceneId(), 2);
    // The default here is 1, so a choice that was never stored would fail the check.
    EXPECT_EQ(MyWxPrefs::GetInt("BuildSceneSign", 1), 2);
    EXPECT_EQ(BuildApp::GetBuildMgr()->nowSelectBuildScene, 2);
    EXPECT_EQ(BuildMainPanel::Instance->buildDes->text, "北京");
}

TEST_F(City, EveryLaneSendsACarEveryTenToTwentySecondsAndABirdFliesEveryFifteen) {
    // What a car looked like when first seen. Values are copied, because the car drives on and may
    // be gone by the time the lanes are checked.
    struct Sent {
        qe::Vec3 pos;
        // Degrees about the vertical axis: 0 for north, 180 for south.
        float heading;
        float scale;
        bool north;
        float at;  ///< seconds after the HUD opened
    };
    std::vector<Sent> cars;
    std::vector<float> birds;
    std::vector<qe::Ref<qe::Component>> seen;
    // True the first time a component is met. The list holds Refs, not bare pointers, so that a
    // new object at a freed address is not taken for an old one.
    auto fresh = [&](qe::Component* c) {
        for (auto& r : seen)
            if (r.Get() == c) return false;
        seen.emplace_back(c);
        return true;
    };
    auto now = [&] { return float(world.time.time); };
    // Opens the scene without OpenCity, which would also sit out the first flight; the lanes have
    // to be timed from the moment the HUD opens.
    world.LoadScene("Quillon/Scenes/BuildScene");
    ASSERT_TRUE(run.Until([] { return BuildMainPanel::Instance != nullptr; }, 5));
    const float opened = now();
    // Long enough for two cars in the slowest case: 20 seconds to the first and 20 more to the
    // second make 40.
    while (now() - opened < 45) {
        run.Step();
        ASSERT_NE(BuildApp::place, nullptr);
        // Looked through after each step, so a car or bird is noted in the frame it appears and
        // its time is exact to about a frame.
        for (auto& child : BuildApp::place->Children()) {
            qe::Transform& tr = child->transform();
            if (auto* car = child->GetComponent<BuildCarRun>(); car && fresh(car)) {
                EXPECT_TRUE(car->isRun);
                cars.push_back({tr.LocalPosition(), qe::ToEuler(tr.LocalRotation()).y, tr.LocalScale().x,
                                car->isUp, now() - opened});
            }
            if (auto* bird = child->GetComponent<BirdControl>(); bird && fresh(bird)) {
                EXPECT_EQ(bird->leg, 1) << "on its way";
                birds.push_back(now());
            }
        }
    }

    ASSERT_GE(birds.size(), 3u);
    EXPECT_NEAR(birds[1] - birds[0], BuildMainPanel::produceBirdTime, 0.1f);
    EXPECT_NEAR(birds[2] - birds[1], BuildMainPanel::produceBirdTime, 0.1f);
    const BuildMainPanel& hud = *BuildMainPanel::Instance;
    for (int lane = 0; lane < 3; ++lane)
        for (bool north : {true, false}) {
            qe::Vec3 start =
                north ? hud.runUpCarStartPos[size_t(lane)] : hud.runDownCarStartPos[size_t(lane)];
            std::vector<float> times;
            // Seen at the end of the frame it landed in, perhaps a physics step into its run.
            for (const Sent& s : cars)
                if (s.north == north && std::abs(s.pos.x - start.x) < 1e-3f) {
                    // Cars are matched to a lane by direction and x alone. They drive along z, so
                    // that value has already moved a little and gets a margin of two speed units.
                    times.push_back(s.at);
                    EXPECT_NEAR(s.pos.z, start.z, 2 * BuildCarRun::speed);
                    EXPECT_NEAR(s.heading, north ? 0 : 180, 1e-2f);
                    EXPECT_FLOAT_EQ(s.scale, BuildMainPanel::kCarScale);
                }
            ASSERT_GE(times.size(), 2u) << "lane " << lane << (north ? " north" : " south");
            // The bounds are 10 and 20 seconds with a little room for whole frames and for the
            // load; the first wait gets slightly more than the later gaps.
            EXPECT_GE(times[0], 9.9f);
            EXPECT_LE(times[0], 20.2f);
            for (size_t i = 1; i < times.size(); ++i) {
                EXPECT_GE(times[i] - times[i - 1], 9.9f);
                EXPECT_LE(times[i] - times[i - 1], 20.1f);
            }
        }
}

TEST_F(City, LeavingWhileBirdsFlyAndCarsDriveLeavesNothingBehind) {
    OpenCity();
    ASSERT_TRUE(run.Until(
        [] {
            // `place` may be unset while the scene comes up, so each list falls back to an empty
            // one.
            auto birds = BuildApp::place ? BuildApp::place->GetComponentsInChildren<BirdControl>()
                                         : std::vector<BirdControl*>{};
            auto cars = BuildApp::place ? BuildApp::place->GetComponentsInChildren<BuildCarRun>()
                                        : std::vector<BuildCarRun*>{};
            // Waits for the awkward moment: a car on the road, and a bird on leg 2 or later, so
            // already handed from one movement to the next.
            return !cars.empty() &&
                   std::any_of(birds.begin(), birds.end(), [](BirdControl* b) { return b->leg >= 2; });
        },
        30))
        << "a car on its avenue and a bird past its first hand-over";
    BuildMainPanel::Instance->ReturnToPuzzle();
    ASSERT_TRUE(run.Until([] { return HomePanel::Instance != nullptr; }, 5)) << "back in the puzzle";
    // Gives delayed callbacks of the old scene time to fire, so that anything they create in the
    // puzzle would be found below.
    run.Seconds(3);
    EXPECT_TRUE(world.FindComponents<BirdControl>().empty());
    EXPECT_TRUE(world.FindComponents<BuildCarRun>().empty());
    EXPECT_TRUE(world.FindComponents<CloudControl>().empty());
}

TEST_F(City, PinchingKeepsTheDistanceBetweenItsLimits) {
    OpenCity();
    EXPECT_FLOAT_EQ(cam->m_FocusDistance, MyController::kStartDistance);
    // 500 pixels at 0.09 each are 45 units, more than the 35 between the limits of 25 and 60, so
    // the nearest distance is reached from any start.
    Pinch(100, 600);
    EXPECT_FLOAT_EQ(cam->m_FocusDistance, MyController::kMinDistance) << "spread far: nearest";
    Pinch(600, 100);
    EXPECT_GT(cam->m_FocusDistance, MyController::kStartDistance);
    Pinch(700, 50);
    EXPECT_FLOAT_EQ(cam->m_FocusDistance, MyController::kMaxDistance) << "pinched far: farthest";

    // Away from both limits the change can be measured: 100 pixels of spread take off 9 units, 40
    // to 31.
    cam->m_FocusDistance = 40;
    Pinch(200, 300);
    EXPECT_NEAR(cam->m_FocusDistance, 40 - 100 * MyController::kFs, 0.05f) << "0.09 per pixel of spread";
}

TEST_F(City, PanningKeepsTheFocusInsideTheScaledRectangleAtEveryDistance) {
    OpenCity();
    qe::Vec3 lb = cam->m_rtLB->transform().Position(), rt = cam->m_rtRT->transform().Position();
    // The markers' rectangle scaled by d / 25 about its centre.
    auto rectangle = [&](float d) {
        // At distance 25 the factor is 1 and the rectangle is the markers' own; at 60 it is 2.4
        // times as wide and deep.
        float k = d / 25, cx = (lb.x + rt.x) / 2, cz = (lb.z + rt.z) / 2;
        float hx = (rt.x - lb.x) / 2 * k, hz = (rt.z - lb.z) / 2 * k;
        return MyController::Range{cx - hx, cx + hx, cz - hz, cz + hz};
    };
    // Far longer than the rectangle needs, along each axis both ways and on two diagonals, where x
    // and z reach their borders at different times.
    const qe::Vec2 pushes[] = {{-3000, 0}, {3000, 0}, {0, -3000}, {0, 3000}, {2500, 2500}, {-2500, -2500}};
    for (float d : {25.0f, 40.0f, 60.0f}) {
        cam->m_FocusDistance = d;
        MyController::Range r = rectangle(d);
        for (qe::Vec2 push : pushes) {
            const qe::Vec3 centre{(lb.x + rt.x) / 2, 0, (lb.z + rt.z) / 2};
            // Each push starts from the centre, so the distance from it should grow or stand still
            // and a fall means a jump back.
            SetFocus(centre);
            // Pushing one way, the focus only ever gets farther from where it started.
            qe::Vec2 from{360, 640};
            run.PointerDown(from);
            run.Step();
            float farX = 0, farZ = 0;
            bool snapped = false;
            for (int i = 1; i <= 30; ++i) {
                run.PointerMove(from + push * (float(i) / 30));
                run.Step();
                ExpectInside(r, "while pushing");
                float x = std::abs(Focus().x - centre.x), z = std::abs(Focus().z - centre.z);
                // Compared with the step before, not with the farthest point alone. The small
                // margin ignores rounding while the focus rests against the border.
                snapped = snapped || x < farX - 1e-3f || z < farZ - 1e-3f;
                farX = x;
                farZ = z;
            }
            run.PointerUp(from + push);
            run.Step();
            EXPECT_FALSE(snapped) << "no snap back at distance " << d;
            ExpectInside(r, "after a long swipe");
        }
    }
    // The camera's own range is compared with the markers too, so the copy of the formula above
    // cannot be wrong in the same way.
    MyController::Range nearest = cam->GetCurRange(25);
    EXPECT_FLOAT_EQ(nearest.minX, lb.x);
    EXPECT_FLOAT_EQ(nearest.maxX, rt.x);
    EXPECT_FLOAT_EQ(nearest.minZ, lb.z);
    EXPECT_FLOAT_EQ(nearest.maxZ, rt.z);

    cam->m_FocusDistance = 60;
    // Pans towards a corner of the wide rectangle at distance 60, which the narrow one does not
    // contain. The pinch then spreads 600 pixels, or 54 units, enough to reach 25.
    Swipe({360, 640}, {-3000, -3000}, 30);
    Pinch(100, 700);
    EXPECT_FLOAT_EQ(cam->m_FocusDistance, 25);
    ExpectInside(nearest, "zooming in pulls the focus back inside the markers");
}

TEST_F(City, ATapSelectsTheBuildingUnderItUnlessTheFingerMovedMoreThanNinePixels) {
    OpenCity();
    // The first building needs level 3 passed; the player is on level 1, so a tap on it says so.
    BuildItem* first = BuildApp::GetBuildMgr()->GetBuildItem(1);
    ASSERT_NE(first, nullptr);
    // Its plot's collider, as the floor templates carry it.
    qe::Object* plot = first->GetObject().CreateChild("Plot");
    // Picking goes by this tag, so the collider needs it to count as a building.
    plot->SetTag(MyController::kBuildTag);
    plot->AddComponent<qe::Collider>()->size = {8, 1, 8};
    run.Frames(2);
    // The tap point comes from projecting the building through the camera, so it holds only while
    // the focus stays where it is.
    qe::Vec3 at = cam->m_Camera->WorldToScreen(first->GetObject().transform().Position());
    const qe::Vec2 centre{at.x, at.y};
    const std::string locked = qe::Format(BuildItem::kNeedLevelTip, 3);

    // 8.9 and 9.5 lie on either side of the nine pixels; 0 and 30 are the plain tap and the plain
    // drag.
    const std::pair<float, bool> moves[] = {{0, true}, {8.9f, true}, {9.5f, false}, {30, false}};
    for (auto [pixels, selects] : moves) {
        // Cleared before each case, so that the toast of the case before is not read as this
        // one's.
        ToastUtils::Instance->bAniming = false;
        qe::Vec3 focus = Focus();
        run.PointerDown(centre);
        run.Step();
        run.PointerUp(centre + qe::Vec2{0, pixels});
        run.Step();
        EXPECT_EQ(Toast(), selects ? locked : "") << pixels << " px";
        // The drag may have panned the city; putting the focus back keeps the building under
        // `centre` for the next case.
        SetFocus(focus);
        run.Seconds(1);
    }

    ToastUtils::Instance->bAniming = false;
    // The same tap that selected above now has to do nothing, so the gesture switch alone makes
    // the difference.
    cam->SetControl(false);
    run.Tap(centre);
    run.Step();
    EXPECT_EQ(Toast(), "") << "gestures off";
}

TEST_F(City, AFlightTakesFiveHundredthsOfASecondPerUnitAndAtMostOneAndAHalf) {
    OpenCity();
    // At 0.05 seconds a unit, 10 units take 0.5 and 20 take 1; 100 would take 5 and are held to
    // 1.5.
    const std::pair<float, float> flights[] = {{10, 0.5f}, {20, 1.0f}, {100, 1.5f}};
    for (auto [distance, seconds] : flights) {
        SetFocus({20, 0, 20});
        // The slight height must not count: with it the distance would be 10.0005 and the exact
        // comparison of the time would fail.
        qe::Vec3 to{20 + distance, 0.1f, 20};
        EXPECT_FLOAT_EQ(cam->FlightTime(to), seconds);
        cam->MoveTo(to);
        EXPECT_FALSE(cam->moveFinish);
        // Looks 0.1 seconds before the end and 0.05 after it, which pins the length down without
        // asking for an exact frame.
        run.Seconds(seconds - 0.1f);
        EXPECT_FALSE(cam->moveFinish) << distance;
        run.Seconds(0.15f);
        EXPECT_TRUE(cam->moveFinish) << distance;
        EXPECT_NEAR(Focus().x, 20 + distance, 1e-3f);
        EXPECT_EQ(Focus().y, 0) << "the focus stays on the ground";
    }
    qe::Vec3 held = Focus();
    // About 122 units from the last stop, so the flight lasts the full 1.5 seconds and is still
    // under way when the swipe has ended.
    cam->MoveTo({0, 0, 0});
    Swipe({360, 640}, {200, 0});
    run.Frames(1);
    EXPECT_NE(Focus(), held) << "the flight moves the focus";
    EXPECT_FALSE(cam->moveFinish) << "and swipes do not interrupt it";
}

TEST_F(City, TheAreaCelebrationRunsOnceWhenTheLastBuildingOfTheAreaIsFinished) {
    std::vector<std::string> reports;
    // The channel writes into the local `reports`, so it has to be taken off again before the test
    // returns. Reports under other hooks are ignored.
    UMengReport::SetChannel([&](const std::string& hook, const std::vector<std::string>& args) {
        if (hook == "UnlockCityBuild") reports.push_back(args.at(0) + "/" + args.at(1));
    });
    Data().SetLevel(40);
    // Area 1 of the first city holds buildings 1 to 4.
    for (auto [id, state] : {std::pair{1, 3}, {2, 3}, {3, 2}, {4, 2}}) Data().SetBuildState(id, state);
    OpenCity();
    BuildMgr* mgr = BuildApp::GetBuildMgr();
    auto finish = [&](int id) {
        cam->SetControl(false);
        Data().SetBuildState(id, 3);
        mgr->RefreshBuildItemForState(id, 3);
        BuildMainPanel::Instance->CutRibbon(id);
    };
    // Searched for on each call instead of being kept, because the scissors come and go twice in
    // this test.
    auto scissors = [&] { return BuildMainPanel::Instance->GetObject().FindDeep("db_scissors(Clone)"); };

    finish(3);
    ASSERT_TRUE(run.Until([&] { return scissors() != nullptr; }, 1)) << "the scissors come";
    float distance = cam->m_FocusDistance;
    // 1.1 and then 1.3 seconds after they came stand on either side of the 1.2 seconds the
    // scissors take.
    run.Seconds(1.1f);
    EXPECT_TRUE(cam->cannotControl) << "gestures stay off while the scissors cut";
    run.Seconds(0.2f);
    EXPECT_EQ(scissors(), nullptr) << "gone 1.2 s after they came";
    EXPECT_FALSE(cam->cannotControl);
    EXPECT_EQ(cam->m_FocusDistance, distance) << "building 4 is not finished: no area celebration";
    EXPECT_TRUE(reports.empty());
    // The second celebration must start from a camera at rest, or its zoom would be timed against
    // the tail of this flight.
    ASSERT_TRUE(run.Until([&] { return cam->moveFinish; }, 2));

    finish(4);
    ASSERT_TRUE(run.Until([&] { return scissors() != nullptr; }, 1));
    qe::Vec3 centre = Data().GetAreaPos(1);
    std::map<int, float> bounced;
    // Times count from the arrival of the scissors, and -1 means not seen yet, so each event keeps
    // the first moment it was noticed.
    float t = 0, zoomed = -1, ribbonOn = -1, ribbonOff = -1, scissorsGone = -1;
    qe::Vec3 landed{0, 0, 0};
    while (t < 4) {
        run.Step();
        t += run.Dt();
        // A bounce squashes the stage model; the finished building's own rise only moves it.
        for (int id : {1, 2, 3, 4}) {
            const BuildItem* item = mgr->GetBuildItem(id);
            // Less than 0.99 of full height counts as squashed, which keeps rounding out. The
            // model may be missing while a stage loads, hence the test for it.
            bool squashed = item->activeObj && item->activeObj->transform().LocalScale().y < 0.99f;
            if (!bounced.contains(id) && item->nowScaleEvent && squashed) bounced[id] = t;
        }
        // The exact comparison works because the zoom ends on the limit itself. The focus is taken
        // in the same frame, to show that both arrive together.
        if (zoomed < 0 && cam->m_FocusDistance == MyController::kMaxDistance) {
            zoomed = t;
            landed = Focus();
        }
        bool ribbon = BuildApp::GetUIMgr()->GetInsObj(BuildMainPanel::kRibbon) != nullptr;
        if (ribbon && ribbonOn < 0) ribbonOn = t;
        if (!ribbon && ribbonOn >= 0 && ribbonOff < 0) ribbonOff = t;
        if (!scissors() && scissorsGone < 0) scissorsGone = t;
    }
    // Comparing the whole list proves that it was sent once, with these arguments.
    EXPECT_EQ(reports, std::vector<std::string>{"1/1"});
    EXPECT_NEAR(zoomed, 1.0f, 0.05f) << "zoomed out to 60 over 1 s";
    EXPECT_NEAR(landed.x, centre.x, 1e-3f);
    EXPECT_NEAR(landed.z, centre.z, 1e-3f);
    EXPECT_NEAR(scissorsGone, 1.2f, 0.05f) << "the scissors finish while the parade goes on";
    ASSERT_EQ(bounced.size(), 3u) << "the area's other buildings, not the finished one";
    EXPECT_FALSE(bounced.contains(4));
    // The buildings bounce in order of id, 0.2 seconds apart, beginning 1.2 seconds in.
    EXPECT_NEAR(bounced[1], 1.2f, 0.05f);
    EXPECT_NEAR(bounced[2], 1.4f, 0.05f);
    EXPECT_NEAR(bounced[3], 1.6f, 0.05f);
    EXPECT_GE(ribbonOn, bounced[3]);
    EXPECT_NEAR(ribbonOff - ribbonOn, 1.6f, 0.05f);
    EXPECT_NE(BuildApp::place->FindDeep("Build3DAreaFireEffectPre(Clone)"), nullptr) << "fireworks for 5 s";
    // The fireworks are still there at 4 seconds and must be gone by 6.2.
    run.Seconds(2.2f);
    EXPECT_EQ(BuildApp::place->FindDeep("Build3DAreaFireEffectPre(Clone)"), nullptr);
    UMengReport::SetChannel({});
}

TEST_F(City, TheScissorsAndBalloonsFollowTheBuildingAndOnlyTheEmptiedBalloonsStay) {
    OpenAreaOne();
    Finish(3);
    qe::Object& building = BuildApp::GetBuildMgr()->GetBuildItem(3)->GetObject();
    // The balloons' template is chosen by the building's lock type, and "(Clone)" is added to the
    // name of the instance.
    const std::string balloonName =
        "Balloom2DEffect" + std::to_string(Data().GetBuildDataById(3)->buildLockType) + "(Clone)";
    qe::Object* deep = BuildApp::GetUIMgr()->deepTra.Get();
    CutRibbonControl* cut = nullptr;
    BalloonControl* burst = nullptr;
    ASSERT_TRUE(run.Until(
        [&] {
            // Both are looked up until they exist together, so the timings below can share one
            // starting point.
            cut = world.FindComponent<CutRibbonControl>();
            qe::Object* b = deep->Find(balloonName);
            burst = b ? b->GetComponent<BalloonControl>() : nullptr;
            return cut && burst;
        },
        1))
        << "the scissors over the HUD and the balloons on the deep layer";
    const float shown = float(world.time.time);
    // Held as Refs, because the test goes on to watch the scissors die and the balloons' parent
    // outlive them.
    qe::Ref<qe::Object> scissors(&cut->GetObject());
    qe::Ref<qe::Object> bunch(&burst->GetObject());
    EXPECT_EQ(cut->GetObject().Parent(), &BuildMainPanel::Instance->GetObject());
    EXPECT_EQ(cut->target.Get(), &building);
    EXPECT_EQ(burst->target.Get(), &building);
    const size_t count = burst->balloons.size();
    EXPECT_GE(count, 3u) << "the template's balloons, each swaying";
    EXPECT_EQ(bunch->GetComponentsInChildren<Balloon>().size(), count);

    run.Frames(3);
    BuildScreenMark::Placement p;
    // The expected place comes from the same projection with the scissors' own scale, worked out
    // after three frames so that the element has had time to follow.
    ASSERT_TRUE(BuildScreenMark::Project(world, building, CutRibbonControl::kScaleK, p));
    qe::Vec2 at = scissors->GetComponent<qe::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(at.x, p.position.x, 0.5f) << "on the building, on screen";
    EXPECT_NEAR(at.y, p.position.y, 0.5f);

    float burstAt = -1;
    run.Until(
        [&] {
            // Notes the first frame with an empty list and lets the wait go on until the scissors
            // are gone, so one pass measures both times.
            if (burstAt < 0 && burst->balloons.empty()) burstAt = float(world.time.time) - shown;
            return !scissors;
        },
        2);
    EXPECT_NEAR(burstAt, 0.8f, 0.05f) << "the balloons burst at the top";
    EXPECT_NEAR(float(world.time.time) - shown, 1.2f, 0.05f) << "the scissors go";
    EXPECT_FALSE(cam->cannotControl);
    run.Seconds(3);
    ASSERT_TRUE(bunch) << "the emptied element stays until the scene ends";
    // The parent stays but holds nothing alive; having no children at all would satisfy this too.
    for (auto& c : bunch->Children()) EXPECT_FALSE(c->IsAlive()) << c->Name();
    EXPECT_EQ(world.FindComponents<CutRibbonControl>().size(), 0u);
}

TEST_F(City, LeavingInTheMiddleOfAnAreaCelebrationLeavesNothingBehind) {
    // Before the scissors land, while the camera zooms out, during the parade, under the ribbon overlay.
    for (float leaveAfter : {0.0f, 0.5f, 1.1f, 2.0f}) {
        SCOPED_TRACE(leaveAfter);
        // Each round sets the states again, because the one before left building 4 finished and
        // the area could not be completed anew.
        OpenAreaOne();
        Finish(4);
        run.Seconds(leaveAfter);
        BuildMainPanel::Instance->ReturnToPuzzle();
        // The UI manager is waited for as well, since the last check of the round asks it about
        // the ribbon.
        ASSERT_TRUE(run.Until([] { return HomePanel::Instance && App::GetUIMgr(); }, 5));
        run.Seconds(4);  // past every wait the celebration had in hand
        EXPECT_EQ(BuildMainPanel::Instance, nullptr);
        EXPECT_EQ(MyController::Instance, nullptr);
        EXPECT_EQ(world.FindComponent<CutRibbonControl>(), nullptr);
        EXPECT_EQ(world.FindComponent<BalloonControl>(), nullptr);
        EXPECT_EQ(world.FindComponent<Balloon>(), nullptr);
        EXPECT_EQ(world.FindComponent<BuildItem>(), nullptr);
        EXPECT_FALSE(Anywhere("db_scissors(Clone)"));
        EXPECT_FALSE(Anywhere("Build3DAreaFireEffectPre(Clone)"));
        EXPECT_FALSE(Anywhere("ColorRibborn(Clone)")) << "no ribbon overlay over the puzzle";
        // The name search covers objects in the world; this asks the puzzle's own UI manager,
        // which must not have taken the overlay on.
        EXPECT_EQ(App::GetUIMgr()->GetInsObj(BuildMainPanel::kRibbon), nullptr);
    }
}

}  // namespace
