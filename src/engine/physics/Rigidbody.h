#pragma once
// A body that owns the colliders below it. No gravity and no collision response: it moves by its velocity.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

class Physics;

class Rigidbody final : public Component {
public:
    Vec3 velocity{0, 0, 0};  ///< world units per second
    /// A kinematic body stays where the game puts it; it still makes its colliders report trigger contacts.
    bool isKinematic = false;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    Physics* physics_ = nullptr;
};

}  // namespace qe
