#pragma once
// Marks a car's head or tail sensor; it reacts to no contact itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/traffic/CarParts.h"

class Car;

class CarCheck : public qe::Component {
public:
    CarParts part = CarParts::Head;
    qe::Ref<Car> baseCar;
};
