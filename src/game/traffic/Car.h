#pragma once
// One car of a level. The car template fixes its axis and length; level construction gives it its id and
// skin. Driving, contacts and leaving are the car traffic's; this holds the state they share.
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/traffic/CarMoveRoadSign.h"
#include "game/traffic/CarParkState.h"
#include "game/traffic/CarScale.h"
#include "game/traffic/MoveType.h"
#include "game/traffic/TurnType.h"

namespace qe {
class Rigidbody;
}

class Car : public qe::Component {
public:
    static constexpr const char* kParticlePar = "ParticlePar";
    static constexpr const char* kFrontCenter = "FrontCenter";
    static constexpr const char* kAfterCenter = "AfterCenter";
    static constexpr const char* kRealCar = "RealCar";

    // Set by the car template.
    MoveType canMove = MoveType::Horizontal;
    CarScale carScale = CarScale::Big;

    int id = 0;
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

    /// Sets isMove; a stop first remembers where the car stands.
    void SetMove(bool move);
    bool GetMove() const { return isMove; }
    MoveType GetMoveType() const { return canMove; }
    qe::Vec3 GetLastPos() const { return lastStopPos; }
    /// Mounts the selected trail under "ParticlePar" once it has loaded.
    void PlayParticle();
    /// Swaps the mounted trail for the selected one.
    void SetParticle();

    void OnCreate() override;
};
