// The contact half of Car: stopping and settling against cars, walls and obstacles, the wobbles, queueing
// behind a waiting car, the side-bump exit, and the pedestrian accident with its revive.
#include <iterator>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/FailPanel.h"
#include "game/hud/LevelHud.h"
#include "game/level/LevelMgr.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"
#include "game/shell/EventMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/GameRandom.h"
#include "game/traffic/Car.h"
#include "game/traffic/CarBounce.h"
#include "game/traffic/Express.h"
#include "game/traffic/PersonPatrol.h"
#include "game/traffic/QuickCheck.h"
#include "game/ui/ToastUtils.h"
#include "game/ui/UIMgr.h"

namespace {

constexpr float kBounceSeconds = 0.4f;
constexpr float kSideTurn = 90;
constexpr float kSideTurnSeconds = 0.2f;
constexpr float kSideWaitSeconds = 0.02f;
// The move onto the lane and the turn share kSideBumpSeconds: 0.4 - 0.2 leaves 0.2 s for the move.
constexpr float kSideOutSeconds = Car::kSideBumpSeconds - kSideTurnSeconds;
constexpr float kWallTilt = 10;
constexpr float kWallShift = 0.05f;
constexpr float kWallSeconds = 0.15f;
constexpr float kWallBackAfter = 0.14f;
constexpr float kInlineTilt = 10;
constexpr float kInlineSeconds = 0.2f;
constexpr float kQueueCheckSeconds = 0.1f;
constexpr qe::Vec3 kCrashRise{3, 2, 0};
constexpr float kCrashRiseSeconds = 1;
constexpr float kCrashFallAfter = 0.98f;
constexpr float kCrashFallSeconds = 1;
constexpr float kCrashSpin = 361;
constexpr float kCrashSpinSeconds = 2;
constexpr float kProbeSeconds = 0.05f;
constexpr float kProbeLift = 0.1f;
constexpr float kProbeShrink = 0.2f;
constexpr int kReviveWalk = 3;
constexpr const char* kHitPersonTip = "撞到行人";

void PlayThrustCar() {
    if (SoundMgr* sound = SoundMgr::Instance) sound->PlayThrustCar();
}

// The pedestrian accident makes the body kinematic, and the contact handlers use this to ignore a
// crashed car until its revive. A car without a body counts as not kinematic.
bool IsKinematic(const Car& car) {
    const qe::Rigidbody* rb = car.body.Get();
    return rb && rb->isKinematic;
}

bool OnHinderLayer(const qe::Object& o) {
    const qe::World* world = o.GetWorld();
    return world && world->layers.LayerToName(o.Layer()) == "Hinder";
}

// The heading a car rests at: tilts are taken off, its turn about the vertical stays.
float RestYaw(const qe::Object& o) {
    return o.transform().LocalEuler().y;
}

void Stretch(qe::Object& screen) {
    if (auto* rect = screen.GetComponent<qe::RectTransform>()) rect->StretchOverParent();
}

}  // namespace

// An invincible car reacts to nothing. Pedestrians are tested first, then the "Hinder" layer, then
// the "Car" tag; an object tagged "Person" without a PersonPatrol falls through to the later
// tests.
void Car::OnTriggerEnter(qe::Collider& other) {
    if (invincible) return;
    qe::Object& o = other.GetObject();
    if (o.CompareTag("Person")) {
        if (auto* person = o.GetComponent<PersonPatrol>()) {
            if (!isMove || parkState != CarParkState::InPark) return;
            // Die is set by the first accident, so a second car can't start another with the same
            // person.
            if (IsKinematic(*this) || person->Die) return;
            ShowTouchMan(*person);
            return;
        }
    }
    if (OnHinderLayer(o)) {
        HitHinder(o);
        return;
    }
    if (!o.CompareTag("Car")) return;
    if (Car* car = o.GetComponent<Car>()) HitCar(*car);
}

