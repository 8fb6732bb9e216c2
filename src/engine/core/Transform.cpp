/*
 * Computes world values lazily: setters only mark the subtree stale, and the next read rebuilds
 * them, stale ancestors first. Each rebuild takes a fresh stamp, which tells WorldToLocal whether
 * its stored inverse still fits. World-space setters convert into the parent's frame and store
 * local values.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

namespace qe {
namespace {
// Incremented before use, so no rebuilt transform carries 0, the stamp of an unused Inverse.
uint64_t gStamps = 0;
}

void Transform::RefreshWorld() const {
    const Object* parent = owner_->Parent();
    if (parent) {
        const Transform& p = parent->transform();
        // LocalToWorld() must run first: it refreshes the parent, whose cached fields are then
        // read directly.
        localToWorld_ = p.LocalToWorld() * LocalMatrix();
        worldRotation_ = p.worldRotation_ * localRotation_;
        lossyScale_ = p.lossyScale_ * localScale_;
    } else {
        localToWorld_ = LocalMatrix();
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldStamp_ = ++gStamps;
    worldValid_ = true;
}

const Mat4& Transform::WorldToLocal() const {
    const Mat4& toWorld = LocalToWorld();
    if (!inverse_) inverse_ = std::make_unique<Inverse>();
    if (inverse_->stamp != worldStamp_) {
        inverse_->matrix = glm::inverse(toWorld);
        inverse_->stamp = worldStamp_;
    }
    return inverse_->matrix;
}

void Transform::Changed() {
    // Stale below means stale all the way down, and the watchers there already heard of it.
    if (!worldValid_) return;
    worldValid_ = false;
    NotifyWatcher();
    for (auto& child : owner_->Children()) child->transform().Changed();
}

void Transform::SetPosition(const Vec3& world) {
    const Object* parent = owner_->Parent();
    SetLocalPosition(parent ? parent->transform().InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
    const Object* parent = owner_->Parent();
    SetLocalRotation(parent ? glm::inverse(parent->transform().Rotation()) * world : world);
}

}  // namespace qe
