/*
 * Forwards the HUD panels' requests to the scene's level manager, looked up afresh on each call so
 * that no pointer outlives a scene. With no manager, actions do nothing and queries answer 0,
 * false or an empty list.
 */
#include "game/hud/LevelMgrControl.h"

#include "game/level/LevelMgr.h"
#include "game/shell/App.h"
#include "game/traffic/Car.h"

LevelControl& LevelControl::Current() {
    static LevelMgrControl scene;
    return Instance ? *Instance : scene;
}

void LevelMgrControl::RefreshLevel() {
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->RefreshLevel();
}

int LevelMgrControl::InParkCarCount() const {
    LevelMgr* mgr = App::GetLevelMgr();
    if (!mgr) return 0;
    int n = 0;
    // Empty refs are skipped, so the result can be smaller than the list's size.
    for (const qe::Ref<Car>& car : mgr->GetInParkCarList()) n += car ? 1 : 0;
    return n;
}

bool LevelMgrControl::AnyInParkCarMoving() const {
    LevelMgr* mgr = App::GetLevelMgr();
    if (!mgr) return false;
    for (const qe::Ref<Car>& car : mgr->GetInParkCarList())
        if (car && car->isMove) return true;
    return false;
}

std::vector<CarTempData> LevelMgrControl::GetAllInParkMoveData(int& otherWalk) {
    // Cleared first so the caller reads 0 when there is no manager to fill it.
    otherWalk = 0;
    LevelMgr* mgr = App::GetLevelMgr();
    return mgr ? mgr->GetAllInParkMoveData(otherWalk) : std::vector<CarTempData>{};
}

void LevelMgrControl::RemoveCar(bool invincible, int index) {
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->RemoveCar(invincible, index);
}
