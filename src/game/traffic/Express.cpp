/*
 * Keeps a bubble over a moving target on screen while its scale pulses, then destroys it.
 * StartMove must be called first, as FixedUpdate does nothing until then. Each step places the
 * bubble, pulses it and, the first time, makes it visible. An empty target is the single end
 * signal, whether the car has vanished or Pulse has finished.
 */
#include "game/traffic/Express.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kReferenceWidth = 720;
}

// Names run from ExpressWaitCar0 to ExpressWin4, 13 in all with the present counts.
std::vector<std::string> Express::AllResNames() {
    const std::pair<const char*, int> kinds[] = {
        {"WaitCar", kWaitCarBubbles}, {"Crash", kCrashBubbles}, {"Win", kWinBubbles}};
    std::vector<std::string> names;
    for (auto [kind, count] : kinds)
        for (int i = 0; i < count; ++i) names.push_back(ResName(kind + std::to_string(i)));
    return names;
}

void Express::OnCreate() {
    ShowGraphics(false);
    isFirst = true;
}

void Express::StartMove(qe::Object* t) {
    target = t;
    start = true;
    toBig = false;
    bigTimes = 0;
}

// Hidden until the first placement, so the bubble never shows where it was made.
void Express::ShowGraphics(bool show) {
    for (qe::Graphic* g : GetObject().GetComponentsInChildren<qe::Graphic>(true)) g->SetEnabled(show);
}

void Express::FixedUpdate() {
    if (!start) return;
    const qe::Object* t = target.Get();
    if (!t) {
        start = false;
        GetWorld().Destroy(&GetObject());
        return;
    }
    FollowTarget(*t);
    Pulse();
    if (isFirst) {
        ShowGraphics(true);
        isFirst = false;
    }
}

void Express::FollowTarget(const qe::Object& t) {
    const qe::Camera* cam = qe::Camera::Main(GetWorld());
    auto* rect = GetComponent<qe::RectTransform>();
    if (!cam || !rect) return;
    qe::Vec3 screen = cam->WorldToScreen(t.transform().Position());
    // Converts pixels to a 720-unit-wide view: on a 1440-pixel screen k is 0.5, so x = 900 becomes
    // 450.
    float k = kReferenceWidth / float(GetWorld().screenWidth);
    // The box at full size (the pulse only shrinks it); the bubble's parts keep their places, so it is
    // measured once.
    if (!boxKnown_) {
        // Starting from zero keeps the anchor point itself inside the box.
        boxLo_ = boxHi_ = qe::Vec2(0, 0);
        for (const auto& child : GetObject().Children())
            if (auto* r = child->GetComponent<qe::RectTransform>()) {
                boxLo_ = glm::min(boxLo_, r->OffsetMin());
                boxHi_ = glm::max(boxHi_, r->OffsetMax());
            }
        boxKnown_ = true;
    }
    qe::Vec2 view{kReferenceWidth, float(GetWorld().screenHeight) * k};
    qe::Vec2 at = KeepOnScreen({screen.x * k, screen.y * k}, view, boxLo_, boxHi_);
    // Laying the bubble out again costs a walk up its canvas: only when the car has moved on screen.
    if (placed_ && at == placedAt_) return;
    rect->SetAnchoredPosition(at);
    placed_ = true;
    placedAt_ = at;
}

qe::Vec2 Express::KeepOnScreen(qe::Vec2 at, qe::Vec2 view, qe::Vec2 lo, qe::Vec2 hi) {
    qe::Vec2 top{view.x, view.y - kTopBar};
    qe::Vec2 out;
    // With view (720, 1280), lo (-100, 0) and hi (100, 120), a bubble at (30, 1200) is moved to
    // (100, 910). The lower limit is applied last, so it wins when both cannot hold.
    for (int i = 0; i < 2; ++i) out[i] = std::max(-lo[i], std::min(at[i], top[i] - hi[i]));
    return out;
}

void Express::Pulse() {
    float s = transform().LocalScale().x;
    if (!toBig) {
        s -= speed;
        if (s < kSmallest) {
            toBig = true;
            // The third time the scale falls below 0.7 the count reaches 3, the target is dropped
            // and the next FixedUpdate destroys the bubble.
            if (++bigTimes > kPulses) target.Reset();
        }
    } else {
        s += speed;
        if (s > kLargest) toBig = false;
    }
    transform().SetLocalScale({s, s, s});
}
