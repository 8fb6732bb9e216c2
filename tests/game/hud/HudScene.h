#pragma once
// The whole game booted headless into the puzzle scene with its HUD, a stand-in for the level manager's
// lot so a test decides which cars are left and driving, and taps on real buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "fakes/RecordingHost.h"
#include "game/data/DataMgr.h"
#include "game/data/PrefsFolder.h"
#include "game/hud/HomePanel.h"
#include "game/hud/LevelControl.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/EventMgr.h"
#include "game/ui/ToastUtils.h"
#include "game/ui/UIMgr.h"

/// The lot as the HUD sees it; rebuilding only counts.
class TestLot : public LevelControl {
public:
    void RefreshLevel() override {
        ++rebuilds;
        if (HomePanel::Instance) HomePanel::Instance->FreshShowData(true);
    }
    int InParkCarCount() const override { return cars; }
    bool AnyInParkCarMoving() const override { return driving; }
    std::vector<CarTempData> GetAllInParkMoveData(int& otherWalk) override {
        otherWalk = driving ? 1 : 0;
        return std::vector<CarTempData>(size_t(cars));
    }
    void RemoveCar(bool, int) override { ++removed; }

    int cars = 3;
    bool driving = false;
    int rebuilds = 0;
    int removed = 0;
};

class HudScene : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        qe::EventSystem::Of(world);
        GameBoot::Start(world, loader);
        ASSERT_TRUE(
            run.Until([] { return HomePanel::Instance && App::GetUIMgr() && ToastUtils::Instance; }, 6.0f))
            << "the puzzle scene opens with its HUD";
        run.Frames(2);
        LevelControl::Instance = &lot;
        home = HomePanel::Instance;
    }
    void TearDown() override {
        LevelControl::Instance = nullptr;
        GameBoot::Uninstall();
        EventMgr::Instance().Reset();
        qe::Log::SetQuiet(false);
    }

    DataMgr& Data() { return *App::DataMgr(); }
    UIMgr& UI() { return *App::GetUIMgr(); }
    float TimeScale() const { return world.time.timeScale; }

    /// The first live component of kind T in the scene, waiting up to `seconds` for it to appear.
    template <class T>
    T* Await(float seconds = 1.0f) {
        T* found = nullptr;
        run.Until([&] { return (found = world.FindComponent<T>()) != nullptr; }, seconds);
        return found;
    }
    template <class T>
    T* Find() const {
        return world.FindComponent<T>();
    }

    /// A finger tap in the middle of `button`, through the event system.
    void Tap(const qe::Button* button) {
        ASSERT_NE(button, nullptr);
        auto* rect = button->GetObject().GetComponent<qe::RectTransform>();
        auto c = rect->WorldCorners();
        run.Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        run.Frames(2);
    }
    qe::Button* ButtonAt(qe::Object* root, const char* path) {
        qe::Object* o = root ? root->Find(path) : nullptr;
        return o ? o->GetComponent<qe::Button>() : nullptr;
    }
    bool HudHidden() {
        qe::Object* o = UI().GetInsObj("HomePanel");
        return o && o->GetComponent<qe::RectTransform>()->AnchoredPosition() != qe::Vec2{0, 0};
    }
    std::string Toast() const {
        return ToastUtils::Instance->bAniming ? ToastUtils::Instance->m_lbTip->text : std::string();
    }
    /// The host's answer to the rewarded video of `reason`.
    void VideoWatched(const std::string& reason) {
        DontDestroy::Instance->OnAndroidMsg(reason);
        run.Frames(2);
    }

    PrefsFolder prefs;
    RecordingHost host;
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::AssetLoader loader{world};
    qe::LogCapture log;
    TestLot lot;
    HomePanel* home = nullptr;
};
