#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

Physics::Physics(World& world) : world_(world), matrix_(world.layers.Matrix()) {
    Transform::SetWatchHook(&Physics::Touched);
}

Physics::~Physics() {
    for (Collider* c : colliders_) {
        c->physics_ = nullptr;
        c->transform().SetWatcher(nullptr);
        c->nextWatch_ = nullptr;
    }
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
    c.class_ = -1;
    c.captured_ = false;
    c.moved_ = false;
    auto at =
        std::ranges::lower_bound(colliders_, c.serial_, {}, [](const Collider* x) { return x->serial_; });
    colliders_.insert(at, &c);
    waiting_.push_back(&c);
    Transform& t = c.transform();
    c.nextWatch_ = static_cast<Collider*>(t.Watcher());
    t.SetWatcher(&c);
    byLayerStale_ = true;
}

void Physics::Remove(Collider& c) {
    if (c.physics_ != this) return;
    c.physics_ = nullptr;
    Transform& t = c.transform();
    if (t.Watcher() == &c) {
        t.SetWatcher(c.nextWatch_);
    } else {
        for (auto* k = static_cast<Collider*>(t.Watcher()); k; k = k->nextWatch_)
            if (k->nextWatch_ == &c) {
                k->nextWatch_ = c.nextWatch_;
                break;
            }
    }
    c.nextWatch_ = nullptr;
    c.touched_ = false;
    std::erase(colliders_, &c);
    byLayerStale_ = true;
    if (c.class_ >= 0) {
        Unplace(c);
        std::erase(placed_, &c);
    }
    c.class_ = -1;
    std::erase(waiting_, &c);
    if (c.moved_) std::erase(moved_, &c);
    c.moved_ = false;
    std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
    for (Event& e : events_)
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
}

void Physics::Add(Rigidbody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    bodies_.push_back(&b);
    ++Collider::sBodyChanges;
}

void Physics::Remove(Rigidbody& b) {
    if (b.physics_ != this) return;
    b.physics_ = nullptr;
    std::erase(bodies_, &b);
    ++Collider::sBodyChanges;
}

// ---- the step ----

void Physics::PhysicsStep(float dt) {
    Integrate(dt);
    Refresh();
    FindPairs();
    UpdateContacts();
    Deliver();
}

void Physics::Integrate(float dt) {
    bodyGone_ = false;
    for (Rigidbody* b : bodies_) {
        // A destroyed body reads as gone at once but leaves only at the end of the frame.
        bodyGone_ = bodyGone_ || !b->IsAlive();
        if (b->isKinematic || !b->IsActiveAndEnabled() || b->velocity == Vec3(0)) continue;
        Transform& t = b->transform();
        t.SetPosition(t.Position() + b->velocity * dt);
    }
}

void Physics::Touched(void* firstCollider) {
    for (auto* c = static_cast<Collider*>(firstCollider); c; c = c->nextWatch_) c->touched_ = true;
}

// Brings what the broad phase knows of `c` up to date. True when that changed: its class (-1 when it left),
// its box, body or layer.
bool Physics::Poll(Collider& c, bool all) {
    auto mark = [&] {
        if (!c.moved_) moved_.push_back(&c);
        c.moved_ = true;
    };
    c.touched_ = false;
    if (!c.IsActiveAndEnabled()) {
        c.captured_ = false;
        if (c.class_ < 0) return false;
        c.class_ = -1;
        mark();
        return true;
    }
    const Transform& t = c.transform();
    uint64_t stamp = t.WorldStamp();
    const Rigidbody* body = c.AttachedRigidbody();
    int layer = c.GetObject().Layer();
    if (!all && c.captured_ && stamp == c.stamp_ && layer == c.layer_ && body == c.proxyBody_ &&
        c.isTrigger == c.seenTrigger_ && c.center == c.seenCenter_ && c.size == c.seenSize_)
        return false;
    c.captured_ = true;
    c.stamp_ = stamp;
    c.layer_ = layer;
    c.proxyBody_ = body;
    c.seenTrigger_ = c.isTrigger;
    c.seenCenter_ = c.center;
    c.seenSize_ = c.size;
    c.box_.box = WorldBox::From(t.LocalToWorld(), c.center, c.size);
    c.solid_ = false;
    // A hair wider, so boxes that only touch reach the exact test whatever the rounding.
    Vec3 half = c.box_.box.HalfBounds() * 1.00001f + 1e-5f;
    int cls = -1;
    // A box gone to NaN or infinity touches nothing, and must not reach the sort.
    if (Finite(c.box_.box.center) && Finite(half)) {
        cls = (c.isTrigger ? kTrigger : 0) | (body ? kBody : 0);
        c.lo_ = c.box_.box.center - half;
        c.hi_ = c.box_.box.center + half;
    }
    if (cls < 0 && c.class_ < 0) return false;
    c.class_ = cls;
    mark();
    return true;
}

