#pragma once
// A cloud bobbing slowly up and down over where it was placed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CloudControl : public qe::Component {
public:
    /// Height of the bob.
    static constexpr float dis = 1.5f;
    /// Seconds for each way.
    static constexpr float costTime = 6.0f;

    qe::Vec3 lowPos{0, 0, 0}, highPos{0, 0, 0};

    void OnStart() override;

private:
    void MoveTo(bool up);
};
