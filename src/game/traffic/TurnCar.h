#pragma once
// A road trigger box: its turn and kind, and by its name the side it stands on. Level construction
// places them; the turning itself is the car traffic's.
#include "engine/core/Component.h"
#include "game/traffic/TurnAngle.h"
#include "game/traffic/TurnType.h"

class TurnCar : public qe::Component {
public:
    TurnAngle angle = TurnAngle::Angle30;
    TurnType type = TurnType::In;
};
