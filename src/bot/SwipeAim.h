#pragma once
// Where the bot puts its finger on a car and which way it drags, the way a player aims at what is on screen.
#include <optional>

#include "engine/core/Math.h"

namespace qe {
class Camera;
class Collider;
class World;
}  // namespace qe

struct ScreenSwipe {
    qe::Vec2 from{0, 0};  ///< press point, pixels from the bottom-left
    qe::Vec2 to{0, 0};    ///< release point
    int frames = 6;       ///< moves between press and release, one a frame
};

class SwipeAim {
public:
    /// Long enough that every step of a six-frame drag passes the event system's drag threshold.
    static constexpr float kSwipePixels = 90;
    /// A car by the screen's edge gets a shorter drag, never shorter than this.
    static constexpr float kShortestSwipePixels = 36;
    /// Pixels each move of a drag covers at least, so the first one already starts the drag.
    static constexpr float kStepPixels = 15;
    /// The swipe input looks this far along its ray.
    static constexpr float kPickLength = 200;

    /// A press on a visible part of `body` (a ray from `camera` through it on layer "Car" meets `body` first,
    /// and no UI lies over it) and a drag that runs along `direction` as the camera shows it; nullopt when no
    /// part of the car can be touched with a drag that stays on screen.
    static std::optional<ScreenSwipe> Aim(qe::World& world, const qe::Camera& camera,
                                          const qe::Collider& body, const qe::Vec3& direction);
};
