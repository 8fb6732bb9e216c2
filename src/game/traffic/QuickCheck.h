#pragma once
// An occupancy probe: the ids of the cars whose bodies stay inside it.
#include <set>

#include "engine/core/Component.h"

class QuickCheck : public qe::Component {
public:
    std::set<int> allCarsIds;

    void OnCreate() override { allCarsIds.clear(); }
    void OnTriggerStay(qe::Collider& other) override;
};
