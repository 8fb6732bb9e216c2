/*
 * Answers a collider tagged Car entering the trigger with the handrail sound, a vibration and the
 * level's ribbons, skipping whichever manager is absent.
 */
#include "game/traffic/NowOutPoleCheck.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelMgr.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"

void NowOutPoleCheck::OnTriggerEnter(qe::Collider& other) {
    if (!other.GetObject().CompareTag("Car")) return;
    if (SoundMgr* sound = SoundMgr::Instance) {
        sound->PlayHandrailUp();
        sound->Vibrate(true);
    }
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->PlayColorRibbirn3D();
}
