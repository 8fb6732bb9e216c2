#pragma once
// The city's camera: one finger pans the focus over the ground, two fingers pinch its distance, the wheel
// steps it on the desktop, a tap selects the building under it, and flights carry the focus to a point.
// The camera sits behind the focus along its fixed view direction. Only touches that no UI takes count.
#include <functional>
#include <map>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

class MyController : public qe::GameInputSurface {
public:
    static constexpr float kMinDistance = 25.0f;
    static constexpr float kMaxDistance = 60.0f;
    static constexpr float kStartDistance = 40.0f;
    static constexpr float kFs = 0.09f;
    static constexpr float kMinFx = 0.01f, kMaxFx = 0.025f;
    static constexpr float kMinFy = 0.015f, kMaxFy = 0.03f;
    static constexpr float kSqLen = 9.0f;
    static constexpr float kRayLength = 300;
    static constexpr float kFlightPerUnit = 0.05f;
    static constexpr float kMaxFlight = 1.5f;
    /// Distance one notch of the mouse wheel moves the camera; wheel up widens the view.
    static constexpr float kWheelStep = 2.5f;
    static constexpr const char* kBuildTag = "Build";

    /// The controller of the open city; null when none.
    static inline MyController* Instance = nullptr;

    struct Range {
        float minX, maxX, minZ, maxZ;
    };

    // Scene settings.
    qe::Ref<qe::Object> m_rtFocus, m_rtLB, m_rtRT;
    float m_FocusDistance = kStartDistance;

    bool m_dbFingerBegin = false;
    float m_lastDistance = 0;
    qe::Vec2 m_scFingerDownPoint{0, 0};
    qe::Ref<qe::Camera> m_Camera;
    bool cannotControl = false;
    bool moveFinish = true;

    /// Gestures on (true) or off.
    void SetControl(bool active) { cannotControl = !active; }
    /// An overlay holding the gestures off while it shows, whatever SetControl says meanwhile; holds count.
    void Hold(bool on) { holds_ = on ? holds_ + 1 : (holds_ > 0 ? holds_ - 1 : 0); }
    /// True while gestures and building taps are refused.
    bool Locked() const { return cannotControl || holds_ > 0; }
    /// Flies the focus to the ground point under `point` in min(distance × 0.05, 1.5) s.
    void MoveTo(qe::Vec3 point);
    /// Seconds a flight from the focus to `point` takes.
    float FlightTime(qe::Vec3 point) const;
    /// Zooms out to the farthest distance over `time`, then calls `finishCallback`.
    void CameraScale(float time, std::function<void()> finishCallback);
    /// Pans the focus by a finger movement of `delta` pixels.
    void OneFingerMove(qe::Vec2 delta);
    /// The rectangle the focus may take at distance `d`: the corner markers' rectangle scaled by d / 25
    /// about its centre.
    Range GetCurRange(float d) const;
    /// The building object (parent of a collider tagged "Build") under a screen point of `camera`, or null.
    static qe::Object* PickBuild(const qe::Camera& camera, qe::Vec2 screen);
    /// Hands a tapped building object to its BuildItem.
    static void ClickBuild(qe::Object& building);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnPointerUp(qe::PointerEventData& e) override;
    void OnScroll(qe::PointerEventData& e) override;

private:
    bool Blocked() const { return Locked() || !moveFinish; }
    void Pinch(float distance);
    void SetDistance(float d);
    void ClampFocus();
    qe::Vec3 Forward() const;
    qe::Vec3 Right() const;

    /// Fingers that went down on the map, by id, with their position at the last frame.
    std::map<int, qe::Vec2> fingers_;
    bool tapAllowed_ = false;
    int holds_ = 0;
    qe::Tween flight_, zoom_;
};
