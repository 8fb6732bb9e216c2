// The level's templates against the car contact rules: a car touches before it reaches the distance it
// settles at, a bounced car ends against what it hit, and sensors see only the road's boxes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelTypes.h"
#include "game/resources/RegisterGameTypes.h"
#include "game/traffic/Car.h"
#include "game/traffic/CarCheck.h"

namespace {

const std::string kPrefabs = "Assets/Quillon/GameRes/Prefabs/";
const char* kSizes[] = {"Big", "Mid", "Small"};

// Centre-to-centre stop distances along the driving car's axis.
const std::map<std::string, std::map<std::string, float>> kStop = {
    {"Big",
     {{"Big", 5.15f}, {"Mid", 4.5f}, {"Small", 4.0f}, {"other", 3.5f}, {"wall", 3.0f}, {"obstacle", 3.15f}}},
    {"Mid",
     {{"Big", 4.5f}, {"Mid", 4.0f}, {"Small", 3.4f}, {"other", 3.0f}, {"wall", 2.2f}, {"obstacle", 2.4f}}},
    {"Small",
     {{"Big", 4.0f}, {"Mid", 3.4f}, {"Small", 2.8f}, {"other", 2.4f}, {"wall", 1.8f}, {"obstacle", 1.8f}}},
};
// Car lengths in grid cells. Half the sum of two lengths is the centre distance of cars parked end
// to end, such as 3.5 for Mid and Small.
const std::map<std::string, float> kCells = {{"Big", 5}, {"Mid", 4}, {"Small", 3}};
// Applied to the measured obstacle box before it is compared with the stop distances.
constexpr float kObstacleScale = 1.1f;

// Loads the real templates into an empty world, so that the tests measure the shapes the game
// uses.
class LevelArt : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        // Templates hold game components such as Car, so their types are registered before the
        // first load.
        RegisterGameTypes(loader.Types());
        LevelTypes::ApplyLayers(world.layers);
    }
    // The quiet setting is global to the log and would carry over into later tests.
    void TearDown() override { qe::Log::SetQuiet(false); }

    // A template that fails to load marks the test failed and yields an empty object, so callers
    // can go on without a null check.
    qe::Object* Spawn(const std::string& rel, qe::Vec3 pos = {0, 0, 0}) {
        std::string error;
        // The cast also gives null for an asset that is not a template.
        auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(loader.LoadNow(kPrefabs + rel, &error));
        EXPECT_TRUE(tpl) << error;
        if (!tpl) return world.CreateObject("missing");
        qe::Object* o = world.Instantiate(*tpl->root);
        o->transform().SetLocalPosition(pos);
        return o;
    }
    /// World extent, along each world axis, of the collider on `o` or its first child.
    qe::Vec3 BoxSize(qe::Object* o) {
        auto* c = o->GetComponentInChildren<qe::Collider>();
        EXPECT_NE(c, nullptr) << o->Name();
        if (!c) return {0, 0, 0};
        return 2.0f * c->Box().HalfBounds();
    }
    // Length of the drawn body along x, measured on skin 1 and joined over its renderers. Wheels
    // and hubs are left out.
    float ModelLength(const std::string& size) {
        qe::Object* m = Spawn("CarSkin/Pack" + size + "Car1.json");
        // The limits start inverted, so the first counted renderer sets both.
        float lo = 1e9f, hi = -1e9f;
        for (auto* r : m->GetComponentsInChildren<qe::MeshRenderer>()) {
            auto [a, b] = r->WorldBounds();
            if (r->GetObject().Name().starts_with("Wheel") || r->GetObject().Name().starts_with("Hub"))
                continue;
            lo = std::min(lo, a.x), hi = std::max(hi, b.x);
        }
        return hi - lo;
    }

    qe::World world;
    // Built from the world, so it has to be declared after it: members are initialised in
    // declaration order.
    qe::AssetLoader loader{world};
};

