/*
 * Slides its object 4 units along local x, each finished tween starting the opposite one, without
 * end.
 */
#include "game/city/SeaWave.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

void SeaWave::OnStart() {
    MoveBy(dis);
}

void SeaWave::MoveBy(float by) {
    qe::Ref<SeaWave> self(this);
    qe::Tween::LocalMove(&GetObject(), {by, 0, 0}, time).SetRelative().SetLink(this).OnComplete([self, by] {
        if (self) self->MoveBy(-by);
    });
}
