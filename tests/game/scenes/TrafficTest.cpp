// Whole-scene traffic: the real first level built by the start-up, played by injected swipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "fakes/RecordingHost.h"
#include "game/data/DataMgr.h"
#include "game/data/PrefsFolder.h"
#include "game/hud/LevelHud.h"
#include "game/hud/WinPanel.h"
#include "game/level/LevelMgr.h"
#include "game/platform/UMengReport.h"
#include "game/resources/GameBoot.h"
#include "game/resources/ResCache.h"
#include "game/shell/App.h"
#include "game/traffic/ArrowPop.h"
#include "game/traffic/Car.h"
#include "game/traffic/ControlPole.h"
#include "game/traffic/Express.h"
#include "game/traffic/MyGameInput.h"
#include "game/ui/UIMgr.h"

namespace {

// On-screen swipe directions along the lot's axes.
const qe::Vec2 kUpLot = MyGameInput::kVec;
// A quarter turn clockwise of the up direction: (x, y) becomes (y, -x), so (0, 1) would give (1,
// 0). The length stays the same, which keeps swipes along both axes equally long.
const qe::Vec2 kRightLot{MyGameInput::kVec.y, -MyGameInput::kVec.x};

// A word other than up, down or left falls through to right, so a misspelt direction swipes right
// without failing.
qe::Vec2 SwipeFor(const std::string& direction) {
    if (direction == "up") return kUpLot;
    if (direction == "down") return -kUpLot;
    if (direction == "left") return -kRightLot;
    return kRightLot;
}

// Fixture that boots the whole game on level 1 and plays it through the pointer. Cars are looked
// up in the live scene by row or id, and tests hold them in qe::Ref, which turns false once a car
// that drove off is destroyed.
class Traffic : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        qe::EventSystem::Of(world);
        GameBoot::Start(world, loader);
        ASSERT_TRUE(run.Until([] { return App::GetLevelMgr() && App::GetLevelMgr()->nowLevelObj; }, 6.0f))
            << "the first level stands";
        // The level object appears before play is ready, so a second wait covers the gate and the
        // tutorial's queue of cars.
        ASSERT_TRUE(run.Until([this] { return Mgr().controlPole && !Mgr().level1CarsQueue.empty(); }, 2.0f))
            << "the gate is up and the camera has flown in";
    }
    void TearDown() override {
        // A test's channel captures its local variables. Clearing it here also covers a test that
        // ended early on a failed assertion, before the hook could be called with those locals
        // gone.
        UMengReport::SetChannel(nullptr);
        GameBoot::Uninstall();
        qe::Log::SetQuiet(false);
    }

    static LevelMgr& Mgr() { return *App::GetLevelMgr(); }
    static DataMgr& Player() { return *App::DataMgr(); }

    // A holder outlives its car, so one without children is skipped. The list is built anew on
    // every call and shrinks as cars are destroyed.
    std::vector<qe::Ref<Car>> Cars() const {
        std::vector<qe::Ref<Car>> cars;
        for (const auto& holder : Mgr().allCarPar->Children())
            if (holder->ChildCount() > 0) cars.emplace_back(holder->Child(0)->GetComponent<Car>());
        return cars;
    }

    // The car whose container stands at local z (the tutorial level has one per row).
    Car* CarInRow(float z) const {
        // The row is matched within 0.01, as positions are floats. Null means that the row's car
        // is gone or that no holder stands there.
        for (const auto& holder : Mgr().allCarPar->Children())
            if (holder->ChildCount() > 0 && std::abs(holder->transform().LocalPosition().z - z) < 0.01f)
                return holder->Child(0)->GetComponent<Car>();
        return nullptr;
    }

    qe::Vec2 ScreenOf(const Car& car) const {
        qe::Vec3 s = qe::Camera::Main(world)->WorldToScreen(car.transform().Position());
        return {s.x, s.y};
    }

    // The drag starts at the car's present place on screen. The direction is multiplied by pixels,
    // so it should have length 1 for the drag to be that long.
    void Swipe(const Car& car, qe::Vec2 direction, float pixels = 120) {
        qe::Vec2 from = ScreenOf(car);
        run.Drag(from, from + direction * pixels, 6);
    }

    // As it arrives (before its swing carries it off), the arrow sits on its car: within half the car's
    // length of the car's middle on screen.
    void ExpectArrowOnItsCar(const Car& car) const {
        // These two children mark the ends of the car. Half the distance between them on screen is
        // the limit, so it grows and shrinks with the camera's view.
        qe::Object* front = car.GetObject().FindDeep("FrontCenter");
        qe::Object* after = car.GetObject().FindDeep("AfterCenter");
        ASSERT_TRUE(front && after && car.ap && car.ap->iconTra);
        const qe::Camera* cam = qe::Camera::Main(world);
        qe::Vec3 f = cam->WorldToScreen(front->transform().Position());
        qe::Vec3 a = cam->WorldToScreen(after->transform().Position());
        auto corners = car.ap->iconTra->GetComponent<qe::RectTransform>()->WorldCorners();
        // The middle of two opposite corners is the icon's centre wherever its pivot lies. Corners
        // at (100, 200) and (140, 260) give (120, 230).
        qe::Vec2 icon = (qe::Vec2(corners[0]) + qe::Vec2(corners[2])) * 0.5f;
        EXPECT_LT(glm::distance(icon, ScreenOf(car)), 0.5f * glm::distance(qe::Vec2(f), qe::Vec2(a)))
            << "arrow over car " << car.id;
    }

    // An empty reference counts as being on the road, because a car is destroyed only after it has
    // driven off.
    bool OnRoad(const qe::Ref<Car>& car) const { return !car || car->parkState == CarParkState::FullOutPark; }

    PrefsFolder prefs;
    RecordingHost host;
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::AssetLoader loader{world};
};

