// The traffic side of LevelMgr: the books of cars in the lot and on the road, merging, completion,
// the freeze after an accident, the saved board and the level-1 tutorial.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataMgr.h"
#include "game/hud/LevelHud.h"
#include "game/hud/RoulettePanel.h"
#include "game/level/LevelHint.h"
#include "game/level/LevelMgr.h"
#include "game/level/LevelPar.h"
#include "game/platform/SoundMgr.h"
#include "game/platform/UMengReport.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/GameRandom.h"
#include "game/traffic/ArrowPop.h"
#include "game/traffic/Car.h"
#include "game/traffic/CarBounce.h"
#include "game/traffic/ControlPole.h"
#include "game/ui/ToastUtils.h"
#include "game/ui/UIMgr.h"

namespace {

// CheckCanOut counts on this order: the road that feeds side `type` is `type - 1`, and its range
// test runs from kTop to kLeft.
enum Side { kTop = 0, kRight = 1, kDown = 2, kLeft = 3 };

// Distance on the ground plane; y is ignored, so a difference in height does not count.
float GetPosDis(const qe::Vec3& a, const qe::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

void StretchOverScreen(qe::Object& o) {
    if (auto* rect = o.GetComponent<qe::RectTransform>()) rect->StretchOverParent();
}

// Drops the first live car with this id and returns at once, since erasing invalidates the
// iterator. Empty references are passed over and stay in the list.
template <class List>
void EraseFirstId(List& list, int id) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (const Car* c = it->Get(); c && c->id == id) {
            list.erase(it);
            return;
        }
    }
}

}  // namespace

// Gives null for a type outside 0 to 3, which turns AddMovingCar and RemoveMovingCar into no-ops
// for it.
std::map<int, qe::Ref<Car>>* LevelMgr::MovingCars(int type) {
    switch (type) {
        case kTop:
            return &topMovingCars;
        case kRight:
            return &rightMovingCars;
        case kDown:
            return &downMovingCars;
        case kLeft:
            return &leftMovingCars;
        default:
            return nullptr;
    }
}

// The book is keyed by car id, so adding a car twice leaves one entry.
void LevelMgr::AddMovingCar(int type, Car& c) {
    if (auto* cars = MovingCars(type)) (*cars)[c.id] = qe::Ref<Car>(&c);
}

void LevelMgr::RemoveMovingCar(int type, Car& c) {
    if (auto* cars = MovingCars(type)) cars->erase(c.id);
}

namespace {

// Position along the flow of side `type`'s lane.
float Along(int type, const qe::Vec3& p) {
    // The value grows the way the cars drive, so a larger one means further ahead on all four
    // sides. On the right road z = 5 and z = 3 give -5 and -3: the car at z = 3 leads by 2.
    switch (type) {
        case kTop:
            return p.x;
        case kRight:
            return -p.z;
        case kDown:
            return -p.x;
        default:
            return p.z;
    }
}

}  // namespace

