/*
 * Turns a car's box and a driving direction into a press point and drag on screen. Candidate
 * points on the box are projected through the camera in turn, and the first to pass the tests for
 * screen, drag length, physics ray and UI becomes the swipe. Nothing is kept between calls, so a
 * result fits only the camera and car positions it was computed from.
 */
#include "bot/SwipeAim.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Raycast.h"

namespace {

bool OnScreen(const qe::World& world, qe::Vec2 p) {
    return p.x >= 1 && p.y >= 1 && p.x <= float(world.screenWidth) - 1 &&
           p.y <= float(world.screenHeight) - 1;
}

// How far a drag from `from` along the unit `dir` may run before it leaves the screen.
float RoomOnScreen(const qe::World& world, qe::Vec2 from, qe::Vec2 dir) {
    // Starts from the full drag length and lets each edge ahead shorten it: a press at x 50
    // dragged straight left gets (1 - 50) / -1 = 49 pixels. An axis the drag hardly moves along is
    // skipped, which also avoids dividing by zero.
    float room = SwipeAim::kSwipePixels;
    const float lo[2] = {1, 1}, hi[2] = {float(world.screenWidth) - 1, float(world.screenHeight) - 1};
    for (int i = 0; i < 2; ++i) {
        if (dir[i] > 1e-4f) room = std::min(room, (hi[i] - from[i]) / dir[i]);
        if (dir[i] < -1e-4f) room = std::min(room, (lo[i] - from[i]) / dir[i]);
    }
    return room;
}

// Points over the box's surface, the roof first, then the sides.
std::vector<qe::Vec3> SurfacePoints(const qe::WorldBox& box, int up) {
    std::vector<qe::Vec3> points;
    const float grid[] = {0.0f, 0.3f, -0.3f, 0.6f, -0.6f, 0.9f, -0.9f};
    for (int face = 0; face < 6; ++face) {
        int n = (up + face / 2) % 3;
        float sign = face % 2 == 0 ? 0.98f : -0.98f;
        // The up axis may point downwards; flipping the sign keeps the upward face first.
        if (n == up && box.axis[up].y < 0) sign = -sign;
        int a = (n + 1) % 3, b = (n + 2) % 3;
        for (float u : grid)
            for (float v : grid)
                points.push_back(box.center + box.axis[n] * sign + box.axis[a] * u + box.axis[b] * v);
    }
    return points;
}

}  // namespace

std::optional<ScreenSwipe> SwipeAim::Aim(qe::World& world, const qe::Camera& camera, const qe::Collider& body,
                                         const qe::Vec3& direction) {
    qe::WorldBox box = body.Box();
    // The half edge that points most upward is the roof.
    int up = 0;
    // Dividing by the length compares steepness, not size, so a long, slightly pitched half edge
    // can't beat the short upright one.
    for (int i = 1; i < 3; ++i)
        if (std::fabs(box.axis[i].y) / glm::length(box.axis[i]) >
            std::fabs(box.axis[up].y) / glm::length(box.axis[up]))
            up = i;
    uint32_t mask = world.layers.Mask({"Car"});
    const qe::Physics& physics = qe::Physics::Of(world);
    for (const qe::Vec3& point : SurfacePoints(box, up)) {
        qe::Vec3 near = camera.WorldToScreen(point), ahead = camera.WorldToScreen(point + direction);
        if (near.z <= 0 || ahead.z <= 0) continue;
        qe::Vec2 from(near.x, near.y), step = qe::Vec2(ahead.x, ahead.y) - from;
        if (glm::length(step) < 1e-3f || !OnScreen(world, from)) continue;
        qe::Vec2 dir = glm::normalize(step);
        float length = RoomOnScreen(world, from, dir);
        if (length < kShortestSwipePixels) continue;
        qe::Ray ray = camera.ScreenToRay(from);
        auto hit = physics.Raycast(ray.origin, ray.direction, kPickLength, mask);
        if (!hit || &hit->collider->GetObject() != &body.GetObject()) continue;
        if (!qe::RaycastUIAll(world, from).empty()) continue;
        // The full 90 pixels give 6 moves and the shortest 36 give 2, so no move falls below
        // kStepPixels.
        int frames = std::clamp(int(length / kStepPixels), 2, 6);
        return ScreenSwipe{from, from + dir * length, frames};
    }
    return std::nullopt;
}
