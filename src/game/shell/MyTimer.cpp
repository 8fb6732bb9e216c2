/*
 * Adds up frame time until the delay is reached, then runs the callback; stop ticking after true,
 * or it runs again.
 */
#include "game/shell/MyTimer.h"

bool MyTimer::Tick(float unscaledDelta) {
    elpasedTime += unscaledDelta;
    if (delayTime > elpasedTime) return false;
    if (callback) callback();
    return true;
}