// Answers whether car `c` may merge onto road `type` now. It has to pass two scans, first the
// feeding road, then the road itself, and the first car that is too close refuses it. A type
// outside the four sides is let through unchecked, and the top road skips the feeding scan.
bool LevelMgr::CheckCanOut(int type, const Car& c) const {
    if (type < kTop || type > kLeft) return true;
    const qe::Vec3 at = c.transform().Position();
    // Where the car will enter the lane, and the road a car upstream covers while it gets there.
    const bool laneAlongX = type == kTop || type == kDown;
    // goodPos holds the lane centres in the order top z, down z, right x, left x, which is not the
    // order of Side.
    const float lane = goodPos[size_t(type == kTop ? 0 : type == kDown ? 1 : type == kRight ? 2 : 3)];
    const qe::Vec3 entry = laneAlongX ? qe::Vec3(at.x, at.y, lane) : qe::Vec3(lane, at.y, at.z);
    // Cars on the road drive as fast as the merging one, so a car upstream closes in by the way across; a
    // car bumped out stands still while it moves out and turns.
    const float travel =
        c.noTurn ? c.speed * Car::kSideBumpSeconds : std::fabs(laneAlongX ? lane - at.z : lane - at.x);
    // Both scans measure from this point, the spot where the car joins the lane, and not from
    // where it stands now.
    const float entryU = Along(type, entry);
    // Smallest distance between the two centres: half of each length plus the margin.
    auto room = [&](const Car& o) {
        return (CarBounce::Length(o.carScale) + CarBounce::Length(c.carScale)) / 2 + kMergeMargin;
    };
    // The feeding road: blocked within 8 of the car, or when a car on it reaches the entry before there is
    // room (its way runs to the corner and on along this lane).
    if (type != kTop) {
        // Only kRight, kDown and kLeft get here, so `feed` is never negative.
        const int feed = type - 1;
        const auto* cars = feed == kTop     ? &topMovingCars
                           : feed == kRight ? &rightMovingCars
                                            : &downMovingCars;
        // The corner is where the feeding lane crosses this one, so it takes one coordinate from
        // each: for kRight the x of the right lane and the z of the top lane.
        const qe::Vec3 corner = type == kRight  ? qe::Vec3(goodPos[2], 0, goodPos[0])
                                : type == kDown ? qe::Vec3(goodPos[2], 0, goodPos[1])
                                                : qe::Vec3(goodPos[3], 0, goodPos[1]);
        for (const auto& [id, ref] : *cars) {
            const Car* o = ref.Get();
            if (!o) continue;
            qe::Vec3 p = o->transform().Position();
            if (GetPosDis(p, at) <= carAndCarBigDis) return false;
            // Road left to the corner plus road from the corner to the entry. For kRight with the
            // corner at x = 10, z = 20, a feeding car at x = 4 and the entry at z = 15, that is 6
            // + 5 = 11.
            float way = (Along(feed, corner) - Along(feed, p)) + (entryU - Along(type, corner));
            if (way <= room(*o) + travel) return false;
        }
    }
    // The same road: a car ahead needs the gap, a car coming needs the big gap (the top road's gap is the
    // same both ways), and at least the room it closes while this car gets onto the lane.
    const auto* cars = type == kTop     ? &topMovingCars
                       : type == kRight ? &rightMovingCars
                       : type == kDown  ? &downMovingCars
                                        : &leftMovingCars;
    for (const auto& [id, ref] : *cars) {
        const Car* o = ref.Get();
        // The merging car may be in the book itself; measured against its own position it could
        // refuse itself.
        if (!o || o == &c) continue;
        // Positive when the other car is ahead of the entry, negative when it still has to pass
        // it.
        float du = Along(type, o->transform().Position()) - entryU;
        if (du >= 0) {
            if (du <= std::max(carAndCarDis, room(*o))) return false;
        } else {
            float gap = type == kTop ? carAndCarDis : carAndCarBigDis;
            // `travel` counts only for a car coming from behind, which closes in during the merge.
            // With a room of 5 and a travel of 4 it must be more than 9 back, or more than `gap`
            // if that is larger.
            if (-du <= std::max(gap, room(*o) + travel)) return false;
        }
    }
    return true;
}

// Tells whether the car's end touches the lot edge on `side`, for a car that moves along that
// axis. Sides count from 1 here (top, right, down, left), one more than in Side. lotEdges is read
// as low x, high x, low z, high z. A vertical car of length 4 at z = 10 ends at 12, so it is on
// side 1 when lotEdges[3] is within 0.05 of 12.
bool LevelMgr::OnEdgeCell(int side, const Car& car, const qe::Vec3& pos) const {
    constexpr float kOnEdge = 0.05f;
    const float half = CarBounce::Length(car.carScale) / 2;
    const bool vertical = car.canMove == MoveType::Vertical;
    switch (side) {
        case 1:
            return vertical && std::fabs(pos.z + half - lotEdges[3]) < kOnEdge;
        case 2:
            return !vertical && std::fabs(pos.x + half - lotEdges[1]) < kOnEdge;
        case 3:
            return vertical && std::fabs(pos.z - half - lotEdges[2]) < kOnEdge;
        case 4:
            return !vertical && std::fabs(pos.x - half - lotEdges[0]) < kOnEdge;
        default:
            return false;
    }
}

