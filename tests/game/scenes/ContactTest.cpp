// Whole-scene contacts: levels of the test's own making built by the real construction, cars driven as a
// swipe drives them, and what they run into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/hud/FailPanel.h"
#include "game/hud/LevelHud.h"
#include "game/level/LevelScene.h"
#include "game/traffic/Car.h"
#include "game/traffic/MyGameInput.h"
#include "game/traffic/PersonPatrol.h"
#include "game/ui/UIMgr.h"

namespace {

using Vec3 = qe::Vec3;

// The first word picks the size, the second the axis a car drives on: Right along x, Down along z.
// Lot() turns each value into one of the level's car lists.
enum class Kind { BigRight, BigDown, MidRight, MidDown, SmallRight, SmallDown };

// A car as a test asks for it. CarAt() finds the built car by the same point, so a test uses one
// value for both placing and looking up.
struct Placed {
    Kind kind;
    Vec3 at;
};

/// An open lot of 20 by 20 cells (x 10..30, z 11..31) inside its road loop, with the given cars.
LevelDataSO Lot(int number, const std::vector<Placed>& cars) {
    LevelDataSO d;
    d.level = number;
    d.time = 90;
    d.walk = 12;
    d.scale = {1, 1};
    // Last cell in x and in z. Cell n spans n to n + 1, so the lot's edges lie one further out, at
    // x 30 and z 31.
    const int right = 29, top = 30;
    d.inLayout = {10, top, right, 11};
    // The road loop lies three cells out from the lot on each side: 10 - 3 = 7, 30 + 3 = 33, 29 +
    // 3 = 32 and 11 - 3 = 8.
    d.outLayout = {7, top + 3, right + 3, 8};
    d.centerLayout = {19, 20};
    // horRoadList takes the pieces that run along z. The left road goes on to z 60.5, far past the
    // loop's top, while the right one ends at z 32.5, just below its corner piece at 33.5.
    for (int z = 9; z <= 60; ++z) d.horRoadList.push_back({7.5f, 0, z + 0.5f});
    for (int z = 9; z < top + 3; ++z) d.horRoadList.push_back({right + 3.5f, 0, z + 0.5f});
    // verRoadList takes the pieces along x. They fill 8.5 to 31.5, between the bottom corners at
    // 7.5 and 32.5.
    for (int x = 8; x < right + 3; ++x) d.verRoadList.push_back({x + 0.5f, 0, 8.5f});
    d.LeftDownRoadList = {{7.5f, 0, 8.5f}, {7.5f, 0, 8.5f}};
    d.RightTopRoad = {right + 3.5f, 0, top + 3.5f};
    d.RightDownRoad = {right + 3.5f, 0, 8.5f};
    d.LeftPolePos = {7.5f, 0, top + 4.0f};
    d.RightPolePos = {8.15f, 0, top + 4.0f};
    for (const Placed& c : cars) {
        switch (c.kind) {
            case Kind::BigRight:
                d.carBigRightList.push_back(c.at);
                break;
            case Kind::BigDown:
                d.carBigDownList.push_back(c.at);
                break;
            case Kind::MidRight:
                d.carMidRightList.push_back(c.at);
                break;
            case Kind::MidDown:
                d.carMidDownList.push_back(c.at);
                break;
            case Kind::SmallRight:
                d.carSmallRightList.push_back(c.at);
                break;
            case Kind::SmallDown:
                d.carSmallDownList.push_back(c.at);
                break;
        }
    }
    // Has to follow the loop: counted any earlier, the lists would still be empty.
    d.allCarNums = d.CountCars();
    return d;
}

// Fixture for driving cars in a built level. A test describes a lot, builds it, picks up its cars
// with CarAt() while they still stand where they were placed, starts them by a swipe or ToMove(),
// then steps the world and looks at the result.
class Contacts : public LevelScene {
protected:
    // The level goes through its JSON form, so walls, people and cars must be in the data before
    // this call; later changes to it have no effect. The first call boots the app and further
    // calls in the same test only rebuild, so look the cars up again after each one.
    qe::Object* Build(const LevelDataSO& data) {
        files[data.level] = data.ToJson();
        if (!App::GetLevelMgr()) {
            qe::EventSystem::Of(world);  // touches reach the swipe input
            Boot();
        }
        // An EXPECT because the ASSERT macros need a function returning void. Without a HUD the
        // test goes on and Steps() reads 0.
        EXPECT_NE(LevelHud::Instance, nullptr) << "the HUD counts the steps";
        return Rebuild(data.level);
    }