void Car::HitHinder(qe::Object& hinder) {
    if (parkState != CarParkState::InPark || IsKinematic(*this)) return;
    // Met in the same step as a car it settles against: that bounce holds, and a wall or obstacle in the
    // row ahead makes it no side bump.
    if (!isMove && settledStep_ == GetWorld().time.physicsSteps) {
        colSide = false;
        return;
    }
    PlayThrustCar();
    isMove = false;
    StopVelocity();
    // While firstMove is set the car only stops, with no tilt of the wall and no bounce.
    if (firstMove) return;
    std::optional<bool> hor = CarBounce::WallIsHor(hinder.Name());
    if (hor) {
        qe::Vec3 wall = hinder.transform().Position();
        ShowTouchWall(hinder, CarBounce::WallUpright(*hor, wall, transform().Position()), *hor);
        // Only a wall passes true, which drops the car's side mark after the bounce; with an
        // obstacle the mark depends on the edge-cell test alone.
        CheckTouchThenReturn(hinder, CarBounce::StopDistance(carScale, CarBounce::Hit::Wall), true);
    } else {
        CheckTouchThenReturn(hinder, CarBounce::StopDistance(carScale, CarBounce::Hit::Obstacle), false);
    }
    // Comes after the bounce is set up, so the target is worked out from the contact position and
    // not from the pinned lane.
    StopInPlace();
}

// Handles a contact for this car only. One that was driving in the lot plays the hit, may queue or
// wobble the other car, and settles. One that stood still only has its velocity cleared and its
// resting place refreshed. One driving at the lot's edge carries on.
void Car::HitCar(Car& other) {
    if (parkState == CarParkState::FullOutPark || IsKinematic(*this)) return;
    // Kept because isMove is cleared below, while the later steps depend on the state at contact.
    const bool wasDriving = isMove;
    if (parkState == CarParkState::InPark && wasDriving) {
        if (other.invincible || other.parkState == CarParkState::FullOutPark) return;
        // The car ahead is itself waiting on this axis, so this one queues behind it: it still
        // stops and settles below, and WaitAWhile sets it driving again later.
        if (other.crowed && other.canMove == canMove) {
            crowed = true;
            StartRoutine(WaitAWhile(qe::Ref<Car>(&other)));
        }
        PlayThrustCar();
        ShowExpress("Crash" + std::to_string(GameRandom::Range(0, Express::kCrashBubbles)),
                    other.GetObject());
        if (other.parkState == CarParkState::InPark && !crowed) CheckAndLetOtherInline(other);
    } else if (parkState == CarParkState::OutPark && wasDriving) {
        return;
    }
    // A car of its own axis met in the same step as the car it settles against: no side bump.
    if (!wasDriving && settledStep_ == GetWorld().time.physicsSteps && other.canMove == canMove)
        colSide = false;
    isMove = false;
    StopVelocity();
    if (!firstMove && wasDriving) {
        // Marks the physics step, so a further contact within it can cancel the side bump without
        // starting a second bounce.
        settledStep_ = GetWorld().time.physicsSteps;
        JudgeThenReturn(other);
        StopInPlace();
    }
    // Must follow JudgeThenReturn, which compares the bounce target with the old stop position to
    // tell whether the car was stuck. Once the bounce ends, its target replaces this value.
    if (!IsKinematic(*this)) lastStopPos = transform().Position();
}

void Car::JudgeThenReturn(Car& other) {
    if (other.parkState == CarParkState::FullOutPark) return;
    const bool same = other.canMove == canMove;
    // Only a hit on a car of the other axis can become a side bump; the flag is read when the
    // bounce ends.
    if (!same) colSide = true;
    CheckTouchThenReturn(other.GetObject(),
                         CarBounce::StopDistance(carScale, CarBounce::Hit::Car, other.carScale, same), false);
}

