#pragma once
// An ambient car driving straight up or down an avenue until it is past the end of the city.
#include "engine/core/Component.h"

class BuildCarRun : public qe::Component {
public:
    /// Units per physics step.
    static constexpr float speed = 0.12f;
    static constexpr float limitUpZ = 180;
    static constexpr float limitDownZ = -60;

    bool isRun = false;
    bool isUp = true;

    /// Starts driving: northbound (+z) when `up`, southbound otherwise.
    void CarToMove(bool up);
    void FixedUpdate() override;
};