void Physics::Refresh() {
    // New layer rules: every pair is judged again.
    bool all = world_.layers.Matrix() != matrix_;
    if (all) matrix_ = world_.layers.Matrix();
    // A body that came or went, or an object that changed parent, may change any collider's body.
    bool every =
        all || bodyGone_ || seenParents_ != Object::ParentChanges() || seenBodies_ != Collider::sBodyChanges;
    seenParents_ = Object::ParentChanges();
    seenBodies_ = Collider::sBodyChanges;
    arrivals_.clear();
    leavers_.clear();
    Collider** placed = placed_.data();
    const size_t count = placed_.size();
    size_t keep = 0;
    for (size_t i = 0; i < count; ++i) {
        Collider& c = *placed[i];
        // A resting collider costs a look at its own fields: its transform and layer tell when they
        // change. One that is destroyed leaves at the end of the frame; until then its pairs are not
        // taken. The fields are compared bit for bit: a NaN that stays is no change.
        bool same = !every && !c.touched_ && c.isTrigger == c.seenTrigger_ &&
                    std::memcmp(&c.center, &c.seenCenter_, sizeof(Vec3)) == 0 &&
                    std::memcmp(&c.size, &c.seenSize_, sizeof(Vec3)) == 0;
        if (!same && Poll(c, all)) {
            if (c.class_ < 0) {
                Unplace(c);
                leavers_.push_back(&c);
                continue;
            }
            Replace(c);
        }
        placed[keep++] = &c;
    }
    placed_.resize(keep);
    keep = 0;
    for (Collider* c : waiting_) {
        if (Poll(*c, all) && c->class_ >= 0)
            arrivals_.push_back(c);
        else
            waiting_[keep++] = c;
    }
    waiting_.resize(keep);
    waiting_.insert(waiting_.end(), leavers_.begin(), leavers_.end());
    for (Collider* c : arrivals_) {
        placed_.push_back(c);
        Place(*c);
    }
    // Now and then the grid is fitted to where the colliders are; the fit only affects the speed.
    if (stepsOnGrid_-- <= 0 || arrivals_.size() > 16) {
        stepsOnGrid_ = 50;
        Layout();
    }
}

namespace {

// Monotonic in x, so the cell of the larger of two values is the larger of their cells.
int CellOf(float x, float origin, float inv, int n) {
    float f = (x - origin) * inv;
    if (!(f > 0)) return 0;
    if (!(f < float(n - 1))) return n - 1;
    return int(f);
}

// A collider covering more cells than this is tested on its own against every moved one.
constexpr int kLargeCells = 32;
constexpr int kMaxCellsAlong = 128;

}  // namespace

std::pair<float, float> Physics::Range(int axis) {
    float lo = INFINITY, hi = -INFINITY;
    for (const Collider* c : placed_) {
        lo = std::min(lo, c->lo_[axis]);
        hi = std::max(hi, c->hi_[axis]);
    }
    // A few strays far off (parked out of sight, say) must not stretch the grid over nothing: then it spans
    // all but the outermost sixteenth on each side (of a sample), and the strays fall in its border cells.
    size_t step = std::max<size_t>(1, placed_.size() / 64);
    extents_.clear();
    for (size_t i = 0; i < placed_.size(); i += step) extents_.push_back(placed_[i]->lo_[axis]);
    size_t n = extents_.size(), k = n / 16;
    std::nth_element(extents_.begin(), extents_.begin() + std::ptrdiff_t(k), extents_.end());
    float innerLo = extents_[k];
    extents_.clear();
    for (size_t i = 0; i < placed_.size(); i += step) extents_.push_back(placed_[i]->hi_[axis]);
    std::nth_element(extents_.begin(), extents_.begin() + std::ptrdiff_t(n - 1 - k), extents_.end());
    float innerHi = extents_[n - 1 - k];
    if (hi - lo > 4 * (innerHi - innerLo)) return {innerLo, innerHi};
    return {lo, hi};
}

