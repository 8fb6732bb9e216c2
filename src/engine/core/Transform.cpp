#include "engine/core/Transform.h"

#include "engine/core/Object.h"

namespace qe {

Mat4 Transform::LocalToWorld() const {
    Mat4 m = LocalMatrix();
    for (const Object* p = owner_->Parent(); p; p = p->Parent()) m = p->transform().LocalMatrix() * m;
    return m;
}

Vec3 Transform::Position() const {
    const Object* parent = owner_->Parent();
    if (!parent) return localPosition_;
    return Vec3(parent->transform().LocalToWorld() * Vec4(localPosition_, 1));
}

Quat Transform::Rotation() const {
    Quat q = localRotation_;
    for (const Object* p = owner_->Parent(); p; p = p->Parent()) q = p->transform().localRotation_ * q;
    return q;
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const Object* p = owner_->Parent(); p; p = p->Parent()) s *= p->transform().localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& world) {
    const Object* parent = owner_->Parent();
    localPosition_ = parent ? parent->transform().InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quat& world) {
    const Object* parent = owner_->Parent();
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->transform().Rotation()) * world : world);
}

}  // namespace qe
