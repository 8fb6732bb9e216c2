#pragma once
// The arrow over the car to swipe next: it points the swipe's direction and swings that way until removed;
// a pulse draws the eye back to it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qe {
class Object;
}

class ArrowPop : public qe::Component {
public:
    qe::Ref<qe::Object> iconTra;   ///< the arrow image
    qe::Ref<qe::Object> pointTra;  ///< the part of the icon turned to point (drawn pointing right)
    qe::Vec2 basePos{0, 0};
    float dis = 100;  ///< travel in UI units
    float time = 1;   ///< seconds per half swing

    /// Places the arrow over `target` and swings it toward `type`: "up", "down", "left" or "right".
    void StartMove(const std::string& type, qe::Object* target);
    /// Grows the icon briefly and back; a pulse already under way is not restarted.
    void Pulse();
    bool Pulsing() const { return pulsing_; }
    /// The swing's direction for a type; zero for an unknown one.
    static qe::Vec2 Direction(const std::string& type);

    static constexpr float kPulseScale = 1.4f;
    static constexpr float kPulseSeconds = 0.16f;  ///< each way

private:
    qe::Routine Swing(qe::Vec2 direction);
    qe::Routine PulseOnce();
    bool pulsing_ = false;
};
