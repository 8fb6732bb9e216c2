/*
 * Lifts the pole when a collider tagged Car enters; the vibration does not depend on a level
 * manager being there.
 */
#include "game/traffic/PoleCheck.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelMgr.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"

void PoleCheck::OnTriggerEnter(qe::Collider& other) {
    if (!other.GetObject().CompareTag("Car")) return;
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->UpPole();
    if (SoundMgr* sound = SoundMgr::Instance) sound->Vibrate(true);
}
