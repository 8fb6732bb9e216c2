/*
 * Walks the object tree under each enabled root canvas and hands its live, enabled graphics to a
 * callback, with the screen matrix, rectangle, opacity, input flags and clip box that apply there.
 * WalkCanvases picks and orders the roots; Visit then recurses, placing an object, folding in its
 * groups and masks, reporting its graphics and descending to its children. State flows downwards
 * only: each object works on its own copy of the parent's context, so siblings do not affect one
 * another.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace qe {

namespace {

struct Node {
    Mat4 toScreen;
    RectTransform::Frame frame;  // this object as a parent
    GraphicContext context;
};

// Whether a component is a graphic, cast once for each type: the walk asks of every component it passes.
Graphic* GraphicOf(Component& c) {
    // Keyed by the address of the type's info; the dynamic_cast runs only when a type is first
    // met, and a negative answer is remembered too.
    static std::unordered_map<const std::type_info*, bool> graphic;
    auto [it, fresh] = graphic.try_emplace(&typeid(c), false);
    if (fresh) it->second = dynamic_cast<Graphic*>(&c) != nullptr;
    return it->second ? static_cast<Graphic*>(&c) : nullptr;
}

UIRect Intersect(const UIRect& a, const UIRect& b) {
    Vec2 lo = glm::max(a.Min(), b.Min());
    // Raising hi to at least lo gives disjoint boxes zero size instead of a negative one: spans
    // 0..10 and 20..30 yield lo 20, hi 20, width 0.
    Vec2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Visit(const Object& o, const Node& parent, bool isCanvas,
           const std::function<void(Graphic&, const GraphicContext&)>& visit) {
    // Returning here also skips the whole subtree.
    if (!o.IsAlive() || !o.ActiveInHierarchy()) return;
    Node node{Mat4(1), {}, parent.context};
    GraphicContext& ctx = node.context;
    if (isCanvas) {
        const auto* canvas = o.GetComponent<Canvas>();
        Vec2 size = canvas->Size();
        node.toScreen = canvas->CanvasToScreen();
        // The origin is the canvas centre, so a 720 × 1280 canvas spans -360..360 and -640..640.
        node.frame = {size, {0.5f, 0.5f}};
        ctx.rect = {-size.x / 2, -size.y / 2, size.x, size.y};
    } else if (const auto* rt = o.GetComponent<RectTransform>()) {
        node.toScreen = parent.toScreen * rt->LayoutIn(parent.frame);
        ctx.rect = rt->RectIn(parent.frame);
        node.frame = {ctx.rect.Size(), rt->Pivot()};
    } else {
        // A plain object has no rectangle: its frame stays default, and that is what RectTransform
        // children are laid out in.
        node.toScreen = parent.toScreen * o.transform().LocalMatrix();
        ctx.rect = {};
    }
    ctx.toScreen = node.toScreen;

    // Groups and masks are gathered before any graphic is visited, so they also apply to graphics
    // on this same object, whatever the component order.
    for (const auto& c : o.Components()) {
        if (!c->IsAlive() || !c->Enabled()) continue;
        const Component& component = *c;
        const std::type_info& type = typeid(component);
        if (SameType(type, typeid(CanvasGroup))) {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            // Replaces what was inherited instead of combining with it: under alpha 0.5, a group
            // of 0.5 gives 0.25, or 0.5 when it ignores its parents.
            if (g->ignoreParentGroups) {
                ctx.alpha = g->alpha;
                ctx.interactable = g->interactable;
                ctx.blocksRaycasts = g->blocksRaycasts;
            } else {
                ctx.alpha *= g->alpha;
                ctx.interactable = ctx.interactable && g->interactable;
                ctx.blocksRaycasts = ctx.blocksRaycasts && g->blocksRaycasts;
            }
        } else if (SameType(type, typeid(RectMask))) {
            UIRect box = ScreenBounds(node.toScreen, ctx.rect);
            ctx.clip = ctx.clipped ? Intersect(ctx.clip, box) : box;
            ctx.clipped = true;
        }
    }
    for (const auto& c : o.Components())
        if (c->IsAlive() && c->Enabled())
            if (Graphic* g = GraphicOf(*c)) visit(*g, ctx);
    // Passing false means a nested canvas is placed like any other object, and its sortingOrder is
    // not consulted.
    for (const auto& child : o.Children()) Visit(*child, node, false, visit);
}

}  // namespace

UIRect ScreenBounds(const Mat4& toScreen, const UIRect& rect) {
    // Starts inverted so the first corner sets both bounds. All four corners are needed because a
    // rotation can make any of them the extreme.
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 corner :
         {rect.Min(), Vec2(rect.x, rect.y + rect.height), rect.Max(), Vec2(rect.x + rect.width, rect.y)}) {
        Vec2 p(toScreen * Vec4(corner, 0, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void WalkCanvases(World& world, const std::function<void(Graphic&, const GraphicContext&)>& visit) {
    std::vector<Canvas*> roots;
    for (Canvas* c : world.FindComponents<Canvas>())
        if (c->Enabled() && c->IsRoot()) roots.push_back(c);
    std::ranges::stable_sort(roots, {}, &Canvas::sortingOrder);
    for (Canvas* c : roots) Visit(c->GetObject(), Node{Mat4(1), {}, {}}, true, visit);
}

}  // namespace qe
