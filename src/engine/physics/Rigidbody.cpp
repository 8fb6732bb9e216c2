/*
 * Enabling joins a body to its world's physics; disabling or destruction takes it out. A copy
 * starts with physics_ null, so it registers separately.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Physics.h"

namespace qe {

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), velocity(other.velocity), isKinematic(other.isKinematic) {}

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Remove(*this);
}

void Rigidbody::OnEnable() {
    Physics::Of(GetWorld()).Add(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

}  // namespace qe
