#pragma once
// The barrier gate: a post ("机器") and the arm ("杆子") that swings up about it for leaving cars.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qe {
class ParticleSystem;
}

class ControlPole : public qe::Component {
public:
    static constexpr float kUpHeight = 1.79f;    ///< arm height at which it counts as up
    static constexpr float kDownHeight = 0.05f;  ///< arm height below which it rests
    static constexpr int kWaitTicks = 10;
    static constexpr float kTickSeconds = 0.2f;

    bool shouldMove = false;
    qe::Ref<qe::Object> basePoint;
    qe::Ref<qe::Object> poleTra;
    bool Up = false;
    float speed = 2.5f;  ///< degrees per physics step
    int waitTime = 0;    ///< 0.2 s ticks left before the arm drops
    bool startDown = false;
    qe::Ref<qe::ParticleSystem> colorRibborn;

    /// Lifts the arm, or keeps it up another 2 s.
    void TurnUp();
    /// The arm drops by its own countdown only.
    void TurnDown() {}
    /// Plays the ribbon effect over the post.
    void PlayEffect();

    void FixedUpdate() override;

private:
    qe::Routine LaterDown();
    void Swing(float degrees);
};
