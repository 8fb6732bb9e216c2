#include "game/traffic/PersonPatrol.h"

void PersonPatrol::BeginPatrol(const std::vector<qe::Vec3>& routine) {
    patrolRoutine = routine;
    patrolDir = true;
    nowIndex = 0;
}
