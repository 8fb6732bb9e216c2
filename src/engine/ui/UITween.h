#pragma once
// Tweens of UI values: group and graphic alpha, anchored position. Each dies with the component it drives.
#include "engine/tween/Tween.h"

namespace qe {

class CanvasGroup;
class Graphic;
class RectTransform;

/// The group's alpha to `to`.
Tween Fade(CanvasGroup* group, float to, float duration);
/// The graphic's colour alpha to `to` (its colour otherwise kept).
Tween Fade(Graphic* graphic, float to, float duration);
/// The anchored position to `to` (an offset with SetRelative).
Tween AnchoredMove(RectTransform* rect, Vec2 to, float duration);

}  // namespace qe