    /// A real swipe across the car on screen toward the lot's right.
    void SwipeRight(const Car& car) {
        // The drag starts at the car's centre on screen, so the camera must have come to rest
        // first, or the point may no longer lie on the car.
        qe::Vec3 s = qe::Camera::Main(world)->WorldToScreen(car.transform().Position());
        qe::Vec2 from{s.x, s.y};
        // kVec turned a quarter clockwise: (0, 1) would become (1, 0).
        qe::Vec2 right{MyGameInput::kVec.y, -MyGameInput::kVec.x};
        run.Drag(from, from + right * 120.0f, 6);
    }

    /// The car whose body stands at `at` in the ground plane.
    Car* CarAt(Vec3 at) {
        // Each holder carries its car as first child, and holders without one are skipped. The
        // distance includes y, and it is the current position that counts, so a car that has
        // driven off is no longer found at its old place.
        for (const auto& holder : Mgr().allCarPar->Children())
            if (holder->ChildCount() > 0)
                if (Car* c = holder->Child(0)->GetComponent<Car>();
                    c && glm::distance(c->transform().Position(), at) < 0.01f)
                    return c;
        // Records the failure and returns null, so callers that go on to use the car should assert
        // on it first.
        ADD_FAILURE() << "no car at " << at.x << ", " << at.z;
        return nullptr;
    }

    // Centre distance along the car's own axis only; a sideways offset is left out. A horizontal
    // car at x 19 and a target at x 22.5 give 3.5 whatever their z.
    static float Along(const Car& car, const Vec3& other) {
        Vec3 p = car.transform().Position();
        return car.canMove == MoveType::Horizontal ? std::abs(p.x - other.x) : std::abs(p.z - other.z);
    }

