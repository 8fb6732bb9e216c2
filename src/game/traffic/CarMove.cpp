// The movement half of Car: driving, waiting at the lot edge, leaving the play area, its bubbles and the
// tutorial arrow.

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataMgr.h"
#include "game/hud/LevelHud.h"
#include "game/level/LevelMgr.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"
#include "game/shell/GameRandom.h"
#include "game/traffic/ArrowPop.h"
#include "game/traffic/Car.h"
#include "game/traffic/Express.h"
#include "game/ui/UIMgr.h"

namespace {

// A car past the edge may be noticed up to 0.3 s late, while a waiting car retries every 0.02 s,
// so it starts almost as soon as MayLeave allows it.
constexpr float kOutCheckSeconds = 0.3f;
constexpr float kWaitCheckSeconds = 0.02f;

void ShortBuzzAndEngine() {
    if (SoundMgr* sound = SoundMgr::Instance) {
        sound->Vibrate(true);
        sound->PlayCar();
    }
}

// Mounts a UI pop at the canvas's bottom-left so screen-derived positions can be written as anchored ones.
void PinToBottomLeft(qe::Object& pop) {
    pop.transform().SetLocalPosition({0, 0, 0});
    if (auto* rect = pop.GetComponent<qe::RectTransform>()) rect->SetAnchors({0, 0}, {0, 0});
}

}  // namespace

// The out-of-bounds routine runs from the start, but finds nothing until the car moves, because
// IsCompletelyOut is false for a standing car.
void Car::OnStart() {
    parkState = CarParkState::InPark;
    roadSign = CarMoveRoadSign::None;
    lastStopPos = transform().Position();
    StartRoutine(CirculateCheckOut());
}

// Front means against the transform's right vector, hence the -1. A car sent forward in the lot
// gets Right * -inSpeed; once parkState changes, the same call uses speed instead.
qe::Vec3 Car::DriveVelocity() const {
    if (!isMove) return {0, 0, 0};
    float along = moveFront ? -1.0f : 1.0f;
    float v = parkState == CarParkState::InPark ? inSpeed : speed;
    return transform().Right() * (along * v);
}

// The velocity is rewritten every physics step, so changes to isMove, moveFront or parkState take
// effect without touching the body, and any push on a standing car is wiped out.
void Car::FixedUpdate() {
    if (qe::Rigidbody* rb = body.Get()) rb->velocity = DriveVelocity();
}

// All refusals come before DecreaseWalk, so a swipe on a car that is moving, out of the lot,
// crowed or kinematic costs no walk and leaves the hint alone.
void Car::ToMove(bool front) {
    if (isMove || parkState != CarParkState::InPark || crowed) return;
    qe::Rigidbody* rb = body.Get();
    if (rb && rb->isKinematic) return;
    if (LevelHud* hud = LevelHud::Instance) hud->DecreaseWalk();
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->ClearHint();
    firstMove = false;
    isMove = true;
    moveFront = front;
    if (rb) rb->velocity = DriveVelocity();
}

// Without a level manager the answer is no, so a waiting car goes on waiting.
bool Car::MayLeave(int type, const Car& car) const {
    LevelMgr* mgr = App::GetLevelMgr();
    return mgr && mgr->CheckCanOut(type, car) && !car.isInline;
}

void Car::Leave(const std::function<void()>& ac) {
    ac();
    isMove = true;
    ShortBuzzAndEngine();
}

// True means the car left at once and ac has run; false means IsChecking will run ac later. Call
// it once per stop, since each refusal starts another routine that would run ac again. ac must
// hold a function, as calling an empty one throws.
bool Car::CheckThenMove(int type, std::function<void()> ac, Car& car) {
    if (MayLeave(type, car)) {
        Leave(ac);
        return true;
    }
    ShowExpress("WaitCar" + std::to_string(GameRandom::Range(0, Express::kWaitCarBubbles)), car.GetObject());
    if (SoundMgr* sound = SoundMgr::Instance) sound->PlayTrafficJam();
    StartRoutine(IsChecking(type, std::move(ac), qe::Ref<Car>(&car)));
    return false;
}

