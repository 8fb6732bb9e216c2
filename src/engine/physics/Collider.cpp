/*
 * Enters a box collider into its world's physics when enabled, takes it out when disabled or
 * destructed, and looks up the rigid body it belongs to.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace qe {

// Copies only the settings; the copy starts unregistered and with serial 0, so OnCreate gives it
// its own number.
Collider::Collider(const Collider& other)
    : Component(other), center(other.center), size(other.size), isTrigger(other.isTrigger) {}

Collider::~Collider() {
    if (physics_) physics_->Remove(*this);
}

void Collider::OnCreate() {
    if (serial_ == 0) serial_ = Physics::Of(GetWorld()).nextSerial_++;
}

void Collider::OnEnable() {
    Physics::Of(GetWorld()).Add(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

WorldBox Collider::Box() const {
    return WorldBox::From(transform().LocalToWorld(), center, size);
}

Rigidbody* Collider::FindBody() const {
    return GetObject().GetComponentInParent<Rigidbody>();
}

Rigidbody* Collider::FindAttachedRigidbody() const {
    // An unregistered collider searches afresh and caches nothing.
    if (!physics_) return FindBody();
    body_ = Ref<Rigidbody>(FindBody());
    hadBody_ = bool(body_);
    bodyKnown_ = true;
    bodyParents_ = Object::ParentChanges();
    bodyChanges_ = sBodyChanges;
    return body_.Get();
}

}  // namespace qe
