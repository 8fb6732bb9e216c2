#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using qe::Collider;
using qe::Object;
using qe::Physics;
using qe::Rigidbody;
using qe::Vec3;

std::vector<std::string> gLog;

// Logs "<own object>.<kind>:<other collider's object>" for every trigger message it gets.
struct Probe : qe::Component {
    void Note(const char* kind, Collider& other) {
        gLog.push_back(GetObject().Name() + "." + kind + ":" + other.GetObject().Name());
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
};

class PhysicsTest : public ::testing::Test {
public:
    void SetUp() override { gLog.clear(); }

    Object* Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger, Object* parent = nullptr) {
        Object* o = parent ? parent->CreateChild(name) : world.CreateObject(name);
        o->transform().SetLocalPosition(pos);
        auto* c = o->AddComponent<Collider>();
        c->size = size;
        c->isTrigger = trigger;
        o->AddComponent<Probe>();
        return o;
    }
    Rigidbody* Body(Object* o, Vec3 velocity = Vec3(0), bool kinematic = false) {
        auto* b = o->AddComponent<Rigidbody>();
        b->velocity = velocity;
        b->isKinematic = kinematic;
        return b;
    }
    // One frame of exactly one physics step; returns what it logged.
    std::string Step() {
        gLog.clear();
        world.Step(qe::Time::kFixedDelta);
        std::string s;
        for (auto& line : gLog) s += (s.empty() ? "" : " ") + line;
        return s;
    }
    std::vector<std::string> Steps(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(Step());
        return out;
    }

    qe::World world;
};

// A mover of size 1 starts at x = -3 and goes +1 per step along x (at z = lane) through a target.
struct SweepCase {
    const char* name;
    std::function<void(PhysicsTest&, Object* mover)> build;
    float lane;
    std::vector<int> touching;  // steps (from 1) on which the two overlap
};

class Sweep : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(Sweep, EnterStayExitFollowTheOverlap) {
    const SweepCase& tc = GetParam();
    Object* mover = Box("mover", Vec3(-3, 0, tc.lane), Vec3(1), false);
    Body(mover, Vec3(1 / qe::Time::kFixedDelta, 0, 0));
    tc.build(*this, mover);
    world.Step(0);  // starts the components without a physics step

