/*
 * Turns a swipe direction in the world into two screen points that start on a given body. Aim lays
 * a grid of points over the top of the body's box, projects each one, and returns the first that
 * passes the screen, ray and UI tests. It returns nullopt when none does.
 */
#include "host/SwipeAim.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Raycast.h"

namespace {

bool OnScreen(const qe::World& world, qe::Vec2 p) {
    return p.x >= 1 && p.y >= 1 && p.x <= float(world.screenWidth) - 1 && p.y <= float(world.screenHeight) - 1;
}

}  // namespace

std::optional<ScreenSwipe> SwipeAim::Aim(qe::World& world, const qe::Camera& camera, const qe::Collider& body,
                                         const qe::Vec3& direction) {
    qe::WorldBox box = body.Box();
    // The half edge that points most upward is the roof; of the other two, the one along the swipe is the length.
    int up = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(box.axis[i].y) / glm::length(box.axis[i]) > std::fabs(box.axis[up].y) / glm::length(box.axis[up]))
            up = i;
    // These are the two indexes other than up: up = 1 gives a = 2 and b = 0.
    int a = (up + 1) % 3, b = (up + 2) % 3;
    if (std::fabs(glm::dot(box.axis[b], direction)) > std::fabs(glm::dot(box.axis[a], direction))) std::swap(a, b);
    qe::Vec3 roof = box.center + box.axis[up] * (box.axis[up].y >= 0 ? 0.98f : -0.98f);
    uint32_t mask = world.layers.Mask({"Car"});
    const qe::Physics& physics = qe::Physics::Of(world);
    for (float along : {0.0f, 0.4f, -0.4f, 0.7f, -0.7f}) {
        for (float across : {0.0f, 0.5f, -0.5f}) {
            qe::Vec3 point = roof + box.axis[a] * along + box.axis[b] * across;
            // The second projection only gives the swipe's heading on screen; its length is
            // normalized away below, so kSwipePixels alone sets how far the swipe goes.
            qe::Vec3 near = camera.WorldToScreen(point), ahead = camera.WorldToScreen(point + direction);
            if (near.z <= 0 || ahead.z <= 0) continue;
            qe::Vec2 from(near.x, near.y), step = qe::Vec2(ahead.x, ahead.y) - from;
            if (glm::length(step) < 1e-3f) continue;
            qe::Vec2 to = from + glm::normalize(step) * kSwipePixels;
            if (!OnScreen(world, from) || !OnScreen(world, to)) continue;
            qe::Ray ray = camera.ScreenToRay(from);
            auto hit = physics.Raycast(ray.origin, ray.direction, kPickLength, mask);
            // A hit on another object in the mask means this point would not pick the body, so the
            // next one is tried.
            if (!hit || &hit->collider->GetObject() != &body.GetObject()) continue;
            if (!qe::RaycastUIAll(world, from).empty()) continue;
            return ScreenSwipe{from, to};
        }
    }
    return std::nullopt;
}
