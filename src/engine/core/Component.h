#pragma once
// Behaviour attached to a scene object. Override only the callbacks you need; the world calls only those.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"

namespace qe {

class Object;
class Transform;
class Collider;
class CloneMap;
class World;
struct RoutineState;
class Routine;
class RoutineHandle;

enum CallbackBit : uint32_t {
    kCbUpdate = 1u << 0,
    kCbLateUpdate = 1u << 1,
    kCbFixedUpdate = 1u << 2,
    kCbTrigger = 1u << 3,  // no list: the physics skips the components that hear no contacts
};
inline constexpr int kCallbackLists = 3;  // one per bit above

class Component : public Tracked {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Object& GetObject() const { return *object_; }
    inline Transform& transform() const;  // defined in Object.h, as is IsActiveAndEnabled
    World& GetWorld() const;
    template <class T>
    T* GetComponent() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in a world, and its first-activation call has run.
    inline bool IsActiveAndEnabled() const;

    /// Runs `routine` now up to its first wait; it stops when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops every routine this component runs.
    void StopAllRoutines();

    // Callbacks, in the order the engine sends them.
    /// Once, when the object is instantiated or the component added (if active), else at first activation.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, at the start of the frame after creation, before any update or physics call.
    virtual void OnStart() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    /// After cloning: point references into the original tree at the copy's objects.
    virtual void RemapReferences(const CloneMap&) {}

    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    void SetCallbacks(uint32_t mask, Cloner cloner) {
        callbacks_ = mask;
        cloner_ = cloner;
    }
    uint32_t CallbackMask() const { return callbacks_; }
    std::unique_ptr<Component> Clone() const;

private:
    friend class Object;
    friend class World;
    friend struct RoutineState;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledNotified_ = false;  // OnEnable sent without a matching OnDisable
    uint32_t callbacks_ = kCbUpdate | kCbLateUpdate | kCbFixedUpdate | kCbTrigger;
    Cloner cloner_ = nullptr;
    size_t slot_ = 0;                            // index in the world's creation-ordered list
    size_t callbackSlots_[kCallbackLists] = {};  // index in the world's list of each callback
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

/// The same dynamic type, as `a == b` says, without a library string compare for the types that differ early
/// in their names (most do).
inline bool SameType(const std::type_info& a, const std::type_info& b) {
    if (&a == &b) return true;
    const char* x = a.name();
    const char* y = b.name();
    for (int i = 0; i < 8; ++i) {
        if (x[i] != y[i]) return false;
        if (!x[i]) break;
    }
    return a == b;
}

/// T itself when `c` is exactly a T (T final: no cast needed), else the cast's answer.
template <class T, class C>
T* As(C* c) {
    if constexpr (std::is_final_v<T>) {
        const Component& plain = *c;  // a plain reference: typeid of it evaluates nothing else
        return SameType(typeid(plain), typeid(T)) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

/// Which per-frame and contact callbacks T overrides, so the world and the physics skip empty ones.
template <class T>
constexpr uint32_t CallbackMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
        m |= kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        m |= kCbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
        m |= kCbTrigger;
    return m;
}

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        auto copy = std::make_unique<T>(static_cast<const T&>(c));
        copy->SetCallbacks(CallbackMaskOf<T>(), &CloneComponent<T>);
        return copy;
    } else {
        return nullptr;
    }
}

}  // namespace qe