void Physics::Layout() {
    Grid g;
    if (!placed_.empty()) {
        // The two axes the colliders spread most on.
        std::pair<float, float> range[3] = {Range(0), Range(1), Range(2)};
        float span[3];
        for (int i = 0; i < 3; ++i) span[i] = range[i].second - range[i].first;
        int least = span[0] < span[1] && span[0] < span[2] ? 0 : (span[1] < span[2] ? 1 : 2);
        g.u = least == 0 ? 1 : 0;
        g.v = least == 2 ? 1 : 2;
        // Cells about as wide as a typical collider, a power of two so small drifts keep the grid.
        extents_.clear();
        for (const Collider* c : placed_)
            extents_.push_back(std::max(c->hi_[g.u] - c->lo_[g.u], c->hi_[g.v] - c->lo_[g.v]));
        auto mid = extents_.begin() + std::ptrdiff_t(extents_.size() / 2);
        std::nth_element(extents_.begin(), mid, extents_.end());
        float spanU = span[g.u], spanV = span[g.v];
        size_t most = std::max<size_t>(64, placed_.size() * 4);
        if (std::isfinite(spanU) && std::isfinite(spanV) && std::isfinite(*mid)) {
            int exponent = 0;
            std::frexp(*mid, &exponent);
            g.cell = std::ldexp(1.0f, exponent);
            while (spanU / g.cell >= kMaxCellsAlong - 1 || spanV / g.cell >= kMaxCellsAlong - 1 ||
                   (spanU / g.cell + 2) * (spanV / g.cell + 2) > float(most))
                g.cell *= 2;
            g.inv = 1 / g.cell;
            g.u0 = std::floor(range[g.u].first * g.inv) * g.cell;
            g.v0 = std::floor(range[g.v].first * g.inv) * g.cell;
            g.nu = CellOf(range[g.u].second, g.u0, g.inv, kMaxCellsAlong) + 1;
            g.nv = CellOf(range[g.v].second, g.v0, g.inv, kMaxCellsAlong) + 1;
            if (!std::isfinite(g.u0) || !std::isfinite(g.v0) || !std::isfinite(g.inv)) g = Grid{};
        } else {
            g = Grid{};
        }
    }
    if (g == grid_) return;
    grid_ = g;
    for (auto& cell : cells_) cell.clear();
    cells_.resize(size_t(g.nu) * size_t(g.nv));
    large_.clear();
    for (Collider* c : placed_) Place(*c);
}

void Physics::Place(Collider& c) {
    const Grid& g = grid_;
    int u0 = CellOf(c.lo_[g.u], g.u0, g.inv, g.nu), u1 = CellOf(c.hi_[g.u], g.u0, g.inv, g.nu);
    int v0 = CellOf(c.lo_[g.v], g.v0, g.inv, g.nv), v1 = CellOf(c.hi_[g.v], g.v0, g.inv, g.nv);
    c.cellU0_ = int16_t(u0);
    c.cellU1_ = int16_t(u1);
    c.cellV0_ = int16_t(v0);
    c.cellV1_ = int16_t(v1);
    Entry e{&c, int16_t(u0), int16_t(v0)};
    c.large_ = (u1 - u0 + 1) * (v1 - v0 + 1) > kLargeCells;
    if (c.large_) {
        large_.push_back(e);
        return;
    }
    for (int v = v0; v <= v1; ++v)
        for (int u = u0; u <= u1; ++u) cells_[size_t(v * g.nu + u)].push_back(e);
}

void Physics::Unplace(Collider& c) {
    auto drop = [&](std::vector<Entry>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].collider == &c) {
                list[i] = list.back();
                list.pop_back();
                return;
            }
    };
    if (c.large_) {
        drop(large_);
        return;
    }
    for (int v = c.cellV0_; v <= c.cellV1_; ++v)
        for (int u = c.cellU0_; u <= c.cellU1_; ++u) drop(cells_[size_t(v * grid_.nu + u)]);
}

void Physics::Replace(Collider& c) {
    const Grid& g = grid_;
    int u0 = CellOf(c.lo_[g.u], g.u0, g.inv, g.nu), u1 = CellOf(c.hi_[g.u], g.u0, g.inv, g.nu);
    int v0 = CellOf(c.lo_[g.v], g.v0, g.inv, g.nv), v1 = CellOf(c.hi_[g.v], g.v0, g.inv, g.nv);
    // Still in the same cells, which read its bounds from it.
    if (u0 == c.cellU0_ && u1 == c.cellU1_ && v0 == c.cellV0_ && v1 == c.cellV1_) return;
    Unplace(c);
    Place(c);
}