TEST_F(Traffic, TheTutorialPlayedByItsFourSwipesWinsWithTheArrowsOneAfterTheOther) {
    ASSERT_EQ(Player().GetLevel(), 1);
    // The local z of the cars in the order the tutorial wants them, each paired by index with its
    // swipe direction.
    const float rows[] = {37, 40, 41, 38};
    const char* directions[] = {"right", "down", "right", "up"};

    qe::Ref<Car> stranger(CarInRow(rows[1]));
    qe::Ref<Car> first(CarInRow(rows[0]));
    ASSERT_TRUE(stranger && first);
    ASSERT_TRUE(run.Until([&] { return bool(first->ap); }, 1.0f));
    ExpectArrowOnItsCar(*first);
    ASSERT_NE(LevelHud::Instance, nullptr);
    int steps = LevelHud::Instance->nowWalk;
    EXPECT_FALSE(first->ap->Pulsing());
    // The second car is swiped in its own correct direction, so its turn in the order is the only
    // reason to refuse it.
    Swipe(*stranger, SwipeFor(directions[1]));
    EXPECT_TRUE(first->ap->Pulsing()) << "a swipe on the wrong car pulses the right car's arrow";
    run.Frames(10);
    EXPECT_FALSE(stranger->isMove) << "only the car under the arrow may be swiped";
    EXPECT_EQ(LevelHud::Instance->nowWalk, steps) << "and the wrong car costs nothing";
    // Waits for two pulse lengths and a little more, so the pulse must be over and the icon back
    // at scale 1.
    run.Seconds(2 * ArrowPop::kPulseSeconds + 0.1f);
    ASSERT_TRUE(first->ap);
    EXPECT_FALSE(first->ap->Pulsing());
    EXPECT_NEAR(first->ap->iconTra->transform().LocalScale().x, 1.0f, 1e-3f) << "the pulse ends at full size";

    for (int step = 0; step < 4; ++step) {
        qe::Ref<Car> car(CarInRow(rows[step]));
        ASSERT_TRUE(car) << step;
        ASSERT_TRUE(run.Until([&] { return bool(car->ap); }, 1.0f)) << "arrow over car " << step;
        // The first car's arrow was checked when it arrived. By now its swing may have carried it
        // away from the car, so only the later arrows are measured here.
        if (step > 0) ExpectArrowOnItsCar(*car);
        EXPECT_TRUE(car->courseAlive);
        // The arrow is drawn pointing right; turned, it points the swipe's way.
        ASSERT_TRUE(car->ap->pointTra);
        // Turning the drawn direction (1, 0, 0) by the arrow's rotation gives the way it points.
        // An unturned arrow would stay at (1, 0), which fits only a swipe to the right.
        qe::Vec3 points = car->ap->pointTra->transform().LocalRotation() * qe::Vec3(1, 0, 0);
        qe::Vec2 want = ArrowPop::Direction(directions[step]);
        EXPECT_NEAR(points.x, want.x, 1e-3f) << directions[step];
        EXPECT_NEAR(points.y, want.y, 1e-3f) << directions[step];
        for (float other : rows) {
            Car* c = CarInRow(other);
            // Cars already gone come back as null and are skipped, along with the car whose turn
            // it is.
            if (c && c != car.Get()) {
                EXPECT_FALSE(c->ap) << "one arrow at a time";
            }
        }
        Swipe(*car, SwipeFor(directions[step]));
        // Being on the road is not enough: the car must also have made its Out turn before the
        // next one is tried.
        ASSERT_TRUE(run.Until([&] { return OnRoad(car) && car->turnSets.contains(TurnType::Out); }, 4.0f))
            << "car " << step << " reaches its lane";
        EXPECT_FALSE(car->ap) << "its arrow goes when it reaches the road";
    }
    ASSERT_TRUE(run.Until([] { return Mgr().nowCarNums == 0; }, 12.0f)) << "every car leaves the play area";
    EXPECT_EQ(Player().GetLevel(), 2) << "won once";
    EXPECT_TRUE(App::GetUIMgr()->GetInsObj("ColorRibborn")) << "ribbons over the win";
    EXPECT_EQ(world.FindComponent<WinPanel>(), nullptr) << "the win panel waits for the ribbons";
    run.Seconds(1.7f);
    EXPECT_FALSE(App::GetUIMgr()->GetInsObj("ColorRibborn"));
    EXPECT_TRUE(run.Until([&] { return world.FindComponent<WinPanel>() != nullptr; }, 1.0f))
        << "then it opens";
    EXPECT_EQ(Player().GetLevel(), 2);
    EXPECT_TRUE(Cars().empty()) << "every body destroyed, containers kept";
    EXPECT_EQ(Player().GetTaskVO().smallCar, 2);
    EXPECT_EQ(Player().GetTaskVO().midCar, 2);
    // One call too many takes the count from 0 to below zero. The level must stay at 2, so the win
    // depends on reaching zero and not on being at or under it.
    Mgr().DecreaseAndCheckCarNums();
    EXPECT_EQ(Player().GetLevel(), 2) << "a count below zero wins nothing";
}

