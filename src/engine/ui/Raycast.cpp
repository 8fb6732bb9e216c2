/*
 * Hit-tests a screen point by walking the canvases in draw order, then reverses the hits so the
 * graphic drawn last comes first.
 */
#include "engine/ui/Raycast.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace qe {

std::vector<UIHit> RaycastUIAll(World& world, Vec2 screen) {
    std::vector<UIHit> hits;
    int depth = 0;
    WalkCanvases(world, [&](Graphic& g, const GraphicContext& ctx) {
        // Counted before the tests, so graphics that are skipped still take a place and depth
        // stays the draw position.
        int d = depth++;
        if (!g.raycastTarget || !ctx.blocksRaycasts) return;
        if (ctx.clipped && !ctx.clip.Contains(screen)) return;
        Vec2 local;
        if (!ScreenPointToLocal(ctx.toScreen, screen, local) || !ctx.rect.Contains(local)) return;
        hits.push_back({&g, &g.GetObject(), d});
    });
    std::ranges::reverse(hits);
    return hits;
}

Object* RaycastUITop(World& world, Vec2 screen) {
    auto hits = RaycastUIAll(world, screen);
    return hits.empty() ? nullptr : hits.front().object;
}

}  // namespace qe
