/*
 * Lifts the pole for an entering collider tagged Car and has its car show a randomly numbered
 * "Win" expression. The digit is drawn before the car is looked up, so each tagged entry uses one
 * draw.
 */
#include "game/traffic/PoleUpCheck.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelMgr.h"
#include "game/shell/App.h"
#include "game/shell/GameRandom.h"
#include "game/traffic/Car.h"
#include "game/traffic/Express.h"

void PoleUpCheck::OnTriggerEnter(qe::Collider& other) {
    qe::Object& o = other.GetObject();
    if (!o.CompareTag("Car")) return;
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->UpPole();
    int digit = GameRandom::Range(0, Express::kWinBubbles);
    if (Car* car = o.GetComponentInParent<Car>()) car->ShowExpress("Win" + std::to_string(digit), o);
}
