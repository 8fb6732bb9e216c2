#pragma once
// What the front end draws for the UI, back to front.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace qe {

class Graphic;
class World;

struct DrawItem {
    const Graphic* graphic = nullptr;  ///< Image, RawImage or Text: the front end reads the rest from it
    Mat4 toScreen{1};                  ///< the graphic's own space → screen pixels
    UIRect rect;                       ///< its rectangle in own space (canvas units)
    Color color;                       ///< drawn colour: colour × tint, alpha × fade × canvas groups
    bool clipped = false;
    UIRect clip;  ///< screen-pixel box to scissor by, when clipped
};

/// Every drawn graphic in draw order (the hierarchy, later siblings on top); masked-out ones are left out.
std::vector<DrawItem> CollectDrawList(World& world);

}  // namespace qe
