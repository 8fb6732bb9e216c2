#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"

namespace qe {

bool CanvasGroup::AllowsInteraction(const Object& o) {
    for (const Object* p = &o; p; p = p->Parent()) {
        for (CanvasGroup* g : p->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

float CanvasGroup::AlphaOf(const Object& o) {
    float a = 1;
    for (const Object* p = &o; p; p = p->Parent()) {
        for (CanvasGroup* g : p->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            a *= g->alpha;
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

}  // namespace qe
