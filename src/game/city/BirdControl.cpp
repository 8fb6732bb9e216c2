/*
 * Flies a bird along a line in a routine that starts one move tween per leg and finally destroys
 * the bird. SetStart ends the running routine and its tweens first, so two flights never compete
 * for the position.
 */
#include "game/city/BirdControl.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/shell/GameRandom.h"

void BirdControl::RandomStart() {
    SetStart(GameRandom::Range(0, int(birdFlyLine.size())));
}

void BirdControl::SetStart(int line) {
    if (line < 0 || line >= int(birdFlyLine.size())) return;
    flight_.Stop();
    qe::Tween::KillAll(&GetObject());
    flight_ = StartRoutine(Fly(birdFlyLine[size_t(line)]));
}

qe::Routine BirdControl::Fly(FlyLine points) {
    GetObject().transform().SetLocalPosition(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        // Length over speed: the first leg of the first line is about 39 units, so 7.8 s, and the
        // next leg starts after 5.8 s. A leg of 2 s or less hands over without waiting.
        float duration = glm::length(points[i] - points[i - 1]) / disTime;
        leg = int(i);
        qe::Tween::LocalMove(&GetObject(), points[i], duration);
        Face(points[i]);
        if (duration > kHandOver) co_await qe::WaitSeconds(duration - kHandOver);
    }
    GetWorld().Destroy(&GetObject());
}

void BirdControl::Face(const qe::Vec3& local) {
    qe::Transform& tr = GetObject().transform();
    qe::Object* parent = GetObject().Parent();
    // The points are local to the parent, while the look-at needs a world position.
    qe::Vec3 target = parent ? parent->transform().TransformPoint(local) : local;
    // A target at the bird's own position gives no direction to face.
    if (glm::length(target - tr.Position()) > 1e-4f) tr.LookAt(target);
}