// The parameters are taken by value because the routine outlives the call that started it; the Ref
// lets it notice that the car is gone between two tries.
qe::Routine Car::IsChecking(int type, std::function<void()> ac, qe::Ref<Car> car) {
    for (;;) {
        if (Car* c = car.Get(); c && MayLeave(type, *c)) {
            isMove = true;
            ac();
            ShortBuzzAndEngine();
            co_return;
        }
        co_await qe::WaitSeconds(kWaitCheckSeconds);
    }
}

bool Car::IsCompletelyOut() const {
    if (!isMove) return false;
    LevelMgr* mgr = App::GetLevelMgr();
    if (!mgr) return false;
    // The bounds are packed as x = lowest x, y = highest x, z = lowest z, w = highest z. With
    // (-10, 10, -20, 20), a car at z = 21 or x = -11 is out.
    qe::Vec4 out = mgr->GetOutValue();
    qe::Vec3 p = transform().Position();
    return p.z > out.w || p.z < out.z || p.x < out.x || p.x > out.y;
}

qe::Routine Car::CirculateCheckOut() {
    for (;;) {
        if (IsCompletelyOut()) {
            LevelMgr* mgr = App::GetLevelMgr();
            if (mgr) mgr->DecreaseAndCheckCarNums();
            CarDie();
            // Ending the routine here keeps the car from being counted a second time.
            co_return;
        }
        co_await qe::WaitSeconds(kOutCheckSeconds);
    }
}

// Removes the car and adds it to the saved task totals, but does not lower the level's car count:
// CirculateCheckOut and ExitCheck do that themselves, and a new caller must too if the car should
// count.
void Car::CarDie() {
    // The map entry goes before the object is destroyed. The index is the sign minus one, so Right
    // (2) gives 1, and None has no entry to remove.
    if (roadSign != CarMoveRoadSign::None)
        if (LevelMgr* mgr = App::GetLevelMgr()) mgr->RemoveMovingCar(int(roadSign) - 1, *this);
    if (DataMgr* data = App::DataMgr()) {
        TaskVO& task = data->GetTaskVO();
        switch (carScale) {
            case CarScale::Small:
                ++task.smallCar;
                break;
            case CarScale::Mid:
                ++task.midCar;
                break;
            case CarScale::Big:
                ++task.bigCar;
                break;
        }
        data->SaveTaskVO();
    }
    GetWorld().Destroy(&GetObject());
}

// Sets the car moving directly, so none of ToMove's refusals apply and no walk is spent.
void Car::SetInvincible() {
    invincible = true;
    moveFront = true;
    isMove = true;
}

void Car::ShowExpress(const std::string& expressName, qe::Object& carTra) {
    UIMgr* ui = App::GetUIMgr();
    if (!ui) return;
    // The bubble loads asynchronously and the car may be gone by then. StartMove then gets an
    // empty target, and Express destroys itself on its next physics step.
    qe::Ref<qe::Object> target(&carTra);
    ui->AsyncLoadUIPopRes(Express::ResName(expressName), UIType::Deep, [target](qe::Object* bubble) {
        if (!bubble) return;
        PinToBottomLeft(*bubble);
        if (auto* express = bubble->GetComponent<Express>()) express->StartMove(target.Get());
    });
}

void Car::ShowArrow(const std::string& type) {
    UIMgr* ui = App::GetUIMgr();
    if (!ui) return;
    qe::Ref<Car> self(this);
    ui->AsyncLoadUIPopRes("ArrowPop", UIType::Panel, [self, type](qe::Object* arrow) {
        if (!arrow) return;
        Car* car = self.Get();
        // With the car gone nobody would hold the arrow in ap to remove it later, so it is
        // destroyed on arrival.
        if (!car) {
            arrow->GetWorld()->Destroy(arrow);
            return;
        }
        PinToBottomLeft(*arrow);
        car->ap = arrow->GetComponent<ArrowPop>();
        if (ArrowPop* pop = car->ap.Get()) pop->StartMove(type, &car->GetObject());
    });
}

void Car::RemoveArrow() {
    if (ArrowPop* pop = ap.Get()) pop->GetWorld().Destroy(&pop->GetObject());
    ap.Reset();
}

// The arrow is mounted through the UI manager, so it has to be removed explicitly when its car
// goes.
void Car::OnDestroy() {
    RemoveArrow();
}
