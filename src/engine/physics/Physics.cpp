#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace qe {
namespace {

constexpr int kTrigger = 1;
constexpr int kBody = 2;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

uint64_t PairKey(uint32_t earlier, uint32_t later) {
    return (uint64_t(earlier) << 32) | later;
}

}  // namespace

Physics::Physics(World& world) : world_(world) {}

Physics::~Physics() {
    for (Collider* c : colliders_) c->physics_ = nullptr;
    for (Rigidbody* b : bodies_) b->physics_ = nullptr;
}

Physics& Physics::Of(World& world) {
    return world.GetSystem<Physics>();
}

// ---- membership ----

void Physics::Add(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    c.bodyKnown_ = false;
    auto at =
        std::ranges::lower_bound(colliders_, c.serial_, {}, [](const Collider* x) { return x->serial_; });
    colliders_.insert(at, &c);
}

void Physics::Remove(Collider& c) {
    if (c.physics_ != this) return;
    c.physics_ = nullptr;
    std::erase(colliders_, &c);
    std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
    for (Event& e : events_)
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
}

void Physics::Add(Rigidbody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    bodies_.push_back(&b);
    ++bodyGeneration_;
}

void Physics::Remove(Rigidbody& b) {
    if (b.physics_ != this) return;
    b.physics_ = nullptr;
    std::erase(bodies_, &b);
    ++bodyGeneration_;
}

// ---- the step ----

void Physics::PhysicsStep(float dt) {
    Integrate(dt);
    BuildProxies();
    FindPairs();
    UpdateContacts();
    Deliver();
}

void Physics::Integrate(float dt) {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic || !b->IsActiveAndEnabled() || b->velocity == Vec3(0)) continue;
        Transform& t = b->transform();
        t.SetPosition(t.Position() + b->velocity * dt);
    }
}

void Physics::BuildProxies() {
    proxies_.clear();
    for (auto& list : classes_) list.clear();
    Vec3 sum(0), sum2(0);
    for (Collider* c : colliders_) {
        if (!c->IsActiveAndEnabled()) continue;
        Proxy p;
        p.box = c->Box();
        p.collider = c;
        p.body = c->AttachedRigidbody();
        p.layer = c->GetObject().Layer();
        // A hair wider, so boxes that only touch reach the exact test whatever the rounding.
        Vec3 half = p.box.HalfBounds() * 1.00001f + 1e-5f;
        // A box gone to NaN or infinity touches nothing, and must not reach the sort.
        if (!Finite(p.box.center) || !Finite(half)) continue;
        int cls = (c->isTrigger ? kTrigger : 0) | (p.body ? kBody : 0);
        classes_[cls].push_back({p.box.center - half, p.box.center + half, int(proxies_.size())});
        proxies_.push_back(p);
        sum += p.box.center;
        sum2 += p.box.center * p.box.center;
    }
    // Sweep along the axis the colliders spread most on.
    float n = float(std::max<size_t>(proxies_.size(), 1));
    Vec3 spread = sum2 / n - (sum / n) * (sum / n);
    axis_ = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    for (auto& list : classes_) std::ranges::sort(list, {}, [&](const Bounds& b) { return b.lo[axis_]; });
}

void Physics::FindPairs() {
    found_.clear();
    // Only trigger-with-body colliders pair with anything; a plain trigger pairs with bodies alone.
    const auto& both = classes_[kTrigger | kBody];
    SelfPairs(both);
    CrossPairs(both, classes_[kTrigger]);
    CrossPairs(both, classes_[kBody]);
    CrossPairs(both, classes_[0]);
    CrossPairs(classes_[kTrigger], classes_[kBody]);
    std::ranges::sort(found_, {}, &Contact::key);
}

void Physics::SelfPairs(const std::vector<Bounds>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        float hi = list[i].hi[axis_];
        for (size_t j = i + 1; j < list.size() && list[j].lo[axis_] <= hi; ++j) TestPair(list[i], list[j]);
    }
}

void Physics::CrossPairs(const std::vector<Bounds>& first, const std::vector<Bounds>& second) {
    // Each overlapping pair is met once: from the one whose interval starts first.
    size_t from = 0;
    for (const Bounds& p : first) {
        while (from < second.size() && second[from].lo[axis_] < p.lo[axis_]) ++from;
        for (size_t j = from; j < second.size() && second[j].lo[axis_] <= p.hi[axis_]; ++j)
            TestPair(p, second[j]);
    }
    from = 0;
    for (const Bounds& q : second) {
        while (from < first.size() && first[from].lo[axis_] <= q.lo[axis_]) ++from;
        for (size_t i = from; i < first.size() && first[i].lo[axis_] <= q.hi[axis_]; ++i)
            TestPair(first[i], q);
    }
}

