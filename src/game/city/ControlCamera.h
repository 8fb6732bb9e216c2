#pragma once
// A pointer-event camera controller: a release selects the building under the pointer, the wheel steps
// the camera up and back (or down and in) along its own up vector, and a drag moves the camera inside
// fixed bounds once a flight of its own has ended. For scenes that drive the camera by pointer events.
#include <functional>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

class ControlCamera : public qe::GameInputSurface {
public:
    static constexpr float costTime = 0.05f;
    static constexpr float moveNums = 0.02f;
    static constexpr qe::Vec3 mPos{13.6f, 20, -14.4f};
    static constexpr float CameraMinX = -15, CameraMaxX = 105;
    static constexpr float CameraMinZ = -40, CameraMaxZ = 80;
    static constexpr int minSeeScale = -4, maxSeeScale = 4;
    static constexpr float kRayLength = 300;

    int seeScale = 0;
    float scaleToX = 0, scaleToY = 0;
    bool first = true;
    qe::Vec2 m_Position{0, 0};
    bool cannotControl = false;
    bool moveFinish = false;

    /// Widens (true) or narrows the view by one step; refused past the step limits.
    void ToChangeSeeViewScale(bool wider);
    /// Flies the camera to `target` + mPos; dragging works once it has arrived.
    void MoveTo(qe::Vec3 target);

    void OnCreate() override;
    void OnPointerUp(qe::PointerEventData& e) override;
    void OnScroll(qe::PointerEventData& e) override;
    void OnDrag(qe::PointerEventData& e) override;

private:
    qe::Camera* MainCamera() const { return qe::Camera::Main(GetWorld()); }
};
