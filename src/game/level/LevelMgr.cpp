/*
 * Builds a playable level in the scene and tears it down again when it cannot be built. LoadLevel
 * picks a file that passes the rules, creates a root object and hangs walls, cars, gates,
 * obstacles, pedestrians and turn triggers under it, then aims the camera. Much of this happens in
 * load callbacks, which may run at once or later, so they share the record through a shared
 * pointer and check that their parent still exists. The order of kCarKinds ties together car ids,
 * paints and saved boards. AbandonLevel is the common way out when a needed template fails to
 * load.
 */
#include "game/level/LevelMgr.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "game/data/DataMgr.h"
#include "game/hud/LevelHud.h"
#include "game/level/CameraAdapter.h"
#include "game/level/CarPaints.h"
#include "game/level/LevelRules.h"
#include "game/level/LevelTypes.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResMgr.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/GameRandom.h"
#include "game/shell/MyUtils.h"
#include "game/traffic/Car.h"
#include "game/traffic/ControlPole.h"
#include "game/traffic/NowOutPoleCheck.h"
#include "game/traffic/PersonPatrol.h"
#include "game/traffic/PoleUpCheck.h"
#include "game/traffic/TurnCar.h"
#include "game/ui/ToastUtils.h"
#include "game/ui/UIMgr.h"

namespace {

using qe::Vec3;

constexpr float kBoxY = 1;
constexpr float kBoxThin = 0.3f;
constexpr float kAspect916 = 0.5625f;
constexpr float kAspect920 = 0.45f;

// One row per car list. The list is a pointer to member, so the same row can clear, copy or read
// that list in whichever record it is applied to, as GetNewLevelData and CarStep do.
struct CarKind {
    const char* templateName;
    std::vector<Vec3> LevelDataSO::*list;
    const char* modelPrefix;
    CarScale scale;
    MoveType axis;
};

// Order fixes the cars' ids: long, then middle, then small; along x before along z.
const CarKind kCarKinds[] = {
    {"RightBigCarPack", &LevelDataSO::carBigRightList, "PackBigCar", CarScale::Big, MoveType::Horizontal},
    {"DownBigCarPack", &LevelDataSO::carBigDownList, "PackBigCar", CarScale::Big, MoveType::Vertical},
    {"RightMidCarPack", &LevelDataSO::carMidRightList, "PackMidCar", CarScale::Mid, MoveType::Horizontal},
    {"DownMidCarPack", &LevelDataSO::carMidDownList, "PackMidCar", CarScale::Mid, MoveType::Vertical},
    {"RightSmallCarPack", &LevelDataSO::carSmallRightList, "PackSmallCar", CarScale::Small,
     MoveType::Horizontal},
    {"DownSmallCarPack", &LevelDataSO::carSmallDownList, "PackSmallCar", CarScale::Small, MoveType::Vertical},
};

const char* ModelPrefix(CarScale scale) {
    switch (scale) {
        case CarScale::Big:
            return "PackBigCar";
        case CarScale::Mid:
            return "PackMidCar";
        case CarScale::Small:
            return "PackSmallCar";
    }
    // Reached only with a value outside the enum; it keeps the function from running off its end.
    return "PackBigCar";
}

std::shared_ptr<qe::Material> ToMaterial(const qe::MaterialAsset& m, const std::string& name) {
    auto mat = qe::MaterialFrom(m);
    mat->name = name;
    return mat;
}

// Throws instead of returning null, so callers use the result without a check.
ResMgr& Res() {
    ResMgr* r = App::GetResMgr();
    if (!r) throw std::runtime_error("the puzzle scene has no resource manager");
    return *r;
}

// Gives null both for an asset that did not load and for one of another type, so callers need a
// single test.
std::shared_ptr<const qe::TemplateAsset> AsTemplate(const AssetRefMgrString::Asset& a) {
    return std::dynamic_pointer_cast<const qe::TemplateAsset>(a);
}

// Destroyed children stay listed until the frame ends; they no longer count.
qe::Object* FirstChild(qe::Object* o) {
    // Accepts null, which lets calls be nested on objects that may have no children.
    if (o)
        for (const auto& c : o->Children())
            if (c->IsAlive()) return c.get();
    return nullptr;
}

}  // namespace

qe::Quat LevelMgr::kFixedRotation() {
    return qe::FromEuler({55.978f, -8.323f, 0.395f});
}

LevelMgr::LevelMgr(qe::Component& owner) : owner_(owner) {
    LevelTypes::ApplyLayers(World().layers);
    Instance = this;
}

LevelMgr::~LevelMgr() {
    *alive_ = false;
    // A newer manager may already have put itself here; clearing without the test would wipe out
    // its pointer.
    if (Instance == this) Instance = nullptr;
}

qe::World& LevelMgr::World() const {
    return owner_.GetWorld();
}

DataMgr* LevelMgr::Player() const {
    return App::DataMgr();
}

