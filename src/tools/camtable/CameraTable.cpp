/*
 * Boots the real game without a window, loads levels one after another and looks at where the main
 * camera ends up. Collect lets the game search for a position per level and returns the table,
 * WriteIntoScene stores such a table in the scene file, and Check plays the levels with the stored
 * table and reports errors and cars outside the picture. Collect and Check both work through Game,
 * which owns the world and a temporary profile. Game::Ready has to be true before Build is called.
 */
#include "tools/camtable/CameraTable.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/level/CameraAdapter.h"
#include "game/level/LevelMgr.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"

namespace {

// The longest wait for the level manager to appear; Ready tells whether it did.
constexpr float kBootSeconds = 10;
// The cap on frames per level, so a search that never reports Done cannot hang the tool.
constexpr int kSearchFrames = 400;
// A long frame so the one-second flight ends in a few frames.
constexpr float kCheckDt = 0.25f;
// Six frames of 0.25 s make 1.5 s, which covers the one-second flight with half a second to spare.
constexpr int kFlightFrames = 6;

// A throw-away player profile, so running the tool leaves the real one alone.
class TempProfile {
public:
    TempProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-camtable-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        MyWxPrefs::SetDataFolder(path_);
    }
    // The store is closed before its folder is removed, and the data folder is reset so that later
    // code does not point at a deleted path.
    ~TempProfile() {
        MyWxPrefs::CloseStore();
        MyWxPrefs::SetDataFolder("");
        std::filesystem::remove_all(path_);
    }

private:
    std::string path_;
};

// The game booted into its puzzle scene.
class Game {
public:
    // Screen size is set before the scene loads and stays fixed for the life of the object, so
    // each height needs a Game of its own.
    Game(int height, bool collect) {
        world.screenWidth = CameraTable::kWidth;
        world.screenHeight = height;
        GameBoot::Install(world, loader);
        world.LoadScene(GameBoot::kFirstScene);
        // DontDestroy::Instance comes into being while frames run, so the flag is set from inside
        // the polled condition, on every poll that finds it. That way it is in place no later than
        // the poll that sees the level manager.
        run.Until(
            [&] {
                if (DontDestroy::Instance) DontDestroy::Instance->m_CollectCameraParam = collect;
                return App::GetLevelMgr() != nullptr;
            },
            kBootSeconds);
        run.Step();
    }
    // The destructor body runs before the members are destroyed, so the world and loader still
    // exist during Uninstall.
    ~Game() { GameBoot::Uninstall(); }

    // False when the boot ran out of time. Build dereferences both objects without a test, so
    // callers must ask first.
    bool Ready() const { return App::GetLevelMgr() && DontDestroy::Instance; }

    // The level number goes into the game data first because LoadLevel takes no argument. The
    // previous level object is destroyed before the new one loads, so two levels do not pile up in
    // one world.
    qe::Object* Build(int level) {
        LevelMgr& mgr = *App::GetLevelMgr();
        DontDestroy::Instance->GetDataMgr()->SetLevel(level);
        if (qe::Object* old = mgr.nowLevelObj.Get()) world.Destroy(old);
        mgr.LoadLevel();
        return mgr.nowLevelObj.Get();
    }

    // Member order matters: the profile is made before the world and destroyed after it, so the
    // game never touches the player's own data. The runner and loader refer to the world and so
    // follow it.
    TempProfile profile;
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::AssetLoader loader{world};
};

// Rounds to three decimals: 1.23456 becomes 1234.56, then 1235, then 1.235.
float Round3(float v) {
    return std::round(v * 1000) / 1000;
}

// Every corner of every car model, in viewport coordinates, must lie inside the picture.
std::string CarsOffScreen(qe::Object* root, const qe::Camera& cam) {
    // Accepts a null root, as Build may return one, and reports it like a level without a CarPar.
    // An empty result means that every car is in view.
    qe::Object* carPar = root ? root->Find("CarPar") : nullptr;
    if (!carPar) return "no CarPar";
    int cars = 0;
    for (const auto& pack : carPar->Children()) {
        ++cars;
        for (auto* r : pack->GetComponentsInChildren<qe::MeshRenderer>()) {
            auto [lo, hi] = r->WorldBounds();
            for (int i = 0; i < 8; ++i) {
                // The three bits of i pick the low or high end per axis, so 0 to 7 visit all
                // corners: i = 5 is binary 101 and takes high x, low y, high z.
                qe::Vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
                qe::Vec3 v = cam.WorldToViewport(p);
                // Depth is tested too, since a point behind the camera can still project to x and
                // y between 0 and 1.
                if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1)
                    return qe::Format("car {0} reaches viewport ({1}, {2})", pack->Name(), Round3(v.x),
                                      Round3(v.y));
            }
        }
    }
    // Without the count, a CarPar with no children would pass as a level whose cars are all
    // visible.
    return cars == 0 ? "the level has no car" : "";
}

}  // namespace

