/*
 * Moves its object a fixed distance along local z in each FixedUpdate after CarToMove, and
 * destroys it on reaching the limit for its direction.
 */
#include "game/city/BuildCarRun.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

void BuildCarRun::CarToMove(bool up) {
    isUp = up;
    isRun = true;
}

void BuildCarRun::FixedUpdate() {
    if (!isRun) return;
    qe::Transform& tr = GetObject().transform();
    qe::Vec3 p = tr.LocalPosition();
    p.z += isUp ? speed : -speed;
    tr.SetLocalPosition(p);
    if (isUp ? p.z >= limitUpZ : p.z <= limitDownZ) {
        isRun = false;
        GetWorld().Destroy(&GetObject());
    }
}