TEST_F(LevelArt, CarsTouchBeforeTheirStopDistanceAndSettleAgainstWhatTheyHit) {
    // For each size: the trigger box's length along the driving axis, its width across it, and the
    // length of the drawn body.
    std::map<std::string, float> trig, width, model;
    for (const char* s : kSizes) {
        qe::Vec3 box = BoxSize(Spawn(std::string("Car/Right") + s + "CarPack.json"));
        trig[s] = box.x;
        width[s] = box.z;
        model[s] = ModelLength(s);
        qe::Vec3 down = BoxSize(Spawn(std::string("Car/Down") + s + "CarPack.json"));
        EXPECT_NEAR(down.z, box.x, 1e-4f) << s << ": a car along z has its length along z";
    }
    float wall = BoxSize(Spawn("Level/HorWall.json")).z;
    EXPECT_NEAR(BoxSize(Spawn("Level/VerWall.json")).x, wall, 1e-4f) << "a Ver wall is a Hor wall turned";
    // The widest of the three obstacle templates is the worst case, so the checks hold for the
    // narrower ones too.
    float obstacle = 0;
    for (int i = 1; i <= 3; ++i)
        obstacle = std::max(obstacle, BoxSize(Spawn(qe::Format("Level/PackObstacle{0}.json", i))).x);
    obstacle *= kObstacleScale;

    for (const char* s : kSizes) {
        const auto& stop = kStop.at(s);
        for (const char* o : kSizes) {
            // Stop distances run from centre to centre, so two boxes meet at half the sum of their
            // lengths.
            float touch = (trig[s] + trig[o]) / 2;
            EXPECT_LT(touch, stop.at(o)) << s << " into " << o << ": touches before its stop distance";
            // This limit is separate from the stop distance and can be the tighter one: two Big
            // cars stop at 5.15 but stand 5 apart when parked end to end. Boxes reaching 5 would
            // touch without anyone driving.
            EXPECT_LT(touch, (kCells.at(s) + kCells.at(o)) / 2)
                << s << " and " << o << " apart in the grid do not touch";
            // The drawn bodies may just meet when settled but not overlap; the small allowance is
            // for rounding.
            EXPECT_LE((model[s] + model[o]) / 2, stop.at(o) + 1e-3f)
                << s << " into " << o << ": settles clear of it";
            // Hitting a car side-on uses half of the driver's length and half of the other's
            // width, against one stop distance whatever the other's size.
            EXPECT_LT(trig[s] / 2 + width[o] / 2, stop.at("other")) << s << " into the side of " << o;
        }
        EXPECT_LT(trig[s] / 2 + wall / 2, stop.at("wall")) << s << " into a wall";
        // A wall in the next cell has its centre half a cell past the car's end: for Small that is
        // 1.5 + 0.5 = 2.0. A longer box would touch the wall while parked.
        EXPECT_LT(trig[s] / 2 + wall / 2, kCells.at(s) / 2 + 0.5f) << s << " beside a wall does not touch it";
        EXPECT_LT(trig[s] / 2 + obstacle / 2, stop.at("obstacle")) << s << " into an obstacle";
        EXPECT_LT(trig[s] / 2 + obstacle / 2, kCells.at(s) / 2 + 0.5f) << s << " beside an obstacle";
        // Here the gap is limited both ways: too large and the car would visibly stop short, too
        // small and it would sink into the wall.
        EXPECT_NEAR(model[s] / 2 + wall / 2, stop.at("wall"), 0.25f)
            << s << ": a bounced car ends against the wall";
    }
}

