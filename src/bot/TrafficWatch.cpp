/*
 * Checks the level's cars on each physics step while a level stands. A step first looks for cars
 * that vanished since the previous one and judges their last noted position against the gate, then
 * notes the present cars afresh and measures how deeply their boxes overlap. Counts and the first
 * violation's text build up across levels, while the noted cars are dropped when the level object
 * changes.
 */
#include "bot/TrafficWatch.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelMgr.h"
#include "game/shell/App.h"
#include "game/traffic/Car.h"

namespace {

qe::Vec3 Ground(const qe::Vec3& v) {
    return {v.x, 0, v.z};
}

// Half the box's extent along the unit vector n: each half edge adds the size of its projection,
// whichever way it points.
float Radius(const qe::Vec3 (&axes)[3], const qe::Vec3& n) {
    return std::fabs(glm::dot(axes[0], n)) + std::fabs(glm::dot(axes[1], n)) +
           std::fabs(glm::dot(axes[2], n));
}

const char* State(const Car& car) {
    switch (car.parkState) {
        case CarParkState::InPark:
            return car.isMove ? "driving in the lot" : "standing in the lot";
        case CarParkState::OutPark:
            return "waiting at the lot edge";
        case CarParkState::FullOutPark:
            return car.noTurn ? "bumped out onto the road" : "on the road";
    }
    return "?";
}

}  // namespace

// The world is held by reference and called again on destruction, so it must outlive this watch.
TrafficWatch::TrafficWatch(qe::World& world) : world_(world) {
    world_.AddSystem(this);
}

TrafficWatch::~TrafficWatch() {
    world_.RemoveSystem(this);
}

// Separating axis test on the ground: one axis without overlap proves the boxes apart, otherwise
// the smallest overlap is the depth. Two aligned boxes with half width 1 and half length 2, set
// 1.8 apart in x only, overlap by 0.2 in x and 4 in z, which gives 0.2.
float TrafficWatch::GroundDepth(const qe::Vec3& centreA, const qe::Vec3 (&axesA)[3], const qe::Vec3& centreB,
                                const qe::Vec3 (&axesB)[3]) {
    const qe::Vec3 d = Ground(centreB - centreA);
    float depth = 1e9f;
    for (const qe::Vec3& axis : {axesA[0], axesA[2], axesB[0], axesB[2]}) {
        qe::Vec3 n = Ground(axis);
        float len = glm::length(n);
        // An axis that stands upright has no ground direction and can't be normalized.
        if (len < 1e-6f) continue;
        n /= len;
        float overlap = Radius(axesA, n) + Radius(axesB, n) - std::fabs(glm::dot(d, n));
        if (overlap <= 0) return 0;
        depth = std::min(depth, overlap);
    }
    return depth;
}

void TrafficWatch::Reset() {
    cars_.clear();
}

void TrafficWatch::Note(const std::string& what) {
    if (first_.empty()) first_ = what;
}

void TrafficWatch::PhysicsStep(float) {
    LevelMgr* mgr = App::GetLevelMgr();
    if (!mgr || !mgr->nowLevelObj) return;
    if (level_ != mgr->nowLevelObj.Get()) {
        level_ = mgr->nowLevelObj.Get();
        // Must come before the sweep below, or cars removed with the old level would count as
        // having left through traffic.
        Reset();
    }
    ++counts_.steps;
    // Cars that went since the last step: they must have been on the left lane, beyond the top road.
    const float laneX = mgr->goodPos[3], topRoad = mgr->goodPos[0];
    for (auto it = cars_.begin(); it != cars_.end();) {
        if (it->second.car) {
            ++it;
            continue;
        }
        ++counts_.gone;
        const qe::Vec3& p = it->second.last;
        // With the lane at x -6, a car last noted at x -6.8 passes and one at x -4.5 is off the
        // gate.
        if (std::fabs(p.x - laneX) > kLaneTolerance || p.z < topRoad) {
            ++counts_.offGate;
            char text[160];
            std::snprintf(text, sizeof text, "car %d left at (%.2f, %.2f), away from the gate's lane x %.2f",
                          it->first, double(p.x), double(p.z), double(laneX));
            Note(text);
        }
        it = cars_.erase(it);
    }
    struct Box {
        const Car* car;
        qe::WorldBox box;
    };
    std::vector<Box> boxes;
    for (Car* car : mgr->LevelCars()) {
        Seen& seen = cars_[car->id];
        seen.car = qe::Ref<Car>(car);
        // Noted before the skip below, so cars left out of the overlap test still get their exit
        // checked.
        seen.last = car->transform().Position();
        // Cars that drive through everything, and a car flung by a pedestrian accident, are no traffic.
        if (car->invincible || (car->body && car->body->isKinematic)) continue;
        if (const auto* collider = car->GetComponent<qe::Collider>()) boxes.push_back({car, collider->Box()});
    }
    float worst = 0;
    const Car* a = nullptr;
    const Car* b = nullptr;
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            float depth =
                GroundDepth(boxes[i].box.center, boxes[i].box.axis, boxes[j].box.center, boxes[j].box.axis);
            // The pair is stored whenever the depth rises, so both pointers are set once worst
            // passes kContactDepth.
            if (depth > worst) worst = depth, a = boxes[i].car, b = boxes[j].car;
        }
    }
    counts_.deepest = std::max(counts_.deepest, worst);
    if (worst > kContactDepth) {
        // Counts the step once, however many pairs overlap; the text names the deepest pair.
        ++counts_.overlaps;
        char text[300];
        qe::Vec3 pa = a->transform().Position(), pb = b->transform().Position();
        std::snprintf(text, sizeof text,
                      "cars %d (at %.2f, %.2f, %s) and %d (at %.2f, %.2f, %s) are %.2f deep in each other",
                      a->id, double(pa.x), double(pa.z), State(*a), b->id, double(pb.x), double(pb.z),
                      State(*b), double(worst));
        Note(text);
    }
}
