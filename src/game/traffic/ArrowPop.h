#pragma once
// The tutorial's arrow over the car to swipe next: it swings toward the swipe's direction until removed.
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
    qe::Ref<qe::Object> iconTra;  ///< the arrow image
    qe::Vec2 basePos{0, 0};
    float dis = 100;  ///< travel in UI units
    float time = 1;   ///< seconds per half swing

    /// Places the arrow over `target` and swings it toward `type`: "up", "down", "left" or "right".
    void StartMove(const std::string& type, qe::Object* target);
    /// The swing's direction for a type; zero for an unknown one.
    static qe::Vec2 Direction(const std::string& type);

private:
    qe::Routine Swing(qe::Vec2 direction);
};
