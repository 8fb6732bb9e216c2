#include "game/traffic/PoleUpCheck.h"

#include <random>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelMgr.h"
#include "game/shell/App.h"
#include "game/traffic/Car.h"
#include "game/traffic/Express.h"

void PoleUpCheck::OnTriggerEnter(qe::Collider& other) {
    qe::Object& o = other.GetObject();
    if (!o.CompareTag("Car")) return;
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->UpPole();
    static std::mt19937 rng{std::random_device{}()};
    int digit = std::uniform_int_distribution<int>(0, Express::kWinBubbles - 1)(rng);
    if (Car* car = o.GetComponentInParent<Car>()) car->ShowExpress("Win" + std::to_string(digit), o);
}
