#pragma once
// Destroys its object after a while of game time.
#include "engine/core/Component.h"

class LaterDestroy : public qe::Component {
public:
    /// Destroys this object `mTime` seconds of game time from now.
    void SetLaterTime(float mTime);

    float time = 0;
};
