#pragma once
// Visits every drawn graphic of every canvas in draw order, with what the hierarchy above it decides.
#include <functional>

#include "engine/ui/RectTransform.h"

namespace qe {

class Graphic;
class World;

struct GraphicContext {
    Mat4 toScreen{1};  ///< the graphic's own space → screen pixels
    UIRect rect;       ///< its rectangle in own space
    float alpha = 1;   ///< product of the canvas groups above
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    UIRect clip;  ///< screen-pixel box that masks it, when clipped
};

/// Root canvases by sorting order (then creation order), each tree depth first, later siblings after.
void WalkCanvases(World& world, const std::function<void(Graphic&, const GraphicContext&)>& visit);

/// Axis-aligned screen box around a rectangle drawn through `toScreen`.
UIRect ScreenBounds(const Mat4& toScreen, const UIRect& rect);

}  // namespace qe
