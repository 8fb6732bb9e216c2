/*
 * Turns touches on the map into camera movement by way of two values, the focus position and the
 * focus distance, from which LateUpdate places the camera. Pointer callbacks record the fingers
 * that went down here; Update compares them with the live pointers and pans or pinches. A pan or
 * zoom gesture ends in ClampFocus, since the allowed area grows with distance. A tap is decided on
 * release, and gestures do nothing while locked or during a flight.
 */
#include "game/city/MyController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/city/BuildItem.h"

void MyController::OnCreate() {
    Instance = this;
}

void MyController::OnDestroy() {
    // A newer controller may already have taken Instance, so only the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void MyController::OnStart() {
    m_Camera = qe::Camera::Main(GetWorld());
    ClampFocus();
}

qe::Vec3 MyController::Forward() const {
    return m_Camera ? m_Camera->GetObject().transform().Forward() : qe::Vec3{0, 0, 1};
}

qe::Vec3 MyController::Right() const {
    return m_Camera ? m_Camera->GetObject().transform().Right() : qe::Vec3{1, 0, 0};
}

void MyController::LateUpdate() {
    if (!m_Camera || !m_rtFocus) return;
    m_Camera->GetObject().transform().SetPosition(m_rtFocus->transform().Position() -
                                                  Forward() * m_FocusDistance);
}

void MyController::OnPointerDown(qe::PointerEventData& e) {
    fingers_[e.pointerId] = e.position;
    // A second finger cancels the tap for good: tapAllowed_ comes back only when a finger goes
    // down alone.
    tapAllowed_ = fingers_.size() == 1;
    if (tapAllowed_) m_scFingerDownPoint = e.position;
}

void MyController::OnPointerUp(qe::PointerEventData& e) {
    bool single = fingers_.size() == 1 && fingers_.contains(e.pointerId);
    fingers_.erase(e.pointerId);
    if (!single || !tapAllowed_ || Blocked()) return;
    tapAllowed_ = false;
    if (glm::length(e.position - m_scFingerDownPoint) > kSqLen) return;
    if (!m_Camera) return;
    if (qe::Object* building = PickBuild(*m_Camera, e.position)) ClickBuild(*building);
}

void MyController::Update() {
    // Positions come from the input itself: drag events start only past the drag threshold.
    std::map<int, qe::Vec2> now;
    for (const qe::PointerEvent& p : GetWorld().input.Pointers())
        if (fingers_.contains(p.id)) now[p.id] = p.position;
    if (now.size() >= 2) tapAllowed_ = false;
    if (Blocked()) {
        m_dbFingerBegin = false;
    } else if (now.size() == 2) {
        auto a = now.begin(), b = std::next(a);
        Pinch(glm::length(a->second - b->second));
    } else {
        m_dbFingerBegin = false;
        if (now.size() == 1) {
            auto [id, pos] = *now.begin();
            qe::Vec2 delta = pos - fingers_[id];
            if (delta != qe::Vec2{0, 0}) OneFingerMove(delta);
        }
    }
    // Runs even while blocked, so that the first pan after a lock starts from the finger's latest
    // position instead of jumping by all it moved meanwhile.
    for (auto& [id, pos] : now) fingers_[id] = pos;
}

void MyController::Pinch(float distance) {
    if (!m_dbFingerBegin) {
        m_dbFingerBegin = true;
        m_lastDistance = distance;
        return;
    }
    // Spreading the fingers comes closer: a gap growing from 200 to 220 pixels takes distance 40
    // to 40 - 20 × 0.09 = 38.2.
    float delta = distance - m_lastDistance;
    m_lastDistance = distance;
    if (delta > 0)
        SetDistance(std::max(m_FocusDistance - std::abs(delta) * kFs, kMinDistance));
    else if (delta < 0)
        SetDistance(std::min(m_FocusDistance + std::abs(delta) * kFs, kMaxDistance));
}

void MyController::OnScroll(qe::PointerEventData& e) {
    if (Blocked() || e.scrollDelta.y == 0) return;
    float step = e.scrollDelta.y > 0 ? kWheelStep : -kWheelStep;
    SetDistance(std::clamp(m_FocusDistance + step, kMinDistance, kMaxDistance));
}

void MyController::SetDistance(float d) {
    m_FocusDistance = d;
    ClampFocus();
}

