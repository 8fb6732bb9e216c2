#pragma once
// A lift sensor for level templates: lifts the gate with a short buzz.
#include "engine/core/Component.h"

class PoleCheck : public qe::Component {
public:
    void OnTriggerEnter(qe::Collider& other) override;
};
