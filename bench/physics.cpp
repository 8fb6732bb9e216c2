// One physics step of a level-sized scene, ours against Bullet's collision world doing the same work:
// 60 car-sized trigger boxes with two small child boxes each, 200 static walls and 13 static triggers. The
// argument is how many of the cars move; the rest stand still, as most cars of a level do (for Bullet they
// sleep).
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using qe::Vec3;

// Times the same collision work in two engines, so that their step times and contact counts can be
// set side by side. MakeScene lays out one fixed scene, and each benchmark turns it into its own
// engine's objects before the timed loop. In both loops the moving cars reverse at the same steps.
// The Bullet side moves the cars and their parts by hand, applies matching pair rules through a
// filter, and then derives touching pairs and their changes from the contact manifolds.
constexpr float kStep = qe::Time::kFixedDelta;
constexpr int kTurnEvery = 50;  // steps between velocity flips, so the cars stay in the level
constexpr int kSteps = 2000;    // the same steps on both sides, so their contact counts compare

struct Placed {
    Vec3 pos;
    // Degrees about the y axis; the Bullet side converts them to radians.
    float yaw;
    // Full edge lengths, not half extents.
    Vec3 size;
};

struct Scene {
    std::vector<Placed> cars;
    // Runs parallel to cars: entry i belongs to car i.
    std::vector<Vec3> velocities;
    std::vector<Placed> walls;
    std::vector<Placed> triggers;
    Vec3 partSize{1.6f, 0.6f, 0.3f};
    // In the car's own frame. A car reaches 2 from its centre along z and a part is 0.3 deep, so a
    // part spans 1.95 to 2.25 and straddles the car's end.
    Vec3 partOffsets[2]{{0, 0, 2.1f}, {0, 0, -2.1f}};
};

Scene MakeScene() {
    // The fixed seed gives both benchmarks and both arguments the same scene. Adding or reordering
    // draws changes everything drawn after them.
    std::mt19937 rng(7);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    Scene s;
    for (int i = 0; i < 60; ++i) {
        s.cars.push_back({Vec3(uni(-30, 30), 0.6f, uni(-30, 30)), uni(0, 360), Vec3(1.8f, 1.2f, 4)});
        // Radians, over a full circle, and drawn apart from the yaw, so a car may slide sideways.
        // Sine and cosine give a unit direction, which is then scaled to a speed of 4 to 10.
        float heading = uni(0, 6.2832f);
        s.velocities.push_back(Vec3(std::sin(heading), 0, std::cos(heading)) * uni(4, 10));
    }
    for (int i = 0; i < 200; ++i)
        s.walls.push_back({Vec3(uni(-35, 35), 0.5f, uni(-35, 35)), uni(0, 360), Vec3(uni(0.5f, 5), 1, 0.3f)});
    for (int i = 0; i < 13; ++i)
        s.triggers.push_back({Vec3(uni(-30, 30), 1, uni(-30, 30)), 0, Vec3(3, 2, 3)});
    return s;
}

// ---- ours ----

void OurStep(benchmark::State& state) {
    Scene scene = MakeScene();
    qe::World world;
    qe::Physics& physics = qe::Physics::Of(world);
    auto place = [&](const Placed& p, bool trigger) {
        qe::Object* o = world.CreateObject("box");
        o->transform().SetLocalPosition(p.pos);
        o->transform().SetLocalEuler(Vec3(0, p.yaw, 0));
        auto* c = o->AddComponent<qe::Collider>();
        c->size = p.size;
        c->isTrigger = trigger;
        return o;
    };
    std::vector<qe::Rigidbody*> bodies;
    for (size_t i = 0; i < scene.cars.size(); ++i) {
        qe::Object* car = place(scene.cars[i], true);
        // Only the car gets a body; its parts are child objects that carry just a collider.
        bodies.push_back(car->AddComponent<qe::Rigidbody>());
        bodies.back()->velocity = scene.velocities[i];
        for (const Vec3& offset : scene.partOffsets) {
            qe::Object* part = car->CreateChild("part");
            part->transform().SetLocalPosition(offset);
            part->AddComponent<qe::Collider>()->size = scene.partSize;
        }
    }
    for (const Placed& w : scene.walls) place(w, false);
    for (const Placed& t : scene.triggers) place(t, true);
    world.Step(0);  // starts the colliders

    int steps = 0;
    size_t touching = 0;
    const size_t moving = size_t(state.range(0));
    // Parked cars keep their body at zero velocity, so the flips below leave them standing.
    for (size_t i = moving; i < bodies.size(); ++i) bodies[i]->velocity = Vec3(0);
    for (auto _ : state) {
        if (++steps % kTurnEvery == 0)
            for (auto* b : bodies) b->velocity = -b->velocity;
        // Stepping physics directly keeps the rest of a world step out of the timing.
        physics.PhysicsStep(kStep);
        touching += physics.ContactCount();
    }
    state.counters["contacts"] = benchmark::Counter(double(touching), benchmark::Counter::kAvgIterations);
}

