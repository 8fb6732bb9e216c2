#include "game/city/BuildApp.h"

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
    if (sStartSteps.createBuildMgr) sStartSteps.createBuildMgr(*this);
    PanelOpener::Open(kLoadingPanel, UIType::Panel);
    if (sStartSteps.initBuildMgr) sStartSteps.initBuildMgr(*this);
}

void BuildApp::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    obj = nullptr;
    place = nullptr;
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