// A 9:20 screen: the arrow's root hangs lower on a shorter screen, its icon still lands on the car.
class TrafficTall : public Traffic {
protected:
    void SetUp() override {
        // The size is set before the base set-up, so the scene is laid out for this screen from
        // its first frame.
        world.screenWidth = 720;
        world.screenHeight = 1600;
        Traffic::SetUp();
    }
};

TEST_F(TrafficTall, TheTutorialArrowSitsOnItsCar) {
    ASSERT_EQ(world.screenHeight, 1600);
    qe::Ref<Car> first(CarInRow(37));
    ASSERT_TRUE(first);
    ASSERT_TRUE(run.Until([&] { return bool(first->ap); }, 1.0f));
    ExpectArrowOnItsCar(*first);
}

TEST_F(Traffic, TheFirstDragDecidesTheGestureAndFrozenPlayTakesNoSwipes) {
    qe::Ref<Car> car(CarInRow(37));
    ASSERT_TRUE(car && car->courseAlive);
    std::vector<std::string> starts;
    // Records the level named by each StartLevel report. The later check for a single "1" covers
    // all the drags in this test, including the refused ones.
    UMengReport::SetChannel([&](const std::string& hook, const std::vector<std::string>& args) {
        if (hook == "StartLevel") starts.push_back(args.empty() ? "" : args[0]);
    });
    qe::Vec2 from = ScreenOf(*car);
    run.PointerDown(from);
    run.Step();
    // The first move goes 40 pixels across the car's axis and the second goes along it. The
    // pointer stays down throughout, so the second move is still the same gesture and comes too
    // late.
    run.PointerMove(from + kUpLot * 40.0f);
    run.Step();
    run.PointerMove(from + kRightLot * 120.0f);
    run.Step();
    run.PointerUp(from + kRightLot * 120.0f);
    run.Frames(5);
    EXPECT_FALSE(car->isMove) << "a first drag across the car's axis spends the gesture";

    App::Instance()->canToMove = false;
    Swipe(*car, kRightLot);
    run.Frames(5);
    EXPECT_FALSE(car->isMove) << "no swipes while play is frozen";

    App::Instance()->canToMove = true;
    ASSERT_NE(LevelHud::Instance, nullptr);
    // Read after the two refused gestures, so the difference of one covers only the accepted swipe
    // and the one made while the car was moving.
    int steps = LevelHud::Instance->nowWalk;
    Swipe(*car, kRightLot);
    EXPECT_TRUE(car->isMove);
    EXPECT_FALSE(car->moveFront) << "a horizontal car swiped right drives backwards";
    Swipe(*car, -kRightLot);
    EXPECT_FALSE(car->moveFront) << "a moving car takes no swipe";
    EXPECT_EQ(LevelHud::Instance->nowWalk, steps - 1) << "and two swipes on it cost one step";
    UMengReport::SetChannel(nullptr);
    EXPECT_EQ(starts, std::vector<std::string>{"1"})
        << "the level's start is reported on its first drag only";
}

