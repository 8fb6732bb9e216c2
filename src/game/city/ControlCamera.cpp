/*
 * Steers the main camera from pointer events. OnCreate takes two slopes from the camera's heading,
 * and OnDrag uses them to turn pointer movement into movement in x and z. moveFinish starts false,
 * so dragging does nothing until a MoveTo flight has ended.
 */
#include "game/city/ControlCamera.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/city/MyController.h"

void ControlCamera::OnCreate() {
    if (qe::Camera* cam = MainCamera()) {
        qe::Vec3 f = cam->GetObject().transform().Forward(), r = cam->GetObject().transform().Right();
        scaleToX = f.z != 0 ? f.x / f.z : 0;
        scaleToY = r.x != 0 ? r.z / r.x : 0;
    }
}

void ControlCamera::OnPointerUp(qe::PointerEventData& e) {
    if (cannotControl) return;
    // The next drag then records its own starting point, and the camera does not jump.
    first = true;
    if (qe::Camera* cam = MainCamera())
        if (qe::Object* building = MyController::PickBuild(*cam, e.position))
            MyController::ClickBuild(*building);
}

void ControlCamera::OnScroll(qe::PointerEventData& e) {
    ToChangeSeeViewScale(e.scrollDelta.y >= 0);
}

void ControlCamera::ToChangeSeeViewScale(bool wider) {
    qe::Camera* cam = MainCamera();
    if (!cam) return;
    qe::Transform& t = cam->GetObject().transform();
    qe::Vec3 up = t.Up();
    if (wider) {
        if (seeScale > maxSeeScale) return;
        t.SetPosition(t.Position() + qe::Vec3{-up.x, 1, -up.z});
        ++seeScale;
    } else {
        if (seeScale < minSeeScale) return;
        t.SetPosition(t.Position() + qe::Vec3{up.x, -1, up.z});
        --seeScale;
    }
}

void ControlCamera::OnDrag(qe::PointerEventData& e) {
    if (cannotControl || !moveFinish) return;
    if (first) {
        first = false;
        m_Position = e.position;
        return;
    }
    qe::Camera* cam = MainCamera();
    if (!cam) return;
    float dx = (m_Position.x - e.position.x) * moveNums;
    float dy = (m_Position.y - e.position.y) * moveNums;
    qe::Transform& t = cam->GetObject().transform();
    qe::Vec3 p = t.Position();
    // With scaleToX -1 and scaleToY 1, dragging 50 units left gives dx 1 and moves the camera by
    // +1 in both x and z.
    float x = p.x + dx * scaleToY + dy * scaleToX;
    float z = p.z - dx * scaleToX + dy * scaleToY;
    // A step outside the bounds is dropped whole, and m_Position keeps the last accepted point.
    if (x <= CameraMinX || x >= CameraMaxX || z <= CameraMinZ || z >= CameraMaxZ) return;
    t.SetPosition({x, p.y, z});
    m_Position = e.position;
}

void ControlCamera::MoveTo(qe::Vec3 target) {
    qe::Camera* cam = MainCamera();
    if (!cam) return;
    qe::Vec3 to = target + mPos;
    // Time grows with distance: 100 units take 5 seconds.
    float time = glm::length(to - cam->GetObject().transform().Position()) * costTime;
    qe::Ref<ControlCamera> self(this);
    qe::Tween::Move(&cam->GetObject(), to, time).OnComplete([self] {
        if (self) self->moveFinish = true;
    });
}
