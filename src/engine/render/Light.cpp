/*
 * Picks the first enabled light found in the world and derives a light's direction from its
 * object's forward axis.
 */
#include "engine/render/Light.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace qe {

Vec3 Light::Direction() const {
    return glm::normalize(transform().Forward());
}

Light* Light::First(const World& world) {
    for (Light* l : world.FindComponents<Light>())
        if (l->Enabled()) return l;
    return nullptr;
}

}  // namespace qe