// Level 2: two short horizontal cars at the right edge, one above the other, and two vertical ones at the
// top.
class TrafficLevel2 : public Traffic {
protected:
    void SetUp() override {
        Traffic::SetUp();
        // A failed assertion in Traffic::SetUp returns from that function only. Without this check
        // the code would go on to use a level manager that may not exist.
        if (HasFatalFailure()) return;
        Player().SetLevel(2);
        Mgr().RefreshLevel();
        // The rebuilt level has its own camera flight, and swipes are aimed by screen position.
        // Waiting past it keeps the aim on the cars.
        run.Seconds(LevelMgr::kFlightSeconds + 0.2f);
        ASSERT_TRUE(Mgr().controlPole);
        ASSERT_EQ(Cars().size(), 4u);
    }
    // Null once the car with this id has been destroyed, so callers check the result or keep a
    // reference taken while it was still there.
    Car* ById(int id) const {
        for (const qe::Ref<Car>& c : Cars())
            if (c && c->id == id) return c.Get();
        return nullptr;
    }
};

// Follows two cars from the right edge: the first takes the road, the second waits until it has
// passed, then both go round the lot and through the gate. The lap is watched in one long wait,
// because its states are brief and gone by the end.
TEST_F(TrafficLevel2, CarsWaitAtTheEdgeForTheRoadTurnRoundTheLotLiftTheGateAndAreCounted) {
    qe::Ref<Car> first(ById(0)), second(ById(1));
    ASSERT_TRUE(first && second);
    Swipe(*first, kRightLot);
    ASSERT_TRUE(run.Until([&] { return OnRoad(first) && first->transform().Position().z < 44.5f; }, 2.0f));
    EXPECT_EQ(first->roadSign, CarMoveRoadSign::Right);
    // The dot product with (0, 0, -1) is the speed toward lower z. A velocity of (0, 0, -30) gives
    // 30, to be compared with the car's own speed.
    EXPECT_NEAR(glm::dot(first->body->velocity, {0, 0, -1}), first->speed, 0.5f) << "down the right road";

    Swipe(*second, kRightLot);
    ASSERT_TRUE(run.Until([&] { return second->parkState == CarParkState::OutPark; }, 1.0f))
        << "stops at the edge";
    EXPECT_TRUE(second->crowed);
    EXPECT_FALSE(Mgr().CheckCanOut(1, *second)) << "the first car comes down toward it";
    EXPECT_TRUE(run.Until([&] { return world.FindComponent<Express>() != nullptr; }, 0.5f))
        << "a waiting bubble";
    int waited = 0;
    // The limit of 300 steps ends the loop for a car that never gets out, and the state check
    // after it then reports the failure.
    while (second->parkState == CarParkState::OutPark && waited < 300) {
        EXPECT_LT(glm::length(second->body->velocity), 1e-3f);
        run.Step();
        ++waited;
    }
    ASSERT_EQ(second->parkState, CarParkState::FullOutPark);
    EXPECT_GT(waited, 5) << "it waited for the road";
    qe::Vec3 a = first->transform().Position(), b = second->transform().Position();
    EXPECT_LT(a.z, b.z) << "the first car had passed";
    // Measured on the ground plane, so a difference in height does not count toward the gap.
    EXPECT_GT(std::hypot(a.x - b.x, a.z - b.z), LevelMgr::carAndCarDis);

    // Round the lot: down the right road, along the bottom, up the left road past the gate.
    bool alongBottom = false, upLeft = false, armUp = false, ribbons = false;
    // Times in the world's clock, with -1 for an event not seen yet.
    double fullyUp = -1, lastRenew = -1, dropped = -1;
    int lastWait = 0;
    ControlPole& gate = *Mgr().controlPole;
    ASSERT_TRUE(run.Until(
        [&] {
            if (first) {
                qe::Vec3 v = first->body->velocity;
                alongBottom |= first->roadSign == CarMoveRoadSign::Down && v.x < -20;
                upLeft |= first->roadSign == CarMoveRoadSign::Left && v.z > 20;
            }
            float h = gate.poleTra->transform().LocalPosition().y;
            armUp |= gate.Up;
            if (h >= ControlPole::kUpHeight && fullyUp < 0) fullyUp = world.time.time;
            // The wait running down can only lower waitTime, so a rise while the arm is up means
            // another car has renewed it.
            if (gate.Up && gate.waitTime > lastWait) lastRenew = world.time.time;
            lastWait = gate.waitTime;
            // The arm starts out down, so a drop counts only once it has been seen up, and only
            // the first such moment is kept.
            if (armUp && !gate.Up && dropped < 0) dropped = world.time.time;
            ribbons |= gate.colorRibborn && gate.colorRibborn->IsPlaying();
            return !first && !second && dropped > 0;
        },
        12.0f));
    EXPECT_TRUE(alongBottom && upLeft) << "turned at both corners";
    EXPECT_TRUE(ribbons) << "the ribbon effect played past the gate";
    // The two seconds run from the later of the two moments. With the arm fully up at 5.0 and the
    // last renewal at 6.5, the drop is expected at 8.5, give or take 0.25.
    EXPECT_NEAR(dropped - std::max(fullyUp, lastRenew), 2.0, 0.25) << "down 2 s after the last car";
    EXPECT_EQ(Mgr().nowCarNums, 2);
    EXPECT_EQ(Player().GetTaskVO().smallCar, 2);
    EXPECT_TRUE(
        run.Until([&] { return gate.poleTra->transform().LocalPosition().y < ControlPole::kDownHeight; }, 2))
        << "the arm comes to rest";
}

