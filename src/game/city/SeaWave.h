#pragma once
// A line of surf sliding out and back along its parent's x.
#include "engine/core/Component.h"

class SeaWave : public qe::Component {
public:
    static constexpr float dis = 4;
    /// Seconds for each way.
    static constexpr float time = 4.5f;

    void OnStart() override;

private:
    /// Moves by `by` from wherever the wave is now, then back.
    void MoveBy(float by);
};