    // Steps left, not steps taken: a move lowers it by one and a revive adds three.
    static int Steps() { return LevelHud::Instance ? LevelHud::Instance->nowWalk : 0; }
};

// Runs each pairing of driver and target in a level of its own and watches both: the driver must
// end at the listed distance, and a car or wall it hits must tip and come back.
TEST_F(Contacts, ADrivingCarSettlesAtTheStopDistanceFromWhatItHit) {
    enum class Thing { Car, HorWall, VerWall, Obstacle };
    struct Case {
        const char* what;
        Placed driver;
        // Which way front points depends on the axis: true drives toward smaller x for a Right car
        // but toward larger z for a Down car, and false the other way.
        bool front;
        Thing thing;
        Placed hit;  // the kind counts for a car only
        // Centre to centre along the driver's axis. The figures fit half lengths of 2.5, 2 and 1.5
        // for big, mid and small, 1 for a crossing car's half width and 0.5 for a wall or
        // obstacle: mid into small is 2 + 1.5 = 3.5, big into a crossing small 2.5 + 1 = 3.5.
        float distance;
    };
    // clang-format off
    const Case cases[] = {
        {"mid along x into a small", {Kind::MidRight, {14, 0, 20}}, false, Thing::Car, {Kind::SmallRight, {22.5f, 0, 20}}, 3.5f},
        {"big along z into a mid", {Kind::BigDown, {15, 0, 14}}, true, Thing::Car, {Kind::MidDown, {15, 0, 25}}, 4.5f},
        {"big along x into a crossing small", {Kind::BigRight, {13, 0, 16}}, false, Thing::Car, {Kind::SmallDown, {22, 0, 16}}, 3.5f},
        {"small along z into a wall", {Kind::SmallDown, {20, 0, 16}}, false, Thing::HorWall, {Kind::BigRight, {20, 0, 11.5f}}, 2.0f},
        {"mid along x into a wall", {Kind::MidRight, {15, 0, 24}}, true, Thing::VerWall, {Kind::BigRight, {10.5f, 0, 24}}, 2.5f},
        {"big along x into an obstacle", {Kind::BigRight, {14, 0, 27}}, false, Thing::Obstacle, {Kind::BigRight, {24.5f, 0, 27}}, 3.0f},
    };
    // clang-format on
    int number = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Placed> cars = {c.driver};
        if (c.thing == Thing::Car) cars.push_back(c.hit);
        LevelDataSO data = Lot(number++, cars);
        if (c.thing == Thing::HorWall) data.horWallList = {c.hit.at};
        if (c.thing == Thing::VerWall) data.verWallList = {c.hit.at};
        if (c.thing == Thing::Obstacle) data.obstacleOneOneList = {c.hit.at};
        qe::Object* root = Build(data);
        Car* car = CarAt(c.driver.at);
        ASSERT_NE(car, nullptr);
        Car* other = c.thing == Thing::Car ? CarAt(c.hit.at) : nullptr;
        // A case has one wall at most, so the first child is the one being hit.
        qe::Object* wall = c.thing == Thing::HorWall || c.thing == Thing::VerWall
                               ? root->Find("WallPar")->Child(0)
                               : nullptr;
        // The object expected to tip. It stays null for an obstacle, which skips the tilt checks
        // below.
        qe::Object* tipping = other ? &other->GetObject() : wall;
        qe::Quat rest = tipping ? tipping->transform().Rotation() : qe::Quat(1, 0, 0, 0);
        Vec3 restAt = tipping ? tipping->transform().Position() : Vec3(0, 0, 0);

        car->ToMove(c.front);
        bool wobbled = false;
        float tilt = 0;
        // Stepped one frame at a time because the tilt and the wobble are over by the end; only
        // the largest tilt seen on the way proves they happened.
        for (double until = world.time.time + 1.5; world.time.time < until;) {
            run.Step();
            if (!tipping) continue;
            wobbled |= other && other->isInline;
            tilt = std::max(tilt, qe::AngleBetween(tipping->transform().Rotation(), rest));
        }
        EXPECT_FALSE(car->isMove);
        EXPECT_NEAR(Along(*car, c.hit.at), c.distance, 1e-3);
        // lastStopPos is where a revive puts a car back, so it must follow the car to its new
        // place.
        EXPECT_LT(glm::distance(car->lastStopPos, car->transform().Position()), 1e-4f)
            << "it stands where it settled";
        EXPECT_EQ(car->parkState, CarParkState::InPark);
        if (tipping) {
            EXPECT_NEAR(tilt, 10, 0.5) << "what it hit tips";
            EXPECT_LT(qe::AngleBetween(tipping->transform().Rotation(), rest), 0.01f)
                << "and stands up again";
            EXPECT_LT(glm::distance(tipping->transform().Position(), restAt), 1e-4f);
        }
        if (other) {
            EXPECT_FALSE(other->isMove);
            EXPECT_TRUE(wobbled && !other->isInline) << "the bumped car wobbles, then settles";
        }
    }
    EXPECT_EQ(log.Errors(), 0);
}

// Two halves with the same pair of cars: first touching, where the swipe has no room and the model
// shakes, then with free road between them, where it must not.
TEST_F(Contacts, ACarSwipedStraightIntoWhatStandsAgainstItShakesAndStillCostsAStep) {
    // The mid car stands at its stop distance (3.5) from the small one: a swipe right cannot move it.
    Build(Lot(31, {{Kind::MidRight, {19, 0, 20}}, {Kind::SmallRight, {22.5f, 0, 20}}}));
    Car* car = CarAt({19, 0, 20});
    ASSERT_NE(car, nullptr);
    // The shake moves this child and not the car itself, so the test follows the model's local
    // position and checks the car's own position apart from it.
    qe::Object* model = car->GetObject().Find(Car::kRealCar);
    ASSERT_NE(model, nullptr);
    const Vec3 rest = model->transform().LocalPosition();
    int steps = Steps();
    SwipeRight(*car);
    float farthest = 0;
    for (double until = world.time.time + 1.0; world.time.time < until;) {
        run.Step();
        farthest = std::max(farthest, glm::distance(model->transform().LocalPosition(), rest));
    }
    EXPECT_EQ(Steps(), steps - 1) << "the swipe still costs its step";
    EXPECT_GT(farthest, Car::kShakeAmount * 0.5f) << "the model shakes";
    EXPECT_LT(glm::distance(model->transform().LocalPosition(), rest), 1e-4f) << "and comes back to rest";
    EXPECT_LT(glm::distance(car->transform().Position(), Vec3(19, 0, 20)), 1e-3f);

    // A car that drives a way before it hits only bounces.
    Build(Lot(32, {{Kind::MidRight, {14, 0, 20}}, {Kind::SmallRight, {22.5f, 0, 20}}}));
    // From x 14 the stop distance is reached at 22.5 - 3.5 = 19, so this car has 5 units to drive
    // before it settles.
    Car* mover = CarAt({14, 0, 20});
    ASSERT_NE(mover, nullptr);
    qe::Object* moverModel = mover->GetObject().Find(Car::kRealCar);
    ASSERT_NE(moverModel, nullptr);
    const Vec3 moverRest = moverModel->transform().LocalPosition();
    SwipeRight(*mover);
    farthest = 0;
    for (double until = world.time.time + 1.5; world.time.time < until;) {
        run.Step();
        farthest = std::max(farthest, glm::distance(moverModel->transform().LocalPosition(), moverRest));
    }
    EXPECT_LT(farthest, 1e-4f) << "no shake";
}

