/*
 * Maintains the object tree and keeps ownership, world membership and active flags in step. Each
 * attached object is owned by one list, its parent's children or the world's roots, while the
 * parent and world pointers are plain back links. A structural change moves the owning pointer
 * between lists, marks the transform stale and then recomputes active flags from that object
 * downwards, telling the world about each object whose flag flips. Copying builds a detached tree
 * first and redirects its internal references in a second pass.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qe {
namespace {
// Null until a remapper is installed, so CloneTree tests it before each call.
ReferenceRemapper gRemapper = nullptr;
}

void SetReferenceRemapper(ReferenceRemapper remapper) {
    gRemapper = remapper;
}

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() {
    // Children first, so their components never see a half-torn parent.
    children_.clear();
    components_.clear();
}

Object* Object::Root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// The list holding the pointer that owns this object. Needs a parent or a world, as a detached
// root is in no list.
std::vector<std::unique_ptr<Object>>& Object::SiblingList() {
    if (parent_) return parent_->children_;
    return world_->roots_;
}

// A detached root counts as its own only sibling, which makes SetAsLastSibling ask for index 0.
size_t Object::SiblingCount() const {
    if (parent_) return parent_->children_.size();
    return world_ ? world_->roots_.size() : 1;
}

int Object::SiblingIndex() const {
    if (!parent_ && !world_) return 0;
    auto& list = const_cast<Object*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return 0;
}

void Object::SetSiblingIndex(int index) {
    if (!parent_ && !world_) return;
    auto& list = SiblingList();
    int from = SiblingIndex();
    // The list holds at least this object, so the upper bound is never below 0. The index is the
    // final position: moving A to 2 in A B C D erases it first, then inserts into B C D, giving B
    // C A D.
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (from == index) return;
    // Ownership is taken out before the erase, which would otherwise delete this object.
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

// The walk starts at the object itself, so an object counts as its own child here; SetParent
// relies on that to refuse placing an object under itself as well as under a descendant.
bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void Object::SetParent(Object* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error(Format("SetParent: {0} cannot be placed under its own descendant", name_));
        return;
    }
    if (parent && parent->world_ != world_) {
        Log::Error(Format("SetParent: {0} and {1} are not in the same world", name_, parent->name_));
        return;
    }
    if (!parent && !world_) return;  // a detached root stays where it is
    // Read before relinking, since these values come from the old chain of ancestors. Reading them
    // also makes the cache valid, so the later Changed() goes through to the watcher and the
    // children instead of returning early.
    Vec3 pos = transform_.Position();
    Quat rot = transform_.Rotation();
    Vec3 scale = transform_.LossyScale();

    auto& from = SiblingList();
    auto it = std::ranges::find_if(from, [&](auto& p) { return p.get() == this; });
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    ++parentChanges_;
    SiblingList().push_back(std::move(self));
    transform_.Changed();

    if (keepWorldPose) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        Vec3 ps = parent ? parent->transform_.LossyScale() : Vec3(1);
        // Scale is divided per axis: a world scale of 2 under a parent of scale 4 becomes a local
        // 0.5.
        transform_.SetLocalScale(scale / ps);
    }
    // The new parent may differ from the old one in being active, so the flag is worked out again
    // even though activeSelf_ is untouched.
    RefreshActive(true);
}

// Consumes one name per pass: "3D/Place" looks for "3D" among the children, then "Place" among
// that child's. The first living match wins and there is no backtracking into a later child of the
// same name. An empty path yields nullptr, not this object.
Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (c->IsAlive() && c->name_ == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur == this ? nullptr : cur);
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child beats a direct second child.
Object* Object::FindDeep(std::string_view name) const {
    for (auto& c : children_) {
        if (!c->IsAlive()) continue;
        if (c->name_ == name) return c.get();
        if (Object* o = c->FindDeep(name)) return o;
    }
    return nullptr;
}

Object* Object::CreateChild(std::string name) {
    return AdoptChild(std::make_unique<Object>(std::move(name)));
}

// The link to the parent comes first because RefreshActive reads the parent's flag. AttachTo then
// registers the entire tree before any object in it is activated.
Object* Object::AdoptChild(std::unique_ptr<Object> child) {
    Object* c = child.get();
    c->parent_ = this;
    c->transform_.Changed();
    children_.push_back(std::move(child));
    if (world_) {
        c->AttachTo(world_);
        c->RefreshActive(true);
    }
    return c;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(true);
}

void Object::AttachTo(World* world) {
    world_ = world;
    for (auto& c : components_) world->Register(*c);
    for (auto& child : children_) child->AttachTo(world);
}

void Object::RefreshActive(bool notify) {
    bool now = world_ && IsAlive() && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Descendants depend on this object only through this flag, so an unchanged flag ends the
    // walk. Activating a child under an inactive parent stops here without telling the world.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (notify && world_) {
        if (now)
            world_->Activated(*this);
        else
            world_->Deactivated(*this);
    }
    // Indexed so that the loop stays valid if children_ grows during a notification.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(notify);
}

// Frees nothing: the life flags drop at once, so a Ref to anything in the subtree reads as null
// while the memory stays owned by the lists.
void Object::MarkTreeGone() {
    destroyQueued_ = true;
    activeInHierarchy_ = false;  // OnDisable / OnDestroy follow at the end of the frame
    for (auto& c : components_) {
        c->StopAllRoutines();
        c->MarkGone();
    }
    MarkGone();
    for (auto& child : children_) child->MarkTreeGone();
}

Component* Object::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    ++componentChanges_;
    if (world_) {
        world_->Register(*raw);
        if (activeInHierarchy_) {
            raw->created_ = true;
            raw->OnCreate();
            // OnCreate may have destroyed or disabled the component or deactivated the object, so
            // all three are checked again.
            if (raw->IsAlive() && raw->enabled_ && activeInHierarchy_) {
                raw->enabledNotified_ = true;
                raw->OnEnable();
                world_->QueueStart(*raw);
            }
        }
    }
    return raw;
}

// References wait for the second pass because a component may point at an object that is copied
// after it.
std::unique_ptr<Object> Object::CloneTree(CloneMap* outMap) const {
    CloneMap local;
    CloneMap& map = outMap ? *outMap : local;
    auto copy = CloneInto(map);
    // Second pass: references inside the tree now point at the copies.
    std::vector<Object*> stack{copy.get()};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            if (gRemapper) gRemapper(*c, map);
            c->RemapReferences(map);
        }
        for (auto& child : o->children_) stack.push_back(child.get());
    }
    return copy;
}

// Leaves world_ and activeInHierarchy_ at their defaults and fills the lists directly, so no
// OnCreate or OnEnable is triggered from here.
std::unique_ptr<Object> Object::CloneInto(CloneMap& map) const {
    auto copy = std::make_unique<Object>(name_);
    map.Add(this, copy.get());
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->activeSelf_ = activeSelf_;
    copy->transform_.SetLocalPosition(transform_.LocalPosition());
    copy->transform_.SetLocalRotation(transform_.LocalRotation());
    copy->transform_.SetLocalScale(transform_.LocalScale());
    for (auto& c : components_) {
        if (!c->IsAlive()) continue;
        auto cc = c->Clone();
        if (!cc) {
            Log::Error(Format("Instantiate: a component of {0} cannot be copied", name_));
            continue;
        }
        cc->object_ = copy.get();
        map.Add(c.get(), cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (auto& child : children_) {
        if (!child->IsAlive()) continue;
        auto cc = child->CloneInto(map);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

Object* CloneMap::Map(Object* o) const {
    for (auto& [from, to] : objects_)
        if (from == o) return to;
    return o;
}

Component* CloneMap::Map(Component* c) const {
    for (auto& [from, to] : components_)
        if (from == c) return to;
    return c;
}

}  // namespace qe
