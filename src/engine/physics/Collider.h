#pragma once
// A box collider: it touches triggers, is hit by ray casts and belongs to the nearest rigid body above it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/WorldBox.h"

namespace qe {

class Physics;
class Rigidbody;

class Collider final : public Component {
public:
    Vec3 center{0, 0, 0};  ///< in the object's local space
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    /// The rigid body on this object or its nearest ancestor that has one, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    /// The box in world space as the transforms stand now.
    WorldBox Box() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;

    Rigidbody* FindBody() const;

    Physics* physics_ = nullptr;  // set while registered
    uint32_t serial_ = 0;         // creation order, for a reproducible message order
    mutable Ref<Rigidbody> body_;
    mutable bool bodyKnown_ = false;
    mutable bool hadBody_ = false;
    mutable uint64_t bodyChain_ = 0;
    mutable uint64_t bodyGeneration_ = 0;
};

}  // namespace qe
