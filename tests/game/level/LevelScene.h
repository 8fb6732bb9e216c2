#pragma once
// The real start-up run headless into the puzzle scene, with level files of the test's own making served
// in place of the shipped ones, and helpers to rebuild a chosen level.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "fakes/RecordingHost.h"
#include "game/data/DataMgr.h"
#include "game/data/PrefsFolder.h"
#include "game/level/LevelDataSO.h"
#include "game/level/LevelMgr.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyObjectExt.h"

class LevelScene : public ::testing::Test {
protected:
    void SetUp() override { qe::Log::SetQuiet(true); }
    void TearDown() override {
        GameBoot::Uninstall();
        qe::Log::SetQuiet(false);
    }

    /// Starts the game and waits for the puzzle scene's first build.
    void Boot() {
        GameBoot::Install(world, loader);
        MyObjectExt::SetTextLoader([this](const std::string& path) -> std::optional<std::string> {
            for (const auto& [n, text] : files)
                if (path == "levels/lv_" + std::to_string(n)) return text;
            return loader.ReadText(path);
        });
        world.LoadScene(GameBoot::kFirstScene);
        ASSERT_TRUE(run.Until([] { return App::GetLevelMgr() != nullptr; }, 5.0f))
            << "the puzzle scene opens";
        run.Step();
        log.Clear();  // the shipped first level has no place in a test's camera table
    }

    LevelMgr& Mgr() { return *App::GetLevelMgr(); }
    DataMgr& Player() { return *DontDestroy::Instance->GetDataMgr(); }

    /// Replaces the running level with the player's level `level`, a camera position stored for it.
    qe::Object* Rebuild(int level, qe::Vec3 camera = {20, 60, -10}) {
        Player().SetLevel(level);
        App::Instance()->m_CameraParams.Set(level, camera);
        if (qe::Object* old = Mgr().nowLevelObj.Get()) world.Destroy(old);
        Mgr().LoadLevel();
        run.Frames(3);  // the obstacles wait for their templates
        return Mgr().nowLevelObj.Get();
    }

    std::map<int, std::string> files;
    PrefsFolder prefs;
    RecordingHost host;
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::AssetLoader loader{world};
    qe::LogCapture log;
};

/// A small lot (cells 10..19 by 11..20) inside a road loop, with three long cars and two pedestrian routes.
inline LevelDataSO SmallLevel(int number) {
    LevelDataSO d;
    d.level = number;
    d.time = 90;
    d.walk = 12;
    d.scale = {1, 1};
    for (int x = 10; x <= 19; ++x) {
        d.horWallList.push_back({x + 0.5f, 0, 11.5f});
        if (x < 14 || x > 15) d.horWallList.push_back({x + 0.5f, 0, 20.5f});
    }
    for (int z = 12; z <= 19; ++z) {
        d.verWallList.push_back({10.5f, 0, z + 0.5f});
        d.verWallList.push_back({19.5f, 0, z + 0.5f});
    }
    d.carBigRightList = {{13.5f, 0, 13}, {13.5f, 0, 17}};
    d.carBigDownList = {{17, 0, 15.5f}};
    d.obstacleOneOneList = {{11.5f, 0, 15.5f}, {16.5f, 0, 12.5f}};
    d.inLayout = {10, 20, 19, 11};
    d.outLayout = {7, 23, 22, 8};
    d.centerLayout = {14, 15};
    for (int z = 9; z <= 50; ++z) d.horRoadList.push_back({7.5f, 0, z + 0.5f});
    for (int z = 9; z < 23; ++z) d.horRoadList.push_back({22.5f, 0, z + 0.5f});
    for (int x = 8; x < 22; ++x) d.verRoadList.push_back({x + 0.5f, 0, 8.5f});
    d.LeftDownRoadList = {{7.5f, 0, 8.5f}, {7.5f, 0, 8.5f}};
    d.RightTopRoad = {22.5f, 0, 23.5f};
    d.RightDownRoad = {22.5f, 0, 8.5f};
    d.LeftPolePos = {7.5f, 0, 24};
    d.RightPolePos = {8.15f, 0, 24};
    d.carSpaceUpList = {{12, 0, 12}};
    d.carSpaceDownList = {{12, 0, 18}};
    d.humanList = {{}, {{11.5f, 0, 18.5f}, {12.5f, 0, 18.5f}}, {{18.5f, 0, 12.5f}, {18.5f, 0, 13.5f}}};
    d.allCarNums = d.CountCars();
    return d;
}
