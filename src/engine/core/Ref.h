#pragma once
// Weak references to scene objects and components: they read as gone the moment the target is destroyed.
#include <memory>

namespace qe {

/// Shared liveness flag of one object or component; outlives its owner so references never dangle.
struct Life {
    bool alive = true;
};

/// Base of everything a Ref can point at.
class Tracked {
public:
    Tracked() : life_(std::make_shared<Life>()) {}
    Tracked(const Tracked&) : life_(std::make_shared<Life>()) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { life_->alive = false; }

    /// False from the moment the owner is destroyed (even before its memory goes).
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Life>& LifeFlag() const { return life_; }

protected:
    void MarkGone() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->LifeFlag() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr once it is gone.
    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

}  // namespace qe
