/*
 * Drives a PersonPatrol frame by frame in a headless world and checks its timing, heading, bobbing
 * and reaction to a car in the way. Walk builds the person under a shared parent and starts the
 * patrol, and CarAhead puts a trigger box across the route. The tests then step the world by 0.02
 * s and read the person's position, nowIndex and stop after the steps.
 */
#include "game/traffic/PersonPatrol.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace {

constexpr int kCarLayer = 8;
constexpr int kPersonLayer = 12;

class Pedestrian : public ::testing::Test {
protected:
    void SetUp() override {
        world.layers.SetName(kCarLayer, "Car");
        world.layers.SetName(kPersonLayer, "Person");
        par = world.CreateObject("PersonPar");
    }

    // The route needs at least one point, since the first one becomes the person's starting place.
    // The collider and the Skin child are in place before the patrol is added and begun. Each call
    // points skin at the newest person.
    PersonPatrol* Walk(std::vector<qe::Vec3> route) {
        qe::Object* person = par->CreateChild("PersonPack0");
        person->SetTag("Person");
        person->SetLayer(kPersonLayer);
        person->transform().SetLocalPosition(route[0]);
        auto* box = person->AddComponent<qe::Collider>();
        box->size = {0.6f, 1.4f, 0.6f};
        // Half the height of 1.4 lifts the box so that its bottom rests at the person's feet.
        box->center = {0, 0.7f, 0};
        box->isTrigger = true;
        skin = person->CreateChild("Skin");
        auto* patrol = person->AddComponent<PersonPatrol>();
        patrol->BeginPatrol(route);
        return patrol;
    }

    /// A long car across the x axis whose near side stands `ahead` units beyond x = 0.
    qe::Object* CarAhead(float ahead) {
        qe::Object* car = world.CreateObject("BigCar");
        car->SetTag("Car");
        car->SetLayer(kCarLayer);
        // The box is 1.4 wide along x, so its centre lies 0.7 past the near side: with ahead at
        // 0.5 the car covers x from 0.5 to 1.9.
        car->transform().SetPosition({ahead + 0.7f, 0, 0});
        auto* box = car->AddComponent<qe::Collider>();
        box->size = {1.4f, 1.0f, 4.4f};
        box->center = {0, 0.6f, 0};
        box->isTrigger = true;
        return car;
    }

    qe::World world;
    // Holds on to world, so it has to be declared after it.
    qe::HeadlessRunner run{world, 0.02f};
    qe::Object* par = nullptr;
    qe::Object* skin = nullptr;
};

TEST_F(Pedestrian, WalksItsRouteBackAndForthAPointEverySixTenthsFacingWhereItGoes) {
    const std::vector<qe::Vec3> route = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    PersonPatrol* p = Walk(route);
    qe::Transform& t = p->transform();

    struct Step {
        double time;
        int index;
    };
    std::vector<Step> steps;
    float highestBob = 0;
    // Six steps of 0.6 s end at 3.6 s and a seventh would come at 4.2 s, so stopping at 3.7 s
    // catches exactly six.
    while (world.time.time < 3.7) {
        int before = p->nowIndex;
        // Taken before the frame runs, so when the index changes this is still the spot where the
        // previous leg ended.
        qe::Vec3 from = t.LocalPosition();
        run.Step();
        highestBob = std::max(highestBob, skin->transform().LocalPosition().y);
        if (p->nowIndex == before) continue;
        steps.push_back({world.time.time, p->nowIndex});
        const qe::Vec3& was = route[size_t(before)];
        EXPECT_NEAR(glm::distance(from, was), 0, 0.02) << "each step starts where the last one ended";
        qe::Vec3 way = glm::normalize(route[size_t(p->nowIndex)] - was);
        EXPECT_NEAR(glm::dot(t.Forward(), way), 1, 1e-4) << "turned toward the point at once";
    }

    const int expected[] = {1, 2, 1, 0, 1, 2};
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].index, expected[i]) << "step " << i;
        // The tolerance is a little more than one 0.02 s frame, as a step can only show up on a
        // frame boundary.
        EXPECT_NEAR(steps[i].time, 0.6 * double(i + 1), 0.03) << "step " << i;
    }
    EXPECT_GT(highestBob, 0.5f * PersonPatrol::kBobHeight) << "the walk is seen";

    p->patrolMoveTime = 0.3f;  // each step ends half-way to the next one
    int standing = 0, still = 0;
    while (world.time.time < 5) {
        qe::Vec3 from = t.LocalPosition();
        run.Step();
        // Counts frames in a row without movement. The first of them is skipped below, which
        // leaves the skin one frame to settle before it must be upright.
        still = t.LocalPosition() == from ? still + 1 : 0;
        if (still < 2) continue;
        ++standing;
        EXPECT_EQ(skin->transform().LocalPosition().y, 0) << "standing, it stands straight";
    }
    // A leg that starts near 4.2 s moves for 0.3 s and then stands until about 4.8 s, some 15
    // frames, so more than 10 is a modest demand.
    EXPECT_GT(standing, 10);
}

TEST_F(Pedestrian, CreepsAsCloseAsItsShorteningLooksAllowThenWaitsUntilTheWayClears) {
    struct Case {
        float ahead;
        float creptTo;
    };
    // A look of 1.2 clears a car 1.25 ahead: (1.2 − 0.9) of the way. A car 0.5 ahead blocks every look.
    for (Case c : {Case{1.25f, 0.3f}, Case{0.5f, 0.0f}}) {
        SCOPED_TRACE(c.ahead);
        qe::Object* car = CarAhead(c.ahead);
        PersonPatrol* p = Walk({{0, 0, 0}, {1, 0, 0}});
        // Two seconds hold several 0.6 s steps, so this also shows that repeated tries do not add
        // up: the person stays at 0.3 and does not creep on.
        run.Seconds(2.0f);
        EXPECT_NEAR(p->transform().LocalPosition().x, c.creptTo, 1e-3);
        EXPECT_EQ(p->nowIndex, 0) << "it waits";
        EXPECT_TRUE(p->stop);
        world.Destroy(car);
        // Slightly longer than one 0.6 s step, so a new try is bound to fall inside it whatever
        // the phase of the patrol.
        run.Seconds(0.7f);
        EXPECT_EQ(p->nowIndex, 1) << "walks on at its next step once the way is clear";
        EXPECT_GT(p->transform().LocalPosition().x, c.creptTo + 0.1f);
        EXPECT_FALSE(p->stop);
        // Both cases share one world, so the walker has to go before the next one starts from the
        // same point.
        world.Destroy(&p->GetObject());
        run.Step();
    }
}

}  // namespace