// Uses the 9:20 screen and switches the game's collect flag on. A level that fails is named in
// failures and left out of the table, and the run carries on with the next one.
CameraParamsSO CameraTable::Collect(int from, int to, std::vector<std::string>& failures,
                                    const Progress& progress) {
    CameraParamsSO table;
    qe::Log::SetQuiet(true);
    Game game(kHeight920, true);
    if (!game.Ready()) {
        failures.push_back("the puzzle scene did not open");
        return table;
    }
    for (int level = from; level <= to; ++level) {
        if (progress) progress(level, from, to);
        game.Build(level);
        qe::Camera* cam = qe::Camera::Main(game.world);
        auto* adapter = cam ? cam->GetComponent<CameraAdapter>() : nullptr;
        if (!adapter) {
            failures.push_back(qe::Format("level {0}: the main camera has no CameraAdapter", level));
            continue;
        }
        // Done ends the wait early; Found then tells whether the search succeeded, so running out
        // of frames and giving up are reported alike.
        for (int i = 0; i < kSearchFrames && !adapter->Done(); ++i) game.run.Step();
        if (!adapter->Found()) {
            failures.push_back(qe::Format("level {0}: no camera position found", level));
            continue;
        }
        qe::Vec3 p = cam->transform().Position();
        table.Set(level, {Round3(p.x), Round3(p.y), Round3(p.z)});
    }
    qe::Log::SetQuiet(false);
    return table;
}

bool CameraTable::WriteIntoScene(const std::string& assetsDir, const CameraParamsSO& source,
                                 std::string& error) {
    std::string path = assetsDir + "/" + kScene;
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // The false turns parse exceptions off, so bad JSON comes back as a discarded value. The
    // ordered type keeps the file's key order when it is written again.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("objects")) {
        error = path + ": not a scene";
        return false;
    }
    // OnBeforeSerialize works on a copy because source is const, and it has to run before _keys
    // and _values are read.
    CameraParamsSO table = source;
    table.OnBeforeSerialize();
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    // Rounds in double, because the JSON numbers are doubles: the float nearest 1.235 widens to
    // about 1.2350000143, which would be written out with its tail.
    auto round3 = [](float v) { return std::round(double(v) * 1000) / 1000; };
    for (const qe::Vec3& v : table._values) values.push_back({round3(v.x), round3(v.y), round3(v.z)});
    for (auto& o : doc["objects"])
        for (auto& c : o["components"])
            if (c.value("type", "") == "App") {
                c["fields"]["m_CameraParams"] = {{"_keys", table._keys}, {"_values", values}};
                // Opening for output empties the file, so it happens only once the App component
                // is found; a scene without one stays untouched.
                std::ofstream out(path);
                out << doc.dump(1) << "\n";
                return bool(out);
            }
    error = path + ": no App in the scene";
    return false;
}

// Boots a fresh game for each height and goes through all levels in it. A boot that fails is
// recorded as level 0, and the next height is still tried.
std::vector<CameraTable::Fault> CameraTable::Check(int from, int to, const std::vector<int>& heights,
                                                   const Progress& progress) {
    std::vector<Fault> faults;
    qe::Log::SetQuiet(true);
    for (int height : heights) {
        Game game(height, false);
        if (!game.Ready()) {
            faults.push_back({0, height, "the puzzle scene did not open"});
            continue;
        }
        game.run.SetDt(kCheckDt);
        for (int level = from; level <= to; ++level) {
            if (progress) progress(level, from, to);
            // The capture starts before Build and is read after the flight, so errors from both
            // end up under this level. A new one per level keeps them apart.
            qe::LogCapture log;
            qe::Object* root = game.Build(level);
            game.run.Frames(kFlightFrames);
            for (const qe::LogLine& line : log.Lines())
                if (line.level == qe::LogLevel::Error) faults.push_back({level, height, line.text});
            qe::Camera* cam = qe::Camera::Main(game.world);
            std::string off = cam ? CarsOffScreen(root, *cam) : "no main camera";
            if (!off.empty()) faults.push_back({level, height, off});
        }
    }
    qe::Log::SetQuiet(false);
    return faults;
}
