/*
 * Turns anchors, pivot, size and anchored position into a rectangle and a matrix, working
 * recursively from an object up to its root canvas. Layout is lazy: setters and queries go through
 * LayoutIn, which first takes in a position written to the Transform from outside and then writes
 * the laid-out one. That is why const queries can change the Transform and the mutable fields. A
 * root canvas ends the recursion, as its size and screen mapping come from the canvas itself.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace qe {

namespace {
const Canvas* RootCanvasOn(const Object& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && c->IsRoot() ? c : nullptr;
}
}  // namespace

// A nested canvas counts as an ordinary rectangle here; only a root one supplies its own size. A
// plain object yields a zero size, so all anchors of a child under it collapse onto one point.
RectTransform::Frame FrameOf(const Object& o) {
    if (const Canvas* c = RootCanvasOn(o)) return {c->Size(), {0.5f, 0.5f}};
    if (const auto* rt = o.GetComponent<RectTransform>()) {
        RectTransform::Frame parent = o.Parent() ? FrameOf(*o.Parent()) : RectTransform::Frame{};
        return {rt->RectIn(parent).Size(), rt->Pivot()};
    }
    return {};
}

// Laying out each rectangle on the way up also syncs its Transform, so pending local moves of
// ancestors are included in the result.
Mat4 ObjectToScreen(const Object& o) {
    if (const Canvas* c = RootCanvasOn(o)) return c->CanvasToScreen();
    const Object* parent = o.Parent();
    Mat4 up = parent ? ObjectToScreen(*parent) : Mat4(1);
    if (const auto* rt = o.GetComponent<RectTransform>())
        return up * rt->LayoutIn(parent ? FrameOf(*parent) : RectTransform::Frame{});
    return up * o.transform().LocalMatrix();
}

// The point, in the parent's space, that the anchored position is measured from: the own pivot's
// place between the two anchors. With a parent 200 wide and pivot 0.5, anchors 0 and 1 lie at -100
// and 100; an own pivot of 0.25 gives -50.
Vec2 RectTransform::AnchorReference(const Frame& parent) const {
    Vec2 parentMin = -parent.pivot * parent.size;
    Vec2 a0 = parentMin + parent.size * anchorMin_;
    Vec2 a1 = parentMin + parent.size * anchorMax_;
    return a0 + (a1 - a0) * pivot_;
}

// The size delta is added to the span between the anchors: a parent 200 wide, anchors 0 to 1 and a
// delta of -20 give a width of 180, and pivot 0.5 puts x at -90.
UIRect RectTransform::RectIn(const Frame& parent) const {
    Vec2 size = parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Mat4 RectTransform::LayoutIn(const Frame& parent) const {
    Transform& t = GetObject().transform();
    Vec2 ref = AnchorReference(parent);
    Vec3 local = t.LocalPosition();
    // A local x / y that differs from the last one written is a local move, so it becomes the new
    // anchored position. Before the first sync there is nothing to compare with, and the anchored
    // position wins. A resized parent changes only the reference point, so it is not mistaken for
    // a move.
    if (synced_ && (local.x != written_.x || local.y != written_.y)) anchoredPosition_ = Vec2(local) - ref;
    Vec2 want = ref + anchoredPosition_;
    if (!synced_ || want.x != local.x || want.y != local.y) t.SetLocalPosition({want, local.z});
    written_ = want;
    synced_ = true;
    return t.LocalMatrix();
}

void RectTransform::Settle() const {
    if (RootCanvasOn(GetObject())) return;
    const Object* parent = GetObject().Parent();
    LayoutIn(parent ? FrameOf(*parent) : Frame{});
}

Vec2 RectTransform::AnchoredPosition() const {
    Settle();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    // Change settles before the edit so that a pending local move is read against the old anchors;
    // afterwards the reference point has shifted and the same x / y would mean another anchored
    // position.
    Change([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Change([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Change([&] { anchorMin_ = min, anchorMax_ = max; });
}
void RectTransform::SetPivot(Vec2 v) {
    Change([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Change([&] { sizeDelta_ = v; });
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Whatever the Transform was given meanwhile is overwritten: nothing to read back, one layout pass.
    anchoredPosition_ = v;
    // Makes LayoutIn see no local move; otherwise it would replace the value just assigned.
    written_ = Vec2(GetObject().transform().LocalPosition());
    Settle();
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Change([&] {
        // Moves the lower-left corner by d and keeps the upper-right one. Width 100, pivot 0.5 and
        // position 0 have a left offset of -50; asking for -30 gives d = 20, width 80 and position
        // 10, so the right offset stays 50.
        Vec2 d = v - (anchoredPosition_ - sizeDelta_ * pivot_);
        sizeDelta_ -= d;
        anchoredPosition_ += d * (Vec2(1) - pivot_);
    });
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Change([&] {
        Vec2 d = v - (anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_));
        sizeDelta_ += d;
        anchoredPosition_ += d * pivot_;
    });
}

void RectTransform::StretchOverParent() {
    Change([&] {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = {0, 0};
        anchoredPosition_ = {0, 0};
    });
}

bool RectTransform::IsStretchedOverParent() const {
    return anchorMin_ == Vec2(0, 0) && anchorMax_ == Vec2(1, 1) && OffsetMin() == Vec2(0, 0) &&
           OffsetMax() == Vec2(0, 0);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Object* parent = GetObject().Parent();
    Frame frame = parent ? FrameOf(*parent) : Frame{};
    int i = axis == Axis::Horizontal ? 0 : 1;
    // Solves the size formula of RectIn for the delta: 150 wanted in a parent 200 wide with
    // anchors 0 to 1 stores -50.
    Change([&] { sizeDelta_[i] = size - frame.size[i] * (anchorMax_[i] - anchorMin_[i]); });
}

UIRect RectTransform::Rect() const {
    const Object* parent = GetObject().Parent();
    if (const Canvas* c = RootCanvasOn(GetObject())) {
        Vec2 s = c->Size();
        return {-s.x / 2, -s.y / 2, s.x, s.y};
    }
    return RectIn(parent ? FrameOf(*parent) : Frame{});
}

std::array<Vec3, 4> RectTransform::LocalCorners() const {
    UIRect r = Rect();
    return {Vec3(r.x, r.y, 0), Vec3(r.x, r.y + r.height, 0), Vec3(r.x + r.width, r.y + r.height, 0),
            Vec3(r.x + r.width, r.y, 0)};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    Mat4 m = LocalToScreen();
    auto corners = LocalCorners();
    for (Vec3& c : corners) c = Vec3(m * Vec4(c, 1));
    return corners;
}

Mat4 RectTransform::LocalToScreen() const {
    return ObjectToScreen(GetObject());
}

bool ScreenPointToLocal(const Mat4& m, Vec2 screen, Vec2& local) {
    // The UI is drawn flat on the screen: only the x / y part of the mapping counts.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    // A determinant near zero means the rectangle is flattened, for instance by a zero scale, and
    // has no inverse; `local` is then left unchanged.
    float det = a * d - b * c;
    if (std::abs(det) < 1e-8f) return false;
    Vec2 p = screen - Vec2(m[3][0], m[3][1]);
    local = {(d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det};
    return true;
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    return ScreenPointToLocal(LocalToScreen(), screen, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenToLocal(screen, local) && Rect().Contains(local);
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    // Goes on to the top instead of stopping at the first canvas, so the last one found is the
    // outermost.
    for (const Object* o = &GetObject(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace qe
