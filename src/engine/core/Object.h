#pragma once
// Scene objects: name, tag, layer, active flag, transform, ordered children and components.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace qe {

class World;
class CloneMap;

class Object final : public Tracked {
public:
    /// A detached object: owned by its creator (a template, say), never called back until instantiated.
    explicit Object(std::string name = "Object");
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        ++layerChanges_;
        transform_.NotifyWatcher();
    }
    /// Counts every layer change of any object, so indexes by layer can tell they are stale.
    static uint64_t LayerChanges() { return layerChanges_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Own flag, as set by SetActive.
    bool ActiveSelf() const { return activeSelf_; }
    /// True when this object and every ancestor is active (and it lives in a world).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    World* GetWorld() const { return world_; }
    bool InScene() const { return world_ != nullptr; }

    // Hierarchy.
    Object* Parent() const { return parent_; }
    Object* Root();
    size_t ChildCount() const { return children_.size(); }
    Object* Child(size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(int(SiblingCount()) - 1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Moves under `parent` (nullptr: a root of the same world), keeping the world pose when asked.
    void SetParent(Object* parent, bool keepWorldPose = true);
    bool IsChildOf(const Object* ancestor) const;
    /// Counts every SetParent that moved an object, so caches that depend on the chain of ancestors can tell.
    static uint64_t ParentChanges() { return parentChanges_; }
    /// Counts every component added to or removed from any object, so caches of an object's components can
    /// tell.
    static uint64_t ComponentChanges() { return componentChanges_; }
    /// Direct child by name, or a path of names separated by '/' ("3D/Place"); inactive ones included.
    Object* Find(std::string_view path) const;
    /// First descendant (depth first) with this name.
    Object* FindDeep(std::string_view name) const;
    /// A new child object, in the same world as this one.
    Object* CreateChild(std::string name);
    /// Takes ownership of a detached tree as this object's last child.
    Object* AdoptChild(std::unique_ptr<Object> child);

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Depth first over this object and its descendants; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    /// Adds a ready-made component (made by a factory); it is created / enabled as AddComponent would.
    Component* AddComponentInstance(std::unique_ptr<Component> c);

    /// Deep copy of this tree (components copied, references inside it remapped), detached.
    std::unique_ptr<Object> CloneTree(CloneMap* map = nullptr) const;

private:
    friend class World;
    friend class Component;

    size_t SiblingCount() const;
    std::vector<std::unique_ptr<Object>>& SiblingList();
    void RefreshActive(bool notify);
    void AttachTo(World* world);
    void MarkTreeGone();
    std::unique_ptr<Object> CloneInto(CloneMap& map) const;

    inline static uint64_t parentChanges_ = 0;
    inline static uint64_t layerChanges_ = 0;
    inline static uint64_t componentChanges_ = 1;  // 0 stays free for "never seen"
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool persistent_ = false;
    World* world_ = nullptr;
    Object* parent_ = nullptr;
    Transform transform_{this};
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Original → copy, for every object and component of one cloned tree.
class CloneMap {
public:
    void Add(const Object* from, Object* to) { objects_.push_back({from, to}); }
    void Add(const Component* from, Component* to) { components_.push_back({from, to}); }
    /// The copy of `o`, or `o` itself when it lies outside the cloned tree.
    Object* Map(Object* o) const;
    Component* Map(Component* c) const;
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (T* t = ref.Get()) {
            if constexpr (std::is_base_of_v<Object, T>)
                ref = Ref<T>(static_cast<T*>(Map(t)));
            else
                ref = Ref<T>(static_cast<T*>(Map(static_cast<Component*>(t))));
        }
    }

private:
    std::vector<std::pair<const Object*, Object*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

/// Runs for every copied component before its own RemapReferences; the type registry installs one.
using ReferenceRemapper = void (*)(Component& copy, const CloneMap& map);
void SetReferenceRemapper(ReferenceRemapper remapper);

// ---- templates ----

template <class T, class... A>
T* Object::AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    c->SetCallbacks(CallbackMaskOf<T>(), &CloneComponent<T>);
    return static_cast<T*>(AddComponentInstance(std::move(c)));
}

template <class T>
T* Object::GetComponent() const {
    for (auto& c : components_)
        if (c->IsAlive())
            if (auto* t = As<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->IsAlive())
            if (auto* t = As<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && world_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (child->IsAlive() && (includeInactive || child->activeSelf_))
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeSelf_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_) {
        if (!child->IsAlive()) continue;
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

inline Transform& Component::transform() const {
    return object_->transform();
}

inline bool Component::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && started_ && object_ && object_->ActiveInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace qe