TEST_F(LevelArt, CarTemplatesCarryTheirAxisLengthAndNamedParts) {
    for (const char* s : kSizes)
        for (bool down : {false, true}) {
            std::string name = std::string(down ? "Down" : "Right") + s + "CarPack";
            // The Car component sits on the template's first child, not on its root.
            qe::Object* body = Spawn("Car/" + name + ".json")->Child(0);
            auto* car = body->GetComponent<Car>();
            ASSERT_NE(car, nullptr) << name;
            EXPECT_EQ(car->canMove, down ? MoveType::Vertical : MoveType::Horizontal) << name;
            EXPECT_EQ(car->carScale, std::string(s) == "Big"   ? CarScale::Big
                                     : std::string(s) == "Mid" ? CarScale::Mid
                                                               : CarScale::Small)
                << name;
            EXPECT_TRUE(body->GetComponent<qe::Collider>()->isTrigger) << name;
            // These references are set in the template, so a renamed or removed part shows up here
            // as null.
            EXPECT_TRUE(car->body && car->firstPoint && car->afterPoint && car->particlePar) << name;
            EXPECT_NE(body->Find("RealCar"), nullptr) << name;
            // Forwards is along the local -x axis: the front point lies there.
            EXPECT_LT(car->firstPoint->transform().LocalPosition().x,
                      car->afterPoint->transform().LocalPosition().x);
            int sensors = 0;
            for (auto* check : body->GetComponentsInChildren<CarCheck>()) {
                ++sensors;
                EXPECT_EQ(check->GetObject().Tag(), "Player");
                EXPECT_EQ(check->baseCar.Get(), car);
                // Compares two yes-or-no answers, so a sensor at the front must be the head and
                // one at the back must not be.
                EXPECT_EQ(check->GetObject().Name().starts_with("Front"), check->part == CarParts::Head);
            }
            EXPECT_EQ(sensors, 2) << name;
        }
}

// Records, in order, the names of the objects whose colliders enter its owner's triggers. One sits
// on the car and one on the road box, so the contact is seen from both sides.
struct Probe : qe::Component {
    std::vector<std::string> touched;
    void OnTriggerEnter(qe::Collider& other) override { touched.push_back(other.GetObject().Name()); }
};

TEST_F(LevelArt, SensorsMeetTheRoadsBoxesButNotWalls) {
    // A small car's sensors stick out of its trigger box: a wall at its front end, a road box at its back.
    qe::Object* body = Spawn("Car/RightSmallCarPack.json")->Child(0);
    auto* carProbe = body->AddComponent<Probe>();
    // World positions, read with the car at the origin and facing -x, so the front sensor has the
    // negative x.
    float front = body->Find("FrontCheck")->transform().Position().x;
    float back = body->Find("AfterCheck")->transform().Position().x;
    float halfTrigger = BoxSize(body).x / 2;
    Spawn("Level/HorWall.json", {front - 0.5f, 0, 0});
    qe::Object* turn = world.CreateObject("topInCheck");
    // The layer decides which colliders may meet. The wall keeps the one from its template, while
    // this box is made by hand and must be given its own.
    turn->SetLayer(LevelTypes::kTurnBoxLayer);
    turn->transform().SetLocalPosition({back + 0.5f, 0.5f, 0});
    turn->AddComponent<qe::Collider>()->isTrigger = true;
    auto* turnProbe = turn->AddComponent<Probe>();
    // If the sensor lay inside the car's box, a wall contact could come from the car itself and
    // the result would say nothing about sensors.
    ASSERT_LT(front, -halfTrigger) << "the sensor lies outside the car's own box";

    qe::Physics::Of(world);
    world.Step(0.05f);
    // The probe is on the body, yet the box met the sensor: a child's trigger contact also reaches
    // the components of the body above it.
    EXPECT_EQ(carProbe->touched, (std::vector<std::string>{"topInCheck"}))
        << "no wall reaches the car through a sensor";
    // The sensor's name alone shows that the car's main box did not reach the road box.
    EXPECT_EQ(turnProbe->touched, (std::vector<std::string>{"AfterCheck"}));
}