void Car::CheckTouchThenReturn(qe::Object& tra, float offsetValue, bool hinder) {
    qe::Vec3 target =
        CarBounce::Target(canMove, carScale, transform().Position(), tra.transform().Position(), offsetValue);
    Puff();
    // A car that stood at x 3.5 and settles at 3.5 again has moved 0, less than 0.05, so it
    // shakes. The shake moves the model child and the bounce moves the car itself, so both can run
    // together.
    if (glm::distance(target, lastStopPos) < kStuckDistance) StartRoutine(Shake());
    StartRoutine(ShowTouchLocalCar(target, hinder, kBounceSeconds));
}

qe::Routine Car::Shake() {
    qe::Object* model = GetObject().Find(kRealCar);
    if (!model) co_return;
    qe::Ref<qe::Object> ref(model);
    const qe::Vec3 rest = model->transform().LocalPosition();
    // Swings of 0.15, -0.15, 0.075 and -0.075 die away, and the final 0 brings the model back to
    // rest. Five steps share 0.24 s, 0.048 s each.
    const float offsets[] = {kShakeAmount, -kShakeAmount, kShakeAmount * 0.5f, -kShakeAmount * 0.5f, 0};
    const float each = kShakeSeconds / float(std::size(offsets));
    for (float x : offsets) {
        if (!ref) co_return;
        qe::Tween::LocalMove(ref.Get(), rest + qe::Vec3(x, 0, 0), each);
        co_await qe::WaitSeconds(each);
    }
}

void Car::Puff() {
    // The smoke comes from the end that took the hit.
    head = moveFront;
    EventMgr::Instance().Excute(EventType::ShowSmokeEvent + std::to_string(id));
}

// Rest: a car that hits a car, a wall or an obstacle comes to rest on the whole cells right next to it.
// Side bump: a car on the lot's edge cell at one end carries that side's mark; swiped away from that edge
// straight into a car of the other axis (nothing else in the row ahead), it leaves the lot by the marked
// side.
qe::Routine Car::ShowTouchLocalCar(qe::Vec3 pos, bool hinder, float time) {
    qe::Tween::Move(&GetObject(), pos, time);
    co_await qe::WaitSeconds(time);
    LevelMgr* mgr = App::GetLevelMgr();
    // A car that came to rest away from the marked edge loses its mark before the side bump is
    // decided, so it can't leave from the middle of the lot.
    if (should30 != 0 && parkState == CarParkState::InPark && mgr && !mgr->OnEdgeCell(should30, *this, pos))
        should30 = 0;
    if (GetOutFirst()) StartRoutine(SideBumpExit());
    if (hinder && should30 != 0) should30 = 0;
    // Reset after the decision above, so each side bump needs a fresh hit on a crossing car.
    colSide = false;
    lastStopPos = pos;
}

bool Car::GetOutFirst() const {
    return colSide && should30 != 0 && !complete30;
}

qe::Routine Car::SideBumpExit() {
    // Set before the first wait, so another bounce can't start a second exit.
    complete30 = true;
    noTurn = true;
    courseAlive = true;
    crowed = false;
    LevelMgr* mgr = App::GetLevelMgr();
    // Gone from the lot for the remove-a-car item and the out-of-steps watch.
    if (mgr) mgr->RemoveCar(false, id);
    if (mSign) {
        parkState = CarParkState::FullOutPark;
        co_return;
    }
    mSign = true;
    // Copied because a bounce that ends during the waits below may clear should30.
    const int side = should30;
    // It waits on its edge cell, standing in the way of the lot's cars, until the road has room for it.
    parkState = CarParkState::OutPark;
    // The manager is fetched again on each round, as it may go away during a wait; the loop then
    // ends. Sides count from 1 and the manager's roads from 0, so side 3 asks for road 2.
    while ((mgr = App::GetLevelMgr()) && !mgr->CheckCanOut(side - 1, *this))
        co_await qe::WaitSeconds(kSideWaitSeconds);
    // From here HitCar ignores this car's contacts, and a car driving in the lot passes it without
    // a bounce.
    parkState = CarParkState::FullOutPark;
    bool out =
        firstPoint && afterPoint &&
        CarBounce::FacesOut(side, firstPoint->transform().Position(), afterPoint->transform().Position());
    // Measured before the move and the turn, while the two ends still show which of them points
    // out of the lot.
    reverse = !out;
    // Out onto the lane, not in one jump, and only then the turn, which would swing its ends into the
    // neighbours in the lot; it is on the road's books from the start.
    NameSignRoad(side);
    if (mgr)
        qe::Tween::Move(&GetObject(), CarBounce::OntoLane(side, transform().Position(), mgr->goodPos),
                        kSideOutSeconds);
    co_await qe::WaitSeconds(kSideOutSeconds);
    // The turn is relative to the current heading: +90 with the front facing out, -90 with the
    // back facing out.
    qe::Tween::LocalRotate(&GetObject(), {0, out ? kSideTurn : -kSideTurn, 0}, kSideTurnSeconds)
        .SetRelative();
    co_await qe::WaitSeconds(kSideTurnSeconds);
    // Either turn leaves the front pointing along the road's flow, so the car drives on front first.
    moveFront = true;
    isMove = true;
    PlayParticle();
}

