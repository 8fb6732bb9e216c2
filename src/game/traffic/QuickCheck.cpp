/*
 * Gathers car ids in a set, so repeated stay calls add a car once; the two named centre objects do
 * not count.
 */
#include "game/traffic/QuickCheck.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/traffic/Car.h"

void QuickCheck::OnTriggerStay(qe::Collider& other) {
    qe::Object& o = other.GetObject();
    if (o.Name() == Car::kAfterCenter || o.Name() == Car::kFrontCenter || !o.CompareTag("Car")) return;
    if (const Car* car = o.GetComponentInParent<Car>()) allCarsIds.insert(car->id);
}
