#include "game/resources/GameBoot.h"

#include "engine/assets/SceneFiles.h"
#include "game/resources/RegisterGameTypes.h"
#include "game/resources/ResMgr.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyObjectExt.h"
#include "game/ui/UIMgr.h"

void GameBoot::Install(qe::World& world, qe::AssetLoader& loader) {
    RegisterGameTypes(loader.Types());
    MyObjectExt::SetTextLoader([&loader](const std::string& path) { return loader.ReadText(path); });
    App::sStartSteps.createResMgr = [](App&) { App::sResMgr = std::make_shared<ResMgr>(); };
    App::sStartSteps.createUIMgr = [](App& app) { App::sUIMgr = std::make_shared<UIMgr>(&app.GetObject()); };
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
    App::sResMgr.reset();
    App::sUIMgr.reset();
}