// Position and scale are relative to the parent and overwrite those of the template's root.
// Rotation is not touched, so callers that need a turn set it on the returned object.
qe::Object* LevelMgr::Spawn(const qe::TemplateAsset& tpl, qe::Object* parent, const Vec3& pos,
                            const Vec3& scale) {
    qe::Object* o = World().Instantiate(*tpl.root, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalScale(scale);
    return o;
}

void LevelMgr::LoadLevel() {
    if (UIMgr* ui = App::GetUIMgr()) ui->CleanPop();
    DataMgr* player = Player();
    App* app = App::Instance();
    if (!player || !app) {
        qe::Log::Error("LoadLevel: the puzzle scene has no player data or application object");
        return;
    }
    // Has to come before anything draws from GameRandom, such as the obstacle choice. The run
    // counter is raised first, so a replay of the same level passes a different run number to
    // SeedFor.
    GameRandom::Seed(GameRandom::SeedFor(player->GetPlayLevel(), ++sRuns));
    if (sRunStarting) sRunStarting(*this);
    // n is a file number, whereas GetPlayLevel and GetLevel are the player's progress. The two
    // must not be mixed: n names assets and the root object, the other moves the player on.
    int n = DontDestroy::CalculateLoadedLevel(player->GetPlayLevel(), 2);
    // A file that does not read or breaks the lot rules would build a level no one can trust: it is
    // skipped, and the player goes on with the next.
    auto trusted = [app](int file) -> const LevelDataSO* {
        const LevelDataSO* level = app->GetLevelData(file);
        if (!level) return nullptr;
        // Faults are all logged before the file is turned down, so one run shows everything wrong
        // with it.
        std::vector<std::string> faults = LevelRules::Faults(*level);
        for (const std::string& fault : faults) qe::Log::Error(qe::Format("levels/lv_{0}: {1}", file, fault));
        return faults.empty() ? level : nullptr;
    };
    const LevelDataSO* file = trusted(n);
    if (!file && player->GetReplayLevel() > 0) {
        // A passed level whose file went bad is not replayed: the player's own level is built instead.
        player->SetReplayLevel(0);
        n = DontDestroy::CalculateLoadedLevel(player->GetLevel(), 2);
        file = trusted(n);
    }
    // Each pass moves the player's stored level up by one and tries the file for the new number.
    // The cap is tested before the level is raised again, so a run of bad files ends in
    // AbandonLevel after exactly kMaxSkippedFiles steps instead of looping on.
    for (int skipped = 0; !file; ++skipped) {
        if (skipped == kMaxSkippedFiles) {
            AbandonLevel(player->GetLevel(), qe::Format("{0} 个关卡文件都有误", kMaxSkippedFiles));
            return;
        }
        qe::Log::Error(
            qe::Format("===>关卡 {0} 的文件 levels/lv_{1} 有误, 跳到下一关", player->GetLevel(), n));
        if (ToastUtils* toast = ToastUtils::Instance)
            toast->Tips(qe::Format(kLevelSkipped, player->GetLevel()));
        player->SetLevel(player->GetLevel() + 1);
        n = DontDestroy::CalculateLoadedLevel(player->GetLevel(), 2);
        file = trusted(n);
        // The level number changed, so the HUD is refreshed, once, when a usable file has been
        // found.
        if (file)
            if (LevelHud* hud = LevelHud::Instance) hud->FreshShowData(true);
    }
    // A copy of our own, because a saved board may replace its contents below and the callbacks
    // may need it long after this call has returned.
    auto data = std::make_shared<LevelDataSO>(*file);

    nowCarNums = data->allCarNums;
    topMovingCars.clear();
    rightMovingCars.clear();
    downMovingCars.clear();
    leftMovingCars.clear();
    // Nothing to unload by hand: the loader drops every asset that no one holds any more.
    firstEnterGame = false;

    qe::Object* root = World().CreateObject(qe::Format("Level{0}", n));
    // Cleared before the cars are requested, since CarStep can run inside this call and set it
    // again.
    abandoned = false;
    nowLevelObj = root;
    carPaints_.clear();
    if (player->GetSaveTemp()) {
        // Read before GetNewLevelData, which may switch the saved state off. With no saved cars
        // the list is empty and the size test below leads to fresh paints.
        carPaints_ = SavedPaints();
        int k = 0;
        data = std::make_shared<LevelDataSO>(GetNewLevelData(*data, k));
        // A saved board brings its own count. For an empty save k is -1, and the count from the
        // file stays.
        if (k > 0) nowCarNums = k;
    }
    // There must be one paint per car, in id order. If the saved ones are incomplete or there was
    // no save, all are assigned anew rather than mixing old and new.
    if (carPaints_.size() != size_t(data->CountCars())) carPaints_ = CarPaints::Assign(*data);
    Data d = data;
    const qe::Vec4& in = d->inLayout;
    qe::Object* center = root->CreateChild("CenterObj");
    center->transform().SetLocalPosition({d->centerLayout.x + 0.5f, 0, d->centerLayout.y + 0.5f});
    qe::Object* rightTop = root->CreateChild("RightTopObj");
    // z and y name the lot's last column and row, so adding 0.5 lands in the middle of the top
    // right cell: 9 becomes 9.5.
    rightTop->transform().SetLocalPosition({in.z + 0.5f, 0, in.y + 0.5f});

    qe::Ref<qe::Object> rootRef(root);
    // Created right away because TerrainStep looks it up by name under the root.
    root->CreateChild("TerrainPar");
    std::string type = player->GetTerrainType();
    if (ManualCache* manual = ManualCache::Instance)
        manual->LoadTerrainScene(type,
                                 WhileAlive([this, rootRef, d, type] { TerrainStep(rootRef, d, type); }));

    qe::Object* wallPar = root->CreateChild("WallPar");
    auto verWall = Res().Load("VerWall");
    auto horWall = Res().Load("HorWall");
    // A template that did not load matters only if its list has entries. Past this test a null
    // template always goes with an empty list, so the loops below never dereference it.
    if ((!verWall && !d->verWallList.empty()) || (!horWall && !d->horWallList.empty())) {
        AbandonLevel(n, qe::Format("模板 {0} 无法加载", !verWall ? "VerWall" : "HorWall"));
        return;
    }
    for (const Vec3& p : d->verWallList) Spawn(*verWall, wallPar, p);
    for (const Vec3& p : d->horWallList) Spawn(*horWall, wallPar, p);

    Res().AsyncLoad("ControlPole", WhileAlive([this, rootRef, d](AssetRefMgrString::Asset a) {
                        if (auto tpl = AsTemplate(a)) GateStep(rootRef, d, *tpl);
                    }));

    qe::Ref<qe::Object> spacePar(root->CreateChild("CarParkSpacePar"));
    Res().AsyncLoad("PackParkSpace", WhileAlive([this, spacePar, d](AssetRefMgrString::Asset a) {
                        auto tpl = AsTemplate(a);
                        if (!tpl || !spacePar) return;
                        for (const Vec3& p : d->carSpaceDownList) {
                            qe::Object* o = Spawn(*tpl, spacePar.Get(), {p.x + 0.25f, p.y, p.z + 1});
                            o->transform().SetLocalEuler({0, 180, 0});
                        }
                        for (const Vec3& p : d->carSpaceUpList)
                            Spawn(*tpl, spacePar.Get(), {p.x + 0.25f, p.y, p.z + 1});
                    }));

    // Must be set before LoadCarRes: CarStep finds its parent through this member and gives up
    // when it is null.
    allCarPar = root->CreateChild("CarPar");
    if (ManualCache* manual = ManualCache::Instance)
        manual->LoadCarRes(player->CarIndex(), WhileAlive([this, d] { CarStep(d); }));
    if (abandoned) return;  // the cars were at hand and could not be built

    qe::Ref<qe::Object> obstaclePar(root->CreateChild("ObstaclePar"));
    // Counter and slots are reset before the loads start, because a callback that runs at once
    // would otherwise have its result wiped. A failed load stores null but still counts, so the
    // waiting routine is not held up by it.
    computeAllSuccessOb = 0;
    obstacleResArray = {};
    obstacleRoutine_ = owner_.StartRoutine(ProduceObstacle(obstaclePar, d));
    for (int i = 0; i < 3; ++i)
        Res().AsyncLoad(qe::Format("PackObstacle{0}", i + 1),
                        WhileAlive([this, i](AssetRefMgrString::Asset a) {
                            obstacleResArray[size_t(i)] = AsTemplate(a);
                            ++computeAllSuccessOb;
                        }));

    personParIns = root->CreateChild("PersonPar");
    auto personPack = Res().Load("PackPerson");
    Res().AsyncLoad(qe::Format("PackPerson{0}", player->PersonIndex() + 1),
                    WhileAlive([this, d, personPack](AssetRefMgrString::Asset a) {
                        auto model = AsTemplate(a);
                        // Pedestrians play no part in the win count, so a failure here is logged
                        // and the level goes on, unlike a failure with cars or walls.
                        if (!personPack || !model) {
                            if (!d->humanList.empty())
                                qe::Log::Error(qe::Format(
                                    "level {0}: no pedestrian template, so no pedestrians", d->level));
                            return;
                        }
                        PersonStep(d, *personPack, *model);
                    }));

    BuildTurnBoxes(root, *d);

    root->SetParent(App::place, false);
    // Written after the parent is set, so the root ends up exactly on App::place with unit scale,
    // whatever it had before.
    root->transform().SetLocalPosition({0, 0, 0});
    root->transform().SetLocalScale({1, 1, 1});
    nowLevelObj = root;

    SetAllCarId(root);
    // Comes after the root has been placed, because the camera is computed from world positions of
    // the centre and corner objects.
    AdjustCamera(root, center, rightTop);

    if (type == "Ice") {
        qe::Ref<qe::Object> centerRef(center);
        Res().AsyncLoad("xiaxue", WhileAlive([this, centerRef](AssetRefMgrString::Asset a) {
                            auto tpl = AsTemplate(a);
                            if (!tpl || !centerRef) return;
                            qe::Object* snow = World().Instantiate(*tpl->root, centerRef.Get());
                            snow->transform().SetLocalPosition({0, kSnowHeight, 0});
                            if (auto* ps = snow->GetComponentInChildren<qe::ParticleSystem>()) ps->Play();
                        }));
    }
}

// Can be called before a root exists or from inside CarStep. Besides destroying the root it drops
// the references and car list that point into it, so a later CarStep or repaint finds no parent
// and returns. It does not unwind its caller: LoadLevel has to return by itself, which is what the
// abandoned flag is for after the car step.
void LevelMgr::AbandonLevel(int level, const std::string& why) {
    qe::Log::Error(qe::Format("===>关卡 {0} 无法搭建: {1}, 本关不开始", level, why));
    abandoned = true;
    if (qe::Object* root = nowLevelObj.Get()) World().Destroy(root);
    nowLevelObj = nullptr;
    allCarPar = nullptr;
    canRemoveList.clear();
    nowCarNums = 0;
    if (UIMgr* ui = App::GetUIMgr()) ui->Close("StartPanel");
    if (ToastUtils* toast = ToastUtils::Instance) toast->Tips(kLevelBroken);
}

// Returns the level with its walls, obstacles and layout untouched but with the cars, time and
// walk of the saved board. newCarNums receives the number of saved cars, or -1 when nothing was
// saved and the file's own cars are used.
LevelDataSO LevelMgr::GetNewLevelData(const LevelDataSO& data, int& newCarNums) {
    LevelDataSO out = data;
    out.time = 0;
    out.walk = 0;
    for (const CarKind& kind : kCarKinds) (out.*kind.list).clear();
    DataMgr* player = Player();
    // With no player the reference below binds to this list, which then takes the same path as an
    // empty save.
    const std::vector<CarTempData> noCars;
    const std::vector<CarTempData>& saved = player ? player->GetSaveTempCars() : noCars;
    // A save without cars cannot be played on, so the file's values are put back, the player gets
    // coins and the save flag is cleared. Clearing it keeps the next load from paying out again on
    // the same save.
    if (saved.empty()) {
        out.time = data.time;
        out.walk = data.walk;
        for (const CarKind& kind : kCarKinds) out.*kind.list = data.*kind.list;
        if (player) {
            player->AddCoin(kCoinsForEmptyBoard);
            player->SetSaveTemp(false);
        }
        newCarNums = -1;
        return out;
    }
    out.time = player->tempTime;
    out.walk = player->tempWalk;
    // Cars of one kind keep the order in which they were saved. SavedPaints walks the save the
    // same way, so paint number i belongs to car id i.
    for (const CarTempData& car : saved) {
        bool along = car.canMove == MoveType::Horizontal;
        switch (car.scale) {
            case CarScale::Big:
                (along ? out.carBigRightList : out.carBigDownList).push_back(car.pos);
                break;
            case CarScale::Mid:
                (along ? out.carMidRightList : out.carMidDownList).push_back(car.pos);
                break;
            case CarScale::Small:
                (along ? out.carSmallRightList : out.carSmallDownList).push_back(car.pos);
                break;
        }
    }
    newCarNums = out.CountCars();
    return out;
}

// Lays invisible trigger boxes where cars change course: one along each side of the lot, one along
// each side of the road around it, and one at three road corners. It also records the lot's edges
// and the road's centre lines, read back from the boxes just placed.
void LevelMgr::BuildTurnBoxes(qe::Object* root, const LevelDataSO& data) {
    qe::Object* turnPar = root->CreateChild("TurnPar");
    const qe::Vec4& in = data.inLayout;
    const qe::Vec4& out = data.outLayout;
    auto box = [&](const char* name, float x, float z, Vec3 scale) {
        qe::Object* o = turnPar->CreateChild(name);
        o->SetLayer(LevelTypes::kTurnBoxLayer);
        o->transform().SetLocalPosition({x, kBoxY, z});
        o->transform().SetLocalScale(scale);
        o->AddComponent<qe::Collider>()->isTrigger = true;
        return o;
    };
    auto turn = [&](const char* name, float x, float z, Vec3 scale, TurnAngle angle, TurnType type) {
        qe::Object* o = box(name, x, z, scale);
        auto* t = o->AddComponent<TurnCar>();
        t->angle = angle;
        t->type = type;
        return o;
    };
    float midX = (in.x + in.z) / 2, midZ = (in.y + in.w) / 2;
    // Left, right, bottom, top. Layout values are cell indices with both ends included, so the far
    // edges need one more: columns 0 to 9 span 0 to 10.
    lotEdges = {in.x, in.z + 1, in.w, in.y + 1};
    float lotW = in.z - in.x, lotH = in.y - in.w;
    float roadW = out.z - out.x, roadH = out.y - out.w;
    float outMidZ = (out.y + out.w) / 2;
    turn("topInCheck", midX, in.y + 1, {lotW, 1, kBoxThin}, TurnAngle::Angle30, TurnType::In);
    // goodPos holds one coordinate per road side: z for top and bottom at 0 and 1, x for right and
    // left at 2 and 3. Adding 0.5 puts the line in the middle of the road's cells.
    goodPos[0] =
        turn("topOutCheck", midX, out.y + 0.5f, {roadW, 1, kBoxThin}, TurnAngle::Angle60, TurnType::Out)
            ->transform()
            .Position()
            .z;
    turn("downInCheck", midX, in.w, {lotW, 1, kBoxThin}, TurnAngle::Angle30, TurnType::In);
    goodPos[1] =
        turn("downOutCheck", midX, out.w + 0.5f, {roadW, 1, kBoxThin}, TurnAngle::Angle60, TurnType::Out)
            ->transform()
            .Position()
            .z;
    turn("rightInCheck", in.z + 1, midZ, {kBoxThin, 1, lotH}, TurnAngle::Angle30, TurnType::In);
    goodPos[2] =
        turn("rightOutCheck", out.z + 0.5f, outMidZ, {kBoxThin, 1, roadH}, TurnAngle::Angle60, TurnType::Out)
            ->transform()
            .Position()
            .x;
    turn("leftInCheck", in.x, midZ, {kBoxThin, 1, lotH}, TurnAngle::Angle30, TurnType::In);
    goodPos[3] =
        turn("leftOutCheck", out.x + 0.5f, outMidZ, {kBoxThin, 1, roadH}, TurnAngle::Angle60, TurnType::Out)
            ->transform()
            .Position()
            .x;
    // Only three corners get a turn box. On the left side two pole checks follow instead, a little
    // right of the line that the left road box uses.
    turn("topRightCheck", out.z + 0.5f, out.y + 0.5f, {1, 2, 1}, TurnAngle::Angle90, TurnType::UpRight);
    turn("downRightCheck", out.z + 0.5f, out.w + 0.5f, {1, 2, 1}, TurnAngle::Angle90, TurnType::RightDown);
    turn("downleftCheck", out.x + 0.5f, out.w + 0.5f, {1, 2, 1}, TurnAngle::Angle90, TurnType::DownLeft);
    box("upPoleCheck", out.x + 0.4f, in.y, {1, 2, 1})->AddComponent<PoleUpCheck>();
    box("nowOutPoleCheck", out.x + 0.4f, in.y + 12, {1, 2, 1})->AddComponent<NowOutPoleCheck>();
}

// Runs once the terrain assets are loaded, which is why it can fetch them with SyncGet. Besides
// the ground and roads it fills three of the four outValue limits; the fourth comes from GateStep,
// so the order of the two callbacks does not matter.
void LevelMgr::TerrainStep(qe::Ref<qe::Object> rootRef, const Data& data, const std::string& type) {
    qe::Object* root = rootRef.Get();
    ManualCache* manual = ManualCache::Instance;
    if (!root || !manual) return;
    const qe::Vec4& in = data->inLayout;
    qe::Object* terrainPar = root->Find("TerrainPar");
    Spawn(*manual->SyncGet(type + "Ground"), terrainPar, {0, 0, 0}, {kGroundScale, 1, kGroundScale});
    Spawn(*manual->SyncGet(qe::Format("Pack{0}ParkGround", type)), root,
          {data->centerLayout.x + 0.5f, 0.1f, data->centerLayout.y + 0.5f},
          {in.z - in.x + 1, 0.1f, in.y - in.w + 1});
    ProduceTerrain(terrainPar, *data, type);

    qe::Object* roadPar = root->CreateChild("RoadPar");
    // Both bends are needed as reference points for the straight pieces. Without them the ground
    // stays, but no road is laid and the limits are left as they were.
    if (data->LeftDownRoadList.size() < 2) {
        qe::Log::Error(qe::Format("level {0}: LeftDownRoadList needs two points", data->level));
        return;
    }
    const Vec3& p0 = data->LeftDownRoadList[0];
    const Vec3& p1 = data->LeftDownRoadList[1];
    // With equal x the second point is the first bend.
    bool firstIsA = p0.x < p1.x;
    Vec3 a = firstIsA ? p0 : p1;
    Vec3 b = firstIsA ? p1 : p0;
    auto bendLD = manual->SyncGet(type + "PackRoadBendLeftDown");
    Spawn(*bendLD, roadPar, a);
    outValue.x = a.x - kOutMargin;
    outValue.z = a.z - kOutMarginZ;
    Spawn(*bendLD, roadPar, b + Vec3{kSecondBendShift, 0, 0});
    // The limit has to lie beyond both bends, so the lower of the two values is kept for the left
    // and the bottom.
    outValue.x = std::min(outValue.x, b.x - kOutMargin);
    outValue.z = std::min(outValue.z, b.z - kOutMarginZ);
    Spawn(*manual->SyncGet(type + "PackRoadBendRightDown"), roadPar, data->RightDownRoad);
    outValue.y = data->RightDownRoad.x + kOutMargin;
    Spawn(*manual->SyncGet(type + "PackRoadBendRightTop"), roadPar, data->RightTopRoad);

    auto hor = manual->SyncGet(type + "PackRoadStraightHor");
    // The two numbers choose a side of the reference bend: 0, 1 takes pieces in its column above
    // it, 0, -1 those below it, and 1, 0 those in its row to the right. The piece over the second
    // bend gets the same shift as the bend, so that they line up.
    ProduceRoad(data->horRoadList, a, 0, 1, false, *hor, roadPar, 0);
    ProduceRoad(data->horRoadList, b, 0, 1, false, *hor, roadPar, kSecondBendShift);
    ProduceRoad(data->horRoadList, data->RightTopRoad, 0, -1, false, *hor, roadPar, 0);
    auto ver = manual->SyncGet(type + "PackRoadStraightVer");
    ProduceRoad(data->verRoadList, a, 1, 0, true, *ver, roadPar, 0);
    ProduceRoad(data->verRoadList, b, 1, 0, true, *ver, roadPar, 0);
}

void LevelMgr::ProduceTerrain(qe::Object* terrainPar, const LevelDataSO& data, const std::string& type) {
    ManualCache* manual = ManualCache::Instance;
    const qe::Vec4& in = data.inLayout;
    const qe::Vec4& out = data.outLayout;
    Spawn(*manual->SyncGet(type + "Down"), terrainPar, {out.x, 0, out.w});
    Spawn(*manual->SyncGet(type + "Left"), terrainPar, {out.x - 9.5f, 0, data.centerLayout.y});
    Spawn(*manual->SyncGet(type + "Top"), terrainPar, {in.x, 0, out.y});
}

// Replaces a run of one-cell road pieces by a single stretched one. x and y are the wanted signs
// of a piece's offset from refer in x and z, and type tells whether the run goes along x.
void LevelMgr::ProduceRoad(const std::vector<Vec3>& allRoad, const Vec3& refer, int x, int y, bool type,
                           const qe::TemplateAsset& res, qe::Object* par, float offsetx) {
    // Compares without tolerance, so a piece counts as in line only if its coordinate equals that
    // of the bend exactly.
    auto side = [](float v, float ref) { return v < ref ? -1 : (v > ref ? 1 : 0); };
    std::vector<Vec3> sel;
    if (x != 0 || y != 0)
        for (const Vec3& c : allRoad)
            if (side(c.x, refer.x) == x && side(c.z, refer.z) == y) sel.push_back(c);
    // No match means no road on that side; it also guards front() and the min and max below.
    if (sel.empty()) return;
    const Vec3& c0 = sel.front();
    if (type) {
        auto [lo, hi] =
            std::minmax_element(sel.begin(), sel.end(), [](auto& p, auto& q) { return p.x < q.x; });
        Spawn(res, par, {(lo->x + hi->x) / 2 + offsetx, c0.y, c0.z}, {hi->x - lo->x + 1 + kRoadExtra, 1, 1});
    } else {
        // Pieces with z from 3 to 7 become one piece centred on 5 with length 7 - 3 + 1 = 5, plus
        // kRoadExtra. Gaps inside the run are covered too, since only its ends are used.
        auto [lo, hi] =
            std::minmax_element(sel.begin(), sel.end(), [](auto& p, auto& q) { return p.z < q.z; });
        Spawn(res, par, {c0.x + offsetx, c0.y, (lo->z + hi->z) / 2}, {1, 1, hi->z - lo->z + 1 + kRoadExtra});
    }
}

// Places the same gate template twice, the right one turned half round. Only the left gate's
// ControlPole is kept for later use.
void LevelMgr::GateStep(qe::Ref<qe::Object> rootRef, const Data& data, const qe::TemplateAsset& res) {
    qe::Object* root = rootRef.Get();
    if (!root) return;
    const Vec3& l = data->LeftPolePos;
    qe::Object* left = Spawn(res, root, {l.x - kGateShift, l.y, l.z + kGateForward});
    controlPole = left->GetComponentInChildren<ControlPole>();
    const Vec3& r = data->RightPolePos;
    qe::Object* right = Spawn(res, root, {r.x + kGateShift, r.y, r.z + kGateForward});
    right->transform().SetLocalEuler({0, 180, 0});
    // The upper limit is taken from the world position of the gate, so it must be read after the
    // gate has been placed.
    outValue.w = right->transform().Position().z + kOutMarginZ;
}

void LevelMgr::LoadCarMaterials() {
    ManualCache* manual = ManualCache::Instance;
    // Only materials that are found get added, so one that fails leaves the list short. PaintModel
    // refuses a short list, because slots after the gap would point at the wrong colour.
    carMats_.clear();
    int n = Player()->CarIndex() + 1;
    // The colour-blind palette has one set for all car models, so its names leave out the model
    // number n.
    bool safe = Player()->GetPalette() == DataMgr::kPaletteColorBlind;
    for (int i = 0; i < kCarMaterials; ++i) {
        std::string name = safe ? qe::Format("CarSafe_{0}", i) : qe::Format("Car{0}_{1}", n, i);
        if (auto m = manual->SyncGetMat(name)) carMats_.push_back(ToMaterial(*m, name));
    }
}

// Sets the colour on the model's first live child and, if the model has a Marks node, shows just
// the mark whose index equals the slot. Colour and mark thus change together and stay tied to
// car->paint.
void LevelMgr::PaintModel(qe::Object* model, int slot) {
    qe::Object* body = FirstChild(model);
    if (!body || carMats_.size() != size_t(kCarMaterials) || slot < 0 || slot >= kCarMaterials) return;
    if (auto* r = body->GetComponent<qe::MeshRenderer>()) r->material = carMats_[size_t(slot)];
    if (qe::Object* marks = model->Find("Marks"))
        for (size_t i = 0; i < marks->ChildCount(); ++i) marks->Child(i)->SetActive(int(i) == slot);
}

// Paints sorted by kind first and by save order second, which is how the cars will be numbered. A
// save listing a small car and then a big one gives the big car's paint first.
std::vector<int> LevelMgr::SavedPaints() const {
    DataMgr* player = Player();
    if (!player) return {};
    std::vector<int> slots;
    for (const CarKind& kind : kCarKinds)
        for (const CarTempData& car : player->GetSaveTempCars())
            if (car.scale == kind.scale && car.canMove == kind.axis) {
                // One car without a paint voids the whole list; LoadLevel sees the size mismatch
                // and assigns all paints anew.
                if (car.paint < 0) return {};
                slots.push_back(car.paint);
            }
    return slots;
}

// For a palette change: the models stay and only materials and marks are set again from each car's
// stored slot. SetAllCar is the counterpart that swaps the models.
void LevelMgr::RepaintCars() {
    qe::Object* par = allCarPar.Get();
    if (!par || !ManualCache::Instance || !Player()) return;
    LoadCarMaterials();
    for (size_t i = 0; i < par->ChildCount(); ++i) {
        qe::Object* body = FirstChild(par->Child(i));
        Car* car = body ? body->GetComponent<Car>() : nullptr;
        qe::Object* realCar = car ? body->FindDeep(Car::kRealCar) : nullptr;
        if (qe::Object* model = realCar ? FirstChild(realCar) : nullptr) PaintModel(model, car->paint);
    }
}

// Works in two passes. Templates of all kinds are checked before the first car is made, so a level
// is never left with some of its cars.
void LevelMgr::CarStep(const Data& data) {
    qe::Object* par = allCarPar.Get();
    if (!par) return;
    LoadCarMaterials();
    int n = Player()->CarIndex() + 1;
    // Every car counts toward the win: a kind that cannot be built makes the level unplayable.
    std::vector<std::pair<std::shared_ptr<const qe::TemplateAsset>, std::shared_ptr<const qe::TemplateAsset>>>
        built;
    for (const CarKind& kind : kCarKinds) {
        std::string modelName = qe::Format("{0}{1}", kind.modelPrefix, n);
        auto model = ManualCache::Instance->SyncGet(modelName);
        auto pack = Res().Load(kind.templateName);
        // A kind that the level does not use may fail to load; its pair is still stored, to keep
        // built in step with kCarKinds.
        if ((!model || !pack) && !(data.get()->*kind.list).empty()) {
            AbandonLevel(data->level, qe::Format("模板 {0} 无法加载", !pack ? kind.templateName : modelName));
            return;
        }
        built.emplace_back(pack, model);
    }
    for (size_t i = 0; i < built.size(); ++i) {
        const CarKind& kind = kCarKinds[i];
        if (built[i].first && built[i].second)
            ProduceCar(data.get()->*kind.list, par, *built[i].first, kind.templateName, *built[i].second);
    }
}

void LevelMgr::ProduceCar(const std::vector<Vec3>& carList, qe::Object* par, const qe::TemplateAsset& res,
                          const std::string& name, const qe::TemplateAsset& realCarRes) {
    for (size_t i = 0; i < carList.size(); ++i) {
        // Cars are numbered in the order they are made (SetAllCarId).
        size_t id = par->ChildCount();
        qe::Object* pack = Spawn(res, par, carList[i]);
        pack->SetName(name + std::to_string(i));
        // The pack's first child is the body that carries the Car component, and the visible model
        // goes under a named node inside it. SetAllCar and RepaintCars follow the same path to
        // find the model again.
        qe::Object* realCar = FirstChild(pack) ? FirstChild(pack)->FindDeep(Car::kRealCar) : nullptr;
        // The pack remains under the parent even then, so the ids of later cars still match their
        // child positions.
        if (!realCar) {
            qe::Log::Error(qe::Format("car template {0} has no {1}", name, Car::kRealCar));
            continue;
        }
        qe::Object* model = Spawn(realCarRes, realCar, {0, 0, 0});
        model->transform().SetLocalRotation(qe::Quat(1, 0, 0, 0));
        // Falls back to slot 0 when there is no paint for this id. The slot is stored on the car
        // because later repaints read it from there.
        int slot = id < carPaints_.size() ? carPaints_[id] : 0;
        if (Car* car = FirstChild(pack)->GetComponent<Car>()) car->paint = slot;
        PaintModel(model, slot);
    }
}

// Takes its arguments by value on purpose: the routine outlives the call that starts it, and
// references to LoadLevel's locals would dangle after the first wait.
qe::Routine LevelMgr::ProduceObstacle(qe::Ref<qe::Object> obstaclePar, Data data) {
    while (computeAllSuccessOb < int(obstacleResArray.size())) co_await qe::WaitSeconds(kObstacleWait);
    // The level may have been torn down during the wait.
    if (!obstaclePar) co_return;
    for (const Vec3& p : data->obstacleOneOneList) {
        // One draw is made per point even if the drawn template is null, so the number of draws
        // does not depend on which loads succeeded.
        const auto& tpl = obstacleResArray[size_t(GameRandom::Range(0, int(obstacleResArray.size())))];
        if (tpl) Spawn(*tpl, obstaclePar.Get(), p, Vec3(kObstacleScale));
    }
}

void LevelMgr::PersonStep(const Data& data, const qe::TemplateAsset& personPack,
                          const qe::TemplateAsset& model) {
    qe::Object* par = personParIns.Get();
    if (!par) return;
    int counter = 0;
    for (const auto& route : data->humanList) {
        // Guards route[0] below. Since the counter is raised only for people who are built, their
        // names have no gaps.
        if (route.empty()) continue;
        qe::Object* person = Spawn(personPack, par, route[0]);
        person->SetName(qe::Format("PersonPack{0}", counter++));
        Spawn(model, person, {0, 0, 0});
        person->AddComponent<PersonPatrol>()->BeginPatrol(route);
    }
}

// Rebuilds canRemoveList from the cars under CarPar at the moment of the call. The id is the
// child's position, which ProduceCar also used to look up the paint, so children must not be
// reordered in between.
void LevelMgr::SetAllCarId(qe::Object* root) {
    canRemoveList.clear();
    qe::Object* carPar = root->Find("CarPar");
    if (!carPar) return;
    for (size_t i = 0; i < carPar->ChildCount(); ++i) {
        Car* car = FirstChild(carPar->Child(i)) ? FirstChild(carPar->Child(i))->GetComponent<Car>() : nullptr;
        if (!car) continue;
        car->id = int(i);
        canRemoveList.emplace_back(car);
    }
}

// Sets the fixed rotation, then either hands three reference points to CameraAdapter, when camera
// parameters are being collected, or flies the camera out from the lot's centre to the position
// stored for the level.
void LevelMgr::AdjustCamera(qe::Object* tLevel, qe::Object* tCenter, qe::Object* tRightTop) {
    qe::Camera* cam = qe::Camera::Main(World());
    DontDestroy* dd = DontDestroy::Instance;
    if (cam) cam->transform().SetRotation(kFixedRotation());
    if (dd && dd->m_CollectCameraParam) {
        auto* adapter = cam ? cam->GetComponent<CameraAdapter>() : nullptr;
        if (!adapter) {
            qe::Log::Error(kNoCameraAdapter);
        } else {
            qe::Object* leftBottom = tLevel->CreateChild("leftBottom");
            // Mirrors the top right corner through the centre: a centre at 5 and a corner at 9.5
            // give 10 - 9.5 = 0.5.
            leftBottom->transform().SetPosition(2.0f * tCenter->transform().Position() -
                                                tRightTop->transform().Position());
            adapter->Init(tCenter, tRightTop, leftBottom);
        }
    } else if (cam) {
        App* app = App::Instance();
        int level = Player()->GetPlayLevel();
        Vec3 p;
        try {
            p = app->m_CameraParams.Get(level);
        } catch (const std::runtime_error&) {
            // Already logged by the table; the level stays playable from wherever the camera stands.
            p = cam->transform().Position();
        }
        cam->transform().SetPosition(p);
        cam->fieldOfView = kFovy;
        float aspect = float(World().screenWidth) / float(World().screenHeight);
        // Screen shape decides how much nearer the camera stops: kNearOn916 at an aspect of
        // 0.5625, nothing at 0.45.
        float r = MyUtils::Remap(aspect, kAspect916, kAspect920, kNearOn916, 0);
        Vec3 c = tCenter->transform().Position();
        Vec3 diff = p - c;
        float d = glm::length(diff);
        // If the stored position coincides with the centre there is no direction to fly in; zero
        // avoids a division by zero and keeps the camera at the centre.
        Vec3 dir = d > 1e-5f ? diff / d : Vec3(0);
        // An earlier flight would go on writing the same camera's position against the new one.
        cameraFlight_.Kill();
        qe::Object* camObj = &cam->GetObject();
        // Runs from distance 0 to d - r along dir: with d 30 and r 2 the camera starts at the
        // centre and stops 28 away. The tutorial waits for the end of the flight, and the manager
        // is looked up again then because this one may be gone.
        cameraFlight_ =
            qe::Tween::Float(camObj, 0, d - r, kFlightSeconds,
                             [camObj, c, dir](float v) { camObj->transform().SetPosition(c + dir * v); })
                .SetEase(qe::Ease::Linear)
                .OnComplete([level] {
                    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->ShowTutorial(level);
                });
    }
    if (LevelHud::Instance) LevelHud::Instance->HideDown();
}

// Swaps the visible models for those of the player's current choice while the level runs. The Car
// components, ids and paint slots stay, so play is not disturbed.
void LevelMgr::SetAllCar() {
    DataMgr* player = Player();
    if (!player || !ManualCache::Instance) return;
    ManualCache::Instance->LoadCarRes(
        player->CarIndex(), WhileAlive([this] {
            qe::Object* par = allCarPar.Get();
            if (!par) return;
            LoadCarMaterials();
            int n = Player()->CarIndex() + 1;
            for (size_t i = 0; i < par->ChildCount(); ++i) {
                qe::Object* body = FirstChild(par->Child(i));
                Car* car = body ? body->GetComponent<Car>() : nullptr;
                qe::Object* realCar = car ? body->FindDeep(Car::kRealCar) : nullptr;
                if (!realCar) continue;
                // The old model stays listed until the frame ends, but FirstChild passes over it,
                // so a repaint in the same frame reaches the new one.
                if (qe::Object* old = FirstChild(realCar)) World().Destroy(old);
                auto model =
                    ManualCache::Instance->SyncGet(qe::Format("{0}{1}", ModelPrefix(car->carScale), n));
                qe::Object* m = Spawn(*model, realCar, {0, 0, 0});
                m->transform().SetLocalRotation(qe::Quat(1, 0, 0, 0));
                PaintModel(m, car->paint);
            }
        }));
}

// Changes only the model under each person. PersonPatrol sits on the parent object, so the walk
// goes on from where it is.
void LevelMgr::SetAllPerson() {
    DataMgr* player = Player();
    if (!player) return;
    Res().AsyncLoad(qe::Format("PackPerson{0}", player->PersonIndex() + 1),
                    WhileAlive([this](AssetRefMgrString::Asset a) {
                        auto model = AsTemplate(a);
                        qe::Object* par = personParIns.Get();
                        if (!model || !par) return;
                        for (size_t i = 0; i < par->ChildCount(); ++i) {
                            qe::Object* person = par->Child(i);
                            if (qe::Object* old = FirstChild(person)) World().Destroy(old);
                            qe::Object* m = Spawn(*model, person, {0, 0, 0});
                            m->transform().SetLocalRotation(qe::Quat(1, 0, 0, 0));
                        }
                    }));
}

// Restarts nothing on its own account: SetParticle is called just for cars whose isPlayParticle
// flag is set at this moment.
void LevelMgr::SetAllCarParticle() {
    qe::Object* par = allCarPar.Get();
    if (!par) return;
    for (size_t i = 0; i < par->ChildCount(); ++i) {
        qe::Object* body = FirstChild(par->Child(i));
        Car* car = body ? body->GetComponent<Car>() : nullptr;
        if (car && car->isPlayParticle) car->SetParticle();
    }
}
