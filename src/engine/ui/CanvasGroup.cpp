#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/Object.h"

namespace qe {

namespace {
// Runs every frame for every button up its whole parent chain: the exact type (the class is final) is
// compared, nothing is built or cast.
const CanvasGroup* GroupOf(const std::unique_ptr<Component>& c) {
    const Component& component = *c;  // a plain reference: typeid of it evaluates nothing
    if (!component.IsAlive() || !component.Enabled() || !SameType(typeid(component), typeid(CanvasGroup)))
        return nullptr;
    return static_cast<const CanvasGroup*>(c.get());
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Object& o) {
    for (const Object* p = &o; p; p = p->Parent()) {
        for (const auto& c : p->Components()) {
            const CanvasGroup* g = GroupOf(c);
            if (!g) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool GroupChain::AllowsInteraction(const Object& o) {
    // Outside a world a tree can still be adopted under other groups: nothing is kept.
    if (!o.InScene()) return CanvasGroup::AllowsInteraction(o);
    if (!known_ || parents_ != Object::ParentChanges() || components_ != Object::ComponentChanges()) {
        groups_.clear();
        for (const Object* p = &o; p; p = p->Parent())
            for (const auto& c : p->Components()) {
                const Component& component = *c;
                if (component.IsAlive() && SameType(typeid(component), typeid(CanvasGroup)))
                    groups_.push_back(static_cast<const CanvasGroup*>(c.get()));
            }
        parents_ = Object::ParentChanges();
        components_ = Object::ComponentChanges();
        known_ = true;
    }
    for (const CanvasGroup* g : groups_) {
        if (!g->IsAlive() || !g->Enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) return true;
    }
    return true;
}

float CanvasGroup::AlphaOf(const Object& o) {
    float a = 1;
    for (const Object* p = &o; p; p = p->Parent()) {
        for (const auto& c : p->Components()) {
            const CanvasGroup* g = GroupOf(c);
            if (!g) continue;
            a *= g->alpha;
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

}  // namespace qe
