/*
 * Destroys a car that touches the trigger and lowers the car count, skipping one no longer alive
 * so that it is not counted twice.
 */
#include "game/traffic/ExitCheck.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelMgr.h"
#include "game/shell/App.h"
#include "game/traffic/Car.h"

void ExitCheck::OnTriggerEnter(qe::Collider& other) {
    qe::Object& o = other.GetObject();
    if (!o.CompareTag("Car")) return;
    Car* car = o.GetComponentInParent<Car>();
    if (!car || !car->IsAlive()) return;
    car->CarDie();
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->DecreaseAndCheckCarNums();
}
