#pragma once
// Alpha and interaction for a whole subtree; nested groups multiply alpha and AND their flags.
#include <cstdint>
#include <vector>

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

/// The groups on an object and above it, found once and kept until a parent or a component changes anywhere;
/// their flags are read as they stand. Buttons ask every frame. A copy starts afresh.
class GroupChain {
public:
    GroupChain() = default;
    GroupChain(const GroupChain&) {}
    GroupChain& operator=(const GroupChain&) {
        known_ = false;
        return *this;
    }
    /// As CanvasGroup::AllowsInteraction.
    bool AllowsInteraction(const Object& o);

private:
    std::vector<const CanvasGroup*> groups_;  // nearest first
    uint64_t parents_ = 0;
    uint64_t components_ = 0;
    bool known_ = false;
};

/// Clips the drawing and the ray cast of everything below to this object's rectangle (a scroll view's
/// viewport).
class RectMask final : public Component {};

}  // namespace qe
