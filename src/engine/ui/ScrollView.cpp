/*
 * Scrolls by changing the content's anchored position, with all limits worked out from two boxes
 * in the viewport's space. Drag and wheel input both go through MoveContentTo, which locks the
 * axes that don't scroll and clamps the rest. LateUpdate then closes gaps left by other changes,
 * such as a resize, and reports any difference from the last recorded state. Listeners are
 * therefore called from LateUpdate, not from the input handlers.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/Object.h"

namespace qe {

RectTransform* ScrollView::View() const {
    return viewport ? viewport.Get() : GetComponent<RectTransform>();
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    RectTransform* v = View();
    if (!v) return {};
    UIRect r = v->Rect();
    return {r.Min(), r.Max()};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return {};
    // Going through screen space takes in scale and rotation of everything between content and
    // viewport.
    Mat4 toView = glm::inverse(v->LocalToScreen()) * c->LocalToScreen();
    // Starts inside out so that the first corner sets both ends.
    Bounds b{Vec2(1e30f), Vec2(-1e30f)};
    for (const Vec3& corner : c->LocalCorners()) {
        Vec2 p(toView * Vec4(corner, 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // Widening makes content smaller than the view count as filling it, so clamping holds it in
    // place. A view 300 high and content 100 high with pivot y 1 leave 200, all added below, which
    // keeps the content at the top.
    Vec2 excess = ViewBounds().Size() - b.Size();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] <= 0) continue;
        b.min[axis] -= excess[axis] * c->Pivot()[axis];
        b.max[axis] += excess[axis] * (1 - c->Pivot()[axis]);
    }
    return b;
}

Vec2 ScrollView::ClampOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (!clamped) return offset;
    Bounds view = ViewBounds(), c = ContentBounds();
    bool moves[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!moves[axis]) continue;
        // A view from 0 to 100 and content from 0 to 300 moved by 20 would open a gap of 20 at the
        // low end, so the offset is -20. The content box is at least as large as the view, so one
        // axis can't have gaps at both ends.
        float minOffset = view.min[axis] - (c.min[axis] + delta[axis]);
        float maxOffset = view.max[axis] - (c.max[axis] + delta[axis]);
        if (minOffset < -0.001f)
            offset[axis] = minOffset;
        else if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
    }
    return offset;
}

void ScrollView::MoveContentTo(Vec2 position) {
    RectTransform* c = content.Get();
    Vec2 now = c->AnchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    position += ClampOffset(position - now);
    if (position != now) c->SetAnchoredPosition(position);
}

Vec2 ScrollView::NormalizedPosition() const {
    Bounds view = ViewBounds(), c = ContentBounds();
    Vec2 out{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = c.Size()[axis] - view.Size()[axis];
        if (hidden <= 0.001f)
            out[axis] = axis == 1 ? 1.0f : 0.0f;  // nothing to scroll: resting at the top / left
        else
            out[axis] = (view.min[axis] - c.min[axis]) / hidden;
    }
    return out;
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
    RectTransform* c = content.Get();
    if (!c) return;
    Bounds view = ViewBounds(), b = ContentBounds();
    float hidden = b.Size().y - view.Size().y;
    // With 200 units hidden, 1 puts the content's lower edge 200 below the view's, so the top
    // edges meet; 0 makes the lower edges meet.
    float wantMin = view.min.y - Clamp01(v) * hidden;
    Vec2 p = c->AnchoredPosition();
    p.y += wantMin - b.min.y;
    c->SetAnchoredPosition(p);
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!content || !v) return;
    // From the press on: the distance that started the drag moves the content too.
    if (!v->ScreenToLocal(e.pressPosition, cursorStart_)) return;
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!dragging_ || !content || !v) return;
    Vec2 cursor;
    if (!v->ScreenToLocal(e.position, cursor)) return;
    // Measured from the start of the drag, not from the last event, so movement lost to clamping
    // doesn't shift the content against the cursor.
    MoveContentTo(contentStart_ + cursor - cursorStart_);
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollView::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vec2 d = e.scrollDelta;
    // A mainly sideways wheel step still scrolls a view that is only vertical.
    if (vertical && !horizontal && std::abs(d.x) > std::abs(d.y)) d = {0, d.x};
    MoveContentTo(content->AnchoredPosition() - d * scrollSensitivity);
}

void ScrollView::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c || !View()) return;
    // During a drag OnDrag does the clamping.
    if (!dragging_) {
        Vec2 off = ClampOffset({0, 0});
        if (off != Vec2(0, 0)) c->SetAnchoredPosition(c->AnchoredPosition() + off);
    }
    Vec2 p = c->AnchoredPosition();
    Bounds view = ViewBounds(), cb = ContentBounds();
    if (hasPrev_ && p == prevPosition_ && view == prevView_ && cb == prevContent_) return;
    // Recorded before the listeners run, so content moved by a listener shows up as a change in
    // the next frame.
    hasPrev_ = true;
    prevPosition_ = p;
    prevView_ = view;
    prevContent_ = cb;
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollView::RemapReferences(const CloneMap& map) {
    map.Remap(content);
    map.Remap(viewport);
}

}  // namespace qe