// Does two different jobs. With `removeObj` false it strikes car `id` off canRemoveList; with true
// it ignores `id`, picks a random entry, strikes it off and calls SetInvincible on that car.
void LevelMgr::RemoveCar(bool removeObj, int id) {
    if (!removeObj) {
        EraseFirstId(canRemoveList, id);
        return;
    }
    if (canRemoveList.empty()) return;
    size_t pick = size_t(GameRandom::Range(0, int(canRemoveList.size())));
    // The reference is copied out before the erase, because the slot it came from is gone
    // afterwards.
    qe::Ref<Car> car = canRemoveList[pick];
    canRemoveList.erase(canRemoveList.begin() + long(pick));
    if (Car* c = car.Get()) c->SetInvincible();
}

void LevelMgr::OnlyRemoveCar(int id) {
    EraseFirstId(canRemoveList, id);
}

// Looks only at the cars in canRemoveList, so one already struck off does not hold up a hint.
bool LevelMgr::AnyInParkCarMoving() const {
    for (const qe::Ref<Car>& ref : canRemoveList)
        if (const Car* c = ref.Get(); c && c->isMove) return true;
    return false;
}

void LevelMgr::DecreaseAndCheckCarNums() {
    // The old value is compared, so the win runs only on the step from 1 to 0. From 3 the count
    // drops to 2 and returns; a call at 0 gives -1 and returns too, so the win is not booked
    // twice.
    if (nowCarNums-- != 1) return;
    LevelHud* hud = LevelHud::Instance;
    if (hud) hud->SetBtnAlive(false);
    DataMgr* data = App::DataMgr();
    // Read once before the win is booked, so the report and the unlock below use the same level
    // number.
    int level = data ? data->GetPlayLevel() : 1;
    if (data) {
        App* app = App::Instance();
        const LevelDataSO* file = app ? app->GetLevelData(level) : nullptr;
        int par = app ? app->GetLevelPar(level) : 0;
        int steps = hud ? hud->usedWalk : 0;
        // Without level data the budget equals par, which leaves no slack: any step over par earns
        // one star. With par 10 and a walk of 16 the slack is 6, so 13 steps still earn two stars
        // and 14 earn one.
        data->WinPlayedLevel(RoulettePanel::kBaseCoins, steps,
                             LevelPar::Stars(steps, par, file ? file->walk : par));
    }
    UMengReport::EndLevel(level, true, hud ? hud->nowSecondNums : 0);
    if (App* app = App::Instance()) app->CheckAndUnLockLevelSome(level);
    if (SoundMgr* sound = SoundMgr::Instance) sound->Vibrate(false);
    if (hud) hud->isStop = true;
    owner_.StartRoutine(LateOpenWin());
}

// Runs over several frames: sound and ribbon first, then the wait, then the ribbon closes and the
// win panel loads.
qe::Routine LevelMgr::LateOpenWin() {
    if (SoundMgr* sound = SoundMgr::Instance) sound->PlayCaidai();
    if (UIMgr* ui = App::GetUIMgr())
        if (qe::Object* ribbon = ui->LoadUIRes("ColorRibborn", UIType::Panel)) StretchOverScreen(*ribbon);
    co_await qe::WaitSeconds(kRibbonSeconds);
    // Fetched again after the wait, since the manager found before it may be gone by now.
    UIMgr* ui = App::GetUIMgr();
    if (!ui) co_return;
    ui->Close("ColorRibborn");
    // The load finishes later, so the buttons switched off in DecreaseAndCheckCarNums come back in
    // the callback, once the panel is there.
    ui->AsyncLoadUIRes("WinPanel", UIType::Panel, [](qe::Object* panel) {
        if (!panel) return;
        StretchOverScreen(*panel);
        if (LevelHud* hud = LevelHud::Instance) hud->SetBtnAlive(true);
    });
}

