#pragma once
// Position, rotation and scale of one object, local to its parent; world values are derived on demand and
// cached until this object or an ancestor moves.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace qe {

class Object;

class Transform {
public:
    explicit Transform(Object* owner) : owner_(owner) {}

    Object& GetObject() const { return *owner_; }

    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    Vec3 LocalEuler() const { return ToEuler(localRotation_); }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        Changed();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Changed();
    }
    void SetLocalEuler(const Vec3& degrees) {
        localRotation_ = FromEuler(degrees);
        Changed();
    }

    Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
    Quat Rotation() const {
        Refresh();
        return worldRotation_;
    }
    /// World scale, ignoring the skew that rotated non-uniform parents introduce.
    Vec3 LossyScale() const {
        Refresh();
        return lossyScale_;
    }
    Vec3 Euler() const { return ToEuler(Rotation()); }
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEuler(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }

    Mat4 LocalMatrix() const { return TRS(localPosition_, localRotation_, localScale_); }
    const Mat4& LocalToWorld() const {
        Refresh();
        return localToWorld_;
    }
    /// Kept until the world values change: the parents of moving bodies are asked every physics step.
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }
    Vec3 InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1)); }
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    /// Turns by Euler degrees about the object's own axes.
    void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * FromEuler(degrees)); }
    void LookAt(const Vec3& worldTarget, const Vec3& up = kUp) {
        SetRotation(LookRotation(worldTarget - Position(), up));
    }

    /// The parent changed or moved: this object's world values (and its subtree's) are stale.
    void Changed();
    /// One watcher per transform (the physics' first collider on the object, say): the hook hears of it
    /// whenever the world values go stale, and when the object changes layer.
    using WatchHook = void (*)(void* watcher);
    static void SetWatchHook(WatchHook hook) { sWatchHook = hook; }
    void* Watcher() const { return watcher_; }
    void SetWatcher(void* watcher) { watcher_ = watcher; }
    void NotifyWatcher() const {
        if (watcher_) sWatchHook(watcher_);
    }
    /// Differs after every recomputation of the world values, so a cache built from them can tell it is
    /// stale.
    uint64_t WorldStamp() const {
        Refresh();
        return worldStamp_;
    }

private:
    void Refresh() const {
        if (!worldValid_) RefreshWorld();
    }
    void RefreshWorld() const;

    Object* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // A valid cache implies valid caches all the way up, so a change stops at the first stale descendant.
    mutable bool worldValid_ = false;
    mutable Mat4 localToWorld_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 lossyScale_{1, 1, 1};
    mutable uint64_t worldStamp_ = 0;
    struct Inverse {
        Mat4 matrix;
        uint64_t stamp = 0;  // worldStamp_ it was worked out from
    };
    mutable std::unique_ptr<Inverse> inverse_;  // made for the few transforms asked
    void* watcher_ = nullptr;
    inline static WatchHook sWatchHook = nullptr;
};

}  // namespace qe
