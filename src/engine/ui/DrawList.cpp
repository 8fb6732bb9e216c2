/*
 * Flattens the canvas walk into a list of draw items in visiting order, dropping graphics that do
 * not draw or lie wholly outside their clip box.
 */
#include "engine/ui/DrawList.h"

#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace qe {

std::vector<DrawItem> CollectDrawList(World& world) {
    std::vector<DrawItem> items;
    WalkCanvases(world, [&](Graphic& g, const GraphicContext& ctx) {
        if (!g.Draws()) return;
        if (ctx.clipped) {
            UIRect box = ScreenBounds(ctx.toScreen, ctx.rect);
            // Strict comparisons: a box that merely touches the clip edge is kept.
            if (box.x > ctx.clip.x + ctx.clip.width || box.y > ctx.clip.y + ctx.clip.height ||
                box.x + box.width < ctx.clip.x || box.y + box.height < ctx.clip.y)
                return;
        }
        Color c = g.DrawColor();
        c.a *= ctx.alpha;
        items.push_back({&g, ctx.toScreen, ctx.rect, c, ctx.clipped, ctx.clip});
    });
    return items;
}

}  // namespace qe
