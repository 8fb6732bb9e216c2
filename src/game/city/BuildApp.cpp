/*
 * Sets up the city scene and takes it down again. OnCreate publishes the scene's objects, OnStart
 * makes the managers and joins them, and OnDestroy clears the statics. Without player data there
 * is no city manager, so GetBuildMgr can return null.
 */
#include "game/city/BuildApp.h"

#include "game/city/BuildMainPanel.h"
#include "game/city/BuildMgr.h"
#include "game/city/MyController.h"
#include "game/hud/PanelOpener.h"
#include "game/platform/SoundMgr.h"
#include "game/resources/ResMgr.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyLog.h"
#include "game/ui/UIMgr.h"

void BuildApp::OnCreate() {
    obj = &GetObject();
    place = GetObject().Find("3D/Place");
    if (!place) MyLog::Error("BuildApp: 没有找到 3D/Place");
    instance = this;
}

void BuildApp::OnStart() {
    sResMgr = std::make_shared<::ResMgr>();
    sUIMgr = std::make_shared<::UIMgr>(&GetObject());
    ::DataMgr* data = DataMgr();
    if (data) {
        sBuildMgr =
            std::make_shared<::BuildMgr>(::BuildMgr::Scene{place, sResMgr.get(), sUIMgr.get()}, *data);
        // The hooks look up the controller or panel at each call, so they may be set before it
        // exists and do nothing while it is absent.
        sBuildMgr->hooks.moveTo = [](qe::Vec3 point) {
            if (MyController::Instance) MyController::Instance->MoveTo(point);
        };
        sBuildMgr->hooks.setControl = [](bool on) {
            if (MyController::Instance) MyController::Instance->SetControl(on);
        };
        sBuildMgr->hooks.cutRibbon = [](int id) {
            if (BuildMainPanel::Instance) BuildMainPanel::Instance->CutRibbon(id);
        };
    } else {
        MyLog::Error("BuildApp: 没有玩家数据, 城市无法生成");
    }
    PanelOpener::Open(kLoadingPanel, UIType::Panel);
    // Runs after the hooks are set and the loading panel has been opened.
    if (sBuildMgr) sBuildMgr->Init();
}

void BuildApp::OnDestroy() {
    // If another instance has taken over the statics, they are left to it.
    if (instance != this) return;
    instance = nullptr;
    obj = nullptr;
    place = nullptr;
    // Released first because it was given raw pointers to the other two managers.
    sBuildMgr.reset();
    sUIMgr.reset();
    sResMgr.reset();
}

::DataMgr* BuildApp::DataMgr() {
    return DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr;
}

::SoundMgr* BuildApp::SoundMgr() {
    return ::SoundMgr::Instance;
}
