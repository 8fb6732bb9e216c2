#pragma once
// The rectangle of a UI element: anchors in its parent's rectangle, pivot, anchored position and size.
//
// Canvas units throughout (720 across the screen); the object's Transform supplies local scale and rotation.
// The anchored position is the truth: the Transform's local x / y follow it (at once when a field is set
// here, else at the next query, ray cast or draw), and a local position written through the Transform
// (a "local move") is read back into the anchored position.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

class Canvas;

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const UIRect&) const = default;
};

enum class Axis { Horizontal, Vertical };

class RectTransform final : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const;
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    /// Moves the rectangle around its anchored position (the anchored position is kept).
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);

    /// Offset of the lower-left corner from the lower-left anchor.
    Vec2 OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
    /// Offset of the upper-right corner from the upper-right anchor.
    Vec2 OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    /// Anchors (0,0)-(1,1) and both offsets zero: the rectangle covers its parent's.
    void StretchOverParent();
    bool IsStretchedOverParent() const;
    /// Sets the width or height, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rectangle in its own space (origin at the pivot), canvas units.
    UIRect Rect() const;
    Vec2 Size() const { return Rect().Size(); }
    /// Own-space corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> LocalCorners() const;
    /// Corners in screen pixels (origin bottom-left): bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    /// Own space → screen pixels, through every parent up to the canvas.
    Mat4 LocalToScreen() const;
    /// The own-space point under a screen pixel; false when the rectangle is seen edge-on.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    /// The outermost canvas above (or on) this object, or nullptr.
    Canvas* RootCanvas() const;

    /// Parent's size and pivot, as layout needs them.
    struct Frame {
        Vec2 size{0, 0};
        Vec2 pivot{0, 0};
    };
    /// Brings the Transform's local x / y in line with the layout inside `parent`; returns own-space →
    /// parent.
    Mat4 LayoutIn(const Frame& parent) const;
    /// Rectangle inside a parent of the given frame.
    UIRect RectIn(const Frame& parent) const;

private:
    Vec2 AnchorReference(const Frame& parent) const;
    /// Reads back a local position set through the Transform, then writes the layout's one.
    void Settle() const;
    template <class F>
    void Change(F&& change) {
        Settle();
        change();
        Settle();
    }

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_{0, 0};
    mutable Vec2 written_{0, 0};  // local x / y as last written to the Transform
    mutable bool synced_ = false;
};

/// Size and pivot of `o` as a parent: a canvas, a rectangle, or a point for plain objects.
RectTransform::Frame FrameOf(const Object& o);
/// Own space of `o` → screen pixels.
Mat4 ObjectToScreen(const Object& o);
/// Inverts the flat (x / y) part of an own-space → screen mapping; false when it is degenerate.
bool ScreenPointToLocal(const Mat4& toScreen, Vec2 screen, Vec2& local);

}  // namespace qe
