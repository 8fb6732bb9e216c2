#pragma once
// A road trigger box: its turn and kind, and by its name the side it stands on. Level construction
// places them; a car's sensor entering one stops, turns, registers or pins the car.
#include <string>

#include "engine/core/Component.h"
#include "game/traffic/CarMoveRoadSign.h"
#include "game/traffic/TurnAngle.h"
#include "game/traffic/TurnType.h"

class Car;

class TurnCar : public qe::Component {
public:
    static constexpr float kEdgeTurn = 15;
    static constexpr float kLaneTurn = 75;
    static constexpr float kLaneTurnReversed = 285;
    static constexpr float kCornerTurn = 90;

    TurnAngle angle = TurnAngle::Angle30;
    TurnType type = TurnType::In;

    /// The side a box name stands for (by its prefix "top", "right", "down", "left"; anything else is top).
    static CarMoveRoadSign SideOf(const std::string& boxName);

    void OnTriggerEnter(qe::Collider& other) override { Touch(other); }
    /// A car parked against the lot edge has its sensor in the edge box from the start: the box takes it
    /// once it drives out through it.
    void OnTriggerStay(qe::Collider& other) override;

private:
    void Touch(qe::Collider& other);
    /// Sets `reverse` when the car's front does not point out of the lot through this box's side.
    void GetFrontAfter(Car& c) const;
    void RemXY(bool remX, Car& car) const;
    void NameSignRoad(Car& c) const;
    void AtCorner(Car& car) const;
    void OnLane(Car& car) const;
    void AtLotEdge(Car& car, bool frontSensor);
    void Pin(Car& car) const;
};
