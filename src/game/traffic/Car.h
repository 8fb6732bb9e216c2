#pragma once
// One car of a level. The car template fixes its axis and length; level construction gives it its id and
// skin. It drives along its axis when swiped, waits at the lot edge for a free road and leaves the play
// area; what it does when it touches something is its contact half.
#include <functional>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/traffic/CarMoveRoadSign.h"
#include "game/traffic/CarParkState.h"
#include "game/traffic/CarScale.h"
#include "game/traffic/MoveType.h"
#include "game/traffic/TurnType.h"

namespace qe {
class Collider;
class Rigidbody;
}  // namespace qe
class ArrowPop;
class PersonPatrol;

class Car final : public qe::Component {
public:
    static constexpr const char* kParticlePar = "ParticlePar";
    static constexpr const char* kFrontCenter = "FrontCenter";
    static constexpr const char* kAfterCenter = "AfterCenter";
    static constexpr const char* kRealCar = "RealCar";
    /// A bounce that ends nearer than this to where the car stood shows as a shake: the swipe could not move
    /// it.
    static constexpr float kStuckDistance = 0.05f;
    static constexpr float kShakeAmount = 0.15f;   ///< of the model, along the car
    static constexpr float kShakeSeconds = 0.24f;  ///< the whole shake

    // Set by the car template.
    MoveType canMove = MoveType::Horizontal;
    CarScale carScale = CarScale::Big;

    int id = 0;
    /// Paint slot 0..6 the level gave this car; its roof mark goes with it.
    int paint = 0;
    bool isMove = false;
    CarParkState parkState = CarParkState::InPark;
    CarMoveRoadSign roadSign = CarMoveRoadSign::None;
    bool moveFront = false;
    float speed = 21;
    float inSpeed = 15;
    std::set<TurnType> turnSets;
    bool firstMove = true;
    qe::Vec3 lastStopPos{0, 0, 0};
    bool isPlayParticle = false;
    bool remX = false;
    float remXPos = 0;
    bool remZ = false;
    float remZPos = 0;
    bool reverse = false;
    bool crowed = false;
    bool invincible = false;
    bool courseAlive = false;
    bool isInline = false;
    int should30 = 0;
    bool complete30 = false;
    bool noTurn = false;
    bool colSide = false;
    bool mSign = false;
    /// The end the car's next smoke puff comes from: the head when true.
    bool head = false;

    qe::Ref<qe::Object> firstPoint;
    qe::Ref<qe::Object> afterPoint;
    qe::Ref<qe::Object> particlePar;
    qe::Ref<qe::Rigidbody> body;
    qe::Ref<ArrowPop> ap;

    /// Sets isMove; a stop first remembers where the car stands.
    void SetMove(bool move);
    bool GetMove() const { return isMove; }
    MoveType GetMoveType() const { return canMove; }
    qe::Vec3 GetLastPos() const { return lastStopPos; }
    /// Mounts the selected trail under "ParticlePar" once it has loaded.
    void PlayParticle();
    /// Swaps the mounted trail for the selected one.
    void SetParticle();

    /// A swipe: drive forwards (`front`) or backwards along the car's axis, if it may move now.
    void ToMove(bool front);
    /// At the lot edge of side `type`: runs `ac` and drives on when the road is free, else waits for it.
    bool CheckThenMove(int type, std::function<void()> ac, Car& car);
    /// Takes the car out of the books and the scene; the caller counts it as got out.
    void CarDie();
    /// Drives forwards through everything until it has left.
    void SetInvincible();
    /// Bubble "Express" + `expressName` following `carTra` on screen.
    void ShowExpress(const std::string& expressName, qe::Object& carTra);
    void ShowArrow(const std::string& type);
    void RemoveArrow();
    /// Driving and outside the play area.
    bool IsCompletelyOut() const;

    /// A bumped car's wobble: tipped forwards or back, pitched by a bump along its axis, else rolled.
    void ReceiveInline(bool forward, bool sameMoveType);

    void OnCreate() override;
    void OnStart() override;
    void FixedUpdate() override;
    void OnTriggerEnter(qe::Collider& other) override;
    void OnDestroy() override;

private:
    /// The velocity the car drives with now.
    qe::Vec3 DriveVelocity() const;
    qe::Routine CirculateCheckOut();
    qe::Routine IsChecking(int type, std::function<void()> ac, qe::Ref<Car> car);
    /// The road is free for `car` at side `type` and it is not wobbling.
    bool MayLeave(int type, const Car& car) const;
    void Leave(const std::function<void()>& ac);

    // Contacts (CarContact.cpp).
    void HitHinder(qe::Object& hinder);
    void HitCar(Car& other);
    void JudgeThenReturn(Car& other);
    void CheckTouchThenReturn(qe::Object& tra, float offsetValue, bool hinder);
    qe::Routine ShowTouchLocalCar(qe::Vec3 pos, bool hinder, float time);
    /// Bounced side-on while its side mark is set and it has not turned out yet.
    bool GetOutFirst() const;
    qe::Routine SideBumpExit();
    void NameSignRoad(int side);
    void ShowTouchWall(qe::Object& obj, bool upright, bool hor);
    void CheckAndLetOtherInline(Car& other);
    qe::Routine Inline(float v, bool same);
    qe::Routine WaitAWhile(qe::Ref<Car> c);
    void Puff();
    /// The model rattles along the car and comes back to rest.
    qe::Routine Shake();
    void StopVelocity();
    /// Zero velocity, on the pinned lane if it has one.
    void StopInPlace();
    void ShowTouchMan(PersonPatrol& person);
    qe::Routine CrashThenFail(qe::Ref<qe::Object> mask, qe::Ref<PersonPatrol> man);
    /// Back where it last stood, then the probe decides whether that place is still its own.
    void Revive(qe::Ref<PersonPatrol> man);
    qe::Routine PosHaveCar(qe::Vec3 pos, qe::Ref<PersonPatrol> man);
    qe::Object* MakeProbe(const qe::Vec3& pos);

public:
    /// From a side bump's start onto the road to the car driving on: out onto the lane, then the turn.
    static constexpr float kSideBumpSeconds = 0.4f;

private:
    qe::Quat restRotation_{1, 0, 0, 0};
    /// The physics step in which the car last settled against a car it hit, -1 before.
    int settledStep_ = -1;
};
