#pragma once
// The running game: scene objects, time, input, routines and the frame step.
//
// One frame step, given real elapsed dt:
//   time advances; first-activation calls run; 0.02 s physics steps run as game time allows;
//   input is dispatched; Update; routines resume; tweens advance; LateUpdate; deferred destroys;
//   a pending scene load; then the front end draws.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qe {

struct Time {
    static constexpr float kFixedDelta = 0.02f;
    static constexpr float kMaxDelta = 1.0f / 3.0f;

    float timeScale = 1;
    float delta = 0;          ///< game delta of this frame (dt clamped, times timeScale)
    float unscaledDelta = 0;  ///< real dt of this frame
    double time = 0;          ///< game time since start
    double unscaledTime = 0;
    int frameCount = 0;
    int physicsSteps = 0;  ///< physics steps since start
    int targetFrameRate = -1;
    bool inPhysicsStep = false;
};

/// A part of the engine that joins the frame step (physics, tweening, UI events).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Before anything of a frame step of real time `dt`: the world still stands as the last frame left it.
    virtual void BeginFrame(float /*dt*/) {}
    /// Inside each physics step, after the components' FixedUpdate.
    virtual void PhysicsStep(float /*dt*/) {}
    /// After routines: scaled and unscaled deltas.
    virtual void Animate(float /*delta*/, float /*unscaledDelta*/) {}
    /// An object is about to be destroyed or deactivated (its subtree included).
    virtual void ObjectGone(Object&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the game runs in; set while a World lives (the latest one created).
    static World* Current();

    Time time;
    Layers layers;
    Input input;
    int screenWidth = 720;
    int screenHeight = 1280;

    /// Milliseconds of local wall-clock time since 1970-01-01 00:00 (the game clock).
    int64_t NowMs() const;
    /// Pins the game clock to `ms` now; from here on it advances with unscaled time.
    void SetClock(int64_t ms);

    // Objects.
    /// A new root object in this world (active, created at once).
    Object* CreateObject(std::string name);
    /// Deep copy of `original` (a scene object or a detached template) placed under `parent` or as a root.
    Object* Instantiate(const Object& original, Object* parent = nullptr);
    /// Makes a detached tree part of the world under `parent` (or as a root): its components are created.
    Object* AddTree(std::unique_ptr<Object> tree, Object* parent = nullptr);
    /// Adds detached trees as roots, all in the world and active before the first component is created.
    std::vector<Object*> AddRoots(std::vector<std::unique_ptr<Object>> trees);
    /// Destroys the object (and its subtree) at the end of the frame; it reads as gone at once.
    void Destroy(Object* o);
    void Destroy(Component* c);
    /// Keeps a root object (and its subtree) alive across scene loads.
    void DontDestroyOnLoad(Object* o);
    const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
    /// A root by name or a path from a root ("App/3D/Place"); active objects only.
    Object* Find(std::string_view path) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent() const;
    template <class T>
    std::vector<T*> FindComponents() const;
    /// The first active T (in creation order) that `pick` accepts, found without building a list.
    template <class T, class F>
    T* FindComponent(F&& pick) const;

    // Scenes.
    using SceneBuilder = std::function<bool(World&, const std::string& name)>;
    /// How scenes are built from their names (the asset layer installs its data-driven builder).
    void SetSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
    /// At the end of this frame: destroy every object not kept, then build scene `name`.
    void LoadScene(std::string name);
    const std::string& ActiveSceneName() const { return sceneName_; }
    bool SceneValid() const { return !sceneName_.empty(); }

    // Frame step.
    void Step(float dt);
    void AddSystem(WorldSystem* s) { systems_.push_back(s); }
    void RemoveSystem(WorldSystem* s) { std::erase(systems_, s); }
    /// The world's own system of type T, made from this world on first use; it goes with the world.
    template <class T>
    T& GetSystem();
    /// Game time gathered toward the next physics step; a replay puts back the phase its recording began at.
    double FixedPhase() const { return fixedAccumulator_; }
    void SetFixedPhase(double seconds) { fixedAccumulator_ = seconds; }
    /// Sends OnApplicationPause(paused) to every active component.
    void SetApplicationPaused(bool paused);

    // Routines (used by Component::StartRoutine).
    std::shared_ptr<RoutineState> Launch(Component& owner, Routine r);

private:
    friend class Object;
    friend class Component;

    void Register(Component& c);
    void Unregister(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void PhysicsStep();
    void ResumeRoutines(bool physics);
    void CallEach(int list, void (Component::*fn)());
    struct TypeList {
        std::type_index type;
        bool (*matches)(const Component*);
        std::vector<Component*> items;  // creation order
        // The answer of `matches` for each dynamic type met, so a cast is made once per type, not per
        // component.
        std::unordered_map<const std::type_info*, bool> verdicts;
        bool Matches(const Component& c);
    };
    const std::vector<Component*>& ComponentsOfType(std::type_index type,
                                                    bool (*matches)(const Component*)) const;
    void FlushDestroys();
    void DestroyNow(Object* o);
    void Compact();
    void Activated(Object& o);
    void ActivatedTree(Object& o);
    void Deactivated(Object& o);

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Component*> components_;  // creation order; nullptr where one went
    // Those with Update, LateUpdate, FixedUpdate, in creation order; nullptr where one went.
    std::vector<Component*> callbackLists_[kCallbackLists];
    size_t callbackHoles_[kCallbackLists] = {};
    // Built on the first search for a type, then kept up to date as components come and go.
    mutable std::vector<TypeList> typeLists_;
    std::vector<Component*> startQueue_;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<WorldSystem*> systems_;
    std::vector<std::unique_ptr<WorldSystem>> ownedSystems_;
    std::vector<const std::type_info*> ownedTypes_;  // the concrete type of each owned system
    size_t holes_ = 0;
    bool physicsWaiters_ = false;  // some routine may be waiting for a physics step
    double fixedAccumulator_ = 0;
    bool hasClock_ = false;
    int64_t clockBase_ = 0;
    double clockAt_ = 0;
    SceneBuilder sceneBuilder_;
    std::string sceneName_;
    std::string pendingScene_;
    World* previous_ = nullptr;
};

template <class T>
T& World::GetSystem() {
    // Asked for every ray cast and contact: the exact type is looked up first, without a cast.
    for (size_t i = 0; i < ownedSystems_.size(); ++i)
        if (ownedTypes_[i] == &typeid(T)) return static_cast<T&>(*ownedSystems_[i]);
    for (auto& s : ownedSystems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return *t;
    auto made = std::make_unique<T>(*this);
    T& t = *made;
    ownedSystems_.push_back(std::move(made));
    ownedTypes_.push_back(&typeid(T));
    AddSystem(&t);
    return t;
}

template <class T>
T* World::FindComponent() const {
    static_assert(std::is_base_of_v<Component, T>);
    auto matches = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    for (Component* c : ComponentsOfType(typeid(T), matches))
        if (c->IsAlive() && c->GetObject().ActiveInHierarchy()) return static_cast<T*>(c);
    return nullptr;
}

template <class T, class F>
T* World::FindComponent(F&& pick) const {
    static_assert(std::is_base_of_v<Component, T>);
    auto matches = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    for (Component* c : ComponentsOfType(typeid(T), matches))
        if (c->IsAlive() && c->GetObject().ActiveInHierarchy() && pick(*static_cast<T*>(c)))
            return static_cast<T*>(c);
    return nullptr;
}

template <class T>
std::vector<T*> World::FindComponents() const {
    static_assert(std::is_base_of_v<Component, T>);
    auto matches = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    std::vector<T*> out;
    for (Component* c : ComponentsOfType(typeid(T), matches))
        if (c->IsAlive() && c->GetObject().ActiveInHierarchy()) out.push_back(static_cast<T*>(c));
    return out;
}

}  // namespace qe