void Car::NameSignRoad(int side) {
    // The cast relies on the enum's values matching the side numbers 1 to 4.
    roadSign = CarMoveRoadSign(side);
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->AddMovingCar(side - 1, *this);
}

void Car::ShowTouchWall(qe::Object& obj, bool upright, bool hor) {
    // The rotation target is a full set of angles, so the wall's own heading, 0 for "Hor" and 90
    // for "Ver", has to be given again or the wall would turn.
    const float yaw = hor ? 0.0f : 90.0f;
    const float tilt = upright ? kWallTilt : -kWallTilt;
    const float shift = upright ? kWallShift : -kWallShift;
    qe::Object* wall = &obj;
    qe::Tween::LocalRotate(wall, {tilt, yaw, 0}, kWallSeconds);
    qe::Tween::To<float>(
        wall, [wall] { return wall->transform().LocalPosition().z; },
        [wall](float z) {
            // Reads the position afresh and replaces only z, leaving x and y to whatever else sets
            // them.
            qe::Vec3 p = wall->transform().LocalPosition();
            wall->transform().SetLocalPosition({p.x, p.y, z});
        },
        shift, kWallSeconds)
        .SetRelative();
    // The way back starts at 0.14 s, just before the 0.15 s tilt ends, so the wall doesn't pause.
    // The tilt returns to 0, and the opposite relative shift undoes the first: 0.05, then -0.05.
    qe::Sequence back = qe::Sequence::Create(wall);
    back.AppendInterval(kWallBackAfter)
        .Append(qe::Tween::LocalRotate(wall, {0, yaw, 0}, kWallSeconds))
        .Join(qe::Tween::To<float>(
                  wall, [wall] { return wall->transform().LocalPosition().z; },
                  [wall](float z) {
                      qe::Vec3 p = wall->transform().LocalPosition();
                      wall->transform().SetLocalPosition({p.x, p.y, z});
                  },
                  -shift, kWallSeconds)
                  .SetRelative());
}

void Car::CheckAndLetOtherInline(Car& other) {
    const bool same = other.canMove == canMove;
    // Cars level along the driving axis give no direction, so there is no wobble. A vertical car
    // at z 2 hitting one at z 6 gives forward, a tilt of +10 degrees.
    if (std::optional<bool> forward =
            CarBounce::InlineForward(canMove, transform().Position(), other.transform().Position(), same))
        other.ReceiveInline(*forward, same);
}

void Car::ReceiveInline(bool forward, bool sameMoveType) {
    // Set before the routine and cleared at its end, so it covers the whole 0.4 s of tipping and
    // righting.
    isInline = true;
    StartRoutine(Inline(forward ? kInlineTilt : -kInlineTilt, sameMoveType));
}

