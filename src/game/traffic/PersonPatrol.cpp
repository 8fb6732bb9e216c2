/*
 * Moves a pedestrian through a routine and a per-frame check. Patrol takes one route step every
 * 0.6 s while stop is clear; Update turns the direction at the route's ends, casts a ray for cars
 * ahead and writes stop. They share nowIndex, patrolDir and walk_, the one tween that both full
 * steps and creeps replace. Route points are local to the parent, while the ray is cast in world
 * space.
 */
#include "game/traffic/PersonPatrol.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {
constexpr float kTiny = 1e-5f;
constexpr float kPi = 3.14159265f;
}  // namespace

void PersonPatrol::OnCreate() {
    mMask = GetWorld().layers.Mask({"Car"});
}

void PersonPatrol::BeginPatrol(const std::vector<qe::Vec3>& routine) {
    patrolRoutine = routine;
    patrolDir = true;
    nowIndex = 0;
    StartRoutine(Patrol());
}

qe::Routine PersonPatrol::Patrol() {
    if (patrolRoutine.empty()) co_return;
    // Each wait runs to the next 0.6 s mark, so frame granularity never adds up along the walk.
    const qe::Time& time = GetWorld().time;
    // Counting from 0, a wake-up at 0.62 s moves due to 1.2, so the next wait is 0.58 s.
    double due = time.time + patrolMoveRelaxTime;
    co_await qe::WaitSeconds(float(due - time.time));
    for (;;) {
        if (!stop && Walkable()) {
            // The index is not clamped here: the step relies on Update having flipped patrolDir at
            // a route end beforehand.
            nowIndex += patrolDir ? 1 : -1;
            const qe::Vec3 target = patrolRoutine[size_t(nowIndex)];
            Face(target - transform().LocalPosition());
            walk_.Kill();
            walk_ = qe::Tween::LocalMove(&GetObject(), target, patrolMoveTime);
        }
        due += patrolMoveRelaxTime;
        co_await qe::WaitSeconds(float(due - time.time));
    }
}

void PersonPatrol::Update() {
    if (Walkable()) stop = CheckCanMove();
    Bob();
}

bool PersonPatrol::CheckCanMove() {
    int last = int(patrolRoutine.size()) - 1;
    // Turning comes first so that the look below goes toward the point the next step will take.
    if ((patrolDir && nowIndex >= last) || (!patrolDir && nowIndex <= 0)) patrolDir = !patrolDir;
    if (!CarWithin(WayAhead(), kLookAhead)) return false;
    // stop still holds its value from before this look, so the creep starts on the first blocked
    // frame and is not restarted while the car stays.
    if (!stop) GetNextTarget();
    return true;
}

void PersonPatrol::GetNextTarget() {
    const qe::Vec3 way = WayAhead();
    const qe::Vec3 segment = NextPoint() - transform().LocalPosition();
    // Lengths 1.5 down to 0.9 in tenths, counted in steps so no rounding skips one.
    int steps = int(std::lround((kLookAhead - kShortestLook) / kLookStep));
    for (int i = 0; i <= steps; ++i) {
        float length = kLookAhead - float(i) * kLookStep;
        if (CarWithin(way, length)) continue;
        // With a car 1.25 ahead, looks of 1.5, 1.4 and 1.3 hit and 1.2 is clear, giving 0.3 of the
        // segment. nowIndex stays as it is, so the next full step still ends on the route point.
        qe::Vec3 creep = segment * (length - kShortestLook);
        Face(creep);
        walk_.Kill();
        walk_ = qe::Tween::LocalMove(&GetObject(), creep, patrolMoveTime).SetRelative();
        return;
    }
}

// Clamped to the route's ends, but the route must not be empty; Update's Walkable test sees to
// that.
const qe::Vec3& PersonPatrol::NextPoint() const {
    int next = nowIndex + (patrolDir ? 1 : -1);
    int last = int(patrolRoutine.size()) - 1;
    return patrolRoutine[size_t(next < 0 ? 0 : (next > last ? last : next))];
}

qe::Vec3 PersonPatrol::WayAhead() const {
    qe::Vec3 way = NextPoint() - transform().LocalPosition();
    way.y = 0;
    float length = glm::length(way);
    return length > kTiny ? way / length : qe::Vec3(0, 0, 0);
}

bool PersonPatrol::CarWithin(const qe::Vec3& way, float length) const {
    if (way == qe::Vec3(0, 0, 0)) return false;
    const qe::Object* parent = GetObject().Parent();
    // The way is in the parent's space and the ray needs a world direction of length 1. The zero
    // way has returned by now, as it cannot be normalised.
    qe::Vec3 dir = parent ? glm::normalize(parent->transform().TransformDirection(way)) : way;
    qe::Vec3 from = transform().Position() + qe::kUp * kLookHeight;
    return qe::Physics::Of(GetWorld()).Raycast(from, dir, length, mMask).has_value();
}

void PersonPatrol::Face(const qe::Vec3& way) {
    qe::Vec3 flat(way.x, 0, way.z);
    if (glm::length(flat) <= kTiny) return;
    transform().SetLocalRotation(qe::LookRotation(flat));
}

void PersonPatrol::Bob() {
    if (GetObject().ChildCount() == 0) return;
    qe::Object* skin = GetObject().Child(0);
    if (!skin->IsAlive()) return;
    qe::Vec3 p = skin->transform().LocalPosition();
    if (walk_.IsActive()) {
        // The absolute sine has one hump per π of phase, so 3.4 · π a second gives 3.4 steps.
        bobPhase_ += GetWorld().time.delta * kBobSteps * kPi;
        p.y = kBobHeight * std::fabs(std::sin(bobPhase_));
    } else {
        bobPhase_ = 0;
        p.y = 0;
    }
    skin->transform().SetLocalPosition(p);
}