void Physics::FindPairs() {
    kept_.clear();
    fresh_.clear();
    // Pairs where neither side changed stand as they stood (unless one was destroyed since).
    for (const Contact& k : contacts_)
        if (!k.a->moved_ && !k.b->moved_ && k.a->IsActiveAndEnabled() && k.b->IsActiveAndEnabled())
            kept_.push_back(k);
    for (Collider* m : moved_) {
        if (m->class_ < 0) continue;
        if (m->large_) {
            for (Collider* p : placed_) {
                if ((p->class_ | m->class_) != (kTrigger | kBody)) continue;
                if (glm::any(glm::lessThan(p->hi_, m->lo_)) || glm::any(glm::lessThan(m->hi_, p->lo_)))
                    continue;
                if (p->moved_ && p->serial_ <= m->serial_) continue;
                TestPair(*m, *p);
            }
            continue;
        }
        for (int v = m->cellV0_; v <= m->cellV1_; ++v)
            for (int u = m->cellU0_; u <= m->cellU1_; ++u) Scan(*m, cells_[size_t(v * grid_.nu + u)], u, v);
        Scan(*m, large_, -1, -1);
    }
    for (Collider* m : moved_) m->moved_ = false;
    moved_.clear();
    // A pair not tested this step is likely to have parted or come to rest.
    std::erase_if(tested_, [](const Tested& t) { return !t.used; });
    for (Tested& t : tested_) t.used = false;
    std::ranges::sort(fresh_, {}, &Contact::key);
    if (fresh_.empty()) {
        found_.swap(kept_);
        return;
    }
    found_.resize(kept_.size() + fresh_.size());
    std::merge(kept_.begin(), kept_.end(), fresh_.begin(), fresh_.end(), found_.begin(),
               [](const Contact& a, const Contact& b) { return a.key < b.key; });
}

// The pairs of `m` with the entries of cell (u, v), or of the large ones when u < 0.
void Physics::Scan(Collider& m, const std::vector<Entry>& entries, int u, int v) {
    for (const Entry& e : entries) {
        // Two that share several cells are met in the one holding the low corner of their overlap.
        if (u >= 0 && (std::max(e.u, m.cellU0_) != u || std::max(e.v, m.cellV0_) != v)) continue;
        Collider* p = e.collider;
        // Only trigger-with-body colliders pair with anything; a plain trigger pairs with bodies alone.
        if ((p->class_ | m.class_) != (kTrigger | kBody)) continue;
        if (glm::any(glm::lessThan(p->hi_, m.lo_)) || glm::any(glm::lessThan(m.hi_, p->lo_))) continue;
        // Two that both changed are met once, from the earlier one.
        if (p->moved_ && p->serial_ <= m.serial_) continue;
        TestPair(m, *p);
    }
}

const SolidBox& Physics::Solid(const Collider& c) {
    if (!c.solid_) {
        c.box_ = SolidBox(c.box_.box);
        c.solid_ = true;
    }
    return c.box_;
}

bool Physics::Touching(const Collider& p, const Collider& q) {
    const SolidBox& a = Solid(p);
    const SolidBox& b = Solid(q);
    bool flipped = q.serial_ < p.serial_;
    uint64_t key = flipped ? PairKey(q.serial_, p.serial_) : PairKey(p.serial_, q.serial_);
    for (Tested& t : tested_)
        if (t.key == key && t.flipped == flipped) {
            if (!t.axes.Fits(a, b)) t.axes.Make(a, b);
            t.used = true;
            return t.axes.Overlap(a, b);
        }
    tested_.push_back({key, flipped, true, {}});
    tested_.back().axes.Make(a, b);
    return tested_.back().axes.Overlap(a, b);
}

