#pragma once
// The root of a UI tree: laid out 720 units wide, height following the screen's aspect, drawn in screen
// space.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

class World;

class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 720;

    /// Canvases draw in rising order (ties: creation order); the highest is hit first.
    int sortingOrder = 0;

    /// Screen size in pixels of the world this canvas lives in.
    Vec2 ScreenSize() const;
    /// Pixels per canvas unit.
    float ScaleFactor() const { return ScreenSize().x / kReferenceWidth; }
    /// Canvas size in units: 720 wide.
    Vec2 Size() const;
    /// Canvas space (origin at the centre) → screen pixels; also mirrored into the object's Transform.
    Mat4 CanvasToScreen() const;
    /// No canvas above this one: it lays out its own tree.
    bool IsRoot() const;

    /// Screen pixels → canvas units measured from the bottom-left corner (x × 720 / screen width).
    static Vec2 ScreenToUnits(const World& world, Vec2 screen);
};

}  // namespace qe