// Starts a car by its fields instead of ToMove(), which leaves firstMove set, and checks that such
// a car stays at the point of contact with no settling back to the usual distance.
TEST_F(Contacts, ANeverSwipedCarOnlyStops) {
    Build(Lot(30, {{Kind::MidRight, {14, 0, 20}}, {Kind::SmallRight, {22, 0, 20}}}));
    Car* standing = CarAt({22, 0, 20});
    Car* unswiped = CarAt({14, 0, 20});
    // Driving without a swipe: it stops where it touched instead of settling back.
    unswiped->moveFront = false;
    // Together with moveFront false this sends the car toward larger x, at the one standing 8
    // units away.
    unswiped->isMove = true;
    run.Seconds(1.0f);
    EXPECT_TRUE(unswiped->firstMove);
    EXPECT_FALSE(unswiped->isMove);
    // Small and mid settle 3.5 apart after a normal drive, so anything under 3 shows that the car
    // was not moved back.
    EXPECT_LT(Along(*unswiped, {22, 0, 20}), 3.0f) << "no bounce to 3.5";
    EXPECT_TRUE(standing->firstMove);
    EXPECT_LT(glm::distance(standing->transform().Position(), Vec3(22, 0, 20)), 1e-4f);
    EXPECT_LT(glm::distance(standing->lastStopPos, Vec3(22, 0, 20)), 1e-4f);
}

// should30 names the lot side a car stands against, 3 being the bottom here. Three cars drive at
// once in columns far enough apart not to meet, and each ends differently: off the edge by a wall,
// back on its edge cell, or up the lot.
TEST_F(Contacts, TheSideMarkStaysOnlyWithACarBackOnItsEdgeCell) {
    // Bottom edge cells run from z 11; each car carries the bottom's mark.
    LevelDataSO data = Lot(31, {{Kind::SmallDown, {20, 0, 16}},
                                {Kind::SmallDown, {26, 0, 12.5f}},
                                {Kind::SmallDown, {26, 0, 15.5f}},
                                {Kind::SmallDown, {14, 0, 12.5f}},
                                {Kind::SmallRight, {14.5f, 0, 20}}});
    data.horWallList = {{20, 0, 11.5f}};
    Build(data);
    Car* intoWall = CarAt({20, 0, 16});
    Car* backOnEdge = CarAt({26, 0, 12.5f});
    Car* offEdge = CarAt({14, 0, 12.5f});
    // Set by hand before the drives, so that a 0 afterwards can only come from the bounce or from
    // leaving the edge.
    for (Car* car : {intoWall, backOnEdge, offEdge}) car->should30 = 3;
    intoWall->ToMove(false);
    backOnEdge->ToMove(true);  // into the car right ahead, and straight back
    offEdge->ToMove(true);     // up the lot into a crossing car
    run.Seconds(1.5f);
    EXPECT_EQ(intoWall->should30, 0) << "a wall bounce clears it";
    // These two stand 3 apart, the length of a small car, so they touch from the start and the car
    // ends on the edge cell it began on.
    EXPECT_EQ(backOnEdge->should30, 3);
    EXPECT_EQ(backOnEdge->parkState, CarParkState::InPark) << "same axis: no side bump";
    EXPECT_EQ(offEdge->should30, 0) << "it left its edge cell";
    EXPECT_EQ(offEdge->parkState, CarParkState::InPark) << "bumped side-on away from the edge: it stays";
    // The crossing car is at z 20, and 20 - 1.5 - 1 = 17.5: half the driver's length and half the
    // other's width.
    EXPECT_NEAR(offEdge->transform().Position().z, 17.5f, 1e-3);
}

