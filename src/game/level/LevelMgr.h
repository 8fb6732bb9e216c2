#pragma once
// The level manager of the puzzle scene: builds the player's current level under "3D"/"Place" (ground and
// terrain, the road loop, walls, bay marks, gates, cars in the selected skin, obstacles, pedestrians, the
// road's trigger boxes, snow on ice levels) and flies the camera in; re-skins a running level. Then it keeps
// the books of the exit traffic, wins the level, saves the board and runs the level-1 tutorial.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/hud/LevelControl.h"
#include "game/level/CarTempData.h"
#include "game/level/LevelBoard.h"
#include "game/level/LevelDataSO.h"

class App;
class Car;
class ControlPole;
class DataMgr;
namespace qe {
class World;
class Component;
}  // namespace qe

class LevelMgr : public LevelControl {
public:
    static constexpr const char* kLevelBroken = "本关内容已损坏，无法开始";
    static constexpr const char* kLevelSkipped = "第{0}关的关卡文件有误，已跳到下一关";
    /// Broken level files skipped in a row before the level manager gives up.
    static constexpr int kMaxSkippedFiles = 10;
    static constexpr float kFovy = 45;
    static constexpr float kFlightSeconds = 1;
    /// Aspect 9:16 keeps the camera this much closer to the lot than on 9:20.
    static constexpr float kNearOn916 = 10;
    static constexpr float kGroundScale = 100;
    static constexpr float kRoadExtra = 0.3f;
    static constexpr float kSecondBendShift = 0.65f;
    static constexpr float kGateShift = 1.5f;
    static constexpr float kGateForward = 3;
    static constexpr float kOutMargin = 10;
    static constexpr float kOutMarginZ = 20;
    static constexpr float kObstacleScale = 1.1f;
    static constexpr float kObstacleWait = 0.02f;
    static constexpr float kSnowHeight = 6.41f;
    static constexpr int kCarMaterials = 7;
    static constexpr const char* kNoCameraAdapter = "===> 未找到 cameraAdapter";

    /// The camera's fixed look: Euler (55.978, -8.323, 0.395), down at about 56 degrees toward +z.
    static qe::Quat kFixedRotation();

    /// A manager for the scene `owner` lives in; its timed work runs on `owner` (the application object).
    explicit LevelMgr(qe::Component& owner);
    ~LevelMgr() override;
    LevelMgr(const LevelMgr&) = delete;
    LevelMgr& operator=(const LevelMgr&) = delete;

    /// Builds the player's current level.
    void LoadLevel();
    /// Told as each level run begins, before anything of it is built or drawn (the run's random draws are
    /// seeded by then): the replay recorder and player hang here.
    static inline std::function<void(LevelMgr&)> sRunStarting;
    /// Level runs begun in this process; with the level number it seeds each run's draws.
    static inline uint64_t sRuns = 0;
    /// Play-area bounds: x smallest scene x, y largest x, z smallest z, w largest z.
    qe::Vec4 GetOutValue() const { return outValue; }
    /// New car models and paints for the selected car skin on every car still standing.
    void SetAllCar();
    /// Every car standing takes its paint from the selected palette; slots and roof marks stay.
    void RepaintCars();
    /// The selected pedestrian skin on every pedestrian.
    void SetAllPerson();
    /// The selected trail on every car that shows one.
    void SetAllCarParticle();

    /// The level record with the saved board's cars in place of the file's; `newCarNums` is their number,
    /// or -1 when the saved board held none (the file's cars then stay, and the player gets 200 coins).
    LevelDataSO GetNewLevelData(const LevelDataSO& data, int& newCarNums);

    // Construction state.
    qe::Ref<qe::Object> nowLevelObj;
    /// The current level could not be built and is not played.
    bool abandoned = false;
    qe::Vec4 outValue{0, 0, 0, 0};
    qe::Ref<ControlPole> controlPole;
    qe::Ref<qe::Object> allCarPar;
    qe::Ref<qe::Object> personParIns;
    /// Road centre lines: [0] z of the top road, [1] z of the bottom road, [2] x of the right, [3] x of the
    /// left.
    std::array<float, 4> goodPos{0, 0, 0, 0};
    /// The lot's edges in the scene: smallest x, largest x, smallest z, largest z.
    std::array<float, 4> lotEdges{0, 0, 0, 0};
    bool firstEnterGame = true;
    std::array<std::shared_ptr<const qe::TemplateAsset>, 3> obstacleResArray;
    int computeAllSuccessOb = 0;
    /// Cars still in the lot, in id order.
    std::vector<qe::Ref<Car>> canRemoveList;

    // Books of the running level that each build resets.
    std::map<int, qe::Ref<Car>> topMovingCars, rightMovingCars, downMovingCars, leftMovingCars;
    int nowCarNums = 0;

    static constexpr int kCoinsForEmptyBoard = 200;

    // Exit traffic and completion (LevelMgrTraffic.cpp).
    static constexpr float carAndCarDis = 4.0f;
    static constexpr float carAndCarBigDis = 8.0f;
    /// Room kept free along the lane beyond two merging cars' half lengths.
    static constexpr float kMergeMargin = 1.0f;
    static constexpr float kRibbonSeconds = 1.6f;
    static constexpr std::array<const char*, 4> controlCarMoveLevel1 = {"right", "down", "right", "up"};

    int isWaitingCar = 0;
    std::vector<qe::Ref<Car>> haveMovedCars;
    std::deque<std::string> controlCarMoveLevel1Queue;
    std::array<qe::Ref<Car>, 4> level1CarsArray;
    std::deque<qe::Ref<Car>> level1CarsQueue;

