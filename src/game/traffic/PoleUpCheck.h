#pragma once
// The sensor on the left lane, level with the lot's top, that lifts the gate for a leaving car.
#include "engine/core/Component.h"

class PoleUpCheck : public qe::Component {
public:
    void OnTriggerEnter(qe::Collider& other) override;
};