// Builds a queue of two behind a blocked merge, then clears the road and checks that both go on by
// themselves. The order matters: the front car must already be waiting when the second is sent.
TEST_F(Contacts, ACarQueuedBehindAWaitingCarDrivesOnWithoutAStepWhenTheRoadClears) {
    // A car standing on the top road next to where the front car merges keeps that car waiting.
    Build(Lot(32, {{Kind::SmallRight, {17, 0, 32.5f}},
                   {Kind::SmallDown, {15, 0, 27}},
                   {Kind::SmallDown, {15, 0, 19}}}));
    Car* blocker = CarAt({17, 0, 32.5f});
    Car* waiting = CarAt({15, 0, 27});
    Car* queued = CarAt({15, 0, 19});
    // The blocker is never driven. Its state and its entry under index 0, the top road, make it
    // count as traffic, and it holds the front car back until that entry is removed.
    blocker->parkState = CarParkState::FullOutPark;
    Mgr().AddMovingCar(0, *blocker);

    waiting->ToMove(true);
    ASSERT_TRUE(run.Until([&] { return waiting->crowed; }, 1.0f)) << "stopped at the lot edge";
    queued->ToMove(true);
    // Read after both cars were sent, so their own steps are already paid and only a charge for
    // the restart would show.
    int steps = Steps();
    run.Seconds(1.0f);
    EXPECT_TRUE(queued->crowed);
    EXPECT_FALSE(queued->isMove);
    // The car it queues behind stopped at the lot edge, off the cells; the queued one settles on whole cells.
    float rest = queued->transform().Position().z - 1.5f;
    EXPECT_NEAR(rest, std::round(rest), 1e-3) << "settled behind it on its cells";
    EXPECT_GE(Along(*queued, waiting->transform().Position()), 2.4f) << "their boxes apart";

    Mgr().RemoveMovingCar(0, *blocker);
    ASSERT_TRUE(run.Until([&] { return !waiting->crowed; }, 0.5f)) << "the front car merges";
    float z = queued->transform().Position().z;
    // The wait is one check interval plus a margin, so a car that only restarted on a later check
    // would fail here.
    EXPECT_TRUE(run.Until([&] { return queued->isMove; }, 0.15f)) << "checked every 0.1 s";
    EXPECT_FALSE(queued->crowed);
    EXPECT_TRUE(queued->moveFront) << "in its old direction";
    run.Seconds(0.1f);
    EXPECT_GT(queued->transform().Position().z, z);
    EXPECT_EQ(Steps(), steps) << "no step used";
}

