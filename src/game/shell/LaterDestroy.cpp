/*
 * Schedules the owning object's destruction as a delayed call tied to this component.
 */
#include "game/shell/LaterDestroy.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/shell/MyObjectExt.h"

void LaterDestroy::SetLaterTime(float mTime) {
    time = mTime;
    MyObjectExt::DelayRun(*this, time, [this] { GetWorld().Destroy(&GetObject()); });
}
