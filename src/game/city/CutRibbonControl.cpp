/*
 * Sticks the object to its target on screen every frame, and on ending the cutting restores camera
 * control.
 */
#include "game/city/CutRibbonControl.h"

#include "engine/core/World.h"
#include "game/city/BuildApp.h"
#include "game/city/BuildMgr.h"
#include "game/city/BuildScreenMark.h"
#include "game/city/MyController.h"

void CutRibbonControl::SetData(qe::Object* t) {
    target = t;
    // Placed at once, so it need not wait for the next Update.
    Follow();
}

void CutRibbonControl::Finish(bool area) {
    if (MyController::Instance) MyController::Instance->SetControl(true);
    if (!area)
        if (BuildMgr* mgr = BuildApp::GetBuildMgr()) mgr->RefreshBuildItemForUp();
}

void CutRibbonControl::DestroySelf(bool area) {
    Finish(area);
    GetWorld().Destroy(&GetObject());
}

void CutRibbonControl::Update() {
    Follow();
}

void CutRibbonControl::Follow() {
    const qe::Object* t = target.Get();
    // Once the target is gone the object stays where it was.
    if (!t) return;
    BuildScreenMark::Stick(GetObject(), *t, kScaleK, kLocalScale);
}
