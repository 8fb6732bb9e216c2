#pragma once
// Alpha and interaction for a whole subtree; nested groups multiply alpha and AND their flags.
#include "engine/core/Component.h"

namespace qe {

class Object;

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    /// Selectables below answer only while every group above allows it.
    bool interactable = true;
    /// False: nothing below takes part in the UI ray cast (pointers fall through to what lies beneath).
    bool blocksRaycasts = true;
    /// Start afresh here: the groups above do not count.
    bool ignoreParentGroups = false;

    /// Whether the groups on `o` and above allow interaction.
    static bool AllowsInteraction(const Object& o);
    /// Product of the alphas of the groups on `o` and above.
    static float AlphaOf(const Object& o);
};

/// Clips the drawing and the ray cast of everything below to this object's rectangle (a scroll view's
/// viewport).
class RectMask final : public Component {};

}  // namespace qe
