#pragma once
// A viewport over taller content, dragged (or wheeled) up and down; no inertia, content kept inside the view.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"

namespace qe {

class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    /// Moved by its anchored position; a child of the viewport.
    Ref<RectTransform> content;
    /// This object's rectangle when empty.
    Ref<RectTransform> viewport;
    bool vertical = true;
    bool horizontal = false;
    /// Keeps the content from leaving gaps inside the view; off lets it move freely.
    bool clamped = true;
    /// Canvas units per wheel step; a positive (upward) step shows what lies above.
    float scrollSensitivity = 30;
    /// Normalized position, once per frame in which the content moved or the view or content changed size.
    Signal<Vec2> onValueChanged;

    /// 0 at the bottom / left end, 1 at the top / right end; top-left when the content fits.
    Vec2 NormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    bool Dragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void OnDisable() override { dragging_ = false; }
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    struct Bounds {
        Vec2 min{0, 0}, max{0, 0};
        Vec2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* View() const;
    Bounds ViewBounds() const;
    /// The content's box in view space, widened to the view when smaller (around the content's pivot).
    Bounds ContentBounds() const;
    /// What to add to the content's position to close any gap, were it moved by `delta`.
    Vec2 ClampOffset(Vec2 delta) const;
    void MoveContentTo(Vec2 position);

    Vec2 cursorStart_{0, 0}, contentStart_{0, 0};
    bool dragging_ = false;
    bool hasPrev_ = false;
    Vec2 prevPosition_{0, 0};
    Bounds prevView_, prevContent_;
};

}  // namespace qe
