/*
 * Moves the object between its starting height and 1.5 units above it without end: each finished
 * tween starts the opposite one through MoveTo.
 */
#include "game/city/CloudControl.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

void CloudControl::OnStart() {
    lowPos = GetObject().transform().LocalPosition();
    highPos = lowPos + qe::Vec3{0, dis, 0};
    MoveTo(true);
}

void CloudControl::MoveTo(bool up) {
    qe::Ref<CloudControl> self(this);
    qe::Tween::LocalMove(&GetObject(), up ? highPos : lowPos, costTime).SetLink(this).OnComplete([self, up] {
        if (self) self->MoveTo(!up);
    });
}