void Physics::TestPair(const Bounds& pb, const Bounds& qb) {
    if (glm::any(glm::lessThan(pb.hi, qb.lo)) || glm::any(glm::lessThan(qb.hi, pb.lo))) return;
    const Proxy& p = proxies_[pb.proxy];
    const Proxy& q = proxies_[qb.proxy];
    if (p.body && p.body == q.body) return;
    if (!world_.layers.Collide(p.layer, q.layer)) return;
    if (!Overlaps(p.box, q.box)) return;
    Collider* a = p.collider;
    Collider* b = q.collider;
    if (b->serial_ < a->serial_) std::swap(a, b);
    found_.push_back({PairKey(a->serial_, b->serial_), a, b});
}

void Physics::UpdateContacts() {
    events_.clear();
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
            const Contact& old = contacts_[i++];
            // A collider that left (destroyed, say) takes its contacts along without an exit.
            if (old.a->IsActiveAndEnabled() && old.b->IsActiveAndEnabled())
                events_.push_back({Kind::Exit, old.a, old.b});
        } else if (i == contacts_.size() || found_[j].key < contacts_[i].key) {
            const Contact& now = found_[j++];
            events_.push_back({Kind::Enter, now.a, now.b});
        } else {
            events_.push_back({Kind::Stay, found_[j].a, found_[j].b});
            ++i;
            ++j;
        }
    }
    contacts_.swap(found_);
}

void Physics::Deliver() {
    // Callbacks may destroy or deactivate anything; Remove blanks the events of a collider that leaves.
    for (size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i];
        if (!e.a || !e.a->IsActiveAndEnabled() || !e.b->IsActiveAndEnabled()) continue;
        Send(*e.a, *e.b, e.kind);
        e = events_[i];
        if (!e.a || !e.a->IsActiveAndEnabled() || !e.b->IsActiveAndEnabled()) continue;
        Send(*e.b, *e.a, e.kind);
    }
    events_.clear();
}

void Physics::Send(Collider& self, Collider& other, Kind kind) {
    receivers_.clear();
    Object& own = self.GetObject();
    for (auto& c : own.Components()) receivers_.push_back(c.get());
    if (Rigidbody* body = self.AttachedRigidbody(); body && &body->GetObject() != &own)
        for (auto& c : body->GetObject().Components()) receivers_.push_back(c.get());
    for (Component* c : receivers_) {
        if (!other.IsAlive() || !c->IsAlive() || !c->GetObject().ActiveInHierarchy()) continue;
        switch (kind) {
            case Kind::Enter:
                c->OnTriggerEnter(other);
                break;
            case Kind::Stay:
                c->OnTriggerStay(other);
                break;
            case Kind::Exit:
                c->OnTriggerExit(other);
                break;
        }
    }
}

// ---- queries ----

bool Physics::Queryable(const Collider& c, uint32_t layerMask) const {
    return c.IsAlive() && c.Enabled() && c.GetObject().ActiveInHierarchy() &&
           ((layerMask >> c.GetObject().Layer()) & 1u);
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t layerMask) const {
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance >= 0)) return std::nullopt;
    Vec3 dir = direction / len;
    std::optional<RaycastHit> best;
    for (Collider* c : colliders_) {
        if (!Queryable(*c, layerMask)) continue;
        float reach = best ? best->distance : maxDistance;
        WorldBox box = c->Box();
        // Most boxes lie nowhere near the ray: their bounds against the segment's rule them out cheaply.
        if (std::isfinite(reach)) {
            Vec3 half = box.HalfBounds() + 1e-4f;
            Vec3 end = origin + dir * reach;
            if (glm::any(glm::lessThan(glm::max(origin, end), box.center - half)) ||
                glm::any(glm::greaterThan(glm::min(origin, end), box.center + half)))
                continue;
        }
        auto hit = qe::Raycast(box, origin, dir, reach);
        if (hit && (!best || hit->distance < best->distance))
            best = RaycastHit{c, origin + dir * hit->distance, hit->distance, hit->normal};
    }
    return best;
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                           uint32_t layerMask) const {
    WorldBox query = WorldBox::From(center, halfExtents, rotation);
    std::vector<Collider*> out;
    for (Collider* c : colliders_)
        if (Queryable(*c, layerMask) && Overlaps(query, c->Box())) out.push_back(c);
    return out;
}

}  // namespace qe