    std::vector<std::string> expected;
    bool before = false;
    for (int step = 1; step <= 7; ++step) {
        bool now = std::ranges::find(tc.touching, step) != tc.touching.end();
        std::string kind = now ? (before ? "stay" : "enter") : (before ? "exit" : "");
        expected.push_back(kind.empty() ? "" : "mover." + kind + ":target target." + kind + ":mover");
        before = now;
    }
    EXPECT_EQ(Steps(7), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Sweep,
    ::testing::Values(
        // Half sizes 1 + 0.5: touching while |x| <= 1.5, x = -2 .. 4 over the steps.
        SweepCase{"Upright",
                  [](PhysicsTest& t, Object*) { t.Box("target", Vec3(0), Vec3(2), true); },
                  0,
                  {2, 3, 4}},
        // A thin plate turned +45 degrees about y runs along x = z, so a lane at z = 2 meets it near x = 2.
        SweepCase{
            "Rotated",
            [](PhysicsTest& t, Object*) {
                t.Box("target", Vec3(0), Vec3(0.2f, 1, 20), true)->transform().SetLocalEuler(Vec3(0, 45, 0));
            },
            2,
            {4, 5, 6}},
        // The parent's scale widens the child trigger to 6 units: touching while |x| <= 3.5.
        SweepCase{"ScaledParent",
                  [](PhysicsTest& t, Object*) {
                      Object* p = t.world.CreateObject("parent");
                      p->transform().SetLocalScale(Vec3(3, 1, 1));
                      t.Box("target", Vec3(0), Vec3(2), true, p);
                  },
                  0,
                  {1, 2, 3, 4, 5, 6}},
        // The trigger rides on the moving body and touches a static wall box.
        SweepCase{"TriggerOnMover",
                  [](PhysicsTest& t, Object* mover) {
                      mover->GetComponent<Collider>()->isTrigger = true;
                      t.Box("target", Vec3(0), Vec3(2), false);
                  },
                  0,
                  {2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two overlapping boxes that must or must not report a contact.
struct PairCase {
    const char* name;
    std::function<void(PhysicsTest&)> build;
    bool contact;
};

class Pairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(Pairs, ContactOnlyWhenTheRulesAllow) {
    GetParam().build(*this);
    world.Step(0);
    std::string log = Step();
    EXPECT_EQ(!log.empty(), GetParam().contact) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Pairs,
    ::testing::Values(PairCase{"TriggerAndBody",
                               [](PhysicsTest& t) {
                                   t.Box("a", Vec3(0), Vec3(1), true);
                                   t.Body(t.Box("b", Vec3(0.5f, 0, 0), Vec3(1), false));
                               },
                               true},
                      PairCase{"KinematicBodyCounts",
                               [](PhysicsTest& t) {
                                   t.Box("a", Vec3(0), Vec3(1), true);
                                   t.Body(t.Box("b", Vec3(0.5f, 0, 0), Vec3(1), false), Vec3(0), true);
                               },
                               true},
                      PairCase{"TwoBodilessColliders",
                               [](PhysicsTest& t) {
                                   t.Box("a", Vec3(0), Vec3(1), true);
                                   t.Box("b", Vec3(0.5f, 0, 0), Vec3(1), true);
                               },
                               false},
                      PairCase{"NoTrigger",
                               [](PhysicsTest& t) {
                                   t.Body(t.Box("a", Vec3(0), Vec3(1), false));
                                   t.Body(t.Box("b", Vec3(0.5f, 0, 0), Vec3(1), false));
                               },
                               false},
                      PairCase{"PartsOfOneBody",
                               [](PhysicsTest& t) {
                                   Object* car = t.Box("car", Vec3(0), Vec3(1), false);
                                   t.Body(car);
                                   Object* nose = t.Box("nose", Vec3(0, 0, 0.5f), Vec3(0.5f), true, car);
                                   t.Box("tip", Vec3(0, 0, 0.2f), Vec3(0.5f), true, nose);
                               },
                               false},
                      PairCase{"ChildOfOtherBody",
                               [](PhysicsTest& t) {
                                   Object* car = t.Box("car", Vec3(0), Vec3(1), false);
                                   t.Body(car);
                                   Object* nose = t.Box("nose", Vec3(0, 0, 0.5f), Vec3(0.5f), true, car);
                                   t.Body(t.Box("inner", Vec3(0), Vec3(0.3f), false, nose));
                               },
                               true},
                      PairCase{"LayersThatDoNotCollide",
                               [](PhysicsTest& t) {
                                   t.world.layers.SetCollide(8, 9, false);
                                   t.Box("a", Vec3(0), Vec3(1), true)->SetLayer(8);
                                   Object* b = t.Box("b", Vec3(0.5f, 0, 0), Vec3(1), false);
                                   b->SetLayer(9);
                                   t.Body(b);
                               },
                               false},
                      PairCase{"BoxGoneToNaN",
                               [](PhysicsTest& t) {
                                   t.Box("a", Vec3(0), Vec3(1), true);
                                   t.Body(t.Box("b", Vec3(NAN, 0, 0), Vec3(1), false));
                               },
                               false},
                      PairCase{
                          "NearMissOfTurnedBoxes",
                          [](PhysicsTest& t) {
                              // Their bounds overlap but the turned corners stay apart.
                              t.Box("a", Vec3(0), Vec3(1), true)->transform().SetLocalEuler(Vec3(0, 45, 0));
                              Object* b = t.Box("b", Vec3(1.1f, 0, 1.1f), Vec3(1), false);
                              b->transform().SetLocalEuler(Vec3(0, 45, 0));
                              t.Body(b);
                          },
                          false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MessagesReachColliderAndBodyObjectsInCreationOrder) {
    Object* car = world.CreateObject("car");
    car->AddComponent<Probe>();
    Body(car);
    Box("nose", Vec3(0, 0, 2), Vec3(1), true, car);
    Box("wall", Vec3(0, 0, 2.5f), Vec3(1), false);
    Box("zone", Vec3(0, 0, 1.5f), Vec3(1), true);
    world.Step(0);
    EXPECT_EQ(Step(),
              "nose.enter:wall car.enter:wall wall.enter:nose "
              "nose.enter:zone car.enter:zone zone.enter:nose");
    EXPECT_EQ(Step(),
              "nose.stay:wall car.stay:wall wall.stay:nose "
              "nose.stay:zone car.stay:zone zone.stay:nose");
}

TEST_F(PhysicsTest, OwningBodyFollowsTheHierarchy) {
    Object* car = world.CreateObject("car");
    Rigidbody* body = Body(car);
    Object* tag = Box("tag", Vec3(0), Vec3(1), true);
    Box("wall", Vec3(0.5f, 0, 0), Vec3(1), false);
    world.Step(0);
    EXPECT_EQ(Step(), "") << "neither has a body yet";
    tag->SetParent(car);
    EXPECT_EQ(Step(), "tag.enter:wall wall.enter:tag");
    world.Destroy(body);
    EXPECT_EQ(Step(), "tag.exit:wall wall.exit:tag") << "the colliders stay, only the pair no longer counts";
}

// Something happens to the mover while it sits in the trigger; then it is carried out of it.
struct LeaveCase {
    const char* name;
    std::function<void(qe::World&, Object* mover)> act;
    std::string after;  // what the next step logs
    std::string apart;  // what the step that carries them apart logs
};

class Leave : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leave, GoneCollidersSendNoExitAndComeBackFresh) {
    Object* zone = Box("zone", Vec3(0), Vec3(1), true);
    Object* mover = Box("mover", Vec3(0), Vec3(1), false);
    Body(mover);
    world.Step(0);
    ASSERT_EQ(Step(), "zone.enter:mover mover.enter:zone");
    qe::Ref<Object> still(mover);
    GetParam().act(world, mover);
    EXPECT_EQ(Step(), GetParam().after);
    if (still) still->transform().SetPosition(Vec3(10, 0, 0));
    zone->transform().SetPosition(Vec3(-10, 0, 0));
    EXPECT_EQ(Steps(2), (std::vector<std::string>{GetParam().apart, ""}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Leave,
    ::testing::Values(LeaveCase{"Destroyed", [](qe::World& w, Object* m) { w.Destroy(m); }, "", ""},
                      LeaveCase{"Deactivated", [](qe::World&, Object* m) { m->SetActive(false); }, "", ""},
                      LeaveCase{"ColliderDisabled",
                                [](qe::World&, Object* m) { m->GetComponent<Collider>()->SetEnabled(false); },
                                "", ""},
                      LeaveCase{"BackWithinTheFrame",
                                [](qe::World&, Object* m) {
                                    m->SetActive(false);
                                    m->SetActive(true);
                                },
                                "zone.enter:mover mover.enter:zone", "zone.exit:mover mover.exit:zone"}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroys its own object on the first contact, before the other side hears of it.
struct SelfDestruct : qe::Component {
    void OnTriggerEnter(Collider&) override { GetWorld().Destroy(&GetObject()); }
};

TEST_F(PhysicsTest, CallbackDestroyingItsObjectStopsLaterMessages) {
    Object* zone = Box("zone", Vec3(0), Vec3(1), true);
    zone->AddComponent<SelfDestruct>();
    Body(Box("a", Vec3(0.2f, 0, 0), Vec3(1), false));
    Body(Box("b", Vec3(-0.2f, 0, 0), Vec3(1), false));
    world.Step(0);
    EXPECT_EQ(Step(), "zone.enter:a");
    EXPECT_EQ(Step(), "");
}

// A crowd of boxes at whole-number places up to `spread`, some on bodies that head off along the spread axes.
struct CrowdCase {
    const char* name;
    Vec3 spread;
    float speed;
    int large;  // boxes about as big as the whole crowd
    int strays;
    int steps;
    size_t least;  // contacts on every step, so the comparison means something
};

class Crowd : public PhysicsTest, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(Crowd, BroadPhaseFindsEveryPairThatBruteForceFinds) {
    const CrowdCase& crowd = GetParam();
    // Grid-aligned boxes share interval ends, where a sweep is most easily off by one.
    std::mt19937 rng(3);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    auto place = [&] {
        return Vec3(pick(int(crowd.spread.x)), pick(int(crowd.spread.y)), pick(int(crowd.spread.z)));
    };
    auto heading = [&] {
        Vec3 v(pick(3) - 1, pick(3) - 1, pick(3) - 1);
        for (int i = 0; i < 3; ++i)
            if (crowd.spread[i] <= 3) v[i] = 0;
        return v * crowd.speed;
    };
    std::vector<Collider*> all;
    for (int i = 0; i < 160; ++i) {
        Object* o = Box("b", place(), Vec3(1 + pick(3), 1, 1 + pick(2)), pick(3) == 0);
        if (pick(4) == 0) o->transform().SetLocalEuler(Vec3(0, 15.0f * pick(6), 0));
        if (pick(3) == 0) Body(o, heading());
        if (pick(5) == 0) Box("part", Vec3(0.5f, 0, 0), Vec3(1), pick(2) == 0, o);
        o->SetLayer(pick(3));
    }
    // Strays far off, one on the move, which the grid must neither stretch over nor lose.
    for (int i = 0; i < crowd.strays; ++i) {
        Object* o = Box("stray", Vec3(5000, -1000 * float(i), 0) + place(), Vec3(2), i % 2 == 0);
        Box("near stray", o->transform().LocalPosition() + Vec3(0.5f, 0, 0), Vec3(1), true);
        Body(o, i == 0 ? heading() : Vec3(0));
    }
    for (int i = 0; i < crowd.large; ++i) {
        Object* o = Box("large", place(), crowd.spread * (0.5f + 0.25f * float(pick(3))), pick(2) == 0);
        Body(o, i % 2 ? heading() : Vec3(0));
    }
    world.layers.SetCollide(1, 2, false);
    for (Collider* c : world.FindComponents<Collider>()) all.push_back(c);
    world.Step(0);
    Physics& physics = Physics::Of(world);
    for (int step = 0; step < crowd.steps; ++step) {
        // From the fourth step on, a few colliders change without moving: what the broad phase kept of a
        // resting collider must not outlive the change.
        for (int n = 0; step >= 3 && step < 12 && n < 6; ++n) {
            Collider& c = *all[size_t(pick(int(all.size())))];
            switch (pick(6)) {
                case 0:
                    c.size = Vec3(1 + pick(3), 1, 1 + pick(2));
                    break;
                case 1:
                    c.center = Vec3(pick(3) - 1, 0, pick(3) - 1) * 0.5f;
                    break;
                case 2:
                    c.isTrigger = !c.isTrigger;
                    break;
                case 3:
                    c.GetObject().SetLayer(pick(3));
                    break;
                case 4:
                    c.GetObject().SetParent(all[size_t(pick(int(all.size())))]->GetObject().Root());
                    break;
                case 5:
                    world.layers.SetCollide(pick(3), pick(3), pick(2) == 0);
                    break;
            }
        }
        Step();
        size_t expected = 0;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                Collider& a = *all[i];
                Collider& b = *all[j];
                Rigidbody* ba = a.AttachedRigidbody();
                Rigidbody* bb = b.AttachedRigidbody();
                bool rules = (a.isTrigger || b.isTrigger) && (ba || bb) && ba != bb &&
                             world.layers.Collide(a.GetObject().Layer(), b.GetObject().Layer());
                expected += rules && qe::Overlaps(a.Box(), b.Box());
            }
        ASSERT_GE(expected, crowd.least) << "step " << step;
        EXPECT_EQ(physics.ContactCount(), expected) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, Crowd,
    ::testing::Values(CrowdCase{"Lot", Vec3(12, 3, 12), 20, 0, 0, 12, 10},
                      // Standing up: the broad phase must not assume the ground plane.
                      CrowdCase{"Wall", Vec3(3, 12, 12), 20, 0, 0, 12, 10},
                      // Large boxes over most cells, and bodies that leave the crowd far behind and pass
                      // the times the broad phase refits itself to where everything is.
                      CrowdCase{"Scattered", Vec3(16, 3, 16), 20, 4, 3, 70, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Two resting colliders, then a change that moves neither; `contact` is whether they touch after it.
struct RestingCase {
    const char* name;
    std::function<void(PhysicsTest&, Object* zone, Object* car)> change;
    bool contact;
};

class Resting : public PhysicsTest, public ::testing::WithParamInterface<RestingCase> {};

TEST_P(Resting, ChangesThatMoveNothingAreSeen) {
    Object* zone = Box("zone", Vec3(0), Vec3(1), true);
    // The body sits on a parent that hears nothing, so the log shows the two colliders alone.
    Object* body = world.CreateObject("body");
    body->transform().SetLocalPosition(Vec3(1.5f, 0, 0));
    Body(body);
    Object* car = Box("car", Vec3(0), Vec3(1), false, body);
    world.Step(0);
    ASSERT_EQ(Steps(2), (std::vector<std::string>{"", ""}));
    // Grown to touch, they stay in contact while resting, step after step.
    zone->GetComponent<Collider>()->size = Vec3(2.2f, 1, 1);
    ASSERT_EQ(Step(), "zone.enter:car car.enter:zone");
    ASSERT_EQ(Step(), "zone.stay:car car.stay:zone");
    GetParam().change(*this, zone, car);
    std::string kind = GetParam().contact ? "stay" : "exit";
    EXPECT_EQ(Step(), "zone." + kind + ":car car." + kind + ":zone");
    EXPECT_EQ(Step(), GetParam().contact ? "zone.stay:car car.stay:zone" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Resting,
    ::testing::Values(
        RestingCase{"Nothing", [](PhysicsTest&, Object*, Object*) {}, true},
        RestingCase{"Shrunk",
                    [](PhysicsTest&, Object* z, Object*) { z->GetComponent<Collider>()->size = Vec3(1); },
                    false},
        RestingCase{
            "CentreShifted",
            [](PhysicsTest&, Object* z, Object*) { z->GetComponent<Collider>()->center = Vec3(-0.5f, 0, 0); },
            false},
        RestingCase{"NoLongerATrigger",
                    [](PhysicsTest&, Object* z, Object*) { z->GetComponent<Collider>()->isTrigger = false; },
                    false},
        RestingCase{"LayerThatDoesNotCollide",
                    [](PhysicsTest& t, Object*, Object* c) {
                        t.world.layers.SetCollide(0, 9, false);
                        c->SetLayer(9);
                    },
                    false},
        RestingCase{"LayerRulesChanged",
                    [](PhysicsTest& t, Object*, Object*) { t.world.layers.SetCollide(0, 0, false); }, false},
        // The body's object moves the collider below it; the second move finds the subtree stale already.
        RestingCase{"ParentMovedTwice",
                    [](PhysicsTest&, Object*, Object* c) {
                        c->Parent()->transform().SetLocalPosition(Vec3(1.6f, 0, 0));
                        c->Parent()->transform().SetLocalPosition(Vec3(9, 0, 0));
                    },
                    false},
        RestingCase{"MovedOntoTheSameBody",
                    [](PhysicsTest&, Object* z, Object* c) { z->SetParent(c->Parent()); }, false},
        RestingCase{"BodyGone",
                    [](PhysicsTest& t, Object*, Object* c) {
                        t.world.Destroy(c->Parent()->GetComponent<Rigidbody>());
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaycastFindsNearestHitWithinMaskAndLength) {
    Box("lost", Vec3(NAN), Vec3(1), false);  // a box gone to NaN must not swallow rays
    Object* wall = Box("wall", Vec3(0, 0, 5), Vec3(4, 4, 1), false);
    wall->SetLayer(8);
    Box("zone", Vec3(0, 0, 3), Vec3(2, 2, 2), true)->SetLayer(9);
    Object* turned = Box("turned", Vec3(0, 0, 10), Vec3(2, 2, 2), false);
    turned->transform().SetLocalEuler(Vec3(0, 45, 0));
    Box("plate", Vec3(0, 0, 7), Vec3(2, 2, 0), false)->SetLayer(10);
    Object* ignored = Box("ignored", Vec3(0, 0, 1), Vec3(0.5f), false);
    ignored->SetLayer(2);
    Physics& physics = Physics::Of(world);
    const uint32_t all = Physics::kDefaultRaycastLayers;

    struct Case {
        Vec3 origin;
        float length;
        uint32_t mask;
        const char* hit;
        float distance;
    };
    const Case cases[] = {
        {Vec3(0), 100, all, "zone", 2},                  // the trigger is hit, nearer than the wall
        {Vec3(0), 100, all & ~(1u << 9), "wall", 4.5f},  // masked trigger: the wall behind it
        {Vec3(0), 100, 1u << 0, "turned",
         10 - std::sqrt(2.0f)},                                 // the turned box meets the ray with its edge
        {Vec3(0), 1.5f, all, nullptr, 0},                       // too short
        {Vec3(0, 0, 3), 100, all, "wall", 1.5f},                // starting inside the trigger skips it
        {Vec3(0), 100, Physics::kAllLayers, "ignored", 0.75f},  // only asked-for layers are skipped
        {Vec3(0), 100, 1u << 10, "plate", 7},                   // a box of no thickness is still hit
    };
    for (const Case& c : cases) {
        auto hit = physics.Raycast(c.origin, Vec3(0, 0, 2), c.length, c.mask);
        SCOPED_TRACE(c.hit ? c.hit : "none");
        ASSERT_EQ(hit.has_value(), c.hit != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit->collider->GetObject().Name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->point.z, c.origin.z + c.distance, 1e-4f);
    }
}

TEST_F(PhysicsTest, SkewedBoxMatchesItsLocalSpace) {
    // A turned child of a turned, stretched parent is a parallelogram in the world, not a box.
    Object* parent = world.CreateObject("parent");
    parent->transform().SetLocalEuler(Vec3(0, 30, 0));
    parent->transform().SetLocalScale(Vec3(4, 1, 1));
    Object* child = Box("child", Vec3(0.2f, 0, 0), Vec3(1, 1, 2), false, parent);
    Box("lost", Vec3(0, NAN, 0), Vec3(1), false);  // overlaps nothing, whatever it is asked
    child->transform().SetLocalEuler(Vec3(0, -50, 10));
    Collider& c = *child->GetComponent<Collider>();
    Physics& physics = Physics::Of(world);

    int inside = 0;
    for (float x = -4; x <= 4; x += 0.25f)
        for (float z = -4; z <= 4; z += 0.25f) {
            Vec3 p(x, 0.1f, z);
            Vec3 local = child->transform().InverseTransformPoint(p) / c.size;
            float edge = std::max({std::abs(local.x), std::abs(local.y), std::abs(local.z)});
            if (std::abs(edge - 0.5f) < 0.02f) continue;  // too close to a face to call
            bool expected = edge < 0.5f;
            inside += expected;
            bool overlap = !physics.OverlapBox(p, Vec3(1e-3f)).empty();
            EXPECT_EQ(overlap, expected) << "at " << x << ", " << z;
            auto hit = physics.Raycast(p - Vec3(0, 5, 0), Vec3(0, 1, 0), 10);
            if (expected) {
                EXPECT_TRUE(hit && hit->distance < 5) << "ray up at " << x << ", " << z;
            }
            if (!hit) continue;
            Vec3 onFace = glm::abs(child->transform().InverseTransformPoint(hit->point) / c.size);
            EXPECT_NEAR(std::max({onFace.x, onFace.y, onFace.z}), 0.5f, 1e-4f)
                << "ray up at " << x << ", " << z;
        }
    EXPECT_GT(inside, 20);
}

TEST(PairAxes, AnswersAsTheFullTestWhileTheBoxesSlide) {
    // Turned, skewed and flat boxes near touching, where a stale or missing axis changes the answer.
    std::mt19937 rng(5);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto box = [&](Vec3 at) {
        bool skewed = rng() % 3 == 0;
        qe::Mat4 m = qe::TRS(at, qe::FromEuler(Vec3(uni(-30, 30), uni(0, 360), 0)),
                             skewed ? Vec3(2, 1, 0.5f) : Vec3(1));
        if (skewed) m = m * qe::TRS(Vec3(0), qe::FromEuler(Vec3(0, 40, 0)), Vec3(1));
        Vec3 size(uni(0.5f, 3), rng() % 4 == 0 ? 0 : uni(0.5f, 2), uni(0.5f, 4));
        return qe::SolidBox(qe::WorldBox::From(m, Vec3(0), size));
    };
    int overlaps = 0, apart = 0;
    for (int n = 0; n < 300; ++n) {
        qe::SolidBox a = box(Vec3(0));
        qe::SolidBox b = box(Vec3(uni(-3, 3), uni(-1, 1), uni(-3, 3)));
        qe::PairAxes axes;
        axes.Make(a, b);
        Vec3 slide(uni(-0.2f, 0.2f), 0, uni(-0.2f, 0.2f));
        for (int step = 0; step < 8; ++step, b.box.center += slide) {
            ASSERT_TRUE(axes.Fits(a, b));
            bool full = qe::Overlaps(a, b);
            EXPECT_EQ(axes.Overlap(a, b), full) << "pair " << n << " step " << step;
            (full ? overlaps : apart) += 1;
        }
        qe::SolidBox turned = box(b.box.center);
        EXPECT_FALSE(axes.Fits(a, turned));
    }
    EXPECT_GT(overlaps, 200);
    EXPECT_GT(apart, 200);
}

}  // namespace
