#pragma once
// The balloons let go over a finished building: they rise with it on screen and burst at the top; the
// emptied element stays until the scene ends.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class BalloonControl : public qe::Component {
public:
    static constexpr float kScaleK = 28;
    static constexpr float kLocalScale = 0.6f;
    static constexpr float balloonUpDis = 200;
    static constexpr float kRise = 5;  ///< per physics step (0.02 s): the top is reached in 0.8 s

    qe::Ref<qe::Object> target;
    std::vector<qe::Ref<qe::Object>> balloons;
    float nowUp = 0;
    bool rising = false;

    /// Follows `target` and starts the rise.
    void SetData(qe::Object* target);

    void OnCreate() override;
    void FixedUpdate() override;
    void Update() override;

    /// Puts the element over its building at the current rise.
    void Follow();
};
