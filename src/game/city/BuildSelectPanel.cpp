/*
 * Lets the player pick one of seven cities and reloads the scene for a new one. Camera gestures
 * are off from OnStart until Close; a locked city only shows a tip and leaves the panel open. For
 * a real change the choice is made in DataMgr first, because the new scene's BuildMgr reads the
 * city id from there.
 */
#include "game/city/BuildSelectPanel.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/city/BuildApp.h"
#include "game/city/MyController.h"
#include "game/data/DataMgr.h"
#include "game/hud/PanelOpener.h"
#include "game/resources/ManualCache.h"
#include "game/ui/UIExtend.h"

// Returns pointers to the members so that OnCreate can assign them by index; city k is entry k -
// 1.
std::array<qe::Ref<qe::Button>*, BuildSelectPanel::kCities> BuildSelectPanel::Buttons() {
    return {&btnScene1, &btnScene2, &btnScene3, &btnScene4, &btnScene5, &btnScene6, &btnScene7};
}

void BuildSelectPanel::OnCreate() {
    auto button = [this](const std::string& name) -> qe::Button* {
        qe::Object* o = GetObject().FindDeep(name);
        return o ? o->GetComponent<qe::Button>() : nullptr;
    };
    qe::Ref<BuildSelectPanel> self(this);
    auto buttons = Buttons();
    for (int k = 1; k <= kCities; ++k) {
        *buttons[size_t(k - 1)] = button("BtnScene" + std::to_string(k));
        // k is captured by value, so each button keeps its own city number after the loop.
        UIExtend::Excute(buttons[size_t(k - 1)]->Get(), [self, k] {
            if (self) self->Btn_Scene(k);
        });
    }
    returnBtn = button("ReturnBtn");
    UIExtend::Excute(returnBtn.Get(), [self] {
        if (self) self->Close();
    });
}

void BuildSelectPanel::OnStart() {
    if (MyController::Instance) MyController::Instance->SetControl(false);
}

void BuildSelectPanel::Btn_Scene(int k) {
    DataMgr* data = BuildApp::DataMgr();
    if (!data) return;
    if (k == data->GetBuildSceneId()) {
        Close();
        return;
    }
    if (!data->ChooseBuildScene(k)) {
        PanelOpener::Tip(kLocked);
        return;
    }
    // Another city: the scene is built again around it.
    Close();
    if (ManualCache::Instance) ManualCache::Instance->ReleaseBuildCityRes();
    GetWorld().LoadScene(kBuildScene);
}

void BuildSelectPanel::Close() {
    if (MyController::Instance) MyController::Instance->SetControl(true);
    GetWorld().Destroy(&GetObject());
}
