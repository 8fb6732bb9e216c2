#pragma once
// The barrier gate: a post ("机器") and the arm ("杆子") that swings up about it for leaving cars.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ControlPole : public qe::Component {
public:
    bool shouldMove = false;
    qe::Ref<qe::Object> basePoint;
    qe::Ref<qe::Object> poleTra;
    bool Up = false;
    float speed = 2.5f;  ///< degrees per physics step
    int waitTime = 0;    ///< 0.2 s ticks left before the arm drops
    bool startDown = false;
};
