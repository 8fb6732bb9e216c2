/*
 * Builds levels from small made-up data and checks what stands in the scene: the object tree, the
 * road's trigger boxes, the camera, paints and restored boards. The scene tests put level text
 * into files, call Boot and then Rebuild, which hands back the level's root; children are then
 * found by name or position. The GetNewLevelData tests at the end build no level and call LevelMgr
 * directly to see how a saved board is merged into the file's data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/CarPaints.h"
#include "game/level/LevelScene.h"
#include "game/level/LevelTypes.h"
#include "game/traffic/Car.h"
#include "game/traffic/ControlPole.h"
#include "game/traffic/PersonPatrol.h"
#include "game/traffic/TurnCar.h"

namespace {

using qe::Vec3;

// Lists living children in child order. Dead ones are left out, so a replaced model that is still
// attached does not count.
std::vector<std::string> ChildNames(const qe::Object* o) {
    std::vector<std::string> names;
    for (const auto& c : o->Children())
        if (c->IsAlive()) names.push_back(c->Name());
    return names;
}

// Compares each axis within a thousandth, since the positions come out of float arithmetic.
void ExpectNear(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

class LevelMgrBuild : public LevelScene {};

TEST_F(LevelMgrBuild, BuildsTheLevelTreeWithCarsInListOrder) {
    files[4] = SmallLevel(4).ToJson();
    Boot();
    qe::Object* root = Rebuild(4);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Level4");
    EXPECT_EQ(root->Parent(), App::place);
    std::vector<std::string> names = ChildNames(root);
    std::sort(names.begin(), names.end());
    std::vector<std::string> want{
        "CenterObj", "RightTopObj",        "TerrainPar",        "WallPar", "CarParkSpacePar",
        "CarPar",    "ObstaclePar",        "PersonPar",         "TurnPar", "PackCityParkGround(Clone)",
        "RoadPar",   "ControlPole(Clone)", "ControlPole(Clone)"};
    // Sorted vectors rather than sets, so that the two gates of the same name are both counted.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want) << "resident resources arrive inside the build, so only the set is fixed";
    // A cell's centre lies half a unit past its number. With columns 10..19 and rows 11..20 the
    // top-right cell 19,20 gives 19.5 and 20.5, and the centre cell 14,15 gives 14.5 and 15.5.
    ExpectNear(root->Find("CenterObj")->transform().Position(), {14.5f, 0, 15.5f},
               "centre of the centre cell");
    ExpectNear(root->Find("RightTopObj")->transform().Position(), {19.5f, 0, 20.5f},
               "centre of the top-right cell");

    qe::Object* carPar = root->Find("CarPar");
    // The number in a name restarts for each kind of car, while Car::id runs on across the lists:
    // DownBigCarPack0 has id 2.
    EXPECT_EQ(ChildNames(carPar),
              (std::vector<std::string>{"RightBigCarPack0", "RightBigCarPack1", "DownBigCarPack0"}));
    ASSERT_EQ(Mgr().canRemoveList.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Under CarPar each pack holds the body as its first child. The body carries the Car
        // component, and the visible model hangs below its RealCar child.
        qe::Object* body = carPar->Child(size_t(i))->Child(0);
        Car* car = body->GetComponent<Car>();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->id, i);
        EXPECT_EQ(Mgr().canRemoveList[size_t(i)].Get(), car);
        EXPECT_EQ(body->Tag(), "Car");
        EXPECT_EQ(body->Layer(), world.layers.NameToLayer("Car"));
        EXPECT_EQ(car->carScale, CarScale::Big);
        EXPECT_EQ(car->canMove, i < 2 ? MoveType::Horizontal : MoveType::Vertical);
        qe::Object* model = body->Find("RealCar")->Child(0);
        EXPECT_EQ(model->Name(), "PackBigCar1(Clone)");
        // rfind with position 0 tests for a prefix: it gives 0 if the name starts with Car1_ and
        // npos otherwise.
        EXPECT_EQ(model->Child(0)->GetComponent<qe::MeshRenderer>()->material->name.rfind("Car1_", 0), 0u)
            << "painted with one of the skin's seven paints";
    }
    ExpectNear(carPar->Child(2)->transform().LocalPosition(), {17, 0, 15.5f},
               "a car stands where its list puts it");

    // Walls of both directions share one parent, so the count is the sum of the two lists.
    EXPECT_EQ(root->Find("WallPar")->ChildCount(),
              SmallLevel(4).horWallList.size() + SmallLevel(4).verWallList.size());
    EXPECT_EQ(root->Find("ObstaclePar")->ChildCount(), 2u);
    EXPECT_EQ(root->Find("CarParkSpacePar")->ChildCount(), 2u);
    ExpectNear(root->Find("CarParkSpacePar")->Child(0)->transform().LocalEuler(), {0, 180, 0},
               "a down bay is turned");

    qe::Object* personPar = root->Find("PersonPar");
    EXPECT_EQ(ChildNames(personPar), (std::vector<std::string>{"PersonPack0", "PersonPack1"}))
        << "the empty route takes no number";
    auto* patrol = personPar->Child(1)->GetComponent<PersonPatrol>();
    ASSERT_NE(patrol, nullptr);
    // The pack number counts pedestrians built, not entries of humanList. One empty route is
    // skipped, so PersonPack1 walks entry 2.
    EXPECT_EQ(patrol->patrolRoutine, SmallLevel(4).humanList[2]);
    EXPECT_EQ(personPar->Child(1)->Tag(), "Person");

    ASSERT_TRUE(Mgr().controlPole);
    // The two names are Chinese for machine and pole; they must match the objects' names exactly.
    EXPECT_EQ(Mgr().controlPole->basePoint->Name(), "机器");
    EXPECT_EQ(Mgr().controlPole->poleTra->Name(), "杆子");
    EXPECT_EQ(Mgr().nowCarNums, 3);
    // Shows the last log line on failure; the empty check keeps back() off an empty list.
    EXPECT_EQ(log.Errors(), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
}

TEST_F(LevelMgrBuild, PlacesTheRoadsTriggerBoxesOnTheLoop) {
    files[4] = SmallLevel(4).ToJson();
    Boot();
    qe::Object* turnPar = Rebuild(4)->Find("TurnPar");
    // An expected box. In boxes go at the lot's edge: the top one at z 20 + 1 = 21, 19 - 10 = 9
    // wide. Out boxes go on the middle of the road: the top one at z 23 + 0.5 = 23.5, 22 - 7 = 15
    // wide. Corner boxes stand where two road middles cross, such as 22.5 and 23.5.
    struct Box {
        const char* name;
        Vec3 pos, scale;
        TurnAngle angle;
        TurnType type;
    };
    // Lot columns 10..19, rows 11..20; roads at column 7 and 22, rows 23 and 8.
    const Box boxes[] = {
        {"topInCheck", {14.5f, 1, 21}, {9, 1, 0.3f}, TurnAngle::Angle30, TurnType::In},
        {"topOutCheck", {14.5f, 1, 23.5f}, {15, 1, 0.3f}, TurnAngle::Angle60, TurnType::Out},
        {"downInCheck", {14.5f, 1, 11}, {9, 1, 0.3f}, TurnAngle::Angle30, TurnType::In},
        {"downOutCheck", {14.5f, 1, 8.5f}, {15, 1, 0.3f}, TurnAngle::Angle60, TurnType::Out},
        {"rightInCheck", {20, 1, 15.5f}, {0.3f, 1, 9}, TurnAngle::Angle30, TurnType::In},
        {"rightOutCheck", {22.5f, 1, 15.5f}, {0.3f, 1, 15}, TurnAngle::Angle60, TurnType::Out},
        {"leftInCheck", {10, 1, 15.5f}, {0.3f, 1, 9}, TurnAngle::Angle30, TurnType::In},
        {"leftOutCheck", {7.5f, 1, 15.5f}, {0.3f, 1, 15}, TurnAngle::Angle60, TurnType::Out},
        {"topRightCheck", {22.5f, 1, 23.5f}, {1, 2, 1}, TurnAngle::Angle90, TurnType::UpRight},
        {"downRightCheck", {22.5f, 1, 8.5f}, {1, 2, 1}, TurnAngle::Angle90, TurnType::RightDown},
        {"downleftCheck", {7.5f, 1, 8.5f}, {1, 2, 1}, TurnAngle::Angle90, TurnType::DownLeft},
    };
    // The eleven boxes of the table and the two pole checks tested after the loop.
    ASSERT_EQ(turnPar->ChildCount(), 13u);
    for (const Box& b : boxes) {
        qe::Object* o = turnPar->Find(b.name);
        ASSERT_NE(o, nullptr) << b.name;
        ExpectNear(o->transform().LocalPosition(), b.pos, b.name);
        ExpectNear(o->transform().LocalScale(), b.scale, b.name);
        auto* t = o->GetComponent<TurnCar>();
        ASSERT_NE(t, nullptr) << b.name;
        EXPECT_EQ(t->angle, b.angle) << b.name;
        EXPECT_EQ(t->type, b.type) << b.name;
        EXPECT_TRUE(o->GetComponent<qe::Collider>()->isTrigger) << b.name;
        EXPECT_EQ(o->GetComponent<qe::MeshRenderer>(), nullptr) << b.name << " is invisible";
    }
    ExpectNear(turnPar->Find("upPoleCheck")->transform().LocalPosition(), {7.4f, 1, 20}, "upPoleCheck");
    ExpectNear(turnPar->Find("nowOutPoleCheck")->transform().LocalPosition(), {7.4f, 1, 32},
               "nowOutPoleCheck");
    // The middles of the lanes, in the order top z, bottom z, right x, left x. This is not the
    // order of the side numbers, where right comes second.
    EXPECT_EQ(Mgr().goodPos, (std::array<float, 4>{23.5f, 8.5f, 22.5f, 7.5f}));
}

TEST_F(LevelMgrBuild, BendsAndGatesSetThePlayAreaBounds) {
    LevelDataSO d = SmallLevel(4);
    // The larger x comes first on purpose: the build must order the bends itself, giving 10 and
    // then 30 + 0.65.
    d.LeftDownRoadList = {{30, 0, 5}, {10, 0, 5}};
    files[4] = d.ToJson();
    Boot();
    qe::Object* root = Rebuild(4);
    qe::Object* roads = root->Find("RoadPar");
    ASSERT_GE(roads->ChildCount(), 2u);
    ExpectNear(roads->Child(0)->transform().LocalPosition(), {10, 0, 5}, "first bend at the smaller x");
    ExpectNear(roads->Child(1)->transform().LocalPosition(), {30.65f, 0, 5}, "second bend shifted");
    // In outValue x and y are the low and high bounds across, z and w those along z. The low ones
    // agree with the first bend at 10, 5: 10 - 10 = 0 and 5 - 20 = -15.
    EXPECT_FLOAT_EQ(Mgr().outValue.x, 0);
    EXPECT_FLOAT_EQ(Mgr().outValue.z, -15);
    EXPECT_FLOAT_EQ(Mgr().outValue.y, d.RightDownRoad.x + 10);
    // The mirrored gate stands 3 above its base; cars leave 20 beyond it.
    EXPECT_FLOAT_EQ(Mgr().outValue.w, d.RightPolePos.z + 3 + 20);
    // Both gates have the same name, so the children are walked instead of using Find. Their order
    // matters: the first is the working one.
    std::vector<qe::Object*> gates;
    for (const auto& c : root->Children())
        if (c->Name() == "ControlPole(Clone)") gates.push_back(c.get());
    ASSERT_EQ(gates.size(), 2u);
    ExpectNear(gates[0]->transform().LocalPosition(), {d.LeftPolePos.x - 1.5f, 0, d.LeftPolePos.z + 3},
               "working gate");
    ExpectNear(gates[1]->transform().LocalEuler(), {0, 180, 0}, "the second gate is turned");
    // The manager must hold the gate at LeftPolePos, not the turned one.
    EXPECT_EQ(Mgr().controlPole.Get(), gates[0]->GetComponent<ControlPole>());
}

TEST_F(LevelMgrBuild, LevelWithoutPedestriansBuildsNone) {
    LevelDataSO d = SmallLevel(4);
    d.humanList.clear();
    // A file may leave the member out.
    nlohmann::json text = nlohmann::json::parse(d.ToJson());
    // ToJson writes the member even for an empty list. Asserting that one was erased makes sure
    // the file really lacks it.
    ASSERT_EQ(text.erase("humanList"), 1u);
    files[4] = text.dump();
    Boot();
    // PersonPar itself is still created, so code that looks it up finds an empty parent.
    EXPECT_EQ(Rebuild(4)->Find("PersonPar")->ChildCount(), 0u);
}

TEST_F(LevelMgrBuild, SnowFallsOnIceLevelsOnly) {
    for (int n : {1, 2, 3}) files[n] = SmallLevel(n).ToJson();
    Boot();
    struct Case {
        int level;
        const char* terrain;
        bool snow;
    };
    // The terrain follows from the level number. Level 4 in the first test is City again and level
    // 5 below is a beach, which fits a cycle of three.
    for (Case c : {Case{1, "City", false}, Case{2, "Beach", false}, Case{3, "Ice", true}}) {
        qe::Object* root = Rebuild(c.level);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->Find(std::string("Pack") + c.terrain + "ParkGround(Clone)"), nullptr) << c.terrain;
        qe::Object* snow = root->Find("CenterObj/xiaxue(Clone)");
        EXPECT_EQ(snow != nullptr, c.snow) << c.terrain;
        // The remaining checks read the snow object, which is null for the first two levels.
        if (!snow) continue;
        ExpectNear(snow->transform().LocalPosition(), {0, 6.41f, 0}, "snow above the lot's centre");
        EXPECT_TRUE(snow->GetComponent<qe::ParticleSystem>()->IsPlaying());
    }
}

TEST_F(LevelMgrBuild, CameraStopsTenShortOnNineBySixteenAndAtTheTableOnNineByTwenty) {
    files[4] = SmallLevel(4).ToJson();
    Boot();
    const Vec3 stored{20, 60, -10};
    // 1280 / 720 is 16:9 and 1600 / 720 is 20:9. The taller screen takes the stored position as it
    // is, the shorter one stops 10 units before it.
    for (auto [height, shortBy] : {std::pair{1280, 10.0f}, std::pair{1600, 0.0f}}) {
        // Set before Rebuild, since the shape of the screen decides where the camera ends.
        world.screenWidth = 720;
        world.screenHeight = height;
        qe::Object* root = Rebuild(4, stored);
        qe::Camera* cam = qe::Camera::Main(world);
        ASSERT_NE(cam, nullptr);
        // The rotation is already right when the build returns; the position is checked after the
        // camera has had time to travel.
        EXPECT_LT(qe::AngleBetween(cam->transform().Rotation(), LevelMgr::kFixedRotation()), 0.01f);
        run.Seconds(1.2f);
        Vec3 c = root->Find("CenterObj")->transform().Position();
        // Steps back from the stored point towards the lot's centre by shortBy, so the lot stays
        // on the same line of sight.
        Vec3 want = stored - glm::normalize(stored - c) * shortBy;
        ExpectNear(cam->transform().Position(), want, "720x" + std::to_string(height));
        EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
    }
}

TEST_F(LevelMgrBuild, ReskinsCarsAndPedestriansOfTheRunningLevel) {
    files[4] = SmallLevel(4).ToJson();
    Boot();
    qe::Object* root = Rebuild(4);
    // Skin indices count from 0 and model names from 1: index 2 shows PackBigCar3 and index 4
    // shows PackPerson5.
    Player().SetCarIndex(2);
    Player().SetPersonIndex(4);
    Mgr().SetAllCar();
    Mgr().SetAllPerson();
    // Gives the swap a few frames to finish. The lists below must then hold exactly one model, so
    // a leftover old one fails too.
    run.Frames(3);
    qe::Object* carPar = root->Find("CarPar");
    for (size_t i = 0; i < carPar->ChildCount(); ++i) {
        qe::Object* realCar = carPar->Child(i)->Child(0)->Find("RealCar");
        EXPECT_EQ(ChildNames(realCar), (std::vector<std::string>{"PackBigCar3(Clone)"}));
        EXPECT_EQ(
            realCar->Child(0)->Child(0)->GetComponent<qe::MeshRenderer>()->material->name.rfind("Car3_", 0),
            0u);
    }
    for (const auto& person : root->Find("PersonPar")->Children())
        EXPECT_EQ(ChildNames(person.get()), (std::vector<std::string>{"PackPerson5(Clone)"}));
}

// Each car's paint slot, its material's name and the one roof mark shown, by id.
struct Paint {
    int slot;
    std::string material;
    qe::Color color;
    std::string mark;
    // Compares all four fields, so two equal lists agree in colour and mark as well as in slot.
    bool operator==(const Paint&) const = default;
};

// Reads the paints back from the scene in CarPar's child order, which the first test ties to the
// car ids.
std::vector<Paint> Paints(qe::Object* root) {
    std::vector<Paint> out;
    qe::Object* carPar = root->Find("CarPar");
    for (size_t i = 0; i < carPar->ChildCount(); ++i) {
        qe::Object* body = carPar->Child(i)->Child(0);
        qe::Object* model = body->Find("RealCar")->Child(0);
        auto* r = model->Child(0)->GetComponent<qe::MeshRenderer>();
        // Joins the names of the active marks with commas. Two marks shown at once would give a
        // text like Mark1,Mark2, which matches no single name.
        std::string shown;
        for (const auto& m : model->Find("Marks")->Children())
            if (m->ActiveSelf()) shown += (shown.empty() ? "" : ",") + m->Name();
        out.push_back({body->GetComponent<Car>()->paint, r->material->name, r->material->color, shown});
    }
    return out;
}

TEST_F(LevelMgrBuild, CarsKeepTheirPaintAndMarkOverARestartAndThePaletteSwapsOnlyTheColours) {
    files[4] = SmallLevel(4).ToJson();
    Boot();
    std::vector<Paint> first = Paints(Rebuild(4));
    // Worked out from the level data alone, so the expected slots do not come from the scene under
    // test.
    std::vector<int> slots = CarPaints::Assign(SmallLevel(4));
    ASSERT_EQ(first.size(), slots.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].slot, slots[i]);
        EXPECT_EQ(first[i].material, "Car1_" + std::to_string(slots[i]));
        EXPECT_EQ(first[i].mark, "Mark" + std::to_string(slots[i])) << "one mark, the paint's own";
    }
    EXPECT_EQ(Paints(Rebuild(4)), first) << "a restart paints every car as before";

    // The switch repaints the running level, and later builds keep the palette.
    Player().SetPalette(DataMgr::kPaletteColorBlind);
    Mgr().RepaintCars();
    // The first pass reads the level repainted in place, the second a fresh build that must pick
    // up the same palette.
    for (bool rebuilt : {false, true}) {
        std::vector<Paint> safe = Paints(rebuilt ? Rebuild(4) : Mgr().nowLevelObj.Get());
        ASSERT_EQ(safe.size(), first.size());
        for (size_t i = 0; i < safe.size(); ++i) {
            EXPECT_EQ(safe[i].slot, first[i].slot);
            EXPECT_EQ(safe[i].mark, first[i].mark);
            EXPECT_EQ(safe[i].material, "CarSafe_" + std::to_string(slots[i]));
            EXPECT_NE(safe[i].color, first[i].color);
        }
        // HasFailure looks at the whole test so far, so a failure in the first pass is reported
        // again in the second.
        EXPECT_FALSE(HasFailure()) << (rebuilt ? "built in the chosen palette" : "repainted in place");
    }
    Player().SetPalette(DataMgr::kPaletteNormal);
    Mgr().RepaintCars();
    // Switching back must restore the first state exactly, colours included.
    EXPECT_EQ(Paints(Mgr().nowLevelObj.Get()), first);
}

TEST_F(LevelMgrBuild, SavedBoardRebuildsOnlyTheSavedCars) {
    files[4] = SmallLevel(4).ToJson();
    Boot();
    // Listed small first: the rebuilt level numbers the big one first, and each keeps its paint.
    Player().SetSaveTempCars({{MoveType::Vertical, CarScale::Small, {12, 0, 17.5f}, 2},
                              {MoveType::Horizontal, CarScale::Big, {13.5f, 0, 13}, 5}});
    Player().SetSaveTemp(true);
    Player().tempTime = 33;
    Player().tempWalk = 4;
    qe::Object* root = Rebuild(4);
    // The numbers come from the order of the car lists, not from the saved order: the big car,
    // saved second, becomes car 0 and brings its paint 5 along.
    EXPECT_EQ(ChildNames(root->Find("CarPar")),
              (std::vector<std::string>{"RightBigCarPack0", "DownSmallCarPack0"}));
    std::vector<Paint> paints = Paints(root);
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].material, "Car1_5");
    EXPECT_EQ(paints[1].material, "Car1_2");
    EXPECT_EQ(paints[1].mark, "Mark2");
    // Counts the two restored cars, not the three in the file.
    EXPECT_EQ(Mgr().nowCarNums, 2);
    EXPECT_TRUE(Player().GetSaveTemp()) << "the HUD consumes the waiting board";
}

TEST_F(LevelMgrBuild, LoadsArrivingAfterTheSceneEndedTouchNothing) {
    files[5] = SmallLevel(5).ToJson();
    Boot();
    Player().SetLevel(5);  // a beach level: its terrain set is still on its way when the build returns
    App::Instance()->m_CameraParams.Set(5, {20, 60, -10});
    // Called directly and with no frame run afterwards, so the terrain is still pending. The
    // missing RoadPar proves that the test really hits this moment.
    Mgr().LoadLevel();
    ASSERT_EQ(Mgr().nowLevelObj->Find("RoadPar"), nullptr);
    // Destroying the app object ends the manager; the frames after it let the pending loads arrive
    // with nobody left to receive them.
    world.Destroy(App::obj);
    run.Frames(5);
    EXPECT_EQ(App::GetLevelMgr(), nullptr);
    EXPECT_EQ(world.Find("Level5"), nullptr);
}

// The saved board replaces the file's cars and budgets; an empty one leaves the file's and pays out.
class GetNewLevelData : public ::testing::Test {
protected:
    // The quiet switch is shared by the whole program, so TearDown has to put it back for later
    // tests.
    void SetUp() override { qe::Log::SetQuiet(true); }
    void TearDown() override { qe::Log::SetQuiet(false); }
    PrefsFolder prefs;
    RecordingHost host;
    qe::World world;
    // Members are initialised in the order declared: Create must run before mgr reads
    // DontDestroy::Instance. Destruction runs backwards, so mgr goes before the world.
    DataMgr& data = *DontDestroy::Create(world)->GetDataMgr();
    LevelMgr mgr{*DontDestroy::Instance};
};

TEST_F(GetNewLevelData, EmptyBoardKeepsTheFileAndPaysTwoHundred) {
    LevelDataSO file = SmallLevel(7);
    data.SetSaveTemp(true);
    int coins = data.GetCoin();
    // Starts at 0, so the -1 must have been written by the call: it marks a waiting board with no
    // cars in it.
    int k = 0;
    LevelDataSO got = mgr.GetNewLevelData(file, k);
    EXPECT_EQ(k, -1);
    EXPECT_EQ(got.carBigRightList, file.carBigRightList);
    EXPECT_EQ(got.carBigDownList, file.carBigDownList);
    EXPECT_EQ(got.time, file.time);
    EXPECT_EQ(got.walk, file.walk);
    EXPECT_EQ(data.GetCoin(), coins + 200);
    // The flag is cleared along with the payout, so no board is waiting any more.
    EXPECT_FALSE(data.GetSaveTemp());
    EXPECT_EQ(got.humanList, file.humanList);
}

TEST_F(GetNewLevelData, ThreeSavedCarsFillTheirLists) {
    LevelDataSO file = SmallLevel(7);
    data.SetSaveTemp(true);
    data.SetSaveTempCars({{MoveType::Horizontal, CarScale::Big, {1, 0, 2}},
                          {MoveType::Vertical, CarScale::Small, {3, 0, 4}},
                          {MoveType::Horizontal, CarScale::Big, {5, 0, 6}}});
    data.tempTime = 41;
    data.tempWalk = 7;
    int coins = data.GetCoin();
    int k = 0;
    LevelDataSO got = mgr.GetNewLevelData(file, k);
    // With a usable board k returns the number of saved cars.
    EXPECT_EQ(k, 3);
    // Cars of one kind keep their saved order, here the first and third entries.
    EXPECT_EQ(got.carBigRightList, (std::vector<Vec3>{{1, 0, 2}, {5, 0, 6}}));
    EXPECT_EQ(got.carSmallDownList, (std::vector<Vec3>{{3, 0, 4}}));
    // Lists that got no saved car must come back empty instead of keeping the file's cars.
    for (auto list : {&LevelDataSO::carBigDownList, &LevelDataSO::carMidRightList,
                      &LevelDataSO::carMidDownList, &LevelDataSO::carSmallRightList})
        EXPECT_TRUE((got.*list).empty());
    EXPECT_EQ(got.time, 41);
    EXPECT_EQ(got.walk, 7);
    EXPECT_EQ(got.level, file.level);
    EXPECT_EQ(got.inLayout, file.inLayout);
    EXPECT_EQ(got.obstacleOneOneList, file.obstacleOneOneList);
    EXPECT_EQ(data.GetCoin(), coins);
    // Unlike the empty board, a restored one leaves the flag set and pays nothing.
    EXPECT_TRUE(data.GetSaveTemp());
}

}  // namespace