qe::Routine Car::Inline(float v, bool same) {
    const float yaw = RestYaw(GetObject());
    // A bump from a car of the same axis tilts about local z, one from a crossing car about local
    // x; the yaw is kept in both.
    qe::Tween::LocalRotate(&GetObject(), same ? qe::Vec3(0, yaw, v) : qe::Vec3(v, yaw, 0), kInlineSeconds);
    co_await qe::WaitSeconds(kInlineSeconds);
    qe::Tween::LocalRotate(&GetObject(), {0, yaw, 0}, kInlineSeconds);
    co_await qe::WaitSeconds(kInlineSeconds);
    isInline = false;
}

// The wait also ends if the car ahead is gone. Clearing crowed then releases a car waiting on this
// one, so a queue starts from the front, one car after another, with a check every 0.1 s.
qe::Routine Car::WaitAWhile(qe::Ref<Car> c) {
    while (c && c->crowed) co_await qe::WaitSeconds(kQueueCheckSeconds);
    isMove = true;
    crowed = false;
}

void Car::StopVelocity() {
    if (qe::Rigidbody* rb = body.Get()) rb->velocity = {0, 0, 0};
}

void Car::StopInPlace() {
    StopVelocity();
    qe::Vec3 p = transform().Position();
    // A pinned coordinate overrides where the contact left the car, so hits can't push it off its
    // lane.
    if (remX) p.x = remXPos;
    if (remZ) p.z = remZPos;
    transform().SetPosition(p);
}

// Freezes the scene in this order: the person, this car, the other moving cars, then input through
// canToMove. PosHaveCar undoes these steps after a revive, so a new step here needs its
// counterpart there.
void Car::ShowTouchMan(PersonPatrol& person) {
    if (LevelHud* hud = LevelHud::Instance) hud->Person0StopWalkCompute();
    person.stop = true;
    person.Die = true;
    if (SoundMgr* sound = SoundMgr::Instance) sound->PlayThrustPerson();
    isMove = false;
    // Saved before the crash animation spins the car; Revive puts it back.
    restRotation_ = transform().LocalRotation();
    if (qe::Rigidbody* rb = body.Get()) {
        rb->velocity = {0, 0, 0};
        rb->isKinematic = true;
    }
    if (ToastUtils* toast = ToastUtils::Instance) toast->Tips(kHitPersonTip);
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->StopAndSaveAllMovingCars();
    if (App* app = App::Instance()) app->canToMove = false;

    UIMgr* ui = App::GetUIMgr();
    if (!ui) return;
    qe::Ref<Car> self(this);
    qe::Ref<PersonPatrol> man(&person);
    // The mask loads asynchronously, so car and person are held as Refs and the car is checked
    // before its routine starts.
    ui->AsyncLoadUIRes("HideMask", UIType::Pop, [self, man](qe::Object* mask) {
        Stretch(*mask);
        if (Car* car = self.Get()) car->StartRoutine(car->CrashThenFail(qe::Ref<qe::Object>(mask), man));
    });
}

qe::Routine Car::CrashThenFail(qe::Ref<qe::Object> mask, qe::Ref<PersonPatrol> man) {
    qe::Vec3 rise = kCrashRise;
    if (man && firstPoint && afterPoint) {
        qe::Vec3 at = man->transform().Position();
        float toFront = glm::distance(at, firstPoint->transform().Position());
        float toBack = glm::distance(at, afterPoint->transform().Position());
        // With the person nearer the front, or equally near both ends, the car is thrown toward
        // -x, otherwise toward +x.
        if (!(toFront > toBack)) rise.x = -rise.x;
    }
    qe::Object* self = &GetObject();
    qe::Tween::LocalMove(self, rise, kCrashRiseSeconds).SetRelative();
    qe::Tween::LocalRotate(self, {0, 0, kCrashSpin}, kCrashSpinSeconds, qe::RotateMode::Beyond360)
        .SetRelative();
    co_await qe::WaitSeconds(kCrashFallAfter);
    // Starts 0.02 s before the rise ends, so the arc has no stop at the top. Rise and fall add up
    // to 6 units along x and 0 in height, and the 2 s spin covers both.
    qe::Tween::LocalMove(self, {rise.x, -rise.y, 0}, kCrashFallSeconds).SetRelative();
    co_await qe::WaitSeconds(kCrashFallSeconds);

    UIMgr* ui = App::GetUIMgr();
    if (!ui) co_return;
    qe::Ref<Car> car(this);
    ui->AsyncLoadUIRes(FailPanel::kKey, UIType::Pop, [car, mask, man](qe::Object* panel) {
        // The mask stays up until the panel has loaded, so the screen is covered throughout.
        if (qe::Object* m = mask.Get()) m->GetWorld()->Destroy(m);
        Stretch(*panel);
        auto* fail = panel->GetComponent<FailPanel>();
        if (!fail) return;
        fail->SetDes(
            FailType::KillMan,
            [car, man] {
                // The panel may outlive the car, so the revive looks it up again and does nothing
                // if it is gone.
                if (Car* c = car.Get()) c->Revive(man);
            },
            man ? &man->GetObject() : nullptr);
    });
}