// ---- Bullet ----

constexpr int kTriggerBit = 1 << 30;

// Our pairing rules: a trigger on either side, a body on either side, not two parts of one body.
struct PairRules : btOverlapFilterCallback {
    // The user index holds the body number in its low bits, 0 for none, and the trigger flag in
    // bit 30. Car 1 against a wall passes: one trigger, bodies 1 and 0. A part of car 1 against a
    // wall fails for want of a trigger, car 1 against its own part fails on equal bodies, and a
    // static trigger against a wall fails because neither has a body.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int fa = a->getUserIndex(), fb = b->getUserIndex();
        int bodyA = fa & ~kTriggerBit, bodyB = fb & ~kTriggerBit;
        if (!((fa | fb) & kTriggerBit)) return false;
        if (!bodyA && !bodyB) return false;
        return bodyA != bodyB;
    }
};

struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    // Members are initialised in declaration order, so the three this constructor takes pointers
    // to must stay above it.
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    PairRules rules;
    // Collision objects keep raw pointers to their shapes. Holding each shape through its own
    // pointer keeps its address fixed while the vector grows.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> cars;
    // Two per car in car order: car i owns entries 2i and 2i + 1.
    std::vector<btCollisionObject*> parts;

    btTransform Pose(const Placed& p) {
        btQuaternion q(btVector3(0, 1, 0), btRadians(p.yaw));
        return btTransform(q, btVector3(p.pos.x, p.pos.y, p.pos.z));
    }
    btCollisionObject* Add(const btTransform& pose, const Vec3& size, int flags, bool moving) {
        // Bullet boxes take half extents, so a car of 1.8 x 1.2 x 4 becomes 0.9 x 0.6 x 2.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(pose);
        o->setUserIndex(flags);
        if (flags & kTriggerBit)
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (moving) {
            world.addCollisionObject(o.get());
        } else {
            // Static and asleep: Bullet then neither refreshes its bounds nor pairs it with other statics.
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        objects.push_back(std::move(o));
        return objects.back().get();
    }
};

