/*
 * Places the arrow in 720-wide reference units and keeps its icon moving with routines. StartMove
 * hangs the root below the target, lifts the icon back and starts a swing that ends only when the
 * icon or the component's routine does. Pulse scales the same icon on the side, guarded by a flag
 * so that pulses don't overlap. Both routines fetch the icon again after a wait, since it may be
 * gone by then.
 */
#include "game/traffic/ArrowPop.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kReferenceWidth = 720;
// The root hangs below the car by this much of a 1600-high reference screen; the icon is lifted back by the
// same amount, so it sits on the car whatever the screen's height.
constexpr float kDropBelow = 100;
constexpr float kReferenceHeight = 1600;
}  // namespace

qe::Vec2 ArrowPop::Direction(const std::string& type) {
    if (type == "up") return {0, 1};
    if (type == "down") return {0, -1};
    if (type == "left") return {-1, 0};
    if (type == "right") return {1, 0};
    return {0, 0};
}

void ArrowPop::StartMove(const std::string& type, qe::Object* target) {
    qe::World& world = GetWorld();
    const qe::Camera* cam = qe::Camera::Main(world);
    auto* rect = GetComponent<qe::RectTransform>();
    // On a 1600-high screen the drop is 100 units, on a 3200-high one 50.
    float drop = kDropBelow * kReferenceHeight / float(world.screenHeight);
    if (target && cam && rect) {
        qe::Vec3 screen = cam->WorldToScreen(target->transform().Position());
        float w = float(world.screenWidth);
        // Both axes use the width's scale, so proportions hold: on a 1080-wide screen, pixel x 540
        // becomes 360.
        rect->SetAnchoredPosition({screen.x * kReferenceWidth / w, screen.y * kReferenceWidth / w - drop});
    }
    qe::Object* icon = iconTra.Get();
    if (!icon) return;
    qe::Vec3 p = icon->transform().LocalPosition();
    // Starts from the icon's current position, so call this once per arrow: a second call would
    // lift it again and add a second swing.
    basePos = {p.x, p.y + drop};
    icon->transform().SetLocalPosition({basePos, 0});
    qe::Vec2 d = Direction(type);
    if (qe::Object* point = pointTra.Get())
        point->transform().SetLocalEuler({0, 0, std::atan2(d.y, d.x) * 180.0f / 3.14159265f});
    StartRoutine(Swing(Direction(type)));
}

qe::Routine ArrowPop::Swing(qe::Vec2 direction) {
    for (;;) {
        qe::Object* icon = iconTra.Get();
        if (!icon) co_return;
        qe::Tween::LocalMove(icon, {basePos + direction * dis, 0}, time);
        co_await qe::WaitSeconds(time);
        if (!(icon = iconTra.Get())) co_return;
        qe::Tween::LocalMove(icon, {basePos, 0}, time);
        co_await qe::WaitSeconds(time);
    }
}

void ArrowPop::Pulse() {
    if (pulsing_ || !iconTra) return;
    pulsing_ = true;
    StartRoutine(PulseOnce());
}

qe::Routine ArrowPop::PulseOnce() {
    for (float to : {kPulseScale, 1.0f}) {
        qe::Object* icon = iconTra.Get();
        // Leaves the loop, not the routine, so the flag below is still cleared and later pulses
        // are not blocked.
        if (!icon) break;
        qe::Tween::Scale(icon, to, kPulseSeconds);
        co_await qe::WaitSeconds(kPulseSeconds);
    }
    pulsing_ = false;
}