// Each car fills the cells at a lot edge and already touches a crossing car on its inner side, so
// ToMove() leads to the side bump almost at once. The car must then leave over the edge behind it
// and join that road's traffic.
TEST_F(Contacts, ACarBumpedSideOnAtTheLotEdgeLeavesOntoThatSidesRoad) {
    struct Case {
        const char* what;
        std::vector<Placed> cars;
        Vec3 driver;
        bool front;
        // 1 is the top and 2 the right; should30 and roadSign use the same numbers.
        int side;
        // Traffic runs clockwise seen from above: toward larger x on the top road, toward smaller
        // z on the right one.
        Vec3 flow;
    };
    // The first faces into the lot and turns back a quarter, the second faces out and turns on a quarter;
    // both drive on front first, the way the road runs.
    const Case cases[] = {
        {"right road",
         {{Kind::SmallRight, {28.5f, 0, 20}}, {Kind::SmallDown, {26, 0, 19.5f}}},
         {28.5f, 0, 20},
         true,
         2,
         {0, 0, -1}},
        {"top road",
         {{Kind::SmallDown, {18, 0, 29.5f}}, {Kind::SmallRight, {18.5f, 0, 27}}},
         {18, 0, 29.5f},
         false,
         1,
         {1, 0, 0}},
    };
    int number = 33;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(Lot(number++, c.cars));
        Car* car = CarAt(c.driver);
        car->should30 = c.side;  // as its sensor left it, touching that side's edge box
        car->ToMove(c.front);
        ASSERT_TRUE(run.Until([&] { return car->parkState == CarParkState::FullOutPark; }, 1.5f));
        EXPECT_TRUE(car->noTurn && car->complete30 && car->courseAlive);
        const auto& lot = Mgr().canRemoveList;
        EXPECT_TRUE(std::none_of(lot.begin(), lot.end(), [&](const auto& c) { return c.Get() == car; }))
            << "gone from the lot's list";
        // Out to the lane and turned: a short animation, no jump.
        float step = 0;
        // Keeps the longest distance covered in one step, since a jump to the lane would show as a
        // single large one and be invisible in the end position.
        for (double until = world.time.time + 0.45; world.time.time < until;) {
            Vec3 before = car->transform().Position();
            run.Step();
            step = std::max(step, glm::distance(before, car->transform().Position()));
        }
        EXPECT_LT(step, 1.0f);
        // An ASSERT, because a standing car has zero velocity and normalizing that below would
        // give no usable direction.
        ASSERT_TRUE(car->isMove);
        EXPECT_EQ(int(car->roadSign), c.side);
        const auto& books = c.side == 1 ? Mgr().topMovingCars : Mgr().rightMovingCars;
        EXPECT_TRUE(books.contains(car->id));
        Vec3 p = car->transform().Position();
        // goodPos is not indexed by side: the top lane's z is at 0 and the right lane's x at 2.
        float lane = c.side == 1 ? Mgr().goodPos[0] : Mgr().goodPos[2];
        EXPECT_NEAR(c.side == 1 ? p.z : p.x, lane, 1e-3) << "on the lane";
        Vec3 v = glm::normalize(car->body->velocity);
        EXPECT_NEAR(glm::dot(v, c.flow), 1, 1e-3) << "driving with the traffic";
        EXPECT_NEAR(car->body->velocity.y, 0, 1e-4);
    }
}

// Fixture for a pedestrian being run over. Stage() must run first, as the pointers below are null
// until then.
class Accident : public Contacts {
protected:
    /// A pedestrian walking across the lane of a long horizontal car, and a far car driving meanwhile.
    void Stage() {
        LevelDataSO data = Lot(
            40,
            {{Kind::BigRight, {13, 0, 20}}, {Kind::BigDown, {27, 0, 13}}, {Kind::SmallRight, {24, 0, 26}}});
        // The two points of the walk lie either side of z 20, the driver's row, at x 19.5, so a
        // drive toward larger x meets the pedestrian.
        data.humanList = {{{19.5f, 0, 19.5f}, {19.5f, 0, 20.5f}}};
        Build(data);
        run.Seconds(1.1f);  // the camera flies in
        driver = CarAt({13, 0, 20});
        far = CarAt({27, 0, 13});
        other = CarAt({24, 0, 26});
        man = Mgr().personParIns->Child(0)->GetComponent<PersonPatrol>();
        // Kept from before the crash, to tell whether the revive sets the car level again.
        start = driver->transform().LocalRotation();
    }

    // Starts the far car first so that it is under way at the crash. Returns null if no panel
    // opens in time, so the caller has to check.
    FailPanel* RunOver() {
        far->ToMove(true);
        driver->ToMove(false);
        run.Until([&] { return man->Die; }, 1.0f);
        FailPanel* fail = nullptr;
        run.Until([&] { return (fail = world.FindComponent<FailPanel>()) != nullptr; }, 3.0f);
        return fail;
    }

    Car* driver = nullptr;
    Car* far = nullptr;
    Car* other = nullptr;
    PersonPatrol* man = nullptr;
    qe::Quat start;
};