void BulletStep(benchmark::State& state) {
    Scene scene = MakeScene();
    BulletScene b;
    // By default Bullet refreshes the bounds of every object at each step; with this off it skips
    // the sleeping ones.
    b.world.setForceUpdateAllAabbs(false);
    // Once set, the callback decides in place of the group and mask test. Pairs can be found as
    // soon as objects are inserted, so it must be in place before the first Add.
    b.world.getPairCache()->setOverlapFilterCallback(&b.rules);
    for (size_t i = 0; i < scene.cars.size(); ++i) {
        // Numbering starts at 1 because 0 marks an object without a body.
        int body = int(i) + 1;
        btTransform pose = b.Pose(scene.cars[i]);
        b.cars.push_back(b.Add(pose, scene.cars[i].size, body | kTriggerBit, true));
        for (const Vec3& offset : scene.partOffsets) {
            btTransform local(btQuaternion::getIdentity(), btVector3(offset.x, offset.y, offset.z));
            // Multiplying pose by local places the part in the car's rotated frame. It shares the
            // car's body number but not its trigger flag.
            b.parts.push_back(b.Add(pose * local, scene.partSize, body, true));
        }
    }
    for (const Placed& w : scene.walls) b.Add(b.Pose(w), w.size, 0, false);
    for (const Placed& t : scene.triggers) b.Add(b.Pose(t), t.size, kTriggerBit, false);
    std::vector<btVector3> velocities;
    for (const Vec3& v : scene.velocities) velocities.emplace_back(v.x, v.y, v.z);

    const size_t moving = size_t(state.range(0));
    for (size_t i = moving; i < b.cars.size(); ++i) {
        b.cars[i]->setActivationState(ISLAND_SLEEPING);
        // The parts are separate objects to Bullet, so they must be put to sleep along with their
        // car.
        for (int k = 0; k < 2; ++k) b.parts[i * 2 + k]->setActivationState(ISLAND_SLEEPING);
    }
    std::vector<uint64_t> contacts, previous;
    int steps = 0;
    size_t touching = 0;
    for (auto _ : state) {
        // The flip comes before the move, so the first leg lasts 49 steps and later ones 50. A car
        // thus swings between 49 steps ahead of its start and one step behind it.
        if (++steps % kTurnEvery == 0)
            for (auto& v : velocities) v = -v;
        for (size_t i = 0; i < moving; ++i) {
            // A reference, so the new origin is written straight into the object, and the parts
            // below are placed from the pose already moved.
            btTransform& pose = b.cars[i]->getWorldTransform();
            pose.setOrigin(pose.getOrigin() + velocities[i] * kStep);
            for (int k = 0; k < 2; ++k) {
                const Vec3& o = scene.partOffsets[k];
                btTransform local(btQuaternion::getIdentity(), btVector3(o.x, o.y, o.z));
                b.parts[i * 2 + k]->setWorldTransform(pose * local);
            }
        }
        b.world.performDiscreteCollisionDetection();
        // The touching pairs, sorted and compared with the last step as the enter / stay / exit pass needs.
        contacts.clear();
        // A manifold alone does not mean touching: it may hold no points, or points still a small
        // distance apart. One point at distance zero or less counts the pair.
        for (int m = 0; m < b.dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* manifold = b.dispatcher.getManifoldByIndexInternal(m);
            bool touching = false;
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                touching |= manifold->getContactPoint(p).getDistance() <= 0;
            if (!touching) continue;
            auto ia = uint64_t(manifold->getBody0()->getBroadphaseHandle()->getUid());
            auto ib = uint64_t(manifold->getBody1()->getBroadphaseHandle()->getUid());
            // The smaller id goes in the high half, so a pair gets one key whichever body comes
            // first: ids 7 and 3 give 3 << 32 | 7 either way.
            contacts.push_back(std::min(ia, ib) << 32 | std::max(ia, ib));
        }
        std::sort(contacts.begin(), contacts.end());
        size_t changed = 0;
        std::vector<uint64_t>::const_iterator i = previous.begin(), j = contacts.begin();
        // Walks both sorted lists together; a key found in just one of them is an enter or an
        // exit. With previous {1, 3} and contacts {3, 4}, 1 has ended, 3 stays and 4 is new, so
        // changed is 2.
        while (i != previous.end() || j != contacts.end()) {
            if (j == contacts.end() || (i != previous.end() && *i < *j))
                ++i, ++changed;
            else if (i == previous.end() || *j < *i)
                ++j, ++changed;
            else
                ++i, ++j;
        }
        benchmark::DoNotOptimize(changed);
        // Swapping reuses both buffers. After it, previous holds this step's pairs, which is why
        // its size is what gets added.
        previous.swap(contacts);
        touching += previous.size();
    }
    state.counters["contacts"] = benchmark::Counter(double(touching), benchmark::Counter::kAvgIterations);
}

}  // namespace

// With 60 every car moves; with 6 the other 54 stand still. The fixed iteration count makes each
// run cover the same stretch of motion.
BENCHMARK(OurStep)
    ->Name("PhysicsStep/ours")
    ->Arg(60)
    ->Arg(6)
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BulletStep)
    ->Name("PhysicsStep/bullet")
    ->Arg(60)
    ->Arg(6)
    ->Iterations(kSteps)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