// Seen from above, every skin in every size shows which end leads and which roof mark its paint slot has.
TEST_F(LevelArt, EveryCarModelShowsItsFrontAndEachSlotsMarkUncoveredOnTop) {
    for (int skin = 1; skin <= 10; ++skin) {
        for (const char* size : kSizes) {
            std::string what = std::string(size) + " car of skin " + std::to_string(skin);
            qe::Object* m =
                Spawn(std::string("CarSkin/Pack") + size + "Car" + std::to_string(skin) + ".json");
            // Inactive objects are left out by default, so the hidden marks are not among the
            // parts that could cover a mark.
            std::vector<qe::MeshRenderer*> shown = m->GetComponentsInChildren<qe::MeshRenderer>();
            // A missing part fails the test and gives empty bounds, so the remaining checks still
            // run.
            auto bounds = [&](const char* name) {
                qe::Object* o = m->FindDeep(name);
                EXPECT_NE(o, nullptr) << what << " has no " << name;
                return o ? o->GetComponent<qe::MeshRenderer>()->WorldBounds()
                         : std::pair<qe::Vec3, qe::Vec3>{};
            };
            auto centre = [](const std::pair<qe::Vec3, qe::Vec3>& b) { return (b.first + b.second) * 0.5f; };
            // Area seen from above, x extent times z extent; height plays no part.
            auto area = [](const std::pair<qe::Vec3, qe::Vec3>& b) {
                return (b.second.x - b.first.x) * (b.second.z - b.first.z);
            };
            // Forward is -x: the windscreen leads the roof and is wider than the rear window.
            auto screen = bounds("Windscreen"), rear = bounds("RearWindow");
            EXPECT_LT(centre(screen).x, centre(bounds("Roof")).x) << what;
            EXPECT_LT(centre(screen).x, centre(rear).x) << what;
            EXPECT_GT(area(screen), 1.5f * area(rear)) << what;
            EXPECT_LT(centre(bounds("HeadTop0")).x, 0) << what;
            // The tail part is optional, and its place is checked only on models that have one.
            if (m->FindDeep("TailTop0")) {
                EXPECT_GT(centre(bounds("TailTop0")).x, 0) << what;
            }

            qe::Object* marks = m->Find("Marks");
            ASSERT_NE(marks, nullptr) << what;
            ASSERT_EQ(marks->ChildCount(), 7u) << what;
            for (size_t slot = 0; slot < 7; ++slot) {
                qe::Object* mark = marks->Child(slot);
                // Ties child order to slot number, so a mark can be picked by index.
                EXPECT_EQ(mark->Name(), "Mark" + std::to_string(slot));
                EXPECT_FALSE(mark->ActiveSelf()) << "the level shows the one its paint needs";
                // The marks are inactive, so the search has to ask for inactive objects or it
                // would find nothing to check.
                for (auto* r : mark->GetComponentsInChildren<qe::MeshRenderer>(true)) {
                    auto [lo, hi] = r->WorldBounds();
                    // Nothing shown stands over the mark, and the mark does not hang past the car.
                    for (qe::MeshRenderer* other : shown) {
                        auto [olo, ohi] = other->WorldBounds();
                        // Overlap in the plan view. The comparisons are strict, so parts that
                        // merely share an edge do not count: one ending at x 0.5 is not over a
                        // mark starting at 0.5.
                        bool over = olo.x < hi.x && lo.x < ohi.x && olo.z < hi.z && lo.z < ohi.z;
                        if (over) {
                            // An overlapping part must have its top no higher than the mark's
                            // underside, give or take a rounding allowance.
                            EXPECT_LE(ohi.y, lo.y + 1e-3f)
                                << what << ": " << other->GetObject().Name() << " covers mark " << slot;
                        }
                    }
                    // Along x the limit is half the car's cells, 1.5 for Small and 2.5 for Big;
                    // across it is 0.75 for every size, inside the half-width of one cell.
                    EXPECT_GT(lo.x, -kCells.at(size) / 2) << what;
                    EXPECT_LT(hi.x, kCells.at(size) / 2) << what;
                    EXPECT_LT(std::max(std::abs(lo.z), std::abs(hi.z)), 0.75f) << what;
                }
            }
        }
    }
}

}  // namespace