// Car 1 stands against the right edge and is swiped left, across the lot. Car 0 is swiped right,
// so both ways of meeting that edge are covered.
TEST_F(TrafficLevel2, ACarParkedAgainstTheEdgeLeavesByTheSideItIsSwipedTo) {
    qe::Ref<Car> car(ById(1));
    ASSERT_TRUE(car);
    Swipe(*car, -kRightLot);
    ASSERT_TRUE(run.Until([&] { return car->roadSign != CarMoveRoadSign::None; }, 3.0f));
    EXPECT_EQ(car->roadSign, CarMoveRoadSign::Left) << "its own edge box lets it go back into the lot";
    qe::Ref<Car> other(ById(0));
    Swipe(*other, kRightLot);
    ASSERT_TRUE(run.Until([&] { return other->roadSign != CarMoveRoadSign::None; }, 3.0f));
    EXPECT_EQ(other->roadSign, CarMoveRoadSign::Right) << "and stops one driving out through it";
}

TEST_F(TrafficLevel2, AFreezeStopsEveryDrivingCarAndTheResumeDrivesThemOn) {
    // One car in each state: driving on the road, moving inside the lot and standing still. The
    // freeze must save the first two and leave the third out, or the resume would start a car
    // nobody swiped.
    qe::Ref<Car> onRoad(ById(0)), inLot(ById(3)), standing(ById(2));
    Swipe(*onRoad, kRightLot);
    ASSERT_TRUE(run.Until([&] { return OnRoad(onRoad); }, 2.0f));
    Swipe(*inLot, -kUpLot);
    ASSERT_TRUE(inLot->isMove);
    Mgr().StopAndSaveAllMovingCars();
    EXPECT_EQ(Mgr().haveMovedCars.size(), 2u);
    qe::Vec3 a = onRoad->transform().Position(), b = inLot->transform().Position();
    run.Frames(20);
    EXPECT_LT(glm::length(onRoad->transform().Position() - a), 1e-3f);
    EXPECT_LT(glm::length(inLot->transform().Position() - b), 1e-3f);
    EXPECT_FALSE(standing->isMove);

    Mgr().SetAllSaveStopCarMove();
    EXPECT_TRUE(onRoad->isMove && inLot->isMove);
    EXPECT_FALSE(standing->isMove) << "only the frozen cars drive on";
    run.Frames(5);
    EXPECT_GT(glm::length(inLot->transform().Position() - b), 0.5f);
}

