#include "engine/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace qe {

namespace {
Vec2 ScreenOf(const World* w) {
    if (!w || w->screenWidth <= 0 || w->screenHeight <= 0) return {720, 1280};
    return {float(w->screenWidth), float(w->screenHeight)};
}
}  // namespace

Vec2 Canvas::ScreenSize() const {
    const Object& o = GetObject();
    return ScreenOf(o.InScene() ? o.GetWorld() : World::Current());
}

Vec2 Canvas::Size() const {
    Vec2 s = ScreenSize();
    return {kReferenceWidth, kReferenceWidth * s.y / s.x};
}

Mat4 Canvas::CanvasToScreen() const {
    Vec2 screen = ScreenSize();
    float k = ScaleFactor();
    Transform& t = GetObject().transform();
    // Transform world values of UI objects then read as screen pixels too (for a canvas whose parents sit at
    // rest).
    t.SetLocalPosition({screen / 2.0f, 0});
    t.SetLocalRotation(Quat(1, 0, 0, 0));
    t.SetLocalScale({k, k, k});
    return t.LocalMatrix();
}

bool Canvas::IsRoot() const {
    const Object* p = GetObject().Parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

Vec2 Canvas::ScreenToUnits(const World& world, Vec2 screen) {
    return screen * (kReferenceWidth / ScreenOf(&world).x);
}

}  // namespace qe
