#include "game/city/BuildScreenMark.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

bool BuildScreenMark::Project(const qe::World& world, const qe::Object& target, float k, Placement& out) {
    const qe::Camera* cam = qe::Camera::Main(world);
    if (!cam || world.screenWidth <= 0) return false;
    qe::Vec3 at = target.transform().Position();
    qe::Vec3 screen = cam->WorldToScreen(at);
    float unit = kReferenceWidth / float(world.screenWidth);
    out.position = {screen.x * unit, screen.y * unit};
    float dist = glm::length(cam->Position() - at);
    // A camera sitting on the building would make the mark infinite.
    out.scale = dist > 1e-3f ? k / dist : 0;
    return true;
}
