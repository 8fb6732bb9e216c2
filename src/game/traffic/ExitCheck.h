#pragma once
// An exit sensor for level templates: a car that reaches it is gone and counted.
#include "engine/core/Component.h"

class ExitCheck : public qe::Component {
public:
    void OnTriggerEnter(qe::Collider& other) override;
};
