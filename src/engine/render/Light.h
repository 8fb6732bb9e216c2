#pragma once
// A directional light shining along its object's +z; the front end draws with the first active one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

class World;

enum class ShadowMode { None, Hard, Soft };

class Light : public Component {
public:
    Color color{1, 0.96f, 0.89f, 1};
    float intensity = 1;
    ShadowMode shadows = ShadowMode::Soft;
    float shadowStrength = 0.75f;           ///< 0: shadows invisible, 1: fully dark
    float shadowDistance = 60;              ///< shadows are drawn this far from the camera
    Color ambient{0.45f, 0.47f, 0.52f, 1};  ///< light that reaches every surface

    /// Direction the light travels (unit).
    Vec3 Direction() const;

    /// The first enabled light on an active object, or nullptr.
    static Light* First(const World& world);
};

}  // namespace qe
