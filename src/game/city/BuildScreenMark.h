#pragma once
// The projection shared by the UI marks that stick to a building: the building's screen position in
// UI units (a 720-unit wide reference), and a size factor K / distance from the camera.
#include "engine/core/Math.h"

namespace qe {
class Object;
class World;
}  // namespace qe

class BuildScreenMark {
public:
    static constexpr float kReferenceWidth = 720.0f;

    struct Placement {
        qe::Vec2 position{0, 0};  ///< anchored UI position before the element's own offsets
        float scale = 0;          ///< K / distance
    };

    /// Where `target` shows through the world's main camera; false when there is no camera.
    static bool Project(const qe::World& world, const qe::Object& target, float k, Placement& out);

    /// Puts the UI element `mark` over `target`, scaled by localScale × size factor and raised by
    /// lift × size factor; false when there is no camera.
    static bool Stick(qe::Object& mark, const qe::Object& target, float k, float localScale, float lift = 0);
};
