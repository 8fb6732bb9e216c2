#pragma once
// Walks one pedestrian along its route. Level construction hands over the route; the walk is the
// pedestrians' own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PersonPatrol : public qe::Component {
public:
    static constexpr float patrolMoveRelaxTime = 0.6f;

    std::vector<qe::Vec3> patrolRoutine;
    bool patrolDir = true;
    float patrolMoveTime = 0.6f;
    int nowIndex = 0;
    bool stop = false;
    bool Die = false;

    /// Takes the route, walking forwards from its first point.
    void BeginPatrol(const std::vector<qe::Vec3>& routine);
};