TEST_F(TrafficLevel2, TheRemoveItemSendsOneCarOfTheLotOutForwards) {
    // The body stays in the scene while it drives away, so the count of cars in the lot drops to 3
    // at once. The loop over Cars can therefore still find the one that was sent.
    Mgr().RemoveCar(true, 0);
    ASSERT_EQ(Mgr().GetAllInParkCar(), 3);
    int sent = 0;
    for (const qe::Ref<Car>& c : Cars()) {
        if (!c->invincible) continue;
        ++sent;
        EXPECT_TRUE(c->isMove && c->moveFront);
        for (const qe::Ref<Car>& left : Mgr().GetInParkCarList()) EXPECT_NE(left.Get(), c.Get());
    }
    EXPECT_EQ(sent, 1);
    // Three calls empty the lot of its remaining cars, and the one after them runs with nothing
    // left to pick.
    for (int i = 0; i < 3; ++i) Mgr().RemoveCar(true, 0);
    Mgr().RemoveCar(true, 0);
    EXPECT_EQ(Mgr().GetAllInParkCar(), 0) << "an empty lot does nothing";
}

TEST_F(TrafficLevel2, TheSavedBoardKeepsTheLotsCarsAndGivesBackTheCutStep) {
    qe::Ref<Car> gone(ById(0)), moving(ById(3));
    Swipe(*gone, kRightLot);
    ASSERT_TRUE(run.Until([&] { return OnRoad(gone); }, 2.0f));
    // Taken before the swipe, because the saved board must hold the place the move began from and
    // not the point where it was cut short.
    qe::Vec3 start = moving->transform().Position();
    Swipe(*moving, -kUpLot);
    run.Frames(6);
    ASSERT_TRUE(moving->isMove);
    ASSERT_GT(glm::length(moving->transform().Position() - start), 0.5f);

    // Starts at -1, so the 1 expected afterwards can only have been written by the call.
    int otherWalk = -1;
    std::vector<CarTempData> board = Mgr().GetAllInParkMoveData(otherWalk);
    EXPECT_EQ(otherWalk, 1) << "the step of the move cut short";
    EXPECT_FALSE(moving->isMove);
    ASSERT_EQ(board.size(), 3u) << "the car on the road counts as out";
    // Listed by id, 1, 2 and 3, since the comparison goes index by index. Car 0 is left out
    // because it is already on the road.
    std::vector<CarTempData> expected = {
        {MoveType::Horizontal, CarScale::Small, ById(1)->transform().Position()},
        {MoveType::Vertical, CarScale::Small, ById(2)->transform().Position()},
        {MoveType::Vertical, CarScale::Small, start},
    };
    for (size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(board[i].canMove, expected[i].canMove) << i;
        EXPECT_EQ(board[i].scale, expected[i].scale) << i;
        EXPECT_LT(glm::length(board[i].pos - expected[i].pos), 1e-3f) << i;
    }

    // Back from the city: the puzzle scene starts again and builds the saved board.
    Player().SetSaveTempCars(board);
    Player().SetSaveTemp(true);
    world.LoadScene(ResCache::kMainScene);
    run.Step();
    // The checks run left to right: the manager and its container must exist before Cars walks
    // through the container.
    ASSERT_TRUE(run.Until([&] { return App::GetLevelMgr() && Mgr().allCarPar && Cars().size() == 3; }, 3.0f));
    EXPECT_EQ(Mgr().nowCarNums, 3);
    EXPECT_FALSE(Player().GetSaveTemp()) << "the board is taken once";
    // The rebuilt cars are matched by axis, size and place, so the test does not depend on the ids
    // or the order they get.
    for (const CarTempData& saved : board) {
        bool found = false;
        for (const qe::Ref<Car>& c : Cars())
            found |= c->canMove == saved.canMove && c->carScale == saved.scale &&
                     glm::length(c->transform().Position() - saved.pos) < 1e-3f;
        EXPECT_TRUE(found) << saved.pos.x << ", " << saved.pos.z;
    }
}

}  // namespace
