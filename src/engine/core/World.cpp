/*
 * Owns the scene's object trees and drives their components frame by frame. Activation creates and
 * enables components and queues their start; Step then starts them, calls them through flat
 * per-callback lists and resumes their routines. Destroying takes two stages: Destroy marks and
 * queues, and FlushDestroys later runs the closing callbacks and deletes. Unregister leaves null
 * holes in the lists, so positions hold during a pass, and Compact closes them afterwards.
 * Callbacks may create, stop or destroy things midway, so the passes mostly go by index or over
 * copies and recheck flags.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/core/Log.h"

namespace qe {
namespace {
// Top of a chain of living worlds linked through previous_; the newest one is current.
World* gCurrent = nullptr;
}

World::World() : previous_(gCurrent) {
    gCurrent = this;
}

World::~World() {
    // Tear down as a scene unload would, so OnDestroy callbacks still find a world.
    for (auto& r : roots_)
        if (!r->destroyQueued_) Destroy(r.get());
    FlushDestroys();
    routines_.clear();
    roots_.clear();
    // Owned systems go last: OnDestroy callbacks above may still reach them.
    for (auto& sys : ownedSystems_) RemoveSystem(sys.get());
    ownedSystems_.clear();
    ownedTypes_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

World* World::Current() {
    return gCurrent;
}

// Without a pinned clock the local zone's offset is added to UTC: at UTC+2, tm_gmtoff is 7200 and
// 7,200,000 ms are added. A clock pinned to 1000 when unscaledTime was 5 reads 3500 at 7.5.
int64_t World::NowMs() const {
    if (hasClock_) return clockBase_ + int64_t((time.unscaledTime - clockAt_) * 1000.0);
    using namespace std::chrono;
    int64_t utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return utcMs + int64_t(local.tm_gmtoff) * 1000;
}

void World::SetClock(int64_t ms) {
    hasClock_ = true;
    clockBase_ = ms;
    clockAt_ = time.unscaledTime;
}

// ---- objects ----

Object* World::CreateObject(std::string name) {
    return AddTree(std::make_unique<Object>(std::move(name)));
}

Object* World::Instantiate(const Object& original, Object* parent) {
    auto copy = original.CloneTree();
    copy->SetName(original.Name() + "(Clone)");
    return AddTree(std::move(copy), parent);
}

// Under a parent, AdoptChild takes over the whole job. A root is stored in roots_ first, so it has
// its owner before it is attached and activated.
Object* World::AddTree(std::unique_ptr<Object> tree, Object* parent) {
    Object* o = tree.get();
    if (parent) return parent->AdoptChild(std::move(tree));
    o->parent_ = nullptr;
    o->transform().Changed();
    roots_.push_back(std::move(tree));
    o->AttachTo(this);
    o->RefreshActive(true);
    return o;
}

std::vector<Object*> World::AddRoots(std::vector<std::unique_ptr<Object>> trees) {
    std::vector<Object*> added;
    for (auto& tree : trees) {
        Object* o = tree.get();
        o->parent_ = nullptr;
        o->transform().Changed();
        roots_.push_back(std::move(tree));
        o->AttachTo(this);
        o->RefreshActive(false);
        added.push_back(o);
    }
    for (Object* o : added) ActivatedTree(*o);
    return added;
}

// Visits a parent before its children and ends at an inactive object. The count is read again each
// time, since callbacks may add children.
void World::ActivatedTree(Object& o) {
    if (!o.activeInHierarchy_) return;
    Activated(o);
    for (size_t i = 0; i < o.children_.size(); ++i) ActivatedTree(*o.children_[i]);
}

void World::Destroy(Object* o) {
    if (!o || o->destroyQueued_ || o->world_ != this) return;
    o->MarkTreeGone();
    destroyQueue_.push_back(o);
}

void World::Destroy(Component* c) {
    if (!c || !c->IsAlive()) return;
    Object& o = c->GetObject();
    c->StopAllRoutines();
    if (o.world_ != this) {  // detached: nothing has been called yet, drop it now
        std::erase_if(o.components_, [&](auto& p) { return p.get() == c; });
        // Tells holders of cached component lists, such as Physics::Send, that theirs are out of
        // date.
        ++Object::componentChanges_;
        return;
    }
    c->MarkGone();
    componentDestroyQueue_.push_back(c);
}

void World::DontDestroyOnLoad(Object* o) {
    // The flag goes on the root, where a scene load looks for it, so passing a child keeps its
    // whole tree.
    if (o) o->Root()->persistent_ = true;
}

// For "App/3D/Place" the root must be named App, and the rest, 3D/Place, is left to that root's
// own Find. Several roots may share a name: when one lacks the path, the next is tried.
Object* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (!r->IsAlive() || !r->activeInHierarchy_ || r->name_ != head) continue;
        if (slash == std::string_view::npos) return r.get();
        Object* o = r->Find(path.substr(slash + 1));
        if (o && o->activeInHierarchy_) return o;
    }
    return nullptr;
}

// Depth first, a parent before its children; an inactive or dead object hides its whole subtree.
// With firstOnly, `out` must come in empty, because a non-empty list is what ends the search.
static void CollectTagged(Object& o, std::string_view tag, std::vector<Object*>& out, bool firstOnly) {
    if (!o.IsAlive() || !o.ActiveInHierarchy()) return;
    if (o.CompareTag(tag)) {
        out.push_back(&o);
        if (firstOnly) return;
    }
    for (auto& c : o.Children()) {
        CollectTagged(*c, tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

Object* World::FindWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (auto& r : roots_) {
        CollectTagged(*r, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (auto& r : roots_) CollectTagged(*r, tag, out, false);
    return out;
}

// ---- component bookkeeping ----

void World::Register(Component& c) {
    c.slot_ = components_.size();
    components_.push_back(&c);
    for (int i = 0; i < kCallbackLists; ++i) {
        // Bit i stands for list i: a mask of 5 puts the component in lists 0 and 2, which Step and
        // PhysicsStep call for Update and FixedUpdate.
        if (!(c.callbacks_ & (1u << i))) continue;
        c.callbackSlots_[i] = callbackLists_[i].size();
        callbackLists_[i].push_back(&c);
    }
    for (TypeList& t : typeLists_)
        if (t.Matches(c)) t.items.push_back(&c);
}

bool World::TypeList::Matches(const Component& c) {
    auto [it, fresh] = verdicts.try_emplace(&typeid(c), false);
    if (fresh) it->second = matches(&c);
    return it->second;
}

const std::vector<Component*>& World::ComponentsOfType(std::type_index type,
                                                       bool (*matches)(const Component*)) const {
    for (const TypeList& t : typeLists_)
        if (t.type == type) return t.items;
    TypeList& t = typeLists_.emplace_back(TypeList{type, matches, {}, {}});
    for (Component* c : components_)
        if (c && t.Matches(*c)) t.items.push_back(c);
    return t.items;
}

void World::Unregister(Component& c) {
    // The slot makes tearing down a level linear rather than quadratic in its components.
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        // Blanked, not erased, so the slots of the others stay right and a pass going by index
        // skips nobody.
        components_[c.slot_] = nullptr;
        ++holes_;
    }
    for (int i = 0; i < kCallbackLists; ++i) {
        auto& list = callbackLists_[i];
        size_t slot = c.callbackSlots_[i];
        if (slot < list.size() && list[slot] == &c) {
            list[slot] = nullptr;
            ++callbackHoles_[i];
        }
    }
    for (TypeList& t : typeLists_) {
        // Searched from the back: what goes is most often what came last.
        auto it = std::find(t.items.rbegin(), t.items.rend(), &c);
        if (it != t.items.rend()) t.items.erase(std::next(it).base());
    }
    if (c.startQueued_) std::erase(startQueue_, &c);
}

// Closes gaps once the holes reach half the list plus 8: a list of 100 waits for 58. Moving
// entries changes their slots, so they are numbered again; it must not run during a pass over
// these lists.
void World::Compact() {
    for (int l = 0; l < kCallbackLists; ++l) {
        auto& list = callbackLists_[l];
        if (callbackHoles_[l] * 2 < list.size() + 16) continue;
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i) list[i]->callbackSlots_[l] = i;
        callbackHoles_[l] = 0;
    }
    if (holes_ * 2 < components_.size() + 16) return;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    holes_ = 0;
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void World::Activated(Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.IsAlive()) continue;
        if (!c.created_) {
            c.created_ = true;
            c.OnCreate();
        }
        // Asked again because OnCreate may have destroyed, disabled or deactivated it.
        // enabledNotified_ is what later allows the matching OnDisable.
        if (c.IsAlive() && c.enabled_ && o.activeInHierarchy_ && !c.enabledNotified_) {
            c.enabledNotified_ = true;
            c.OnEnable();
            QueueStart(c);
        }
    }
}

void World::Deactivated(Object& o) {
    for (auto* s : systems_) s->ObjectGone(o);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        c.StopAllRoutines();
        if (c.enabledNotified_) {
            c.enabledNotified_ = false;
            c.OnDisable();
        }
    }
}

// ---- the frame step ----

void World::Step(float dt) {
    // Goes over a copy, since GetSystem may add a system during the calls.
    for (auto* s : std::vector(systems_)) s->BeginFrame(dt);
    ++time.frameCount;
    time.unscaledDelta = dt;
    time.unscaledTime += dt;
    // A frame of 1 s counts as 1/3 s of game time at scale 1, so a long stall brings no flood of
    // physics steps; unscaledTime still gains the full second.
    time.delta = std::min(dt, Time::kMaxDelta) * time.timeScale;
    time.time += time.delta;

    RunStarts();
    if (time.timeScale > 0) {
        fixedAccumulator_ += time.delta;
        // From an empty accumulator, 0.05 s of game time gives two steps and carries 0.01 s over.
        // The small tolerance keeps rounding from putting off a step that is due.
        while (fixedAccumulator_ >= Time::kFixedDelta - 1e-7) {
            fixedAccumulator_ -= Time::kFixedDelta;
            PhysicsStep();
        }
    }
    input.Dispatch();
    CallEach(0, &Component::Update);
    ResumeRoutines(false);
    for (auto* s : std::vector(systems_)) s->Animate(time.delta, time.unscaledDelta);
    CallEach(1, &Component::LateUpdate);
    FlushDestroys();

    if (!pendingScene_.empty()) {
        // Taken out first, so a LoadScene call from a callback or the builder stands for the next
        // frame.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        for (auto& r : roots_)
            if (!r->persistent_) Destroy(r.get());
        FlushDestroys();
        sceneName_ = name;
        if (!sceneBuilder_ || !sceneBuilder_(*this, name))
            Log::Error(Format("scene cannot be loaded: {0}", name));
    }
}

void World::RunStarts() {
    // Objects created by OnStart calls are started in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // Cleared even when the start is skipped, so a component disabled now can be queued again
        // on its next activation.
        c->startQueued_ = false;
        if (c->started_ || !c->IsAlive() || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
        c->started_ = true;
        c->OnStart();
    }
    startQueue_.clear();
}

void World::PhysicsStep() {
    time.inPhysicsStep = true;
    CallEach(2, &Component::FixedUpdate);
    for (auto* s : std::vector(systems_)) s->PhysicsStep(Time::kFixedDelta);
    // Counted before routines resume: a wait noted at step 7 ends when the counter reads 8.
    ++time.physicsSteps;
    ResumeRoutines(true);
    time.inPhysicsStep = false;
}

void World::CallEach(int list, void (Component::*fn)()) {
    const auto& cs = callbackLists_[list];
    size_t n = cs.size();  // those added during the pass wait for their start
    for (size_t i = 0; i < n; ++i) {
        Component* c = cs[i];
        if (c && c->started_ && c->enabled_ && c->IsAlive() && c->object_->activeInHierarchy_) (c->*fn)();
    }
}

std::shared_ptr<RoutineState> World::Launch(Component& owner, Routine r) {
    auto st = std::make_shared<RoutineState>();
    st->owner = Ref<Component>(&owner);
    auto h = r.Release();
    h.promise().state = st.get();
    st->root = st->leaf = h;
    // A long-lived owner starts routines all game long; the ones that ended go from its list here.
    std::erase_if(owner.routines_, [](auto& s) { return s->finished || s->stopped; });
    owner.routines_.push_back(st);
    routines_.push_back(st);
    // The body runs here up to its first wait. If it stops itself, its frames are destroyed only
    // after resume returns, as a coroutine must not be freed while it executes.
    st->running = true;
    h.resume();
    st->running = false;
    if (st->finished || st->stopped)
        st->DestroyFrames();
    else if (st->wait == WaitKind::PhysicsStep)
        physicsWaiters_ = true;
    return st;
}

void World::ResumeRoutines(bool physics) {
    // Most routines wait for time or frames: a physics step with nobody waiting for one looks at none.
    if (physics && !physicsWaiters_) return;
    // Lowered before the loop, which raises it again for a routine still waiting for a step; a
    // Launch during the loop may raise it too.
    physicsWaiters_ = false;
    size_t n = routines_.size();
    size_t ended = 0;
    for (size_t i = 0; i < n; ++i) {
        // The list only grows until the sweep below, so the state outlives its resumption.
        RoutineState* st = routines_[i].get();
        if (st->finished || st->stopped) {
            ++ended;
            continue;
        }
        if (!st->leaf) continue;
        bool ready = false;
        switch (st->wait) {
            case WaitKind::PhysicsStep:
                ready = physics && time.physicsSteps > st->frame;
                break;
            case WaitKind::Frame:
                ready = !physics && time.frameCount > st->frame;
                break;
            case WaitKind::GameTime:
                ready = !physics && time.time >= st->until - 1e-9;
                break;
            case WaitKind::UnscaledTime:
                ready = !physics && time.unscaledTime >= st->until - 1e-9;
                break;
            case WaitKind::Condition:
                ready = !physics && time.frameCount > st->frame && st->condition && st->condition();
                break;
        }
        // The condition call above may itself have stopped the routine.
        if (ready && !st->stopped) {
            st->running = true;
            st->leaf.resume();
            st->running = false;
            if (st->finished || st->stopped) {
                st->DestroyFrames();
                ++ended;
                continue;
            }
        }
        if (!st->stopped && st->wait == WaitKind::PhysicsStep) physicsWaiters_ = true;
    }
    // Those stopped from outside during the pass go at a later one.
    if (ended > 0) std::erase_if(routines_, [](auto& s) { return s->finished || s->stopped; });
}

void World::FlushDestroys() {
    // Closing callbacks may destroy more, so this goes on until both queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Components go before objects: one queued along with its object has left the object's
        // list by the time the object is walked, and gets OnDestroy once.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            if (c->enabledNotified_) {
                c->enabledNotified_ = false;
                c->OnDisable();
            }
            if (c->created_) c->OnDestroy();
            Unregister(*c);
            std::erase_if(c->object_->components_, [&](auto& p) { return p.get() == c; });
            ++Object::componentChanges_;
        }

        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // An object whose ancestor goes in the same pass is deleted with it.
        std::erase_if(objs, [](Object* o) {
            for (Object* p = o->parent_; p; p = p->parent_)
                if (p->destroyQueued_) return true;
            return false;
        });
        for (Object* o : objs) {
            // The whole subtree is walked, parents first, before any object of this batch is
            // deleted, so callbacks can still reach the others.
            std::vector<Object*> stack{o};
            while (!stack.empty()) {
                Object* cur = stack.back();
                stack.pop_back();
                for (auto* s : systems_) s->ObjectGone(*cur);
                for (auto& c : cur->components_) {
                    if (c->enabledNotified_) {
                        c->enabledNotified_ = false;
                        c->OnDisable();
                    }
                    if (c->created_) c->OnDestroy();
                    Unregister(*c);
                }
                for (auto& ch : cur->children_) stack.push_back(ch.get());
            }
        }
        for (Object* o : objs) {
            auto& list = o->SiblingList();
            std::erase_if(list, [&](auto& p) { return p.get() == o; });
        }
    }
    Compact();
}

void World::SetApplicationPaused(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // Disabled components are told too, and ones not yet started; being alive, created and
        // active is enough.
        if (c && c->IsAlive() && c->created_ && c->object_->activeInHierarchy_) c->OnApplicationPause(paused);
    }
}

// A later call in the same frame replaces an earlier one, and an empty name loads nothing.
void World::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
}

}  // namespace qe
