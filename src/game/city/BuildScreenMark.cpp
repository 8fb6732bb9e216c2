/*
 * Finds where a building shows on screen and places a UI element there, smaller the farther away
 * the camera is; Stick applies what Project computes and leaves the mark untouched when it fails.
 */
#include "game/city/BuildScreenMark.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

bool BuildScreenMark::Project(const qe::World& world, const qe::Object& target, float k, Placement& out) {
    const qe::Camera* cam = qe::Camera::Main(world);
    if (!cam || world.screenWidth <= 0) return false;
    qe::Vec3 at = target.transform().Position();
    qe::Vec3 screen = cam->WorldToScreen(at);
    // On a screen 1440 pixels wide the unit is 0.5, so pixel (1000, 600) becomes (500, 300).
    float unit = kReferenceWidth / float(world.screenWidth);
    out.position = {screen.x * unit, screen.y * unit};
    float dist = glm::length(cam->Position() - at);
    // A camera sitting on the building would make the mark infinite.
    out.scale = dist > 1e-3f ? k / dist : 0;
    return true;
}

bool BuildScreenMark::Stick(qe::Object& mark, const qe::Object& target, float k, float localScale,
                            float lift) {
    Placement p;
    if (!mark.GetWorld() || !Project(*mark.GetWorld(), target, k, p)) return false;
    // With k 20 and distance 40 the factor is 0.5, so a lift of 30 raises the mark by 15.
    const float s = localScale * p.scale;
    mark.transform().SetLocalScale({s, s, s});
    if (auto* rect = mark.GetComponent<qe::RectTransform>())
        rect->SetAnchoredPosition(p.position + qe::Vec2{0, p.scale * lift});
    return true;
}
