#pragma once
// A box collider: it touches triggers, is hit by ray casts and belongs to the nearest rigid body above it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/WorldBox.h"

namespace qe {

class Physics;
class Rigidbody;

class Collider final : public Component {
public:
    Vec3 center{0, 0, 0};  ///< in the object's local space
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    /// The rigid body on this object or its nearest ancestor that has one, or nullptr.
    Rigidbody* AttachedRigidbody() const {
        // The answer holds while no object changes parent, no body comes or goes and the one found lives.
        Rigidbody* known = body_.Get();
        if (physics_ && bodyKnown_ && (known || !hadBody_) && bodyParents_ == Object::ParentChanges() &&
            bodyChanges_ == sBodyChanges)
            return known;
        return FindAttachedRigidbody();
    }
    /// The box in world space as the transforms stand now.
    WorldBox Box() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;

    Rigidbody* FindBody() const;
    Rigidbody* FindAttachedRigidbody() const;

    inline static uint64_t sBodyChanges = 0;  // bodies enabled or disabled in any world

    Physics* physics_ = nullptr;  // set while registered
    uint32_t serial_ = 0;         // creation order, for a reproducible message order
    mutable Ref<Rigidbody> body_;
    mutable bool bodyKnown_ = false;
    mutable bool hadBody_ = false;
    mutable uint64_t bodyParents_ = 0;  // Object::ParentChanges() when body_ was found
    mutable uint64_t bodyChanges_ = 0;  // sBodyChanges then

    // What the broad phase last saw of this collider; it is tested again only when one of these changes.
    int class_ = -1;  // trigger bit | body bit, or -1 while it takes part in nothing
    bool moved_ = false;
    bool touched_ = false;           // its transform went stale or its layer changed since it was last seen
    Collider* nextWatch_ = nullptr;  // the next collider on the same object, which the transform tells too
    bool captured_ = false;          // the fields below hold what was seen while it was last active
    uint64_t stamp_ = 0;             // the transform's WorldStamp() the box was made from
    Vec3 seenCenter_{0, 0, 0};
    Vec3 seenSize_{0, 0, 0};
    bool seenTrigger_ = false;
    int layer_ = 0;
    const Rigidbody* proxyBody_ = nullptr;  // identity only
    // The box as last seen; what the exact tests need of it is worked out at the first test.
    mutable SolidBox box_;
    mutable bool solid_ = false;
    Vec3 lo_{0, 0, 0}, hi_{0, 0, 0};  // the box's axis-aligned bounds, a hair wider
    int16_t cellU0_ = 0, cellV0_ = 0, cellU1_ = 0, cellV1_ = 0;  // the grid cells it is placed in
    bool large_ = false;                                         // or among the large ones
    // The components that hear its contacts (its object's, then its body's object's), as they stood when
    // Object::ComponentChanges() read `hearersSeen_` and the body was `hearersBody_`.
    std::vector<Component*> hearers_;
    uint64_t hearersSeen_ = 0;
    const Rigidbody* hearersBody_ = nullptr;
};

}  // namespace qe
