/*
 * Connects the engine to the game by registering its types, filling the start steps that App
 * exposes and installing the scene builder. Start does this wiring before it asks for the first
 * scene, since that scene is built from the types and hooks set here. The hooks and managers are
 * static, so they outlive a world until Uninstall clears them.
 */
#include "game/resources/GameBoot.h"

#include "engine/assets/SceneFiles.h"
#include "engine/render/Camera.h"
#include "game/city/BuildFrontPanel.h"
#include "game/hud/HomePanel.h"
#include "game/hud/PanelOpener.h"
#include "game/level/CameraAdapter.h"
#include "game/level/LevelMgr.h"
#include "game/resources/RegisterGameTypes.h"
#include "game/resources/ResMgr.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyObjectExt.h"
#include "game/ui/UIMgr.h"

void GameBoot::Install(qe::World& world, qe::AssetLoader& loader) {
    // Has to precede the layer assignment below, because registration is what names layers 8 and
    // 9.
    RegisterGameTypes(loader.Types());
    // The world may predate the game's layers: names and which of them touch come from the registry.
    world.layers = loader.Types().layers;
    // Holds the loader by reference, so Uninstall must clear this hook before the loader goes
    // away.
    MyObjectExt::SetTextLoader([&loader](const std::string& path) { return loader.ReadText(path); });
    App::sStartSteps.createResMgr = [](App&) { App::sResMgr = std::make_shared<ResMgr>(); };
    App::sStartSteps.createUIMgr = [](App& app) { App::sUIMgr = std::make_shared<UIMgr>(&app.GetObject()); };
    App::sStartSteps.ensureCameraAdapter = [](App& app) {
        if (qe::Camera* main = qe::Camera::Main(app.GetWorld()))
            if (!main->GetComponent<CameraAdapter>()) main->GetObject().AddComponent<CameraAdapter>();
    };
    App::sStartSteps.createLevelMgr = [](App& app) { App::sLevelMgr = std::make_shared<LevelMgr>(app); };
    // Uses sLevelMgr unchecked, so the createLevelMgr step must have run.
    App::sStartSteps.loadLevel = [](App&) { App::sLevelMgr->LoadLevel(); };
    App::sStartSteps.openHomePanel = [](App&) { PanelOpener::OpenNow("HomePanel", UIType::Main); };
    // `done` is handed on or called at once when the curtain is null or has no BuildFrontPanel, so
    // the caller's flow goes on either way.
    HomePanel::sStartBigOrSmall = [](qe::Object* curtain, std::function<void()> done) {
        if (auto* front = curtain ? curtain->GetComponent<BuildFrontPanel>() : nullptr)
            front->StartBigOrSmall(true, std::move(done));
        else
            done();
    };
    qe::InstallSceneBuilder(world, loader);
}

void GameBoot::Start(qe::World& world, qe::AssetLoader& loader) {
    Install(world, loader);
    world.LoadScene(kFirstScene);
}

void GameBoot::Uninstall() {
    MyObjectExt::SetTextLoader(nullptr);
    App::sStartSteps.createResMgr = {};
    App::sStartSteps.createUIMgr = {};
    App::sStartSteps.ensureCameraAdapter = {};
    App::sStartSteps.createLevelMgr = {};
    App::sStartSteps.loadLevel = {};
    App::sStartSteps.openHomePanel = {};
    HomePanel::sStartBigOrSmall = {};
    App::sLevelMgr.reset();
    App::sResMgr.reset();
    App::sUIMgr.reset();
}
