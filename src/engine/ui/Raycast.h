#pragma once
// The UI ray cast: which graphics lie under a screen point, top-most first.
#include <vector>

#include "engine/core/Math.h"

namespace qe {

class Graphic;
class Object;
class World;

struct UIHit {
    Graphic* graphic = nullptr;
    Object* object = nullptr;
    int depth = 0;  ///< place in draw order; higher is drawn later (on top)
};

/// Every graphic under `screen` (pixels, origin bottom-left), top-most first: active and enabled graphics
/// that are ray cast targets, not under a canvas group that stops ray casts, and inside every mask above
/// them.
std::vector<UIHit> RaycastUIAll(World& world, Vec2 screen);
/// The object of the top-most hit, or nullptr.
Object* RaycastUITop(World& world, Vec2 screen);

}  // namespace qe
