/*
 * Plays the tilts of kTilts as one endless sequence; the last tilt is level, so each new round
 * starts from rest. The time is read once at the start, so later changes have no effect.
 */
#include "game/city/Balloon.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

void Balloon::OnStart() {
    qe::Object* self = &GetObject();
    qe::Sequence sway = qe::Sequence::Create(self);
    for (qe::Vec3 tilt : kTilts) sway.Append(qe::Tween::LocalRotate(self, tilt, time));
    sway.SetLoops(-1);
}