void MyController::OneFingerMove(qe::Vec2 delta) {
    if (!m_rtFocus) return;
    // Pan speed grows with distance, t running from 0 at 25 to 1 at 60. A 100 pixel sideways drag
    // moves the focus 1 unit at the nearest distance and 2.5 at the farthest. The focus moves
    // against the finger, so the ground appears to follow it.
    float t = (m_FocusDistance - kMinDistance) / (kMaxDistance - kMinDistance);
    float dx = delta.x * (kMinFx + (kMaxFx - kMinFx) * t);
    float dy = delta.y * (kMinFy + (kMaxFy - kMinFy) * t);
    qe::Vec3 f = Forward(), r = Right();
    qe::Vec3 p = m_rtFocus->transform().Position();
    p.x = p.x - dy * f.x - dx * r.x;
    p.z = p.z - dy * f.z - dx * r.z;
    m_rtFocus->transform().SetPosition(p);
    ClampFocus();
}

MyController::Range MyController::GetCurRange(float d) const {
    if (!m_rtLB || !m_rtRT) return {-INFINITY, INFINITY, -INFINITY, INFINITY};
    qe::Vec3 lb = m_rtLB->transform().Position(), rt = m_rtRT->transform().Position();
    // With markers at x -10 and 10, distance 40 gives k = 1.6 and a range of -16 to 16. The
    // absolute half sizes keep min at or below max whichever marker lies on which side, as
    // std::clamp requires.
    float k = d / kMinDistance;
    float cx = (lb.x + rt.x) / 2, cz = (lb.z + rt.z) / 2;
    float hx = std::abs(rt.x - lb.x) / 2 * k, hz = std::abs(rt.z - lb.z) / 2 * k;
    return {cx - hx, cx + hx, cz - hz, cz + hz};
}

void MyController::ClampFocus() {
    if (!m_rtFocus) return;
    Range r = GetCurRange(m_FocusDistance);
    qe::Vec3 p = m_rtFocus->transform().Position();
    p.x = std::clamp(p.x, r.minX, r.maxX);
    p.z = std::clamp(p.z, r.minZ, r.maxZ);
    m_rtFocus->transform().SetPosition(p);
}

float MyController::FlightTime(qe::Vec3 point) const {
    if (!m_rtFocus) return 0;
    qe::Vec3 from = m_rtFocus->transform().Position();
    return std::min(glm::length(qe::Vec3{point.x, 0, point.z} - from) * kFlightPerUnit, kMaxFlight);
}

void MyController::MoveTo(qe::Vec3 point) {
    if (!m_rtFocus) return;
    flight_.Kill();
    qe::Vec3 to{point.x, 0, point.z};
    float time = FlightTime(point);
    // Blocks gestures and taps until the flight completes; the callback goes through a Ref because
    // the controller may be gone by then.
    moveFinish = false;
    qe::Ref<MyController> self(this);
    flight_ = qe::Tween::Move(m_rtFocus.Get(), to, time).SetEase(qe::Ease::InOutSine).OnComplete([self] {
        if (self) self->moveFinish = true;
    });
}

void MyController::CameraScale(float time, std::function<void()> finishCallback) {
    zoom_.Kill();
    qe::Ref<MyController> self(this);
    // No ClampFocus is needed on the way: the allowed area only widens as the distance grows.
    zoom_ = qe::Tween::Float(this, m_FocusDistance, kMaxDistance, time, [self](float d) {
                if (self) self->m_FocusDistance = d;
            }).OnComplete([self, finishCallback = std::move(finishCallback)] {
        if (self && finishCallback) finishCallback();
    });
}

qe::Object* MyController::PickBuild(const qe::Camera& camera, qe::Vec2 screen) {
    qe::Ray ray = camera.ScreenToRay(screen);
    auto hit = qe::Physics::Of(camera.GetWorld()).Raycast(ray.origin, ray.direction, kRayLength);
    if (!hit || !hit->collider) return nullptr;
    qe::Object& o = hit->collider->GetObject();
    // A hit on anything else, even in front of a building, counts as no building.
    if (o.Tag() != kBuildTag) return nullptr;
    return o.Parent();
}

void MyController::ClickBuild(qe::Object& building) {
    if (auto* item = building.GetComponent<BuildItem>()) item->BeClicked();
}