    /// Registers `c` on side `type` (0 top, 1 right, 2 down, 3 left) under its id; other types do nothing.
    void AddMovingCar(int type, Car& c);
    void RemoveMovingCar(int type, Car& c);
    /// May `c`, stopped at the lot edge of side `type`, merge onto that side's road now. Gaps are measured
    /// on the lane, from the point where `c` will enter it.
    bool CheckCanOut(int type, const Car& c) const;
    /// Whether `car`, resting at `pos`, has its end on the lot's edge of side mark `side` (1 top, 2 right,
    /// 3 down, 4 left): it stands on that side's edge cell.
    bool OnEdgeCell(int side, const Car& car, const qe::Vec3& pos) const;
    void ChangeWaitNums(bool add) { isWaitingCar += add ? 1 : -1; }
    int GetWaitNums() const { return isWaitingCar; }
    std::vector<qe::Ref<Car>>& GetInParkCarList() { return canRemoveList; }
    int GetAllInParkCar() const { return int(canRemoveList.size()); }
    /// Drops car `id` from the lot's list; with `removeObj`, sends a random car of the lot out through
    /// everything.
    void RemoveCar(bool removeObj, int id) override;
    bool Playable() const override { return !abandoned; }
    void OnlyRemoveCar(int id);
    /// One car has got out; the last one wins the level.
    void DecreaseAndCheckCarNums();
    void UpPole();
    void DownPole();
    void PlayColorRibbirn3D();

    /// Stops every driving car and remembers which.
    void StopAndSaveAllMovingCars();
    /// Puts each remembered car back where it last stood and lets it drive on.
    void SetAllSaveStopCarMove();
    /// The cars still in the lot as a saved board; cars caught driving are stopped and counted in
    /// `otherWalk`.
    std::vector<CarTempData> GetAllInParkMoveData(int& otherWalk) override;
    /// Builds the current level afresh.
    void RefreshLevel() override;
    int InParkCarCount() const override { return GetAllInParkCar(); }
    /// The cars of "CarPar" that still stand in their containers.
    std::vector<Car*> LevelCars() const;
    bool AnyInParkCarMoving() const override;

    void ShowTutorial(int level);
    void PlanForLevel1();
    void ShowCarArrow();
    void ChangeCarShowArrow();
    /// A swipe on the wrong car in the tutorial: the arrow of the car it waits for pulses.
    void PulseTutorialArrow();

    static constexpr const char* kHintNone = "当前局面无解";
    void ShowHint() override;
    /// Takes the hint's arrow away (the next swipe does).
    void ClearHint();
    /// The car the hint's arrow stands on, or null.
    Car* HintCar() const { return hintCar_.Get(); }
    /// The way the hint's arrow points.
    SwipeDir HintDir() const { return hintDir_; }

private:
    using Data = std::shared_ptr<const LevelDataSO>;

    qe::World& World() const;
    ::DataMgr* Player() const;
    qe::Object* Spawn(const qe::TemplateAsset& tpl, qe::Object* parent, const qe::Vec3& pos,
                      const qe::Vec3& scale = {1, 1, 1});

    void BuildTurnBoxes(qe::Object* root, const LevelDataSO& data);
    void TerrainStep(qe::Ref<qe::Object> root, const Data& data, const std::string& type);
    void ProduceTerrain(qe::Object* terrainPar, const LevelDataSO& data, const std::string& type);
    void ProduceRoad(const std::vector<qe::Vec3>& allRoad, const qe::Vec3& refer, int x, int y, bool type,
                     const qe::TemplateAsset& res, qe::Object* par, float offsetx);
    void GateStep(qe::Ref<qe::Object> root, const Data& data, const qe::TemplateAsset& res);
    void CarStep(const Data& data);
    /// A level whose templates do not load is not played half-built: what was built goes, and the
    /// player is told.
    void AbandonLevel(int level, const std::string& why);
    void ProduceCar(const std::vector<qe::Vec3>& carList, qe::Object* par, const qe::TemplateAsset& res,
                    const std::string& name, const qe::TemplateAsset& realCarRes);
    qe::Routine ProduceObstacle(qe::Ref<qe::Object> obstaclePar, Data data);
    void PersonStep(const Data& data, const qe::TemplateAsset& personPack, const qe::TemplateAsset& model);
    void SetAllCarId(qe::Object* root);
    void AdjustCamera(qe::Object* tLevel, qe::Object* tCenter, qe::Object* tRightTop);
    /// The seven paints of the selected car skin, or the colour-blind palette when that is chosen.
    void LoadCarMaterials();
    /// Paint slot `slot` on a car model, and the roof mark that goes with it.
    void PaintModel(qe::Object* model, int slot);
    /// The slots of the saved board's cars in the order the rebuilt level numbers them; empty when a
    /// saved car has none.
    std::vector<int> SavedPaints() const;
    std::map<int, qe::Ref<Car>>* MovingCars(int type);
    qe::Routine LateOpenWin();

    /// `fn` wrapped so that it does nothing once this manager is gone (loads outlive a scene's manager).
    template <class F>
    auto WhileAlive(F fn) {
        return [alive = alive_, fn = std::move(fn)](auto&&... args) {
            if (*alive) fn(std::forward<decltype(args)>(args)...);
        };
    }

    qe::Component& owner_;
    qe::Ref<Car> hintCar_;
    SwipeDir hintDir_ = SwipeDir::Up;
    qe::RoutineHandle hintWait_;
    qe::Routine HintWhenResting(qe::Ref<qe::Object> level);
    void ShowHintNow();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<std::shared_ptr<qe::Material>> carMats_;
    std::vector<int> carPaints_;  ///< slot of each car, by id
    qe::Tween cameraFlight_;
    qe::RoutineHandle obstacleRoutine_;
};
