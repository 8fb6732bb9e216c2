#pragma once
// Trigger contacts, body motion and scene queries for one world. It joins the world's physics step:
// bodies move by velocity x step, then trigger contacts are found and sent (enter, stay, exit).
//
// A pair reports contacts when the layer matrix lets the two layers collide, at least one is a trigger,
// at least one belongs to a rigid body, and they are not parts of the same body. Messages go to every
// component of the collider's object and of its body's object, with the other collider, in creation
// order of the colliders. A collider that is deactivated, disabled or destroyed leaves without an exit.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/WorldBox.h"

namespace qe {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider;
    Vec3 point;
    float distance;
    Vec3 normal;
};

class Physics final : public WorldSystem {
public:
    /// Every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr uint32_t kAllLayers = ~0u;

    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// The physics of `world`, made and joined to its frame step on first use.
    static Physics& Of(World& world);

    /// Nearest collider (triggers too) that a ray from `origin` along `direction` enters within
    /// `maxDistance`; colliders the ray starts inside are not hit.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITY,
                                      uint32_t layerMask = kDefaultRaycastLayers) const;
    /// Every collider (triggers too) overlapping the box, in creation order.
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& rotation = Quat(1, 0, 0, 0),
                                      uint32_t layerMask = kAllLayers) const;

    /// Pairs in contact after the last step.
    size_t ContactCount() const { return contacts_.size(); }

    void PhysicsStep(float dt) override;

private:
    friend class Collider;
    friend class Rigidbody;

    struct Proxy {
        WorldBox box;
        Collider* collider;
        const Rigidbody* body;
        int layer;
    };
    struct Bounds {  // compact, so the sweep runs through few cache lines
        Vec3 lo, hi;
        int proxy;
    };
    struct Contact {
        uint64_t key;  // creation serials of the pair, earlier one high
        Collider* a;
        Collider* b;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Collider* a;
        Collider* b;
    };

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);

    void Integrate(float dt);
    void BuildProxies();
    void FindPairs();
    void SelfPairs(const std::vector<Bounds>& list);
    void CrossPairs(const std::vector<Bounds>& first, const std::vector<Bounds>& second);
    void TestPair(const Bounds& p, const Bounds& q);
    void UpdateContacts();
    void Deliver();
    void Send(Collider& self, Collider& other, Kind kind);
    bool Queryable(const Collider& c, uint32_t layerMask) const;

    World& world_;
    uint32_t nextSerial_ = 1;
    uint64_t bodyGeneration_ = 1;
    std::vector<Collider*> colliders_;  // by creation serial
    std::vector<Rigidbody*> bodies_;
    std::vector<Contact> contacts_;  // by key

    // Scratch of one step, kept to spare allocations.
    int axis_ = 0;
    std::vector<Proxy> proxies_;
    std::vector<Bounds> classes_[4];  // by trigger bit | body bit
    std::vector<Contact> found_;
    std::vector<Event> events_;
    std::vector<Component*> receivers_;
};

}  // namespace qe
