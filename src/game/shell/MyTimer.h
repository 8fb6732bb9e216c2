#pragma once
// One deferred call counted in unscaled time; created by DontDestroy::DelayCall.
#include <functional>

class MyTimer {
public:
    MyTimer(float time, std::function<void()> callback) : delayTime(time), callback(std::move(callback)) {}

    /// Adds the frame's unscaled time; runs the callback and answers true once the delay has passed.
    bool Tick(float unscaledDelta);

    float elpasedTime = 0;
    float delayTime = 0;
    std::function<void()> callback;
};
