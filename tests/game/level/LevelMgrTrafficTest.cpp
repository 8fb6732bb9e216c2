/*
 * Checks how LevelMgr decides whether a car waiting at the lot's edge may join the road. The Books
 * fixture makes bare cars at chosen points, enters some in the maps of moving cars and asks
 * CheckCanOut. Sides are numbered 0 top, 1 right, 2 down, 3 left, and goodPos says where the lanes
 * run. The two gap tests set goodPos before they ask and take the road car out of its map after
 * each case, so that cases do not affect each other.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "game/level/LevelMgr.h"
#include "game/traffic/Car.h"

namespace {

class Books : public ::testing::Test {
protected:
    void SetUp() override {
        owner = world.CreateObject("App")->AddComponent<Owner>();
        mgr = std::make_unique<LevelMgr>(*owner);
    }

    Car* CarAt(qe::Vec3 p) {
        qe::Object* o = world.CreateObject("Car" + std::to_string(nextId));
        o->transform().SetPosition(p);
        Car* c = o->AddComponent<Car>();
        // The maps tell cars apart by id, so each new car gets its own number.
        c->id = nextId++;
        return c;
    }

    // An empty component that serves as the owner LevelMgr's constructor asks for.
    struct Owner : qe::Component {};
    qe::World world;
    Owner* owner = nullptr;
    // Declared after world, so it is destroyed while the world and the owner still exist.
    std::unique_ptr<LevelMgr> mgr;
    int nextId = 0;
};

// One waiting car against one road car; type is the side the waiting car wants to join.
struct Merge {
    const char* what;
    int type;
    qe::Vec3 at;    // the car waiting at the lot edge
    int otherSide;  // side map holding the other car
    qe::Vec3 other;
    bool free;
};

// Traffic runs towards +x on top, -z on the right, -x below and +z on the left. That is why a car
// at z 7 is still coming on the right road and one at z -5 has passed. The top road feeds the
// right, the right feeds the bottom and the bottom feeds the left; from a feeding road, 7.9 away
// blocks and 8.1 does not.
TEST_F(Books, MergingKeepsTheGapsToCarsOnTheFeedingAndTheSameRoad) {
    const Merge cases[] = {
        {"right: top car 7.9 away", 1, {10, 0, 0}, 0, {10, 0, 7.9f}, false},
        {"right: top car 8.1 away, right road empty", 1, {10, 0, 0}, 0, {10, 0, 8.1f}, true},
        {"right: car coming down 7 away", 1, {10, 0, 0}, 1, {10, 0, 7}, false},
        {"right: car gone past 5 away", 1, {10, 0, 0}, 1, {10, 0, -5}, true},
        {"right: car gone past 3.9 away", 1, {10, 0, 0}, 1, {10, 0, -3.9f}, false},
        {"down: car already past 5 away", 2, {0, 0, 0}, 2, {-5, 0, 0}, true},
        {"down: car coming 5 away", 2, {0, 0, 0}, 2, {5, 0, 0}, false},
        {"down: right-road car 7 away", 2, {0, 0, 0}, 1, {7, 0, 0}, false},
        {"top: car exactly 4.0 away", 0, {0, 0, 0}, 0, {4, 0, 0}, false},
        {"top: car 4.1 away", 0, {0, 0, 0}, 0, {-4.1f, 0, 0}, true},
        {"top: height does not count", 0, {0, 0, 0}, 0, {4.1f, 3, 0}, true},
        {"top: no road feeds the top", 0, {0, 0, 0}, 3, {1, 0, 0}, true},
        {"left: bottom-road car 6 away", 3, {0, 0, 0}, 2, {0, 0, -6}, false},
        {"left: car coming up 6 away", 3, {0, 0, 0}, 3, {0, 0, -6}, false},
        {"left: car gone past 6 away", 3, {0, 0, 0}, 3, {0, 0, 6}, true},
        {"unknown side", 7, {0, 0, 0}, 0, {0, 0, 0}, true},
    };
    for (const Merge& m : cases) {
        // Small cars on lanes through both of them: the gaps are the plain ones.
        Car* waiting = CarAt(m.at);
        Car* other = CarAt(m.other);
        waiting->carScale = other->carScale = CarScale::Small;
        // Runs the lanes through the waiting car itself, so it has no distance to cross before it
        // is on the road.
        mgr->goodPos = {m.at.z, m.at.z, m.at.x, m.at.x};
        // When the other car is on the feeding road, that road's lane is moved onto it. The index
        // is translated because goodPos is ordered top, bottom, right, left: side 1 uses slot 2
        // and an x, side 2 uses slot 1 and a z.
        if (m.otherSide == m.type - 1)
            mgr->goodPos[m.otherSide == 1   ? 2
                         : m.otherSide == 2 ? 1
                                            : 0] = m.otherSide == 1 ? m.other.x : m.other.z;
        mgr->AddMovingCar(m.otherSide, *other);
        EXPECT_EQ(mgr->CheckCanOut(m.type, *waiting), m.free) << m.what;
        mgr->RemoveMovingCar(m.otherSide, *other);
    }
}

// Gaps count from the point where the car enters the lane, here x 0, z 4. A road car 4.5 along is
// about 6 from the waiting car in a straight line, but 4.5 on the lane, too little for two big
// ones. A car coming from behind needs more room, as it moves on during the crossing.
TEST_F(Books, MergingMeasuresWhereTheCarEntersTheLaneAndByTheCarsLengths) {
    struct Case {
        const char* what;
        CarScale scale;  // both cars
        float along;     // the road car along the top lane from the entry, with the flow
        bool free;
    };
    const Case cases[] = {
        {"small ahead 4.5 on the lane", CarScale::Small, 4.5f, true},
        {"big ahead 4.5 on the lane: they would overlap", CarScale::Big, 4.5f, false},
        {"big ahead 6.1 on the lane", CarScale::Big, 6.1f, true},
        {"small coming 8.5: gone by before the waiting car is across", CarScale::Small, -8.5f, true},
        {"big coming 9.5: catches up while it crosses", CarScale::Big, -9.5f, false},
        {"big coming 10.5", CarScale::Big, -10.5f, true},
    };
    // The waiting car stands 4 short of the top lane, as a car stopped at the lot edge does.
    mgr->goodPos = {4, -40, 40, -40};
    for (const Case& c : cases) {
        Car* waiting = CarAt({0, 0, 0});
        Car* road = CarAt({c.along, 0, 4});
        waiting->carScale = road->carScale = c.scale;
        mgr->AddMovingCar(0, *road);
        EXPECT_EQ(mgr->CheckCanOut(0, *waiting), c.free) << c.what;
        mgr->RemoveMovingCar(0, *road);
    }
}

TEST_F(Books, ACarGoneFromTheSceneNoLongerBlocksAndIdsReplaceEachOther) {
    Car* waiting = CarAt({0, 0, 0});
    Car* gone = CarAt({1, 0, 0});
    mgr->AddMovingCar(0, *gone);
    EXPECT_FALSE(mgr->CheckCanOut(0, *waiting));
    world.Destroy(&gone->GetObject());
    EXPECT_TRUE(mgr->CheckCanOut(0, *waiting)) << "a stale entry is skipped";

    Car* first = CarAt({2, 0, 0});
    Car* second = CarAt({20, 0, 0});
    // Sharing an id makes the second entry replace the first. Had the car at 2 stayed in the map,
    // it would block; the one at 20 does not.
    second->id = first->id;
    mgr->AddMovingCar(0, *first);
    mgr->AddMovingCar(0, *second);
    EXPECT_EQ(mgr->topMovingCars.size(), 2u) << "the stale one and the replaced id";
    EXPECT_TRUE(mgr->CheckCanOut(0, *waiting)) << "the later car took the id's place";
    mgr->AddMovingCar(4, *first);
    mgr->RemoveMovingCar(-1, *first);
    EXPECT_EQ(mgr->topMovingCars.size() + mgr->rightMovingCars.size() + mgr->downMovingCars.size() +
                  mgr->leftMovingCars.size(),
              2u)
        << "sides outside 0..3 do nothing";
}

}  // namespace