void Physics::TestPair(Collider& p, Collider& q) {
    if (p.proxyBody_ && p.proxyBody_ == q.proxyBody_) return;
    if (!q.IsActiveAndEnabled()) return;  // destroyed while resting
    if (!world_.layers.Collide(p.layer_, q.layer_)) return;
    if (!Touching(p, q)) return;
    Collider* a = &p;
    Collider* b = &q;
    if (b->serial_ < a->serial_) std::swap(a, b);
    fresh_.push_back({PairKey(a->serial_, b->serial_), a, b});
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
    Rigidbody* body = self.AttachedRigidbody();
    if (self.hearersSeen_ != Object::ComponentChanges() || self.hearersBody_ != body) {
        self.hearers_.clear();
        Object& own = self.GetObject();
        for (auto& c : own.Components())
            if (c->CallbackMask() & kCbTrigger) self.hearers_.push_back(c.get());
        if (body && &body->GetObject() != &own)
            for (auto& c : body->GetObject().Components())
                if (c->CallbackMask() & kCbTrigger) self.hearers_.push_back(c.get());
        self.hearersSeen_ = Object::ComponentChanges();
        self.hearersBody_ = body;
    }
    // Only a later message to this collider rebuilds the list, and callbacks send none: it stands while they
    // run.
    for (Component* c : self.hearers_) {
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

bool Physics::Fresh(const Collider& c) const {
    // The broad phase's box stands while the transform and the fields it came from do. A transform that
    // has not gone stale since (nothing touched it) still has the stamp the box was made at.
    return c.captured_ && (!c.touched_ || c.transform().WorldStamp() == c.stamp_) &&
           c.center == c.seenCenter_ && c.size == c.seenSize_;
}

bool Physics::Queryable(const Collider& c, uint32_t layerMask) const {
    int layer = c.GetObject().Layer();
    return c.IsAlive() && c.Enabled() && c.GetObject().ActiveInHierarchy() && layer >= 0 &&
           layer < Layers::kCount && ((layerMask >> layer) & 1u);
}

const std::vector<Collider*>& Physics::OnLayer(int layer) const {
    if (byLayerStale_ || byLayerChanges_ != Object::LayerChanges()) {
        for (auto& list : byLayer_) list.clear();
        for (Collider* c : colliders_) {
            int l = c->GetObject().Layer();
            if (l >= 0 && l < Layers::kCount) byLayer_[l].push_back(c);
        }
        byLayerStale_ = false;
        byLayerChanges_ = Object::LayerChanges();
    }
    return byLayer_[layer];
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t layerMask) const {
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance >= 0)) return std::nullopt;
    Vec3 dir = direction / len;
    std::optional<RaycastHit> best;
    uint32_t bestSerial = 0;
    float segmentReach = NAN;
    Vec3 segmentLo(0), segmentHi(0);
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        if (!((layerMask >> layer) & 1u)) continue;
        for (Collider* c : OnLayer(layer)) {
            float reach = best ? best->distance : maxDistance;
            bool bounded = std::isfinite(reach);
            if (bounded && reach != segmentReach) {
                Vec3 end = origin + dir * reach;
                segmentLo = glm::min(origin, end);
                segmentHi = glm::max(origin, end);
                segmentReach = reach;
            }
            // Most boxes lie nowhere near the ray: their bounds against the segment's rule them out cheaply,
            // the broad phase's bounds first of all.
            bool fresh = Fresh(*c);
            bool kept = fresh && c->class_ >= 0;
            if (bounded && kept &&
                (glm::any(glm::lessThan(segmentHi, c->lo_ - 1e-4f)) ||
                 glm::any(glm::greaterThan(segmentLo, c->hi_ + 1e-4f))))
                continue;
            if (!Queryable(*c, layerMask)) continue;
            WorldBox box = fresh ? c->box_.box : c->Box();
            if (bounded && !kept) {
                Vec3 half = box.HalfBounds() + 1e-4f;
                if (glm::any(glm::lessThan(segmentHi, box.center - half)) ||
                    glm::any(glm::greaterThan(segmentLo, box.center + half)))
                    continue;
            }
            auto hit = qe::Raycast(box, origin, dir, reach);
            // Of two hits at one distance the earlier-made collider wins, whatever its layer.
            if (hit && (!best || hit->distance < best->distance ||
                        (hit->distance == best->distance && c->serial_ < bestSerial))) {
                best = RaycastHit{c, origin + dir * hit->distance, hit->distance, hit->normal};
                bestSerial = c->serial_;
            }
        }
    }
    return best;
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                           uint32_t layerMask) const {
    SolidBox query(WorldBox::From(center, halfExtents, rotation));
    std::vector<Collider*> out;
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        if (!((layerMask >> layer) & 1u)) continue;
        for (Collider* c : OnLayer(layer))
            if (Queryable(*c, layerMask) && Overlaps(query, Fresh(*c) ? Solid(*c) : SolidBox(c->Box())))
                out.push_back(c);
    }
    std::ranges::sort(out, {}, [](const Collider* c) { return c->serial_; });
    return out;
}

}  // namespace qe
