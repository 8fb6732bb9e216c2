#pragma once
// A sensor for level templates that asks the gate down; the gate drops by its own countdown anyway.
#include "engine/core/Component.h"

class PoleDownCheck : public qe::Component {
public:
    void OnTriggerEnter(qe::Collider& other) override;
};