void Car::Revive(qe::Ref<PersonPatrol> man) {
    // The crash leaves lastStopPos untouched, so the car returns to its last stop and not to where
    // it hit the person.
    transform().SetPosition(lastStopPos);
    // The crash's spin ends a degree past a full turn; the car drives on level.
    transform().SetLocalRotation(restRotation_);
    StartRoutine(PosHaveCar(lastStopPos, man));
}

qe::Routine Car::PosHaveCar(qe::Vec3 pos, qe::Ref<PersonPatrol> man) {
    qe::Ref<qe::Object> probe(MakeProbe(pos));
    // Gives the physics time to report what overlaps the probe before its ids are read.
    co_await qe::WaitSeconds(kProbeSeconds);
    LevelMgr* mgr = App::GetLevelMgr();
    const QuickCheck* check = probe ? probe->GetComponent<QuickCheck>() : nullptr;
    // The car itself stands inside the probe, so one id is expected and a second means that
    // another car has taken the place. This car then leaves the level's books and drives out
    // forwards, ignoring contacts.
    if (check && check->allCarsIds.size() > 1) {
        if (mgr) mgr->OnlyRemoveCar(id);
        invincible = true;
        moveFront = true;
        isMove = true;
    }
    if (App* app = App::Instance()) app->canToMove = true;
    if (PersonPatrol* p = man.Get()) p->stop = false;
    if (LevelHud* hud = LevelHud::Instance) hud->AddWalk(kReviveWalk);
    // Contacts count again from here; until now the kinematic body kept the handlers from
    // reacting.
    if (qe::Rigidbody* rb = body.Get()) rb->isKinematic = false;
    if (PersonPatrol* p = man.Get()) p->Die = false;
    if (mgr) mgr->SetAllSaveStopCarMove();
    // Destroyed last, since the check above reads the ids from the probe's own component.
    if (qe::Object* o = probe.Get()) GetWorld().Destroy(o);
}

qe::Object* Car::MakeProbe(const qe::Vec3& pos) {
    const qe::Collider* own = GetComponent<qe::Collider>();
    qe::Vec3 size = own ? own->size : qe::Vec3(1, 1, 1);
    // The collider's centre is in the car's own axes, so it is rotated before being added to a
    // world position. Without a collider the probe is a unit cube on the spot.
    qe::Vec3 centre = own ? transform().Rotation() * own->center : qe::Vec3(0, 0, 0);
    qe::Object* probe = GetWorld().CreateObject("QuickCheck");
    probe->transform().SetPosition(pos + centre + qe::Vec3(0, kProbeLift, 0));
    if (canMove == MoveType::Vertical) probe->transform().SetEuler({0, 90, 0});
    auto* box = probe->AddComponent<qe::Collider>();
    // Takes 0.1 off each side, so cars that merely touch this place don't count: a 5 by 2
    // footprint is probed as 4.8 by 1.8.
    box->size = {size.x - kProbeShrink, size.y, size.z - kProbeShrink};
    // A trigger reports overlaps without pushing the cars it meets.
    box->isTrigger = true;
    probe->AddComponent<QuickCheck>();
    return probe;
}
