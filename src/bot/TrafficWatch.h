#pragma once
// Watches the running traffic every physics step: no two car boxes may run into each other, and every car
// that goes leaves up the left road past the gate.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

class Car;

class TrafficWatch : public qe::WorldSystem {
public:
    /// A trigger contact is seen only once the boxes overlap, so a car may run into another this far (a
    /// physics step of travel) before it stops; anything deeper is one car driving through another.
    static constexpr float kContactDepth = 0.5f;
    /// A car that goes is last seen within this distance of the left lane, beyond the top road.
    static constexpr float kLaneTolerance = 1.0f;

    struct Counts {
        long steps = 0;     ///< physics steps checked
        long overlaps = 0;  ///< steps in which some pair of cars was deeper in each other than kContactDepth
        long gone = 0;      ///< cars that left the play area
        long offGate = 0;   ///< cars that left anywhere but past the gate
        float deepest = 0;  ///< the deepest overlap seen
    };

    explicit TrafficWatch(qe::World& world);
    ~TrafficWatch() override;
    TrafficWatch(const TrafficWatch&) = delete;
    TrafficWatch& operator=(const TrafficWatch&) = delete;

    void PhysicsStep(float dt) override;
    const Counts& Total() const { return counts_; }
    /// What the first violation was, empty when none.
    const std::string& First() const { return first_; }
    /// The level changed: forget the cars of the last one.
    void Reset();

    /// How deep two car boxes are in each other on the ground, 0 when apart; exposed for tests.
    static float GroundDepth(const qe::Vec3& centreA, const qe::Vec3 (&axesA)[3], const qe::Vec3& centreB,
                             const qe::Vec3 (&axesB)[3]);

private:
    struct Seen {
        qe::Ref<Car> car;
        qe::Vec3 last{0, 0, 0};
    };
    void Note(const std::string& what);

    qe::World& world_;
    std::map<int, Seen> cars_;
    const void* level_ = nullptr;
    Counts counts_;
    std::string first_;
};