// Walks through the whole accident. It drives the cars itself instead of using RunOver(), because
// the freeze has to be checked between the death and the panel.
TEST_F(Accident, FreezesEveryDrivingCarAndTheSwipesThenTheReviveResumesThem) {
    Stage();
    far->ToMove(true);
    driver->ToMove(false);
    ASSERT_TRUE(run.Until([&] { return man->Die; }, 1.0f)) << "the pedestrian is run over";
    EXPECT_TRUE(driver->body->isKinematic);
    EXPECT_FALSE(far->isMove) << "every driving car stops";
    Vec3 frozenAt = far->transform().Position();
    EXPECT_FALSE(App::Instance()->canToMove) << "no swipes";
    // Both moves are already paid here, so the blocked swipe must leave this number alone and the
    // revive must bring it to exactly three more.
    int steps = Steps();
    SwipeRight(*other);
    EXPECT_FALSE(other->isMove);
    EXPECT_EQ(Steps(), steps);

    FailPanel* fail = nullptr;
    ASSERT_TRUE(run.Until([&] { return (fail = world.FindComponent<FailPanel>()) != nullptr; }, 3.0f));
    // Stage() alone uses 1.1 of these seconds, so the panel may not open right at the hit.
    EXPECT_GT(world.time.time, 1.9) << "after the crash";
    EXPECT_EQ(fail->m_type, FailType::KillMan);
    EXPECT_EQ(fail->m_target.Get(), &man->GetObject());
    EXPECT_EQ(App::GetUIMgr()->uiCanvas->FindDeep("HideMask(Clone)"), nullptr) << "the blocker is gone";

    ASSERT_TRUE(fail->m_ac);
    fail->OnVideoOrShareSuccess();  // the revive video was watched
    // Checked before the world steps again: the car is put back within the call itself. The other
    // effects get 0.1 s.
    EXPECT_LT(glm::distance(driver->transform().Position(), driver->lastStopPos), 1e-4f) << "put back";
    EXPECT_LT(qe::AngleBetween(driver->transform().LocalRotation(), start), 0.01f) << "level again";
    run.Seconds(0.1f);
    EXPECT_TRUE(App::Instance()->canToMove);
    EXPECT_FALSE(driver->body->isKinematic);
    EXPECT_FALSE(driver->invincible) << "its place was free";
    EXPECT_FALSE(man->Die);
    EXPECT_EQ(Steps(), steps + 3);
    EXPECT_TRUE(far->isMove) << "the frozen car drives on";
    EXPECT_GT(far->transform().Position().z, frozenAt.z);
    SwipeRight(*other);
    EXPECT_TRUE(other->isMove) << "swipes work again";
}

// The counterpart of a revive with a free place: here the driver turns invincible, leaves the
// lot's list and drives off, passing through the others.
TEST_F(Accident, TheReviveSendsACarWhosePlaceIsTakenOutThroughEverything) {
    Stage();
    FailPanel* fail = RunOver();
    ASSERT_NE(fail, nullptr);
    // Another car has come to stand where the driver stood.
    other->transform().SetPosition(driver->lastStopPos);
    // The other car must be in place before this call, since the revive decides by what stands
    // there.
    fail->OnVideoOrShareSuccess();
    run.Seconds(0.1f);
    EXPECT_TRUE(driver->invincible);
    EXPECT_TRUE(driver->isMove && driver->moveFront);
    const auto& lot = Mgr().canRemoveList;
    EXPECT_TRUE(
        std::none_of(lot.begin(), lot.end(), [&](const qe::Ref<Car>& c) { return c.Get() == driver; }));
    // The reference turns false once the car is destroyed, which the raw pointer cannot tell.
    // After the wait below, driver must not be used.
    qe::Ref<Car> gone(driver);
    EXPECT_TRUE(run.Until([&] { return !gone; }, 4.0f)) << "drives out of the play area";
    EXPECT_LT(glm::distance(other->transform().Position(), other->lastStopPos), 1e-4f) << "untouched";
    EXPECT_FALSE(other->isMove);
}

// With one step left, the move that causes the accident also uses up the steps, so two reasons to
// fail meet and only the accident's may open a panel.
TEST_F(Accident, OnTheLastStepOnlyTheAccidentsFailPanelOpensAndItsReviveAddsThreeSteps) {
    Stage();
    LevelHud::Instance->nowWalk = 1;
    driver->ToMove(false);
    // ToMove() takes the step at once, before the world moves on.
    ASSERT_EQ(Steps(), 0);
    ASSERT_TRUE(run.Until([&] { return man->Die; }, 1.0f));
    FailPanel* fail = nullptr;
    ASSERT_TRUE(run.Until([&] { return (fail = world.FindComponent<FailPanel>()) != nullptr; }, 3.0f));
    EXPECT_EQ(fail->m_type, FailType::KillMan);
    // Counts the panels, because finding one would not rule out a second behind it.
    EXPECT_EQ(world.FindComponents<FailPanel>().size(), 1u) << "the out-of-steps watch was held off";
    fail->OnVideoOrShareSuccess();
    run.Seconds(0.1f);
    EXPECT_EQ(Steps(), 3);
}

}  // namespace