void LevelMgr::UpPole() {
    if (ControlPole* pole = controlPole.Get()) pole->TurnUp();
}

void LevelMgr::DownPole() {
    if (ControlPole* pole = controlPole.Get()) pole->TurnDown();
}

void LevelMgr::PlayColorRibbirn3D() {
    if (ControlPole* pole = controlPole.Get()) pole->PlayEffect();
}

// Takes down the old arrow and stops an earlier wait before starting a new one, so repeated
// requests leave a single hint pending.
void LevelMgr::ShowHint() {
    ClearHint();
    hintWait_.Stop();
    hintWait_ = owner_.StartRoutine(HintWhenResting(nowLevelObj));
}

// `level` is passed by value so the coroutine holds its own reference while it is suspended.
qe::Routine LevelMgr::HintWhenResting(qe::Ref<qe::Object> level) {
    co_await qe::WaitUntil([this] { return !AnyInParkCarMoving(); });
    // A level rebuilt meanwhile gets no hint meant for the old one.
    if (level && level.Get() == nowLevelObj.Get()) ShowHintNow();
}

// Builds a solver board from the cars as they stand, solves it and points an arrow at the first
// move of the solution. Without level data or a level object it does nothing.
void LevelMgr::ShowHintNow() {
    DataMgr* player = Player();
    App* app = App::Instance();
    const LevelDataSO* file =
        app && player ? app->GetLevelData(DontDestroy::CalculateLoadedLevel(player->GetPlayLevel(), 2))
                      : nullptr;
    if (!file || !nowLevelObj) return;
    try {
        LiveBoard live = LevelHint::Board(*file, LevelCars(), nowLevelObj->transform().Position());
        SolveResult best = LevelSolver::Solve(live.board);
        if (!best.solved || best.moves.empty()) {
            // The rules keep every lot solvable: this is a fault worth the whole board in the log.
            qe::Log::Error(qe::Format("hint: level {0} cannot be solved from {1}", file->level,
                                      LevelHint::Describe(live.board)));
            if (ToastUtils* toast = ToastUtils::Instance) toast->Tips(kHintNone);
            return;
        }
        // The solver names a car by its index on the board, and live.cars is read with that same
        // index.
        Car* car = live.cars[size_t(best.moves[0].car)];
        car->ShowArrow(SwipeDirName(best.moves[0].dir));
        // Remembered so that ClearHint can take the arrow off this car again.
        hintCar_ = car;
        hintDir_ = best.moves[0].dir;
    } catch (const BoardError& e) {
        qe::Log::Error(qe::Format("hint: level {0}: {1}", file->level, e.what()));
        if (ToastUtils* toast = ToastUtils::Instance) toast->Tips(kHintNone);
    }
}

void LevelMgr::ClearHint() {
    if (Car* car = hintCar_.Get()) car->RemoveArrow();
    hintCar_.Reset();
}

// Collects the cars found on the first child of each holder under allCarPar. Dead objects and
// empty holders are skipped, and without a parent the list is empty.
std::vector<Car*> LevelMgr::LevelCars() const {
    std::vector<Car*> cars;
    const qe::Object* par = allCarPar.Get();
    if (!par) return cars;
    for (const auto& holder : par->Children()) {
        if (!holder->IsAlive() || holder->ChildCount() == 0) continue;
        const qe::Object* body = holder->Child(0);
        if (!body->IsAlive()) continue;
        if (Car* car = body->GetComponent<Car>()) cars.push_back(car);
    }
    return cars;
}

// Freezes the moving cars and notes which they were, for SetAllSaveStopCarMove to start again.
// Clearing first keeps cars of an earlier freeze from being restarted.
void LevelMgr::StopAndSaveAllMovingCars() {
    haveMovedCars.clear();
    for (Car* car : LevelCars()) {
        if (!car->isMove) continue;
        haveMovedCars.emplace_back(car);
        car->SetMove(false);
    }
}

