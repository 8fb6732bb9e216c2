/*
 * Turns the entry of a collider tagged Car into a DownPole call, if there is a level manager.
 */
#include "game/traffic/PoleDownCheck.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelMgr.h"
#include "game/shell/App.h"

void PoleDownCheck::OnTriggerEnter(qe::Collider& other) {
    if (!other.GetObject().CompareTag("Car")) return;
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->DownPole();
}
