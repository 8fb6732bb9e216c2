#include "engine/physics/Collider.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace qe {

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

Rigidbody* Collider::AttachedRigidbody() const {
    if (!physics_) return FindBody();
    // The answer holds while the chain of ancestors and the set of bodies stay the same.
    uint64_t chain = 1469598103934665603ull;
    for (const Object* o = &GetObject(); o; o = o->Parent())
        chain = (chain ^ uint64_t(uintptr_t(o))) * 1099511628211ull;
    bool bodyLost = hadBody_ && !body_;
    if (!bodyKnown_ || bodyLost || chain != bodyChain_ || bodyGeneration_ != physics_->bodyGeneration_) {
        body_ = Ref<Rigidbody>(FindBody());
        hadBody_ = bool(body_);
        bodyKnown_ = true;
        bodyChain_ = chain;
        bodyGeneration_ = physics_->bodyGeneration_;
    }
    return body_.Get();
}

}  // namespace qe
