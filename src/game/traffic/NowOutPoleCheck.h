#pragma once
// The sensor past the gate where a leaving car sets off the gate's sound and ribbons.
#include "engine/core/Component.h"

class NowOutPoleCheck : public qe::Component {
public:
    void OnTriggerEnter(qe::Collider& other) override;
};
