#pragma once
// A decoration that spins in the screen plane by a fixed angle every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class AutoRotate : public qe::Component {
public:
    static constexpr float kStep = -3;

    qe::Vec3 m_euler{0, 0, 0};

    void Update() override;
};
