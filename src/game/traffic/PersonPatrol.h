#pragma once
// Walks one pedestrian back and forth along its route, a point at a time, and makes it wait (creeping a
// little closer first) while a car stands in its way. The car's accident handling reads and sets stop and
// Die.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

class PersonPatrol final : public qe::Component {
public:
    static constexpr float patrolMoveRelaxTime = 0.6f;
    /// How far ahead a pedestrian looks for cars.
    static constexpr float kLookAhead = 1.5f;
    /// The shortest look when creeping; a clear look of L moves it (L − kShortestLook) of the way.
    static constexpr float kShortestLook = 0.9f;
    static constexpr float kLookStep = 0.1f;
    /// Height above the pedestrian's feet of its look, level with the cars' middles.
    static constexpr float kLookHeight = 0.5f;
    /// The walking bob: height and steps per second.
    static constexpr float kBobHeight = 0.06f;
    static constexpr float kBobSteps = 3.4f;

    std::vector<qe::Vec3> patrolRoutine;
    bool patrolDir = true;
    float patrolMoveTime = 0.6f;
    int nowIndex = 0;
    /// Bit mask of the layer "Car": only cars block pedestrians.
    uint32_t mMask = 0;
    bool stop = false;
    /// Run over: no car can hit it again until the revive clears it.
    bool Die = false;

    /// Takes the route and walks it forwards from its first point.
    void BeginPatrol(const std::vector<qe::Vec3>& routine);
    /// `stop` = not `canMove`, until the next frame's look overwrites it.
    void SetMove(bool canMove) { stop = !canMove; }
    void OnReceiveDie() {}

    void OnCreate() override;
    void Update() override;

private:
    qe::Routine Patrol();
    /// Turns at the route's ends and looks ahead; true when a car blocks the way (the next stop).
    bool CheckCanMove();
    /// Creeps as close to the blocking car as the shortening looks allow.
    void GetNextTarget();
    bool Walkable() const { return patrolRoutine.size() >= 2; }
    const qe::Vec3& NextPoint() const;
    /// The way toward the next point in the parent's space, flat; zero when the pedestrian stands on it.
    qe::Vec3 WayAhead() const;
    bool CarWithin(const qe::Vec3& way, float length) const;
    void Face(const qe::Vec3& way);
    void Bob();

    qe::Tween walk_;
    float bobPhase_ = 0;
};
