/*
 * Builds tweens from a getter and a setter for one UI value, with the component as the tween's
 * target. The lambdas hold its raw pointer, so it must be alive whenever they run.
 */
#include "engine/ui/UITween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qe {

Tween Fade(CanvasGroup* group, float to, float duration) {
    return Tween::To<float>(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, duration);
}

// Touches alpha alone, so a change of hue during the fade is kept.
Tween Fade(Graphic* graphic, float to, float duration) {
    return Tween::To<float>(
        graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, to,
        duration);
}

Tween AnchoredMove(RectTransform* rect, Vec2 to, float duration) {
    return Tween::To<Vec2>(
        rect, [rect] { return rect->AnchoredPosition(); }, [rect](Vec2 p) { rect->SetAnchoredPosition(p); },
        to, duration);
}

}  // namespace qe