void LevelMgr::SetAllSaveStopCarMove() {
    for (const qe::Ref<Car>& ref : haveMovedCars) {
        Car* car = ref.Get();
        if (!car) continue;
        // The car goes back to its last stop before it starts, so it repeats the whole drive and
        // does not resume halfway.
        car->transform().SetPosition(car->lastStopPos);
        car->SetMove(true);
    }
}

// Records the cars still in the park, and has a side effect: those on the move are stopped. Each
// of these is saved at its last stop and counted in `otherWalk`. Five parked cars with two of them
// driving give five records and an `otherWalk` of 2.
std::vector<CarTempData> LevelMgr::GetAllInParkMoveData(int& otherWalk) {
    std::vector<CarTempData> board;
    otherWalk = 0;
    for (Car* car : LevelCars()) {
        if (car->parkState != CarParkState::InPark) continue;
        CarTempData record{car->canMove, car->carScale, car->transform().Position(), car->paint};
        if (car->isMove) {
            ++otherWalk;
            record.pos = car->lastStopPos;
            car->SetMove(false);
        }
        board.push_back(record);
    }
    return board;
}

void LevelMgr::RefreshLevel() {
    if (LevelHud* hud = LevelHud::Instance) hud->FreshShowData(true);
    if (qe::Object* level = nowLevelObj.Get()) World().Destroy(level);
    LoadLevel();
}

void LevelMgr::ShowTutorial(int level) {
    if (level == 1) PlanForLevel1();
}

// Fills two queues that run in step, cars and swipe directions, then shows the first arrow. Cars
// are recognised by the local z of their holder, so moving them in the level breaks the match.
void LevelMgr::PlanForLevel1() {
    level1CarsQueue.clear();
    controlCarMoveLevel1Queue.clear();
    level1CarsArray = {};
    if (const qe::Object* par = allCarPar.Get()) {
        for (const auto& holder : par->Children()) {
            if (holder->ChildCount() == 0) continue;
            int slot = -1;
            // Rounded, so a holder at 36.8 still counts as 37 and takes slot 0.
            switch (int(std::lround(holder->transform().LocalPosition().z))) {
                case 37:
                    slot = 0;
                    break;
                case 40:
                    slot = 1;
                    break;
                case 41:
                    slot = 2;
                    break;
                case 38:
                    slot = 3;
                    break;
                default:
                    break;
            }
            if (slot >= 0) level1CarsArray[size_t(slot)] = holder->Child(0)->GetComponent<Car>();
        }
    }
    // A slot that found no car is queued as an empty reference, which keeps each later car paired
    // with its own direction.
    for (const qe::Ref<Car>& car : level1CarsArray) level1CarsQueue.push_back(car);
    for (const char* direction : controlCarMoveLevel1) controlCarMoveLevel1Queue.emplace_back(direction);
    ShowCarArrow();
}

// Marks the front car with the front direction. It does nothing when either queue has run out or
// the car is gone.
void LevelMgr::ShowCarArrow() {
    if (level1CarsQueue.empty() || controlCarMoveLevel1Queue.empty()) return;
    Car* car = level1CarsQueue.front().Get();
    if (!car) return;
    car->ShowArrow(controlCarMoveLevel1Queue.front());
    car->courseAlive = true;
}

void LevelMgr::PulseTutorialArrow() {
    if (level1CarsQueue.empty()) return;
    if (Car* car = level1CarsQueue.front().Get())
        if (ArrowPop* pop = car->ap.Get()) pop->Pulse();
}

// Both queues advance together, or the next car would get the direction of another.
void LevelMgr::ChangeCarShowArrow() {
    if (!level1CarsQueue.empty()) level1CarsQueue.pop_front();
    if (!controlCarMoveLevel1Queue.empty()) controlCarMoveLevel1Queue.pop_front();
    ShowCarArrow();
}
