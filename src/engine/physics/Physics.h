#pragma once
// Trigger contacts, body motion and scene queries for one world. It joins the world's physics step:
// bodies move by velocity x step, then trigger contacts are found and sent (enter, stay, exit).
//
// A pair reports contacts when the layer matrix lets the two layers collide, at least one is a trigger,
// at least one belongs to a rigid body, and they are not parts of the same body. Messages go to every
// component of the collider's object and of its body's object, with the other collider, in creation
// order of the colliders. A collider that is deactivated, disabled or destroyed leaves without an exit.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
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

    // One collider in a grid cell; its bounds and class are read from the collider.
    struct Entry {
        Collider* collider;
        int16_t u, v;  // the first cell it covers along each grid axis
    };
    struct Contact {
        uint64_t key;  // creation serials of the pair, earlier one high
        Collider* a;
        Collider* b;
    };
    // A uniform grid over the two world axes the colliders spread most on; what lies beyond it falls in
    // its border cells.
    struct Grid {
        int u = 0, v = 2;
        float cell = 1, inv = 1;
        float u0 = 0, v0 = 0;
        int nu = 1, nv = 1;
        bool operator==(const Grid&) const = default;
    };
    // The separating axes of a pair tested on the last step, the earlier-made collider first unless flipped.
    struct Tested {
        uint64_t key;
        bool flipped;
        bool used;
        PairAxes axes;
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

    static void Touched(void* firstCollider);
    void Integrate(float dt);
    void Refresh();
    bool Poll(Collider& c, bool all);
    std::pair<float, float> Range(int axis);
    void Layout();
    void Place(Collider& c);
    void Unplace(Collider& c);
    void Replace(Collider& c);
    void Scan(Collider& m, const std::vector<Entry>& entries, int u, int v);
    void FindPairs();
    static const SolidBox& Solid(const Collider& c);
    void TestPair(Collider& a, Collider& b);
    bool Touching(const Collider& p, const Collider& q);
    void UpdateContacts();
    void Deliver();
    void Send(Collider& self, Collider& other, Kind kind);
    bool Queryable(const Collider& c, uint32_t layerMask) const;
    bool Fresh(const Collider& c) const;
    const std::vector<Collider*>& OnLayer(int layer) const;

    World& world_;
    uint32_t nextSerial_ = 1;
    std::vector<Collider*> colliders_;  // by creation serial
    std::vector<Rigidbody*> bodies_;
    std::vector<Contact> contacts_;  // by key
    std::vector<Tested> tested_;

    // The broad phase. Every registered collider is placed (in the grid cells its bounds cover, or among the
    // large ones that cover too many) or, while it takes part in nothing (not started, gone, a box of NaN),
    // waiting.
    std::vector<Collider*> placed_;
    Grid grid_;
    std::vector<std::vector<Entry>> cells_{1};
    std::vector<Entry> large_;
    int stepsOnGrid_ = 0;
    std::vector<Collider*> waiting_;
    std::vector<Collider*> moved_;  // changed since the last contact pass: their pairs are tested again
    std::array<uint32_t, Layers::kCount> matrix_{};  // the layer rules the contacts were found under
    uint64_t seenParents_ = 0;                       // Object::ParentChanges() at the last step
    uint64_t seenBodies_ = 0;                        // bodies enabled or disabled by the last step
    bool bodyGone_ = false;                          // a body was destroyed, and has not left yet

    // The colliders of each layer in creation order, for queries; rebuilt when a collider comes or goes or
    // any object changes layer.
    mutable std::vector<Collider*> byLayer_[Layers::kCount];
    mutable bool byLayerStale_ = true;
    mutable uint64_t byLayerChanges_ = 0;

    // Scratch of one step, kept to spare allocations.
    std::vector<Collider*> arrivals_;
    std::vector<Collider*> leavers_;
    std::vector<Contact> kept_;
    std::vector<Contact> fresh_;
    std::vector<Contact> found_;
    std::vector<float> extents_;
    std::vector<Event> events_;
};

}  // namespace qe
